// The settings dialog's live preview: a sphere and a cylinder in the edited model colour, spinning at
// one radian per second over the edited background colours and theme picture. A window drawn by the
// GUI toolkit inside the dialog, with a scene graph of its own.
#pragma once

#include "common/frame/winInterface.h"
#include "engine/math/matrix4.h"
#include "engine/postprocessing/triMesh.h"

#include <string>

class applicationInterface;

namespace RIR
{
namespace CORE
{
class color;
}
} // namespace RIR

class winSettingsPreview : public gWinInterface
{
public:
    explicit winSettingsPreview(RIR::SYSTEM::winBase* parent);
    ~winSettingsPreview() override;

    // Its own graph, head light and both models; always true.
    bool init() override;
    bool update() override;
    // Perspective over the window, the spin of the running time, the models fitted; asks for the next
    // frame while the window is not hidden.
    void draw() override;
    void setProjection(CAM_PROJECTION_MODE) override {}

    // The theme picture of the program folder's config/backgroundTheme/ behind the models; an empty
    // name or an unreadable picture leaves the colours alone.
    void updateBackgroundImg(const std::string& name);
    void updateColor(const RIR::CORE::color& background0, const RIR::CORE::color& background1,
                     const RIR::RENDERING::RENDERSTATE::materialstate& material);

    RIR::RENDERING::cameraState* camera = nullptr;
    RIR::MESH::POSTPROCESSING::triMesh sphere;
    RIR::MESH::POSTPROCESSING::triMesh cylinder;
    RIR::MATH::matrix4<float> rotation;

protected:
    void onLastMileRender() override;

private:
    void buildStates();
    void prepare(RIR::MESH::POSTPROCESSING::triMesh& mesh);
    void showBackground(bool shown);
};
