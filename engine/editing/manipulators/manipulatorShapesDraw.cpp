// Drawing of the shapes and the moves of sphere, arc (its ring) and plane.
#include "engine/editing/manipulators/manipulatorShapes.h"

#include "engine/math/matrix3.h"
#include "engine/renderer/geometryStates.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderingContext.h"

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

const unsigned TREE_LEAF_SIZE = 40;

void recomputeNormals(editMesh& m)
{
    m.computeNormalizedFaceNormals();
    m.computeNormalizedVertexNormals();
}

P3 rotatedAbout(const MATH::quaternion<float>& q, const P3& p, const P3& centre)
{
    return q.rotate(p - centre) + centre;
}

} // namespace

float largestScaleComponent(const P3& s)
{
    const float zy = s.z > s.y ? s.z : s.y;
    return s.x >= zy ? s.x : zy;
}

void markMoved(editMesh& m)
{
    m.setBBoxStale();
    m.invalidateAllRenderFlags();
    m.computeVABBTree(TREE_LEAF_SIZE);
}

// Drawing ----------------------------------------------------------------------------------------------

void manipulatorCube::render(RENDERING::renderingContext* context)
{
    if (context && visible.cV())
        renderShapeIn(context, stateColor(false));
}

void manipulatorPlane::render(RENDERING::renderingContext* context)
{
    if (context && visible.cV())
        renderShapeIn(context, stateColor(false));
}

void manipulatorSphere::render(RENDERING::renderingContext* context)
{
    if (!context || !visible.cV())
        return;
    // The vertex colours would override the material, and with it the state colour.
    shape.colorMaterial.set(RENDERING::RENDERSTATE::colorMaterialstate::CM_OFF,
                            RENDERING::RENDERSTATE::colorMaterialstate::FM_FRONT_AND_BACK);
    renderShapeIn(context, stateColor(true));
}

void manipulatorArc::render(RENDERING::renderingContext* context)
{
    if (!context || !visible.cV())
        return;
    ring.cullState.set(true, RENDERING::RENDERSTATE::cullstate::FF_CCW);
    ring.colorMaterial.set(RENDERING::RENDERSTATE::colorMaterialstate::CM_OFF,
                           RENDERING::RENDERSTATE::colorMaterialstate::FM_FRONT_AND_BACK);
    const CORE::color c = stateColor(true), none(0, 0, 0, 0);
    RENDERING::RENDERSTATE::materialstate drawn;
    material.clone(drawn);
    drawn.set(drawn.frontEmissive.cV(), none, c, c, 0.0f, drawn.backEmissive.cV(), none, c, c, 0.0f);
    ring.setMaterial(drawn);
    ring.render(context);
}

void manipulatorArrow::render(RENDERING::renderingContext* context)
{
    if (!context || !visible.cV())
        return;
    RENDERING::RENDERSTATE::cullstate culling(true, RENDERING::RENDERSTATE::cullstate::FF_CCW);
    context->renderStateStack->pushState(culling.renderStateId(), &culling, true);
    (highlighted.cV() ? auxShapeMesh : shapeMesh)->renderChunks(context);
    context->renderStateStack->popState(culling.renderStateId(), true);
}

void manipulatorLine::render(RENDERING::renderingContext* context)
{
    if (!context || !visible.cV())
        return;
    shapeMesh->renderChunks(context);
    manipulatorWidget::render(context);
}

// Sphere moves -----------------------------------------------------------------------------------------

void manipulatorSphere::translate(const P3& v)
{
    for (editMesh* m : {shapeMesh, auxShapeMesh})
    {
        m->translate(v);
        m->computeVABBTree(TREE_LEAF_SIZE);
    }
    center += v;
}

void manipulatorSphere::scale(const P3& s)
{
    const float k = largestScaleComponent(s);
    for (editMesh* m : {shapeMesh, auxShapeMesh})
    {
        m->scale(center, P3(k, k, k));
        m->computeVABBTree(TREE_LEAF_SIZE);
        recomputeNormals(*m);
    }
    size *= k;
}

// Ring moves -------------------------------------------------------------------------------------------

void manipulatorArc::translate(const P3& v)
{
    for (editMesh* m : {ringMesh, auxRingMesh})
    {
        m->translate(v);
        m->computeVABBTree(TREE_LEAF_SIZE);
    }
    center += v;
}

void manipulatorArc::rotate(const MATH::quaternion<float>& q)
{
    MATH::matrix3<float> r;
    q.toRotationMatrix(r);
    for (unsigned i = 0; i < ringMesh->vn(); ++i)
    {
        const P3 p = r * (ringMesh->vPos(i) - center) + center;
        ringMesh->vPos(i) = p;
        if (i < auxRingMesh->vn())
            auxRingMesh->vPos(i) = p;
    }
    ringNormal = r * ringNormal;
    ringNormal.normalize();
    recomputeNormals(*ringMesh);
    // The auxiliary ring is a copy of the ring: its normals are the ring's, unless its shape differs.
    if (auxRingMesh->vn() == ringMesh->vn() && auxRingMesh->fn() == ringMesh->fn())
    {
        for (unsigned i = 0; i < ringMesh->vn(); ++i)
            auxRingMesh->vNor(i) = ringMesh->vNor(i);
        for (unsigned f = 0; f < ringMesh->fn(); ++f)
            auxRingMesh->fNor(f) = ringMesh->fNor(f);
    }
    else
        recomputeNormals(*auxRingMesh);
    markMoved(*ringMesh);
    markMoved(*auxRingMesh);
}

void manipulatorArc::scale(const P3& s)
{
    const float k = largestScaleComponent(s);
    for (editMesh* m : {ringMesh, auxRingMesh})
    {
        m->scale(center, P3(k, k, k));
        m->computeVABBTree(TREE_LEAF_SIZE);
        recomputeNormals(*m);
    }
    tubeRadius *= k;
    ringRadius *= k;
}

void manipulatorArc::applyMatrix(const MATH::matrix4<float>& m)
{
    for (editMesh* r : {ringMesh, auxRingMesh})
    {
        r->transform(m);
        r->computeVABBTree(TREE_LEAF_SIZE);
    }
    center = center * m;
    P3 n = ringNormal;
    n.normalize();
    ringNormal = n * m;
    ringNormal.normalize();
}

// Plane moves ------------------------------------------------------------------------------------------

void manipulatorPlane::pointsToMeshes()
{
    for (editMesh* m : {shapeMesh, auxShapeMesh})
    {
        for (unsigned i = 0; i < points.size() && i < m->vn(); ++i)
            m->vPos(i) = points[i].position;
        markMoved(*m);
    }
}

void manipulatorPlane::translate(const P3& v)
{
    for (widgetPoint& p : points)
        p.position += v;
    refitPlane();
    shapeMesh->translate(v);
    auxShapeMesh->translate(v);
    center += v;
}

void manipulatorPlane::rotate(const MATH::quaternion<float>& q)
{
    for (widgetPoint& p : points)
        p.position = rotatedAbout(q, p.position, center);
    pointsToMeshes();
    refitPlane();
}

void manipulatorPlane::scale(const P3& s)
{
    const float k = largestScaleComponent(s);
    for (editMesh* m : {shapeMesh, auxShapeMesh})
        m->scale(center, P3(k, k, k));
    for (unsigned i = 0; i < points.size() && i < shapeMesh->vn(); ++i)
        points[i].position = shapeMesh->vPos(i);
    refitPlane();
    for (editMesh* m : {shapeMesh, auxShapeMesh})
    {
        recomputeNormals(*m);
        m->computeVABBTree(TREE_LEAF_SIZE);
    }
}

void manipulatorPlane::applyMatrix(const MATH::matrix4<float>& m)
{
    center = center * m;
    for (widgetPoint& p : points)
        p.position = p.position * m;
    pointsToMeshes();
    refitPlane();
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
