// The plane manipulator: its widgets and sizes, drawing, and what presses, circle and arrow drags and
// scale do to the box, the handles and transform.
#include "engine/editing/manipulators/planeManipulator.h"
#include "engine/renderer/renderingContext.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::MATH::ray3;
namespace MANIP = RIR::MESH::EDITING::MANIPULATOR;
using MANIP::planeManipulator;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

namespace
{

ray3<float> rayOf(const P3& origin, P3 direction)
{
    direction.normalize();
    ray3<float> r;
    r.origin = origin;
    r.direction = direction;
    return r;
}

ray3<float> downAt(float x, float y)
{
    return rayOf(P3(x, y, 5), P3(0, 0, -1));
}

bool near(const P3& a, const P3& b, float tolerance = 1e-4f)
{
    return RIR::MATH::maxDifference(a, b) < tolerance;
}

struct changeCounter
{
    int count = 0;
    void onChange() { ++count; }
    void watch(RIR::SYSTEM::fieldBase& f)
    {
        f.registerEventOnChangeValue(RIR::SYSTEM::makeSharedDelegate<&changeCounter::onChange>(this));
    }
};

// A plane manipulator drawn once, so that its arrows have their meshes.
struct planeScene
{
    planeScene() : context(&render, nullptr)
    {
        manip.render(&context);
        transformChanges.watch(manip.transform);
    }
    bool press(ray3<float> r)
    {
        manip.onMouseDragEnter(0, 0, r);
        return manip.picking;
    }
    void drag(ray3<float> r) { manip.onMouseDrag(0, 0, r); }
    MANIP::globalManipulatorArrow& arrowAlong(const P3& d)
    {
        for (MANIP::globalManipulatorArrow* a : manip.translationArrows)
            if (near(a->direction.cV(), d))
                return *a;
        return *manip.translationArrows.front();
    }

    roveze_test::recordingRenderer render;
    RIR::RENDERING::renderingContext context;
    planeManipulator manip;
    changeCounter transformChanges;
};

} // namespace

TEST(planeManipulator, itsWidgetsAndTheirSizes)
{
    planeManipulator m;
    ASSERT_EQ(m.rotationCircles.size(), 3u);
    ASSERT_EQ(m.translationArrows.size(), 6u);
    ASSERT_EQ(m.planes.size(), 3u);
    ASSERT_NE(m.centerSphere, nullptr);
    ASSERT_NE(m.grid, nullptr);
    EXPECT_EQ(m.getSlavesCount(), 3 + 6 + 3 + 1 + 1 + 1);
    EXPECT_TRUE(m.grid->isConnectTo(&m) && m.managedShape->isConnectTo(&m) && m.planes[2]->isConnectTo(&m));
    EXPECT_EQ(m.managedShape->shapeName, "PLANE_MANIP_SHAPE");
    EXPECT_FALSE(m.managedShape->visible.cV() || m.managedShape->pickable.cV());
    EXPECT_TRUE(m.centerSphere->visible.cV());
    EXPECT_FALSE(m.centerSphere->pickable.cV());
    EXPECT_EQ(m.transform.cV(), M4());

    const float r = std::sqrt(3.0f) / 2.0f;
    const P3 normals[3] = {P3(1, 0, 0), P3(0, 1, 0), P3(0, 0, 1)};
    for (int i = 0; i < 3; ++i)
    {
        const MANIP::manipulatorArc& c = *m.rotationCircles[i];
        EXPECT_NEAR(c.ringRadius, 0.866f, 1e-3f);
        EXPECT_EQ(c.ringNormal, normals[i]);
        EXPECT_EQ(c.shapeMesh->vn(), 0u) << "no grab handle";
        RIR::MESH::editMesh& ring = *c.ringMesh;
        ring.computeBBox();
        EXPECT_NEAR(ring.getBBox().max[i], 0.02f, 1e-4f) << "the ring lies across its normal";
        EXPECT_NEAR(ring.getBBox().max[(i + 1) % 3], r + 0.02f, 1e-3f);
    }
    const RIR::MESH::editMesh& box = *m.managedShape->shapeMesh;
    for (unsigned f = 0; f < 6; ++f)
    {
        EXPECT_EQ(m.translationArrows[f]->direction.cV(), box.fNor(f)) << f;
        EXPECT_NEAR(m.translationArrows[f]->defaultExtent.cV(), 1.039f, 1e-3f);
        EXPECT_NEAR(std::fabs(box.fNor(f).x) + std::fabs(box.fNor(f).y) + std::fabs(box.fNor(f).z), 1.0f, 1e-6f);
        for (unsigned g = 0; g < f; ++g)
            EXPECT_NE(box.fNor(f), box.fNor(g));
    }
    RIR::MESH::editMesh& sphere = *m.centerSphere->shapeMesh;
    sphere.computeBBox();
    EXPECT_NEAR(sphere.getBBox().max.x, 0.13f, 1e-3f);
    EXPECT_NEAR(sphere.getBBox().min.x, -0.13f, 1e-3f);
    EXPECT_TRUE(near(m.planes[0]->plane.normal, P3(0, 0, 1)) || near(m.planes[0]->plane.normal, P3(0, 0, -1)));
    EXPECT_EQ(m.planes[2]->center, P3(0, 0, 0));
}

TEST(planeManipulator, hiddenItRefreshesThePickingStatesAndDrawsNothing)
{
    roveze_test::recordingRenderer render;
    RIR::RENDERING::renderingContext context(&render, nullptr);
    render.setTransformState(M4().setTranslate(1, 2, 3));
    planeManipulator m;
    m.visible.setValue(false);
    m.render(&context);
    EXPECT_EQ(m.getCurrentManipTransformState().world().cV(), M4().setTranslate(1, 2, 3));
    EXPECT_TRUE(m.translationArrows[0]->geometryDirty);
    EXPECT_FALSE(m.grid->built);
    m.visible.setValue(true);
    m.render(&context);
    EXPECT_FALSE(m.translationArrows[0]->geometryDirty);
}

TEST(planeManipulator, pressesOnNeitherACircleNorAnArrowPickNothing)
{
    planeScene s;
    const P3 diagonal(-1, -1, -1);
    P3 unit = diagonal;
    unit.normalize();
    const ray3<float> cases[] = {
        downAt(5, 5),
        // Through the XY plane only.
        downAt(0.5f, 0.5f),
        // Through the centre sphere, clear of the arrows' feet.
        rayOf(P3(0.06f, -0.06f, 0) - unit * 5.0f, diagonal),
    };
    for (const auto& r : cases)
    {
        EXPECT_FALSE(s.press(r)) << r.origin;
        EXPECT_FALSE(s.manip.rotatingCircle || s.manip.translatingArrow);
    }
    s.drag(downAt(0, 0));
    EXPECT_EQ(s.transformChanges.count, 0);
}

TEST(planeManipulator, aQuarterTurnOfTheZCircleTurnsEverythingButThatCircle)
{
    planeScene s;
    const float c = 0.866f / std::sqrt(2.0f);
    ASSERT_TRUE(s.press(downAt(c, c)));
    ASSERT_TRUE(s.manip.rotatingCircle);
    EXPECT_EQ(s.manip.circleIndex, 2u);
    EXPECT_TRUE(near(s.manip.circleGrabPoint, P3(c, c, 0), 1e-3f)) << s.manip.circleGrabPoint;
    RIR::MESH::editMesh grabbedRing;
    grabbedRing.clone(*s.manip.rotationCircles[2]->ringMesh);
    MANIP::globalManipulatorArrow& xArrow = s.arrowAlong(P3(1, 0, 0));
    const int changesBefore = s.transformChanges.count;

    s.drag(downAt(-c, c));
    EXPECT_EQ(s.transformChanges.count, changesBefore + 1);
    EXPECT_TRUE(near(P3(1, 0, 0) * s.manip.transform.cV(), P3(0, 1, 0))) << "a quarter turn about K";
    EXPECT_TRUE(near(P3(0, 0, 1) * s.manip.transform.cV(), P3(0, 0, 1)));
    const RIR::MESH::editMesh& box = *s.manip.managedShape->shapeMesh;
    EXPECT_TRUE(near(box.vPos(1), P3(0.5f, 0.5f, 0.5f))) << "corner (0.5, -0.5, 0.5) turned";
    EXPECT_TRUE(near(s.manip.rotationCircles[0]->ringNormal, P3(0, 1, 0)));
    EXPECT_TRUE(near(s.manip.rotationCircles[1]->ringNormal, P3(-1, 0, 0)));
    RIR::MESH::editMesh recomputed;
    recomputed.clone(*s.manip.rotationCircles[0]->ringMesh);
    recomputed.computeNormalizedFaceNormals();
    recomputed.computeNormalizedVertexNormals();
    for (unsigned v : {0u, 7u, 100u})
        EXPECT_TRUE(near(s.manip.rotationCircles[0]->auxRingMesh->vNor(v), recomputed.vNor(v), 1e-6f)) << v;
    EXPECT_TRUE(near(s.manip.rotationCircles[0]->auxRingMesh->fNor(9), recomputed.fNor(9), 1e-5f));
    EXPECT_EQ(s.manip.rotationCircles[2]->ringNormal, P3(0, 0, 1));
    EXPECT_EQ(s.manip.rotationCircles[2]->ringMesh->vPos(5), grabbedRing.vPos(5)) << "the grabbed one stays";
    const P3 xz = s.manip.planes[1]->plane.normal;
    EXPECT_TRUE(near(xz, P3(1, 0, 0)) || near(xz, P3(-1, 0, 0))) << xz;
    EXPECT_TRUE(near(xArrow.direction.cV(), P3(0, 1, 0)));
    EXPECT_TRUE(xArrow.geometryDirty);

    ray3<float> parallel = rayOf(P3(0, 0, 0), P3(1, 0, 0));
    s.drag(parallel);
    EXPECT_EQ(s.transformChanges.count, changesBefore + 1) << "a ray in the circle's plane does nothing";
    s.manip.onMouseDragLeave(0, 0, parallel);
    EXPECT_FALSE(s.manip.picking);
    s.drag(downAt(c, -c));
    EXPECT_EQ(s.transformChanges.count, changesBefore + 1) << "released";
}

TEST(planeManipulator, anArrowDragMovesEverythingAlongTheArrowOnly)
{
    planeScene s;
    const P3 slant(0, -1, -1);
    ASSERT_TRUE(s.press(rayOf(P3(0.55f, 3, 3), slant)));
    ASSERT_TRUE(s.manip.translatingArrow);
    EXPECT_EQ(s.manip.translationArrows[s.manip.arrowIndex]->direction.cV(), P3(1, 0, 0));
    EXPECT_TRUE(near(s.manip.arrowGrabPoint, P3(0.55f, 0, 0)));
    const int changesBefore = s.transformChanges.count;
    // Across the arrow: the nearest point on its line stays.
    s.drag(rayOf(P3(0.55f, 3, 4), slant));
    EXPECT_EQ(s.transformChanges.count, changesBefore);
    EXPECT_EQ(s.manip.transform.cV(), M4());

    s.drag(rayOf(P3(0.85f, 3, 3), slant));
    EXPECT_EQ(s.transformChanges.count, changesBefore + 1);
    EXPECT_TRUE(near(P3(0, 0, 0) * s.manip.transform.cV(), P3(0.3f, 0, 0)));
    EXPECT_TRUE(near(s.manip.boxCentre(), P3(0.3f, 0, 0)));
    RIR::MESH::editMesh& sphere = *s.manip.centerSphere->shapeMesh;
    P3 sphereCentre;
    sphere.getBarycenter(sphereCentre);
    EXPECT_TRUE(near(sphereCentre, P3(0.3f, 0, 0)));
    for (MANIP::manipulatorArc* c : s.manip.rotationCircles)
        EXPECT_TRUE(near(c->center, P3(0.3f, 0, 0)));
    for (MANIP::manipulatorPlane* p : s.manip.planes)
        EXPECT_TRUE(near(p->center, P3(0.3f, 0, 0)));
    for (MANIP::globalManipulatorArrow* a : s.manip.translationArrows)
        EXPECT_TRUE(near(a->origin.cV(), P3(0.3f, 0, 0)));
}

TEST(planeManipulator, scaleIsUniformByTheLargestFactor)
{
    planeScene s;
    changeCounter extents;
    for (MANIP::globalManipulatorArrow* a : s.manip.translationArrows)
        extents.watch(a->defaultExtent);
    const float headLength = s.manip.translationArrows[0]->headLength.cV();
    s.manip.scale(P3(2, 3, 1));
    EXPECT_EQ(s.transformChanges.count, 1);
    EXPECT_TRUE(near(P3(1, 1, 1) * s.manip.transform.cV(), P3(3, 3, 3)));
    RIR::MESH::editMesh& box = *s.manip.managedShape->shapeMesh;
    box.computeBBox();
    EXPECT_TRUE(near(box.getBBox().max, P3(1.5f, 1.5f, 1.5f)));
    for (MANIP::globalManipulatorArrow* a : s.manip.translationArrows)
    {
        EXPECT_NEAR(a->defaultExtent.cV(), 3.0f * 1.0392305f, 1e-4f);
        EXPECT_EQ(a->origin.cV(), P3(0, 0, 0));
        EXPECT_FLOAT_EQ(a->headLength.cV(), headLength) << "the sizes did not hear of it";
    }
    EXPECT_EQ(extents.count, 0);
    EXPECT_NEAR(s.manip.rotationCircles[1]->ringRadius, 3.0f * 0.8660254f, 1e-4f);
    RIR::MESH::editMesh& sphere = *s.manip.centerSphere->shapeMesh;
    sphere.computeBBox();
    EXPECT_NEAR(sphere.getBBox().max.x, 0.13f, 1e-3f) << "the sphere keeps its size";
}
