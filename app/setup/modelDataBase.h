// A store of model meshes with one file name per model, the files read and written by one format:
// PLY (big-endian binary) or EM2. File names are bare names inside the folder the caller gives
// (never a folder part), so a store can be saved into the case folder or into a scratch folder
// for an archive. A model counts as present when it has faces or a file name (its mesh may still
// be on disk, not loaded).
#pragma once

#include <string>
#include <vector>

namespace RIR
{
namespace IO
{
namespace XML
{
class xmlElement;
}
} // namespace IO
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
namespace SYSTEM
{
class callBack;
}
} // namespace RIR

class applicationInterface;

class modelDataBase
{
public:
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;
    using xmlElement = RIR::IO::XML::xmlElement;
    using callBack = RIR::SYSTEM::callBack;

    // Store types: the format of the model files.
    static const int STORE_PLY = 0;
    static const int STORE_EM2 = 1;
    // The extension of every model file, whatever its format.
    static const char* const MODEL_EXTENSION;

    // Reset: fixedCount empty models with as many empty names.
    modelDataBase(int type, unsigned fixedCount);
    // By value: type, fixed count, names and a clone of every mesh.
    modelDataBase(const modelDataBase& other);
    modelDataBase& operator=(const modelDataBase& other);
    virtual ~modelDataBase();

    // Both lists emptied, then fixedCount empty models with as many empty names.
    void reset();
    // Both lists emptied, then n empty models with n empty names; the fixed count stays.
    void resetTo(unsigned n);
    // The store is not empty and every model has faces or a file name.
    bool isComplete() const;
    // isComplete, or the first model has faces.
    bool hasModels() const;
    bool isPresent(unsigned index) const;
    unsigned presentCount() const;
    // Every non-empty name stays inside folder (symbolic links resolved); the case asks this once
    // it knows where the names will be joined.
    bool areNamesConfined(const std::string& folder) const;

    // For each model in order: one with faces or without a name only has its derived data (topology,
    // spatial index, render data) reset; the others are read from folder joined with the name. A name
    // that would leave the folder or a file that cannot be read fails the load: that model stays
    // empty and the store's later models are not read. With renderSetUp each model is linked to the
    // application's renderer, shading and normal material. Progress 1, 99 (i + 1) / count per model,
    // 100. False when a model was not read.
    bool loadModels(applicationInterface* app, const std::string& folder, callBack* progress, bool renderSetUp);
    // The same into target, which is reset to as many models as this store has: a model with faces or
    // without a name is cloned, the others are read from their files; this store's meshes stay as they
    // are and target's models are always linked to the application's rendering.
    bool loadInto(applicationInterface* app, const std::string& folder, modelDataBase& target, callBack* progress);
    // When every model is backed by a file (at least one name, none empty), the meshes are let go: the
    // store keeps its names and fixedCount empty models, to be read again by the next load.
    void dropLoadedModels();
    // target's models become clones of these; target's previous non-empty names are appended to files
    // (the caller deletes them after the next save) and its names emptied, so they get new files.
    void copyTo(modelDataBase& target, std::vector<std::string>& files) const;
    // What copyTo gives target, each model's mesh taken instead of copied: these models are left empty.
    void moveTo(modelDataBase& target, std::vector<std::string>& files);

    // Writes into folder every model that has faces, a model without a name first getting a fresh
    // unique one (prefix_i_..., reserved in the folder and recorded); each model with a name gets the
    // attribute attributeName + i on element ("Model" alone in a store of fixed count 1). writerOption is
    // the PLY colour flag or the EM2 vertex-colour flag. The first model that cannot be written ends
    // the store's part (no file, no attribute for it or later models; the old file keeps its bytes)
    // and the answer is false.
    bool saveToXML(xmlElement* element, const std::string& folder, const std::string& prefix,
                   const std::string& attributeName, bool writerOption);
    // The same, but every model with faces goes to a fresh unique file whose name is appended to files
    // and written as the attribute; the store's own names do not change. Models without faces write
    // nothing.
    bool saveCopyToXML(xmlElement* element, const std::string& folder, std::vector<std::string>& files,
                       const std::string& prefix, const std::string& attributeName, bool writerOption) const;
    // Resets, then reads the names from element's attributes (no mesh is read): "Model" alone in a
    // store of fixed count 1, else attributeName + 0, 1, ... up to the first missing or empty one, at most
    // fixedCount of them (a store of fixed count 0 grows by one model per name). A null element leaves the
    // store reset (true). A name that is not a bare file name (a separator, "." or "..") fails the read: the
    // store stays reset and the answer is false.
    bool openFromXML(const xmlElement* element, const std::string& attributeName);

    int getType() const { return type; }
    void setType(int storeType) { type = storeType; }
    // How many models the store always holds (16 per tooth, 1 for a single model), 0 when its size varies.
    unsigned getFixedCount() const { return fixedCount; }
    std::size_t modelCount() const { return models.size(); }
    // Null beyond the models.
    editMeshNode* getModel(unsigned index) const;
    // Empty beyond the names.
    const std::string& getFilename(unsigned index) const;
    void setFilename(unsigned index, const std::string& name);

private:
    // Models and names released.
    void clearModels();
    // The non-empty names appended to files (for deletion after the next save), then the models released:
    // the store about to take another's models.
    void releaseForNewModels(std::vector<std::string>& files);
    // As many models as names and as many names as models: empty ones appended to the shorter list.
    void balance();
    // The derived data of a model kept in memory dropped before it is used again.
    void clearDerivedData(unsigned index);
    // The loads: into this store or into target (reset to this store's size, kept meshes cloned).
    bool load(applicationInterface* app, const std::string& folder, callBack* progress, bool renderSetUp,
              modelDataBase& target);
    // Appends a clone of each of source's models.
    void cloneModelsFrom(const modelDataBase& source);
    // The attribute of model index.
    std::string attributeFor(const std::string& attributeName, unsigned index) const;
    // Writes model index to path with the store type's writer.
    bool writeModel(unsigned index, const std::string& path, bool writerOption) const;
    // A fresh name reserved in folder, the model written there; false, the reservation removed, when
    // either fails.
    bool writeToFreshFile(unsigned index, const std::string& folder, const std::string& prefix, bool writerOption,
                          std::string& name) const;
    bool readModel(unsigned index, const std::string& path);

    int type;
    std::vector<editMeshNode*> models;
    std::vector<std::string> fileNames;
    unsigned fixedCount;
};
