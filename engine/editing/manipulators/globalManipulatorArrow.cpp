#include "engine/editing/manipulators/globalManipulatorArrow.h"

#include "engine/renderer/geometryStates.h"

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

// Render data, tree, unit normals and box of a rebuilt part.
void finishPart(editMeshNode& part)
{
    editMesh& m = part.getEditMesh();
    m.invalidateAllRenderFlags();
    m.computeVABBTree(40);
    m.computeNormalizedFaceNormals();
    m.computeNormalizedVertexNormals();
    part.setFaceNormalsAreUpdated(true);
    part.setVertexNormalsAreUpdated(true);
    m.computeBBox();
    part.invalidateRenderData();
}

void turnVertices(editMesh& m, const MATH::quaternion<float>& q)
{
    for (unsigned v = 0; v < m.vn(); ++v)
        m.vPos(v) = q.rotate(m.vPos(v));
}

} // namespace

globalManipulatorArrow::globalManipulatorArrow(const P3& o, const P3& d, float extent, const CORE::color& c)
    : globalManipulatorArrow(o, d, extent, c, c, c)
{
}

globalManipulatorArrow::globalManipulatorArrow(const P3& o, const P3& d, float extent, const CORE::color& c1,
                                               const CORE::color& c2)
    : globalManipulatorArrow(o, d, extent, c1, c2, c2)
{
}

globalManipulatorArrow::globalManipulatorArrow(const P3& o, const P3& d, float extent, const CORE::color& c1,
                                               const CORE::color& c2, const CORE::color& c3)
{
    origin.V() = o;
    direction.V() = d;
    storeSizes(extent);
    headColor.V() = bodyColor.V() = c1;
    headPickedColor.V() = bodyPickedColor.V() = c2;
    headHighlightColor.V() = bodyHighlightColor.V() = c3;
    defaultExtent.V() = extent;
    init();
}

globalManipulatorArrow::~globalManipulatorArrow()
{
    head.reset();
    body.reset();
}

void globalManipulatorArrow::storeSizes(float e)
{
    headRadius.V() = 0.15f * e;
    bodyRadius.V() = 0.05f * e;
    headLength.V() = 0.3f * e;
    bodyLength.V() = 0.4f * e;
}

void globalManipulatorArrow::init()
{
    geometryDirty = true;
    body = std::make_unique<editMeshNode>();
    head = std::make_unique<editMeshNode>();
    body->setDisplayMode(body->getDisplayMode());
    head->setDisplayMode(head->getDisplayMode());
    SYSTEM::fieldBase* watched[] = {&headColor, &headPickedColor, &headHighlightColor, &headDisabledColor,
                                    &bodyColor, &bodyPickedColor, &bodyHighlightColor, &bodyDisabledColor,
                                    &origin,    &direction,       &headLength,         &bodyLength};
    for (SYSTEM::fieldBase* f : watched)
        f->registerEventOnChangeValue(
            SYSTEM::makeSharedDelegate<&globalManipulatorArrow::onOriginValueChange>(this));
    head->colorMaterial.mode = RENDERING::RENDERSTATE::colorMaterialstate::CM_OFF;
    defaultExtent.registerEventOnChangeValue(
        SYSTEM::makeSharedDelegate<&globalManipulatorArrow::onDefaultExtentValueChange>(this));
}

void globalManipulatorArrow::onOriginValueChange()
{
    geometryDirty = true;
}

void globalManipulatorArrow::onDefaultExtentValueChange()
{
    storeSizes(defaultExtent.cV());
    geometryDirty = true;
}

MATH::line3<float> globalManipulatorArrow::getDirectionLine() const
{
    MATH::line3<float> line;
    line.origin = origin.cV();
    line.direction = direction.cV();
    return line;
}

bool globalManipulatorArrow::pointNearestTo(const MATH::ray3<float>& ray, P3& out) const
{
    return closestPointToRay(getDirectionLine(), ray, out);
}

bool globalManipulatorArrow::dragStep(const MATH::ray3<float>& ray, P3& grab, P3& step, P3* motion) const
{
    P3 p;
    if (!pointNearestTo(ray, p))
        return false;
    const P3 d = direction.cV(), moved = p - grab;
    step = d * (moved * d);
    if (motion)
        *motion = moved;
    grab = p;
    return true;
}

void globalManipulatorArrow::shiftOrigin(const P3& v)
{
    origin.V() += v;
    geometryDirty = true;
}

void globalManipulatorArrow::update(RENDERING::renderingContext* context,
                                    SYSTEM::updateContext* updateContext)
{
    editableObject::update(context, updateContext);
}

void globalManipulatorArrow::updateGeom()
{
    P3 d = direction.cV();
    d.normalize();
    MATH::quaternion<float> q;
    q.align(P3(0, 1, 0), d);
    const P3 o = origin.cV(), stored = direction.cV();
    const float bl = bodyLength.cV(), hl = headLength.cV();

    editMesh& b = body->getEditMesh();
    b.makeCylinder(16, 1);
    b.scale(P3(bodyRadius.cV(), bl, bodyRadius.cV()));
    turnVertices(b, q);
    b.setColor(color.cV());
    b.translate(o + stored * (0.5f * bl));
    finishPart(*body);

    editMesh& h = head->getEditMesh();
    h.makeCone(16, 0, 1, 0);
    h.scale(P3(headRadius.cV(), hl, headRadius.cV()));
    turnVertices(h, q);
    h.translate(o + stored * (0.5f * hl + bl));
    finishPart(*head);
    geometryDirty = false;
}

void globalManipulatorArrow::render(RENDERING::renderingContext* context)
{
    if (context && isVisible())
    {
        RENDERING::RENDERSTATE::materialstate headMaterial, bodyMaterial;
        material.clone(headMaterial);
        material.clone(bodyMaterial);
        for (editMeshNode* part : {head.get(), body.get()})
            part->cullState.set(true, RENDERING::RENDERSTATE::cullstate::FF_CCW);
        const SYSTEM::field<CORE::color>* pair[2] = {&headColor, &bodyColor};
        if (picked.cV())
            pair[0] = &headPickedColor, pair[1] = &bodyPickedColor;
        else if (highlighted.cV())
            pair[0] = &headHighlightColor, pair[1] = &bodyHighlightColor;
        else if (!pickable.cV())
            pair[0] = &headDisabledColor, pair[1] = &bodyDisabledColor;
        headMaterial.frontDiffuse.setValue(pair[0]->cV());
        bodyMaterial.frontDiffuse.setValue(pair[1]->cV());
        if (geometryDirty)
            updateGeom();
        head->setMaterial(headMaterial);
        body->setMaterial(bodyMaterial);
        head->render(context);
        body->render(context);
    }
    editableObject::render(context);
}

void globalManipulatorArrow::intersectRay(const MATH::ray3<float>& ray, std::vector<hitPoint>& hits)
{
    if (!beginShapeHitTest())
        return;
    P3 headPoint, bodyPoint;
    const bool headHit = intersectMesh(head->getEditMesh(), ray, headPoint);
    const bool bodyHit = intersectMesh(body->getEditMesh(), ray, bodyPoint);
    if (!headHit && !bodyHit)
        return;
    P3 point = headHit ? headPoint : bodyPoint;
    if (headHit && bodyHit &&
        (headPoint - ray.origin).squaredLength() > (bodyPoint - ray.origin).squaredLength())
        point = bodyPoint;
    hits.emplace_back(this, operation, point, 0);
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
