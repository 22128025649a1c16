// The outline step of the virtual-base tool (state 21): two sub-steps side by side, the upper arch at
// the left and the lower at the right, each with its own camera, outline editor, Clear, Undo and Redo,
// editing the outline of its arch in the container's data. Next trims both arches along their outlines
// on a worker thread and goes on to the base step; when no outline changed since the last trim it goes
// on at once and the base step keeps what it built.
//
// gwDefinePolyline.cpp: the sub-step; gwDefinePolylineMain.cpp: the step and its trim job.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"
#include "engine/system/engine.h"
#include "engine/system/undoRedoStack.h"

#include <cstdint>
#include <memory>
#include <string>

class gwWizardContainerVB;
class virtualBaseData;

namespace RIR
{
namespace GUI
{
class item;
class widgetgroup;
} // namespace GUI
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
class thread;
} // namespace SYSTEM
namespace CADENGINE
{
class cadEngine;
}
} // namespace RIR

class gwDefinePolyline : public gwAppWindowInterface
{
public:
    using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;

    // The name of the container's Next-rule input over the outline of arch index.
    static std::string nextInputName(std::int32_t index);

    // index 0 the upper arch, 1 the lower; no trackball: init makes the sub-step's own. parent is the
    // virtual-base container's window.
    gwDefinePolyline(RIR::SYSTEM::winBase* parent, std::int32_t index);
    ~gwDefinePolyline() override;

    // The base init, then the outline editor: closed, a point per single click at least 3 apart,
    // driven by the left button with Shift only, so that a plain left drag turns the camera.
    bool init() override;
    void setGuiLanguage() override;
    // The main window's projection, the arch framed (one unit across, mirrored in x), the scene.
    void draw() override;
    // The base show; the first time after a reset also the arch attached and the first snapshot.
    void show() override;
    using gWinInterface::show;
    // invalidateStep, then the camera reset.
    void onNew() override;
    // The editor emptied and bound again, the outline without points or meshes, the undo stack
    // cleared, the base step invalidated. (Not the widget's invalidate, which the GUI calls for its
    // layout.)
    void invalidateStep();
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // The container goes first: the editor lets its outline go and the sub-step forgets it.
    void forgetContainer();

    // gClear: the outline emptied, the arch attached again, a snapshot.
    void onClear(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The editor's work done: a snapshot unless no point moved since the last one.
    void recordPolyline();
    // The camera holds still while the editor drags a control point.
    void onPointPicked();
    // The outline's current point as an input of engine under nextInputName.
    void addNextEngineParams(RIR::SYSTEM::engine<bool>* engine);

    // The outline this sub-step edits; null before the application is set.
    polylineDescriptor* outline() const;
    // Arch mesh index of the case's current model set; null without one.
    RIR::MESH::EDITING::editMeshNode* archMesh() const;

    const std::int32_t index;
    RIR::SYSTEM::undoRedoStack undoStack{0xA00000};
    RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifier modifier{false};
    RIR::GUI::widgetgroup* toolsGroup = nullptr;
    RIR::GUI::item* buttonClear = nullptr;
    RIR::GUI::item* buttonUndo = nullptr;
    RIR::GUI::item* buttonRedo = nullptr;

protected:
    bool widgetsInit() override;
    // The arch, then (unless busy) the editor.
    void onLastMileRender() override;

private:
    enum RULE
    {
        RULE_CLEAR,
        RULE_UNDO,
        RULE_REDO,
        RULE_COUNT
    };
    gwWizardContainerVB* container() const { return owner; }
    virtualBaseData* data() const;
    // Not busy and in the outline state.
    bool editable() const;
    // Every outline change: the base step thrown away and the outlines marked changed.
    void outlinesChanged();
    void applyPolyline(void* snapshot);
    bool widgetsEngineInit();
    void computeRule(void* rule);
    void onClearEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onClear(event); }
    void onUndoEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onUndo(event); }
    void onRedoEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onRedo(event); }

    gwWizardContainerVB* owner;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> rules[RULE_COUNT];
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> pickedListener;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> applyDelegate;
    boundHandlers handlers;
};

class gwDefinePolylineMain : public gwAppWindowInterface
{
public:
    // The first face in face order with the smallest (lowest) or largest y of its corner sum: the
    // seed of the region a trim removes (the bottom of the lower arch, the top of the upper).
    static std::uint32_t seedFace(const RIR::MESH::EDITING::editMeshNode& arch, bool lowest);
    // The trim of the job: the lower, then the upper arch cut along its outline of data from its seed
    // into data's trimmed arch and border loop. True when both cuts hold.
    static bool trimArches(const RIR::CADENGINE::cadEngine& engine, RIR::MESH::EDITING::editMeshNode* upper,
                           RIR::MESH::EDITING::editMeshNode* lower, virtualBaseData& data,
                           RIR::SYSTEM::callBack* progress);

    // parent is the virtual-base container's window.
    gwDefinePolylineMain(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwDefinePolylineMain() override;

    // The base init, then both sub-steps made as children of this window, each half of it.
    bool init() override;
    void setGuiLanguage() override;
    void resizeUpdate() override;
    // The sub-steps draw themselves.
    void draw() override {}
    // The base show, both sub-steps shown, the work-flow and help panels listed.
    void show() override;
    using gWinInterface::show;
    // Both sub-steps reset, the help panel reset, the step invalidated.
    void onNew() override;
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    // An outline that crosses itself is refused with a message naming its arch, and nothing is trimmed.
    // Else, with an outline changed since the last trim, the trim job starts on a worker with "BUSY" set;
    // otherwise the base step comes at once.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;

    // Both sub-steps invalidated, the outlines marked changed and the base step thrown away.
    void invalidateStep();
    void invalidateBaseStep();
    // Both outlines have five control points or more.
    bool hasEnoughControlPoints() const;
    // The trim job has ended (or none ran).
    void waitForWorker() override;
    // The container goes first: the trim has ended and both sub-steps (those still there) forget it.
    void forgetContainer();
    gwWizardContainerVB* container() const { return owner; }

    // Made by init and owned through the GUI, as every window handed to it.
    gwDefinePolyline* upperStep = nullptr;
    gwDefinePolyline* lowerStep = nullptr;
    RIR::SYSTEM::thread* jobThread = nullptr;
    bool outlinesChanged = true;

protected:
    bool widgetsInit() override;
    void onLastMileRender() override {}

private:
    // The message naming each arch whose outline crosses itself, seen across the plane its points lie
    // nearest; false, and no message, when neither does.
    bool refuseCrossingOutlines();
    // The worker's body: both arches trimmed; state 23 when both cuts hold, else the failure message.
    void delegateJob();
    bool widgetsEngineInit();
    void computeVisible();
    // The sub-step of index made, handed to the GUI under this window and laid over one half.
    gwDefinePolyline* makeSubStep(std::int32_t index);

    gwWizardContainerVB* owner;
    RIR::SYSTEM::winBase* const parentWindow;
    // The GUI destroys the windows in an order of its own.
    std::weak_ptr<char> upperAlive, lowerAlive;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> visibleRule;
};
