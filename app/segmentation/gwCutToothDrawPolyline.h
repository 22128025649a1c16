// The drawing step of the separation wizard (state 103): the measured teeth of the current arch are
// outlined one after the other on a copy of the arch. Each click appended at the end of the outline is
// joined to the previous point by a path along the creases, and from the fourth click on the outline
// is also closed back to its first point by such a path. Outlines live in W until the last tooth is
// done; then S takes them and the wizard goes on to the acceptance step.
#pragma once

#include "app/segmentation/cutToothPolylineParam.h"
#include "app/segmentation/gwSeparationStep.h"
#include "engine/editing/manipulators/globalManipulatorArrow.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"
#include "engine/system/engine.h"
#include "engine/system/undoRedoStack.h"

#include <memory>


namespace RIR
{
namespace GUI
{
class item;
class label;
class widgetgroup;
} // namespace GUI
} // namespace RIR

class gwCutToothDrawPolyline : public gwSeparationStep
{
public:
    using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
    static constexpr unsigned NO_TOOTH = 0xFFFFFFFFu;
    // A tooth is accepted without a question from this many control points on.
    static constexpr unsigned MIN_OUTLINE_POINTS = 8;

    // The radius of the path region round a tooth of that slot, measured width apart.
    static float regionRadius(unsigned slot, float width);
    // The path's region round the tooth of slot on gum, measured from a to b, for an arch whose up
    // vector is up (its crowns point the other way).
    static void preparePath(cutToothPolylineParam& param, editMeshNode& gum, unsigned slot,
                            const RIR::MATH::point3<float>& a, const RIR::MATH::point3<float>& b,
                            const RIR::MATH::point3<float>& up);

    gwCutToothDrawPolyline(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball,
                           gwWizardContainerSeparation* container);
    ~gwCutToothDrawPolyline() override;

    // The editor lets W's outline go.
    void forgetContainer() override;
    // The base init, then the outline editor set up.
    bool init() override;
    void setGuiLanguage() override;
    // Runs each time state 103 is entered, also from 103: the tooth at currentTooth shown with a fresh
    // undo history and the outline drawn for it (or S's stored one).
    void show() override;
    using gWinInterface::show;
    // The teeth chart reset, then invalidate.
    void onNew() override;
    // No tooth, the path region emptied, the editor detached, the undo history cleared. (Not the
    // widget's invalidate, which the GUI calls for its layout.)
    void invalidateStep();
    // Fewer than 8 points ask whether to drop the tooth; otherwise the next tooth, or after the last
    // one S takes the outlines and the wizard goes on to the acceptance step.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event) override;

    // The editor's change: a click's new point goes among the placed points and the outline is built
    // again from the paths between them (closed from the fourth); every other change is recorded for undo.
    void onControlPointsChanged();
    void onClear(const RIR::SYSTEM::INPUT::inputEvent* event);

    // The outline of the current tooth in W, or null.
    polylineDescriptor* currentOutline();

    RIR::SYSTEM::field<unsigned> currentTooth{NO_TOOTH};
    RIR::SYSTEM::field<unsigned> currentToothSlot{NO_TOOTH};
    RIR::MESH::EDITING::MANIPULATOR::globalManipulatorArrow toothArrow;
    RIR::SYSTEM::undoRedoStack undoStack{0xA00000};
    RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifier modifier{false};
    cutToothPolylineParam pathParam;
    unsigned autoPathCount = 0;
    bool autoPathAdded = false;
    // The points the user placed on the current outline, in their order round it: the outline is the crease
    // paths between them (closed from the fourth on). An outline taken as it stands (shown again, reopened,
    // undone, edited otherwise) counts every point as placed.
    std::vector<RIR::MATH::point3<float>> placedPoints;
    // A click this near (mm) the outline's segment the editor put it into was a click on the outline.
    static constexpr float ON_OUTLINE = 0.5f;
    // Where each placed point stands along the outline (its control point's index).
    std::vector<std::size_t> placedAlong;
    RIR::GUI::widgetgroup* widgetGroup = nullptr;
    RIR::GUI::item* clearItem = nullptr;
    RIR::GUI::item* undoItem = nullptr;
    RIR::GUI::item* redoItem = nullptr;
    RIR::GUI::label* toothLabel = nullptr;

protected:
    bool widgetsInit() override;
    // Nothing while busy; otherwise W's arch copy, the editor and the tooth's arrow.
    void onLastMileRender() override;

private:
    // The first show of a separation: W's arch copy and tooth list built.
    void startSeparation();
    // The tooth's two measure points; false when it is not measured.
    bool measurePoints(unsigned slot, RIR::MATH::point3<float>& a, RIR::MATH::point3<float>& b) const;
    void showTooth(const RIR::MATH::point3<float>& up);
    void colourChart();
    // The points of path appended to outline after its first keep points, snapped onto the arch, the
    // editor set on it and a record pushed.
    void replaceTail(polylineDescriptor& outline, std::size_t keepFrom, std::size_t keepTo,
                     const std::vector<RIR::MATH::point3<float>>& path);
    void pushRecord(const polylineDescriptor& outline);
    // The point the editor put at index of the outline goes among the placed points, and the outline is built
    // again from the paths between them.
    void placeClick(polylineDescriptor& outline, std::size_t index);
    // p, at index of the outline of count points, among the placed points: after the last one unless it lies
    // on the outline; there between the placed points round its place (after the last one when it stands
    // first or last), or, where their places along the outline are not known, where it lengthens their ring
    // least.
    void insertPlaced(const RIR::MATH::point3<float>& p, std::size_t index, std::size_t count, bool onOutline);
    void takePointsAsPlaced(const polylineDescriptor& outline);
    // After the last tooth: S takes the tooth list and the outlines, W is reset, the save question,
    // then the acceptance step.
    void finishDrawing();
    void restoreOutline(void* copy);
    void onModifierActiveChange();
    void onClearEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onClear(event); }
    void onUndoEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onUndo(event); }
    void onRedoEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onRedo(event); }
    void computeRule(void* rule);
    // The undo, redo and clear rules.
    bool widgetsEngineInit();
    std::vector<editMeshNode*> recentreMeshes() const override;

    std::unique_ptr<RIR::SYSTEM::engine<bool>> rules[3];
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> activeListener;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> restoreDelegate;
};
