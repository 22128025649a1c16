// The ring between two outlines: two border loops, every outline vertex standing for a ring vertex and
// nothing inside the inner outline; outlines that overlap give no ring and leave the outputs alone.
#include "app/bases/ringMesh.h"
#include "app/bases/baseMeshUtilities.h"

#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/mesh/editMesh.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using namespace RIR::ORTHOENGINE;

namespace
{

// A square of the side centred at (cx, 0), counter-clockwise from its lower left corner.
std::vector<point3<float>> square(float side, float cx = 0.0f)
{
    const float h = side / 2;
    return {{cx - h, -h, 0}, {cx + h, -h, 0}, {cx + h, h, 0}, {cx - h, h, 0}};
}

} // namespace

TEST(buildRingMesh, concentricSquaresGiveTwoLoopsEveryVertexMappedAndAnEmptyMiddle)
{
    const std::vector<point3<float>> inner = square(10), outer = square(20);
    editMeshNode ring;
    std::vector<std::uint32_t> innerMap, outerMap;
    ASSERT_TRUE(buildRingMesh(inner, outer, ring, innerMap, outerMap, 5));
    editMesh& mesh = ring.getEditMesh();

    std::vector<unsigned> edges;
    RIR::MESH::EDITING::UTILS::getBoundaryEdges(ring, edges);
    std::vector<std::vector<unsigned>> groups;
    EXPECT_EQ(groupEdges(mesh, edges, groups), 2u);

    ASSERT_EQ(innerMap.size(), inner.size());
    ASSERT_EQ(outerMap.size(), outer.size());
    for (size_t k = 0; k < inner.size(); ++k)
    {
        ASSERT_NE(innerMap[k], NO_RING_VERTEX) << "inner " << k;
        ASSERT_LT(innerMap[k], mesh.vn());
        EXPECT_EQ(mesh.vPos(innerMap[k]), inner[k]) << "inner " << k;
    }
    for (size_t k = 0; k < outer.size(); ++k)
    {
        ASSERT_NE(outerMap[k], NO_RING_VERTEX) << "outer " << k;
        ASSERT_LT(outerMap[k], mesh.vn());
        EXPECT_EQ(mesh.vPos(outerMap[k]), outer[k]) << "outer " << k;
    }

    unsigned live = 0;
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        if (mesh.isFaceDeleted(f))
            continue;
        ++live;
        // Zipper faces may collapse onto outline corners, so corners count, not centroids.
        for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
        {
            const point3<float>& p = mesh.vPos(mesh.F2V(f, k));
            EXPECT_FALSE(std::fabs(p.x) < 4.999f && std::fabs(p.y) < 4.999f) << "face " << f;
        }
        point3<float> c(0, 0, 0);
        for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
            c = c + mesh.vPos(mesh.F2V(f, k));
        c = c / float(mesh.F2VNUM(f));
        EXPECT_FALSE(std::fabs(c.x) < 4.5f && std::fabs(c.y) < 4.5f) << "face " << f;
        EXPECT_TRUE(std::fabs(c.x) <= 10.0f && std::fabs(c.y) <= 10.0f) << "face " << f;
    }
    EXPECT_GT(live, 100u);
}

TEST(buildRingMesh, anInnerOutlineReachingOutsideGivesNoRingAndTouchesNothing)
{
    const std::vector<point3<float>> inner = square(10, 12), outer = square(20);
    editMeshNode ring;
    roveze_test::box(ring, 0.0f);
    const unsigned faces = ring.getEditMesh().fn();
    std::vector<std::uint32_t> innerMap = {7}, outerMap;
    EXPECT_FALSE(buildRingMesh(inner, outer, ring, innerMap, outerMap, 5));
    EXPECT_EQ(ring.getEditMesh().fn(), faces);
    EXPECT_EQ(innerMap, std::vector<std::uint32_t>{7});
    EXPECT_TRUE(outerMap.empty());
}

TEST(assignOutlineCrossings, anEdgeCrossingTwoSegmentsKeepsTheLastCrossing)
{
    // The edge from a (ring) to b (outside) crosses segment 0 nearer its vertex 0 and then segment 2
    // nearer its vertex 3.
    editMesh mesh;
    mesh.addVertex(0.0f, 0.0f, 0.0f);
    mesh.addVertex(10.0f, 0.0f, 0.0f);
    mesh.addVertex(0.0f, -5.0f, 0.0f);
    mesh.addTriFace(0, 1, 2, true);
    mesh.computeEVEF();
    mesh.computeVE(true);
    const std::vector<point3<float>> outline = {{3, -1, 0}, {3, 2, 0}, {7, 2, 0}, {7, -1, 0}};
    const std::vector<unsigned char> classes = {1, 0, 1};
    std::vector<std::uint32_t> assigned(3, NO_RING_VERTEX);
    assignOutlineCrossings(mesh, outline, classes, assigned);
    EXPECT_EQ(assigned[0], 3u);
    EXPECT_EQ(assigned[1], NO_RING_VERTEX);
}

TEST(buildRingMesh, anOutlineVertexNothingSnapsToOrPassesStaysUnmapped)
{
    // Vertex 5 sits between corner 4 and vertex 0, too close to both for a grid edge to cross its short
    // sides; the gap from 4 to 0 is only shorter past index 0, so no copy fills it.
    const std::vector<point3<float>> outer = {{10, -9.99f, 0}, {10, 10, 0},  {-10, 10, 0},
                                              {-10, -10, 0},   {10, -10, 0}, {10, -9.995f, 0}};
    editMeshNode ring;
    std::vector<std::uint32_t> innerMap, outerMap;
    ASSERT_TRUE(buildRingMesh(square(10), outer, ring, innerMap, outerMap, 5));
    ASSERT_EQ(outerMap.size(), outer.size());
    EXPECT_EQ(outerMap[5], NO_RING_VERTEX);
    for (unsigned k : {0u, 1u, 2u, 3u, 4u})
        EXPECT_NE(outerMap[k], NO_RING_VERTEX) << "outer " << k;
}

namespace
{
constexpr std::uint32_t N = NO_RING_VERTEX;

std::vector<unsigned> identityLoop(size_t n)
{
    std::vector<unsigned> loop(n);
    for (size_t i = 0; i < n; ++i)
        loop[i] = unsigned(i);
    return loop;
}

std::string describeRuns(const std::vector<ringRun>& runs)
{
    std::string out;
    for (const ringRun& r : runs)
        out += "(" + std::to_string(r.start) + "," + std::to_string(r.end) + ")";
    return out;
}
} // namespace

TEST(openRingRuns, eachSnappedPositionOpensARunButARepeatOfTheRunsStartIsCleared)
{
    struct Case
    {
        std::vector<std::uint32_t> assigned;
        const char* runs;
        std::vector<std::uint32_t> after;
    };
    const Case cases[] = {
        {{5, N, 6, 6, 7}, "(0,2)(2,4)(4,0)", {5, N, 6, N, 7}},
        {{5, 6, 5}, "(0,1)(1,2)(2,0)", {5, 6, 5}},
        {{N, 5, N}, "(1,-1)", {N, 5, N}},
        {{N, N}, "", {N, N}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.runs);
        std::vector<std::uint32_t> assigned = c.assigned;
        EXPECT_EQ(describeRuns(openRingRuns(identityLoop(assigned.size()), assigned)), c.runs);
        EXPECT_EQ(assigned, c.after);
    }
}

TEST(mergeRingRuns, aRunBackOnItsOutlineVertexTakesInTheNextRun)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> assigned;
        std::vector<ringRun> runs;
        const char* merged;
        std::vector<std::uint32_t> after;
    };
    const std::vector<ringRun> four = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    const Case cases[] = {
        {"middle", {5, 5, 6, 7}, four, "(0,2)(2,3)(3,0)", {5, N, 6, 7}},
        {"last into first", {5, 6, 7, 5}, four, "(1,2)(2,3)(3,1)", {N, 6, 7, 5}},
        // The first run has already taken in the second: the last run ends where that merged run ends.
        {"last into a merged first", {5, 5, 6, 5}, four, "(2,3)(3,2)", {N, N, 6, 5}},
        {"open", {N, 5, N}, {{1, RING_RUN_OPEN}}, "(1,-1)", {N, 5, N}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> assigned = c.assigned;
        std::vector<ringRun> runs = c.runs;
        mergeRingRuns(identityLoop(assigned.size()), assigned, runs);
        EXPECT_EQ(describeRuns(runs), c.merged);
        EXPECT_EQ(assigned, c.after);
    }

    // 64 runs on one outline vertex halve at every pass: five passes leave two.
    std::vector<std::uint32_t> assigned(65, 5);
    std::vector<ringRun> runs;
    for (int i = 0; i < 64; ++i)
        runs.push_back({i, i + 1});
    mergeRingRuns(identityLoop(assigned.size()), assigned, runs);
    EXPECT_EQ(describeRuns(runs), "(0,32)(32,64)");
}

TEST(buildRingMesh, theZipperFacesRunWithTheGrid)
{
    const float r = 5.0f;
    const std::vector<point3<float>> diamond = {{r, 0, 0}, {0, r, 0}, {-r, 0, 0}, {0, -r, 0}};
    const struct
    {
        const char* name;
        std::vector<point3<float>> inner, outer;
    } cases[] = {{"squares", square(10), square(20)}, {"diamond", diamond, square(20)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        editMeshNode ring;
        std::vector<std::uint32_t> innerMap, outerMap;
        ASSERT_TRUE(buildRingMesh(c.inner, c.outer, ring, innerMap, outerMap, 5));
        const editMesh& mesh = ring.getEditMesh();
        // Faces with other than four corners are the zipper faces; no side runs the same way twice.
        std::set<std::pair<unsigned, unsigned>> sides;
        unsigned zipper = 0;
        for (unsigned f = 0; f < mesh.fn(); ++f)
        {
            if (mesh.isFaceDeleted(f))
                continue;
            zipper += mesh.F2VNUM(f) != 4;
            for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
                EXPECT_TRUE(sides.insert({mesh.F2V(f, k), mesh.F2V(f, (k + 1) % mesh.F2VNUM(f))}).second)
                    << "face " << f << " corners " << mesh.F2VNUM(f);
        }
        EXPECT_GT(zipper, 3u);
    }
}
