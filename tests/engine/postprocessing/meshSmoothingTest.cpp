// Laplacian, Taubin and HC smoothing of scan meshes, and the mesh interface's Taubin member.
#include "triMeshFixtures.h"

#include "engine/postprocessing/meshSmoothing.h"

#include <cmath>

using RIR::MESH::POSTPROCESSING::meshSmoothing;
using namespace roveze_test;

namespace
{

void expectNear(const P3& a, const P3& b)
{
    EXPECT_LT((a - b).length(), 1e-5f) << a.x << " " << a.y << " " << a.z;
}

// The 3 x 3 vertices of a 2 x 2 grid with a raised middle, and an isolated vertex 9.
triMesh tent()
{
    triMesh m = flatGrid(2);
    m.vPos(4) = P3(1, 1, 1);
    m.addVertex(5, 5, 5);
    return m;
}

float meanRadius(const triMesh& m)
{
    double sum = 0;
    for (unsigned v = 0; v < m.vn(); ++v)
        sum += m.vPos(v).length();
    return float(sum / m.vn());
}

void fillCaches(triMesh& m)
{
    m.computeVertexFaceNormalizedNormals(true);
    m.computeFABBTree(4);
    ASSERT_TRUE(m.hasBBRef() && m.hasBBVert() && m.hasVN() && m.hasFN() && m.hasFaceSpatial());
}

void expectCachesDropped(const triMesh& m)
{
    EXPECT_FALSE(m.hasBBRef() || m.hasBBVert() || m.hasVN() || m.hasFN() || m.hasFaceSpatial());
}

TEST(meshSmoothing, laplacianAveragesWithNeighboursAndBordersAlongTheBorder)
{
    const triMesh closed = tetrahedron();
    triMesh m = closed;
    meshSmoothing::vertexLaplacianSmoothing(&m, 1, false, nullptr);
    for (unsigned v = 0; v < 4; ++v)
    {
        P3 sum(0, 0, 0);
        for (unsigned u = 0; u < 4; ++u)
            sum += closed.vPos(u);
        expectNear(m.vPos(v), sum / 4.0f);
    }

    const triMesh before = tent();
    m = before;
    meshSmoothing::vertexLaplacianSmoothing(&m, 1, false, nullptr);
    // Vertex 1 lies on the border between 0 and 2, whatever interior neighbours it has.
    expectNear(m.vPos(1), (before.vPos(1) * 2.0f + before.vPos(0) + before.vPos(2)) / 4.0f);
    // The middle vertex has six neighbours (the diagonals 0-4 and 4-8 included).
    P3 ring = before.vPos(4);
    for (unsigned u : {0u, 1u, 3u, 5u, 7u, 8u})
        ring += before.vPos(u);
    expectNear(m.vPos(4), ring / 7.0f);
    EXPECT_EQ(m.vPos(9), before.vPos(9));
}

// Both faces run along 0 -> 1: the edge still counts two sides, so vertex 0 keeps only its border
// neighbours 2 and 3.
TEST(meshSmoothing, anEdgeUsedTwiceInOneDirectionIsInterior)
{
    const triMesh before = indexed(4, {{0, 1, 2}, {0, 1, 3}});
    triMesh m = before;
    meshSmoothing::vertexLaplacianSmoothing(&m, 1, false, nullptr);
    expectNear(m.vPos(0), (before.vPos(0) * 2.0f + before.vPos(2) + before.vPos(3)) / 4.0f);
}

TEST(meshSmoothing, selectedOnlyOnAScanMeshMovesNothingButDropsTheCaches)
{
    const triMesh before = tent();
    triMesh m = before;
    m.selectAllFaces();
    fillCaches(m);
    meshSmoothing::vertexLaplacianSmoothing(&m, 3, true, nullptr);
    EXPECT_EQ(m.getVertexPositionVector(), before.getVertexPositionVector());
    expectCachesDropped(m);
}

TEST(meshSmoothing, zeroIterationsChangeNothingExceptHcDropsTheCaches)
{
    const triMesh before = tent();
    struct row
    {
        const char* name;
        void (*smooth)(triMesh&);
        bool drops;
    };
    const row rows[] = {
        {"laplacian", [](triMesh& m) { meshSmoothing::vertexLaplacianSmoothing(&m, 0, false, nullptr); }, false},
        {"taubin", [](triMesh& m) { meshSmoothing::vertexTaubinSmoothing(&m, 0, 0.5f, -0.53f, false, nullptr); },
         false},
        {"hc", [](triMesh& m) { m.hCLaplacianSmoothing(0); }, true}};
    for (const row& r : rows)
    {
        triMesh m = before;
        fillCaches(m);
        r.smooth(m);
        EXPECT_EQ(m.getVertexPositionVector(), before.getVertexPositionVector()) << r.name;
        EXPECT_EQ(m.hasVN(), !r.drops) << r.name;
        EXPECT_EQ(m.hasBBRef(), !r.drops) << r.name;
    }
}

TEST(meshSmoothing, taubinShrinksANoisySphereLessThanLaplacian)
{
    const triMesh before = noisySphere(32, 24, 0.03f);
    triMesh laplacian = before, taubin = before, viaInterface = before;
    meshSmoothing::vertexLaplacianSmoothing(&laplacian, 10, false, nullptr);
    meshSmoothing::vertexTaubinSmoothing(&taubin, 10, 0.5f, -0.53f, false, nullptr);
    const float r0 = meanRadius(before);
    EXPECT_LT(meanRadius(laplacian), r0 * 0.95f);
    EXPECT_LT(r0 - meanRadius(taubin), (r0 - meanRadius(laplacian)) * 0.25f);

    // The interface member is the same smoothing, and reports success.
    EXPECT_TRUE(viaInterface.taubinSmoothing(10, 0.5f, -0.53f));
    EXPECT_EQ(viaInterface.getVertexPositionVector(), taubin.getVertexPositionVector());
}

// A lone triangle: every side is a doubled border side, so each corner averages the other two.
TEST(meshSmoothing, hcSmoothingOfALoneTriangle)
{
    triMesh m = soup({P3(0, 0, 0), P3(2, 0, 0), P3(0, 2, 0), P3(7, 7, 7)}, {{0, 1, 2}});
    fillCaches(m);
    m.hCLaplacianSmoothing(1);
    expectNear(m.vPos(0), P3(0.25f, 0.25f, 0));
    expectNear(m.vPos(1), P3(1.5f, 0.25f, 0));
    expectNear(m.vPos(2), P3(0.25f, 1.5f, 0));
    EXPECT_EQ(m.vPos(3), P3(7, 7, 7));
    expectCachesDropped(m);

}

} // namespace
