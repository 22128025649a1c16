// The virtual trackball behind the trackball camera: the mouse-independent state of rotation, pan and
// zoom and its mathematics (mapping the mouse ray onto a virtual ball, incremental rotation steps,
// quaternion arithmetic, pan steps). The camera node fills the rays from its last frame and drives the
// drags; everything here is plain computation.
//
// Quaternions are (w, x, y, z); matrices are row-major as the rest of the engine.
#pragma once

#include "engine/geometry/plane3.h"
#include "engine/geometry/ray3.h"
#include "engine/geometry/sphere3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/math/quaternion.h"
#include "engine/system/field.h"

namespace RIR
{
namespace CAM
{

class trackball
{
public:
    enum DRAG_MODE : std::int32_t
    {
        DRAG_ROTATE = 0,
        DRAG_PAN = 2,
        DRAG_NONE = 3,
    };
    // Free rotation, rotation about the x, y, z axis or about `axis` (each as turned by `rotation`),
    // or none.
    enum CONSTRAINT : std::int32_t
    {
        CONSTRAINT_FREE = 0,
        CONSTRAINT_X = 1,
        CONSTRAINT_Y = 2,
        CONSTRAINT_Z = 3,
        CONSTRAINT_AXIS = 4,
        CONSTRAINT_LOCKED = 5,
    };

    // Sphere radius -1 and identity rotation, then reset.
    trackball();
    virtual ~trackball() = default;

    // Motion back to neutral: both quaternions identity, drag mode and constraint 0, rotation identity,
    // pan zero.
    void resetRotation();
    // resetRotation, scale 1 and moved false (each notifying), sphere centre the origin, radius 0.8.
    void reset();
    void resetTranslation() { pan = MATH::point3<float>(0.0f, 0.0f, 0.0f); }
    // Nothing for null; otherwise resets other and gives it this rotation, orientation, pan and scale
    // (the scale notifying).
    void copyTo(trackball* other) const;

    // Starts a drag at the mouse position (x, y) in the current drag mode: rotation anchors the point
    // of the ball under the mouse, pan the point of the pan plane under the mouse.
    void beginDrag(int x, int y);
    // One rotation step from the previous ball point to the one under the mouse now.
    void updateRotationDrag();
    // One pan step: pan moves by how far the mouse's point on the pan plane moved since the anchor;
    // nothing when the mouse ray runs parallel to the plane.
    void updatePanDrag();

    // The point of the virtual ball (centre sphere.center, radius sphere.radius / scale) under the ray,
    // or, away from the ball, of a hyperbolic sheet around it. nearPoint gives the ball's axis: the
    // region of the ball is bounded where the ball meets the sheet, 45 degrees off that axis.
    MATH::point3<float> projectOnSphere(const MATH::ray3<float>& ray, const MATH::point3<float>& nearPoint) const;
    // The rotation turning from onto to about the ball's centre; out is untouched with the locked
    // constraint and the identity when both points are equal.
    void computeRotation(const MATH::sphere3<float>& ball, const MATH::point3<float>& from,
                         const MATH::point3<float>& to, std::int32_t constraintMode,
                         const MATH::matrix4<float>& rotationMatrix, float scaleFactor,
                         MATH::quaternion<float>& out) const;
    // The plane through the ball's centre facing the view direction.
    MATH::plane3<float> computeAxisPlane() const;

    // Where the line o + t d meets the sphere: first the hit of the larger parameter, second of the
    // smaller. False with both untouched when the line misses.
    static bool lineSphereIntersection(const MATH::ray3<float>& line, const MATH::sphere3<float>& s,
                                       MATH::point3<float>& first, MATH::point3<float>& second);
    // The hit of the ray (forwards or backwards) on the plane n . p = d; false with hit untouched when
    // the ray runs exactly parallel to it.
    static bool rayIntersectPlane(const MATH::ray3<float>& ray, const MATH::plane3<float>& plane,
                                  MATH::point3<float>& hit);
    // Divides each component by the squared norm, when that is above 0.
    static void normalizeQuaternion(MATH::quaternion<float>& q);
    static void axisAngleToQuaternion(const MATH::point3<float>& axis, float angle, MATH::quaternion<float>& out);
    // out = b x a (Hamilton product: a applied after b), normalised; out may be b.
    static void composeRotation(const MATH::quaternion<float>& a, const MATH::quaternion<float>& b,
                                MATH::quaternion<float>& out);
    static void quaternionToMatrix(const MATH::quaternion<float>& q, MATH::matrix4<float>& m);

    std::int32_t dragMode = DRAG_ROTATE;
    std::int32_t constraint = CONSTRAINT_FREE;
    // Mouse ray and the near window corner (0, 0) in the frame in which the ball keeps its place on the
    // screen (the zoom-and-pan transform without the rotation); written by the node's render.
    MATH::ray3<float> ray;
    MATH::point3<float> nearCorner{0.0f, 0.0f, 0.0f};
    // The drawing area, written by the node's update.
    SYSTEM::field<float> viewportWidth;
    SYSTEM::field<float> viewportHeight;
    // True when the last rotation step moved the ball point by 3 units or more.
    SYSTEM::field<bool> moved;
    // The camera's zoom: the ball shrinks by it so that it keeps its size on the screen.
    SYSTEM::field<float> scale{1.0f};
    MATH::sphere3<float> sphere;
    MATH::point3<float> currentPoint{0.0f, 0.0f, 0.0f};
    // Mouse ray without any model transform, and the unit view direction through the viewport centre.
    MATH::ray3<float> worldRay;
    MATH::point3<float> viewDirection{0.0f, 0.0f, 1.0f};
    // Unit axis of the axis constraint.
    MATH::point3<float> axis{0.0f, 1.0f, 0.0f};
    MATH::matrix4<float> rotation;
    MATH::point3<float> pan{0.0f, 0.0f, 0.0f};
    SYSTEM::field<int> dragStartX;
    SYSTEM::field<int> dragStartY;
    MATH::point3<float> startPoint{0.0f, 0.0f, 0.0f};
    MATH::point3<float> lastPoint{0.0f, 0.0f, 0.0f};
    MATH::quaternion<float> increment{1.0f, 0.0f, 0.0f, 0.0f};
    MATH::quaternion<float> orientation{1.0f, 0.0f, 0.0f, 0.0f};
    MATH::point3<float> panAnchor{0.0f, 0.0f, 0.0f};
    MATH::plane3<float> panPlane;
};

} // namespace CAM
} // namespace RIR
