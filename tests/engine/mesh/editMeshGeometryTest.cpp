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
