// The handle widgets the manipulators are built from: a cube (scale handle), a sphere (point marker), an
// arc (rotation ring with a grab handle), an arrow (translation handle), a line (axis) and a plane
// (cutting-plane patch). Each builds its meshes, colour and operation code per axis, draws itself in its
// state colour and answers a pick ray with at most one hit of its own.
//
// manipulatorShapes.cpp: builders and hit tests; manipulatorShapesDraw.cpp: drawing and the moves of
// sphere, arc and plane.
#pragma once

#include "engine/editing/manipulators/manipulatorWidget.h"
#include "engine/geometry/plane3.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

// The factor of a uniform scale taken from s: z when larger than y, else y; x instead when not smaller.
float largestScaleComponent(const MATH::point3<float>& s);
// After positions were written one by one: box stale, drawing cache told, vertex tree rebuilt.
void markMoved(editMesh& m);

// The updates of the shapes other than the sphere are empty: they do not update their children.
class manipulatorCube : public manipulatorWidget
{
public:
    // Axis 0, 1, 2: red at (2.5, 0, 0) with operation 7, green at (0, 2.5, 0) with 8, blue at
    // (0, 0, 2.5) with 9; edge 0.2. The tag is reported in the cube's hits.
    manipulatorCube(int axis, int tag);
    // A plain cube widget: no meshes, grey.
    manipulatorCube() = default;
    void update(RENDERING::renderingContext*, SYSTEM::updateContext*) override {}
    void render(RENDERING::renderingContext* context) override;
    void intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits) override;
    void setCube(int axis);

    int tag = 0;
};

class manipulatorSphere : public manipulatorWidget
{
public:
    manipulatorSphere(const MATH::point3<float>& centre, float size, const CORE::color& c,
                      const CORE::color& auxiliary);
    // A plain sphere widget: no meshes, size 0.
    manipulatorSphere() = default;
    void render(RENDERING::renderingContext* context) override;
    void intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits) override;
    void translate(const MATH::point3<float>& v) override;
    void scale(const MATH::point3<float>& s) override;
    // Both meshes become the sphere of diameter size around centre in the two colours; the colour
    // fields are not changed.
    void setSphere(const MATH::point3<float>& centre, float size, const CORE::color& c,
                   const CORE::color& auxiliary);

    float size = 0.0f;
};

class manipulatorArc : public manipulatorWidget
{
public:
    // Axis 0, 1, 2: a ring of radius 3 around Z (blue, operation 12), X (red, 10) or Y (green, 11) with
    // its grab handle on the ring.
    explicit manipulatorArc(int axis);
    // A plain ring widget for owners that shape it themselves: no meshes, no handle.
    manipulatorArc();
    ~manipulatorArc() override;
    void update(RENDERING::renderingContext*, SYSTEM::updateContext*) override {}
    // Draws only the ring, in the state colour; the handle serves hit testing.
    void render(RENDERING::renderingContext* context) override;
    void intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits) override;
    void rotate(const MATH::quaternion<float>& q) override;
    using manipulatorWidget::rotate;
    void translate(const MATH::point3<float>& v) override;
    void scale(const MATH::point3<float>& s) override;
    // Moves both ring meshes by m; the normal is carried as a point (the translation row included).
    virtual void applyMatrix(const MATH::matrix4<float>& m);
    void setArc(int axis);

    int tag = 0;
    editMesh* ringMesh = nullptr;
    editMesh* auxHandleMesh = nullptr;
    editMesh* auxRingMesh = nullptr;
    editMeshNode auxHandle;
    editMeshNode auxRing;
    editMeshNode ring;
    // Not owned; set by the owner.
    MATH::line3<float>* axisLine = nullptr;
    // Set by the owners that shape rings themselves.
    MATH::point3<float> ringNormal{0.0f, 0.0f, 0.0f};
    float ringRadius = 0.0f;
    float tubeRadius = 0.0f;
};

class manipulatorArrow : public manipulatorWidget
{
public:
    manipulatorArrow() = default;
    void update(RENDERING::renderingContext*, SYSTEM::updateContext*) override {}
    void render(RENDERING::renderingContext* context) override;
    void intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits) override;
    // Axis 0 to 2: a red, green or blue cone along X, Y or Z at 1.5 with operation 1, 2 or 3; 3: a yellow
    // cone along Z at 2.5 with operation 18. Another value builds uncoloured unit meshes at the origin.
    void setArrow(int axis);
    // A yellow cone half the unit size at position along direction, operation 18.
    void setArrowDirection(const MATH::point3<float>& position, const MATH::point3<float>& direction);
};

class manipulatorLine : public manipulatorWidget
{
public:
    manipulatorLine() = default;
    void update(RENDERING::renderingContext*, SYSTEM::updateContext*) override {}
    void render(RENDERING::renderingContext* context) override;
    // Nothing while hidden. Highlighted (notifying) follows whether the bar is hit, while pickable;
    // then the widget hit test of the children and auxiliary meshes. No hit of its own.
    void intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits) override;
    // Axis 0 to 2: a black bar along X, Y or Z from 1 to 3 with points at 1 and 2; 3: a unit cube
    // turned 45 degrees about X, Y and Z at (1, 1, 1) with points at 0 and (1, 1, 1).
    void setLine(int axis);
};

class manipulatorPlane : public manipulatorWidget
{
public:
    manipulatorPlane() = default;
    void update(RENDERING::renderingContext*, SYSTEM::updateContext*) override {}
    void render(RENDERING::renderingContext* context) override;
    // Tests the triangles (0, 1, 2) and (3, 0, 2) of the corners; nothing with fewer than four.
    void intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits) override;
    void rotate(const MATH::quaternion<float>& q) override;
    using manipulatorWidget::rotate;
    void translate(const MATH::point3<float>& v) override;
    void scale(const MATH::point3<float>& s) override;
    virtual void applyMatrix(const MATH::matrix4<float>& m);
    // The corners become the points and the quad of both meshes (the meshes only with four corners or
    // more); the plane is fitted through them.
    void setPlane(const std::vector<MATH::point3<float>>& corners, const CORE::color& c,
                  const CORE::color& auxiliary);

    MATH::plane3<float> plane;

private:
    // The plane fitted through the points again, every point's normal its normal.
    void refitPlane();
    // Writes the points into the first vertices of both meshes and rebuilds their trees.
    void pointsToMeshes();
};

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
