#include "spatialFixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace RIR::MATH;
using namespace RIR::MATH::SPATIAL;
using namespace roveze_test;

namespace
{

// Every count the interface answers, for one index.
std::vector<unsigned> allCounts(spatialIndexingInterface<float>& q)
{
    using M4 = matrix4<float>;
    const M4 I = M4::IDENTITY();
    const point4<float> vp(0, 0, 100, 100);
    const ray3<float> ray(P3(0.5f, 0.5f, -5), P3(0, 0, 1));
    const sphere3<float> ball(P3(0.5f, 0.5f, 0), 2);
    const plane3<float> plane(P3(0, 0, 1), 0);
    const axisAlignedBox3<float> box(P3(-1, -1, -1), P3(2, 2, 2));
    float unused = 0;
    std::vector<unsigned> l;
    std::vector<P3> points;
    return {
        q.getLeavesIntersectedFromRay(ray, unused, l),
        q.getElementsIntersectedFromRay(ray, points, l),
        q.getLeavesIntersectedFromRayWithTickness(ray, 1, unused, l),
        q.getElementsIntersectedFromRayWithTickness(ray, 1, points, l),
        q.getLeavesInBox2D(0, 0, 100, 100, I, I, I, vp, l),
        q.getLeavesInRect(0, 0, 100, 100, I, I, I, vp, l),
        q.getElementsInBox2D(0, 0, 100, 100, I, I, I, vp, l),
        q.getElementsInRect(0, 0, 100, 100, I, I, I, vp, l),
        q.getLeavesInCircle(50, 50, 80, I, I, I, vp, l),
        q.getElementsInCircle(50, 50, 80, I, I, I, vp, l),
        q.getLeavesInSphere(0.5f, 0.5f, 0, 2, l),
        q.getLeavesInSphere(ball, l),
        q.getElementsInSphere(0.5f, 0.5f, 0, 2, l),
        q.getElementsInSphere(ball, l),
        q.getLeavesIntersectedFromPlane(plane, l),
        q.getElementsIntersectedFromPlane(plane, l),
        q.getLeavesInBox(box, l),
        q.getElementsInBox(box, l),
        q.getNumLeavesIntersectedFromRay(ray),
        q.getNumLeavesIntersectedFromRayWithTickness(ray, 1),
        q.getNumLeavesInBox2D(0, 0, 100, 100, I, I, I, vp),
        q.getNumLeavesInRect(0, 0, 100, 100, I, I, I, vp),
        q.getNumLeavesInCircle(50, 50, 80, I, I, I, vp),
        q.getNumLeavesInSphere(0.5f, 0.5f, 0, 2),
        q.getNumLeavesInSphere(ball),
        q.getNumLeavesInBox(box),
        q.getNumElementsIntersectedFromRay(ray),
        q.getNumElementsIntersectedFromRayWithTickness(ray, 1),
        q.getNumElementsInBox2D(0, 0, 100, 100, I, I, I, vp),
        q.getNumElementsInRect(0, 0, 100, 100, I, I, I, vp),
        q.getNumElementsInCircle(50, 50, 80, I, I, I, vp),
        q.getNumElementsInSphere(0.5f, 0.5f, 0, 2),
        q.getNumElementsInSphere(ball),
        q.getNumElementsInBox(box),
        q.getLeaves(l),
    };
}

} // namespace

TEST(spatialIndexingInterface, anUnbuiltIndexFindsNothing)
{
    soup s = grid(1, 1);
    faceTree f(&s);
    vertTree v(&s);
    for (spatialIndexingInterface<float>* q : {static_cast<spatialIndexingInterface<float>*>(&f),
                                               static_cast<spatialIndexingInterface<float>*>(&v)})
    {
        for (unsigned n : allCounts(*q))
            EXPECT_EQ(n, 0u);
        float d = 5;
        P3 c(1, 2, 3);
        unsigned e = 9;
        EXPECT_FALSE(q->getClosestPoint(P3(0, 0, 0), 100, d, c, e));
        EXPECT_EQ(d, 5.0f);
        EXPECT_EQ(c, P3(1, 2, 3));
        EXPECT_EQ(e, 9u);
    }
}

TEST(spatialIndexingInterface, aBuiltIndexAnswersThroughTheInterface)
{
    soup s = grid(1, 1);
    faceTree f(&s);
    ASSERT_TRUE(f.constructUsingBBox(40));
    spatialIndexingInterface<float>& q = f;
    const auto counts = allCounts(q);
    // Two faces in one leaf: every leaf form finds one leaf, every element form both faces.
    const std::vector<unsigned> want = {1, 2, 1, 2, 1, 1, 2, 2, 1, 2, 1, 1, 2, 2, 1, 2, 1, 2,
                                        1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 1};
    EXPECT_EQ(counts, want);
    // Declared only: always 0, outputs untouched.
    std::vector<float> dist{1};
    std::vector<P3> points;
    std::vector<unsigned> ids{4};
    EXPECT_EQ(q.getNClosestPoints(P3(0, 0, 0), 10, 3, dist, points, ids), 0u);
    EXPECT_EQ(dist, std::vector<float>{1});
    EXPECT_EQ(ids, std::vector<unsigned>{4});
    EXPECT_EQ(q.getNumLeaves(), 0u);
    EXPECT_EQ(q.getNumElements(), 0u);
    float d = 0;
    P3 c;
    unsigned e = 9;
    EXPECT_TRUE(q.getClosestPoint(P3(0.25f, 0.75f, 1), 10, d, c, e));
    EXPECT_EQ(d, 1.0f);
    EXPECT_EQ(c, P3(0.25f, 0.75f, 0));
    EXPECT_EQ(e, 1u);
}
