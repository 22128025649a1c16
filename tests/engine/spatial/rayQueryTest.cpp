#include "spatialFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <thread>
#include <utility>

using namespace RIR::MATH;
using namespace RIR::MATH::SPATIAL;
using namespace roveze_test;

namespace
{

using R = ray3<float>;
using faceRay = faceRayIntersectionFunctor<triMeshFaceWrapOf<soup>>;
using faceCapsule = faceCapsuleIntersectionFunctor<triMeshFaceWrapOf<soup>>;
using vertCapsule = vertCapsuleIntersectionFunctor<triMeshVertWrapOf<soup>>;

R unitRay(const P3& o, P3 d)
{
    d.normalize();
    return R(o, d);
}

R randomRay(std::mt19937& rng, float spread)
{
    std::uniform_real_distribution<float> place(-spread, spread), dir(-1, 1);
    return unitRay(P3(place(rng), place(rng), place(rng)), P3(dir(rng), dir(rng), dir(rng)));
}

} // namespace

TEST(rayQueries, facesMatchBruteForceOnTheWholeLine)
{
    soup s = randomSoup(4000, 20.0f, 12u, 3.0f);
    faceTree f(&s);
    ASSERT_TRUE(f.constructUsingBBox(40));
    std::mt19937 rng(5);
    unsigned hits = 0;
    for (int i = 0; i < 300; ++i)
    {
        const R ray = randomRay(rng, 25.0f);
        std::vector<P3> wantPoints;
        const auto want = treeOrderFilter(f,
                                          [&](unsigned e)
                                          {
                                              P3 p;
                                              if (!faceRay()(f.faceWrap, e, ray, p))
                                                  return false;
                                              wantPoints.push_back(p);
                                              return true;
                                          });
        std::vector<P3> points;
        std::vector<unsigned> got{424242};
        EXPECT_EQ(f.getElementsIntersectedFromRay(ray, points, got), want.size());
        EXPECT_EQ(got, want);
        EXPECT_EQ(points, wantPoints);
        EXPECT_EQ(f.getNumElementsIntersectedFromRay(ray), want.size());
        hits += unsigned(want.size());
    }
    EXPECT_GT(hits, 300u);
}

TEST(rayQueries, thickRaysMatchBruteForceOverTheClippedSegment)
{
    soup s = randomSoup(3000, 20.0f, 13u, 2.0f);
    faceTree f(&s);
    vertTree v(&s);
    ASSERT_TRUE(f.constructUsingBBox(40));
    ASSERT_TRUE(v.construct(40));
    std::mt19937 rng(6);
    std::uniform_real_distribution<float> thick(0.0f, 2.0f);
    unsigned faceHits = 0, vertHits = 0;
    for (int i = 0; i < 200; ++i)
    {
        const R ray = randomRay(rng, 30.0f);
        const float thickness = thick(rng);
        capsule3<float> cf, cv;
        const bool clipF = f.thickRaySegment(ray, thickness, cf),
                   clipV = v.thickRaySegment(ray, thickness, cv);
        P3 unused;
        const auto wantF =
            treeOrderFilter(f, [&](unsigned e) { return clipF && faceCapsule()(f.faceWrap, e, cf, unused); });
        const auto wantV =
            treeOrderFilter(v, [&](unsigned e) { return clipV && vertCapsule()(v.vertWrap, e, cv, unused); });
        std::vector<P3> points;
        std::vector<unsigned> got;
        EXPECT_EQ(f.getElementsIntersectedFromRayWithTickness(ray, thickness, points, got), wantF.size());
        EXPECT_EQ(got, wantF);
        EXPECT_EQ(points.size(), got.size());
        EXPECT_EQ(f.getNumElementsIntersectedFromRayWithTickness(ray, thickness), wantF.size());
        points.clear();
        EXPECT_EQ(v.getElementsIntersectedFromRayWithTickness(ray, thickness, points, got), wantV.size());
        EXPECT_EQ(got, wantV);
        for (unsigned k = 0; k < got.size(); ++k)
            EXPECT_EQ(points[k], s.positions[got[k]]);
        faceHits += unsigned(wantF.size());
        vertHits += unsigned(wantV.size());
    }
    EXPECT_GT(faceHits, 100u);
    EXPECT_GT(vertHits, 100u);
}

TEST(rayQueries, thickFaceHitsGiveThePointNearestTheSegment)
{
    soup s;
    s.addTriangle(P3(0, 0, 0), P3(4, 0, 0), P3(0, 4, 0));
    faceTree f(&s);
    ASSERT_TRUE(f.constructUsingBBox(1));
    std::vector<P3> points;
    std::vector<unsigned> got;
    // Passing 0.5 above the face, parallel to it: the nearest face point lies below the ray.
    ASSERT_EQ(f.getElementsIntersectedFromRayWithTickness(R(P3(-5, 1, 0.5f), P3(1, 0, 0)), 1.0f, points, got),
              1u);
    EXPECT_NEAR(points[0].y, 1.0f, 1e-6);
    EXPECT_NEAR(points[0].z, 0.0f, 1e-6);
    EXPECT_GE(points[0].x, 0.0f);
    EXPECT_LE(points[0].x, 3.0f + 1e-6f);
}

TEST(rayQueries, theLineCountsOnBothSidesAndFacesAreTwoSided)
{
    soup s;
    s.addTriangle(P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)); // normal +z
    faceTree f(&s);
    ASSERT_TRUE(f.constructUsingBBox(40));
    struct Case
    {
        const char* name;
        R ray;
        unsigned hits;
    } cases[] = {
        {"against the normal", R(P3(0.2f, 0.2f, 5), P3(0, 0, -1)), 1},
        {"from the back", R(P3(0.2f, 0.2f, -5), P3(0, 0, 1)), 1},
        {"pointing away, face behind", R(P3(0.2f, 0.2f, 5), P3(0, 0, 1)), 1},
        {"beside the face", R(P3(2, 2, 5), P3(0, 0, -1)), 0},
    };
    for (const auto& k : cases)
    {
        std::vector<P3> points;
        std::vector<unsigned> got;
        EXPECT_EQ(f.getElementsIntersectedFromRay(k.ray, points, got), k.hits) << k.name;
        float untouched = 7.5f;
        std::vector<unsigned> leaves;
        EXPECT_EQ(f.getLeavesIntersectedFromRay(k.ray, untouched, leaves), k.hits) << k.name;
        EXPECT_EQ(f.getNumLeavesIntersectedFromRay(k.ray), k.hits) << k.name;
        EXPECT_EQ(untouched, 7.5f);
        if (k.hits)
        {
            EXPECT_NEAR(points[0].x, 0.2f, 1e-6);
            EXPECT_NEAR(points[0].z, 0.0f, 1e-6);
        }
    }
}

TEST(rayQueries, verticesOnTheRayOnly)
{
    soup s = grid(4, 4);
    vertTree v(&s);
    ASSERT_TRUE(v.construct(2));
    std::vector<P3> points{P3(9, 9, 9)};
    std::vector<unsigned> got{77};
    // Along the grid row y = 2 from x = -3: vertices (0..4, 2) are exactly on it.
    EXPECT_EQ(v.getElementsIntersectedFromRay(R(P3(-3, 2, 0), P3(1, 0, 0)), points, got), 5u);
    ASSERT_EQ(points.size(), 6u) << "points are appended to what the list held";
    EXPECT_EQ(points[0], P3(9, 9, 9));
    for (unsigned k = 0; k < got.size(); ++k)
    {
        EXPECT_EQ(s.positions[got[k]].y, 2.0f);
        EXPECT_EQ(points[k + 1], s.positions[got[k]]);
    }
    // The origin itself is on the ray; behind the origin the ray's nearest point is the origin.
    EXPECT_EQ(v.getElementsIntersectedFromRay(R(P3(2, 2, 0), P3(1, 0, 0)), points, got), 3u);
    EXPECT_EQ(v.getElementsIntersectedFromRay(R(P3(2, 2.0000002f, 0), P3(1, 0, 0)), points, got), 0u);
}

TEST(rayQueries, thickRaysAreClippedToTheIndexedRegion)
{
    soup s;
    for (float x : {-10.0f, 0.0f, 10.0f})
        s.addVertex(P3(x, 0, 0));
    vertTree v(&s);
    ASSERT_TRUE(v.construct(1));
    std::vector<P3> points;
    std::vector<unsigned> got;
    // Starting at x = 5 along +x: -10 and 0 lie behind the origin by more than the thickness.
    EXPECT_EQ(v.getElementsIntersectedFromRayWithTickness(R(P3(5, 0.5f, 0), P3(1, 0, 0)), 1.0f, points, got),
              1u);
    EXPECT_EQ(got, std::vector<unsigned>{2});
    // From far before the region the segment starts where the ray enters the root box grown by
    // twice the thickness (x = -12) and spans the root box's diagonal (20): it ends at x = 8,
    // short of the vertex at 10.
    const R far(P3(-100, 0.5f, 0), P3(1, 0, 0));
    capsule3<float> c;
    ASSERT_TRUE(v.thickRaySegment(far, 1.0f, c));
    EXPECT_EQ(c.segment.getStart(), P3(-12, 0.5f, 0));
    EXPECT_EQ(c.segment.getEnd(), P3(8, 0.5f, 0));
    EXPECT_EQ(c.radius, 1.0f);
    EXPECT_EQ(v.getElementsIntersectedFromRayWithTickness(far, 1.0f, points, got), 2u);
    EXPECT_EQ(got, (std::vector<unsigned>{0, 1}));
    EXPECT_FALSE(v.thickRaySegment(R(P3(-100, 5, 0), P3(1, 0, 0)), 1.0f, c)) << "misses the grown box";
    // A thickness of 0 collects the leaves of the thin ray.
    for (const R& ray : {R(P3(-3, 0, 0), P3(1, 0, 0)), R(P3(0, 0.5f, 0), P3(0, 0, 1))})
    {
        std::vector<unsigned> thin, thick;
        float unused = 0;
        v.getLeavesIntersectedFromRay(ray, unused, thin);
        v.getLeavesIntersectedFromRayWithTickness(ray, 0.0f, unused, thick);
        EXPECT_EQ(thin, thick);
        EXPECT_EQ(v.getNumLeavesIntersectedFromRayWithTickness(ray, 0.0f), thin.size());
    }
}

TEST(rayQueries, markingFollowsTheOperation)
{
    soup s = randomSoup(800, 10.0f, 17u);
    faceTree f(&s);
    ASSERT_TRUE(f.constructUsingBBox(8));
    const R ray = unitRay(P3(-20, -1, 0.5f), P3(1, 0.1f, 0.05f));
    const float thickness = 0.7f;
    std::vector<P3> points;
    std::vector<unsigned> list;
    float unused = 0;
    bbtree<triMeshFaceWrapOf<soup>>::nodeList nodes;
    struct Case
    {
        const char* name;
        bool thick, marks;
        std::function<void()> run;
    } cases[] = {
        {"leaves", false, true, [&] { f.getLeavesIntersectedFromRay(ray, unused, list); }},
        {"elements", false, true, [&] { f.getElementsIntersectedFromRay(ray, points, list); }},
        {"element count", false, true, [&] { f.getNumElementsIntersectedFromRay(ray); }},
        {"leaf count", false, false, [&] { f.getNumLeavesIntersectedFromRay(ray); }},
        {"from root", false, true,
         [&]
         {
             f.tree.intersectRayFromRoot(ray.origin.x, ray.origin.y, ray.origin.z, ray.direction.x,
                                         ray.direction.y, ray.direction.z, nodes);
         }},
        {"thick leaves", true, true,
         [&] { f.getLeavesIntersectedFromRayWithTickness(ray, thickness, unused, list); }},
        {"thick elements", true, true,
         [&] { f.getElementsIntersectedFromRayWithTickness(ray, thickness, points, list); }},
        {"thick element count", true, true,
         [&] { f.getNumElementsIntersectedFromRayWithTickness(ray, thickness); }},
        {"thick leaf count", true, false,
         [&] { f.getNumLeavesIntersectedFromRayWithTickness(ray, thickness); }},
    };
    const unsigned thinReach = reachableCount(f.tree.root, rayNodeTest(ray.origin, ray.direction, 0));
    const unsigned thickReach =
        reachableCount(f.tree.root, rayNodeTest(ray.origin, ray.direction, thickness));
    ASSERT_GT(thinReach, 3u);
    for (const auto& k : cases)
    {
        clearVisitMarks(f.tree.root);
        k.run();
        EXPECT_EQ(visitedCount(f.tree.root), k.marks ? (k.thick ? thickReach : thinReach) : 0u) << k.name;
    }
    EXPECT_FALSE(nodes.empty());
}

TEST(rayQueries, concurrentQueriesAgree)
{
    soup s = randomSoup(5000, 20.0f, 31u);
    faceTree f(&s);
    ASSERT_TRUE(f.constructUsingBBox(40));
    std::vector<R> rays;
    std::mt19937 rng(8);
    for (int i = 0; i < 200; ++i)
        rays.push_back(randomRay(rng, 25.0f));
    std::vector<unsigned> alone;
    for (const R& r : rays)
        alone.push_back(f.getNumElementsIntersectedFromRay(r));
    std::vector<std::vector<unsigned>> results(4);
    std::vector<std::thread> threads;
    for (auto& out : results)
        threads.emplace_back(
            [&]
            {
                for (const R& r : rays)
                    out.push_back(f.getNumElementsIntersectedFromRay(r));
            });
    for (auto& t : threads)
        t.join();
    for (const auto& out : results)
        EXPECT_EQ(out, alone);
}

// The first nearest-hit picks of a new tree come from several threads at once: the one that comes
// first makes the pick layout, and every thread gets the answers of a tree picked from alone.
TEST(rayQueries, theFirstPicksFromSeveralThreadsAgree)
{
    soup s = randomSoup(5000, 20.0f, 33u);
    std::vector<R> rays;
    std::mt19937 rng(10);
    for (int i = 0; i < 200; ++i)
        rays.push_back(randomRay(rng, 25.0f));
    struct pickAnswer
    {
        bool found;
        P3 hit;
        unsigned face;
        bool operator==(const pickAnswer& o) const
        {
            return found == o.found && (!found || (hit == o.hit && face == o.face));
        }
    };
    auto pickAll = [&](faceTree& f)
    {
        std::vector<pickAnswer> out;
        for (const R& r : rays)
        {
            pickAnswer a{false, P3(0, 0, 0), 0};
            a.found = f.getNearestElementIntersectedFromRay(r, a.hit, a.face);
            out.push_back(a);
        }
        return out;
    };
    faceTree alone(&s);
    ASSERT_TRUE(alone.constructUsingBBox(40));
    const std::vector<pickAnswer> want = pickAll(alone);
    unsigned hits = 0;
    for (const pickAnswer& a : want)
        hits += a.found ? 1u : 0u;
    ASSERT_GT(hits, 20u);
    faceTree shared(&s);
    ASSERT_TRUE(shared.constructUsingBBox(40));
    std::vector<std::vector<pickAnswer>> results(4);
    std::vector<std::thread> threads;
    for (auto& out : results)
        threads.emplace_back([&] { out = pickAll(shared); });
    for (auto& t : threads)
        t.join();
    for (const auto& out : results)
        EXPECT_TRUE(out == want);
}

namespace
{

// The surface of the cube [0, n]^3 in unit squares of two triangles each: every corner, edge and
// diagonal lies on integer or half-integer coordinates, so rays through them hit neighbouring
// faces at exactly the same point.
soup cubeSurface(unsigned n)
{
    soup s;
    const float e = float(n);
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {0.0f, e})
            for (unsigned i = 0; i < n; ++i)
                for (unsigned j = 0; j < n; ++j)
                {
                    auto at = [&](float u, float v)
                    {
                        P3 p;
                        p[axis] = side;
                        p[(axis + 1) % 3] = u;
                        p[(axis + 2) % 3] = v;
                        return p;
                    };
                    const float u = float(i), v = float(j);
                    s.addTriangle(at(u, v), at(u + 1, v), at(u + 1, v + 1));
                    s.addTriangle(at(u, v), at(u + 1, v + 1), at(u, v + 1));
                }
    return s;
}

// Rays of every kind a pick meets: anywhere (inside the cube, outside, missing), at a corner or
// an edge midpoint of a face (equally near hits on the neighbours), along an edge's line, and
// parallel to an axis through the grid's lines.
std::vector<R> pickRays(const soup& s, unsigned n, unsigned count, std::mt19937& rng)
{
    std::uniform_real_distribution<float> place(-2.0f, float(n) + 2.0f), dir(-1, 1);
    std::uniform_int_distribution<unsigned> face(0, s.fn() - 1), corner(0, 2), line(0, n);
    std::vector<R> out;
    for (unsigned i = 0; i < count; ++i)
    {
        const auto& t = s.triangles[face(rng)];
        const P3 a = s.positions[t[corner(rng)]], b = s.positions[t[(corner(rng) + 1) % 3]];
        const P3 from(place(rng), place(rng), place(rng));
        switch (i % 5)
        {
        case 0:
            out.push_back(unitRay(from, P3(dir(rng), dir(rng), dir(rng))));
            break;
        case 1:
            out.push_back(unitRay(from, a - from));
            break;
        case 2:
            out.push_back(unitRay(from, (a + b) * 0.5f - from));
            break;
        case 3:
            if (a == b)
                out.push_back(unitRay(from, a - from));
            else
                out.push_back(unitRay(a - (b - a) * 2.0f, b - a));
            break;
        default:
        {
            P3 o(float(line(rng)), float(line(rng)), place(rng)), d(0, 0, dir(rng) < 0 ? -1.0f : 1.0f);
            const int axis = int(i % 3);
            std::swap(o[axis], o[2]);
            std::swap(d[axis], d[2]);
            out.emplace_back(o, d);
        }
        }
    }
    return out;
}

} // namespace

// The nearest-first walk against the nearest of the whole hit list (the interface's own form).
TEST(rayQueries, theNearestElementIsTheNearestOfTheWholeList)
{
    const unsigned n = 6;
    soup cube = cubeSurface(n);
    soup loose = randomSoup(3000, 4.0f, 21u, 1.5f);
    for (P3& p : loose.positions)
        p += P3(3, 3, 3);
    faceTree cubeFaces1(&cube), cubeFaces6(&cube), cubeFaces40(&cube), looseFaces(&loose);
    vertTree cubeVertices(&cube);
    ASSERT_TRUE(cubeFaces1.constructUsingBBox(1));
    ASSERT_TRUE(cubeFaces6.constructUsingBBox(6));
    ASSERT_TRUE(cubeFaces40.constructUsingBBox(40));
    ASSERT_TRUE(looseFaces.constructUsingBBox(12));
    ASSERT_TRUE(cubeVertices.construct(4));
    struct Case
    {
        const char* name;
        spatialIndexingInterface<float>& index;
        unsigned minMisses, minTies;
    } cases[] = {
        {"cube, leaves of 1", cubeFaces1, 100, 100},   {"cube, leaves of 6", cubeFaces6, 100, 100},
        {"cube, leaves of 40", cubeFaces40, 100, 100}, {"loose triangles", looseFaces, 10, 0},
        {"cube vertices", cubeVertices, 100, 100},
    };
    std::mt19937 rng(9);
    const std::vector<R> rays = pickRays(cube, n, 2000, rng);
    for (const auto& k : cases)
    {
        unsigned hits = 0, misses = 0, ties = 0;
        for (const R& ray : rays)
        {
            P3 want(-7, -7, -7), got(-7, -7, -7);
            unsigned wantElement = 424242, gotElement = 424242;
            const bool found = k.index.spatialIndexingInterface<float>::getNearestElementIntersectedFromRay(
                ray, want, wantElement);
            ASSERT_EQ(k.index.getNearestElementIntersectedFromRay(ray, got, gotElement), found) << k.name;
            EXPECT_EQ(gotElement, wantElement) << k.name;
            EXPECT_EQ(got, want) << k.name;
            (found ? hits : misses) += 1;
            // Equally near hits: the first listed must win.
            std::vector<P3> points;
            std::vector<unsigned> all;
            k.index.getElementsIntersectedFromRay(ray, points, all);
            unsigned nearest = 0;
            for (const P3& p : points)
                nearest += found && (p - ray.origin).squaredLength() == (want - ray.origin).squaredLength();
            ties += nearest > 1 ? 1u : 0u;
        }
        EXPECT_GT(hits, 300u) << k.name;
        EXPECT_GT(misses, k.minMisses) << k.name;
        if (k.minTies)
        {
            EXPECT_GT(ties, k.minTies) << k.name;
        }
    }
}
