#include "engine/math/matrix4.h"
#include "engine/mesh/editMesh.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using RIR::CORE::color;
using RIR::MATH::matrix4;
using RIR::MATH::maxDifference;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using namespace roveze_test;
using P3 = point3<float>;

namespace
{

// A 2 x 2 grid of quads over the vertices (x, y, 0), x and y in 0..2, row by row; the centre
// vertex 4 is lifted to z = 1.
void buildLiftedGrid(editMesh& m)
{
    for (unsigned y = 0; y < 3; ++y)
        for (unsigned x = 0; x < 3; ++x)
            m.addVertex(float(x), float(y), x == 1 && y == 1 ? 1.0f : 0.0f);
    for (const std::vector<unsigned>& f : grid(2, 2))
        m.addPolyFace(f, true);
}

void buildTriangle(editMesh& m)
{
    m.addVertex(1, 2, 3).normal = P3(0, 0, 1);
    m.addVertex(-1, 0, 2).normal = P3(0, 1, 0);
    m.addVertex(4, -3, 0).normal = P3(1, 0, 0);
    m.addTriFace(0, 1, 2, true).normal = P3(0, 0, 1);
}

} // namespace

TEST(editMeshGeometry, transformMultipliesRowVectorsWithoutDividing)
{
    editMesh m;
    buildTriangle(m);
    m.computeBBox();
    // Rows: x -> (0, 2, 0), y -> (-1, 0, 0), z -> (0, 0, 3); translation (10, 20, 30); the w
    // column is not 1, and no division follows.
    const float e[16] = {0, 2, 0, 5, -1, 0, 0, 0, 0, 0, 3, 0, 10, 20, 30, 4};
    matrix4<float> mat;
    for (int k = 0; k < 16; ++k)
        mat.getArray()[k] = e[k];
    m.transform(mat);
    EXPECT_EQ(m.vPos(0), P3(-2 + 10, 2 + 20, 9 + 30));
    EXPECT_EQ(m.vPos(1), P3(0 + 10, -2 + 20, 6 + 30));
    EXPECT_EQ(m.vPos(2), P3(3 + 10, 8 + 20, 0 + 30));
    EXPECT_EQ(m.vNor(1), P3(0, 1, 0)); // normals untouched
    EXPECT_EQ(m.fNor(0), P3(0, 0, 1));
    EXPECT_TRUE(m.isBBoxStale());
}

TEST(editMeshGeometry, identityAndBrokenMatricesChangeNothing)
{
    editMesh m;
    buildTriangle(m);
    m.computeBBox();
    m.transform(matrix4<float>::IDENTITY());
    EXPECT_FALSE(m.isBBoxStale());
    matrix4<float> broken = matrix4<float>::IDENTITY();
    broken(3, 0) = std::numeric_limits<float>::quiet_NaN();
    m.transform(broken);
    EXPECT_FALSE(m.isBBoxStale());
    EXPECT_EQ(m.vPos(0), P3(1, 2, 3));
}

TEST(editMeshGeometry, rotateQuarterTurnAboutEachAxis)
{
    struct Case
    {
        P3 axis;
        P3 from, to;
    } cases[] = {
        {P3(1, 0, 0), P3(0, 1, 0), P3(0, 0, 1)},   {P3(0, 1, 0), P3(0, 0, 1), P3(1, 0, 0)},
        {P3(0, 0, 1), P3(1, 0, 0), P3(0, 1, 0)},   {P3(0, 0, 5), P3(1, 0, 0), P3(0, 1, 0)},
        {P3(0, 0, -1), P3(1, 0, 0), P3(0, -1, 0)},
    };
    for (const Case& c : cases)
    {
        editMesh m;
        m.addVertex(c.from * 2.0f).normal = c.from;
        m.addVertex(c.axis).normal = c.axis;
        m.addTriFace(0, 0, 1, true).normal = c.from;
        m.rotate(c.axis, 90.0f);
        EXPECT_LT(maxDifference(m.vPos(0), c.to * 2.0f), 1e-6) << c.axis.x << c.axis.y << c.axis.z;
        EXPECT_LT(maxDifference(m.vNor(0), c.to), 1e-6);
        EXPECT_LT(maxDifference(m.fNor(0), c.to), 1e-6);
        EXPECT_LT(maxDifference(m.vPos(1), c.axis), 1e-6); // the axis stays
    }
}

TEST(editMeshGeometry, rotateWithoutAnAxisChangesNothing)
{
    editMesh m;
    buildTriangle(m);
    m.computeBBox();
    m.rotate(P3(0, 0, 0), 90.0f);
    m.rotate(P3(1, 0, 0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(m.vPos(0), P3(1, 2, 3));
    EXPECT_FALSE(m.isBBoxStale());
}

TEST(editMeshGeometry, translateAndScale)
{
    editMesh m;
    buildTriangle(m);
    m.translate(P3(1, 1, 1));
    EXPECT_EQ(m.vPos(0), P3(2, 3, 4));
    m.scale(2.0f);
    EXPECT_EQ(m.vPos(0), P3(4, 6, 8));
    m.scale(P3(0.5f, 1, -1));
    EXPECT_EQ(m.vPos(0), P3(2, 6, -8));
    m.scale(P3(2, 6, 0), P3(3, 0.5f, 2));
    EXPECT_EQ(m.vPos(0), P3(2, 6, -16));
    EXPECT_EQ(m.vPos(1), P3(-4, 4, -12));
}

TEST(editMeshGeometry, moveInOriginCentresTheVertexBarycentre)
{
    editMesh m;
    m.addVertex(1, 1, 1);
    m.addVertex(3, 1, 1);
    m.addVertex(2, 7, 4);
    m.moveInOrigin();
    EXPECT_EQ(m.vPos(0), P3(-1, -2, -1));
    EXPECT_EQ(m.vPos(2), P3(0, 4, 2));
}

TEST(editMeshGeometry, unitizeCentresTheBoxWithDiagonalTwo)
{
    editMesh m;
    m.addVertex(1, 1, 1);
    m.addVertex(3, 1, 1);
    m.addVertex(1, 5, 5);
    m.addTriFace(0, 1, 2, true);
    m.unitize(true);
    m.computeBBox();
    EXPECT_LT(maxDifference(m.getBBox().getCenter(), P3(0, 0, 0)), 1e-6);
    EXPECT_NEAR(m.getBBox().diag(), 2.0f, 1e-6);
    EXPECT_EQ(m.vPos(0), P3(-1, -2, -2) * (2.0f / 6.0f));
    EXPECT_LT(maxDifference(m.fNor(0), P3(0, -1, 1) * float(1 / std::sqrt(2.0))), 1e-6);
    EXPECT_LT(maxDifference(m.vNor(0), m.fNor(0)), 1e-6);
}

TEST(editMeshGeometry, unitizeLeavesAMeshWithoutSizeAsItIs)
{
    editMesh empty;
    empty.unitize(true);
    EXPECT_EQ(empty.vn(), 0u);

    editMesh m;
    m.addVertex(3, 4, 5).normal = P3(7, 7, 7);
    m.addVertex(3, 4, 5);
    m.addTriFace(0, 1, 1, true).normal = P3(8, 8, 8);
    m.unitize(true);
    EXPECT_EQ(m.vPos(0), P3(3, 4, 5));
    EXPECT_EQ(m.vPos(1), P3(3, 4, 5));
    EXPECT_EQ(m.vNor(0), P3(7, 7, 7));
    EXPECT_EQ(m.fNor(0), P3(8, 8, 8));
}

TEST(editMeshGeometry, setColorPaintsEveryVertex)
{
    editMesh m;
    buildTriangle(m);
    m.setColor(color(1, 2, 3, 4));
    for (unsigned v = 0; v < m.vn(); ++v)
        EXPECT_EQ(m.vCol(v), color(1, 2, 3, 4));
}

TEST(editMeshGeometry, selectionSumsFollowTheMovedVertices)
{
    editMesh m;
    buildTriangle(m);
    m.setVertFlag(1, editMesh::VERT_SELECTED);
    m.setSelVn(1);
    m.translateSelectedVertices(P3(0, 0, 0));
    m.translateSelectedVertices(P3(1, 2, 3));
    EXPECT_EQ(m.vPos(0), P3(1, 2, 3));
    EXPECT_EQ(m.vPos(1), P3(0, 2, 5));
    EXPECT_EQ(m.getSelPositionSum(), P3(0, 2, 5));
    m.translate(P3(1, 0, 0));
    EXPECT_EQ(m.getSelPositionSum(), P3(1, 2, 5));
    EXPECT_EQ(m.getSelVn(), 1u);
    m.rotate(P3(0, 0, 1), 180.0f);
    EXPECT_LT(maxDifference(m.getSelNormalSum(), P3(0, -1, 0)), 1e-6);
}

TEST(editMeshGeometry, smoothingMovesInteriorVerticesAndPinsTheBorder)
{
    editMesh m;
    buildLiftedGrid(m);
    m.computeEVEF();
    std::vector<unsigned> edgeList, vertexList{4, 1, 4, 0};
    for (unsigned e = 0; e < m.en(); ++e)
        edgeList.push_back(e);
    std::vector<P3> sums(20, P3(9, 9, 9)); // stale scratch from an earlier call
    std::vector<unsigned> counts(20, 7);
    std::vector<unsigned char> pins(20, 1);
    m.smooth(edgeList, vertexList, sums, counts, pins, false);
    // 0.5 p + 0.5 x mean of the four edge midpoints, once even though listed twice.
    EXPECT_EQ(m.vPos(4), P3(1, 1, 0.75f));
    EXPECT_EQ(m.vPos(1), P3(1, 0, 0));
    EXPECT_EQ(m.vPos(0), P3(0, 0, 0));
    EXPECT_EQ(sums.size(), 9u);
    EXPECT_TRUE(m.isBBoxStale());

    // With selectedOnly an unselected vertex stays.
    m.smooth(edgeList, vertexList, sums, counts, pins, true);
    EXPECT_EQ(m.vPos(4), P3(1, 1, 0.75f));
}

namespace
{

// The passes as they ran over the mesh's own arrays before the dense copy, kept as the reference.
void smoothInPlace(editMesh& m, const std::vector<unsigned>& edgeList, const std::vector<unsigned>& vertexList,
                   std::vector<P3>& sums, bool selectedOnly, unsigned passes)
{
    const unsigned nv = m.vn();
    sums.assign(nv, P3(0, 0, 0));
    std::vector<unsigned> counts(nv, 0);
    std::vector<unsigned char> pins(nv, 0);
    std::vector<std::pair<unsigned, unsigned>> interior;
    for (unsigned e : edgeList)
    {
        if (e >= m.en() || m.isEdgeDeleted(e) || m.E(e).v[0] == m.E(e).v[1])
            continue;
        const unsigned a = m.E(e).v[0], b = m.E(e).v[1];
        if (m.E2FNUM(e) < 2)
        {
            pins[a] = pins[b] = 1;
            continue;
        }
        interior.emplace_back(a, b);
        ++counts[a];
        ++counts[b];
    }
    std::vector<unsigned> moving;
    for (unsigned v : vertexList)
    {
        if (v >= nv || m.isVertDeleted(v) || pins[v] || counts[v] == 0 || (selectedOnly && !m.isVertSelected(v)))
            continue;
        pins[v] = 2;
        moving.push_back(v);
    }
    for (unsigned pass = 0; pass < passes; ++pass)
    {
        for (const auto& ab : interior)
            sums[ab.first].setZero(), sums[ab.second].setZero();
        for (const auto& ab : interior)
        {
            const P3 mid = (m.vPos(ab.first) + m.vPos(ab.second)) * 0.5f;
            sums[ab.first] += mid;
            sums[ab.second] += mid;
        }
        for (unsigned v : moving)
            m.vPos(v) = m.vPos(v) * 0.5f + sums[v] * (0.5f / float(counts[v]));
    }
}

// A 12 x 9 grid of quads with uneven heights, its edges listed in a shuffled order.
void buildBumpyGrid(editMesh& m, std::vector<unsigned>& edgeList)
{
    for (unsigned y = 0; y < 10; ++y)
        for (unsigned x = 0; x < 13; ++x)
            m.addVertex(float(x) * 1.1f, float(y) * 0.9f, std::sin(float(x * 7 + y * 3)) * 0.7f);
    for (const std::vector<unsigned>& f : grid(12, 9))
        m.addPolyFace(f, true);
    m.computeEVEF();
    for (unsigned e = 0; e < m.en(); ++e)
        edgeList.push_back((e * 37) % m.en());
}

} // namespace

// Many passes over a part of a mesh move every vertex, to the bit, as the passes over the mesh's own
// arrays moved it, and leave the last pass's sums in the scratch.
TEST(editMeshGeometry, smoothingPassesMatchThePassesOverTheMeshArrays)
{
    struct smoothCase
    {
        const char* name;
        bool selectedOnly;
        unsigned passes;
        unsigned firstEdge; // the edges listed from here on
    };
    const smoothCase cases[] = {
        {"every edge, one pass", false, 1, 0},
        {"every edge, many passes", false, 40, 0},
        {"selected, many passes", true, 40, 0},
        {"a part of the edges", false, 25, 60},
        {"no pass", false, 0, 0},
    };
    for (const smoothCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        editMesh dense, reference;
        std::vector<unsigned> edgeList;
        buildBumpyGrid(dense, edgeList);
        edgeList.erase(edgeList.begin(), edgeList.begin() + c.firstEdge);
        std::vector<unsigned> vertexList;
        for (unsigned v = 0; v < dense.vn(); v += (v % 5 == 0 ? 1 : 2))
            vertexList.push_back((v * 11) % dense.vn());
        vertexList.push_back(vertexList.front());
        for (unsigned v = 0; v < dense.vn(); v += 3)
            dense.setVertFlag(v, editMesh::VERT_SELECTED);
        reference = dense;
        const editMesh before = dense;
        std::vector<P3> sums, referenceSums;
        std::vector<unsigned> counts;
        std::vector<unsigned char> pins;
        dense.smooth(edgeList, vertexList, sums, counts, pins, c.selectedOnly, c.passes);
        smoothInPlace(reference, edgeList, vertexList, referenceSums, c.selectedOnly, c.passes);
        unsigned moved = 0;
        for (unsigned v = 0; v < dense.vn(); ++v)
        {
            EXPECT_EQ(dense.vPos(v), reference.vPos(v)) << v;
            EXPECT_EQ(sums[v], referenceSums[v]) << v;
            moved += dense.vPos(v) == before.vPos(v) ? 0 : 1;
        }
        EXPECT_EQ(moved > 0, c.passes > 0);
    }
}

TEST(editMeshGeometry, shortSmoothingRebuildsStaleEdges)
{
    editMesh m;
    buildLiftedGrid(m);
    m.smooth(false);
    EXPECT_EQ(m.vPos(4), P3(1, 1, 0.75f));
    EXPECT_EQ(m.vPos(8), P3(2, 2, 0));
    m.setVertFlag(4, editMesh::VERT_SELECTED);
    m.smooth(true);
    EXPECT_EQ(m.vPos(4), P3(1, 1, 0.5625f));
}
