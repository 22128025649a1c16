#include "common/cadengine/polylineVertices.h"

#include "bumpyArch.h"
#include "cleanMeshChecks.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace RIR::CADENGINE;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using roveze_test::bumpyArch;

TEST(cadPolylineVertices, cleanUpLeavesACompactTriangleMesh)
{
    editMeshNode node;
    editMesh& m = node.getEditMesh();
    const unsigned n = 12;
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            m.addVertex(float(x), float(y), 0);
    for (const std::vector<unsigned>& quad : roveze_test::grid(n, n))
        m.addPolyFace(quad, true);
    m.addVertex(50, 50, 50);     // used by no face
    m.addTriFace(0, 0, 1, true); // degenerate
    m.addTriFace(1, 2, 15, true);
    m.checkMeshState();
    m.deleteFace(m.fn() - 1);
    cleanUpTriangleMesh(node);
    roveze_test::expectCleanTriangleMesh(m, "cleaned grid");
    EXPECT_EQ(m.fn(), 2 * n * n);
    EXPECT_EQ(m.vn(), (n + 1) * (n + 1));
    EXPECT_EQ(m.en(), 3 * n * n + 2 * n);
    EXPECT_FALSE(m.getNeedUpdateEVEF() || m.getNeedUpdateVE());
    EXPECT_EQ(m.vertFlagArray().size(), m.vn());
    EXPECT_EQ(m.edgeFlagArray().size(), m.en());
    EXPECT_NEAR(m.vNor(0).z, 1.0f, 1e-6f);
    EXPECT_NEAR(m.fNor(0).length(), 1.0f, 1e-6f);
    EXPECT_EQ(node.computedBoundingBoxRef(false).max.x, float(n));
}

TEST(cadPolylineVertices, smallFacesAreCountedAndTheirCornersSmoothed)
{
    // A flat grid of double area 1 per triangle with one interior vertex lifted: its six faces
    // are larger than the others.
    struct Case
    {
        const char* name;
        float threshold;
        bool preselect;
        unsigned small;
    } cases[] = {{"threshold 0, lifted vertex selected", 0.0f, true, 0},
                 {"threshold 0, nothing selected", 0.0f, false, 0},
                 {"flat faces small", 1.01f, false, 26}};
    for (const Case& c : cases)
    {
        bumpyArch grid(4, 4, 1.0f, {});
        editMesh& m = grid.node.getEditMesh();
        const unsigned lifted = grid.vertexAt(2, 2);
        m.vPos(lifted).z = 1;
        if (c.preselect)
            m.selectVert(lifted);
        const std::vector<editMesh::vert> before = m.vertArray();
        EXPECT_EQ(countSmallFaces(m, c.threshold), c.small) << c.name;
        for (unsigned f = 0; f < m.fn(); ++f)
            EXPECT_EQ(m.fNor(f), point3<float>(0, 0, 0)) << c.name << ": the count leaves normals alone";
        EXPECT_EQ(m.getSelVn(), c.preselect ? 1u : 0u) << c.name;

        EXPECT_EQ(smoothSmallFaces(grid.node, c.threshold), c.small) << c.name;
        for (unsigned v = 0; v < m.vn(); ++v)
        {
            const point3<float>& was = before[v].position;
            const bool border = was.x == 0 || was.y == 0 || was.x == 4 || was.y == 4;
            const bool selected = c.small ? v != lifted : c.preselect && v == lifted;
            EXPECT_EQ(m.isVertSelected(v) != 0, selected) << c.name << " vertex " << v;
            const bool nextToLifted = std::abs(was.x - 2) <= 1 && std::abs(was.y - 2) <= 1 && v != lifted &&
                                      m.findSharedEdgeFromVertices(v, lifted) < m.en();
            const bool moves = selected && !border && (v == lifted || nextToLifted);
            EXPECT_EQ(m.vPos(v) != was, moves) << c.name << " vertex " << v;
        }
    }
}

TEST(cadPolylineVertices, nonManifoldEdgesAndPointsInASphere)
{
    editMesh m;
    for (unsigned i = 0; i < 6; ++i)
        m.addVertex(float(i), float(i % 2), float(i / 3));
    m.addTriFace(0, 1, 2, true);
    m.addTriFace(1, 0, 3, true);
    std::vector<std::uint32_t> edges{9};
    m.computeEdges(false);
    EXPECT_TRUE(getNonManifoldEdges(m, edges));
    EXPECT_TRUE(edges.empty());
    m.addTriFace(0, 1, 4, true);
    m.addTriFace(3, 2, 5, true);
    m.addTriFace(2, 3, 4, true);
    m.addTriFace(3, 2, 0, true);
    m.computeEdges(false);
    EXPECT_FALSE(getNonManifoldEdges(m, edges));
    const std::vector<std::uint32_t> expected{m.findSharedEdgeFromVertices(0, 1), m.findSharedEdgeFromVertices(2, 3)};
    EXPECT_EQ(edges, expected);
    EXPECT_LT(expected[0], expected[1]);

    const std::vector<point3<float>> points{{0, 0, 0}, {2, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, -0.9f}, {1, 1, 1}};
    std::vector<std::uint32_t> inside{7};
    EXPECT_EQ(getPointsInSphere(points, point3<float>(0, 0, 0), 1.0f, inside), 3u);
    EXPECT_EQ(inside, (std::vector<std::uint32_t>{0, 2, 3}));
    EXPECT_EQ(getPointsInSphere({}, point3<float>(0, 0, 0), 1.0f, inside), 0u);
    EXPECT_TRUE(inside.empty());
}
