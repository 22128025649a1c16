#include "common/cadengine/cadEngine.h"

#include "closingChecks.h"
#include "splitGrid.h"
#include "engine/meshnode/editMeshNode.h"
#include "kits/geodesic/geodesicMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace RIR::CADENGINE;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using geodesicVert = cadEngine::geodesicVert;

namespace
{

// skipped deleted vertices, then a flat (n + 1) x (n + 1) grid of 0.1 steps, two triangles per cell.
void makeFlatGrid(editMeshNode& node, unsigned n, unsigned skipped)
{
    editMesh& m = node.getEditMesh();
    for (unsigned k = 0; k < skipped; ++k)
        m.addVertex(-1.0f, -1.0f, float(k));
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            m.addVertex(0.1f * float(x), 0.1f * float(y), 0.0f);
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            const unsigned a = skipped + y * (n + 1) + x;
            m.addTriFace(a, a + 1, a + n + 2, true);
            m.addTriFace(a, a + n + 2, a + n + 1, true);
        }
    for (unsigned k = 0; k < skipped; ++k)
        m.deleteVertex(k);
    m.computeEdges(false);
    m.computeVE(true);
}

unsigned gridVertex(unsigned n, unsigned skipped, unsigned x, unsigned y)
{
    return skipped + y * (n + 1) + x;
}

double lengthOf(const std::vector<geodesicVert>& path)
{
    double length = 0;
    for (std::size_t k = 1; k < path.size(); ++k)
        length += double((path[k].position - path[k - 1].position).length());
    return length;
}

std::vector<geodesicVert> pathOn(editMeshNode& node, int type, unsigned source, unsigned target)
{
    cadEngine engine;
    cadEngine::geodesicInfo info;
    info.algorithmType = type;
    engine.initGeodesicInfo(&node, info);
    engine.initGeodesicAlgo(info);
    std::vector<geodesicVert> path;
    engine.computeGeodesicPath(info, &node, source, target, path);
    return path;
}

} // namespace

TEST(cadGeodesicRecords, layoutsAndDefaults)
{
    EXPECT_EQ(sizeof(edge), 16u);
    EXPECT_EQ(sizeof(geodesicVert), 20u);
    const edge none;
    for (std::uint32_t field : {none.pointA, none.polylineA, none.pointB, none.polylineB})
        EXPECT_EQ(field, 0xFFFFFFFFu);
    const edge link(1, 2, 3, 4);
    EXPECT_EQ(link.pointA + 10 * link.polylineA + 100 * link.pointB + 1000 * link.polylineB, 4321u);
    const cadEngine::geodesicInfo info;
    EXPECT_EQ(info.algorithm, nullptr);
    ASSERT_NE(info.geodesicMesh, nullptr);
    EXPECT_EQ(info.geodesicMesh->vertexCount(), 0u);
    EXPECT_EQ(info.algorithmType, 0);
    EXPECT_TRUE(info.faceIds.empty());
}

// Exact and graph paths on the grid whose first three vertices are deleted: ends and numbering.
TEST(cadGeodesicPaths, gridPathsRunFromTargetToSource)
{
    const unsigned n = 60, skipped = 3;
    editMeshNode node;
    makeFlatGrid(node, n, skipped);
    const editMesh& m = node.getEditMesh();
    const unsigned source = gridVertex(n, skipped, 10, 10), target = gridVertex(n, skipped, 16, 18);
    for (int type : {0, 1, 2})
    {
        SCOPED_TRACE(type);
        const std::vector<geodesicVert> path = pathOn(node, type, source, target);
        ASSERT_GE(path.size(), 2u);
        EXPECT_EQ(path.front().kind, 0);
        EXPECT_EQ(path.front().index, target);
        EXPECT_EQ(path.back().kind, 0);
        EXPECT_EQ(path.back().index, source);
        for (const geodesicVert& p : path)
        {
            if (p.kind == 0)
            {
                EXPECT_NEAR((m.vPos(p.index) - p.position).length(), 0.0f, 1e-6f);
            }
            EXPECT_TRUE(type != 2 || p.kind == 0);
            EXPECT_TRUE(type != 0 || p.kind != 1);
        }
        if (type == 0)
        {
            EXPECT_NEAR(lengthOf(path), 1.0, 1e-5);
        }
        EXPECT_LE(lengthOf(path), 1.2);
    }
}

// Paths far longer than the smallest propagation radius, one of them across the whole sheet: each
// reaches its target, the exact one as long as the straight line, the graph ones a little longer.
TEST(cadGeodesicPaths, pathsBeyondThePropagationRadiusReachTheirTargets)
{
    const unsigned n = 40;
    editMeshNode node;
    makeFlatGrid(node, n, 0);
    const unsigned ends[][4] = {{5, 5, 25, 35}, {0, 0, 40, 0}, {0, 0, 40, 40}};
    for (int type : {0, 1, 2})
        for (const auto& e : ends)
        {
            SCOPED_TRACE(std::to_string(type) + " to " + std::to_string(e[2]) + "," + std::to_string(e[3]));
            const unsigned source = gridVertex(n, 0, e[0], e[1]), target = gridVertex(n, 0, e[2], e[3]);
            const std::vector<geodesicVert> path = pathOn(node, type, source, target);
            ASSERT_GE(path.size(), 2u);
            EXPECT_EQ(path.front().index, target);
            EXPECT_EQ(path.back().index, source);
            const double straight =
                double((node.getEditMesh().vPos(target) - node.getEditMesh().vPos(source)).length());
            EXPECT_GE(lengthOf(path), straight * (1 - 1e-5));
            EXPECT_LE(lengthOf(path), straight * (type == 0 ? 1 + 1e-5 : 1.1));
        }
}

TEST(cadGeodesicPaths, anUnreachableTargetIsEmptyAndBadTargetsLeaveThePath)
{
    const unsigned n = 20;
    editMeshNode node;
    makeFlatGrid(node, n, 0);
    const unsigned firstPiece = node.getEditMesh().vn();
    roveze_test::addShiftedPiece(node.getEditMesh(), 10.0f);
    cadEngine engine;
    for (int type : {0, 1, 2})
    {
        SCOPED_TRACE(type);
        cadEngine::geodesicInfo info;
        info.algorithmType = type;
        engine.initGeodesicInfo(&node, info);
        engine.initGeodesicAlgo(info);
        std::vector<geodesicVert> path(2, geodesicVert{0, 7, point3<float>(1, 2, 3)});
        engine.computeGeodesicPath(info, &node, gridVertex(n, 0, 10, 10), node.getEditMesh().vn(), path);
        ASSERT_EQ(path.size(), 2u);
        EXPECT_EQ(path[1].index, 7u);
        engine.computeGeodesicPath(info, nullptr, 0, 1, path);
        EXPECT_EQ(path.size(), 2u);
        // The same vertex of the other piece.
        engine.computeGeodesicPath(info, &node, gridVertex(n, 0, 5, 5), firstPiece + gridVertex(n, 0, 5, 5), path);
        EXPECT_TRUE(path.empty());
    }
}

TEST(cadGeodesicPaths, deletedFacesAndPolygonsMapThroughFaceIds)
{
    editMeshNode node;
    editMesh& m = node.getEditMesh();
    for (point3<float> p : {point3<float>(0, 0, 0), point3<float>(1, 0, 0), point3<float>(1, 1, 0),
                            point3<float>(0, 1, 0), point3<float>(2, 0, 0)})
        m.addVertex(p);
    m.addTriFace(0, 1, 3, true);
    m.addQuadFace(0, 1, 2, 3, true);
    m.addTriFace(1, 4, 2, true);
    m.deleteFace(0);
    cadEngine engine;
    cadEngine::geodesicInfo info;
    engine.initGeodesicInfo(&node, info);
    EXPECT_EQ(info.faceIds, (std::vector<std::uint32_t>{1, 2}));
    ASSERT_EQ(info.geodesicMesh->faceCount(), 2u);
    EXPECT_EQ(info.geodesicMesh->vertexCount(), 5u);
    for (unsigned k = 0; k < 3; ++k)
        EXPECT_EQ(info.geodesicMesh->faceVertex(0, k), k);
    engine.initGeodesicInfo(nullptr, info);
    EXPECT_EQ(info.faceIds.size(), 2u);
}

TEST(cadGeodesicPaths, exactPathOnASphereFollowsTheArc)
{
    editMeshNode quads, node;
    roveze_test::makeSphere(quads, 10.0f, 128, 64);
    const editMesh& q = quads.getEditMesh();
    editMesh& m = node.getEditMesh();
    for (unsigned v = 0; v < q.vn(); ++v)
        m.addVertex(q.vPos(v));
    for (unsigned f = 0; f < q.fn(); ++f)
        for (unsigned k = 2; k < q.F2VNUM(f); ++k)
            m.addTriFace(q.F2V(f, 0), q.F2V(f, k - 1), q.F2V(f, k), true);
    // The vertex nearest the equator point on x, and the one nearest a point 0.1 rad away from it.
    auto nearest = [&](const point3<float>& p) {
        unsigned best = 0;
        for (unsigned v = 1; v < m.vn(); ++v)
            if ((m.vPos(v) - p).length() < (m.vPos(best) - p).length())
                best = v;
        return best;
    };
    const unsigned source = nearest(point3<float>(10, 0, 0));
    const unsigned target = nearest(point3<float>(10.0f * std::cos(0.07f), 10.0f * std::sin(0.07f), 0.7f));
    const point3<float> a = m.vPos(source), b = m.vPos(target);
    const double r = double(a.length());
    ASSERT_NEAR(double(b.length()), r, 1e-3);
    const double arc = r * std::acos(double(a.x * b.x + a.y * b.y + a.z * b.z) / (r * r));
    ASSERT_GT(arc, 0.5);
    ASSERT_LT(arc, 1.15);
    const std::vector<geodesicVert> path = pathOn(node, 0, source, target);
    ASSERT_GE(path.size(), 2u);
    EXPECT_NEAR(lengthOf(path), arc, 0.005 * arc);
}

TEST(cadGeodesicPaths, simplifyKeepsVertexAndEdgePoints)
{
    std::vector<geodesicVert> in;
    for (int kind : {0, 1, 2, 1, 0})
        in.push_back(geodesicVert{kind, unsigned(in.size()), point3<float>(float(in.size()), 0, 0)});
    std::vector<geodesicVert> out(1, geodesicVert{2, 99, point3<float>()});
    cadEngine().simplifyGeodesicPath(in, out);
    ASSERT_EQ(out.size(), 4u);
    const std::vector<unsigned> kept{99, 0, 2, 4};
    for (std::size_t k = 0; k < out.size(); ++k)
        EXPECT_EQ(out[k].index, kept[k]);
}

TEST(cadGeodesicPaths, unknownTypeReplacesTheAlgorithmByNone)
{
    editMeshNode node;
    makeFlatGrid(node, 10, 0);
    cadEngine engine;
    cadEngine::geodesicInfo info;
    info.algorithmType = 2;
    engine.initGeodesicInfo(&node, info);
    engine.initGeodesicAlgo(info);
    ASSERT_NE(info.algorithm, nullptr);
    info.algorithmType = 7;
    engine.initGeodesicAlgo(info);
    EXPECT_EQ(info.algorithm, nullptr);
    std::vector<geodesicVert> path(3);
    engine.computeGeodesicPath(info, &node, 0, 5, path);
    EXPECT_EQ(path.size(), 3u);
}

TEST(cadGeodesicPaths, exactPathNeedsOneConsistentSurfaceAndSaysWhy)
{
    const unsigned n = 20;
    struct faultCase
    {
        const char* why;
        bool fin;
    };
    for (const faultCase& c : {faultCase{"non-manifold triangles", true},
                               faultCase{"inconsistently oriented triangles", false}})
    {
        SCOPED_TRACE(c.why);
        editMeshNode node;
        makeFlatGrid(node, n, 0);
        editMesh& m = node.getEditMesh();
        const unsigned a = gridVertex(n, 0, 10, 10);
        if (c.fin)
        {
            m.addVertex(0.95f, 1.0f, 0.3f);
            m.addTriFace(a, a + 1, m.vn() - 1, true);
        }
        else
        {
            // The first triangle of cell (10, 10), wound the other way.
            m.deleteFace(2 * (10 * n + 10));
            m.addTriFace(a, a + n + 2, a + 1, true);
        }
        const unsigned source = gridVertex(n, 0, 8, 8), target = gridVertex(n, 0, 13, 12);
        testing::internal::CaptureStdout();
        const std::vector<geodesicVert> exact = pathOn(node, 0, source, target);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(exact.empty());
        EXPECT_NE(log.find(c.why), std::string::npos) << log;
        testing::internal::CaptureStdout();
        const std::vector<geodesicVert> dijkstra = pathOn(node, 2, source, target);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_GE(dijkstra.size(), 2u);
        EXPECT_EQ(dijkstra.front().index, target);
        EXPECT_EQ(dijkstra.back().index, source);
    }
    // A clean grid traces nothing.
    editMeshNode node;
    makeFlatGrid(node, n, 0);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(pathOn(node, 0, gridVertex(n, 0, 8, 8), gridVertex(n, 0, 13, 12)).empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
