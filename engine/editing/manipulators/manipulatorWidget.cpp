#include "engine/editing/manipulators/manipulatorWidget.h"

#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "engine/spatial/bbtree.h"

#include <algorithm>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

manipulatorWidget::manipulatorWidget()
    : shapeMesh(&shape.getEditMesh()), auxShapeMesh(&auxShape.getEditMesh())
{
    color.V() = CORE::color(127, 127, 127, 255);
    construct();
}

manipulatorWidget::manipulatorWidget(const manipulatorWidget& other)
    : editableObject(other), localTransform(other.localTransform), highlighted(other.highlighted),
      pickable(other.pickable), picked(other.picked), color(other.color), pickedColor(other.pickedColor),
      highlightColor(other.highlightColor), disabledColor(other.disabledColor), box(other.box),
      points(other.points), operation(other.operation), rotationAxis(other.rotationAxis), shape(other.shape),
      auxShape(other.auxShape), auxColor(other.auxColor), renderTransformState(other.renderTransformState),
      shapeMesh(&shape.getEditMesh()), auxShapeMesh(&auxShape.getEditMesh()), center(other.center),
      shapeName(other.shapeName), auxMeshes(other.auxMeshes)
{
    other.material.clone(material);
    construct();
}

void manipulatorWidget::construct()
{
    shape.setDisplayMode(shape.getDisplayMode());
    auxShape.setDisplayMode(auxShape.getDisplayMode());
    visible.registerEventOnChangeValue(SYSTEM::makeSharedDelegate<&manipulatorWidget::onVisibleChange>(this));
}

manipulatorWidget::~manipulatorWidget() = default;

void manipulatorWidget::pushLocalTransform(RENDERING::renderingContext* context, bool apply) const
{
    MATH::matrix4<float> below;
    if (context->renderer)
        below = context->renderer->getCurrentTransformState().world().cV();
    RENDERING::transformState placed;
    placed.initWorldMatrix(localTransform.world().cV() * below);
    context->transformStack->pushTransformState(placed, apply);
}

void manipulatorWidget::popLocalTransform(RENDERING::renderingContext* context, bool apply)
{
    context->transformStack->popTransformState(apply);
}

void manipulatorWidget::update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext)
{
    if (!context)
        return;
    pushLocalTransform(context, false);
    SG::node::update(context, updateContext);
    popLocalTransform(context, false);
}

void manipulatorWidget::render(RENDERING::renderingContext* context)
{
    if (!context || !visible.cV())
        return;
    pushLocalTransform(context, true);
    if (context->renderer)
        renderTransformState = context->renderer->getCurrentTransformState();
    SG::node::render(context);
    popLocalTransform(context, true);
}

void manipulatorWidget::setColor(const CORE::color& c)
{
    color.setValue(c);
    shapeMesh->setColor(c);
}

void manipulatorWidget::setAuxColor(const CORE::color& c)
{
    auxColor = c;
    auxShapeMesh->setColor(c);
}

void manipulatorWidget::onVisibleChange()
{
    if (!visible.cV())
        highlighted.setValue(false);
}

void manipulatorWidget::intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits)
{
    const MATH::ray3<float> tested = ray;
    for (SYSTEM::linker* slave : slaves)
        if (auto* child = dynamic_cast<manipulatorWidget*>(slave))
            child->intersectRay(tested, hits);
    for (editMeshNode* mesh : auxMeshes)
    {
        if (!mesh || !mesh->isVisible() || mesh->getMaterial().frontDiffuse.cV().a == 0)
            continue;
        MATH::point3<float> point;
        unsigned face = 0;
        if (mesh->getRayIntersect(tested, point, face))
            hits.emplace_back(mesh, -1, point, 0);
    }
    sortHitPoints(tested, hits);
}

void manipulatorWidget::sortHitPoints(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits)
{
    std::sort(hits.begin(), hits.end(),
              [&ray](const hitPoint& a, const hitPoint& b)
              { return (a.point - ray.origin).squaredLength() < (b.point - ray.origin).squaredLength(); });
}

bool manipulatorWidget::closestPointToRay(const MATH::line3<float>& line, const MATH::ray3<float>& ray,
                                          float& t) const
{
    const MATH::point3<float>& ld = line.direction;
    const MATH::point3<float>& rd = ray.direction;
    const MATH::point3<float> w = line.origin - ray.origin;
    const float p = ld * ld, q = ld * rd, r = rd * rd, u = ld * w, v = rd * w;
    const float det = p * r - q * q;
    if (det == 0.0f)
        return false;
    const float s = (p * v - q * u) / det;
    t = s < 0.0f ? 0.0f : (q * v - r * u) / det;
    return true;
}

bool manipulatorWidget::closestPointToRay(const MATH::line3<float>& line, const MATH::ray3<float>& ray,
                                          MATH::point3<float>& out) const
{
    float t = 0.0f;
    if (!closestPointToRay(line, ray, t))
        return false;
    out = line.origin + line.direction * t;
    return true;
}

CORE::color manipulatorWidget::stateColor(bool disabledCounts) const
{
    if (highlighted.cV())
        return highlightColor.cV();
    if (picked.cV())
        return pickedColor.cV();
    if (disabledCounts && !pickable.cV())
        return disabledColor.cV();
    return color.cV();
}

bool manipulatorWidget::beginShapeHitTest()
{
    if (!pickable.cV() || !visible.cV())
        return false;
    highlighted.V() = false;
    picked.V() = false;
    return true;
}

bool manipulatorWidget::intersectMesh(editMesh& mesh, const MATH::ray3<float>& ray, MATH::point3<float>& hit)
{
    if (mesh.isBBoxStale())
        mesh.computeBBox();
    MATH::SPATIAL::nodeBox bounds;
    bounds.min = mesh.getBBox().min;
    bounds.max = mesh.getBBox().max;
    float entry = 0.0f;
    unsigned face = 0;
    return MATH::SPATIAL::rayNodeTest(ray.origin, ray.direction, 0.0f).hits(bounds, entry) &&
           mesh.intersect(ray, hit, face);
}

bool manipulatorWidget::appendMeshHit(editMesh& mesh, const MATH::ray3<float>& ray, int tag,
                                      std::vector<hitPoint>& hits)
{
    MATH::point3<float> point;
    if (!intersectMesh(mesh, ray, point))
        return false;
    hits.emplace_back(this, operation, point, tag);
    return true;
}

void manipulatorWidget::renderShapeIn(RENDERING::renderingContext* context, const CORE::color& c)
{
    RENDERING::RENDERSTATE::materialstate drawn;
    material.clone(drawn);
    drawn.frontDiffuse.setValue(c);
    shape.setMaterial(drawn);
    shape.render(context);
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
