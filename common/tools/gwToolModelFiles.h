// The file-based model lists of a tool: for its main and its auxiliary models, the file names, the
// models and a pending-load mark per model. Models are added by name and read later, on the main
// thread, by load, which pushes the tool's starting-state record once something was read.
#pragma once

#include "engine/meshnode/editMeshNode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RIR
{
namespace RENDERING
{
class renderer;
}
namespace SYSTEM
{
class undoRedoRecordBase;
class undoRedoStack;
} // namespace SYSTEM
} // namespace RIR

class applicationInterface;

class gwToolModelFiles
{
public:
    using model = RIR::MESH::EDITING::editMeshNode;
    // Makes the record that holds the state a tool starts from.
    using startRecordMaker = std::function<RIR::SYSTEM::undoRedoRecordBase*()>;

    // A pending mark and a new empty model on renderer (which may be null) for the file.
    void addModel(const std::string& path, RIR::RENDERING::renderer* renderer);
    void addAuxModel(const std::string& path, RIR::RENDERING::renderer* renderer);
    // Reads every pending model from its PLY file: shading and render flags follow the settings', the
    // application's normal rendering (blended for auxiliary models), normalised normals. A file that
    // cannot be read leaves its model empty and still counts as read. When one or more were read, one
    // record from makeRecord (a plain record without one) goes on stack. Returns how many were read.
    unsigned load(applicationInterface* app, RIR::SYSTEM::undoRedoStack& stack,
                  const startRecordMaker& makeRecord = nullptr);
    // Marks, models and names released.
    void clear();
    // Reads mesh from its PLY file, then prepares it as prepareReadModel does; whatever the read left.
    static void readModel(RIR::MESH::meshInterface& mesh, const std::string& path, applicationInterface* app,
                          bool blended);
    // A model just read: shading and render flags follow the settings', the application's normal
    // rendering (blended when asked), normalised normals.
    static void prepareReadModel(RIR::MESH::meshInterface& mesh, applicationInterface* app, bool blended);

    std::size_t modelCount() const { return mainModels.models.size(); }
    std::size_t auxModelCount() const { return auxModels.models.size(); }
    model* getModel(std::size_t index) const;
    model* getAuxModel(std::size_t index) const;
    const std::vector<std::string>& getModelFileNames() const { return mainModels.fileNames; }
    const std::vector<std::string>& getAuxModelFileNames() const { return auxModels.fileNames; }

private:
    struct list
    {
        std::vector<std::string> fileNames;
        std::vector<std::unique_ptr<model>> models;
        std::vector<bool> pending;
    };
    static void add(list& to, const std::string& path, RIR::RENDERING::renderer* renderer);
    static unsigned loadPending(list& from, applicationInterface* app, bool blended);

    list mainModels;
    list auxModels;
};
