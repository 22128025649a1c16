#include "common/cadengine/cadEngine.h"
#include "common/cadengine/interproximalReduction.h"

#include "closingChecks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RIR::CADENGINE;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MATH::plane3;
using RIR::MATH::point3;

namespace
{

// A triangulated box of side 10 without its top (the open border at y = 5), its faces near the
// bottom edge at x = 5 selected.
void makeOpenBox(editMeshNode& node, bool select)
{
    editMesh& m = node.getEditMesh();
    m.makeCube();
    for (int i = 0; i < 4; ++i)
        m.refine(false);
    for (unsigned v = 0; v < m.vn(); ++v)
        m.vPos(v) *= 10.0f;
    m.triangulate();
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        bool top = true;
        for (unsigned k = 0; k < 3; ++k)
            top = top && m.vPos(m.F2V(f, k)).y > 4.99f;
        if (top)
            m.deleteFace(f);
    }
    m.compactFaces();
    m.computeEdges(false);
    m.computeVE(true);
    for (unsigned f = 0; select && f < m.fn(); ++f)
    {
        const point3<float> c = m.getFaceBarycenter(f);
        if (c.x > 2.0f && c.y < -2.0f)
            m.selectFace(f);
    }
}

const plane3<float> blade(point3<float>(1, -1, 0) / std::sqrt(2.0f), 6.0f);

} // namespace

TEST(cadInterproximalReduction, withoutSelectionTheToothComesBackUnchanged)
{
    editMeshNode tooth, out;
    makeOpenBox(tooth, false);
    roveze_test::makeSphere(out, 1.0f, 8, 4);
    EXPECT_FALSE(cadEngine::computeIPR(tooth, blade, out, ""));
    ASSERT_EQ(out.getEditMesh().vn(), tooth.getEditMesh().vn());
    ASSERT_EQ(out.getEditMesh().fn(), tooth.getEditMesh().fn());
    for (unsigned v = 0; v < tooth.getEditMesh().vn(); ++v)
        EXPECT_EQ(out.getEditMesh().vPos(v), tooth.getEditMesh().vPos(v));
}

TEST(cadInterproximalReduction, theSliceBeyondThePlaneIsReplacedByAFlatCap)
{
    editMeshNode tooth, out;
    makeOpenBox(tooth, true);
    const editMesh& in = tooth.getEditMesh();
    loopList before;
    EXPECT_EQ(trivialHoleFilling(tooth, before), HOLE_FILLING_OK);
    ASSERT_EQ(before.size(), 1u);

    ASSERT_TRUE(cadEngine::computeIPR(tooth, blade, out, ""));
    const editMesh& m = out.getEditMesh();
    std::vector<unsigned char> used(m.vn(), 0);
    unsigned faces = 0;
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 0; !m.isFaceDeleted(f) && k < m.F2VNUM(f); ++k)
        {
            used[m.F2V(f, k)] = 1;
            faces += k == 0 ? 1 : 0;
        }
    EXPECT_GT(faces, 100u);
    unsigned inPlane = 0;
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        if (!used[v])
            continue;
        EXPECT_LE(blade.distanceTo(m.vPos(v)), 0.005f) << v;
        if (v >= in.vn())
        {
            EXPECT_NEAR(blade.distanceTo(m.vPos(v)), 0.0f, 1e-4f) << v;
            ++inPlane;
        }
    }
    EXPECT_GT(inPlane, 20u);
    // The box's own border is the only one left, with its vertices where they were.
    loopList after;
    EXPECT_EQ(trivialHoleFilling(out, after), HOLE_FILLING_OK);
    ASSERT_EQ(after.size(), 1u);
    ASSERT_EQ(after[0].size(), before[0].size());
    for (unsigned v : before[0])
    {
        EXPECT_NE(std::find(after[0].begin(), after[0].end(), v), after[0].end()) << v;
        EXPECT_EQ(m.vPos(v), in.vPos(v)) << v;
    }
}

TEST(cadInterproximalReduction, aPlaneThatMissesTheToothKeepsItsSurface)
{
    editMeshNode tooth, out;
    makeOpenBox(tooth, true);
    EXPECT_TRUE(makeIPR(tooth, plane3<float>(point3<float>(1, 0, 0), 50.0f), out, false, ""));
    unsigned live = 0;
    for (unsigned f = 0; f < out.getEditMesh().fn(); ++f)
        live += out.getEditMesh().isFaceDeleted(f) ? 0 : 1;
    EXPECT_EQ(live, tooth.getEditMesh().fn());
}

TEST(cadInterproximalReduction, trianglesSplitIntoTheirPiecesAsOneTable)
{
    const unsigned n = 99;
    struct Case
    {
        unsigned x, y, z;
        triangleList pieces;
    } cases[] = {
        {n, n, n, {}},
        {3, n, n, {{0, 3, 2}, {3, 1, 2}}},
        {n, 4, n, {{0, 1, 4}, {0, 4, 2}}},
        {n, n, 5, {{0, 1, 5}, {5, 1, 2}}},
        {3, 4, n, {{3, 1, 4}, {3, 4, 2}, {0, 3, 2}}},
        {n, 4, 5, {{4, 2, 5}, {0, 1, 4}, {0, 4, 5}}},
        {3, n, 5, {{0, 3, 5}, {3, 2, 5}, {3, 1, 2}}},
        {3, 4, 5, {{3, 4, 5}, {0, 3, 5}, {1, 4, 3}, {2, 5, 4}}},
    };
    for (const Case& c : cases)
    {
        triangleList pieces;
        splitTriangleAtEdgePoints(0, 1, 2, c.x, c.y, c.z, n, pieces);
        EXPECT_EQ(pieces, c.pieces) << c.x << " " << c.y << " " << c.z;
    }
}
