#include "kits/geodesic/geodesicAlgorithms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using namespace RIR::GEODESIC;

namespace
{

struct kitMesh
{
    std::vector<double> points;
    std::vector<unsigned> triangles;
    Mesh mesh;

    bool build()
    {
        return mesh.initializeMeshData(unsigned(points.size() / 3), points.data(), unsigned(triangles.size() / 3),
                                       triangles.data());
    }
};

// Three triangles on the edge 0 - 1 (a fin), tips 2, 3 and 4, and the triangle 5 6 7 apart.
kitMesh fin()
{
    kitMesh k;
    k.points = {0, 0, 0, 1, 0, 0, 0.5, 1, 0, 0.5, -1, 0, 0.5, 0, 1, 5, 0, 0, 6, 0, 0, 5, 1, 0};
    k.triangles = {0, 1, 2, 1, 0, 3, 0, 1, 4, 5, 6, 7};
    EXPECT_TRUE(k.build());
    return k;
}

std::unique_ptr<GeodesicAlgorithmBase> make(int type, const Mesh& mesh)
{
    if (type == 0)
        return std::make_unique<GeodesicAlgorithmExact>(mesh);
    if (type == 1)
        return std::make_unique<GeodesicAlgorithmSubdivision>(mesh, 3);
    return std::make_unique<GeodesicAlgorithmDijkstra>(mesh);
}

std::vector<SurfacePoint> trace(GeodesicAlgorithmBase& algorithm, const Mesh& mesh, unsigned from, unsigned to)
{
    algorithm.propagate({SurfacePoint(mesh, from)}, 0.2, {SurfacePoint(mesh, to)});
    std::vector<SurfacePoint> path(3);
    algorithm.traceBack(SurfacePoint(mesh, to), path);
    return path;
}

} // namespace

TEST(geodesicKitMesh, edgesAndIncidenceFollowTheTriangleList)
{
    kitMesh k = fin();
    const Mesh& m = k.mesh;
    EXPECT_EQ(m.vertexCount(), 8u);
    EXPECT_EQ(m.faceCount(), 4u);
    // 0-1, 1-2, 2-0, 1-3, 3-0, 1-4, 4-0, then the lone triangle's three.
    EXPECT_EQ(m.edgeCount(), 10u);
    EXPECT_EQ(m.findEdge(1, 0), 0u);
    EXPECT_EQ(m.findEdge(0, 1), 0u);
    EXPECT_EQ(m.edgeVertex(0, 0), 0u);
    EXPECT_EQ(m.edgeVertex(0, 1), 1u);
    EXPECT_EQ(m.findEdge(2, 3), Mesh::NO_ELEMENT);
    EXPECT_EQ(m.edgeFaceCount(0), 3u);
    EXPECT_EQ(m.faceEdge(1, 0), 0u);
    ASSERT_EQ(m.vertexFaceCount(0), 3u);
    EXPECT_EQ(m.vertexFaces(0)[2], 2u);
    EXPECT_EQ(m.vertexEdgeCount(0), 4u);

    kitMesh bad;
    bad.points = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    bad.triangles = {0, 1, 3};
    EXPECT_FALSE(bad.build());
    EXPECT_EQ(bad.mesh.vertexCount(), 0u);
    EXPECT_EQ(bad.mesh.faceCount(), 0u);
}

TEST(geodesicKitMesh, listsAreThoseOfAPairTableWalkedInTriangleOrder)
{
    // A bent 12 x 9 grid whose triangles run in mixed orders and directions, with a fin, a triangle
    // repeated backwards, one with a repeated corner and unused vertices: the edges, their ends and every
    // list against a table of vertex pairs filled in side order.
    kitMesh k;
    const unsigned w = 12, h = 9;
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
            k.points.insert(k.points.end(), {double(x), double(y), 0.1 * double((x * y) % 3)});
    for (unsigned c = 0; c < w * h; ++c)
    {
        const unsigned cell = (c * 37) % (w * h), x = cell % w, y = cell / w;
        const unsigned a = y * (w + 1) + x, b = a + 1, d = a + w + 1, e = d + 1;
        if (cell % 3 == 0)
            k.triangles.insert(k.triangles.end(), {e, b, a, d, e, a});
        else
            k.triangles.insert(k.triangles.end(), {a, b, e, a, e, d});
    }
    k.triangles.insert(k.triangles.end(), {0, 1, 20, 14, 1, 0, 5, 5, 6});
    k.points.insert(k.points.end(), {50, 50, 50, 51, 50, 50});
    ASSERT_TRUE(k.build());
    const Mesh& m = k.mesh;

    std::map<std::pair<unsigned, unsigned>, unsigned> table;
    std::vector<unsigned> ends, sideEdge;
    std::vector<std::vector<unsigned>> vertexFaces(m.vertexCount()), vertexEdges(m.vertexCount()), edgeFaces;
    for (unsigned s = 0; s < k.triangles.size(); ++s)
    {
        const unsigned a = k.triangles[s], b = k.triangles[s % 3 == 2 ? s - 2 : s + 1];
        const auto found = table.emplace(std::make_pair(std::min(a, b), std::max(a, b)), unsigned(ends.size() / 2));
        if (found.second)
        {
            ends.insert(ends.end(), {a, b});
            edgeFaces.emplace_back();
            vertexEdges[a].push_back(found.first->second);
            if (b != a)
                vertexEdges[b].push_back(found.first->second);
        }
        sideEdge.push_back(found.first->second);
        vertexFaces[a].push_back(s / 3);
        edgeFaces[found.first->second].push_back(s / 3);
    }
    ASSERT_EQ(m.edgeCount(), ends.size() / 2);
    for (unsigned e = 0; e < m.edgeCount(); ++e)
    {
        EXPECT_EQ(m.edgeVertex(e, 0), ends[2 * e]) << e;
        EXPECT_EQ(m.edgeVertex(e, 1), ends[2 * e + 1]) << e;
        EXPECT_EQ(std::vector<unsigned>(m.edgeFaces(e), m.edgeFaces(e) + m.edgeFaceCount(e)), edgeFaces[e]) << e;
    }
    for (unsigned s = 0; s < sideEdge.size(); ++s)
        EXPECT_EQ(m.faceEdge(s / 3, s % 3), sideEdge[s]) << s;
    for (unsigned v = 0; v < m.vertexCount(); ++v)
    {
        EXPECT_EQ(std::vector<unsigned>(m.vertexFaces(v), m.vertexFaces(v) + m.vertexFaceCount(v)), vertexFaces[v]);
        EXPECT_EQ(std::vector<unsigned>(m.vertexEdges(v), m.vertexEdges(v) + m.vertexEdgeCount(v)), vertexEdges[v]);
        for (unsigned u = 0; u < m.vertexCount(); ++u)
        {
            const auto found = table.find(std::make_pair(std::min(u, v), std::max(u, v)));
            EXPECT_EQ(m.findEdge(u, v), found == table.end() ? Mesh::NO_ELEMENT : found->second) << u << " " << v;
        }
    }
    EXPECT_EQ(m.findEdge(0, m.vertexCount()), Mesh::NO_ELEMENT);
}

TEST(geodesicKit, pathsRunFromTheDestinationToTheSourceOnEveryAlgorithm)
{
    kitMesh k = fin();
    for (int type = 0; type < 3; ++type)
    {
        std::unique_ptr<GeodesicAlgorithmBase> algorithm = make(type, k.mesh);
        // Across the shared edge of the first two triangles.
        const std::vector<SurfacePoint> path = trace(*algorithm, k.mesh, 2, 3);
        ASSERT_GE(path.size(), 2u) << type;
        EXPECT_EQ(path.front().kind, ELEMENT_VERTEX);
        EXPECT_EQ(path.front().id, 3u);
        EXPECT_EQ(path.back().kind, ELEMENT_VERTEX);
        EXPECT_EQ(path.back().id, 2u);
        double length = 0;
        for (std::size_t i = 1; i < path.size(); ++i)
            length += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y, path[i].z - path[i - 1].z);
        if (type == 0)
        {
            ASSERT_EQ(path.size(), 3u);
            EXPECT_EQ(path[1].kind, ELEMENT_EDGE);
            EXPECT_EQ(path[1].id, 0u);
            EXPECT_NEAR(path[1].x, 0.5, 1e-9);
            EXPECT_NEAR(length, 2.0, 1e-9);
        }
        else if (type == 1)
        {
            // Through the middle node of edge 0 - 1.
            EXPECT_NEAR(length, 2.0, 1e-9);
        }
        else
        {
            EXPECT_NEAR(length, 2.0 * std::sqrt(1.25), 1e-9);
        }
        // The lone triangle cannot be reached.
        EXPECT_TRUE(trace(*algorithm, k.mesh, 2, 6).empty()) << type;
    }
}

TEST(geodesicKit, subdivisionNodesSplitEveryEdgeInFour)
{
    kitMesh k;
    k.points = {0, 0, 0, 4, 0, 0, 2, 3, 0};
    k.triangles = {0, 1, 2};
    ASSERT_TRUE(k.build());
    GeodesicAlgorithmSubdivision algorithm(k.mesh, 3);
    const std::vector<SurfacePoint> path = trace(algorithm, k.mesh, 0, 1);
    ASSERT_EQ(path.size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_DOUBLE_EQ(path[std::size_t(i)].x, 4.0 - i);
        EXPECT_EQ(path[std::size_t(i)].kind, i == 0 || i == 4 ? ELEMENT_VERTEX : ELEMENT_EDGE);
    }
    EXPECT_EQ(path[2].id, k.mesh.findEdge(0, 1));
}

TEST(geodesicKit, nonManifoldTrianglesKeepTheirIdsOnCopies)
{
    kitMesh k = fin();
    GeodesicAlgorithmExact exact(k.mesh);
    // The third triangle on edge 0 - 1 stands on copies of 0 and 1: from its tip the way leads to
    // its own corners, reported by their ids, but not across to the other triangles.
    const std::vector<SurfacePoint> toCorner = trace(exact, k.mesh, 4, 0);
    ASSERT_EQ(toCorner.size(), 2u);
    EXPECT_EQ(toCorner.front().id, 0u);
    EXPECT_EQ(toCorner.back().id, 4u);
    EXPECT_TRUE(trace(exact, k.mesh, 4, 2).empty());
    // A point that is no vertex, or a vertex beyond the mesh, is no end.
    std::vector<SurfacePoint> path(2);
    exact.traceBack(SurfacePoint(0.5, 0, 0, ELEMENT_EDGE, 0), path);
    EXPECT_TRUE(path.empty());
    path.resize(2);
    exact.traceBack(SurfacePoint(0, 0, 0, ELEMENT_VERTEX, 99), path);
    EXPECT_TRUE(path.empty());
}
