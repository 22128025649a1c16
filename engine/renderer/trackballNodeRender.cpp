// trackballNode: update, render and the circles.
#include "engine/renderer/cameraStack.h"
#include "engine/renderer/drawnViews.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/viewportStates.h"

#include <cmath>

namespace RIR
{
namespace CAM
{

using MATH::matrix4;
using MATH::point3;
using RENDERING::renderer;
using RENDERING::vertexDeclaration;
using namespace RENDERING::RENDERSTATE;

namespace
{

const unsigned int circleSegments = 128;

matrix4<float> translation(const point3<float>& t)
{
    return matrix4<float>().setTranslate(t);
}

float sideOrOne(int side)
{
    return side == 0 ? 1.0f : static_cast<float>(side);
}

} // namespace

void trackballNode::update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext)
{
    const RENDERING::renderingContext* sized = getRenderingContext() ? getRenderingContext() : context;
    ball->viewportWidth.setValue(sized ? sideOrOne(sized->width.cV()) : 1.0f);
    ball->viewportHeight.setValue(sized ? sideOrOne(sized->height.cV()) : 1.0f);
    const point3<float> k = rotationCenter.cV();
    ball->sphere.radius = radius.cV();
    ball->sphere.center = k;

    rotationMatrix.setValue(ball->rotation);
    panMatrix.setValue(translation(ball->pan));
    scaleMatrix.setValue(matrix4<float>().setScale(scaleFactor));
    // Row vectors: a point moves by -k, is scaled, moves back, then pans; the rotation goes first.
    zoomPanMatrix = translation(-k) * scaleMatrix.cV() * translation(k) * panMatrix.cV();
    const matrix4<float> m = translation(-k) * ball->rotation * translation(k) * zoomPanMatrix;
    cameraTransform.world().setValue(m);

    trackedCamera = *this;
    trackedCamera.view().setValue(m * view().cV());
    trackedCamera.proj().setValue(proj().cV());

    RENDERING::cameraStack* stack = context ? context->cameraStack.get() : nullptr;
    if (stack)
        stack->pushCameraState(&trackedCamera, false);
    SG::node::update(context, updateContext);
    if (stack)
        stack->popCameraState(false);
}

void trackballNode::render(RENDERING::renderingContext* context)
{
    RENDERING::cameraStack* stack = context ? context->cameraStack.get() : nullptr;
    renderer* r = context ? context->renderer : nullptr;
    if (stack)
        stack->pushCameraState(&trackedCamera, true);
    if (r)
        r->updateFrustum();
    if (showManipulator.cV())
        renderManipulator(context);
    if (r)
        updateBallRays(*r, context);
    SG::node::render(context);
    if (stack)
        stack->popCameraState(true);
}

void trackballNode::updateBallRays(const renderer& r, const RENDERING::renderingContext* context)
{
    r.getCurrentViewportState().clone(lastViewport);
    lastContextX = context ? context->x.cV() : 0;
    lastContextY = context ? context->y.cV() : 0;
    raysTaken = true;
    takeBallRays();
    if (RENDERING::drawnViewsRecorded())
        recordBall(zoomPanMatrix * view().cV() * proj().cV(), lastViewport);
}

void trackballNode::takeBallRays()
{
    const viewportstate& viewport = lastViewport;
    // The mouse comes in the coordinates of the window the node listens to, whose drawing area starts at
    // its context's corner; the rays are relative to the viewport, as every other pick ray of the window.
    const int mx = renderer::viewportPixel(mouseX, viewport.pixelX.cV() - lastContextX);
    const int my = renderer::viewportPixel(mouseY, viewport.pixelY.cV() - lastContextY);
    const matrix4<float>& v = view().cV();
    const matrix4<float>& p = proj().cV();
    const matrix4<float> identity;
    renderer::pickRay(mx, my, zoomPanMatrix, v, p, viewport, ball->ray.origin, ball->ray.direction);
    renderer::unproject(zoomPanMatrix, v, p, viewport, point3<float>(0.0f, 0.0f, 0.0f), ball->nearCorner);
    renderer::pickRay(mx, my, identity, v, p, viewport, ball->worldRay.origin, ball->worldRay.direction);
    const float cx = static_cast<float>(viewport.pixelWidth.cV()) * 0.5f;
    const float cy = static_cast<float>(viewport.pixelHeight.cV()) * 0.5f;
    point3<float> front, back;
    if (renderer::unproject(identity, v, p, viewport, point3<float>(cx, cy, -1.0f), front) &&
        renderer::unproject(identity, v, p, viewport, point3<float>(cx, cy, 1.0f), back))
        ball->viewDirection = (back - front).normalize();
}

void trackballNode::recordBall(const matrix4<float>& ballToClip, const viewportstate& viewport) const
{
    RENDERING::drawnView view;
    view.kind = "trackballNode";
    view.visible = true;
    view.worldViewProjection = ballToClip;
    view.x = viewport.pixelX.cV();
    view.y = viewport.pixelY.cV();
    view.width = viewport.pixelWidth.cV();
    view.height = viewport.pixelHeight.cV();
    view.ballCentre = ball->sphere.center;
    view.ballRadius = ball->sphere.radius / ball->scale.cV();
    view.ballAxisPoint = ball->nearCorner;
    RENDERING::recordDrawnView(std::move(view));
}

void trackballNode::renderManipulator(RENDERING::renderingContext* context)
{
    renderer* r = context ? context->renderer : nullptr;
    if (!r)
        return;
    if (!r->isCachedVertexBuffer(&circleBuffer))
    {
        const int mask = vertexDeclaration::VC_POS3F | vertexDeclaration::VC_NOR3F;
        circleDeclaration.setMaskComponent(mask);
        circleBuffer.setMaskComponent(mask);
        r->cacheVertexDeclaration(&circleDeclaration);
        point3<float> positions[circleSegments + 1];
        const float pi = static_cast<float>(4.0 * std::atan(1.0));
        for (unsigned int h = 0; h < circleSegments; ++h)
        {
            const float t = pi * 2.0f * static_cast<float>(h) / static_cast<float>(circleSegments);
            positions[h] = point3<float>(std::cos(t), std::sin(t), 0.0f);
        }
        positions[circleSegments] = point3<float>(1.0f, 0.0f, 0.0f);
        point3<float> normals[circleSegments + 1];
        for (unsigned int h = 0; h <= circleSegments; ++h)
            normals[h] = point3<float>(positions[h]).normalize();
        r->cacheVertexBufferElement(&circleBuffer, vertexDeclaration::VC_POS3F, positions, circleSegments + 1);
        r->cacheVertexBufferElement(&circleBuffer, vertexDeclaration::VC_NOR3F, normals, circleSegments + 1);
    }

    colorMaterialstate colorMaterial(colorMaterialstate::CM_OFF, colorMaterialstate::FM_FRONT_AND_BACK);
    materialstate material;
    const CORE::color none(0, 0, 0, 0), ambient(50, 50, 50, 50), specular(200, 200, 200, 255);
    const CORE::color diffuse = manipulatorColor.cV();
    material.set(none, ambient, diffuse, specular, 1.0f, none, ambient, diffuse, specular, 1.0f);
    renderStateStack* states = context->renderStateStack.get();
    states->pushState(renderstate::RS_COLOR_MATERIAL, &colorMaterial, true);
    states->pushState(renderstate::RS_MATERIAL, &material, true);

    // The circles keep their size on the screen whatever the zoom and sit on the pivot.
    const float rr = radius.cV();
    const matrix4<float> b =
        matrix4<float>().setScale(rr, rr, rr) * scaleMatrix.cV().getInverse() * translation(rotationCenter.cV());
    const float quarter = static_cast<float>(4.0 * std::atan(1.0)) / 180.0f * 90.0f;
    const matrix4<float> placements[] = {b, matrix4<float>().setRotateRad(quarter, 1.0f, 0.0f, 0.0f) * b,
                                         matrix4<float>().setRotateRad(quarter, 0.0f, 1.0f, 0.0f) * b};
    for (const matrix4<float>& placement : placements)
    {
        RENDERING::transformState absolute;
        absolute.initWorldMatrix(placement);
        context->transformStack->pushTransformState(absolute, true);
        r->renderGeometry(&circleDeclaration, &circleBuffer, renderer::DM_LINE_STRIP, 0,
                          circleBuffer.getNum(vertexDeclaration::VC_POS3F));
        context->transformStack->popTransformState(true);
    }
    states->popState(renderstate::RS_COLOR_MATERIAL, true);
    states->popState(renderstate::RS_MATERIAL, true);
}

} // namespace CAM
} // namespace RIR
