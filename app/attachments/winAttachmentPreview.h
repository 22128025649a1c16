// The attachment toolbox's picture of the chosen library template: the template lit, centred, scaled
// so that its diagonal is 0.6 long in front of a camera 0.85 away, tilted 30 degrees towards the viewer,
// mirrored left to right, and spinning about the vertical axis while the mouse rests on it. A window
// drawn by the GUI toolkit inside the toolbox, with a scene graph of its own.
#pragma once

#include "common/frame/winInterface.h"
#include "engine/math/matrix4.h"
#include "engine/meshnode/editMeshNode.h"

namespace RIR
{
namespace GUI
{
class guiController;
class picturebox;
} // namespace GUI
} // namespace RIR

class winAttachmentPreview : public gWinInterface
{
public:
    // On the main window; not spinning, spin time 0.
    explicit winAttachmentPreview(RIR::SYSTEM::winBase* mainWindow);
    ~winAttachmentPreview() override;

    // The scene graph and the model's render settings, the spin handlers; not spinning. True.
    bool init() override;
    // The scene graph; while spinning the spin time grows by the frame step of the window the preview
    // was made on. True.
    bool update() override;
    // Nothing while the preview reaches out of the tool column; otherwise the model under the spin,
    // asking for the next frame while spinning.
    void draw() override;
    void setProjection(CAM_PROJECTION_MODE) override {}

    void startSpin(const RIR::SYSTEM::INPUT::inputEvent* event);
    void stopSpin(const RIR::SYSTEM::INPUT::inputEvent* event);
    bool isSpinning() const { return spinning; }
    float getSpinTime() const { return spinTime; }
    // The rotation of the spin time: spin time / 600 radians about y.
    static RIR::MATH::matrix4<float> spinRotation(float spinTime);
    // The world matrix that shows a box: spin × 30 degrees about x × the move by minus the box centre ×
    // the scale (-0.6, 0.6, 0.6) / diagonal, applied in that order (row vectors): the model turns about
    // its own origin. The identity for an empty box.
    static RIR::MATH::matrix4<float> modelMatrix(const RIR::MATH::axisAlignedBox3<float>& box, float spinTime);
    // Whether the preview lies wholly within the column's height (absolute positions).
    static bool liesWithin(float top, float height, float columnTop, float columnHeight);

    RIR::RENDERING::cameraState* camera = nullptr;
    RIR::RENDERING::transformState* modelTransform = nullptr;
    // The template shown; the editor clears it and copies the chosen template into it.
    RIR::MESH::EDITING::editMeshNode model;
    // The widget group the preview scrolls in (the wizard's command group); none: never clipped.
    RIR::GUI::widget* toolColumn = nullptr;

protected:
    // The application's attachment rendering for the model, then the model.
    void onLastMileRender() override;

private:
    void buildStates();
    void prepareModel();

    RIR::SYSTEM::winBase* creator;
    bool spinning = false;
    float spinTime = 0.0f;
    RIR::MATH::matrix4<float> spin;
};

// A preview for the main window with the application, handed to the controller (which owns it from then
// on) and filling holder, centred; null when the controller refuses it.
winAttachmentPreview* addAttachmentPreview(RIR::GUI::guiController* gui, RIR::SYSTEM::winBase* mainWindow,
                                           applicationInterface* app, RIR::GUI::picturebox* holder);
