// The 2-D page of the section tool: the section outlines in the models' colours lying in the plane,
// seen along its normal, with the plane's grid patch, a two-point ruler whose points must lie on an
// outline, and in over-bite mode the vertical overlap (over-bite) and the horizontal gap (over-jet)
// between the tip of the upper arch (model 0) and the lower arch (model 1).
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/meshnode/editMeshNode.h"

class gwWizardContainerSection;

namespace RIR
{
namespace GUI
{
class item;
class label;
class panel;
class widgetgroup;
} // namespace GUI
} // namespace RIR

class gwSection2D : public gwAppWindowInterface
{
public:
    using point3 = RIR::MATH::point3<float>;
    // A click further than this from every outline adds no ruler point.
    static constexpr float SNAP_DISTANCE = 0.5f;
    enum VALUE_BOX
    {
        OVER_BITE_BOX,
        OVER_JET_BOX,
        RULER_BOX,
    };

    gwSection2D(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball, gwWizardContainerSection* container);
    ~gwSection2D() override;

    // The base init without the logo, the reset button from "gwSection2D.zui", the three value boxes,
    // the ruler editor, then onNew; false when the base init or the descriptor fails.
    bool init() override;
    void setGuiLanguage() override;
    // The view framed on the models (not the auxiliary ones), then the scene.
    void draw() override;
    void show() override;
    using gwAppWindowInterface::show;
    // Over-bite mode off, the ruler emptied.
    void onNew() override;

    // The ruler becomes a copy of measure on the plane patch; in over-bite mode the over-bite and
    // over-jet are measured again. Points whose face the patch does not have are not shown.
    void updateMeasure(const RIR::MESH::EDITING::MODIFIER::polylineDescriptor& measure);
    void updateMeasure();
    const RIR::MESH::EDITING::MODIFIER::polylineDescriptor& getCurrentLineDescriptor() const { return ruler; }
    void updateOverBiteSegment();
    // After each ruler edit: a third point starts a new ruler, and the last point stays only when an
    // outline passes within SNAP_DISTANCE, moved onto it.
    void workDoneDelegate();
    bool widgetsEngineInit() { return true; }

    // Whether a ray from o along d and a ray from o2 along the unit direction d2 cross (both
    // parameters positive), with the crossing point on the first.
    static bool raysCross(const point3& o, const point3& d, const point3& o2, const point3& d2, point3& at);
    // The text of a value box: the segment's length in millimetres, or nothing.
    static std::wstring lengthText(const point3& a, const point3& b);

    RIR::SYSTEM::field<bool> overBiteMode{false};
    gwWizardContainerSection* container;
    RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifier rulerModifier{false};
    RIR::MESH::EDITING::MODIFIER::polylineDescriptor ruler;
    RIR::MESH::EDITING::editMeshNode overBiteSegment;
    RIR::MESH::EDITING::editMeshNode overJetMarks[3];
    RIR::GUI::panel* valuePanels[3] = {nullptr, nullptr, nullptr};
    RIR::GUI::label* valueLabels[3] = {nullptr, nullptr, nullptr};
    RIR::GUI::widgetgroup* toolsGroup = nullptr;
    RIR::GUI::item* buttonReset = nullptr;

    // After the scene: what the page draws (see the class comment).
    void onLastMileRender() override;

protected:
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent*) override {}

private:
    // Emptied, then the two-vertex black line from a to b.
    void makeSegment(RIR::MESH::EDITING::editMeshNode& node, const point3& a, const point3& b);
    // The value box shows the mark's length at its midpoint (empty for a mark of fewer than two points).
    void showValue(VALUE_BOX box, const RIR::MESH::EDITING::editMeshNode& mark);
    void showValue(VALUE_BOX box, const point3& a, const point3& b, bool empty);
    void onReset(const RIR::SYSTEM::INPUT::inputEvent* event) { onTrackBallReset(event); }

    boundHandlers handlers;
};
