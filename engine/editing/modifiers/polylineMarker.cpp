// The markers of the polyline editor: each shows the editor's one sphere mesh placed at its point.
#include "engine/editing/manipulators/manipulatorShapes.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"
#include "engine/renderer/geometryStates.h"
#include "engine/spatial/bbtree.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

namespace
{
using P3 = MATH::point3<float>;

// What a mesh's scale by s gives p.
P3 scaled(const P3& p, float s)
{
    return P3(p.x * s, p.y * s, p.z * s);
}
} // namespace

polylineMarker::polylineMarker(editMeshNode& s, const P3& centre, float radius, unsigned index)
    : controlPointIndex(index), sphere(&s)
{
    place(centre, radius);
    visible.registerEventOnChangeValue(SYSTEM::makeSharedDelegate<&polylineMarker::onVisibleChange>(this));
}

void polylineMarker::onVisibleChange()
{
    if (!visible.cV())
        highlighted.setValue(false);
}

void polylineMarker::place(const P3& centre, float radius)
{
    size = radius;
    center = centre;
}

void polylineMarker::translate(const P3& v)
{
    place(center + v, size);
}

void polylineMarker::scale(const P3& s)
{
    place(center, size * MANIPULATOR::largestScaleComponent(s));
}

std::vector<P3> polylineMarker::placedCorners() const
{
    const editMesh& unit = sphere->getEditMesh();
    std::vector<P3> out;
    out.reserve(unit.vn());
    for (unsigned v = 0; v < unit.vn(); ++v)
        out.push_back(scaled(unit.vPos(v), size) + center);
    return out;
}

void polylineMarker::render(RENDERING::renderingContext* context)
{
    if (!context || !visible.cV())
        return;
    const CORE::color& c = highlighted.cV() ? highlightColor.cV()
                           : picked.cV()    ? pickedColor.cV()
                           : pickable.cV()  ? color.cV()
                                            : CORE::color(0, 0, 0, 0);
    RENDERING::RENDERSTATE::materialstate drawn;
    drawn.frontDiffuse.setValue(c);
    sphere->setMaterial(drawn);
    sphere->setTransformMatrix(MATH::matrix4<float>().setScale(size, size, size) *
                               MATH::matrix4<float>().setTranslate(center));
    sphere->render(context);
}

void polylineMarker::intersectRay(const MATH::ray3<float>& ray, std::vector<MANIPULATOR::hitPoint>& hits)
{
    if (!pickable.cV() || !visible.cV())
        return;
    highlighted.V() = false;
    picked.V() = false;
    if (!(size > 0.0f))
        return;
    // The unit sphere's box first, as a widget tests its mesh's.
    const editMesh& unit = sphere->getEditMesh();
    const MATH::ray3<float> local((ray.origin - center) / size, ray.direction);
    MATH::SPATIAL::nodeBox bounds;
    bounds.min = unit.getBBox().min;
    bounds.max = unit.getBBox().max;
    float entry = 0.0f;
    P3 hit;
    unsigned face = 0;
    if (MATH::SPATIAL::rayNodeTest(local.origin, local.direction, 0.0f).hits(bounds, entry) &&
        unit.intersect(local, hit, face))
        hits.emplace_back(this, 0, scaled(hit, size) + center, 0);
}

std::unique_ptr<editMeshNode> polylineControlPointPositionModifier::makeMarkerSphere(const CORE::color& c)
{
    auto node = std::make_unique<editMeshNode>();
    editMesh& m = node->getEditMesh();
    m.makeSphere(16, 16);
    m.setColor(c);
    m.setSmoothShadingDrawing(false);
    m.setWireframeDrawing(false);
    m.computeBBox();
    node->setDisplayMode(node->getDisplayMode());
    // The vertex colours would override the material, and with it the state colour.
    node->colorMaterial.set(RENDERING::RENDERSTATE::colorMaterialstate::CM_OFF,
                            RENDERING::RENDERSTATE::colorMaterialstate::FM_FRONT_AND_BACK);
    return node;
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
