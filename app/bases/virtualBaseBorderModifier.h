// The editor of a virtual base's border: a closed polyline whose points lie on the base's side walls
// (the first mesh of the edited descriptor; its faces but the last are the walls, in order round the
// base). A height-only point moves only along the wall mesh's local y and can carry an arrow. A press
// on the wall on the base's side inserts the hit where it belongs round the walls; the hits of the
// following drag replace the stretch between the previous point and the new one.
//
// Every pick and move works in the wall mesh's local coordinates: the mesh's transform is set aside
// (savedTransform), made the identity and put back, so the rays it is given are taken as local ones.
// virtualBaseBorderInsertion.cpp holds insertAtHit.
#pragma once

#include "engine/editing/manipulators/arrowManipulator.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"
#include "engine/system/flags.h"

#include <vector>

namespace RIR
{
namespace ORTHOENGINE
{

class virtualBaseBorderModifier : public MESH::EDITING::MODIFIER::polylineControlPointPositionModifier
{
public:
    static constexpr int ARROW_COUNT = 32;
    // Bit of heightOnly.
    static constexpr int HEIGHT_ONLY = 1;
    // The smallest distance of a point that a drag inserts from the current one.
    static constexpr float MIN_POINT_DISTANCE = 3.0f;

    // locked starts as the negation of interactive.
    explicit virtualBaseBorderModifier(bool interactive);
    ~virtualBaseBorderModifier() override;

    std::string getManipType() const override { return "virtualBaseBorderModifier"; }

    void render(RENDERING::renderingContext* context) override;
    using polylineControlPointPositionModifier::onMouseMove;
    void onMouseMove(int x, int y, MATH::ray3<float>& ray) override;
    // The shown, enabled arrows first (the first hit ends it), else the markers.
    void intersectRay(const MATH::ray3<float>& ray, std::vector<MESH::EDITING::MANIPULATOR::hitPoint>& hits) override;
    using polylineControlPointPositionModifier::onMouseDragEnter;
    void onMouseDragEnter(int x, int y, MATH::ray3<float>& ray) override;
    using polylineControlPointPositionModifier::onMouseDrag;
    void onMouseDrag(int x, int y, MATH::ray3<float>& ray) override;
    using polylineControlPointPositionModifier::onMouseDragLeave;
    void onMouseDragLeave(int x, int y, MATH::ray3<float>& ray) override;
    using polylineControlPointPositionModifier::onMouseDoubleClick;
    void onMouseDoubleClick(int x, int y, MATH::ray3<float>& ray) override;
    using polylineControlPointPositionModifier::moveControlPoint;
    void moveControlPoint(int x, int y, const MATH::ray3<float>& ray) override;

    // Every arrow hidden, disabled and let go, then arrow i (at most 32) at points[i] along
    // borderDirection, 10 long, shown and enabled.
    void setArrows(const std::vector<MATH::point3<float>>& points);
    // Inserts point, a point of wall face, where it belongs round the walls; whether it did.
    bool insertAtHit(unsigned face, const MATH::point3<float>& point);
    bool isHeightOnly(unsigned controlPoint) const;

    // The count from before a double click that changed it; told.
    SYSTEM::field<int> pointCountChanged{0};
    // In the wall mesh's local frame: where the arrows point, and against which a press is judged.
    MATH::point3<float> borderDirection{0.0f, 0.0f, 0.0f};
    // 0 when a press on the wall starts, 1 after each point a press or drag inserts, -1 at its end.
    SYSTEM::field<int> borderEditState{0};
    // Presses, drags, drag ends and double clicks are ignored while set.
    bool locked = false;
    // One set per control point, in control-point order.
    std::vector<SYSTEM::flags<int>> heightOnly;
    // The arrow being dragged, -1 for none; told after every arrow drag step.
    SYSTEM::field<int> currentArrow{-1};
    // While false the arrows are neither drawn nor hit.
    SYSTEM::field<bool> arrowsShown{true};
    // Kept with own(): they go with the modifier.
    MESH::EDITING::MANIPULATOR::arrowManipulator* arrows[ARROW_COUNT] = {};
    MATH::point3<float> pressPoint{0.0f, 0.0f, 0.0f};
    // The latest press hit the wall more than 1 against borderDirection from the local origin.
    bool pressOnBaseSide = false;
    MATH::matrix4<float> savedTransform;

private:
    class localFrame;
    bool interactionBlocked() const { return locked || !enabled.cV(); }
    MESH::meshInterface* wallMesh() const;
    bool hitWall(const MATH::ray3<float>& ray, MATH::point3<float>& hit, unsigned& face) const;
    bool pressOnArrow(int x, int y, MATH::ray3<float>& ray);
    void dragPickedPoint(const MATH::ray3<float>& ray);
    // Moves the current point to the ray's hit on its mesh, a height-only one along y only.
    bool movePickedPoint(const MATH::ray3<float>& ray);
    void dragOnWall(const MATH::ray3<float>& ray);
    // Removes the points strictly inside the cheaper way round between u and v; v's index after it.
    unsigned replaceStretch(unsigned u, unsigned v);
    // The base's insertion between the neighbours a and b, keeping heightOnly in step.
    bool insertHitBetween(const MATH::point3<float>& point, unsigned face, unsigned a, unsigned b);
    void removePoint(unsigned i);
    unsigned pointCount() const;
    unsigned frameDepth = 0;
};

} // namespace ORTHOENGINE
} // namespace RIR
