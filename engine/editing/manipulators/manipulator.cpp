#include "engine/editing/manipulators/manipulator.h"

#include "engine/renderer/drawnViews.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/inputContext.h"
#include "engine/system/winBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace
{

std::string unqualifiedClassName(const std::type_info& type)
{
    int status = -1;
    char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : type.name();
    std::free(plain);
    const std::size_t colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

} // namespace

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

namespace
{

using namespace SYSTEM::INPUT;

const int ALT_KEY = 18;
const int CTRL_KEY = 17;
const int SHIFT_KEY = 16;

// The events of each button and its trigger bits.
struct buttonEvents
{
    EVENT_TYPE dragBegin, drag, dragEnd;
    int plain, shift, ctrl, alt;
    // The plain bit accepts a click only with every modifier up.
    bool plainClickNeedsNoModifier;
};
const buttonEvents buttons[3] = {
    {EVENT_MOUSE_LEFT_DRAG_BEGIN, EVENT_MOUSE_LEFT_DRAG, EVENT_MOUSE_LEFT_DRAG_END, MANIP_LEFT,
     MANIP_SHIFT_LEFT, MANIP_CTRL_LEFT, MANIP_ALT_LEFT, false},
    {EVENT_MOUSE_MIDDLE_DRAG_BEGIN, EVENT_MOUSE_MIDDLE_DRAG, EVENT_MOUSE_MIDDLE_DRAG_END, MANIP_MIDDLE,
     MANIP_SHIFT_MIDDLE, MANIP_CTRL_MIDDLE, MANIP_ALT_MIDDLE, false},
    {EVENT_MOUSE_RIGHT_DRAG_BEGIN, EVENT_MOUSE_RIGHT_DRAG, EVENT_MOUSE_RIGHT_DRAG_END, MANIP_RIGHT,
     MANIP_SHIFT_RIGHT, MANIP_CTRL_RIGHT, MANIP_ALT_RIGHT, true},
};
const EVENT_TYPE clickTypes[3] = {EVENT_MOUSE_LEFT_CLICK, EVENT_MOUSE_MIDDLE_CLICK, EVENT_MOUSE_RIGHT_CLICK};
const EVENT_TYPE doubleClickTypes[3] = {EVENT_MOUSE_LEFT_DOUBLE_CLICK, EVENT_MOUSE_MIDDLE_DOUBLE_CLICK,
                                        EVENT_MOUSE_RIGHT_DOUBLE_CLICK};

enum HANDLER : int
{
    H_MOVE,
    H_DRAG_ENTER,
    H_DRAG_LEAVE,
    H_DRAG,
    H_CLICK,
    H_DOUBLE_CLICK
};
// The registration order: the move, then per button its drag begin, drag end, drag step, click and
// double click.
const struct
{
    EVENT_TYPE type;
    HANDLER handler;
} registrations[16] = {
    {EVENT_MOUSE_MOVE, H_MOVE},
    {EVENT_MOUSE_LEFT_DRAG_BEGIN, H_DRAG_ENTER},
    {EVENT_MOUSE_LEFT_DRAG_END, H_DRAG_LEAVE},
    {EVENT_MOUSE_LEFT_DRAG, H_DRAG},
    {EVENT_MOUSE_LEFT_CLICK, H_CLICK},
    {EVENT_MOUSE_LEFT_DOUBLE_CLICK, H_DOUBLE_CLICK},
    {EVENT_MOUSE_MIDDLE_DRAG_BEGIN, H_DRAG_ENTER},
    {EVENT_MOUSE_MIDDLE_DRAG_END, H_DRAG_LEAVE},
    {EVENT_MOUSE_MIDDLE_DRAG, H_DRAG},
    {EVENT_MOUSE_MIDDLE_CLICK, H_CLICK},
    {EVENT_MOUSE_MIDDLE_DOUBLE_CLICK, H_DOUBLE_CLICK},
    {EVENT_MOUSE_RIGHT_DRAG_BEGIN, H_DRAG_ENTER},
    {EVENT_MOUSE_RIGHT_DRAG_END, H_DRAG_LEAVE},
    {EVENT_MOUSE_RIGHT_DRAG, H_DRAG},
    {EVENT_MOUSE_RIGHT_CLICK, H_CLICK},
    {EVENT_MOUSE_RIGHT_DOUBLE_CLICK, H_DOUBLE_CLICK},
};

using eventHandler = void (manipulator::*)(const inputEvent*);
constexpr eventHandler moveHandler = &manipulator::onMouseMove;
constexpr eventHandler dragEnterHandler = &manipulator::onMouseDragEnter;
constexpr eventHandler dragLeaveHandler = &manipulator::onMouseDragLeave;
constexpr eventHandler dragHandler = &manipulator::onMouseDrag;
constexpr eventHandler clickHandler = &manipulator::onMouseClick;
constexpr eventHandler doubleClickHandler = &manipulator::onMouseDoubleClick;

} // namespace

manipulator::manipulator(bool)
{
    bindHandlers();
}

manipulator::manipulator(const manipulator& other)
    : manipulatorWidget(other), triggerMask(other.triggerMask), altKey(other.altKey.cV()),
      ctrlKey(other.ctrlKey.cV()), shiftKey(other.shiftKey.cV()), leftDragging(other.leftDragging),
      middleDragging(other.middleDragging), rightDragging(other.rightDragging),
      currentCameraState(other.currentCameraState), currentTransformState(other.currentTransformState),
      manipulatorName(other.manipulatorName), position(other.position), active(other.active),
      pickRay(other.pickRay), eyePoint(other.eyePoint), dragStartPoint(other.dragStartPoint),
      dragPoint(other.dragPoint), previousHitPoint(other.previousHitPoint), enabled(other.enabled),
      transform(other.transform), onManipulationEnd(other.onManipulationEnd),
      onManipulationStep(other.onManipulationStep)
{
    other.currentViewportState.clone(currentViewportState);
    bindHandlers();
}

manipulator::~manipulator()
{
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (!windowLifetimes[i].expired())
            manipulator::unRegisterCallbacks(windows[i]);
    onManipulationEnd.release();
    onManipulationStep.release();
}

bool manipulator::isRegisteredWindowAlive(const SYSTEM::winBase* window) const
{
    for (std::size_t i = 0; i < windows.size() && i < windowLifetimes.size(); ++i)
        if (windows[i] == window && !windowLifetimes[i].expired())
            return true;
    return false;
}

void manipulator::bindHandlers()
{
    for (int i = 0; i < handlerCount; ++i)
    {
        inputEventDelegate& d = handlers[i];
        switch (registrations[i].handler)
        {
        case H_MOVE:
            d.bind<moveHandler>(this, nullptr);
            break;
        case H_DRAG_ENTER:
            d.bind<dragEnterHandler>(this, nullptr);
            break;
        case H_DRAG_LEAVE:
            d.bind<dragLeaveHandler>(this, nullptr);
            break;
        case H_DRAG:
            d.bind<dragHandler>(this, nullptr);
            break;
        case H_CLICK:
            d.bind<clickHandler>(this, nullptr);
            break;
        case H_DOUBLE_CLICK:
            d.bind<doubleClickHandler>(this, nullptr);
            break;
        }
    }
}

void manipulator::registerCallbacks(SYSTEM::winBase* window)
{
    if (!window)
        return;
    windows.push_back(window);
    windowLifetimes.push_back(window->getLifetime());
    SYSTEM::INPUT::inputContext* input = window->getInputContext();
    if (windows.size() == 1 && input)
    {
        altKey.connect(&input->keys[ALT_KEY], true);
        ctrlKey.connect(&input->keys[CTRL_KEY], true);
        shiftKey.connect(&input->keys[SHIFT_KEY], true);
    }
    for (int i = 0; i < handlerCount; ++i)
        window->registerInputEventCallBack(registrations[i].type, handlers[i]);
}

void manipulator::unRegisterCallbacks(SYSTEM::winBase* window)
{
    if (!window)
        return;
    for (int i = 0; i < handlerCount; ++i)
        window->unRegisterInputEventCallBack(registrations[i].type, handlers[i]);
}

void manipulator::addManipulatorWidget(manipulatorWidget* widget)
{
    if (widget)
        widget->connect(this, true);
}

// Drawing and picking ----------------------------------------------------------------------------------

void manipulator::render(RENDERING::renderingContext* context)
{
    if (!context)
        return;
    pushLocalTransform(context, true);
    if (const RENDERING::renderer* r = context->renderer)
        renderTransformState = r->getCurrentTransformState();
    captureViewStates(context);
    if (visible.cV())
        SG::node::render(context);
    popLocalTransform(context, true);
}

void manipulator::captureViewStates(const RENDERING::renderingContext* context)
{
    if (const RENDERING::renderer* r = context ? context->renderer : nullptr)
    {
        currentCameraState = r->getCurrentCameraState();
        currentTransformState = r->getCurrentTransformState();
        r->getCurrentViewportState().clone(currentViewportState);
        if (RENDERING::drawnViewsRecorded())
            recordView();
    }
}

void manipulator::recordView() const
{
    RENDERING::drawnView view;
    view.kind = unqualifiedClassName(typeid(*this));
    view.visible = visible.cV();
    view.worldViewProjection =
        currentTransformState.world().cV() * currentCameraState.view().cV() * currentCameraState.proj().cV();
    view.x = currentViewportState.pixelX.cV();
    view.y = currentViewportState.pixelY.cV();
    view.width = currentViewportState.pixelWidth.cV();
    view.height = currentViewportState.pixelHeight.cV();
    RENDERING::recordDrawnView(std::move(view));
}

void manipulator::intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits)
{
    if (gateOpen())
        manipulatorWidget::intersectRay(getManipSpaceRay(ray), hits);
}

void manipulator::manipPickRay(int x, int y, const RENDERING::RENDERSTATE::viewportstate& viewport,
                               const RENDERING::cameraState& camera,
                               const RENDERING::transformState& transform, MATH::point3<float>& origin,
                               MATH::point3<float>& direction) const
{
    RENDERING::renderer::pickRay(x, y, viewport, camera, transform, origin, direction);
}

MATH::point3<float>& manipulator::manipUnproject(const RENDERING::transformState& transform,
                                                 const RENDERING::cameraState& camera,
                                                 const RENDERING::RENDERSTATE::viewportstate& viewport,
                                                 const MATH::point3<float>& window,
                                                 MATH::point3<float>& out) const
{
    RENDERING::renderer::unproject(transform, camera, viewport, window, out);
    return out;
}

void manipulator::projectPoint(const MATH::point3<float>& world, MATH::point3<float>& window) const
{
    RENDERING::renderer::project(currentTransformState, currentCameraState, currentViewportState, world,
                                 window);
}

void manipulator::unProjectPoint(const MATH::point3<float>& window, MATH::point3<float>& world) const
{
    manipUnproject(currentTransformState, currentCameraState, currentViewportState, window, world);
}

// Event dispatch ---------------------------------------------------------------------------------------

bool manipulator::gateOpen() const
{
    return enabled.cV() && visible.cV();
}

MATH::ray3<float> manipulator::eventRay(const inputEvent& event, int& x, int& y) const
{
    x = RENDERING::renderer::viewportPixel(event.x, 0);
    y = RENDERING::renderer::viewportPixel(event.y, 0);
    MATH::ray3<float> ray;
    manipPickRay(x, y, currentViewportState, currentCameraState, currentTransformState, ray.origin,
                 ray.direction);
    return ray;
}

bool manipulator::accepts(int button, bool click) const
{
    const buttonEvents& b = buttons[button];
    const bool shift = shiftKey.cV(), ctrl = ctrlKey.cV(), alt = altKey.cV();
    const bool plainAllowed = !(click && b.plainClickNeedsNoModifier) || (!shift && !ctrl && !alt);
    return (triggerMask.isFlagSet(b.plain) && plainAllowed) || (triggerMask.isFlagSet(b.shift) && shift) ||
           (triggerMask.isFlagSet(b.ctrl) && ctrl) || (triggerMask.isFlagSet(b.alt) && alt);
}

void manipulator::invoke(const SYSTEM::sharedPointer<SYSTEM::delegate>& d)
{
    // A share of its own: the delegate may replace or drop the member it was called through.
    const SYSTEM::sharedPointer<SYSTEM::delegate> held = d;
    if (held)
        held->invoke();
}

void manipulator::onMouseMove(const inputEvent* event)
{
    if (!event || !gateOpen())
        return;
    int x = 0, y = 0;
    MATH::ray3<float> ray = eventRay(*event, x, y);
    onMouseMove(x, y, ray);
}

void manipulator::onMouseDragEnter(const inputEvent* event)
{
    if (!event || !gateOpen() || leftDragging || middleDragging || rightDragging)
        return;
    bool* const dragging[3] = {&leftDragging, &middleDragging, &rightDragging};
    for (int b = 0; b < 3; ++b)
        if (event->type == buttons[b].dragBegin && accepts(b, false))
        {
            *dragging[b] = true;
            int x = 0, y = 0;
            MATH::ray3<float> ray = eventRay(*event, x, y);
            onMouseDragEnter(x, y, ray);
            return;
        }
}

void manipulator::onMouseDrag(const inputEvent* event)
{
    if (!event || !gateOpen())
        return;
    const bool dragging[3] = {leftDragging, middleDragging, rightDragging};
    for (int b = 0; b < 3; ++b)
        if (dragging[b] && event->type == buttons[b].drag)
        {
            int x = 0, y = 0;
            MATH::ray3<float> ray = eventRay(*event, x, y);
            onMouseDrag(x, y, ray);
            invoke(onManipulationStep);
            return;
        }
}

void manipulator::onMouseDragLeave(const inputEvent* event)
{
    if (!event)
        return;
    bool* const dragging[3] = {&leftDragging, &middleDragging, &rightDragging};
    for (int b = 0; b < 3; ++b)
        if (*dragging[b] && event->type == buttons[b].dragEnd)
        {
            *dragging[b] = false;
            int x = 0, y = 0;
            MATH::ray3<float> ray = eventRay(*event, x, y);
            onMouseDragLeave(x, y, ray);
            invoke(onManipulationEnd);
            return;
        }
}

void manipulator::dispatchClick(const inputEvent* event, const EVENT_TYPE (&types)[3], bool doubleClick)
{
    if (!event || !gateOpen())
        return;
    for (int b = 0; b < 3; ++b)
        if (event->type == types[b] && accepts(b, true))
        {
            int x = 0, y = 0;
            MATH::ray3<float> ray = eventRay(*event, x, y);
            if (doubleClick)
                onMouseDoubleClick(x, y, ray);
            else
                onMouseClick(x, y, ray);
            invoke(onManipulationEnd);
            return;
        }
}

void manipulator::onMouseClick(const inputEvent* event)
{
    dispatchClick(event, clickTypes, false);
}

void manipulator::onMouseDoubleClick(const inputEvent* event)
{
    dispatchClick(event, doubleClickTypes, true);
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
