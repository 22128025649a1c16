#include "engine/renderer/freeCamNode.h"

#include "engine/renderer/cameraStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/updateContext.h"
#include "engine/system/winBase.h"
#include "platform/sdlWindow.h"

#include <cmath>

namespace RIR
{
namespace CAM
{

using MATH::point3;
using P3 = point3<float>;

namespace
{

// Forward never comes closer to vertical than this y.
const float maxForwardY = 0.98f;
// A released axis loses its velocity over this many milliseconds.
const float stopMilliseconds = 250.0f;

// What rounding leaves of a velocity after its whole stopping time: counted as rest, so that steps that
// divide the stopping time stop exactly at its end.
const float restFraction = 1e-5f;

// The speed after elapsed milliseconds of slowing down from a flag's velocity; 0 (and the axis at rest)
// once it would reach or cross zero.
void slowDown(float& speed, float& direction, float positiveVelocity, float negativeVelocity, float ms)
{
    if (direction > 0.0f)
    {
        speed += positiveVelocity / -stopMilliseconds * ms;
        if (!(speed > std::fabs(positiveVelocity) * restFraction))
            speed = direction = 0.0f;
    }
    else if (direction < 0.0f)
    {
        speed += negativeVelocity / -stopMilliseconds * ms;
        if (!(speed < -std::fabs(negativeVelocity) * restFraction))
            speed = direction = 0.0f;
    }
}

// v turned by angle about the unit axis a.
P3 turnAbout(const P3& v, P3 a, float angle)
{
    a.normalize();
    const float c = std::cos(angle), s = std::sin(angle);
    return v * c + a.cross(v) * s + a * (a.dot(v) * (1.0f - c));
}

// The unit direction f with its y kept within +-maxForwardY, the horizontal part keeping its heading
// (that of fallback when f has none).
P3 levelled(P3 f, const P3& fallback)
{
    f.normalize();
    if (std::fabs(f.y) <= maxForwardY)
        return f;
    P3 h(f.x, 0.0f, f.z);
    if (h.length() == 0.0f)
        h = P3(fallback.x, 0.0f, fallback.z);
    h.normalize();
    const float horizontal = std::sqrt(1.0f - maxForwardY * maxForwardY);
    return P3(h.x * horizontal, f.y > 0.0f ? maxForwardY : -maxForwardY, h.z * horizontal);
}

} // namespace

freeCamNode::freeCamNode(SYSTEM::winBase* w) : window(w)
{
    const MATH::matrix4<float> identity;
    proj().V() = identity;
    view().V() = identity;
    cameraTransform.world().V() = identity;
    setVelocity(1.0f, 1.0f, 1.0f, -1.0f, -1.0f, -1.0f);
    x.setValue(0.0f);
    y.setValue(0.0f);
    z.setValue(-3.0f);
    view().registerEventOnChangeValue(SYSTEM::makeSharedDelegate<&freeCamNode::onViewValueChange>(this));
}

void freeCamNode::setVelocity(float sidePos, float upPos, float forwardPos, float sideNeg, float upNeg,
                              float forwardNeg)
{
    velocitySidePos.setValue(sidePos);
    velocityUpPos.setValue(upPos);
    velocityForwardPos.setValue(forwardPos);
    velocitySideNeg.setValue(sideNeg);
    velocityUpNeg.setValue(upNeg);
    velocityForwardNeg.setValue(forwardNeg);
}

P3 freeCamNode::position() const
{
    return P3(x.cV(), y.cV(), z.cV());
}

void freeCamNode::setPosition(const P3& p)
{
    x.V() = p.x;
    y.V() = p.y;
    z.V() = p.z;
}

void freeCamNode::update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext)
{
    updateWith(context, updateContext, 0.0f, 0.0f);
}

void freeCamNode::updateWith(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext,
                             float lookPitch, float lookYaw)
{
    struct axisFlags
    {
        const SYSTEM::field<bool>& pos;
        const SYSTEM::field<bool>& neg;
        const SYSTEM::field<float>& velocityPos;
        const SYSTEM::field<float>& velocityNeg;
        float& speed;
        float& direction;
    };
    const axisFlags axes[] = {
        {moveSidePos, moveSideNeg, velocitySidePos, velocitySideNeg, speedSide, directionSide},
        {moveForwardPos, moveForwardNeg, velocityForwardPos, velocityForwardNeg, speedForward, directionForward},
        {moveUpPos, moveUpNeg, velocityUpPos, velocityUpNeg, speedUp, directionUp},
    };
    for (const axisFlags& a : axes)
    {
        if (a.pos.cV())
        {
            a.speed = a.velocityPos.cV();
            a.direction = 1.0f;
        }
        if (a.neg.cV())
        {
            a.speed = a.velocityNeg.cV();
            a.direction = -1.0f;
        }
    }
    const float ms = updateContext ? static_cast<float>(updateContext->updateElapsedTime.cV()) : 0.0f;
    const float dt = ms / 1000.0f;
    const float turn = dt * rotationSensitivity;
    if (pitchPos.cV())
        pitchStep = turn;
    if (pitchNeg.cV())
        pitchStep = -turn;
    if (yawPos.cV())
        yawStep = turn;
    if (yawNeg.cV())
        yawStep = -turn;
    pitchStep += rotationSensitivity * lookPitch * dt;
    yawStep -= rotationSensitivity * lookYaw * dt;
    stepSide = dt * speedSide;
    stepUp = dt * speedUp;
    stepForward = dt * speedForward;

    rotate(pitchStep, yawStep);
    translate(stepSide, stepUp, stepForward);
    GetMatrix(view().V().getArray());

    mouseYaw = mousePitch = 0.0f;
    pitchStep = yawStep = 0.0f;
    for (const axisFlags& a : axes)
        slowDown(a.speed, a.direction, a.velocityPos.cV(), a.velocityNeg.cV(), ms);
    cameraState::update(context, updateContext);
}

void freeCamNode::render(RENDERING::renderingContext* context)
{
    RENDERING::cameraStack* stack = context ? context->cameraStack.get() : nullptr;
    if (stack)
        stack->pushCameraState(this, true);
    if (context && context->renderer)
        context->renderer->updateFrustum();
    SG::node::render(context);
    if (stack)
        stack->popCameraState(true);
}

void freeCamNode::translate(float s, float u, float f)
{
    setPosition(position() + side * s + up * u + forward * f);
}

void freeCamNode::rotate(float pitch, float yaw)
{
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    const P3 yawed(forward.x * cy + forward.z * sy, forward.y, forward.z * cy - forward.x * sy);
    forward = levelled(turnAbout(yawed, side, pitch), yawed);
    Adjust();
}

void freeCamNode::Adjust()
{
    forward.normalize();
    side = P3(-forward.z, 0.0f, forward.x);
    up = side.cross(forward);
    up.normalize();
}

void freeCamNode::GetMatrix(float out[16])
{
    const P3 r = up.cross(forward);
    const P3 p = position();
    const float m[16] = {r.x, up.x, forward.x, 0.0f, r.y, up.y, forward.y, 0.0f,
                         r.z, up.z, forward.z, 0.0f, -r.dot(p), -up.dot(p), -forward.dot(p), 1.0f};
    for (int i = 0; i < 16; ++i)
        out[i] = m[i];
}

void freeCamNode::onViewValueChange()
{
    const MATH::matrix4<float>& v = view().cV();
    const P3 t(v(3, 0), v(3, 1), v(3, 2));
    setPosition(P3(-(v(0, 0) * t.x + v(0, 1) * t.y + v(0, 2) * t.z),
                   -(v(1, 0) * t.x + v(1, 1) * t.y + v(1, 2) * t.z),
                   -(v(2, 0) * t.x + v(2, 1) * t.y + v(2, 2) * t.z)));
    distance = t.length();
    forward = P3(v(0, 2), v(1, 2), v(2, 2)).normalize();
    up = P3(v(0, 1), v(1, 1), v(2, 1)).normalize();
    side = forward.cross(up).normalize();
}

// First-person camera --------------------------------------------------------------------------------

firstPersonCamNode::firstPersonCamNode(SYSTEM::winBase* w) : freeCamNode(w)
{
    lookHandler.bind<&firstPersonCamNode::onMouseMove>(this, nullptr);
    if (window)
        window->registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_MOVE, lookHandler);
}

firstPersonCamNode::~firstPersonCamNode()
{
    if (window)
        window->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_MOVE, lookHandler);
}

void firstPersonCamNode::update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext)
{
    updateWith(context, updateContext, mousePitch, mouseYaw);
}

void firstPersonCamNode::translate(float s, float u, float f)
{
    P3 level(forward.x, 0.0f, forward.z);
    level.normalize();
    setPosition(position() + side * s + P3(0.0f, u, 0.0f) + level * f);
}

void firstPersonCamNode::onMouseMove(const SYSTEM::INPUT::inputEvent*)
{
    PLATFORM::POINT cursor;
    if (disabled.cV() || !window || !PLATFORM::getCursorPos(cursor))
        return;
    if (cursorHomed)
    {
        const float dx = -(static_cast<float>(cursor.x) - cursorX);
        const float dy = -(static_cast<float>(cursor.y) - cursorY);
        if (dx == 0.0f && dy == 0.0f)
            return;
        const float degree = static_cast<float>(4.0 * std::atan(1.0) / 180.0);
        mouseYaw += degree * dx;
        mousePitch += degree * dy;
    }
    const MATH::point2<float> centre = window->getAbsoluteBaricenter();
    cursorX = centre.x;
    cursorY = static_cast<float>(PLATFORM::getScreenHeight()) - centre.y;
    PLATFORM::setCursorPos(static_cast<int>(cursorX), static_cast<int>(cursorY));
    cursorHomed = true;
}

} // namespace CAM
} // namespace RIR
