#include "engine/editing/manipulators/manipulatorRenderStates.h"

#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderingContext.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

using namespace RENDERING::RENDERSTATE;

manipulatorRenderStates::manipulatorRenderStates()
{
    colorMaterial.set(colorMaterialstate::CM_AMBIENT_AND_DIFFUSE, colorMaterialstate::FM_FRONT_AND_BACK);
    const CORE::color black(0, 0, 0, 255), grey(150, 150, 150, 255);
    material.set(black, grey, grey, black, 0.0f, black, grey, grey, black, 0.0f);
    lighting.set(true, false);
    const MATH::matrix4<float> identity;
    light.set(0, lightstate::LT_DIRECTIONAL, true, CORE::color(100, 100, 100, 255), CORE::color(120, 120, 120, 255),
              CORE::color(20, 20, 20, 0), MATH::point3<float>(0, 0, 1), MATH::point3<float>(0, 1, 0), 0.0f,
              180.0f, 1.0f, 0.0f, 0.0f, identity, identity, false);
}

void manipulatorRenderStates::pushShading(RENDERING::renderingContext* context)
{
    context->renderStateStack->pushState(colorMaterial.renderStateId(), &colorMaterial, true);
    context->renderStateStack->pushState(material.renderStateId(), &material, true);
    context->renderStateStack->pushState(lighting.renderStateId(), &lighting, true);
}

void manipulatorRenderStates::popShading(RENDERING::renderingContext* context)
{
    context->renderStateStack->popState(lighting.renderStateId(), true);
    context->renderStateStack->popState(material.renderStateId(), true);
    context->renderStateStack->popState(colorMaterial.renderStateId(), true);
}

void manipulatorRenderStates::pushLight(RENDERING::renderingContext* context)
{
    context->renderStateStack->pushState(light.renderStateId(), &light, true);
}

void manipulatorRenderStates::popLight(RENDERING::renderingContext* context)
{
    context->renderStateStack->popState(light.renderStateId(), true);
}

void manipulatorRenderStates::pushDepthTest(RENDERING::renderingContext* context, bool on)
{
    depthTest.enable.V() = on;
    context->renderStateStack->pushState(depthTest.renderStateId(), &depthTest, true);
}

void manipulatorRenderStates::popDepthTest(RENDERING::renderingContext* context)
{
    context->renderStateStack->popState(depthTest.renderStateId(), true);
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
