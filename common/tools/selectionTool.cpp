#include "common/tools/selectionTool.h"

#include "engine/core/color.h"
#include "engine/renderer/cameraStack.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"

using namespace RIR;
using RENDERING::renderer;
using RENDERING::vertexDeclaration;
using RENDERING::RENDERSTATE::renderstate;
using RENDERING::RENDERSTATE::zbufferstate;

namespace
{
const unsigned corners = 5;
} // namespace

selectionTool::selectionTool()
    : depth(false, zbufferstate::DF_LEQUAL, false, false)
{
    disabled.setValue(true);
    camera.initViewMatrix(MATH::matrix4<float>::IDENTITY());
    lighting.set(false, false);
}

selectionTool::~selectionTool() = default;

void selectionTool::render(RENDERING::renderingContext* context)
{
    renderer* r = context ? context->renderer : nullptr;
    if (isHidden() || !r)
        return;
    if (!r->isCachedVertexBuffer(&buffer))
    {
        const MATH::point2<float> positions[corners] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const CORE::color red(255, 0, 0, 255);
        const CORE::color colours[corners] = {red, red, red, red, red};
        const int mask = vertexDeclaration::VC_POS2F | vertexDeclaration::VC_COL4B;
        declaration.setMaskComponent(mask);
        buffer.setMaskComponent(mask);
        r->discardVertexDeclaration(&declaration);
        r->discardVertexBuffer(&buffer);
        r->cacheVertexDeclaration(&declaration);
        r->cacheVertexBufferElement(&buffer, vertexDeclaration::VC_POS2F, positions, corners);
        r->cacheVertexBufferElement(&buffer, vertexDeclaration::VC_COL4B, colours, corners);
    }
    const RENDERING::RENDERSTATE::viewportstate& viewport = r->getCurrentViewportState();
    MATH::matrix4<float> projection;
    projection.setOrthoLH(0.0f, float(viewport.pixelWidth.cV()), 0.0f, float(viewport.pixelHeight.cV()), 0.0f, 1.0f);
    camera.initProjectionMatrix(projection);
    const float halfX = std::abs(end.x - start.x) * 0.5f, halfY = std::abs(end.y - start.y) * 0.5f;
    MATH::matrix4<float> world = MATH::matrix4<float>().setScale(halfX, halfY, 1.0f);
    MATH::matrix4<float> move = MATH::matrix4<float>::IDENTITY();
    move.setTranslate((start.x + end.x) * 0.5f, (start.y + end.y) * 0.5f, 0.0f);
    transform.initWorldMatrix(world * move);

    context->transformStack->pushTransformState(transform, true);
    context->cameraStack->pushCameraState(&camera, true);
    context->renderStateStack->pushState(renderstate::RS_LIGHTING, &lighting, true);
    context->renderStateStack->pushState(depth.renderStateId(), &depth, true);
    r->renderGeometry(&declaration, &buffer, renderer::DM_LINE_STRIP, 0, corners);
    context->renderStateStack->popState(depth.renderStateId(), true);
    context->renderStateStack->popState(renderstate::RS_LIGHTING, true);
    context->cameraStack->popCameraState(true);
    context->transformStack->popTransformState(true);
    SG::node::render(context);
}
