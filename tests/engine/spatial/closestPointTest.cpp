#include "spatialFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace RIR::MATH;
using namespace RIR::MATH::SPATIAL;
using namespace roveze_test;

namespace
{

struct nearest
{
    bool found = false;
    float distance = 0;
    P3 point{0, 0, 0};
    unsigned element = 0;
};

// The nearest element over the candidate leaves only: those whose boxes hold the point, or when
// there is none, those whose boxes meet the ball of the maximum distance. Ties keep the first.
template <class Tree, class MinDist> nearest candidateBruteForce(Tree& t, const P3& q, float maxDistance)
{
    std::vector<unsigned> ids;
    t.getLeaves(ids);
    std::vector<unsigned> holding, near;
    for (unsigned id : ids)
    {
        const nodeBox& b = t.tree.leaf(id)->box;
        if (pointNodeTest{q}(b))
            holding.push_back(id);
        if (sphereNodeTest{q, maxDistance}(b))
            near.push_back(id);
    }
    nearest r;
    float best = maxDistance;
    for (unsigned id : holding.empty() ? near : holding)
    {
        std::vector<unsigned> elems;
        t.getLeafElements(id, elems);
        for (unsigned e : elems)
        {
            P3 c;
            if (MinDist()(t.elements(), e, q, best, c))
                r = {true, best, c, e};
        }
    }
    return r;
}

template <class Tree, class MinDist> void compareClosest(Tree& t, unsigned seed, float spread)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> place(-spread, spread);
    std::uniform_real_distribution<float> reach(0.0f, 2.0f * spread);
    for (int i = 0; i < 400; ++i)
    {
        const P3 q(place(rng), place(rng), place(rng));
        const float maxDistance = i % 10 == 0 ? 3.4028235e38f : reach(rng);
        const nearest want = candidateBruteForce<Tree, MinDist>(t, q, maxDistance);
        nearest got;
        got.found = t.getClosestPoint(q, maxDistance, got.distance, got.point, got.element);
        ASSERT_EQ(got.found, want.found) << i;
        if (!want.found)
            continue;
        EXPECT_EQ(got.distance, want.distance) << i;
        EXPECT_EQ(got.point, want.point) << i;
        EXPECT_EQ(got.element, want.element) << i;
    }
}

} // namespace

TEST(closestPoint, searchesOnlyTheCandidateLeaves)
{
    soup s = randomSoup(3000, 20.0f, 8u, 2.0f);
    faceTree f(&s);
    vertTree v(&s);
    ASSERT_TRUE(f.constructUsingBBox(40));
    ASSERT_TRUE(v.construct(40));
    compareClosest<faceTree, faceMinDistanceFunctor<triMeshFaceWrapOf<soup>>>(f, 1u, 25.0f);
    compareClosest<vertTree, vertMinDistanceFunctor<triMeshVertWrapOf<soup>>>(v, 2u, 25.0f);
}

TEST(closestPoint, outsideEveryLeafTheNearestWithinReachIsFound)
{
    soup s = randomSoup(500, 5.0f, 4u);
    faceTree f(&s);
    ASSERT_TRUE(f.constructUsingBBox(10));
    const P3 q(40, -30, 25); // outside the root box
    float best = 1e30f;
    for (unsigned e = 0; e < s.fn(); ++e)
    {
        float d;
        P3 c;
        intersection<float>::triangle3Point3Distance(s.vPos(e, 0), s.vPos(e, 1), s.vPos(e, 2), q, d, c);
        best = std::min(best, d);
    }
    float d = 0;
    P3 c;
    unsigned e = 0;
    ASSERT_TRUE(f.getClosestPoint(q, 1000.0f, d, c, e));
    EXPECT_EQ(d, best);
    EXPECT_FALSE(f.getClosestPoint(q, best, d, c, e)) << "an element exactly at the maximum is not found";
}

TEST(closestPoint, aNearerElementOfAnotherLeafIsNotConsidered)
{
    // Two clusters of vertices far apart; the query lies in the box of the first cluster's leaf
    // but nearer to the second.
    soup s;
    for (float x : {0.0f, 10.0f})
        s.addVertex(P3(x, 0, 0));
    s.addVertex(P3(12.0f, 0, 0));
    vertTree v(&s);
    ASSERT_TRUE(v.construct(1)); // leaves [0, 6], [9, 10.5] and [10.5, 12] on x
    const P3 q(5.9f, 0, 0);
    float d = 0;
    P3 c;
    unsigned e = 99;
    ASSERT_TRUE(v.getClosestPoint(q, 100.0f, d, c, e));
    EXPECT_EQ(e, 0u) << "vertex 1 at 10 is nearer but its leaf does not hold the point";
    EXPECT_FLOAT_EQ(d, 5.9f);
    // When every element of the holding leaf is beyond the maximum, nothing is found.
    EXPECT_FALSE(v.getClosestPoint(q, 5.0f, d, c, e));
    EXPECT_EQ(e, 0u) << "outputs untouched";
    // A point on a leaf box's face is inside that leaf.
    ASSERT_TRUE(v.getClosestPoint(P3(6, 0, 0), 100.0f, d, c, e));
    EXPECT_EQ(e, 0u);
    EXPECT_EQ(d, 6.0f);
}

TEST(closestPoint, tiesKeepTheFirstAndNothingBelowZeroReach)
{
    soup s;
    s.addVertex(P3(-1, 0, 0));
    s.addVertex(P3(1, 0, 0));
    vertTree v(&s);
    ASSERT_TRUE(v.construct(40)); // one leaf holding both
    float d = 0;
    P3 c;
    unsigned e = 7;
    ASSERT_TRUE(v.getClosestPoint(P3(0, 0, 0), 10.0f, d, c, e));
    EXPECT_EQ(e, v.tree.indices[0]);
    EXPECT_EQ(d, 1.0f);
    for (float reach : {0.0f, -1.0f})
        EXPECT_FALSE(v.getClosestPoint(P3(-1, 0, 0), reach, d, c, e));
    vertTree unbuilt(&s);
    EXPECT_FALSE(unbuilt.getClosestPoint(P3(0, 0, 0), 10.0f, d, c, e));
}

TEST(sphereQueries, matchBruteForceAndBothFormsAgree)
{
    soup s = randomSoup(2000, 10.0f, 6u);
    faceTree f(&s);
    vertTree v(&s);
    ASSERT_TRUE(f.constructUsingBBox(16));
    ASSERT_TRUE(v.construct(16));
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> place(-12.0f, 12.0f), size(0.0f, 6.0f);
    for (int i = 0; i < 100; ++i)
    {
        const sphere3<float> ball(P3(place(rng), place(rng), place(rng)), size(rng));
        const auto faceWant = treeOrderFilter(
            f, [&](unsigned e)
            { return faceSphereIntersectionFunctor<triMeshFaceWrapOf<soup>>()(f.faceWrap, e, ball); });
        const auto vertWant =
            treeOrderFilter(v, [&](unsigned e) { return sphereHolds(ball, s.positions[e]); });
        std::vector<unsigned> got{12345}, other;
        EXPECT_EQ(f.getElementsInSphere(ball, got), faceWant.size());
        EXPECT_EQ(got, faceWant);
        f.getElementsInSphere(ball.center.x, ball.center.y, ball.center.z, ball.radius, other);
        EXPECT_EQ(other, got);
        EXPECT_EQ(f.getNumElementsInSphere(ball), faceWant.size());
        EXPECT_EQ(v.getElementsInSphere(ball, got), vertWant.size());
        EXPECT_EQ(got, vertWant);
        EXPECT_EQ(v.getNumElementsInSphere(ball.center.x, ball.center.y, ball.center.z, ball.radius),
                  vertWant.size());

        std::vector<unsigned> leaves, leaves2;
        f.getLeavesInSphere(ball, leaves);
        f.getLeavesInSphere(ball.center.x, ball.center.y, ball.center.z, ball.radius, leaves2);
        EXPECT_EQ(leaves, leaves2);
        EXPECT_EQ(f.getNumLeavesInSphere(ball), leaves.size());
    }
}

TEST(sphereQueries, touchingCountsAndNegativeRadiiHoldNoElement)
{
    soup s;
    s.addVertex(P3(0, 0, 0));
    s.addVertex(P3(2, 0, 0));
    vertTree v(&s);
    ASSERT_TRUE(v.construct(40));
    std::vector<unsigned> out;
    // The leaf box is [0, 2] on x: a ball touching it at x = 2 from outside collects it, and the
    // vertex exactly at the radius is inside.
    EXPECT_EQ(v.getNumLeavesInSphere(3, 0, 0, 1), 1u);
    EXPECT_EQ(v.getElementsInSphere(3, 0, 0, 1, out), 1u);
    EXPECT_EQ(out, std::vector<unsigned>{1});
    EXPECT_EQ(v.getNumLeavesInSphere(3.001f, 0, 0, 1), 0u);
    // A negative radius collects leaves like its magnitude but holds no element.
    EXPECT_EQ(v.getLeavesInSphere(3, 0, 0, -1, out), 1u);
    EXPECT_EQ(v.getNumLeavesInSphere(3, 0, 0, -1), 1u);
    EXPECT_EQ(v.getElementsInSphere(3, 0, 0, -1, out), 0u);
    EXPECT_EQ(v.getNumElementsInSphere(sphere3<float>(P3(3, 0, 0), -1)), 0u);
}

TEST(sphereQueries, collectionsMarkTheNodesTheyVisit)
{
    soup s = randomSoup(500, 10.0f, 1u);
    faceTree f(&s);
    ASSERT_TRUE(f.constructUsingBBox(8));
    const sphereNodeTest test{P3(1, 2, 3), 4.0f};
    clearVisitMarks(f.tree.root);
    EXPECT_GT(f.getNumLeavesInSphere(1, 2, 3, 4), 0u);
    EXPECT_EQ(visitedCount(f.tree.root), reachableCount(f.tree.root, test));
    clearVisitMarks(f.tree.root);
    bbtree<triMeshFaceWrapOf<soup>>::nodeList found;
    EXPECT_TRUE(f.tree.collectLeavesInSphere(1, 2, 3, 4, found));
    EXPECT_EQ(visitedCount(f.tree.root), reachableCount(f.tree.root, test));
    for (const auto* l : found)
        EXPECT_TRUE(l->isVisited());
}

TEST(closestPoint, theFaceTestPassesOverOnlyTrianglesThatCannotComeNearer)
{
    // Random triangles, slivers, needles and triangles without area, near and far from the queries:
    // the face test answers as the plain point-triangle distance does, to the bit, whatever best it
    // starts from (just around that distance too).
    std::mt19937 rng(7u);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    soup s = randomSoup(300, 30.0f, 5u, 3.0f);
    for (int k = 0; k < 300; ++k)
    {
        const P3 a(30 * unit(rng), 30 * unit(rng), 30 * unit(rng));
        const P3 b = a + P3(unit(rng), unit(rng), unit(rng)) * 4.0f;
        const float along = unit(rng), off = std::pow(10.0f, -1.0f - 6.0f * std::fabs(unit(rng)));
        switch (k % 4)
        {
        case 0: // a sliver: the third corner just off the line of the others
            s.addTriangle(a, b, a + (b - a) * along + P3(unit(rng), unit(rng), unit(rng)) * off);
            break;
        case 1: // a needle
            s.addTriangle(a, b, b + P3(unit(rng), unit(rng), unit(rng)) * off);
            break;
        case 2: // no area: three corners on a line, or two at one place
            s.addTriangle(a, b, k % 8 == 2 ? a + (b - a) * along : a);
            break;
        default: // tiny
            s.addTriangle(a, a + P3(unit(rng), unit(rng), unit(rng)) * off,
                          a + P3(unit(rng), unit(rng), unit(rng)) * off);
        }
    }
    const triMeshFaceWrapOf<soup> faces(&s);
    const faceMinDistanceFunctor<triMeshFaceWrapOf<soup>> test;
    unsigned passedOver = 0, cases = 0;
    for (int i = 0; i < 300; ++i)
    {
        const float scale = std::pow(10.0f, 2.0f * unit(rng));
        const P3 q(scale * unit(rng), scale * unit(rng), scale * unit(rng));
        for (unsigned f = 0; f < s.fn(); ++f)
        {
            float d = 0;
            P3 c;
            intersection<float>::triangle3Point3Distance(s.vPos(f, 0), s.vPos(f, 1), s.vPos(f, 2), q, d, c);
            const float starts[] = {0.0f,
                                    d * 0.5f,
                                    std::nextafter(d, 0.0f),
                                    d,
                                    std::nextafter(d, 1e30f),
                                    d * (1 + 1e-4f),
                                    d * 1.01f,
                                    d * 2.0f,
                                    3.4028235e38f};
            for (const float start : starts)
            {
                float best = start;
                P3 closest(-7, -7, -7);
                const bool nearer = test(faces, f, q, best, closest);
                ++cases;
                passedOver +=
                    SPATIAL::detail::surelyFartherThan(q, s.vPos(f, 0), s.vPos(f, 1), s.vPos(f, 2), start)
                        ? 1
                        : 0;
                ASSERT_EQ(nearer, d < start) << "query " << i << ", face " << f << ", best " << start;
                if (!nearer)
                {
                    EXPECT_EQ(best, start);
                    continue;
                }
                EXPECT_EQ(best, d) << "query " << i << ", face " << f;
                EXPECT_EQ(closest, c) << "query " << i << ", face " << f;
            }
        }
    }
    EXPECT_GT(cases, 100000u);
    EXPECT_GT(passedOver, 10000u) << "many far triangles are passed over";
}
