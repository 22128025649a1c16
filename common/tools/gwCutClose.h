// The cut-and-close tool: a plane placed with the transform gizmo over the models of the container's
// first group, the vertices on its positive side painted red while the user moves it, then on Next
// a worker that cuts every main model with the plane, keeps its largest piece, closes the cut and
// writes the model back to its file. Auxiliary models only count for placing and framing the plane.
#pragma once

#include "common/cadengine/cutAndClose.h"
#include "common/frame/boundHandlers.h"
#include "common/tools/gwToolStep.h"
#include "engine/core/color.h"
#include "engine/editing/manipulators/globalManipulator.h"
#include "engine/geometry/plane3.h"
#include "engine/meshnode/editMeshNode.h"

#include <memory>
#include <string>
#include <vector>

namespace RIR
{
namespace GUI
{
class item;
class panel;
class toolbox;
} // namespace GUI
} // namespace RIR

class gwCutClose : public gwToolStep
{
public:
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;
    using point3 = RIR::MATH::point3<float>;
    using matrix4 = RIR::MATH::matrix4<float>;

    gwCutClose(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwCutClose() override;

    // The base init, then "GwCutClose.zui" and its toolbox; false when the descriptor is missing.
    bool init() override;
    void setGuiLanguage() override;
    // On the container's show worker: view, saved colours, framing, the gizmo and the plane at
    // their start placement, then the preview.
    void show() override;
    using gwToolStep::show;
    void onNew() override;
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;

    // The cut of every main model, then delegateSave. A model whose cut cannot be closed into a
    // solid puts every model back as it was before the job, writes nothing, posts the failure
    // message and ends "BUSY" with the tool still open.
    virtual void delegateJob();
    // Every main model written as PLY to its file name, then "BUSY" cleared, progress 100, state 0.
    // A file that cannot be written ends the job as a failed cut does, naming the file, with every file
    // as it was before the job.
    virtual void delegateSave();

    // The faces of node with a vertex on the cut side (which are selected, the others not).
    void computeCut(editMeshNode* node, std::vector<unsigned>& faces);
    // The preview for the gizmo's current transform; a plane with every vertex on one side puts the
    // gizmo back to the last transform that cut the models.
    void workDoneDelegate();
    // The gizmo and the plane back to the placement of show.
    void onResetManipulator(const RIR::SYSTEM::INPUT::inputEvent* event);
    // While a gizmo handle is under the mouse the trackball is off, so a drag moves the plane.
    void delegateHighlightManipulator();
    RIR::GUI::toolbox* getToolbox() const { return toolbox; }
    RIR::GUI::widget* getToolboxWidget() const override;
    // The plane the gizmo's transform gives: normal planeNormal turned, through the box centre moved.
    RIR::MATH::plane3<float> currentPlane(const matrix4& transform) const;
    // How far the plane starts from the box centre along planeNormal: FOOT_MARGIN under the lowest
    // crown foot that the main models show, so that the start keeps every crown whole; 0 (the middle
    // height) when they show none or when that level would leave nothing on one side. Found at show
    // and kept for Reset while planeNormal stays.
    float startShift();
    // mm between the lowest crown foot and the start plane, towards the cut side.
    static constexpr float FOOT_MARGIN = 0.5f;

    RIR::CORE::color cutColor{255, 0, 0, 255};
    point3 planeNormal{0.0f, 1.0f, 0.0f};
    matrix4 planeOrientation = matrix4::IDENTITY();
    RIR::MESH::EDITING::MANIPULATOR::globalManipulator planeManipulator;
    editMeshNode planeNode;
    RIR::MATH::plane3<float> cutPlane;
    std::vector<std::vector<std::vector<RIR::CORE::color>>> savedColors;
    matrix4 appliedTransform = matrix4::ZERO();
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::panel* panelReset = nullptr;
    RIR::GUI::item* buttonReset = nullptr;

protected:
    bool widgetsInit() override;
    void onLastMileRender() override;
    // The rotation part of a row-vector transform (its translation row cleared).
    static matrix4 rotationPart(const matrix4& m);
    // Each of faces deleted from node with its corners selected (so the closing finds the cut), then
    // only node's largest piece kept. False when the cut leaves more large pieces (a hundredth of the
    // faces left or more) than the model had: keeping one would throw the others away.
    static bool removeCutFaces(editMeshNode& node, const std::vector<unsigned>& faces);
    // The copies the job kept to put back on failure, let go once the job has succeeded.
    void dropModelsBeforeJob() { modelsBeforeJob.clear(); }
    // The text that says why a cut could not be closed and what to change.
    static unsigned cutFailureText(RIR::CADENGINE::CUT_CLOSING why);
    // Every main model back as it was before the job, text shown as an error, "BUSY" ended.
    void failJob(const std::wstring& text);

private:
    // The gizmo reset, turned by planeOrientation, sized to the box, moved to its centre and moved on
    // to the start plane (startShift) along planeNormal.
    void placeGizmo(const RIR::MATH::axisAlignedBox3<float>& box);
    float findStartShift(const point3& normal) const;
    void restoreColors(std::size_t group, std::size_t model);
    // CLOSED, or why the model was cut but its cut could not be closed.
    RIR::CADENGINE::CUT_CLOSING cutModel(std::size_t group, std::size_t model, const point3& direction);
    void keepModelsBeforeJob();

    // The start shift found for shiftNormal; a zero normal when none is found yet.
    point3 shiftNormal{0.0f, 0.0f, 0.0f};
    float shift = 0.0f;
    // The main models as the job found them, in group and model order, while it runs.
    std::vector<std::unique_ptr<editMeshNode>> modelsBeforeJob;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> highlightListener;
    std::vector<RIR::SYSTEM::field<bool>*> watchedHandles;
    boundHandlers handlers;
};

class gwWizardContainerCutClose : public gwModelToolContainer
{
public:
    static constexpr std::uint32_t TOOL_STATE = 1090;

    gwWizardContainerCutClose(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);

    gwCutClose* getStep() const { return static_cast<gwCutClose*>(toolStep); }

protected:
    gwToolStep* makeStep() override;
};
