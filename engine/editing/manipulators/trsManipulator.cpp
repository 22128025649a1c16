#include "engine/editing/manipulators/trsManipulator.h"

#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"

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
using M4 = MATH::matrix4<float>;

const char* const OPERATION_NAMES[] = {
    "NULL_OPERATION", "TRANSL_X",     "TRANSL_Y",         "TRANSL_Z",         "TRANSL_XY",     "TRANSL_XZ",
    "TRANSL_YZ",      "SCALE_X",      "SCALE_Y",          "SCALE_Z",          "ROT_X",         "ROT_Y",
    "ROT_Z",          "SCALE_GLOBAL", "TRANSLATE_GLOBAL", "ROTATE_GLOBAL",    "EXTRUDE",       "SELECT",
    "TRANSL_N",       "SCALE_N",      "ACTIVATE_SUBSURF"};
const int OPERATION_COUNT = int(sizeof(OPERATION_NAMES) / sizeof(OPERATION_NAMES[0]));

const P3 AXIS_DIRECTIONS[4] = {P3(1, 0, 0), P3(0, 1, 0), P3(0, 0, 1), P3(0.33f, 0.33f, 0.33f)};

// Reversed faces and fresh normals, after a mirror or a change of orientation.
void turnInsideOut(editMesh& m)
{
    m.reverseFaceOrder();
    m.computeNormalizedFaceNormals();
    m.computeNormalizedVertexNormals();
}

// Every shape mesh of the widget and its box mirrored by the scale.
void mirror(manipulatorWidget& w, const P3& by)
{
    std::vector<editMesh*> meshes = {w.shapeMesh, w.auxShapeMesh};
    if (auto* ring = dynamic_cast<manipulatorArc*>(&w))
        meshes.insert(meshes.end(), {ring->ringMesh, ring->auxRingMesh, ring->auxHandleMesh});
    for (editMesh* m : meshes)
    {
        m->scale(by);
        turnInsideOut(*m);
        m->setBBoxStale();
        m->invalidateAllRenderFlags();
    }
    w.box.transform(M4().setScale(by));
}

// Pickable, then visible, of the three handles of each side, once the three of that side exist.
template <class W> void showHandles(W* (&sides)[2][3], bool on)
{
    for (W* (&side)[3] : sides)
    {
        if (!side[0] || !side[1] || !side[2])
            continue;
        for (W* w : side)
            w->pickable.setValue(on);
        for (W* w : side)
            w->visible.setValue(on);
    }
}

} // namespace

trsManipulator::trsManipulator() : manipulator(true) {}

trsManipulator::~trsManipulator()
{
    if (positionDelegate)
        position.removeEventOnChangeValue(positionDelegate);
    destroyOwnedWidgets();
}

template <class W> W* trsManipulator::attach(std::unique_ptr<W> widget, manipulatorWidget* parent)
{
    W* w = own(std::move(widget));
    w->connect(parent, true);
    w->visible.setValue(true);
    return w;
}

void trsManipulator::buildAxisGroup(int axis, bool negative)
{
    const int side = negative ? 1 : 0;
    manipulatorWidget* parent = this;
    if (negative)
        parent = attach(std::make_unique<manipulatorWidget>(), this);
    manipulatorWidget* group = parent;
    auto line = std::make_unique<manipulatorLine>();
    line->setLine(axis);
    manipulatorLine* axisLine = attach(std::move(line), parent);
    manipulatorCube* cube = attach(std::make_unique<manipulatorCube>(axis, negative ? -1 : 1), axisLine);
    auto arrowWidget = std::make_unique<manipulatorArrow>();
    arrowWidget->setArrow(axis);
    manipulatorArrow* arrow = attach(std::move(arrowWidget), axisLine);
    manipulatorArc* ring = attach(std::make_unique<manipulatorArc>(axis), axisLine);
    ring->axisLine = &axisLines[axis];
    axisLineWidgets[side][axis] = axisLine;
    scaleCubes[side][axis] = cube;
    translationArrows[side][axis] = arrow;
    rotationArcs[side][axis] = ring;
    if (!negative)
        return;
    P3 by(1, 1, 1);
    by[axis] = -1.0f;
    for (manipulatorWidget* w : {group, static_cast<manipulatorWidget*>(axisLine),
                                 static_cast<manipulatorWidget*>(cube), static_cast<manipulatorWidget*>(arrow),
                                 static_cast<manipulatorWidget*>(ring)})
        mirror(*w, by);
}

void trsManipulator::buildNormalGroup()
{
    manipulatorWidget* group = attach(std::make_unique<manipulatorWidget>(), this);
    auto line = std::make_unique<manipulatorLine>();
    line->setLine(3);
    manipulatorLine* normalLine = attach(std::move(line), group);
    normalLine->visible.setValue(false);
    turnInsideOut(*normalLine->shapeMesh);
    auto arrow = std::make_unique<manipulatorArrow>();
    arrow->setArrow(3);
    normalArrow = attach(std::move(arrow), group);
    normalArrow->shapeMesh->scale(2.0f);
    turnInsideOut(*normalArrow->shapeMesh);
}

void trsManipulator::init()
{
    scaleEnabled = translationEnabled = rotationEnabled = true;
    shapeMesh->makeCube();
    for (int axis = 0; axis < 3; ++axis)
        buildAxisGroup(axis, false);
    for (int axis = 0; axis < 3; ++axis)
        buildAxisGroup(axis, true);
    buildNormalGroup();
    box.center = P3(0, 0, 0);
    for (int i = 0; i < 3; ++i)
    {
        box.extent[i] = 4.0f;
        box.axis[i] = AXIS_DIRECTIONS[i];
    }
    highlighted.setValue(false);
    for (int i = 0; i < 4; ++i)
    {
        axisLines[i].origin = position.cV();
        axisLines[i].direction = AXIS_DIRECTIONS[i];
    }
    rotationSphere = MATH::sphere3<float>(position.cV(), 6.0f);
    positionDelegate = SYSTEM::makeSharedDelegate<&trsManipulator::updateTransformMatrix>(this);
    position.registerEventOnChangeValue(positionDelegate);
    updateTransformMatrix();
}

void trsManipulator::enableTranslation(bool on)
{
    if (on == translationEnabled)
        return;
    translationEnabled = on;
    showHandles(translationArrows, on);
}

void trsManipulator::enableRotation(bool on)
{
    if (on == rotationEnabled)
        return;
    rotationEnabled = on;
    showHandles(rotationArcs, on);
}

void trsManipulator::enableScale(bool on)
{
    if (on == scaleEnabled)
        return;
    scaleEnabled = on;
    showHandles(scaleCubes, on);
}

void trsManipulator::enableMoveAlongNormal(bool on)
{
    if (normalArrow)
        normalArrow->visible.setValue(on);
}

void trsManipulator::setNormalDirection(const P3& direction)
{
    if (!normalArrow)
        return;
    axisLines[3].direction = direction;
    normalArrow->setArrowDirection(P3(0, 0, 0), direction);
}

std::string trsManipulator::operationName(int code)
{
    return code >= 0 && code < OPERATION_COUNT ? OPERATION_NAMES[code] : "UNDEFINED_TYPE";
}

std::string trsManipulator::getManipType() const
{
    return operationName(currentOperation);
}

void trsManipulator::clearHighlight()
{
    if (auto* w = dynamic_cast<manipulatorWidget*>(currentHit.node))
        w->highlighted.setValue(false);
}

void trsManipulator::computeOptimalManipSize(RENDERING::renderingContext* context)
{
    const RENDERING::renderer* r = context ? context->renderer : nullptr;
    if (!r)
        return;
    // Both points in the pixels of the viewport, so that where the drawing area lies does not matter.
    P3 window, beside;
    r->project(position.cV(), window);
    if (!r->unproject(P3(window.x + 45.0f, window.y, window.z), beside))
        return;
    const float d = (beside - position.cV()).length();
    gizmoScale = P3(d, d, d);
    updateTransformMatrix();
}

void trsManipulator::updateTransformMatrix()
{
    transformMatrix = M4().setScale(gizmoScale) * M4().setTranslate(position.cV());
}

void trsManipulator::update(RENDERING::renderingContext*, SYSTEM::updateContext*)
{
    if (!active)
    {
        if (enabled.cV())
        {
            active = true;
            mouseDown(pickRay);
        }
    }
    else if (enabled.cV())
        mouseDrag(pickRay);
    else
        active = false;
}

void trsManipulator::render(RENDERING::renderingContext* context)
{
    if (!context || !visible.cV() || !context->renderer)
        return;
    const RENDERING::renderer& r = *context->renderer;
    computeOptimalManipSize(context);
    r.unproject(P3(0, 0, 0), eyePoint);
    const M4 below = r.getCurrentTransformState().world().cV();
    RENDERING::transformState placed;
    placed.initWorldMatrix(transformMatrix * below);
    context->transformStack->pushTransformState(placed, true);
    screenSphere.center = rotationSphere.center * below;
    screenSphere.radius =
        (P3(rotationSphere.center.x + rotationSphere.radius, rotationSphere.center.y, rotationSphere.center.z) *
             below -
         screenSphere.center)
            .length();

    renderStates.pushShading(context);
    renderStates.pushDepthTest(context, false);
    manipulatorWidget::render(context);
    renderStates.popDepthTest(context);
    renderStates.pushLight(context);
    renderStates.pushDepthTest(context, true);
    manipulatorWidget::render(context);
    renderStates.popDepthTest(context);
    renderStates.popLight(context);
    renderStates.popShading(context);
    context->transformStack->popTransformState(true);
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
