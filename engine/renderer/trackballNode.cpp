#include "engine/renderer/trackballNode.h"

#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/inputContext.h"
#include "engine/system/winBase.h"

#include <cmath>
#include <limits>

namespace RIR
{
namespace CAM
{

using SYSTEM::INPUT::EVENT_TYPE;
using SYSTEM::INPUT::inputEvent;

namespace
{

const int ALT_KEY = 18;
const int CONTROL_KEY = 17;
const int SHIFT_KEY = 16;

} // namespace

trackballNode::trackballNode(SYSTEM::winBase* w, SYSTEM::INPUT::inputContext* input,
                             RENDERING::renderingContext* context)
    : window(w)
{
    wheelHandler.bind<&trackballNode::onMouseWheel>(this, nullptr);
    moveHandler.bind<&trackballNode::onMouseMove>(this, nullptr);
    leftDragEnterHandler.bind<&trackballNode::onMouseLeftDragEnter>(this, nullptr);
    middleDragEnterHandler.bind<&trackballNode::onMouseMiddleDragEnter>(this, nullptr);
    rightDragEnterHandler.bind<&trackballNode::onMouseRightDragEnter>(this, nullptr);
    dragHandler.bind<&trackballNode::onMouseDrag>(this, nullptr);
    enabled.setValue(true);
    inputContext = input;
    init(input);
    setRenderingContext(context);
}

trackballNode::~trackballNode()
{
    for (SYSTEM::winBase* w : registeredWindows)
    {
        w->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_WHEEL, wheelHandler);
        w->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_MOVE, moveHandler);
        w->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN, leftDragEnterHandler);
        w->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG, dragHandler);
        w->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_MIDDLE_DRAG_BEGIN, middleDragEnterHandler);
        w->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_MIDDLE_DRAG, dragHandler);
        w->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_RIGHT_DRAG_BEGIN, rightDragEnterHandler);
        w->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_RIGHT_DRAG, dragHandler);
    }
    RENDERING::renderingContext* context = getRenderingContext();
    if (context && context->renderer)
    {
        context->renderer->discardVertexDeclaration(&circleDeclaration);
        context->renderer->addVertexBufferToDiscardList(&circleBuffer);
    }
}

void trackballNode::init(SYSTEM::INPUT::inputContext* input)
{
    scaleFactor = MATH::point3<float>(1.0f, 1.0f, 1.0f);
    minScale.setValue(std::numeric_limits<float>::min());
    maxScale.setValue(std::numeric_limits<float>::max());
    showManipulator.setValue(false);
    manipulatorColor.setValue(CORE::color(0, 255, 0, 255));
    enabled.setValue(true);
    radius.V() = 0.2f;
    rotationCenter.V() = MATH::point3<float>(0.0f, 0.0f, 0.0f);
    ball = std::make_unique<trackball>();
    ball->reset();
    panEvent = MOUSE_LEFT_SHIFT;
    rotateEvent = MOUSE_LEFT;
    rotationType = ROTATION_FREE;
    if (input)
    {
        altKey.connect(&input->keys[ALT_KEY], true);
        ctrlKey.connect(&input->keys[CONTROL_KEY], true);
        shiftKey.connect(&input->keys[SHIFT_KEY], true);
    }
    registerEventToWinBase(window);
}

void trackballNode::registerEventToWinBase(SYSTEM::winBase* w)
{
    if (!w)
        return;
    w->registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_WHEEL, wheelHandler);
    w->registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_MOVE, moveHandler);
    w->registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN, leftDragEnterHandler);
    w->registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG, dragHandler);
    w->registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_MIDDLE_DRAG_BEGIN, middleDragEnterHandler);
    w->registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_MIDDLE_DRAG, dragHandler);
    w->registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_RIGHT_DRAG_BEGIN, rightDragEnterHandler);
    w->registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_RIGHT_DRAG, dragHandler);
    registeredWindows.push_back(w);
}

// Input ------------------------------------------------------------------------------------------------

void trackballNode::onMouseWheel(const inputEvent* event)
{
    if (!event || !enabled.cV() || (inputContext && inputContext->getKeyDownCount() > 0))
        return;
    const float factor = std::pow(1.2f, -event->wheel);
    scaleFactor = scaleFactor * factor;
    clampScale();
}

void trackballNode::onMouseMove(const inputEvent* event)
{
    if (!event || !enabled.cV())
        return;
    mouseX = event->x;
    mouseY = event->y;
}

void trackballNode::onMouseLeftDragEnter(const inputEvent* event)
{
    beginDrag(0, event);
}

void trackballNode::onMouseMiddleDragEnter(const inputEvent* event)
{
    beginDrag(1, event);
}

void trackballNode::onMouseRightDragEnter(const inputEvent* event)
{
    beginDrag(2, event);
}

int trackballNode::dragModeFor(int b) const
{
    const bool shift = shiftKey.cV(), ctrl = ctrlKey.cV(), alt = altKey.cV();
    const bool none = !shift && !ctrl && !alt;
    int mode = trackball::DRAG_NONE;
    // Later rules win: when one code serves both, rotation wins.
    if (panEvent == b && none)
        mode = trackball::DRAG_PAN;
    if (rotateEvent == b && none)
        mode = trackball::DRAG_ROTATE;
    if ((panEvent == b + 6 && shift) || (panEvent == b + 9 && ctrl) || (panEvent == b + 3 && alt))
        mode = trackball::DRAG_PAN;
    if ((rotateEvent == b + 6 && shift) || (rotateEvent == b + 9 && ctrl) || (rotateEvent == b + 3 && alt))
        mode = trackball::DRAG_ROTATE;
    return mode;
}

void trackballNode::beginDrag(int button, const inputEvent* event)
{
    if (!event || !enabled.cV())
        return;
    ball->dragMode = dragModeFor(button);
    // The drag starts at the point under the press, also where no move of the mouse came before it.
    mouseX = event->x;
    mouseY = event->y;
    if (raysTaken)
        takeBallRays();
    ball->beginDrag(static_cast<int>(std::trunc(event->x)), static_cast<int>(std::trunc(event->y)));
}

void trackballNode::onMouseDrag(const inputEvent* event)
{
    if (!event || !enabled.cV())
        return;
    if (ball->dragMode == trackball::DRAG_ROTATE)
        ball->updateRotationDrag();
    else if (ball->dragMode == trackball::DRAG_PAN)
        ball->updatePanDrag();
    // After the step: each step works with the rays of the last frame.
    mouseX = event->x;
    mouseY = event->y;
}

// Settings ---------------------------------------------------------------------------------------------

void trackballNode::clampScale()
{
    if (minScale.cV() > scaleFactor.x)
        scaleFactor = MATH::point3<float>(minScale.cV(), minScale.cV(), minScale.cV());
    if (scaleFactor.x > maxScale.cV())
        scaleFactor = MATH::point3<float>(maxScale.cV(), maxScale.cV(), maxScale.cV());
    ball->scale.setValue(scaleFactor.x);
}

void trackballNode::setScaleFactor(float s)
{
    scaleFactor = MATH::point3<float>(s, s, s);
    clampScale();
}

void trackballNode::magnify(float amount)
{
    const inputEvent event(SYSTEM::INPUT::EVENT_NONE, 0.0f, 0.0f, 0.0f, 0.0f, amount);
    onMouseWheel(&event);
}

void trackballNode::reset()
{
    ball->resetRotation();
    scaleFactor = MATH::point3<float>(1.0f, 1.0f, 1.0f);
    ball->scale.setValue(1.0f);
}

void trackballNode::resetTranslationVector()
{
    ball->resetTranslation();
}

void trackballNode::setRotationType(TRACKBALL_ROTATION_TYPE type, const MATH::point3<float>& a)
{
    rotationType = type;
    if (type == ROTATION_AXIS)
    {
        ball->constraint = trackball::CONSTRAINT_AXIS;
        ball->axis = a;
        ball->axis.normalize();
    }
    else if (type == ROTATION_FREE)
        ball->constraint = trackball::CONSTRAINT_FREE;
    else if (type == ROTATION_NONE)
        ball->constraint = trackball::CONSTRAINT_LOCKED;
}

void trackballNode::clone(trackballNode* other) const
{
    if (!other || other == this)
        return;
    other->reset();
    other->x.setValue(x.cV());
    other->y.setValue(y.cV());
    other->z.setValue(z.cV());
    other->scaleFactor = scaleFactor;
    other->ball->scale.setValue(ball->scale.cV());
    other->minScale.setValue(minScale.cV());
    other->maxScale.setValue(maxScale.cV());
    other->showManipulator.setValue(showManipulator.cV());
    other->manipulatorColor.setValue(manipulatorColor.cV());
    other->radius.V() = radius.cV();
    other->rotationCenter.V() = rotationCenter.cV();
    other->rotateEvent = rotateEvent;
    other->panEvent = panEvent;
    other->rotationType = rotationType;
    ball->copyTo(other->ball.get());
}

} // namespace CAM
} // namespace RIR
