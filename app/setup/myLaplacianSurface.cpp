#include "app/setup/myLaplacianSurface.h"

#include "common/frame/programFolder.h"
#include "engine/meshnode/editMeshNode.h"
#include "platform/dynamicLibrary.h"

namespace RIR
{
namespace THIRD_PARTY
{
namespace ILE
{

myLaplacianSurface::myLaplacianSurface() = default;

myLaplacianSurface::myLaplacianSurface(editMeshNode* node, bool computeAdjacency)
{
    if (load())
        setMesh(node, computeAdjacency);
}

myLaplacianSurface::myLaplacianSurface(ileEngine* madeHere) : engine(madeHere) {}

myLaplacianSurface::~myLaplacianSurface()
{
    unload();
}

std::string myLaplacianSurface::libraryPath()
{
    std::string folder;
    getProgramFolder(folder);
    return folder + "ile.so";
}

bool myLaplacianSurface::load()
{
    releaseEngine();
    library = PLATFORM::loadLibraryFile(libraryPath());
    auto factory = reinterpret_cast<createEngineFunction>(PLATFORM::getProcAddress(library, "createClassInstance"));
    engine = factory ? factory() : nullptr;
    if (!engine)
    {
        releaseEngine();
        return false;
    }
    engine->initialise();
    return true;
}

bool myLaplacianSurface::setMesh(editMeshNode* node, bool computeAdjacency)
{
    mesh = node;
    if (node && computeAdjacency)
    {
        node->getEditMesh().computeEVEF();
        node->getEditMesh().computeVE(true);
    }
    return engine && engine->setMesh(node);
}

bool myLaplacianSurface::run()
{
    return engine && engine->run(handleVertices, fixedVertices);
}

int myLaplacianSurface::query(int mode)
{
    return engine ? engine->update(mode) : -1;
}

void myLaplacianSurface::unload()
{
    releaseEngine();
    handleVertices.clear();
    fixedVertices.clear();
    mesh = nullptr;
}

void myLaplacianSurface::releaseEngine()
{
    // The engine's code lives in the library: it goes first.
    delete engine;
    engine = nullptr;
    if (library)
        PLATFORM::freeLibrary(library);
    library = nullptr;
}

} // namespace ILE
} // namespace THIRD_PARTY
} // namespace RIR
