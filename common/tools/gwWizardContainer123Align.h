// The point-pair alignment tool: a moving scan (PLY, with auxiliary scans that travel with it) brought
// onto a fixed one. The user pairs points in the step window's two previews; the rigid fit of the pairs
// is the match matrix, which a fine alignment (ICP of the two scans on a worker) refines. A caller gives
// the file names, enters the tool state and takes the match matrix away.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/tools/gwToolContainer.h"
#include "engine/math/matrix4.h"
#include "engine/postprocessing/align.h"
#include "engine/postprocessing/triMesh.h"
#include "engine/system/undoRedoStack.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace RIR
{
namespace GUI
{
class item;
class toolbox;
} // namespace GUI
} // namespace RIR

class gw123Align;
class gToolboxHelp;

class gwWizardContainer123Align : public gwToolContainer
{
public:
    using triMesh = RIR::MESH::POSTPROCESSING::triMesh;
    using matrix4 = RIR::MATH::matrix4<float>;
    static constexpr std::uint32_t TOOL_STATE = 1096;

    gwWizardContainer123Align(RIR::SYSTEM::winBase* window, RIR::CAM::trackballNode* trackball);
    // Waits for the fine alignment before the models go.
    ~gwWizardContainer123Align() override;

    // New file names: the models are read at the next draw of the step window or a preview.
    void setFixModel(const std::string& path);
    void setMovModel(const std::string& path);
    void addAuxFixModel(const std::string& path);
    void addAuxMovModel(const std::string& path);

    // Refuses an empty moving model (an information box); otherwise registers the moving model onto the
    // fixed one on the worker, starting from the match matrix, with "BUSY" set until it ends. A failed
    // registration, or one whose pose is not finite and rigid, leaves the match as it was.
    void onFineAlign(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Every point of that preview unset; the match matrix stays.
    void onClearFixPoints(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onClearMovPoints(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The moving model's world matrix becomes the record's matrix.
    void undoRedoAlignMatrixDelegate(void* value);
    void undoRedoMarkerDelegate(void* value);
    void saveMarkerToUndoStack() {}
    void undoRedoDelegate(void*) {}

    void setGuiLanguage() override;
    void show() override;
    using gwToolContainer::show;
    // Models, file names, range maps, both matrices and the undo stack back to their start.
    void onNew() override;

    // The result: the rigid transform taking the moving model onto the fixed one. Read and written
    // under the lock the fine alignment publishes its result with, so any thread may call them.
    matrix4 getMatchMatrix() const;
    // A fit from paired points: the new match, flagged as changed.
    void setMatchMatrix(const matrix4& match);
    bool getMatchChanged() const;
    bool getNeedsLoad() const { return needsLoad; }
    gw123Align* getAlignStep() const { return alignStep; }
    RIR::SYSTEM::undoRedoStack& getUndoStack() { return undoStack; }
    const triMesh& getFixModel() const { return fixModel; }
    const triMesh& getMovModel() const { return movModel; }
    triMesh& getFixModel() { return fixModel; }
    triMesh& getMovModel() { return movModel; }
    std::vector<triMesh>& getAuxFixModels() { return auxFixModels; }
    std::vector<triMesh>& getAuxMovModels() { return auxMovModels; }
    const std::string& getFixModelFile() const { return fixModelFile; }
    const std::string& getMovModelFile() const { return movModelFile; }
    RIR::GUI::toolbox* getToolbox() const { return toolbox; }
    RIR::GUI::item* getClearFixPointsItem() const { return clearFixPointsItem; }
    RIR::GUI::item* getClearMovPointsItem() const { return clearMovPointsItem; }
    RIR::GUI::item* getFineAlignItem() const { return fineAlignItem; }
    RIR::GUI::item* getUndoItem() const { return undoItem; }
    RIR::GUI::item* getRedoItem() const { return redoItem; }
    bool busyNow() const;
    // The translation text in an information box with the application caption and OK.
    void showInformation(unsigned textId);
    // Reads the models when new file names are pending (not while "BUSY": the worker reads them).
    void loadIfNeeded();

    // Finite, a rotation (orthonormal, determinant +1) and a translation, within 1e-3.
    static bool isRigidPose(const matrix4& pose);

    // What the fine alignment asks of the registration: samples and threshold, 16 iterations, 3 % of the
    // pairs rejected, 8 % overlap, no global passes, no mesh yet.
    static RIR::MESH::POSTPROCESSING::alignParam fineAlignParameters(std::int32_t samples, float threshold);

    std::int32_t fineAlignSamples = 20000;
    float fineAlignThreshold = 2.5f;
    // Pre-transform of the moving and every auxiliary model at loading.
    matrix4 alignMatrix;

protected:
    bool widgetsInit() override;
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    // Reads every model from its file and sets it up for drawing. A file that cannot be read or holds
    // no face leaves its model (or the auxiliary list) as it was, and the person is told through the
    // main loop; false then.
    bool load();
    void delegateFineAlign();
    void saveAlignMatrixToUndoStack();

private:
    gToolboxHelp* helpToolbox() const;
    void prepareModel(triMesh& mesh);
    // All of the list or nothing: false, models untouched, when one file does not read.
    bool loadAuxModels(const std::vector<std::string>& files, std::vector<triMesh>& models);
    void filesChanged();

    gw123Align* alignStep = nullptr;
    RIR::SYSTEM::undoRedoStack undoStack{0x8000000};
    bool matchChanged = true;
    bool needsLoad = true;
    matrix4 matchMatrix;
    mutable std::mutex matchLock;
    std::string fixModelFile;
    triMesh fixModel;
    std::string movModelFile;
    triMesh movModel;
    triMesh fixRangeMap;
    triMesh movRangeMap;
    std::vector<std::string> auxFixModelFiles, auxMovModelFiles;
    std::vector<triMesh> auxFixModels, auxMovModels;

    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::item* clearFixPointsItem = nullptr;
    RIR::GUI::item* clearMovPointsItem = nullptr;
    RIR::GUI::item* fineAlignItem = nullptr;
    RIR::GUI::item* undoItem = nullptr;
    RIR::GUI::item* redoItem = nullptr;
    boundHandlers itemHandlers;
};
