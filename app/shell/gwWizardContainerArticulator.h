// The articulator (state 40): the object-position tool holding copies of the case's two arches in its one
// model group (entry 0 upper, entry 1 lower), measured against each other. The gizmo shows only its arrows
// and rings; the arch panel shows the chosen arch's movement as six numbers that can be typed; Play runs
// the movement again from where the step began over eight seconds; one slider per arch sets how opaque
// it is drawn. Next, once confirmed, moves the case's arches by the placements shown.
#pragma once

#include "app/shell/gwArchToolbox.h"
#include "common/tools/gwObjPositionContainer.h"
#include "engine/editing/manipulators/globalManipulatorState.h"

#include <climits>
#include <memory>

namespace RIR
{
namespace GUI
{
class panel;
class picturebox;
class slider;
} // namespace GUI
} // namespace RIR

class gwWizardContainerArticulator : public gwWizardContainerObjPosition
{
public:
    static constexpr std::uint32_t TOOL_STATE = 40;
    static constexpr int PLAY_MS = 8000;
    static constexpr int PLAY_IDLE = INT_MAX;
    // After an intersection test both arches are a little translucent, so that the coloured overlaps
    // inside them can be seen.
    static constexpr float INTERSECTION_OPACITY = 210.0f;

    gwWizardContainerArticulator(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwWizardContainerArticulator() override;

    void setGuiLanguage() override;
    // The Play frame (the arches between the start and the targets), then the base's drawing.
    void draw() override;
    void show() override;
    using gwWizardContainerObjPosition::show;
    void onNew() override;
    void finishMovement() override;
    // Models of every group, then the auxiliary ones, picked with the case's pick.
    bool pickSG(const point3& eye, int x, int y, unsigned& index, unsigned& group, point3& hit,
                unsigned& vertex0, unsigned& vertex1, unsigned& vertex2, unsigned long& kind,
                void*& userData) override;
    using gwWizardContainerObjPosition::pickSG;
    // The base's, then the arch panel's combo follows the connected arch.
    void updateSelection() override;
    bool widgetsEngineInit() override;
    // Every model back to the oldest record's placement, recorded as a movement.
    void onResetPosition() override;

    void onPlay(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The views' drawing: both arches with their sliders' opacity, then the gizmo.
    void renderArches(void* transformState);
    // While the pointer is over a gizmo handle a drag moves the gizmo, not the camera.
    void onManipulatorHover();
    // The oldest record's placement of entry index of group 0; false without one.
    bool startPlacement(unsigned index, RIR::MESH::EDITING::MANIPULATOR::globalManipulatorState& out) const;
    // Entry index of group 0 back to where the step began, recorded; false without a record.
    bool resetArch(unsigned index);

    gwArchToolbox archToolbox;
    RIR::MESH::EDITING::MANIPULATOR::globalManipulatorState playTargets[2];
    int animationTime = PLAY_IDLE;
    RIR::GUI::toolbox* articulatorToolbox = nullptr;
    RIR::GUI::widgetgroup* commandGroup = nullptr;
    RIR::GUI::item* playItem = nullptr;
    RIR::GUI::separator* separator0 = nullptr;
    RIR::GUI::panel* panelTrasp = nullptr;
    RIR::GUI::panel* panelTooth = nullptr;
    RIR::GUI::slider* upperSlider = nullptr;
    RIR::GUI::picturebox* picUpper = nullptr;
    RIR::GUI::panel* panelGingiva = nullptr;
    RIR::GUI::slider* lowerSlider = nullptr;
    RIR::GUI::picturebox* picLower = nullptr;

protected:
    bool widgetsInit() override;
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    // Asks first; Yes moves the case's arches by the two placements and ends in state 0.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // On the intersection worker: the sliders above the test's opacity lowered to it, under the GUI mutex.
    void finishIntersection() override;

private:
    bool busy() const;
    void setBusy(bool busy);
    void computePlayEnabled(void* rule);
    std::unique_ptr<RIR::SYSTEM::engine<bool>> makePlayRule();
    void onShowModelMode();
    void drawArches(RIR::RENDERING::renderingContext* context, RIR::RENDERING::transformState* view,
                    const unsigned char alphas[2], bool vertexColours);

    std::unique_ptr<RIR::SYSTEM::engine<bool>> playRule, nextRule;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> hoverListener, showModeListener, archDraw;
    workSheet* showModeCase = nullptr;
    boundHandlers handlers;
};
