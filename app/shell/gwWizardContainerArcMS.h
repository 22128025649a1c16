// The arch measure (state 9): a line of points drawn along the arch the case shows, its length read in
// millimetres. Next stores the line as that arch's arch line in the current model set, where the next
// visit finds it again; the container's Cancel stores nothing. Each finished edit is a snapshot on the
// step's own undo stack.
#pragma once

#include "app/shell/localOrigoSteps.h"
#include "common/frame/boundHandlers.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "common/wizard/gwWizardContainer.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/system/engine.h"
#include "engine/system/undoRedoStack.h"

#include <memory>
#include <string>

namespace RIR
{
namespace GUI
{
class item;
class label;
class toolbox;
class widgetgroup;
} // namespace GUI
} // namespace RIR

class orthoWorkSheet;

class gwMeasuresArc : public gwAppWindowInterface
{
public:
    using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
    static constexpr unsigned long OWN_STATE = 9;

    gwMeasuresArc(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwMeasuresArc() override;

    // The base init, then "arcMeasures.zui", the point editor and the rules; false when the descriptor
    // or one of its widgets is missing.
    bool init() override;
    void setGuiLanguage() override;
    // The main window's projection, the shown arch framed, then the scene.
    void draw() override;
    // The stored line of the shown arch snapped onto its mesh as it is now, seen from its biting side,
    // with that line as the one snapshot of a new history.
    void show() override;
    using gwAppWindowInterface::show;
    // No point, no mesh, no history.
    void onNew() override;
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    // The line, even an empty one, becomes the shown arch's arch line; state 0. The case is not saved.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // The points removed (the arch stays), then a snapshot.
    void onClear(const RIR::SYSTEM::INPUT::inputEvent* event);
    // A snapshot of the points unless the top one already holds the same points.
    void recordPolyline();
    // While a point is held the view stays still.
    void onPointPicked();
    // The length in millimetres of the curve the editor draws, as of its last drawing.
    float shownLength() const;
    // The label's text for a line of that length: "<length caption>: L mm".
    std::wstring lengthText(float length) const;

    RIR::SYSTEM::undoRedoStack undoStack{0xA00000};
    RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifier pointModifier{false};
    polylineDescriptor polyline;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::widgetgroup* commandGroup = nullptr;
    RIR::GUI::item* buttonClear = nullptr;
    RIR::GUI::item* buttonUndo = nullptr;
    RIR::GUI::item* buttonRedo = nullptr;
    RIR::GUI::label* lengthLabel = nullptr;

protected:
    // Both arches, the line and its length.
    void onLastMileRender() override;
    // Visible in state 9; Undo and Redo over the step's own stack.
    bool widgetsEngineInit();

private:
    orthoWorkSheet* openCase() const;
    unsigned long shownArch() const;
    // The record's points become the working line and the editor's.
    void applyPolyline(void* record);

    localOrigoStepRules rules;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> pickListener;
    boundHandlers handlers;
};

class gwWizardContainerArcMS : public gwWizardContainer
{
public:
    // Hidden until its rule shows it.
    gwWizardContainerArcMS(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwWizardContainerArcMS() override;

    // The container, then its step.
    void show() override;
    using gwWizardContainer::show;
    void setGuiLanguage() override;

    // Made by widgetsInit; null before and after a failed one.
    gwMeasuresArc* measureStep = nullptr;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> visibleRule;

protected:
    // The step on this window and the main window's trackball, the base's layout, Next handed to the
    // step, Cancel to the question, the rule; false when the base or the step fails.
    bool widgetsInit() override;
    // On Yes: onNew and state 0, the step's own cancel not called, so nothing is stored.
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event) override;

private:
    // Visible in state 9 and shown whenever it becomes so; Next and Cancel enabled, Prev disabled.
    bool widgetsEngineInit();
    void computeVisible();
    void onNextEvent(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onCancelEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onCancel(event); }

    boundHandlers handlers;
};
