// The program's hold on the gum's surface-editing plug-in: the library "ile.so" of the program
// folder, the engine its export made, the mesh handed to it and the two vertex lists it solves with.
#pragma once

#include "app/setup/ileEngine.h"

#include <string>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
namespace THIRD_PARTY
{
namespace ILE
{

class myLaplacianSurface
{
public:
    using editMeshNode = MESH::EDITING::editMeshNode;

    // Nothing loaded, empty lists, no mesh.
    myLaplacianSurface();
    // load, then, when that succeeded, setMesh (node, computeAdjacency).
    myLaplacianSurface(editMeshNode* node, bool computeAdjacency);
    // Holds an engine made in this process instead of a loaded one (null: none); released alike.
    explicit myLaplacianSurface(ileEngine* madeHere);
    myLaplacianSurface(const myLaplacianSurface&) = delete;
    myLaplacianSurface& operator=(const myLaplacianSurface&) = delete;
    virtual ~myLaplacianSurface();

    // The program folder's "ile.so", by absolute path.
    static std::string libraryPath();
    // Releases an engine held before, loads exactly libraryPath() (never searched for), makes the
    // engine through the export and initialises it. A missing library, export or engine: false,
    // nothing held. The lists are kept.
    bool load();
    // Keeps node as the mesh (not owned); with computeAdjacency its edges and vertex-edge lists are
    // built first. Hands the node to the engine and answers what the engine answers; false
    // without an engine.
    bool setMesh(editMeshNode* node, bool computeAdjacency);
    // The engine prepares its solve for the two lists; false without an engine or when it fails.
    bool run();
    // The engine's update (mode 0 after handles moved), its answer unchanged; -1 without an engine.
    int query(int mode);
    // Deletes the engine, frees the library, empties the lists, forgets the mesh.
    void unload();

    bool isLoaded() const { return engine != nullptr; }
    editMeshNode* getMesh() const { return mesh; }

    // Moved by the driver, the engine's handles.
    vertexList handleVertices;
    // Never moved.
    vertexList fixedVertices;

private:
    void releaseEngine();

    void* library = nullptr;
    ileEngine* engine = nullptr;
    editMeshNode* mesh = nullptr;
};

} // namespace ILE
} // namespace THIRD_PARTY
} // namespace RIR
