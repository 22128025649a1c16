#include "algoFixtures.h"

#include "engine/algo/geodesicPath.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::MESH::editMesh;
using namespace RIR::MESH::ALGO::PATH;
using roveze_test::P3;

namespace
{

const GEODESIC_ALGO_TYPE ALL_TYPES[] = {GEODESIC_EXACT, GEODESIC_SUBDIVISION, GEODESIC_DIJKSTRA};

std::vector<geodesicVert> pathOf(GEODESIC_ALGO_TYPE type, editMesh& mesh, unsigned source, unsigned target)
{
    void* handle = RIR::MESH::ALGO::openGeodesicHandle(type, mesh);
    std::vector<geodesicVert> path;
    RIR::MESH::ALGO::computeGeodesicPath(handle, mesh, source, target, path);
    RIR::MESH::ALGO::closeGeodesicHandle(handle);
    return path;
}

float lengthOf(const std::vector<geodesicVert>& path)
{
    float sum = 0;
    for (std::size_t k = 1; k < path.size(); ++k)
        sum += (path[k].position - path[k - 1].position).length();
    return sum;
}

// Ends, kinds and element indices as the path's kind promises them.
void expectWellFormed(editMesh& mesh, const std::vector<geodesicVert>& path, unsigned source, unsigned target,
                      GEODESIC_ALGO_TYPE type)
{
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.front().kind, 0);
    EXPECT_EQ(path.front().index, target);
    EXPECT_EQ(path.back().kind, 0);
    EXPECT_EQ(path.back().index, source);
    for (std::size_t k = 0; k < path.size(); ++k)
    {
        const geodesicVert& p = path[k];
        ASSERT_TRUE(p.kind == 0 || p.kind == 2) << "point " << k;
        if (type == GEODESIC_DIJKSTRA)
        {
            EXPECT_EQ(p.kind, 0);
        }
        if (p.kind == 2)
        {
            ASSERT_LT(p.index, mesh.en()) << "point " << k;
            // The point lies on the segment of its edge.
            const P3& a = mesh.vPos(mesh.E2V(p.index, 0));
            const P3& b = mesh.vPos(mesh.E2V(p.index, 1));
            EXPECT_NEAR((p.position - a).length() + (b - p.position).length(), (b - a).length(), 1e-4f);
        }
        else
        {
            EXPECT_EQ(p.position, mesh.vPos(p.index));
        }
        if (k > 0 && p.kind == 0 && path[k - 1].kind == 0)
        {
            EXPECT_LT(mesh.findSharedEdgeFromVertices(p.index, path[k - 1].index), mesh.en()) << "point " << k;
        }
    }
}

} // namespace

TEST(geodesicPath, flatGridGivesTheStraightDistanceAndOrderedLengths)
{
    editMesh m;
    roveze_test::addShape(m, roveze_test::gridShape(10, 10));
    const unsigned source = 0, target = 4 * 11 + 7;
    float lengths[3];
    for (GEODESIC_ALGO_TYPE type : ALL_TYPES)
    {
        const std::vector<geodesicVert> path = pathOf(type, m, source, target);
        expectWellFormed(m, path, source, target, type);
        lengths[type] = lengthOf(path);
    }
    EXPECT_NEAR(lengths[GEODESIC_EXACT], std::sqrt(65.0f), 1e-5f);
    EXPECT_LE(lengths[GEODESIC_EXACT], lengths[GEODESIC_SUBDIVISION] + 1e-5f);
    EXPECT_LE(lengths[GEODESIC_SUBDIVISION], lengths[GEODESIC_DIJKSTRA] + 1e-5f);
    EXPECT_LT(lengths[GEODESIC_SUBDIVISION], lengths[GEODESIC_DIJKSTRA]);
}

TEST(geodesicPath, sphereGivesTheGreatCircleArc)
{
    editMesh m;
    const float r = 2.0f;
    roveze_test::addShape(m, roveze_test::sphereShape(r, 4));
    void* handle = RIR::MESH::ALGO::openGeodesicHandle(GEODESIC_EXACT, m);
    // One handle serves several paths.
    for (unsigned target : {1u, 3u, 5u, 400u})
    {
        std::vector<geodesicVert> path;
        RIR::MESH::ALGO::computeGeodesicPath(handle, m, 0, target, path);
        expectWellFormed(m, path, 0, target, GEODESIC_EXACT);
        const P3 a = m.vPos(0) * (1.0f / r), b = m.vPos(target) * (1.0f / r);
        const float arc = r * std::acos(std::max(-1.0f, std::min(1.0f, a * b)));
        EXPECT_NEAR(lengthOf(path), arc, 0.005f * arc) << "target " << target;
    }
    RIR::MESH::ALGO::closeGeodesicHandle(handle);
}

TEST(geodesicPath, deletedFacesAndSecondQuadTrianglesAreNeverCrossed)
{
    // A band of deleted faces across the grid leaves a gap at x in [5, 6] only.
    editMesh m;
    roveze_test::addShape(m, roveze_test::gridShape(6, 6));
    for (unsigned x = 0; x < 5; ++x)
    {
        m.deleteFace(2 * (2 * 6 + x));
        m.deleteFace(2 * (2 * 6 + x) + 1);
    }
    for (GEODESIC_ALGO_TYPE type : ALL_TYPES)
    {
        const std::vector<geodesicVert> path = pathOf(type, m, 1, 6 * 7 + 1);
        expectWellFormed(m, path, 1, 6 * 7 + 1, type);
        EXPECT_GT(lengthOf(path), 10.4f) << type;
        for (const geodesicVert& p : path)
            if (p.position.y > 2.001f && p.position.y < 2.999f)
            {
                EXPECT_GE(p.position.x, 4.999f) << type;
            }
    }

    // The quad 0 1 2 3 enters as its triangle 0 1 2; the triangle 4 0 3 on its left would reach 2
    // straight through the quad's other half.
    editMesh q;
    for (const P3& p : {P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0), P3(-1, 0.5f, 0)})
        q.addVertex(p);
    q.addQuadFace(0, 1, 2, 3, true);
    q.addTriFace(4, 0, 3, true);
    q.checkMeshState();
    q.computeEVEF();
    q.computeVE(true);
    for (GEODESIC_ALGO_TYPE type : ALL_TYPES)
    {
        const std::vector<geodesicVert> path = pathOf(type, q, 4, 2);
        // The way leads from one triangle to the other through vertex 0.
        EXPECT_FALSE(path.empty()) << type;
        for (const geodesicVert& p : path)
            EXPECT_FALSE(p.position.x > 0.001f && p.position.y > p.position.x + 0.001f && p.position.y < 0.999f)
                << type << " at " << p.position.x << ", " << p.position.y;
    }
}

TEST(geodesicPath, unreachableEndsEmptyThePathAndBadIndicesLeaveIt)
{
    editMesh m;
    roveze_test::addShape(m, roveze_test::gridShape(2, 2));
    roveze_test::addShape(m, roveze_test::gridShape(2, 2), P3(10, 0, 0));
    const unsigned lone = m.vn();
    m.addVertex(P3(-5, 0, 0));
    m.checkMeshState();
    const geodesicVert marker{1, 77, P3(1, 2, 3)};
    struct endsCase
    {
        const char* name;
        unsigned source, target;
        bool untouched;
    };
    const endsCase cases[] = {
        {"other part", 0, 12, false},
        {"target without faces", 0, lone, false},
        {"source without faces", lone, 0, false},
        {"target at the vertex count", 0, lone + 1, true},
        {"source beyond the vertex count", lone + 100, 0, true},
    };
    for (GEODESIC_ALGO_TYPE type : ALL_TYPES)
    {
        void* handle = RIR::MESH::ALGO::openGeodesicHandle(type, m);
        for (const endsCase& c : cases)
        {
            std::vector<geodesicVert> path(2, marker);
            computeGeodesicPath(handle, m, c.source, c.target, path);
            ASSERT_EQ(path.size(), c.untouched ? 2u : 0u) << c.name << ", type " << type;
            if (c.untouched)
            {
                EXPECT_EQ(path[1].index, 77u);
            }
        }
        closeGeodesicHandle(handle);
    }
    // A type outside the enumeration has no algorithm: paths stay as they are.
    void* none = openGeodesicHandle(GEODESIC_ALGO_TYPE(7), m);
    ASSERT_NE(none, nullptr);
    std::vector<geodesicVert> path(1, marker);
    computeGeodesicPath(none, m, 0, 4, path);
    EXPECT_EQ(path.size(), 1u);
    closeGeodesicHandle(none);
    closeGeodesicHandle(nullptr);
}

TEST(geodesicPath, simplifyingDropsFacePointsAndAppends)
{
    const std::vector<geodesicVert> in = {
        {0, 4, P3(0, 0, 0)}, {1, 9, P3(1, 0, 0)}, {2, 3, P3(2, 0, 0)}, {1, 2, P3(3, 0, 0)}, {0, 8, P3(4, 0, 0)}};
    std::vector<geodesicVert> out = {{0, 99, P3(9, 9, 9)}};
    simplifyGeodesicPath(in, out);
    simplifyGeodesicPath(in, out);
    std::vector<unsigned> indices;
    for (const geodesicVert& p : out)
        indices.push_back(p.index);
    EXPECT_EQ(indices, (std::vector<unsigned>{99, 4, 3, 8, 4, 3, 8}));
}
