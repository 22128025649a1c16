// A translate, rotate and scale gizmo of constant screen size: axis lines with an arrow, a scale cube
// and a rotation ring on each side of each axis, and an arrow along a normal axis. A press grabs the
// handle under the ray (its operation code); a drag slides the position along the grabbed axis or
// turns a trackball whose rotation is left in rotationMatrix, accumulatedRotation and orientation.
// Rays come from update (pickRay while enabled) or from an owner calling mouseDown, mouseDrag,
// mouseMove and mouseUp.
//
// trsManipulator.cpp: construction, switches, sizing and drawing; trsManipulatorInteraction.cpp: hit
// test, press, drag, release and the trackball.
#pragma once

#include "engine/editing/manipulators/manipulator.h"
#include "engine/editing/manipulators/manipulatorRenderStates.h"
#include "engine/editing/manipulators/manipulatorShapes.h"
#include "engine/geometry/sphere3.h"

#include <string>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

// The operation codes the handles report in their hits.
enum manipulationType : int
{
    NULL_OPERATION = 0,
    TRANSL_X = 1,
    TRANSL_Y = 2,
    TRANSL_Z = 3,
    TRANSL_XY = 4,
    TRANSL_XZ = 5,
    TRANSL_YZ = 6,
    SCALE_X = 7,
    SCALE_Y = 8,
    SCALE_Z = 9,
    ROT_X = 10,
    ROT_Y = 11,
    ROT_Z = 12,
    SCALE_GLOBAL = 13,
    TRANSLATE_GLOBAL = 14,
    ROTATE_GLOBAL = 15,
    EXTRUDE = 16,
    SELECT = 17,
    TRANSL_N = 18,
    SCALE_N = 19,
    ACTIVATE_SUBSURF = 20,
};

// A rotation code minus 9.
enum manip_rotation_t : int
{
    ROTATION_FREE = 0,
    ROTATION_X = 1,
    ROTATION_Y = 2,
    ROTATION_Z = 3,
};

class trsManipulator : public manipulator
{
public:
    trsManipulator();
    trsManipulator(const trsManipulator&) = delete;
    trsManipulator& operator=(const trsManipulator&) = delete;
    ~trsManipulator() override;

    // Builds the widget tree, the axis lines and the trackball sphere around position and binds the
    // matrix to position. Once, before use.
    void init() override;

    // Nothing changes when the switch already has that value; the handles follow only once built.
    void enableTranslation(bool on);
    void enableRotation(bool on);
    void enableScale(bool on);
    bool isTranslationEnabled() const { return translationEnabled; }
    bool isRotationEnabled() const { return rotationEnabled; }
    bool isScaleEnabled() const { return scaleEnabled; }
    void enableMoveAlongNormal(bool on);
    void enableScaleAlongNormal(bool) {}
    void renderPlane(RENDERING::renderingContext*) {}
    // The normal axis and its arrow (re-aimed at the origin) follow the direction; nothing before init.
    void setNormalDirection(const MATH::point3<float>& direction);
    // The name of currentOperation; "UNDEFINED_TYPE" outside 0 to 20.
    std::string getManipType() const override;
    static std::string operationName(int code);
    void clearHighlight();

    // gizmoScale := the world length of 45 pixels beside the position on screen.
    void computeOptimalManipSize(RENDERING::renderingContext* context);
    // transformMatrix := scale by gizmoScale, then move to position.
    void updateTransformMatrix();
    void onPositionValueChange() { updateTransformMatrix(); }
    // A press when it first finds itself enabled, then a drag with pickRay every frame while enabled.
    void update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext) override;
    // Sized every frame; the handle tree is drawn through everything, then again depth-tested and lit.
    void render(RENDERING::renderingContext* context) override;

    // Nothing while not enabled; otherwise the hits of the gizmo-space ray, and currentOperation the
    // nearest one's code (0 without a hit).
    void intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits) override;
    MATH::ray3<float> getManipSpaceRay(const MATH::ray3<float>& ray) const override;
    MATH::ray3<float> getManipSpaceScaledRay(const MATH::ray3<float>& ray) const { return ray; }
    virtual void mouseDrag(MATH::ray3<float>& ray);
    // Writes "manip down " and the operation's name to the standard output.
    virtual void mouseDown(MATH::ray3<float>& ray);
    virtual void mouseMove(MATH::ray3<float>& ray);
    virtual void mouseUp();

    bool initRotation();
    // The trackball point under the ray: on screenSphere inside its rim seen from eye, on a hyperbolic
    // sheet outside. Writes a "HIT: Line hit ..." line to the standard output.
    MATH::point3<float> calcHitPoint(const MATH::ray3<float>& ray, const MATH::point3<float>& eye);
    void calcRotation(const MATH::ray3<float>& ray, manip_rotation_t axis);
    // Turns orientation by the rotation from one point to the other and traces it to the standard output.
    bool calcRotation(manip_rotation_t axis, MATH::point3<float>& from, MATH::point3<float>& to);
    // The trackball rotation taking from to to, about the axis (turned by m) unless the axis is free.
    void calcQuat(MATH::sphere3<float> sphere, const MATH::point3<float>& from, const MATH::point3<float>& to,
                  int axis, const MATH::matrix4<float>& m, MATH::quaternion<float>& out) const;
    void constrainRotation(MATH::point3<float>& out, const MATH::point3<float>& in,
                           const MATH::matrix4<float>& m) const;
    void axisAngleToQuat(const MATH::point3<float>& axis, float angle, MATH::quaternion<float>& out) const;
    void quatToMatrix(const MATH::quaternion<float>& q, MATH::matrix4<float>& out) const;
    void addQuats(const MATH::quaternion<float>& a, const MATH::quaternion<float>& b,
                  MATH::quaternion<float>& out) const;
    void normalizeQuat(MATH::quaternion<float>& q) const;
    float pointPointDistance(MATH::point3<float>& a, MATH::point3<float>& b) const;

    // Meaningful after init.
    bool scaleEnabled = false;
    bool translationEnabled = false;
    bool rotationEnabled = false;
    MATH::matrix4<float> transformMatrix;
    MATH::quaternion<float> orientation{1.0f, 0.0f, 0.0f, 0.0f};
    MATH::sphere3<float> rotationSphere;
    MATH::sphere3<float> screenSphere;
    MATH::point3<float> pickPlaneNormal{0.0f, 0.0f, 0.0f};
    float pickPlaneOffset = 0.0f;
    int currentOperation = NULL_OPERATION;
    MATH::quaternion<float> deltaRotation{1.0f, 0.0f, 0.0f, 0.0f};
    MATH::quaternion<float> accumulatedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    hitPoint currentHit;
    // X, Y, Z and the normal axis.
    MATH::line3<float> axisLines[4];
    // [0] the positive side, [1] the negative side; X, Y, Z. Null before init; owned.
    manipulatorCube* scaleCubes[2][3] = {};
    manipulatorArrow* translationArrows[2][3] = {};
    manipulatorArc* rotationArcs[2][3] = {};
    manipulatorLine* axisLineWidgets[2][3] = {};
    manipulatorArrow* normalArrow = nullptr;
    MATH::point3<float> gizmoScale{1.0f, 1.0f, 1.0f};
    MATH::matrix4<float> rotationMatrix;
    MATH::matrix4<float> previousRotationMatrix;
    MATH::point3<float> grabOffset{0.0f, 0.0f, 0.0f};
    SYSTEM::field<bool> bigDrag{false};

private:
    // The axis of a translation, scale or normal code (0 to 3), or -1.
    static int axisOfOperation(int code);
    // Attaches a new widget under parent, made visible with notification.
    template <class W> W* attach(std::unique_ptr<W> widget, manipulatorWidget* parent);
    void buildAxisGroup(int axis, bool negative);
    void buildNormalGroup();
    bool allAxisLinesExist() const;

    manipulatorRenderStates renderStates;
    SYSTEM::sharedPointer<SYSTEM::delegate> positionDelegate;
};

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
