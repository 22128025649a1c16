#include "common/cadengine/borderSmoothing.h"

#include "closingChecks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RIR::CADENGINE;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MATH::point3;

TEST(cadBorderSmoothing, refinementHalvesLongSegmentsOnly)
{
    std::vector<point3<float>> out{point3<float>(9, 9, 9)};
    refineBorderToStitch({}, 0.3f, out);
    EXPECT_TRUE(out.empty());
    refineBorderToStitch({point3<float>(1, 2, 3)}, 0.3f, out);
    EXPECT_EQ(out, (std::vector<point3<float>>{point3<float>(1, 2, 3)}));

    // A 1.0 segment, a 0.3 segment, a repeated point and the closing segment of length 1.
    const std::vector<point3<float>> outline{point3<float>(0, 0, 0), point3<float>(1, 0, 0),
                                             point3<float>(1, 0.3f, 0), point3<float>(1, 0.3f, 0)};
    refineBorderToStitch(outline, 0.3f, out);
    const std::vector<point3<float>> expected{
        point3<float>(0, 0, 0),     point3<float>(0.25f, 0, 0),     point3<float>(0.5f, 0, 0),
        point3<float>(0.75f, 0, 0), point3<float>(1, 0, 0),         point3<float>(1, 0.3f, 0),
        point3<float>(1, 0.3f, 0),  point3<float>(0.75f, 0.225f, 0), point3<float>(0.5f, 0.15f, 0),
        point3<float>(0.25f, 0.075f, 0)};
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_LT((out[i] - expected[i]).length(), 1e-6f) << i;
}

TEST(cadBorderSmoothing, selectedSmoothingMovesInnerVerticesOnly)
{
    editMesh m;
    roveze_test::addQuadGrid(m, 4, 4, 0.0f);
    for (unsigned v = 0; v < m.vn(); ++v)
        m.vPos(v).z = float((v * 7) % 5) * 0.1f;
    m.computeEdges(false);
    m.computeVE(true);
    const editMesh before = m;
    smoothSelectedVert(m, 50);
    for (unsigned v = 0; v < m.vn(); ++v)
        EXPECT_EQ(m.vPos(v), before.vPos(v)) << "nothing selected, vertex " << v;
    m.selectAllVertices();
    smoothSelectedVert(m, 0);
    for (unsigned v = 0; v < m.vn(); ++v)
        EXPECT_EQ(m.vPos(v), before.vPos(v)) << "zero passes, vertex " << v;

    m.deselectVert(12); // an inner vertex left out
    smoothSelectedVert(m, 300);
    unsigned moved = 0;
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        const unsigned x = v % 5, y = v / 5;
        const bool border = x == 0 || y == 0 || x == 4 || y == 4;
        const bool same = m.vPos(v) == before.vPos(v);
        EXPECT_TRUE(same || !(border || v == 12)) << v;
        moved += same ? 0 : 1;
    }
    EXPECT_EQ(moved, 8u);
    EXPECT_EQ(m.getSelVn(), m.vn() - 1);
}

TEST(cadBorderSmoothing, relaxingKeepsTheSeamAndLaysTheBandOnTheReference)
{
    editMeshNode reference, node;
    roveze_test::makeSphere(reference, 5.0f, 24, 12);
    node.clone(&reference);
    editMesh& m = node.getEditMesh();
    for (unsigned v = 0; v < m.vn(); ++v)
        m.vPos(v) *= 1.0f + 0.03f * float(v % 3);
    const editMesh before = m;
    std::vector<unsigned> seam{0, 1, 2, 3, 99999};
    const unsigned kept = 13; // a neighbour of the seam's column
    relaxStitchedBorder(reference, seam, node, {kept}, 0);
    for (unsigned v = 0; v < m.vn(); ++v)
        EXPECT_EQ(m.vPos(v), before.vPos(v)) << "no rings, vertex " << v;

    relaxStitchedBorder(reference, seam, node, {kept}, 2);
    for (unsigned s = 0; s < 4; ++s)
        EXPECT_EQ(m.vPos(s), before.vPos(s)) << "seam " << s;
    EXPECT_EQ(m.vPos(kept), before.vPos(kept));
    EXPECT_FALSE(m.isVertSelected(kept));
    EXPECT_GT(m.getSelVn(), 4u);
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        const bool band = m.isVertSelected(v) != 0;
        EXPECT_NEAR(m.vPos(v).length(), band ? 5.0f : before.vPos(v).length(), band ? 0.2f : 0.0f) << v;
        EXPECT_TRUE(band || m.vPos(v) == before.vPos(v)) << v;
    }
    EXPECT_EQ(seam, (std::vector<unsigned>{0, 1, 2, 3, 99999}));
}
