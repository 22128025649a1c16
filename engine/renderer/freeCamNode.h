// Cameras for free navigation through a scene. freeCamNode flies along its own axes: ten flags (meant
// to follow keys) move it along three axes and turn it, and a released axis slows to rest within a
// quarter of a second. firstPersonCamNode adds mouse look (the cursor is brought back to the window
// centre after every move and its offset turns the camera) and walks on the horizontal plane. Both keep
// the view matrix in step with a position (the camera state's x, y, z) and three unit axes.
//
// Movement runs only in update passes and is measured by the update context's elapsed time, so a test
// drives it with its own times.
#pragma once

#include "engine/math/point3.h"
#include "engine/renderer/cameraState.h"
#include "engine/system/delegate.h"
#include "engine/system/field.h"
#include "engine/system/inputEvent.h"

namespace RIR
{
namespace SYSTEM
{
class winBase;
}

namespace CAM
{

class freeCamNode : public RENDERING::cameraState
{
public:
    // Identity matrices, position (0, 0, -3), default velocities; whoever sets the view matrix later
    // (through view()) also sets the position, distance and axes from it.
    explicit freeCamNode(SYSTEM::winBase* window);
    ~freeCamNode() override = default;
    // The view-change delegate is bound to this object.
    freeCamNode(const freeCamNode&) = delete;
    freeCamNode& operator=(const freeCamNode&) = delete;

    // Speeds from the flags, then turn, move and write the view matrix (without notifying) for the
    // update context's elapsed milliseconds; released axes slow down; the children update under the
    // camera.
    void update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext) override;
    // The camera applied, the renderer's frustum planes taken from it, the children, the camera below.
    void render(RENDERING::renderingContext* context) override;

    // Moves the position by s along side, u along up and f along forward.
    virtual void translate(float s, float u, float f);
    // Turns forward about the world y axis by yaw and about side by pitch (radians), keeps it at most
    // 0.98 away from the horizontal in y, then calls Adjust.
    virtual void rotate(float pitch, float yaw);
    // Normalises forward; side = (-forward.z, 0, forward.x) (not normalised), up = unit(side x forward).
    virtual void Adjust();
    // The view matrix of the position and axes, row-major.
    virtual void GetMatrix(float out[16]);

    // Order: side, up, forward positive, then side, up, forward negative.
    void setVelocity(float sidePos, float upPos, float forwardPos, float sideNeg, float upNeg, float forwardNeg);
    void setRotationSensitivity(float radiansPerSecond) { rotationSensitivity = radiansPerSecond; }
    float getRotationSensitivity() const { return rotationSensitivity; }

    SYSTEM::winBase* const window;
    SYSTEM::field<bool> moveSidePos, moveSideNeg, moveForwardPos, moveForwardNeg, moveUpPos, moveUpNeg;
    SYSTEM::field<bool> pitchPos, pitchNeg, yawPos, yawNeg;
    // Scene units per second given to an axis by its flag.
    SYSTEM::field<float> velocitySidePos{1.0f}, velocitySideNeg{-1.0f}, velocityUpPos{1.0f},
        velocityUpNeg{-1.0f}, velocityForwardPos{1.0f}, velocityForwardNeg{-1.0f};

    float getSpeedSide() const { return speedSide; }
    float getSpeedUp() const { return speedUp; }
    float getSpeedForward() const { return speedForward; }
    const MATH::point3<float>& getForward() const { return forward; }
    const MATH::point3<float>& getUp() const { return up; }
    const MATH::point3<float>& getSide() const { return side; }
    float getDistance() const { return distance; }

protected:
    void onViewValueChange();
    // The update with the turn of this pass; the first-person camera adds its mouse look.
    void updateWith(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext,
                    float lookPitch, float lookYaw);
    // The position as a point, and written back without notifying.
    MATH::point3<float> position() const;
    void setPosition(const MATH::point3<float>& p);

    float stepSide = 0.0f, stepUp = 0.0f, stepForward = 0.0f;
    float pitchStep = 0.0f, yawStep = 0.0f;
    float rotationSensitivity = 1.0f;
    float speedSide = 0.0f, speedUp = 0.0f, speedForward = 0.0f;
    float mouseYaw = 0.0f, mousePitch = 0.0f;
    float directionSide = 0.0f, directionUp = 0.0f, directionForward = 0.0f;
    MATH::point3<float> up{0.0f, 1.0f, 0.0f};
    MATH::point3<float> forward{0.0f, 0.0f, 1.0f};
    MATH::point3<float> side{-1.0f, 0.0f, 0.0f};
    float distance = 0.0f;
    float cursorX = 0.0f, cursorY = 0.0f;
};

class firstPersonCamNode : public freeCamNode
{
public:
    // Registers mouse look for the mouse moves that reach the window background; a null window
    // registers nothing. The window (and its GUI) must outlive the node.
    explicit firstPersonCamNode(SYSTEM::winBase* window);
    // Unregisters the mouse look from the window.
    ~firstPersonCamNode() override;

    // As the free camera, with the mouse look gathered since the last update added to the turn.
    void update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext) override;
    // Moves s along side, u straight up and f along forward flattened onto the horizontal plane.
    void translate(float s, float u, float f) override;

protected:
    // Unless disabled: the cursor's offset from the window centre since the last move, in degrees,
    // gathers into the look angles, and the cursor goes back to the centre. The first move only
    // brings the cursor to the centre.
    void onMouseMove(const SYSTEM::INPUT::inputEvent* event);

private:
    SYSTEM::INPUT::inputEventDelegate lookHandler;
    bool cursorHomed = false;
};

} // namespace CAM
} // namespace RIR
