// The decimation tool: scan meshes read from PLY files and shown in one step window; every main model
// is reduced on the container's worker to a face count typed in or taken from four presets, each run
// one undoable snapshot of all main models. Auxiliary models are drawn for reference (depth-tested,
// leaving the depth buffer as it is) and never decimated. The container is abstract: a host program
// derives from it and gives endWork.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/tools/gwStackTool.h"
#include "engine/postprocessing/triMesh.h"
#include "engine/system/mutex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RIR
{
namespace GUI
{
class item;
class label;
class textedit;
class toolbox;
} // namespace GUI
} // namespace RIR

class gwWizardContainerDeci;

class gwDeci : public gwStackToolStep
{
public:
    gwDeci(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);

    // Reads the pending models, frames the union of every model's box, then the base draw.
    void draw() override;

    gwWizardContainerDeci* deciContainer = nullptr;

protected:
    // Each main model under the model mutex (or the host's endWork once the end-of-job event is
    // signalled), then the auxiliary models depth-tested without depth writes.
    void onLastMileRender() override;
};

class gwWizardContainerDeci : public gwStackToolContainer
{
public:
    using triMesh = RIR::MESH::POSTPROCESSING::triMesh;
    using meshPointer = RIR::SYSTEM::sharedPointer<triMesh>;
    using snapshot = std::vector<meshPointer>;
    static constexpr std::uint32_t TOOL_STATE = 1094;
    static constexpr unsigned UNDO_CAP = 0x20000000;
    static constexpr unsigned PRESETS = 4;

    gwWizardContainerDeci(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwWizardContainerDeci() override;

    // A pending scan mesh for the PLY file, on the renderer of this window's rendering context.
    void addModel(const std::string& path);
    void addAuxModel(const std::string& path);
    // Reads the pending models; once one was read, a snapshot of all main models goes on the stack.
    void load();
    // Synchronous: the step shown, the models read and the target set to half the smallest main model.
    void show() override;
    using gwToolContainer::show;
    void onNew() override;
    void setGuiLanguage() override;
    // A preset sets the target (30000, 50000, 100000, 150000).
    void onDeciValue(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Starts the job when a main model has more faces than the target; otherwise says there is
    // nothing to do.
    void onDeci(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Every main model decimated on a local copy, then rebuilt under the model mutex; one snapshot
    // pushed after the last, the target halved.
    virtual void delegateDeci();
    // The main models refilled from a snapshot (a snapshot *), the target set to half the smallest.
    void delegateUndoRedo(void* data);

    // The target face count the text edit holds (0 when it holds no number).
    unsigned readTarget() const;
    // Half the smallest main model's face count (of 0xFFFFFFFF without main models).
    unsigned halfSmallestModel() const;

    gwDeci* getStep() const { return step; }
    RIR::SYSTEM::mutex& getModelMutex() { return modelMutex; }
    const std::vector<meshPointer>& getModels() const { return mainList.meshes; }
    const std::vector<meshPointer>& getAuxModels() const { return auxList.meshes; }
    RIR::GUI::toolbox* getToolbox() const { return toolbox; }
    RIR::GUI::item* getPreset(unsigned i) const { return i < PRESETS ? presets[i] : nullptr; }
    RIR::GUI::item* getUndoItem() const { return buttonUndo; }
    RIR::GUI::item* getRedoItem() const { return buttonRedo; }
    RIR::GUI::item* getOkItem() const { return buttonOk; }
    RIR::GUI::textedit* getTargetEdit() const { return targetEdit; }

protected:
    bool widgetsInit() override;

private:
    struct modelList
    {
        std::vector<std::string> files;
        std::vector<meshPointer> meshes;
        std::vector<bool> pending;
    };
    meshPointer newMesh();
    // A copy of every main model.
    snapshot takeSnapshot();
    RIR::SYSTEM::undoRedoRecordBase* makeRecord(const snapshot& meshes);
    void setTarget(unsigned target);
    unsigned readPending(modelList& list, bool blended);

    gwDeci* step = nullptr;
    RIR::SYSTEM::mutex modelMutex{true};
    modelList mainList;
    modelList auxList;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::item* presets[PRESETS] = {};
    RIR::GUI::item* buttonUndo = nullptr;
    RIR::GUI::item* buttonRedo = nullptr;
    RIR::GUI::textedit* targetEdit = nullptr;
    RIR::GUI::item* buttonOk = nullptr;
    RIR::GUI::label* labelTarget = nullptr;
    boundHandlers handlers;
};
