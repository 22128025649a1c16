// The teeth-measures step (state 8): the widths of the teeth of one arch, each the distance of two points
// the user places on the arch. Sixteen measures are edited at once, each with its own two-point editor
// and a drop-down naming its tooth (or dropping the measure); one new measure opens at a time, once
// every open one has its two points, with the tooth after the highest measured one proposed. The teeth
// chart shows the widths of both arches, their means and totals, and the panel the two Bolton ratios.
// Next stores every finished measure under its tooth in the current model set, unless a tooth is
// measured twice. Each edit, and the show, is a snapshot of the sixteen polylines on the step's stack.
#pragma once

#include "app/shell/localOrigoSteps.h"
#include "common/frame/boundHandlers.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/core/color.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/system/undoRedoStack.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace RIR
{
namespace GUI
{
class combobox;
class item;
class label;
class toolbox;
class widgetgroup;
} // namespace GUI
} // namespace RIR

class gwWizardContainerTMS;
class orthoModelSet;
class orthoWorkSheet;

// The width of a measure: the distance of its two points, 0 unless it has exactly two.
float toothWidth(const RIR::MESH::EDITING::MODIFIER::polylineDescriptor& measure);
// The lower arch's widths over slots first to last (inclusive) against the upper arch's, in per cent;
// 0 when the upper widths add up to 0.
double boltonRatio(const std::array<float, 16>& upper, const std::array<float, 16>& lower, unsigned first,
                   unsigned last);

class gwMeasuresTeeth : public gwAppWindowInterface
{
public:
    using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
    using pointModifier = RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifier;
    static constexpr unsigned long OWN_STATE = 8;
    static constexpr unsigned SLOTS = 16;
    // The drop-down entry that drops its measure, and the pending slot meaning none.
    static constexpr unsigned DROP_ITEM = 16;
    static constexpr unsigned NO_SLOT = 16;
    // Bolton's overall (first molar to first molar) and anterior (canine to canine) slots.
    static constexpr unsigned OVERALL_FIRST = 2, OVERALL_LAST = 13, ANTERIOR_FIRST = 5, ANTERIOR_LAST = 10;
    static const RIR::CORE::color UNMEASURED, MEASURED, DUPLICATE;

    gwMeasuresTeeth(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwMeasuresTeeth() override;

    // The base init, "teethMeasures.zui", the Bolton labels, the sixteen editors and drop-downs and the
    // rules; false when the descriptor or one of its widgets is missing.
    bool init() override;
    void setGuiLanguage() override;
    // The main window's projection, the shown arch framed, then the scene.
    void draw() override;
    // The stored measures of the shown arch in their tooth's slot, the finished ones in use; one snapshot.
    void show() override;
    using gwAppWindowInterface::show;
    // No measure in use, no point, no history, the chart reset, the labels shown.
    void onNew() override;
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    // Refused with the duplicate notice while a tooth is measured twice; otherwise the shown arch's
    // record is replaced by the finished measures, and state 0.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event) override;

    // Every measure dropped; the first opens again at the next render.
    void onClear(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onShowHideLabels(const RIR::SYSTEM::INPUT::inputEvent* event);
    // While a point is held the view stays still.
    void onToothPointPicked();
    // The drop-down of the event's measure changed.
    void onToothSelected(const RIR::SYSTEM::INPUT::inputEvent* event);
    // An editor's gesture ended: the measures and the chart updated, then a snapshot.
    void onMeasureEdited();
    // Every measure updated, then the chart.
    void onMeasureChanged();
    // Measure k's drop entry, the proposal for the open measure, k's captions and the pending slot.
    void updateMeasure(unsigned k);
    // Both arches' widths, colours and tooltips, their means and totals, and the Bolton ratios.
    void updateTeethChart(const std::vector<unsigned>& counts);

    // counts[t]: the finished measures in use on tooth t; false when a tooth has two or more.
    bool countToothAssignments(std::vector<unsigned>& counts) const;
    // The first measure in use with fewer than two points; NO_SLOT when there is none.
    unsigned firstIncompleteMeasure() const;
    // The highest tooth among the finished measures in use; -1 when there is none.
    int highestMeasuredTooth() const;
    bool inUse(unsigned k) const { return toothModifiers[k].enabled.cV(); }
    bool complete(unsigned k) const { return slotPolylines[k].controlPoints.size() == 2; }
    // The tooth measure k's drop-down names (DROP_ITEM for the drop entry).
    unsigned selectedTooth(unsigned k) const;
    // The arch the step measures: the case's shown arch, the upper one unless it is 0 or 1.
    unsigned long shownArch() const;

    RIR::SYSTEM::undoRedoStack undoStack{0xA00000};
    std::array<pointModifier, SLOTS> toothModifiers;
    std::vector<polylineDescriptor> slotPolylines;
    std::array<RIR::GUI::combobox*, SLOTS> toothSelectors{};
    std::array<std::array<RIR::GUI::item*, SLOTS + 1>, SLOTS> selectorItems{};
    unsigned pendingSlot = NO_SLOT;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::widgetgroup* commandGroup = nullptr;
    RIR::GUI::item* buttonClear = nullptr;
    RIR::GUI::item* buttonUndo = nullptr;
    RIR::GUI::item* buttonRedo = nullptr;
    RIR::GUI::item* buttonShowLabels = nullptr;
    std::array<RIR::GUI::label*, 2> infoLabels{};
    // What the chart shows: the widths entered per arch (0 upper, 1 lower) and tooth, and the ratios.
    std::array<std::array<float, SLOTS>, 2> chartWidths{};
    double overallRatio = 0.0;
    double anteriorRatio = 0.0;
    // The container whose column shows the step's panels; set by the container.
    gwWizardContainerTMS* container = nullptr;

protected:
    // The measures and both arches, the drop-downs over their measures, then the pending measure opened.
    void onLastMileRender() override;
    // Visible in state 8; Undo and Redo over the step's own stack.
    bool widgetsEngineInit();

private:
    orthoWorkSheet* openCase() const;
    orthoModelSet* currentSet() const;
    void placeToothLabels();
    // The pending measure in use, with the tooth after the highest measured one proposed.
    void openPendingMeasure();
    // A press on the step's view begins a new gesture: the measure a click before it in the same pass
    // left pending opens first, so the press does not find every measure complete.
    void onPress(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Measure k emptied and out of use; its polyline keeps its meshes.
    void dropMeasure(unsigned k);
    // A snapshot of the sixteen polylines unless the top one holds the same points.
    void recordMeasures();
    void applyMeasures(void* record);
    std::wstring tr(unsigned id) const;

    localOrigoStepRules rules;
    std::vector<RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>> pickListeners;
    boundHandlers handlers;
    RIR::SYSTEM::INPUT::inputEventDelegate pressHandler;
};
