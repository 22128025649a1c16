#include "app/segmentation/cutToothPolylineParam.h"

#include "engine/math/matrix4.h"
#include "tests/common/cadengine/bumpyArch.h"

#include <gtest/gtest.h>

#include <algorithm>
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

std::string text(const std::vector<P3>& path)
{
    std::string s;
    for (const P3& p : path)
        s += "(" + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + ")";
    return s;
}

// Where no path can be found the clicks come back as they were; otherwise the path runs over the
// region's edges from the first snapped click to the second, straight on a flat sheet and round a ridge.
TEST(cutToothPolylineParam, thePathBetweenTwoClicks)
{
    struct row
    {
        const char* what;
        std::vector<std::pair<unsigned, unsigned>> concave, convex;
        P3 from, to;
        // The row (y) that every point of the stretch 6 <= x <= 15 keeps to within 0.6; negative: none.
        int row;
        bool asClicked;
    };
    const row rows[] = {
        {"two clicks snapping to one vertex", {}, {}, P3(6.1f, 3.1f, 0), P3(5.9f, 2.9f, 0), -1, true},
        {"a flat sheet: the straight line", {}, {}, P3(3, 6, 0), P3(18, 6, 0), 6, false},
        {"a ridge across the straight line: round its end",
         {},
         {{10, 2}, {10, 3}, {10, 4}, {10, 5}, {10, 6}, {10, 7}, {10, 8}, {10, 9}},
         P3(3, 6, 0),
         P3(18, 6, 0),
         -1,
         false},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        cutToothPolylineParam param;
        prepare(param, r.concave);
        for (const auto& c : r.convex)
            param.curvature[vertexAt(c.first, c.second)] = 2.0f;
        std::vector<P3> path;
        computeToothPath(param, r.from, r.to, path);
        if (r.asClicked)
        {
            EXPECT_EQ(path, (std::vector<P3>{r.from, r.to}));
            continue;
        }
        ASSERT_GE(path.size(), 2u);
        EXPECT_EQ(path.front(), at(unsigned(r.from.x), unsigned(r.from.y))) << text(path);
        EXPECT_EQ(path.back(), at(unsigned(r.to.x), unsigned(r.to.y))) << text(path);
        for (const P3& p : path)
        {
            if (r.row >= 0 && p.x >= 6 && p.x <= 15)
            {
                EXPECT_LT(std::fabs(p.y - float(r.row)), 0.6f) << text(path);
            }
            if (!r.convex.empty())
            {
                EXPECT_FALSE(std::fabs(p.x - 10) < 0.5f && p.y < 9.5f) << "over the ridge: " << text(path);
            }
        }
    }
}

// The path never goes far round to the next click: with a sharp ridge between two clicks 4 apart that
// reaches 11 to one side, it crosses the ridge rather than go round its end, some 30 long.
TEST(cutToothPolylineParam, thePathDoesNotGoFarRound)
{
    cutToothPolylineParam param;
    prepare(param, {});
    for (unsigned y = 0; y <= 17; ++y)
        param.curvature[vertexAt(10, y)] = 20.0f;
    std::vector<P3> path;
    computeToothPath(param, P3(8, 6, 0), P3(12, 6, 0), path);
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.front(), at(8, 6));
    EXPECT_EQ(path.back(), at(12, 6));
    for (const P3& p : path)
        EXPECT_LT(p.y, 9.5f) << text(path);
}

TEST(cutToothPolylineParam, twoPiecesGiveTheClicks)
{
    cutToothPolylineParam param;
    editMeshNode left, right;
    sheet(left, 5, 5);
    sheet(right, 5, 5);
    RIR::MATH::matrix4<float> shift;
    shift.setTranslate(10, 0, 0);
    right.transform(shift);
    param.region.buildFrom({&left, &right});
    param.region.getEditMesh().computeEdges(false);
    param.region.getEditMesh().computeVE(true);
    param.curvature.assign(param.region.vn(), 0.0f);
    std::vector<P3> path;
    computeToothPath(param, P3(2, 2, 0), P3(13, 2, 0), path);
    EXPECT_EQ(path, (std::vector<P3>{P3(2, 2, 0), P3(13, 2, 0)}));
}

// With the occlusal direction known, the path keeps below the higher click: on a sheet whose middle
// stands up as a plateau 10 by 4 and 2 high (no curvature to warn of it), a path from the foot of one end
// to the foot of the other goes round it, not over it.
TEST(cutToothPolylineParam, thePathKeepsBelowTheHigherClick)
{
    for (const bool directed : {false, true})
    {
        SCOPED_TRACE(directed ? "occlusal +z" : "no direction");
        cutToothPolylineParam param;
        prepare(param, {});
        for (unsigned v = 0; v < param.region.vn(); ++v)
        {
            const P3 p = param.region.vPos(v);
            if (p.x >= 10 && p.x <= 20 && p.y >= 8 && p.y <= 12)
                param.region.setvPos(v, p.x, p.y, 2.0f);
        }
        if (directed)
            param.occlusal = P3(0, 0, 1);
        std::vector<P3> path;
        computeToothPath(param, P3(9, 10, 0), P3(21, 10, 0), path);
        float highest = 0;
        for (const P3& p : path)
            highest = std::max(highest, p.z);
        if (directed)
            EXPECT_EQ(highest, 0.0f) << text(path);
        else
            EXPECT_EQ(highest, 2.0f) << "the straight way over the plateau: " << text(path);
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

// The factors: a concave or flat neighbourhood costs its length, a ridge's more, and with an occlusal
// direction every millimetre above the reference (beyond the slack) adds to a vertex's factor.
TEST(cutToothPolylineParam, theVertexCosts)
{
    cutToothPolylineParam param;
    prepareRow(param, {{7, -1.0f}, {15, 1.2f}});
    const std::vector<float> flat = TOOTH_PATH::vertexCosts(param.region, param.curvature, param, 0.0f);
    ASSERT_EQ(flat.size(), param.region.vn());
    EXPECT_EQ(flat[vertexAt(7, 5)], 1.0f) << "concave";
    EXPECT_EQ(flat[vertexAt(3, 5)], 1.0f) << "flat";
    EXPECT_GT(flat[vertexAt(15, 5)], 1.5f) << "the ridge's neighbourhood is convex";
    EXPECT_EQ(flat[vertexAt(17, 5)], 1.0f) << "two away it is flat again";
    param.occlusal = P3(0, 1, 0);
    const std::vector<float> high = TOOTH_PATH::vertexCosts(param.region, param.curvature, param, 5.0f);
    EXPECT_EQ(high[vertexAt(3, 5)], 1.0f) << "at the reference";
    EXPECT_EQ(high[vertexAt(3, 4)], 1.0f) << "below it";
    EXPECT_GT(high[vertexAt(3, 8)], 20.0f) << "three above it";
    EXPECT_GT(high[vertexAt(3, 8)], high[vertexAt(3, 7)]);
}

TEST(cutToothPolylineParam, consecutiveDuplicatesGo)
{
    std::vector<P3> points{P3(1, 0, 0), P3(1, 0, 0), P3(2, 0, 0), P3(1, 0, 0)};
    EXPECT_EQ(TOOTH_PATH::removeConsecutiveDuplicatePoints(points), 1u);
    EXPECT_EQ(points, (std::vector<P3>{P3(1, 0, 0), P3(2, 0, 0), P3(1, 0, 0)}));
}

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
