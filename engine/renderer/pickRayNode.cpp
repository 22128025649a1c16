#include "engine/renderer/pickRayNode.h"

#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/winBase.h"

#include <cmath>
#include <limits>

namespace RIR
{
namespace SG
{

namespace
{

using SYSTEM::INPUT::EVENT_TYPE;

const EVENT_TYPE followedEvents[] = {EVENT_TYPE::EVENT_MOUSE_MOVE, EVENT_TYPE::EVENT_MOUSE_LEFT_DRAG,
                                     EVENT_TYPE::EVENT_MOUSE_MIDDLE_DRAG, EVENT_TYPE::EVENT_MOUSE_RIGHT_DRAG};

// Truncated towards zero, minus offset, kept within int (a mouse field may hold anything).
int pixelOffset(float mouse, int offset)
{
    using limits = std::numeric_limits<int>;
    const double truncated = std::isnan(mouse) ? 0.0 : std::trunc(static_cast<double>(mouse));
    const double p = truncated - static_cast<double>(offset);
    if (p <= static_cast<double>(limits::min()))
        return limits::min();
    if (p >= static_cast<double>(limits::max()))
        return limits::max();
    return static_cast<int>(p);
}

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
        r->pickRay(pixelOffset(mouseX.cV(), viewport.pixelX.cV()),
                   pixelOffset(mouseY.cV(), viewport.pixelY.cV()), rayOrigin.V(), rayDirection.V());
    }
    node::render(context);
}

} // namespace SG
} // namespace RIR
