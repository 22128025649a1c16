// The gathering and iterating Laplacian smoothing of the mesh algorithms.
#include "engine/algo/laplacianSmoothing.h"
#include "engine/mesh/editMesh.h"
#include "engine/postprocessing/triMesh.h"
#include "tests/engine/io/progressLog.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::MESH::editMesh;
using RIR::MESH::ALGO::computeLaplacianSmooth;
using RIR::MESH::ALGO::SMOOTHING::laplacianDescriptor;
using RIR::MESH::POSTPROCESSING::triMesh;
using P3 = RIR::MATH::point3<float>;
using roveze_test::progressLog;

namespace
{

// An n x n torus of triangles (a, b, c), (a, c, d): every vertex has six neighbours; one more
// vertex that no face uses.
triMesh torus(unsigned n)
{
    triMesh m;
    const float pi = float(std::acos(-1.0));
    for (unsigned i = 0; i < n; ++i)
        for (unsigned j = 0; j < n; ++j)
        {
            const float u = 2 * pi * float(i) / float(n), v = 2 * pi * float(j) / float(n);
            const float r = 2.0f + 0.7f * std::cos(v) + 0.05f * float((i * 3 + j) % 4);
            m.addVertex(r * std::cos(u), r * std::sin(u), 0.7f * std::sin(v));
        }
    for (unsigned i = 0; i < n; ++i)
        for (unsigned j = 0; j < n; ++j)
        {
            const unsigned a = i * n + j, b = ((i + 1) % n) * n + j, c = ((i + 1) % n) * n + (j + 1) % n,
                           d = i * n + (j + 1) % n;
            m.addTriFace(a, b, c);
            m.addTriFace(a, c, d);
        }
    m.addVertex(9, 9, 9);
    return m;
}

// A 4 x 4 grid of unit cells in z = 0 whose inner vertices are raised by 1.
triMesh tentGrid()
{
    triMesh m;
    for (unsigned y = 0; y <= 4; ++y)
        for (unsigned x = 0; x <= 4; ++x)
            m.addVertex(float(x), float(y), (x % 4 && y % 4) ? 1.0f : 0.0f);
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 4; ++x)
        {
            const unsigned a = y * 5 + x;
            m.addQuadFace(a, a + 1, a + 6, a + 5);
        }
    return m;
}

bool onBorder(unsigned v)
{
    return v % 5 == 0 || v % 5 == 4 || v / 5 == 0 || v / 5 == 4;
}

TEST(laplacianSmoothing, gatheringCountsEachSideOncePerFace)
{
    triMesh m = torus(6);
    laplacianDescriptor d;
    d.resize(3);
    progressLog log;
    computeLaplacianSmooth(m, d, &log);
    ASSERT_EQ(d.neighbourSum.size(), m.vn());
    for (unsigned v = 0; v < 36; ++v)
        EXPECT_EQ(d.neighbourCount[v], 13u) << v;
    EXPECT_EQ(d.neighbourCount[36], 1u);
    EXPECT_EQ(d.neighbourSum[36], P3(0, 0, 0));
    EXPECT_TRUE(m.hasFaceFlags());
    EXPECT_EQ(log.values.front(), 1.0f);
    EXPECT_EQ(log.values.back(), 100.0f);
    EXPECT_GT(log.values.size(), 10u);

    d.clear();
    EXPECT_TRUE(d.neighbourSum.empty() && d.neighbourCount.empty());
}

TEST(laplacianSmoothing, aValenceSixVertexMovesToItsWeightedMean)
{
    const triMesh before = torus(6);
    triMesh m = before;
    computeLaplacianSmooth(m, 1, true, nullptr);
    for (unsigned i = 0; i < 6; ++i)
        for (unsigned j = 0; j < 6; ++j)
        {
            const unsigned v = i * 6 + j;
            P3 sum(0, 0, 0);
            for (int di = -1; di <= 1; ++di)
                for (int dj = -1; dj <= 1; ++dj)
                    if ((di || dj) && di != -dj) // the six neighbours of the (a, b, c), (a, c, d) pattern
                        sum += before.vPos(unsigned((i + 6 + di) % 6) * 6 + unsigned(j + 6 + dj) % 6);
            const P3 expected = (before.vPos(v) + sum * 2.0f) / 13.0f;
            EXPECT_LT((m.vPos(v) - expected).length(), 1e-5f) << v;
        }
    EXPECT_EQ(m.vPos(36), before.vPos(36));
}

TEST(laplacianSmoothing, bordersStayUnlessTheyMayMove)
{
    const triMesh before = tentGrid();
    for (bool moveBorder : {false, true})
    {
        triMesh m = before;
        m.computeVertexFaceNormalizedNormals(true);
        computeLaplacianSmooth(m, 3, moveBorder, nullptr);
        for (unsigned v = 0; v < m.vn(); ++v)
            if (onBorder(v) && !moveBorder)
                EXPECT_EQ(m.vPos(v), before.vPos(v)) << v;
            else
                EXPECT_NE(m.vPos(v).z, before.vPos(v).z) << v << (moveBorder ? " moving borders" : "");
        EXPECT_FALSE(m.hasVN() || m.hasFN() || m.hasBBRef() || m.hasBBVert());
    }

    // The editable mesh's form holds the same border and gives the same positions.
    editMesh e;
    for (unsigned v = 0; v < before.vn(); ++v)
        e.addVertex(before.vPos(v));
    for (unsigned f = 0; f < before.fn(); ++f)
        e.addTriFace(before.fV0(f), before.fV1(f), before.fV2(f), false);
    triMesh m = before;
    computeLaplacianSmooth(m, 3, false, nullptr);
    computeLaplacianSmooth(e, 3, false);
    for (unsigned v = 0; v < before.vn(); ++v)
        EXPECT_LT((e.vPos(v) - m.vPos(v)).length(), 1e-6f) << v;
}

TEST(laplacianSmoothing, passesMoveAsTheGatheringFormSummedPassByPass)
{
    // Quads, a face over another (its sides run along twice), a border and a vertex no face uses:
    // the iterating form against its passes made by hand from the gathering form, to the bit.
    triMesh before = tentGrid();
    before.addQuadFace(24, 23, 18, 19);
    before.addVertex(7, 7, 7);
    for (unsigned v = 0; v < before.vn(); ++v)
        before.vPos(v).z += 0.01f * float((v * 7) % 5);
    triMesh m = before, byHand = before;
    computeLaplacianSmooth(m, 4, false, nullptr);
    std::vector<bool> fixed;
    byHand.markBorderVertex(fixed);
    for (int pass = 0; pass < 4; ++pass)
    {
        laplacianDescriptor d;
        computeLaplacianSmooth(byHand, d, nullptr);
        for (unsigned v = 0; v < byHand.vn(); ++v)
            if (!fixed[v])
                byHand.vPos(v) = (d.neighbourSum[v] + byHand.vPos(v)) / float(d.neighbourCount[v]);
    }
    unsigned moved = 0;
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        EXPECT_EQ(m.vPos(v), byHand.vPos(v)) << v;
        moved += m.vPos(v) == before.vPos(v) ? 0 : 1;
    }
    EXPECT_EQ(moved, 10u) << "the inner vertices, and the corner whose sides the face over its cell doubles";
}

TEST(laplacianSmoothing, zeroIterationsOnlyDropTheCaches)
{
    const triMesh before = tentGrid();
    triMesh m = before;
    m.computeVertexFaceNormalizedNormals(true);
    ASSERT_TRUE(m.hasVN() && m.hasBBRef());
    progressLog log;
    computeLaplacianSmooth(m, 0, false, &log);
    EXPECT_EQ(m.getVertexPositionVector(), before.getVertexPositionVector());
    EXPECT_FALSE(m.hasVN() || m.hasFN() || m.hasBBRef() || m.hasBBVert());
    EXPECT_EQ(log.values, std::vector<float>{100.0f});
}

} // namespace
