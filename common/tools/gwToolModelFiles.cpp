#include "common/tools/gwToolModelFiles.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/winPlugin.h"
#include "engine/system/undoRedoStack.h"

using namespace RIR;

void gwToolModelFiles::add(list& to, const std::string& path, RENDERING::renderer* renderer)
{
    to.fileNames.push_back(path);
    to.models.emplace_back(new model(renderer));
    to.pending.push_back(true);
}

void gwToolModelFiles::addModel(const std::string& path, RENDERING::renderer* renderer)
{
    add(mainModels, path, renderer);
}

void gwToolModelFiles::addAuxModel(const std::string& path, RENDERING::renderer* renderer)
{
    add(auxModels, path, renderer);
}

void gwToolModelFiles::readModel(MESH::meshInterface& mesh, const std::string& path, applicationInterface* app,
                                 bool blended)
{
    mesh.readPlyFromFile(path, nullptr);
    prepareReadModel(mesh, app, blended);
}

void gwToolModelFiles::prepareReadModel(MESH::meshInterface& mesh, applicationInterface* app, bool blended)
{
    winPlugin::linkToSettings(&mesh, app);
    if (app && blended)
        app->changeMeshRenderingToNormalBlend(&mesh);
    else if (app)
        app->changeMeshRenderingToNormal(&mesh);
    mesh.computeVertexFaceNormalizedNormals(false);
}

unsigned gwToolModelFiles::loadPending(list& from, applicationInterface* app, bool blended)
{
    unsigned read = 0;
    for (std::size_t i = 0; i < from.models.size(); ++i)
    {
        if (!from.pending[i])
            continue;
        from.pending[i] = false;
        readModel(*from.models[i], from.fileNames[i], app, blended);
        ++read;
    }
    return read;
}

unsigned gwToolModelFiles::load(applicationInterface* app, SYSTEM::undoRedoStack& stack,
                                const startRecordMaker& makeRecord)
{
    const unsigned read = loadPending(mainModels, app, false) + loadPending(auxModels, app, true);
    if (read != 0)
        stack.push(makeRecord ? makeRecord() : new SYSTEM::undoRedoRecordBase());
    return read;
}

void gwToolModelFiles::clear()
{
    for (list* l : {&mainModels, &auxModels})
    {
        l->fileNames.clear();
        l->models.clear();
        l->pending.clear();
    }
}

gwToolModelFiles::model* gwToolModelFiles::getModel(std::size_t index) const
{
    return index < mainModels.models.size() ? mainModels.models[index].get() : nullptr;
}

gwToolModelFiles::model* gwToolModelFiles::getAuxModel(std::size_t index) const
{
    return index < auxModels.models.size() ? auxModels.models[index].get() : nullptr;
}
