// One set of meshes of a case: a fixed number of mesh nodes (upper and lower arch in the program),
// their file names relative to the case folder, the date the set was made, the two open-mouth
// transforms and the files to delete once the case is saved. Files load lazily: the first access to
// a mesh, a box, a transform or a draw loads the whole set. A derived set supplies the reading of
// one mesh file (loadModelFromFile); without it every file stays empty.
//
// modelSet.cpp: the set, loading and copying; modelSetImport.cpp: the scan import and clean-up.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/system/delegate.h"
#include "engine/system/flags.h"
#include "engine/system/sharedPointer.h"
#include "platform/winTypes.h"

#include <string>
#include <vector>

namespace RIR
{
namespace IO
{
namespace XML
{
class xmlElement;
class xmlNode;
} // namespace XML
} // namespace IO
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
namespace MATH
{
template <class T> class axisAlignedBox3;
}
namespace RENDERING
{
class renderer;
class renderingContext;
} // namespace RENDERING
namespace SYSTEM
{
class callBack;
}
} // namespace RIR

class applicationInterface;

// The faces a scan import removed from the set's meshes, by reason: at non-manifold edges and vertices; in
// pieces too small to keep (or all but the largest one); degenerate (a repeated corner, no area, or the
// corners of another face).
struct importCleaning
{
    unsigned nonManifold = 0;
    unsigned isolated = 0;
    unsigned degenerate = 0;
    bool any() const { return nonManifold || isolated || degenerate; }
};

class modelSet
{
public:
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;
    using matrix4 = RIR::MATH::matrix4<float>;
    using SYSTEMTIME = RIR::PLATFORM::SYSTEMTIME;

    // Bits of the flags: the meshes are loaded; the open-mouth transforms are valid; the arch local
    // origins have been defined.
    static const int MODELS_LOADED = 1;
    static const int OPEN_MOUTH_TRANSFORMS = 4;
    static const int LOCAL_ORIGO_DONE = 8;

    // count empty mesh nodes and file names; then onNew.
    modelSet(unsigned count, const std::string& casePath);
    virtual ~modelSet();
    modelSet(const modelSet&) = delete;
    modelSet& operator=(const modelSet&) = delete;

    // Every file name and mesh emptied, flags cleared, dated now, nothing queued for deletion,
    // identity open-mouth transforms.
    virtual void onNew();
    // Reads every mesh as EM2 from folder + file name; false at the first file that cannot be read
    // (the set then counts as not loaded, the meshes after it untouched). An unconfined name fails.
    virtual bool loadModelsAsEm2FromFile(bool clean, const std::string& folder);
    // Reads every mesh with a file name through loadModelFromFile; one that cannot be read (or whose
    // name would leave the folder) stays empty. Always true; the set counts as loaded.
    virtual bool loadModelsFromFile(bool clean, const std::string& folder);
    // Mesh i by matrix i (loading first); matrices beyond the meshes are ignored.
    virtual void transform(const std::vector<matrix4>& matrices);
    virtual void transform(const matrix4& matrix);
    // Copies this set into destination: with swap, mesh n-1-i from mesh i and the open-mouth
    // transforms exchanged. The destination's file names are emptied; this set's non-empty ones
    // are appended to names.
    virtual void cloneTo(modelSet* destination, bool swap, std::vector<std::string>& names);
    // Reads one mesh file into node; the base reads nothing and answers false.
    virtual bool loadModelFromFile(editMeshNode* node, const std::string& path);

    // The node at index; with load, the set is loaded first when it is not. Null beyond the meshes.
    editMeshNode* getMesh(unsigned index, bool load);
    unsigned getMeshCount() const { return meshCount; }
    const std::string& getFilename(unsigned index) const;
    // Clears the loaded bit, so that the next access reloads the set.
    void setFilename(unsigned index, const std::string& name);
    const std::string& getCasePath() const { return casePath; }
    void setCasePath(const std::string& path) { casePath = path; }
    RIR::SYSTEM::flags<int>& getFlags() { return flags; }
    const RIR::SYSTEM::flags<int>& getFlags() const { return flags; }
    bool isLoaded() const { return flags.isFlagSet(MODELS_LOADED); }
    bool isLocalOrigoDone() const { return flags.isFlagSet(LOCAL_ORIGO_DONE); }
    void setLocalOrigoDone() { flags.setFlag(LOCAL_ORIGO_DONE); }
    bool hasOpenMouthTransforms() const { return flags.isFlagSet(OPEN_MOUTH_TRANSFORMS); }
    // Marks the transforms valid, then stores them.
    void setOpenMouthTransforms(const matrix4& upper, const matrix4& lower);

    const SYSTEMTIME& getCreationTime() const { return creationTime; }
    void setCreationTime(const SYSTEMTIME& time) { creationTime = time; }
    // year_MM_DD.
    std::string getCreationTime2String() const;

    const matrix4& getOpenMouthUpperTransform() const { return openMouthUpper; }
    const matrix4& getOpenMouthLowerTransform() const { return openMouthLower; }
    // 0 upper, any other index lower.
    const matrix4& getOpenMouthTransform(unsigned index) const;
    void setOpenMouthUpperTransform(const matrix4& m) { openMouthUpper = m; }
    void setOpenMouthLowerTransform(const matrix4& m) { openMouthLower = m; }

    void setRender(RIR::RENDERING::renderer* renderer);
    void setApplication(applicationInterface* app) { application = app; }
    applicationInterface* getApplication() const { return application; }
    // Loads the set when needed, then grows box by mesh index's bounding box.
    void computedBoundingBoxRef(unsigned index, RIR::MATH::axisAlignedBox3<float>& box);
    // Loads the set when needed, then renders mesh index.
    void render(unsigned index, RIR::RENDERING::renderingContext* context);

    // A new path in folder from name and extension (upper case, time-stamped), reserved at once as an
    // empty file created exclusively, so two saves never pick the same name; fileName gets its name and
    // extension. False, both untouched, when the file cannot be created there.
    static bool getUniqueFilename(const std::string& folder, const std::string& name, const std::string& extension,
                                  std::string& fileName, std::string& fullPath);
    void addFilenameToDeleteAfterSave(const std::vector<std::string>& names);
    const std::vector<std::string>& getFilenamesToDeleteAfterSave() const { return deleteAfterSave; }

    // The scan import (modelSetImport.cpp): every slot of the set from the files of list i (at most
    // three slots), cut down, decimated to faceLimit and cleaned. False, with the set reset and a
    // message queued for the main loop, when a file cannot be read or has no face.
    bool setNewModels(const std::vector<std::string>* files, unsigned faceLimit, bool keepLargestPiece);
    // The same from one node per slot; a null node leaves its slot empty. Always true.
    bool setNewModels(const std::vector<editMeshNode*>& meshes, unsigned faceLimit, bool keepLargestPiece);
    // What the last import removed, over all its slots; nothing before the first.
    const importCleaning& getImportCleaning() const { return cleaned; }
    // The words for what an import removed, in the application's language ("Faces removed ...: 2 in
    // isolated pieces, 1 degenerate."); empty when nothing was removed.
    static std::wstring cleaningReport(const applicationInterface& app, const importCleaning& removed);
    // The import clean-up of one node, every parameter given; progress may be null.
    static void applyALotOfFilter(editMeshNode* node, unsigned faceLimit, bool keepLargestPiece, bool borderCleanUp,
                                  unsigned border1, unsigned border2, unsigned borderPasses, unsigned minimumPiece,
                                  unsigned nonManifoldPasses, RIR::SYSTEM::callBack* progress);

    // Gives the mesh the main window's renderer and makes its shading and render flags follow the
    // settings' common ones (by value); nothing without an application or a mesh.
    static void linkToApplication(editMeshNode* mesh, applicationInterface* app);

    // The set's delegate, kept for derived sets.
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> delegateRef;

protected:
    // Deletes case path / name for each queued name that stays inside the case folder, then
    // empties the queue; failures are ignored.
    void deleteFileAfterSave();
    // Appends "Date" with "Day", "Month" and "Year" to node.
    bool saveCreationTimeToXML(RIR::IO::XML::xmlNode* node) const;
    // Reads the date of a "Date" element; see modelSet.cpp.
    bool openCreationTimeToXML(const RIR::IO::XML::xmlElement* element);
    // Slot index becomes the union of parts, cut down, decimated and cleaned.
    void buildMesh(unsigned index, const std::vector<const editMeshNode*>& parts, unsigned faceLimit,
                   bool keepLargestPiece);

    applicationInterface* application = nullptr;
    std::string casePath;
    unsigned meshCount;
    RIR::SYSTEM::flags<int> flags;
    std::vector<std::string> fileNames;
    std::vector<editMeshNode*> meshes;
    SYSTEMTIME creationTime;
    std::vector<std::string> deleteAfterSave;
    matrix4 openMouthUpper;
    matrix4 openMouthLower;
    importCleaning cleaned;

private:
    void loadIfNeeded();
    // Normals, render data and the normal material after a load.
    void prepareLoaded(editMeshNode* mesh, bool clean);
    // Progress 1 and the set reset.
    void startImport();
    // Dated now, loaded, the normal material, what was removed told on the main window's info bar and in
    // the log; then finishImport.
    void endImport();
    // Reset, finishImport and the failure message handed to the main loop.
    void failImport();
    // Progress 100 and "BUSY" cleared.
    void finishImport();
};

// The current local time.
RIR::PLATFORM::SYSTEMTIME localSystemTime();
// The creation time of the file at path in local time; false, out untouched, when it has none.
bool fileCreationSystemTime(const std::string& path, RIR::PLATFORM::SYSTEMTIME& out);
