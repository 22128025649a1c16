// The trim-line editor of the clear-aligner step (state 112): two pages side by side, the upper arch at
// the left and the lower at the right. A page shows the model of one chosen stage of its arch, framed in
// its own camera, and edits that stage's trim line (the line along which the aligner is cut from the
// stage model) with the polyline editor, keeping the stage's own undo history; Clear, Undo and Redo act on the chosen stage. The lines and histories are the
// clear-aligner data of the container's working set-ups. The editor copies a page's line onto every
// other stage of its arch on a worker, and Next checks the lines, prepares one empty aligner model per
// stage and the thickness, then runs the aligner job.
//
// gwTrim.cpp: the page; gwTrimMain.cpp: the editor and its jobs.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "common/wizard/polylinePageTools.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/system/engine.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class clearAlignerData;
class gwWizardContainerClearAligner;

namespace RIR
{
namespace SYSTEM
{
class undoRedoStack;
}
namespace MESH
{
namespace ALGO
{
class triangleWorkMesh;
}
} // namespace MESH
} // namespace RIR

class gwTrim : public gwAppWindowInterface
{
public:
    using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
    static constexpr std::uint32_t TOOL_STATE = 112;
    static constexpr unsigned NONE = polylineDescriptor::NONE;

    // arch 0 the upper page, 1 the lower; data is the arch's clear-aligner data (not owned). parent is
    // the clear-aligner container's window.
    gwTrim(RIR::SYSTEM::winBase* parent, std::int32_t arch, clearAlignerData* data);
    ~gwTrim() override;

    // The base init, then the editor: its enabled flag follows the not-busy engine, points kept 2 apart
    // and a point inserted between neighbours farther than 20, edited with Shift and the left button;
    // its work done records an undo step.
    bool init() override;
    // The tooltips of Clear (224), Undo (5) and Redo (6) once the tools exist.
    void setGuiLanguage() override;
    // The chosen stage's model framed in the page's view, then the base's drawing.
    void draw() override;
    // resetPage, then the camera reset.
    void onNew() override;
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event) override;

    // Unbound: no stage, no history, no current point, the editor without a line.
    void resetPage();
    // The page unbound, then bound to stage (its line in the editor, its history, its current point);
    // -1 leaves it unbound. False, the page unbound, for a stage the data does not hold.
    bool selectStage(std::int32_t stage);
    // Stage j made current, its line replaced by the source's points (face 0, mesh 0) snapped onto the
    // line's own mesh, then an undo step. The source is not changed. False as selectStage.
    bool adaptTrimLine(std::int32_t j, const polylineDescriptor& source);
    // The current stage's line becomes snapshot (a const polylineDescriptor*), the editor set to it
    // again; nothing without a snapshot or a stage. The undo records' delegate.
    void restoreTrimLine(void* snapshot);
    // Pushes the editor's line onto the current history unless its newest record holds the same points.
    void recordUndo();
    // gClear: the current stage's line emptied, the editor set to it again, an undo step.
    void clearStage(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The container's data goes first: the editor lets its line go and the page forgets the data.
    void forgetData();

    clearAlignerData* getData() const { return data; }
    // The model the chosen stage's trim line lies on (its first mesh); null without one.
    RIR::MESH::EDITING::editMeshNode* stageModel() const;

    const std::int32_t arch;
    RIR::SYSTEM::field<int> currentStage{-1};
    RIR::SYSTEM::field<unsigned> undoSize{0u};
    RIR::SYSTEM::field<unsigned> redoSize{0u};
    RIR::SYSTEM::field<unsigned> currentControlPoint{NONE};
    RIR::SYSTEM::undoRedoStack* currentUndoStack = nullptr;
    RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifier editor{false};
    polylinePageTools tools;

protected:
    // The base's, then "gwTrim.zui" under "gwTrimUp_" or "gwTrimDown_", the tools placed at the page's
    // outer top corner, their clicks bound and their rules made; false when the descriptor or one of
    // its widgets is missing.
    bool widgetsInit() override;
    // The chosen stage's model with the application's normal look, then its trim line.
    void onLastMileRender() override;

private:
    enum RULE
    {
        RULE_CLEAR,
        RULE_UNDO,
        RULE_REDO,
        RULE_COUNT
    };
    polylineDescriptor* stageLine(std::int32_t stage) const;
    RIR::SYSTEM::undoRedoStack* stageHistory(std::int32_t stage) const;
    // Not busy and in the step's state.
    bool editable() const;
    void makeRules();
    void computeRule(void* rule);
    void onClearEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { clearStage(event); }
    void onUndoEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onUndo(event); }
    void onRedoEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onRedo(event); }

    clearAlignerData* data;
    // The chosen stage's model's box, taken as the stage is chosen.
    RIR::MATH::axisAlignedBox3<float> framedBox;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> rules[RULE_COUNT];
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> restoreDelegate;
    boundHandlers handlers;
};

class gwTrimMain : public gwAppWindowInterface
{
public:
    static constexpr std::uint32_t TOOL_STATE = gwTrim::TOOL_STATE;
    // The fewest control points a trim line needs for Next.
    static constexpr std::size_t MIN_TRIM_POINTS = 8;

    // parent is the container's window, owner the container whose working set-ups the pages edit.
    gwTrimMain(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball, gwWizardContainerClearAligner* owner);
    ~gwTrimMain() override;

    // The base init, then both pages made as children of this window, each half of it; the help panel
    // shown in the step's state.
    bool init() override;
    // The help panel (title 55, text 327), then both pages.
    void setGuiLanguage() override;
    void resizeUpdate() override;
    // The pages draw themselves.
    void draw() override {}
    // The base show, both pages shown, the container's tool box and the help panel listed with its
    // sample picture, the container's column refreshed, the trackball gizmo hidden, the texts.
    void show() override;
    using gWinInterface::show;
    // Both pages' onNew, the help panel reset, the editor refreshed.
    void onNew() override;
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    // Every trim line of both arches (upper first, by stage) needs MIN_TRIM_POINTS points, else text 323
    // is shown and nothing changes. Then per arch one empty aligner model per stage and the thickness
    // from the container's box (0 for a text that is no number), and the aligner job on the worker.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;

    // gApplyLine: the apply job on the container's worker with "BUSY" set.
    void onApplyTrimLine(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The apply job: per arch whose page has a chosen stage e, every other stage j takes e's line
    // (progress 98 / all stages x d before the d-th adapted stage), then e is chosen again; then
    // progress 100 and "BUSY" cleared. Each adapted stage holds the GUI mutex, since the main thread
    // draws the pages and reads their rules meanwhile.
    void applyTrimLineToAllStages();
    // The aligner job: the stages of the upper arch, then of the lower, the aligner from the stage model
    // the trim line lies on (its first mesh), the line and the thickness, with the clearance of the
    // settings, into the prepared model of the stage. Up to alignerShellsAtOnce stages are made at once;
    // they are taken up in that order, each one's progress 1 + 98 x made / all. A stop request takes effect
    // before the next stage taken up; a stage that cannot be made stops the job with a message naming its
    // arch and stage, keeping the stages before it only. What was made goes into the case's set-ups (their
    // old files to be deleted after the next save). When every stage was made the application returns to
    // state 0. Then progress 100, "BUSY" and alignersRunning cleared.
    void alignerJob();
    // The aligner of one stage into shell: 0, or the text that says why it was not made. Reads only the
    // stage's line, its model and the thickness, so stages can be made side by side.
    unsigned makeAligner(unsigned arch, std::size_t stage, float clearance, RIR::MESH::ALGO::triangleWorkMesh& shell) const;
    // "Upper - Stage k" in the program's language.
    std::wstring stageName(unsigned arch, std::size_t stage) const;
    // Cancel while the aligner job runs: the job stops before its next stage.
    void requestStop() { stopRequested = true; }
    // The container goes first: the pages (those still there) forget its data.
    void forgetContainer();

    gwTrim* page(unsigned arch) const;

    // True from Next until the aligner job has ended.
    RIR::SYSTEM::field<bool> alignersRunning{false};

protected:
    // The base's, the visible rule, the texts.
    bool widgetsInit() override;
    void onLastMileRender() override {}

private:
    gwTrim* makePage(std::int32_t arch);
    void computeVisible();
    // The worker's end under the GUI mutex: progress 100, "BUSY" cleared, and for the aligner job
    // alignersRunning.
    void endJob(bool aligners = false);
    void startJob(const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& job);

    gwWizardContainerClearAligner* owner;
    RIR::SYSTEM::winBase* const parentWindow;
    gwTrim* pages[2] = {nullptr, nullptr};
    // The GUI destroys the windows in an order of its own.
    std::weak_ptr<char> alive[2];
    std::unique_ptr<RIR::SYSTEM::engine<bool>> visibleRule;
    std::atomic<bool> stopRequested{false};
};
