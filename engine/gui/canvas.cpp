#include "engine/gui/canvas.h"

#include "engine/gui/guiController.h"
#include "engine/renderer/cameraStack.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"

namespace RIR
{
namespace GUI
{

using RENDERING::RENDERSTATE::renderstate;

canvas::canvas() = default;

canvas::canvas(SYSTEM::winBase* window) : widget(window)
{
    widgetClass = WC_CANVAS;
    margin = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    for (SYSTEM::field<int>* f : {&renderTarget.x, &renderTarget.y, &renderTarget.width, &renderTarget.height})
        f->registerEventOnChangeValue(SYSTEM::makeSharedDelegate<&canvas::onResolutionChange>(this));
}

canvas::~canvas()
{
    if (guiController* gui = getGuiController())
        gui->forgetCanvas(this);
}

void canvas::onResolutionChange()
{
    setRect2D(static_cast<float>(renderTarget.x.cV()), static_cast<float>(renderTarget.y.cV()),
              static_cast<float>(renderTarget.width.cV()), static_cast<float>(renderTarget.height.cV()));
}

void canvas::insertTopMost(widget* w)
{
    topMost.insert(w);
    topMostToErase.erase(w);
}

void canvas::eraseTopMost(widget* w)
{
    topMostToErase.insert(w);
}

void canvas::forgetTopMost(widget* w)
{
    topMost.erase(w);
    topMostToErase.erase(w);
}

void canvas::postRender(RENDERING::renderingContext* ctx)
{
    if (isLeaf() || !ctx)
        return;
    const int x = renderTarget.x.cV(), y = renderTarget.y.cV();
    const int w = renderTarget.width.cV(), h = renderTarget.height.cV();
    canvasViewport.set(x, y, w, h, false, RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
    canvasScissor.set(x, y, w, h, true, false);
    canvasTransform.world().V() = MATH::matrix4<float>();
    canvasCamera.view().V() = MATH::matrix4<float>();
    MATH::matrix4<float> ortho(true);
    ortho(0, 0) = w != 0 ? 2.0f / static_cast<float>(w) : 0.0f;
    ortho(1, 1) = h != 0 ? 2.0f / static_cast<float>(h) : 0.0f;
    ortho(2, 2) = 1.0f;
    ortho(3, 0) = -1.0f;
    ortho(3, 1) = -1.0f;
    ortho(3, 3) = 1.0f;
    canvasCamera.proj().V() = ortho;
    canvasLighting.set(false, false);
    canvasDepth.set(false, RENDERING::RENDERSTATE::zbufferstate::DF_LEQUAL, false, false);

    RENDERING::RENDERSTATE::renderStateStack& states = *ctx->renderStateStack;
    states.pushState(renderstate::RS_SCISSOR, &canvasScissor, true);
    states.pushState(renderstate::RS_VIEWPORT, &canvasViewport, true);
    states.pushState(renderstate::RS_ZBUFFER, &canvasDepth, true);
    ctx->transformStack->pushTransformState(canvasTransform, true);
    ctx->cameraStack->pushCameraState(&canvasCamera, true);
    states.pushState(renderstate::RS_LIGHTING, &canvasLighting, true);
    states.pushState(renderstate::RS_MATERIAL, &canvasMaterial, true);

    widget::render(ctx);
    forEachChildListedNow([ctx](widget* child) {
        if (!child->isTopMost() && child->preRender(ctx))
        {
            child->render(ctx);
            child->postRender(ctx);
        }
    });
    // A copy: a widget drawn here may change the layer.
    const std::set<widget*> layer = topMost;
    for (widget* top : layer)
        if (topMost.count(top) && top->preRender(ctx))
        {
            top->render(ctx);
            top->postRender(ctx);
        }

    states.popState(renderstate::RS_SCISSOR, true);
    states.popState(renderstate::RS_VIEWPORT, true);
    ctx->cameraStack->popCameraState(true);
    ctx->transformStack->popTransformState(true);
    states.popState(renderstate::RS_ZBUFFER, true);
    states.popState(renderstate::RS_LIGHTING, true);
    states.popState(renderstate::RS_MATERIAL, true);
    for (widget* gone : topMostToErase)
        topMost.erase(gone);
    topMostToErase.clear();
}

} // namespace GUI
} // namespace RIR
