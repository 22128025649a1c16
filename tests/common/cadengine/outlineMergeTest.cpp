#include "mergedOutlines.h"

#include <gtest/gtest.h>

using namespace RIR::CADENGINE;
using RIR::MATH::point3;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using indexList = std::vector<std::uint32_t>;

namespace
{

struct mergeCase
{
    const char* name;
    std::vector<float> centresX;
    float distance;
    std::vector<bool> shared;
    std::size_t edges;
    std::vector<indexList> chains;
    // Pieces and edges of each cycle.
    std::vector<indexList> cyclePieces, cycleEdges;
};

class cadOutlineMerge : public testing::TestWithParam<mergeCase>
{
};

} // namespace

TEST_P(cadOutlineMerge, piecesEdgesChainsAndCycles)
{
    const mergeCase& c = GetParam();
    roveze_test::bumpyArch sheet{56, 24, 0.25f, {}};
    std::vector<polylineDescriptor> pieces;
    std::vector<edge> edges(3);
    std::vector<unsigned> bumps;
    for (float x : c.centresX)
    {
        bumps.push_back(unsigned(sheet.centres.size()));
        sheet.centres.push_back(point3<float>(x, 3, 0));
    }
    mergeMutiplePolylineDescriptor d = roveze_test::mergeRecord(sheet, bumps, c.distance, pieces, edges);
    mergeMutiplePolyline(d);
    EXPECT_EQ(d.outPolylineIsShared, c.shared);
    EXPECT_EQ(pieces.size(), c.shared.size());
    EXPECT_EQ(edges.size(), c.edges);
    EXPECT_EQ(d.chains, c.chains);
    ASSERT_EQ(d.cycles.size(), c.centresX.size());
    for (std::size_t i = 0; i < d.cycles.size(); ++i)
    {
        EXPECT_EQ(d.cycles[i].polylineIndex, c.cyclePieces[i]) << i;
        EXPECT_EQ(d.cycles[i].edgeIndex, c.cycleEdges[i]) << i;
    }
    // Every edge joins an end of a free piece to an end of a shared curve.
    for (const edge& e : edges)
    {
        ASSERT_LT(e.polylineA, pieces.size());
        ASSERT_LT(e.polylineB, pieces.size());
        EXPECT_FALSE(d.outPolylineIsShared[e.polylineA]);
        EXPECT_TRUE(d.outPolylineIsShared[e.polylineB]);
        EXPECT_TRUE(e.pointA == 0 || e.pointA + 1 == pieces[e.polylineA].controlPoints.size());
        EXPECT_TRUE(e.pointB == 0 || e.pointB + 1 == pieces[e.polylineB].controlPoints.size());
    }
    // Shared curves run midway between two neighbouring outlines.
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        EXPECT_GE(pieces[i].controlPoints.size(), 2u);
        for (const auto& point : pieces[i].controlPoints)
        {
            float nearest = 1e9f;
            for (std::size_t k = 0; k + 1 < c.centresX.size(); ++k)
                nearest = std::min(nearest, std::abs(point.position.x - 0.5f * (c.centresX[k] + c.centresX[k + 1])));
            EXPECT_TRUE(!d.outPolylineIsShared[i] || nearest < 0.6f) << nearest;
        }
    }
    EXPECT_TRUE(c.centresX.size() != 1 || pieces[0] == d.polylines[0]);
}

INSTANTIATE_TEST_SUITE_P(
    cases, cadOutlineMerge,
    testing::Values(mergeCase{"one", {3}, 0.3f, {false}, 0, {{0}}, {{0}}, {{}}},
                    mergeCase{"apart", {3, 9}, 0.3f, {false, false}, 0, {{0}, {1}}, {{0}, {1}}, {{}, {}}},
                    mergeCase{"together", {3, 5.5f}, 0.3f, {true, false, false}, 4, {{0, 1}}, {{0, 1}, {0, 2}},
                              {{0, 1}, {2, 3}}},
                    mergeCase{"three",
                              {3, 5.5f, 8},
                              0.3f,
                              {true, false, true, false, false, false},
                              8,
                              {{0, 1, 2}},
                              {{0, 1}, {0, 2, 3, 4}, {2, 5}},
                              {{0, 1}, {2, 3, 4, 5}, {6, 7}}}),
    [](const testing::TestParamInfo<mergeCase>& info) { return std::string(info.param.name); });

TEST(cadOutlineMergeEdges, outlineWhollyWithinTheDistanceDoesNotMerge)
{
    roveze_test::bumpyArch sheet{56, 24, 0.25f, {point3<float>(3, 3, 0), point3<float>(5.5f, 3, 0)}};
    std::vector<polylineDescriptor> pieces;
    std::vector<edge> edges;
    mergeMutiplePolylineDescriptor d = roveze_test::mergeRecord(sheet, {0, 1}, 20.0f, pieces, edges);
    testing::internal::CaptureStdout();
    mergeMutiplePolyline(d);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Error"), std::string::npos);
    EXPECT_EQ(d.outPolylineIsShared, (std::vector<bool>{false, false}));
    EXPECT_TRUE(edges.empty());
    EXPECT_EQ(d.chains, (std::vector<indexList>{{0}, {1}}));

    d.polylines.clear();
    mergeMutiplePolyline(d);
    EXPECT_TRUE(pieces.empty() && d.cycles.empty() && d.chains.empty());
}

namespace
{

// Points round a rectangle with rounded corners on the flat sheet: long straight sides and tight bends,
// where a spline through few points overshoots.
polylineDescriptor roundedRectangle(roveze_test::bumpyArch& sheet, float x0, float y0, float x1, float y1, float r)
{
    polylineDescriptor outline;
    outline.meshes.push_back(&sheet.node);
    const float cx[4] = {x1 - r, x0 + r, x0 + r, x1 - r}, cy[4] = {y1 - r, y1 - r, y0 + r, y0 + r};
    for (unsigned corner = 0; corner < 4; ++corner)
        for (unsigned k = 0; k <= 4; ++k)
        {
            const float a = 1.5707963f * (float(corner) + float(k) / 4.0f);
            const float x = cx[corner] + r * std::cos(a), y = cy[corner] + r * std::sin(a);
            outline.controlPoints.emplace_back(point3<float>(x, y, 0), sheet.faceNear(x, y), 0u);
        }
    return outline;
}

} // namespace

// Simplified pieces keep a point at least every millimetre, so the cut outline, the spline through
// them, stays within the tolerance of the merged outline instead of swinging out at the bends.
TEST(cadOutlineMergeSimplified, theCutOutlineStaysOnTheMergedOutline)
{
    roveze_test::bumpyArch sheet{56, 24, 0.25f, {}};
    std::vector<polylineDescriptor> pieces;
    std::vector<edge> edges;
    mergeMutiplePolylineDescriptor d;
    // Two apart: each a free piece of its whole loop of edges.
    d.polylines = {roundedRectangle(sheet, 0.5f, 1, 6.5f, 5, 0.6f), roundedRectangle(sheet, 7.5f, 1, 13.5f, 5, 0.6f)};
    d.mergeDistance = 0.5f;
    d.simplifyTolerance = 0.3f;
    d.mesh = &sheet.node;
    d.outPolylines = &pieces;
    d.outEdges = &edges;
    mergeMutiplePolyline(d);
    ASSERT_EQ(pieces.size(), 2u);
    std::vector<polylineDescriptor> outlines;
    std::vector<polylineDescriptor*> piecePointers{&pieces[0], &pieces[1]};
    computePolylineFromCycle(&sheet.node, d.cycles, piecePointers, {}, outlines, 0.018f);
    ASSERT_EQ(outlines.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const polylineDescriptor& piece = pieces[i];
        EXPECT_GT(piece.controlPoints.size(), 16u);
        for (std::size_t k = 1; k < piece.controlPoints.size(); ++k)
            EXPECT_LE((piece.controlPoints[k].position - piece.controlPoints[k - 1].position).length(), 1.0f + 0.36f);
        ASSERT_GT(outlines[i].controlPoints.size(), 20u);
        float farthest = 0;
        for (const auto& cp : outlines[i].controlPoints)
        {
            point3<float> closest;
            unsigned ends[2];
            farthest = std::max(farthest, d.polylines[i].distanceFromPoint3(true, cp.position, closest, ends));
        }
        EXPECT_LT(farthest, 0.3f);
    }
}
