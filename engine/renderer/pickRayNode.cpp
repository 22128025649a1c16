#include "engine/renderer/pickRayNode.h"

#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/winBase.h"

namespace RIR
{
namespace SG
{

namespace
{

using SYSTEM::INPUT::EVENT_TYPE;

const EVENT_TYPE followedEvents[] = {EVENT_TYPE::EVENT_MOUSE_MOVE, EVENT_TYPE::EVENT_MOUSE_LEFT_DRAG,
                                     EVENT_TYPE::EVENT_MOUSE_MIDDLE_DRAG, EVENT_TYPE::EVENT_MOUSE_RIGHT_DRAG};

} // namespace

pickRayNode::pickRayNode(SYSTEM::winBase* w) : window(w)
{
    mouseHandler.bind<&pickRayNode::onMouseMove>(this, nullptr);
    if (!window)
        return;
    for (EVENT_TYPE type : followedEvents)
        window->registerAbsoluteInputEventCallBack(type, mouseHandler);
}

pickRayNode::~pickRayNode()
{
    if (!window)
        return;
    for (EVENT_TYPE type : followedEvents)
        window->unRegisterAbsoluteInputEventCallBack(type, mouseHandler);
}

void pickRayNode::onMouseMove(const SYSTEM::INPUT::inputEvent* event)
{
    if (!event)
        return;
    mouseX.setValue(event->x);
    mouseY.setValue(event->y);
}

void pickRayNode::render(RENDERING::renderingContext* context)
{
    const RENDERING::renderer* r = context ? context->renderer : nullptr;
    if (r && enabled.cV())
    {
        const RENDERING::RENDERSTATE::viewportstate& viewport = r->getCurrentViewportState();
        using RENDERING::renderer;
        r->pickRay(renderer::viewportPixel(mouseX.cV(), viewport.pixelX.cV()),
                   renderer::viewportPixel(mouseY.cV(), viewport.pixelY.cV()), rayOrigin.V(), rayDirection.V());
    }
    node::render(context);
}

} // namespace SG
} // namespace RIR
