#include "spatialFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace RIR::MATH;
using namespace RIR::MATH::SPATIAL;
using namespace roveze_test;

namespace
{

using facePlane = facePlaneIntersectionFunctor<triMeshFaceWrapOf<soup>>;
using faceBox = faceBoxIntersectionFunctor<triMeshFaceWrapOf<soup>>;
using faceCapsule = faceCapsuleIntersectionFunctor<triMeshFaceWrapOf<soup>>;

nodeBox makeBox(const P3& min, const P3& max)
{
    nodeBox b;
    b.min = min;
    b.max = max;
    return b;
}

P3 unit(P3 p)
{
    p.normalize();
    return p;
}

} // namespace

TEST(planeQueries, facesMatchBruteForce)
{
    soup s = randomSoup(3000, 10.0f, 14u);
    faceTree f(&s);
    ASSERT_TRUE(f.constructUsingBBox(40));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> dir(-1, 1), off(-8, 8);
    unsigned total = 0;
    for (int i = 0; i < 200; ++i)
    {
        const plane3<float> plane(unit(P3(dir(rng), dir(rng), dir(rng))), off(rng));
        const auto want = treeOrderFilter(f, [&](unsigned e) { return facePlane()(f.faceWrap, e, plane); });
        std::vector<unsigned> got{3};
        EXPECT_EQ(f.getElementsIntersectedFromPlane(plane, got), want.size());
        EXPECT_EQ(got, want);
        total += unsigned(want.size());
    }
    EXPECT_GT(total, 1000u);
}

TEST(planeQueries, aFlatRegionCutAtItsOwnPlaneKeepsEveryElement)
{
    // A vertex tree over a flat grid has leaf boxes of no thickness: all their diagonals lie in
    // the plane of the grid.
    soup s = grid(20, 20, 2.0f);
    vertTree v(&s);
    faceTree f(&s);
    ASSERT_TRUE(v.construct(4));
    ASSERT_TRUE(f.constructUsingBBox(4));
    const plane3<float> own(P3(0, 0, 1), 2.0f);
    std::vector<unsigned> got;
    EXPECT_EQ(v.getElementsIntersectedFromPlane(own, got), s.vn());
    EXPECT_EQ(f.getElementsIntersectedFromPlane(own, got), s.fn());
    // A vertical plane through a grid column finds that column only.
    const plane3<float> column(P3(1, 0, 0), 7.0f);
    EXPECT_EQ(v.getElementsIntersectedFromPlane(column, got), 21u);
    for (unsigned e : got)
        EXPECT_EQ(s.positions[e].x, 7.0f);
    // Just beside the flat region nothing is cut.
    EXPECT_EQ(v.getElementsIntersectedFromPlane(plane3<float>(P3(0, 0, 1), 2.001f), got), 0u);
    EXPECT_EQ(v.getLeavesIntersectedFromPlane(plane3<float>(P3(0, 0, 1), 2.001f), got), 0u);
}

TEST(planeQueries, nodeTestOnCornersFacesAndDiagonals)
{
    const nodeBox cube = makeBox(P3(0, 0, 0), P3(1, 1, 1));
    struct Case
    {
        const char* name;
        plane3<float> plane;
        nodeBox box;
        bool passes;
    } cases[] = {
        {"through one corner", plane3<float>(unit(P3(1, 1, 1)), 0.0f), cube, true},
        {"through the far corner", plane3<float>(unit(P3(1, 1, 1)), std::sqrt(3.0f) - 1e-6f), cube, true},
        {"parallel to a face, inside", plane3<float>(P3(0, 0, 1), 0.5f), cube, true},
        {"parallel to a face, outside", plane3<float>(P3(0, 0, 1), 1.5f), cube, false},
        {"beyond a corner", plane3<float>(unit(P3(1, 1, 1)), -0.01f), cube, false},
        {"flat box in the plane", plane3<float>(P3(0, 0, 1), 3.0f), makeBox(P3(0, 0, 3), P3(1, 1, 3)), true},
        {"flat box beside the plane", plane3<float>(P3(0, 0, 1), 3.5f), makeBox(P3(0, 0, 3), P3(1, 1, 3)),
         false},
        {"flat box within the tolerance", plane3<float>(P3(0, 0, 1), 1e-7f),
         makeBox(P3(0, 0, 0), P3(1, 1, 0)), true},
        {"a point box on the plane", plane3<float>(unit(P3(1, 2, 3)), 0.0f),
         makeBox(P3(0, 0, 0), P3(0, 0, 0)), true},
    };
    for (const auto& k : cases)
        EXPECT_EQ(planeNodeTest{k.plane}(k.box), k.passes) << k.name;
}

TEST(planeQueries, elementTestsAreExactForVerticesAndTouchingForFaces)
{
    soup s;
    s.addVertex(P3(1, 2, 3));
    s.addVertex(P3(1, 2, std::nextafter(3.0f, 4.0f)));
    s.addTriangle(P3(0, 0, 3), P3(1, 0, 4), P3(0, 1, 5)); // one corner on z = 3
    vertTree v(&s);
    faceTree f(&s);
    ASSERT_TRUE(v.construct(40));
    ASSERT_TRUE(f.constructUsingBBox(40));
    const plane3<float> z3(P3(0, 0, 1), 3.0f);
    std::vector<unsigned> got;
    v.getElementsIntersectedFromPlane(z3, got);
    EXPECT_EQ(got, (std::vector<unsigned>{0, 2})) << "one step off the plane is not on it";
    EXPECT_EQ(f.getElementsIntersectedFromPlane(z3, got), 1u);
    EXPECT_EQ(f.getElementsIntersectedFromPlane(plane3<float>(P3(0, 0, 1), 2.9f), got), 0u);
}

TEST(boxQueries, matchBruteForce)
{
    soup s = randomSoup(3000, 10.0f, 15u);
    faceTree f(&s);
    vertTree v(&s);
    ASSERT_TRUE(f.constructUsingBBox(40));
    ASSERT_TRUE(v.construct(40));
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> at(-11, 11), size(0, 6);
    unsigned total = 0;
    for (int i = 0; i < 200; ++i)
    {
        const P3 lo(at(rng), at(rng), at(rng));
        const axisAlignedBox3<float> box(lo, lo + P3(size(rng), size(rng), size(rng)));
        const auto wantF = treeOrderFilter(f, [&](unsigned e) { return faceBox()(f.faceWrap, e, box); });
        const auto wantV = treeOrderFilter(v, [&](unsigned e) { return boxHolds(box, s.positions[e]); });
        std::vector<unsigned> got{5};
        EXPECT_EQ(f.getElementsInBox(box, got), wantF.size());
        EXPECT_EQ(got, wantF);
        EXPECT_EQ(f.getNumElementsInBox(box), wantF.size());
        EXPECT_EQ(v.getElementsInBox(box, got), wantV.size());
        EXPECT_EQ(got, wantV);
        std::vector<unsigned> leaves;
        EXPECT_EQ(v.getLeavesInBox(box, leaves), v.getNumLeavesInBox(box));
        total += unsigned(wantF.size() + wantV.size());
    }
    EXPECT_GT(total, 1000u);
}

TEST(boxQueries, touchingBoxesDoNotOverlapButInclusiveElementsCount)
{
    soup pair;
    pair.addVertex(P3(0, 0, 0));
    pair.addVertex(P3(1, 1, 1));
    vertTree v(&pair);
    ASSERT_TRUE(v.construct(2)); // one leaf, box [0, 1]^3
    std::vector<unsigned> got;
    // Sharing only the face x = 1 with the leaf box: the leaf is not collected, although the
    // vertex (1, 1, 1) lies on the query box.
    EXPECT_EQ(v.getElementsInBox(axisAlignedBox3<float>(P3(1, -1, -1), P3(2, 2, 2)), got), 0u);
    EXPECT_EQ(v.getNumLeavesInBox(axisAlignedBox3<float>(P3(1, -1, -1), P3(2, 2, 2))), 0u);
    // Overlapping the leaf: the vertex on the query box's face is inside.
    EXPECT_EQ(v.getElementsInBox(axisAlignedBox3<float>(P3(0.5f, 0.5f, 0.5f), P3(1, 1, 1)), got), 1u);
    EXPECT_EQ(got, std::vector<unsigned>{1});

    soup longFace;
    longFace.addTriangle(P3(-5, 0.5f, 0.5f), P3(5, 0.4f, 0.5f), P3(5, 0.6f, 0.6f));
    faceTree f(&longFace);
    ASSERT_TRUE(f.constructUsingBBox(40));
    // The face crosses the box with every corner outside it.
    EXPECT_EQ(f.getElementsInBox(axisAlignedBox3<float>(P3(-1, 0, 0), P3(1, 1, 1)), got), 0u);
    EXPECT_EQ(f.getElementsInBox(axisAlignedBox3<float>(P3(4, 0, 0), P3(6, 1, 1)), got), 1u);
}

TEST(capsuleQueries, matchBruteForceAndRadiusZeroNeedsContact)
{
    soup s = randomSoup(3000, 10.0f, 16u);
    faceTree f(&s);
    ASSERT_TRUE(f.constructUsingBBox(40));
    std::mt19937 rng(10);
    std::uniform_real_distribution<float> at(-11, 11), radius(0, 2);
    unsigned total = 0;
    for (int i = 0; i < 200; ++i)
    {
        const capsule3<float> c(segment3<float>(P3(at(rng), at(rng), at(rng)), P3(at(rng), at(rng), at(rng))),
                                i % 5 == 0 ? 0.0f : radius(rng));
        P3 unused;
        const auto want =
            treeOrderFilter(f, [&](unsigned e) { return faceCapsule()(f.faceWrap, e, c, unused); });
        std::vector<unsigned> got{9};
        EXPECT_EQ(f.getElementsInCapsule(c, got), want.size());
        EXPECT_EQ(got, want);
        total += unsigned(want.size());
    }
    EXPECT_GT(total, 200u);

    soup one;
    one.addTriangle(P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0));
    faceTree t(&one);
    ASSERT_TRUE(t.constructUsingBBox(1));
    std::vector<unsigned> got;
    EXPECT_EQ(t.getElementsInCapsule(
                  capsule3<float>(segment3<float>(P3(0.2f, 0.2f, -1), P3(0.2f, 0.2f, 1)), 0), got),
              1u);
    EXPECT_EQ(t.getElementsInCapsule(
                  capsule3<float>(segment3<float>(P3(0.2f, 0.2f, 0.1f), P3(0.2f, 0.2f, 1)), 0), got),
              0u);
}

TEST(regionQueries, everyFormMarksTheNodesItVisits)
{
    soup s = randomSoup(800, 10.0f, 18u);
    faceTree f(&s);
    ASSERT_TRUE(f.constructUsingBBox(8));
    const plane3<float> plane(unit(P3(1, 0.2f, 0.1f)), 1.0f);
    const axisAlignedBox3<float> box(P3(-3, -3, -3), P3(2, 4, 1));
    const capsule3<float> capsule(segment3<float>(P3(-9, 0, 0), P3(9, 1, 0)), 1.0f);
    std::vector<unsigned> list;
    const unsigned planeReach = reachableCount(f.tree.root, planeNodeTest{plane});
    const unsigned boxReach = reachableCount(f.tree.root, boxNodeTest{box});
    const unsigned capsuleReach = reachableCount(f.tree.root, capsuleNodeTest{capsule});
    ASSERT_GT(boxReach, 3u);
    auto marks = [&](auto&& run)
    {
        clearVisitMarks(f.tree.root);
        run();
        return visitedCount(f.tree.root);
    };
    EXPECT_EQ(marks([&] { f.getLeavesIntersectedFromPlane(plane, list); }), planeReach);
    EXPECT_EQ(marks([&] { f.getElementsIntersectedFromPlane(plane, list); }), planeReach);
    EXPECT_EQ(marks([&] { f.getLeavesInBox(box, list); }), boxReach);
    EXPECT_EQ(marks([&] { f.getElementsInBox(box, list); }), boxReach);
    EXPECT_EQ(marks([&] { f.getNumLeavesInBox(box); }), boxReach);
    EXPECT_EQ(marks([&] { f.getNumElementsInBox(box); }), boxReach);
    EXPECT_EQ(marks([&] { f.getElementsInCapsule(capsule, list); }), capsuleReach);
}
