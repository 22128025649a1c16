// The step of the occlusion inspection (state 6): both arches, as private copies, coloured by their
// distance to each other through the main window's colour-ramp panel, a legend of the ramp's six bands
// at the right of the view and, under the mouse, a tooltip with the distance in millimetres. The case's
// own meshes are neither measured nor recoloured.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/algo/measurementDistance.h"
#include "engine/core/color.h"
#include "engine/math/point3.h"
#include "engine/meshnode/editMeshNode.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class gToolboxColorRamp;
class gwWizardContainer;
class orthoWorkSheet;

namespace RIR
{
namespace GUI
{
class label;
class panel;
class widgetgroup;
} // namespace GUI
} // namespace RIR

// The distance at a point of a face: the face's vertex distances weighted by the point's barycentric
// weights; a vertex outside the list counts 0.
float interpolatedDistance(const std::vector<float>& perVertex, const unsigned vertices[3], const float weights[3]);
// The tooltip's corner for a mouse at (x, y) in the GUI's coordinates (y up from the bottom edge): 16
// right of and 16 below the mouse, on the mouse's other side where it would leave the window at the
// right or the top, and never below the bottom edge.
RIR::MATH::point3<float> tooltipCorner(float x, float y, float width, float height, float windowWidth,
                                       float windowHeight);
// The tooltip's text: the value in a wide stream's default format (six significant digits) and " mm".
std::wstring distanceText(float millimetres);
// copy becomes a copy of source with its box and normals made, painted in base and registered with the
// distance object, whose searches are then widened to the end of the ramp's slider after each colouring
// (a later change of the range only recolours).
void prepareDistanceCopy(RIR::MESH::EDITING::editMeshNode& copy, const RIR::MESH::EDITING::editMeshNode* source,
                         const RIR::CORE::color& base, RIR::MESH::ALGO::MEASUREMENT::distance& distances);
// Each copy's vertex distances to the other, measured afresh within the ramp's range, and their colours
// from them; then the searches widened on a worker.
void colourByDistance(RIR::MESH::ALGO::MEASUREMENT::distance& distances, RIR::MESH::EDITING::editMeshNode& upper,
                      RIR::MESH::EDITING::editMeshNode& lower);

class gwOcclusionInspection : public gwAppWindowInterface
{
public:
    static constexpr unsigned long OWN_STATE = 6;
    static constexpr std::size_t BANDS = 6;

    gwOcclusionInspection(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwOcclusionInspection() override;

    void setGuiLanguage() override;
    // The main window's projection, then the copies the case shows framed, then the scene.
    void draw() override;
    // The container's Prev, Next and Cancel disabled, the ramp set to proximity alone, both arches
    // copied, painted in the ramp's base colour and registered with its distance object, the ramp on.
    void show() override;
    using gwAppWindowInterface::show;
    // No tooltip, no distances, the ramp reset, no copies.
    void onNew() override;
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    // The distance tooltip of the copy under the mouse; nothing while busy.
    void onMouseMove(const RIR::SYSTEM::INPUT::inputEvent* event);
    void hideTooltip(const RIR::SYSTEM::INPUT::inputEvent* event = nullptr);
    // The copies the mouse can hit: both when both arches are shown, else the shown one.
    std::vector<RIR::MESH::EDITING::editMeshNode*> pickable();

    // The container whose bar the step disables; set by the container.
    gwWizardContainer* container = nullptr;
    // The upper (0) and the lower (1) arch as the step measures and draws them.
    std::array<RIR::MESH::EDITING::editMeshNode, 2> arches;
    RIR::GUI::widgetgroup* bandGroup = nullptr;
    // Entry k is the legend row "gOIsupportPanel<k>" with its label; row 5 is the top one.
    std::array<RIR::GUI::panel*, BANDS> bandPanels{};
    std::array<RIR::GUI::label*, BANDS> bandLabels{};
    RIR::GUI::panel* tooltipPanel = nullptr;
    RIR::GUI::label* tooltipLabel = nullptr;

protected:
    // The base's, "gwocclusionInspection.zui", the tooltip, the legend from the ramp, the input
    // handlers and the copies' display following the settings; false when a widget is missing.
    bool widgetsInit() override;
    // While the ramp asks for it: the distances of each copy to the other, their colours and the legend
    // again; then both copies drawn with their vertex colours.
    void onLastMileRender() override;

private:
    gToolboxColorRamp* colourRamp() const;
    orthoWorkSheet* openCase() const;
    // The legend's rows take the ramp's colours and captions, band k on row k.
    void copyLegend();
    boundHandlers handlers;
};
