#include "nodeFixtures.h"

#include "engine/geometry/plane3.h"
#include "engine/geometry/ray3.h"
#include "engine/geometry/sphere3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

using RIR::MESH::EDITING::editMeshNode;
using roveze_test::triangleGrid;
using roveze_test::unitSquare;
using P3 = RIR::MATH::point3<float>;
using ray = RIR::MATH::ray3<float>;

TEST(editMeshNodeQueries, aPickOnATranslatedNodeHitsWhereTheMeshIsShown)
{
    editMeshNode n;
    unitSquare(n);
    RIR::MATH::matrix4<float> t;
    t(3, 0) = 10; // shown at x in [10, 11]
    n.setTransformMatrix(t);
    P3 hit;
    unsigned face = 99;
    ASSERT_TRUE(n.getRayIntersect(ray(P3(10.75f, 0.25f, 5), P3(0, 0, -1)), hit, face));
    EXPECT_NEAR(hit.x, 0.75f, 1e-5f) << "reported in the mesh's own coordinates";
    EXPECT_NEAR(hit.y, 0.25f, 1e-5f);
    EXPECT_EQ(face, 0u);
    EXPECT_FALSE(n.getRayIntersect(ray(P3(0.5f, 0.5f, 5), P3(0, 0, -1)), hit))
        << "where the untransformed mesh would lie, nothing is shown";
}

TEST(editMeshNodeQueries, aWindowPickBeforeAnyFrameFails)
{
    editMeshNode n;
    unitSquare(n);
    P3 hit;
    EXPECT_FALSE(n.getRayIntersect(5, 5, hit)) << "the viewport snapshot is empty";
}

TEST(editMeshNodeQueries, sphereQueriesSkipDeletedFacesAndReportEachOnce)
{
    editMeshNode n;
    triangleGrid(n, 4, 4);
    n.deleteFace(0);
    std::vector<unsigned> faces{77};
    ASSERT_TRUE(n.getSphereIntersect(RIR::MATH::sphere3<float>(P3(0.2f, 0.2f, 0), 0.3f), faces));
    EXPECT_EQ(faces, std::vector<unsigned>{1});
    EXPECT_FALSE(n.getSphereIntersect(RIR::MATH::sphere3<float>(P3(50, 50, 50), 1), faces));
    EXPECT_TRUE(faces.empty());

    editMeshNode out;
    unitSquare(out);
    EXPECT_FALSE(n.getSphereIntersect(RIR::MATH::sphere3<float>(P3(50, 50, 50), 1), &out));
    EXPECT_EQ(out.fn(), 2u) << "a miss leaves the target alone";
    ASSERT_TRUE(n.getSphereIntersect(RIR::MATH::sphere3<float>(P3(2, 2, 0), 0.1f), &out));
    EXPECT_EQ(out.fn(), 6u) << "the six triangles around the grid vertex (2, 2)";
    EXPECT_EQ(out.vn(), 7u);
}

TEST(editMeshNodeQueries, planeCutsAppendOneSegmentPerFace)
{
    editMeshNode n;
    triangleGrid(n, 2, 1);
    std::vector<std::pair<P3, P3>> segments;
    ASSERT_TRUE(n.getPlaneIntersect(RIR::MATH::plane3<float>(P3(1, 0, 0), 0.5f), segments));
    EXPECT_EQ(segments.size(), 2u);
    for (const auto& s : segments)
    {
        EXPECT_NEAR(s.first.x, 0.5f, 1e-5f);
        EXPECT_NEAR(s.second.x, 0.5f, 1e-5f);
    }
    EXPECT_TRUE(n.getPlaneIntersect(RIR::MATH::plane3<float>(P3(1, 0, 0), 50), segments))
        << "earlier segments are kept";
    EXPECT_EQ(segments.size(), 2u);
    editMeshNode empty;
    std::vector<std::pair<P3, P3>> none;
    EXPECT_FALSE(empty.getPlaneIntersect(RIR::MATH::plane3<float>(P3(1, 0, 0), 0.5f), none));
}

TEST(editMeshNodeQueries, theNearestPointNeverLiesOnADeletedFace)
{
    editMeshNode n;
    // A unit square at z = 0 and a second, deleted one just above the query point.
    unitSquare(n);
    const unsigned b = n.vn();
    n.addVertex(0, 0, 1);
    n.addVertex(1, 0, 1);
    n.addVertex(1, 1, 1);
    n.addTriFace(b, b + 1, b + 2);
    n.checkState();
    n.deleteFace(2);
    float d = 0;
    P3 c;
    unsigned face = 99;
    const P3 q(0.7f, 0.2f, 0.9f);
    ASSERT_TRUE(n.getClosestPoint(q, 5.0f, d, c, face));
    EXPECT_EQ(face, 0u);
    EXPECT_NEAR(d, 0.9f, 1e-5f);
    unsigned vertex = 99;
    P3 at;
    ASSERT_TRUE(n.getClosestVertex(q, 5.0f, d, at, vertex));
    EXPECT_EQ(vertex, 1u) << "a corner of the live face, not of the deleted one above";
    editMeshNode empty;
    EXPECT_FALSE(empty.getClosestPoint(q, 5.0f, d, c, face));
}

TEST(editMeshNodeQueries, backFacesAreThoseProjectedClockwise)
{
    editMeshNode n;
    unitSquare(n);
    n.addTriFace(0, 2, 1);
    n.addTriFace(0, 0, 0);
    using RIR::RENDERING::RENDERSTATE::viewportstate;
    viewportstate vp(0, 0, 100, 100, false, viewportstate::VIEWPORT_AS_DEFINED);
    vp.computeSize(vp);
    RIR::RENDERING::cameraState camera;
    RIR::RENDERING::transformState transform;
    EXPECT_FALSE(n.isABackFace(0, vp, camera, transform));
    EXPECT_TRUE(n.isABackFace(2, vp, camera, transform));
    EXPECT_FALSE(n.isABackFace(3, vp, camera, transform)) << "a zero-area projection";
}

// The pass over the faces finds, in face order, the faces the tree's sphere query finds, a deleted one left
// out, for spheres round corners, between them and beyond the mesh.
TEST(editMeshNodeQueries, theSphereQueryWithoutATreeFindsWhatTheTreeFinds)
{
    editMeshNode n;
    triangleGrid(n, 12, 9);
    n.deleteFace(40);
    const RIR::MATH::sphere3<float> spheres[] = {{P3(0.2f, 0.2f, 0), 0.3f},  {P3(5, 4, 0.5f), 2.2f},
                                                 {P3(6.5f, 3.5f, 0), 0.6f}, {P3(6.5f, 3.5f, 0), 0.2f},
                                                 {P3(3, 3, 0), 0.0f},        {P3(50, 50, 50), 1}};
    for (const RIR::MATH::sphere3<float>& s : spheres)
    {
        std::vector<unsigned> withTree{77}, without{77};
        EXPECT_EQ(n.getSphereIntersectWithoutTree(s, without), n.getSphereIntersect(s, withTree));
        std::sort(withTree.begin(), withTree.end());
        EXPECT_EQ(without, withTree) << s.center.x << " " << s.radius;
    }
}
