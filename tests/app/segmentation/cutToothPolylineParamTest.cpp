#include "app/segmentation/cutToothPolylineParam.h"

#include "tests/common/cadengine/bumpyArch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using P3 = RIR::MATH::point3<float>;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;

// A flat sheet of w x h cells of size step in z = 0, two triangles each, with its edges and vertex-edge
// lists.
void sheet(editMeshNode& node, unsigned w, unsigned h, float step = 1.0f)
{
    roveze_test::bumpyArch flat{w, h, step, {}};
    node.clone(&flat.node);
}

const unsigned W = 30, H = 20;

unsigned vertexAt(unsigned x, unsigned y)
{
    return y * (W + 1) + x;
}

// The record over the sheet, every vertex flat (0) but the concave ones (-1).
void prepare(cutToothPolylineParam& param, const std::vector<std::pair<unsigned, unsigned>>& concave)
{
    sheet(param.region, W, H);
    param.curvature.assign(param.region.vn(), 0.0f);
    for (const auto& c : concave)
        param.curvature[vertexAt(c.first, c.second)] = -1.0f;
}

// The flat record with the given values on row y = 5 (vertex x, value).
void prepareRow(cutToothPolylineParam& param, const std::vector<std::pair<unsigned, float>>& values)
{
    prepare(param, {});
    for (const auto& v : values)
        param.curvature[vertexAt(v.first, 5)] = v.second;
}

P3 at(unsigned x, unsigned y)
{
    return P3(float(x), float(y), 0.0f);
}

// Concave vertices 3 apart round the square from (3, 3) to (12, 12): each links only to its two ring
// neighbours (the next but one lies 6 away, the corner diagonals 4.24).
std::vector<std::pair<unsigned, unsigned>> ring()
{
    std::vector<std::pair<unsigned, unsigned>> r;
    for (unsigned x = 3; x < 12; x += 3)
        r.push_back({x, 3});
    for (unsigned y = 3; y < 12; y += 3)
        r.push_back({12, y});
    for (unsigned x = 12; x > 3; x -= 3)
        r.push_back({x, 12});
    for (unsigned y = 12; y > 3; y -= 3)
        r.push_back({3, y});
    return r;
}

std::vector<std::pair<unsigned, unsigned>> with(std::vector<std::pair<unsigned, unsigned>> a,
                                                const std::vector<std::pair<unsigned, unsigned>>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string text(const std::vector<P3>& path)
{
    std::string s;
    for (const P3& p : path)
        s += "(" + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + ")";
    return s;
}

// Where nothing can be found the clicks come back as they were; along a ring of concave vertices the
// path runs from the first snapped click round the ring to the second.
TEST(cutToothPolylineParam, thePathOfEachCandidateGraph)
{
    struct row
    {
        const char* what;
        std::vector<std::pair<unsigned, unsigned>> concave;
        P3 from, to;
        // Empty: [from, to] unchanged.
        std::vector<P3> expected;
    };
    const row rows[] = {
        {"clicks far from every concave vertex, more than the link radius apart",
         {},
         P3(2.3f, 2.4f, 0),
         P3(20.2f, 15.6f, 0),
         {}},
        {"clicks far from every concave vertex, within the link radius: one dangling edge",
         {},
         P3(2.3f, 2.4f, 0),
         P3(4.6f, 3.3f, 0),
         {}},
        {"a chain of concave vertices from the first click to the second",
         {{3, 6}, {6, 6}, {9, 6}, {12, 6}, {15, 6}, {18, 6}},
         P3(3.2f, 6.1f, 0),
         P3(17.8f, 5.9f, 0),
         {}},
        {"an endpoint whose only link is one edge to a ring",
         with(ring(), {{15, 6}}),
         P3(15.1f, 6.2f, 0),
         P3(3.1f, 9.2f, 0),
         {}},
        {"two clicks snapping to one vertex", ring(), P3(6.1f, 3.1f, 0), P3(5.9f, 2.9f, 0), {}},
        {"both clicks on the ring: round its shorter side",
         ring(),
         P3(6.1f, 3.1f, 0),
         P3(12.2f, 8.9f, 0),
         {at(6, 3), at(12, 3), at(12, 9)}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        cutToothPolylineParam param;
        prepare(param, r.concave);
        std::vector<P3> path;
        computeToothPath(param, r.from, r.to, path);
        const std::vector<P3> expected = r.expected.empty() ? std::vector<P3>{r.from, r.to} : r.expected;
        EXPECT_EQ(path, expected) << text(path);
    }
}

TEST(cutToothPolylineParam, anEmptyRegionGivesTheClicks)
{
    cutToothPolylineParam param;
    editMeshNode arch;
    sheet(arch, 4, 4);
    param.setRegion(arch, RIR::MATH::sphere3<float>(P3(50, 50, 50), 1.0f));
    EXPECT_EQ(param.region.fn(), 0u);
    EXPECT_TRUE(param.curvature.empty());
    std::vector<P3> path;
    computeToothPath(param, P3(1, 1, 0), P3(3, 2, 0), path);
    EXPECT_EQ(path, (std::vector<P3>{P3(1, 1, 0), P3(3, 2, 0)}));
}

// The ten numbers and the mark.
TEST(cutToothPolylineParam, theDefaults)
{
    const cutToothPolylineParam p;
    const float numbers[] = {p.snapRadius,        p.curvatureThreshold, p.mergeDistance,  p.linkRadius,
                             p.nearestLinkRadius, p.minPieceArea,       p.minSplitLength, p.insertRadius,
                             p.endClearance,      p.simplifyTolerance};
    const float expected[] = {0.8f, -0.4f, 0.5f, 4.0f, 4.0f, 1.0f, 1.5f, 1.5f, 0.5f, 0.18f};
    for (unsigned k = 0; k < 10; ++k)
        EXPECT_EQ(numbers[k], expected[k]) << k;
    EXPECT_EQ(SNAPPED_VERTEX_MARK, -1e8f);
    EXPECT_EQ(p.region.fn(), 0u);
    EXPECT_TRUE(p.curvature.empty());
}

// Snapping: the lowest value in the sphere when it is at most the threshold (exactly -0.4 counts),
// else the closest vertex; a marked vertex captures every later click whose sphere reaches it.
TEST(cutToothPolylineParam, whereAClickSnaps)
{
    struct row
    {
        const char* what;
        std::vector<std::pair<unsigned, float>> values; // vertex (x at y = 5), value
        P3 click;
        unsigned snapped; // x at y = 5
    };
    const row rows[] = {
        {"nothing concave: the closest vertex", {}, P3(6.3f, 5.2f, 0), 6},
        {"the concave vertex in the sphere over the closer flat one", {{7, -0.9f}}, P3(6.3f, 5.2f, 0), 7},
        {"exactly the threshold is a snap target", {{7, -0.4f}}, P3(6.3f, 5.2f, 0), 7},
        {"just above the threshold is not", {{7, -0.39f}}, P3(6.3f, 5.2f, 0), 6},
        {"a marked vertex over a lower unmarked one",
         {{6, -50.0f}, {7, SNAPPED_VERTEX_MARK}},
         P3(6.3f, 5.2f, 0),
         7},
        {"among equal values the lowest index", {{6, -2.0f}, {7, -2.0f}}, P3(6.6f, 5.2f, 0), 6},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        cutToothPolylineParam param;
        prepareRow(param, r.values);
        std::vector<P3> points{r.click};
        TOOTH_PATH::snapToLowCurvatureVertex(param.region, points, param.curvature, param);
        EXPECT_EQ(points[0], at(r.snapped, 5));
        EXPECT_EQ(param.curvature[vertexAt(r.snapped, 5)], SNAPPED_VERTEX_MARK);
    }
}

// The earlier click's vertex stays marked until the next region, so a later click near it lands there.
TEST(cutToothPolylineParam, anEarlierClickCapturesALaterOne)
{
    cutToothPolylineParam param;
    prepare(param, ring());
    std::vector<P3> first;
    computeToothPath(param, P3(6.1f, 3.1f, 0), P3(12.2f, 8.9f, 0), first);
    param.curvature[vertexAt(7, 3)] = -30.0f;
    std::vector<P3> points{P3(6.6f, 3.2f, 0)};
    TOOTH_PATH::snapToLowCurvatureVertex(param.region, points, param.curvature, param);
    EXPECT_EQ(points[0], at(6, 3));

    editMeshNode arch;
    sheet(arch, W, H);
    param.setRegion(arch, RIR::MATH::sphere3<float>(P3(15, 10, 0), 40.0f));
    EXPECT_EQ(param.curvature.size(), param.region.vn());
    for (float value : param.curvature)
        EXPECT_NE(value, SNAPPED_VERTEX_MARK);
}

// Candidates: marked vertices, and concave ones (strictly below the threshold) whose piece of the
// concave subset is large enough; an unmarked -0.4 neither seeds the subset nor is a candidate.
TEST(cutToothPolylineParam, whichVerticesAreCandidates)
{
    struct row
    {
        const char* what;
        std::vector<std::pair<unsigned, float>> values; // vertex (x at y = 5), value
        std::vector<unsigned> candidates;               // x at y = 5, in order
        unsigned subsetFaces;
    };
    const row rows[] = {
        {"an unmarked vertex at exactly the threshold", {{7, -0.4f}}, {}, 0},
        {"a concave vertex: its six faces of area 3", {{7, -0.41f}}, {7}, 6},
        {"a marked vertex and a concave one: the mark seeds the subset too",
         {{7, SNAPPED_VERTEX_MARK}, {15, -1.0f}},
         {7, 15},
         12},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        cutToothPolylineParam param;
        prepareRow(param, r.values);
        editMeshNode subset;
        TOOTH_PATH::extractConcaveSubset(param.region, subset, param.curvature, param);
        unsigned live = 0;
        for (unsigned f = 0; f < subset.fn(); ++f)
            live += subset.isFaceDeleted(f) ? 0 : 1;
        EXPECT_EQ(live, r.subsetFaces);
        std::vector<P3> endpoints, positions;
        std::vector<float> values;
        TOOTH_PATH::collectPathCandidates(param.region, subset, endpoints, param.curvature, positions, values,
                                          param);
        std::vector<P3> expected;
        for (unsigned x : r.candidates)
            expected.push_back(at(x, 5));
        EXPECT_EQ(positions, expected);
    }
}

// A piece of the concave subset under the minimum area is dropped with its candidates.
TEST(cutToothPolylineParam, aSmallConcavePieceGivesNoCandidate)
{
    cutToothPolylineParam param;
    prepare(param, {{7, 5}});
    param.minPieceArea = 3.5f;
    editMeshNode subset;
    TOOTH_PATH::extractConcaveSubset(param.region, subset, param.curvature, param);
    std::vector<P3> endpoints, positions;
    std::vector<float> values;
    TOOTH_PATH::collectPathCandidates(param.region, subset, endpoints, param.curvature, positions, values,
                                      param);
    EXPECT_TRUE(positions.empty());
}

// Merging: the first close pair in scan order, replaced at the end by its lower member; two marked
// candidates stay whatever their distance.
TEST(cutToothPolylineParam, howCandidatesMerge)
{
    const float M = SNAPPED_VERTEX_MARK;
    struct row
    {
        const char* what;
        std::vector<P3> positions;
        std::vector<float> values;
        std::vector<P3> mergedPositions;
        std::vector<float> mergedValues;
    };
    const row rows[] = {
        {"marked against unmarked within 0.5: the unmarked goes",
         {P3(0, 0, 0), P3(0.5f, 0, 0), P3(5, 0, 0)},
         {-1.0f, M, -2.0f},
         {P3(5, 0, 0), P3(0.5f, 0, 0)},
         {-2.0f, M}},
        {"two marked ones stay",
         {P3(0, 0, 0), P3(0.1f, 0, 0)},
         {M, M},
         {P3(0, 0, 0), P3(0.1f, 0, 0)},
         {M, M}},
        {"just beyond the distance",
         {P3(0, 0, 0), P3(0.51f, 0, 0)},
         {-1.0f, -2.0f},
         {P3(0, 0, 0), P3(0.51f, 0, 0)},
         {-1.0f, -2.0f}},
        {"equal values keep the first of the pair; merges go on from the front",
         {P3(0, 0, 0), P3(0.3f, 0, 0), P3(0.6f, 0, 0)},
         {-1.0f, -1.0f, -3.0f},
         {P3(0.6f, 0, 0), P3(0, 0, 0)},
         {-3.0f, -1.0f}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        std::vector<P3> positions = r.positions, mergedPositions;
        std::vector<float> values = r.values, mergedValues;
        unsigned i = 0, j = 0;
        while (TOOTH_PATH::hasClosePointPair(positions, values, M, 0.5f, i, j))
        {
            TOOTH_PATH::mergePointPair(i, j, positions, values, mergedPositions, mergedValues);
            positions.swap(mergedPositions);
            values.swap(mergedValues);
        }
        EXPECT_EQ(positions, r.mergedPositions);
        EXPECT_EQ(values, r.mergedValues);
    }
}

// The graph keeps only edges on cycles or between them; pairs are examined once, so the nearest
// neighbour beyond the link radius is sought only among the later candidates.
TEST(cutToothPolylineParam, theCandidateGraph)
{
    struct row
    {
        const char* what;
        std::vector<P3> positions;
        float nearestLinkRadius;
        unsigned edges, liveAfterDangling;
    };
    const row rows[] = {
        {"a chain goes in one pass", {P3(0, 0, 0), P3(3, 0, 0), P3(6, 0, 0), P3(9, 0, 0)}, 4.0f, 3, 0},
        {"a triangle with a tail keeps the triangle",
         {P3(0, 0, 0), P3(3, 0, 0), P3(1.5f, 2.5f, 0), P3(-2.5f, 0, 0)},
         4.0f,
         4,
         3},
        {"nearest beyond the link radius, only towards later candidates",
         {P3(0, 0, 0), P3(5, 0, 0), P3(10, 0, 0)},
         6.0f,
         2,
         0},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        editMeshNode graph;
        TOOTH_PATH::buildProximityGraph(r.positions, 4.0f, r.nearestLinkRadius, graph);
        const editMesh& m = graph.getEditMesh();
        EXPECT_EQ(m.en(), r.edges);
        EXPECT_EQ(m.getSelVn(), r.positions.size());
        TOOTH_PATH::removeDanglingEdges(graph);
        unsigned live = 0;
        for (unsigned e = 0; e < m.en(); ++e)
            live += m.isEdgeDeleted(e) ? 0 : 1;
        EXPECT_EQ(live, r.liveAfterDangling);
    }
}

// One refinement pass inserts into each segment at most the candidate nearest its inner axis, inside
// the radius compared with the squared distance, clear of both ends and of every other segment.
TEST(cutToothPolylineParam, whatARefinementPassInserts)
{
    struct row
    {
        const char* what;
        std::vector<P3> positions; // path vertices first
        std::vector<std::uint32_t> path;
        std::vector<std::uint32_t> refined;
    };
    const P3 a(0, 0, 0), b(6, 0, 0);
    const row rows[] = {
        {"squared distance 1.44 is inserted", {a, b, P3(3, 1.2f, 0)}, {0, 1}, {0, 2, 1}},
        {"squared distance 1.69, inside the 1.5 cylinder, is not", {a, b, P3(3, 1.3f, 0)}, {0, 1}, {0, 1}},
        {"on the axis (0) is never inserted", {a, b, P3(3, 0, 0)}, {0, 1}, {0, 1}},
        {"the nearer of two, whatever their order",
         {a, b, P3(3, 1.0f, 0), P3(2, 0.5f, 0)},
         {0, 1},
         {0, 3, 1}},
        {"a segment shorter than 1.5 receives nothing",
         {a, P3(1.4f, 0, 0), P3(0.7f, 0.5f, 0)},
         {0, 1},
         {0, 1}},
        {"within the end clearance of an end", {a, b, P3(5.6f, 0.1f, 0)}, {0, 1}, {0, 1}},
        {"inside another segment's full cylinder: neither",
         {a, b, P3(6, 6, 0), P3(5.2f, 1.0f, 0)},
         {0, 1, 2},
         {0, 1, 2}},
        {"one per segment", {a, b, P3(6, 6, 0), P3(3, 1, 0), P3(5, 3, 0)}, {0, 1, 2}, {0, 3, 1, 4, 2}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        std::vector<std::uint32_t> out{99};
        const unsigned n =
            TOOTH_PATH::refinePathThroughCandidates(r.positions, r.path, out, false, 1.5f, 1.5f, 0.5f);
        EXPECT_EQ(out, r.refined);
        EXPECT_EQ(n, r.refined.size());
    }
}

// The closed form walks back to the start and drops the repeated first vertex.
TEST(cutToothPolylineParam, aClosedPassEndsBeforeItsStart)
{
    const std::vector<P3> positions{P3(0, 0, 0), P3(6, 0, 0), P3(3, 5, 0), P3(3, -1, 0)};
    std::vector<std::uint32_t> out;
    EXPECT_EQ(TOOTH_PATH::refinePathThroughCandidates(positions, {0, 1, 2}, out, true, 1.5f, 1.5f, 0.5f), 4u);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{0, 3, 1, 2}));
}

// Consecutive equal points go, apart ones stay.
TEST(cutToothPolylineParam, consecutiveDuplicatesGo)
{
    std::vector<P3> points{P3(1, 0, 0), P3(1, 0, 0), P3(2, 0, 0), P3(1, 0, 0)};
    EXPECT_EQ(TOOTH_PATH::removeConsecutiveDuplicatePoints(points), 1u);
    EXPECT_EQ(points, (std::vector<P3>{P3(1, 0, 0), P3(2, 0, 0), P3(1, 0, 0)}));
}

// A cone rising from a floor: the crease where they meet is strongly concave, and a path between two
// clicks on it runs along the crease.
TEST(cutToothPolylineParam, aPathOnARealCreaseFollowsIt)
{
    editMeshNode arch;
    const unsigned n = 48;
    const float step = 0.125f, centre = 3.0f, foot = 1.5f;
    sheet(arch, n, n, step);
    for (unsigned v = 0; v < arch.vn(); ++v)
    {
        const P3 p = arch.vPos(v);
        arch.setvPos(v, p.x, p.y, std::max(0.0f, foot - std::hypot(p.x - centre, p.y - centre)));
    }
    arch.computeBBox();

    cutToothPolylineParam param;
    param.setRegion(arch, RIR::MATH::sphere3<float>(P3(centre, centre, 0), 2.8f));
    ASSERT_GT(param.region.fn(), 0u);
    ASSERT_EQ(param.curvature.size(), param.region.vn());
    unsigned concave = 0;
    for (float k : param.curvature)
        concave += k < param.curvatureThreshold ? 1 : 0;
    EXPECT_GT(concave, 20u);

    std::vector<P3> path;
    const P3 from(centre + foot, centre, 0), to(centre, centre + foot, 0);
    computeToothPath(param, from, to, path);
    ASSERT_GT(path.size(), 2u) << text(path);
    for (const P3& p : path)
    {
        const float r = std::hypot(p.x - centre, p.y - centre);
        EXPECT_NEAR(r, foot, 0.4f) << text(path);
    }
    // The snapping sphere selects whole faces: a corner may lie one face diagonal beyond its radius.
    EXPECT_LT(std::hypot(path.front().x - from.x, path.front().y - from.y), 0.8f + step * 1.5f) << text(path);
    EXPECT_LT(std::hypot(path.back().x - to.x, path.back().y - to.y), 0.8f + step * 1.5f);
}

} // namespace
