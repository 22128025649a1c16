// A manipulator around a hidden box: three rotation circles, one translation arrow per face of the
// box, a small sphere at its centre, three square planes through the centre and a reference grid.
// Dragging a circle turns the box and everything around it about the box centre, dragging an arrow
// moves them along it, scale scales them uniformly; every change is multiplied into transform too,
// notified, where an owner finds the tool's placement.
//
// planeManipulator.cpp: construction and drawing; planeManipulatorInteraction.cpp: drags and scale.
#pragma once

#include "engine/editing/manipulators/globalManipulatorArrow.h"
#include "engine/editing/manipulators/manipulator.h"
#include "engine/editing/manipulators/manipulatorRenderStates.h"
#include "engine/editing/manipulators/manipulatorShapes.h"
#include "engine/editing/manipulators/referenceGrid.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

class planeManipulator : public manipulator
{
public:
    planeManipulator();
    planeManipulator(const planeManipulator&) = delete;
    planeManipulator& operator=(const planeManipulator&) = delete;
    ~planeManipulator() override;

    // Captures the view states whatever the visibility; while visible draws the box, the sphere, the
    // arrows and the circles lit by the gizmo light, then the grid under transform. The planes are
    // not drawn.
    void render(RENDERING::renderingContext* context) override;
    // Uniform by the largest component, about the box centre; the arrows' extents are scaled in place.
    void scale(const MATH::point3<float>& s) override;
    void rotate(const MATH::quaternion<float>&) override {}
    void translate(const MATH::point3<float>&) override {}
    using manipulatorWidget::rotate;
    void init() override {}
    using manipulator::onMouseMove;
    void onMouseMove(int, int, MATH::ray3<float>&) override {}

    // Press, drag step and release.
    using editableObject::onRightMouseButtonDrag;
    using editableObject::onRightMouseButtonDragEnter;
    using editableObject::onRightMouseButtonDragLeave;
    void onRightMouseButtonDragEnter(int x, int y, MATH::ray3<float>& ray) override;
    void onRightMouseButtonDrag(int x, int y, MATH::ray3<float>& ray) override;
    void onRightMouseButtonDragLeave(int x, int y, MATH::ray3<float>& ray) override;

    // Whether the nearest hit of the world ray is a circle or an arrow, which it then grabs.
    bool startPicking(const MATH::ray3<float>& ray);
    void stopPicking() {}
    void moveRotationControlCircle(const MATH::ray3<float>& ray);
    void moveTranslationControlArrow(const MATH::ray3<float>& ray);
    // The centroid of the box's vertices; (3.4028235e38, ...) without any.
    MATH::point3<float> boxCentre() const;

    // All widgets are owned by the manipulator; the lists own nothing.
    referenceGrid* grid = nullptr;
    manipulatorCube* managedShape = nullptr;
    manipulatorSphere* centerSphere = nullptr;
    bool picking = false;
    bool rotatingCircle = false;
    bool translatingArrow = false;
    MATH::point3<float> circleGrabPoint{0.0f, 0.0f, 0.0f};
    MATH::point3<float> arrowGrabPoint{0.0f, 0.0f, 0.0f};
    // Normals X, Y, Z.
    std::vector<manipulatorArc*> rotationCircles;
    // One per face of the box, in face order.
    std::vector<globalManipulatorArrow*> translationArrows;
    // XY, XZ, YZ.
    std::vector<manipulatorPlane*> planes;
    unsigned circleIndex = 0;
    unsigned arrowIndex = 0;

private:
    template <class W> W* attach(std::unique_ptr<W> widget);
    // Both meshes of the sphere moved so that their barycentre lies at centre.
    void centreSphereOn(const MATH::point3<float>& centre);
    // Circles and planes moved so that their centres lie at centre.
    void centreHandlesOn(const MATH::point3<float>& centre);

    manipulatorRenderStates renderStates;
};

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
