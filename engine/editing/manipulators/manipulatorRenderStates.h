// The fixed lighting the gizmos draw their handles in, whatever the scene's: colour material on ambient
// and diffuse of both faces, a grey material, lighting on, one white-grey directional light 0 and a
// depth test that each gizmo switches as it needs.
#pragma once

#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pixelStates.h"

namespace RIR
{
namespace RENDERING
{
class renderingContext;
}
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

class manipulatorRenderStates
{
public:
    manipulatorRenderStates();

    // Colour material, material and lighting, pushed and sent; popped in reverse order.
    void pushShading(RENDERING::renderingContext* context);
    void popShading(RENDERING::renderingContext* context);
    void pushLight(RENDERING::renderingContext* context);
    void popLight(RENDERING::renderingContext* context);
    void pushDepthTest(RENDERING::renderingContext* context, bool on);
    void popDepthTest(RENDERING::renderingContext* context);

    RENDERING::RENDERSTATE::colorMaterialstate colorMaterial;
    RENDERING::RENDERSTATE::materialstate material;
    RENDERING::RENDERSTATE::lightingstate lighting;
    RENDERING::RENDERSTATE::lightstate light;
    RENDERING::RENDERSTATE::zbufferstate depthTest;
};

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
