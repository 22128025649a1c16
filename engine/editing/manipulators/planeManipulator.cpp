#include "engine/editing/manipulators/planeManipulator.h"

#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"

#include <limits>
#include <memory>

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

using P3 = MATH::point3<float>;

const CORE::color BOX_GREY(127, 127, 127, 30), SPHERE_GREY(127, 127, 127, 127), CIRCLE_BLUE(0, 0, 255, 255),
    CIRCLE_AUX(0, 255, 255, 255), ARROW_YELLOW(255, 255, 0, 255), PLANE_WHITE(255, 255, 255, 50);

struct circleFrame
{
    P3 a1, a2, n;
};
const circleFrame CIRCLES[3] = {{P3(0, 0, -1), P3(0, 1, 0), P3(1, 0, 0)},
                                {P3(1, 0, 0), P3(0, 0, -1), P3(0, 1, 0)},
                                {P3(1, 0, 0), P3(0, 1, 0), P3(0, 0, 1)}};

} // namespace

template <class W> W* planeManipulator::attach(std::unique_ptr<W> widget)
{
    W* w = own(std::move(widget));
    w->connect(this, true);
    return w;
}

planeManipulator::planeManipulator() : manipulator(false)
{
    managedShape = attach(std::make_unique<manipulatorCube>());
    centerSphere = attach(std::make_unique<manipulatorSphere>());
    managedShape->visible.setValue(false);
    managedShape->pickable.setValue(false);
    managedShape->shapeName = "PLANE_MANIP_SHAPE";
    for (editMesh* m : {managedShape->shapeMesh, managedShape->auxShapeMesh})
    {
        m->makeCube();
        m->setColor(BOX_GREY);
    }
    managedShape->shapeMesh->computeNormalizedFaceNormals();
    managedShape->shapeMesh->computeNormalizedVertexNormals();

    centerSphere->visible.setValue(true);
    centerSphere->pickable.setValue(false);
    const P3 k = boxCentre();
    editMesh& box = *managedShape->shapeMesh;
    box.computeBBox();
    const float r = (box.getBBox().max - box.getBBox().min).length() / 2.0f;
    for (editMesh* m : {centerSphere->shapeMesh, centerSphere->auxShapeMesh})
    {
        m->makeSphere(16, 16);
        m->setColor(SPHERE_GREY);
    }
    centerSphere->center = k;
    centerSphere->size = 0.3f * r;
    centreSphereOn(k);
    for (editMesh* m : {centerSphere->shapeMesh, centerSphere->auxShapeMesh})
    {
        m->scale(k, P3(0.3f * r, 0.3f * r, 0.3f * r));
        markMoved(*m);
    }

    for (const circleFrame& frame : CIRCLES)
    {
        manipulatorArc* circle = attach(std::make_unique<manipulatorArc>());
        circle->color.V() = CIRCLE_BLUE;
        circle->auxColor = CIRCLE_AUX;
        circle->ringNormal = frame.n;
        circle->center = k;
        circle->ringRadius = r;
        circle->tubeRadius = 0.02f;
        circle->ringMesh->makeTorus(frame.a1, frame.a2, frame.n, 32, 8, r, 0.02f);
        circle->ringMesh->translate(k);
        circle->box.center = k;
        circle->box.axis[0] = frame.a1;
        circle->box.axis[1] = frame.a2;
        circle->box.axis[2] = frame.n;
        for (float& e : circle->box.extent)
            e = r;
        circle->ringMesh->setColor(circle->color.cV());
        circle->auxRingMesh->clone(*circle->ringMesh);
        circle->auxRingMesh->setColor(circle->auxColor);
        rotationCircles.push_back(circle);
    }

    for (unsigned f = 0; f < box.fn(); ++f)
        translationArrows.push_back(
            attach(std::make_unique<globalManipulatorArrow>(k, box.fNor(f), 1.2f * r, ARROW_YELLOW)));

    const std::vector<P3> squares[3] = {
        {k + P3(-1, -1, 0), k + P3(1, -1, 0), k + P3(1, 1, 0), k + P3(-1, 1, 0)},
        {k + P3(-1, 0, -1), k + P3(1, 0, -1), k + P3(1, 0, 1), k + P3(-1, 0, 1)},
        {k + P3(0, -1, -1), k + P3(0, 1, -1), k + P3(0, 1, 1), k + P3(0, -1, 1)}};
    for (const std::vector<P3>& corners : squares)
    {
        auto plane = std::make_unique<manipulatorPlane>();
        plane->setPlane(corners, PLANE_WHITE, PLANE_WHITE);
        plane->pickable.V() = false;
        planes.push_back(attach(std::move(plane)));
    }
    grid = attach(std::make_unique<referenceGrid>());
}

planeManipulator::~planeManipulator()
{
    destroyOwnedWidgets();
}

P3 planeManipulator::boxCentre() const
{
    const editMesh& box = *managedShape->shapeMesh;
    const float none = std::numeric_limits<float>::max();
    P3 centre(none, none, none);
    if (box.vn() > 0)
        box.getBarycenter(centre);
    return centre;
}

void planeManipulator::centreSphereOn(const P3& centre)
{
    for (editMesh* m : {centerSphere->shapeMesh, centerSphere->auxShapeMesh})
    {
        P3 now;
        m->getBarycenter(now);
        if (now == centre)
            continue;
        m->translate(centre - now);
        markMoved(*m);
    }
}

void planeManipulator::centreHandlesOn(const P3& centre)
{
    for (manipulatorArc* circle : rotationCircles)
        circle->translate(centre - circle->center);
    for (manipulatorPlane* plane : planes)
        plane->translate(centre - plane->center);
}

void planeManipulator::render(RENDERING::renderingContext* context)
{
    if (!context)
        return;
    captureViewStates(context);
    if (!visible.cV())
        return;
    renderStates.pushShading(context);
    renderStates.pushLight(context);
    renderStates.pushDepthTest(context, true);
    managedShape->render(context);
    centerSphere->render(context);
    for (globalManipulatorArrow* arrow : translationArrows)
        arrow->render(context);
    for (manipulatorArc* circle : rotationCircles)
        circle->render(context);
    if (context->renderer)
    {
        RENDERING::transformState placed;
        placed.initWorldMatrix(transform.cV() * context->renderer->getCurrentTransformState().world().cV());
        context->transformStack->pushTransformState(placed, true);
        grid->render(context);
        context->transformStack->popTransformState(true);
    }
    renderStates.popDepthTest(context);
    renderStates.popLight(context);
    renderStates.popShading(context);
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
