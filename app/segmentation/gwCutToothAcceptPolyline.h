// The acceptance step of the separation wizard (state 104): the drawn outlines are merged, on a
// worker, into a network of pieces with one cycle per tooth, shown on the arch in a polyline editor
// whose points the user may move. Apply merges the drawn outlines again with the value box's value;
// Next starts the segmentation job, which cuts the arch along the cycles.
#pragma once

#include "app/segmentation/segmentationJob.h"
#include "common/wizard/gSetValue.h"
#include "app/segmentation/gwSeparationStep.h"

namespace RIR
{
namespace GUI
{
class item;
class panel;
class toolbox;
} // namespace GUI
namespace SYSTEM
{
class thread;
}
} // namespace RIR

class gwCutToothAcceptPolyline : public gwSeparationStep
{
public:
    // The value box's range, step and the value every show starts from.
    static constexpr float MERGE_MIN = 0.2f, MERGE_MAX = 1.0f, MERGE_STEP = 0.1f, MERGE_START = 0.5f;

    gwCutToothAcceptPolyline(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball,
                             gwWizardContainerSeparation* container);
    // Waits for the worker of the last merge or job.
    ~gwCutToothAcceptPolyline() override;

    // The worker waited for, the editor's listener taken off W's network.
    void forgetContainer() override;
    // The base init, then the toolbox with the value box and Apply.
    bool init() override;
    void setGuiLanguage() override;
    // Runs each time state 104 is entered: W rebuilt from S, then the stored network shown, or, when
    // S holds none, a merge started.
    void show() override;
    using gWinInterface::show;
    void onNew() override;
    // The worker retired, the editor emptied, W's cycles released, the value box reset.
    void invalidateStep();
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) override { refresh(); }
    // Starts the segmentation job on the worker.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // Starts a merge of the drawn outlines on the worker.
    void onApply(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The worker's merge: W's network and cycles rebuilt from W's drawn outlines.
    void mergeOutlines();
    // Waits until the worker of the last merge or job has returned.
    void waitForWorker() override;

    RIR::SYSTEM::thread* worker = nullptr;
    gSetValue mergeValueBox;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::panel* panelApply = nullptr;
    RIR::GUI::item* applyItem = nullptr;
    // What the last Next handed to the job.
    segmentationJob job;

protected:
    bool widgetsInit() override;
    // Nothing while busy; otherwise W's arch copy and the network.
    void onLastMileRender() override;

private:
    void applyEditorSettings(float markerRadius);
    void runJob();
    void onApplyEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onApply(event); }
    void onManagerActiveChange();
    std::vector<editMeshNode*> recentreMeshes() const override;

    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> activeListener;
};
