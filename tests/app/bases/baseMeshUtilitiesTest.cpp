// The umbrella relax of marked vertices (border vertices slide along the border, later passes touch
// only the moved vertices' edges) and the edge neighbour lists by end.
#include "app/bases/baseMeshUtilities.h"

#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using namespace RIR::ORTHOENGINE;

namespace
{

// A w x h grid of unit quads whose vertex i sits at (x, y, (i * i) mod 5 / 4), so that averages differ
// from the start positions; edges and vertex-edge lists built.
void buildGrid(editMeshNode& node, unsigned w, unsigned h)
{
    editMesh& mesh = node.getEditMesh();
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
        {
            const unsigned i = y * (w + 1) + x;
            mesh.addVertex(float(x), float(y), float((i * i) % 5) / 4.0f);
        }
    for (const std::vector<unsigned>& f : roveze_test::grid(w, h))
        mesh.addPolyFace(f, true);
    mesh.computeEVEF();
    mesh.computeVE(true);
    mesh.checkMeshState();
}

void expectNear(const point3<float>& a, const point3<float>& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

} // namespace

TEST(smoothMarkedVertices, oneSelectedVertexMovesToItsUmbrellaAverage)
{
    // 2 x 2 quads: vertex 1 lies on the bottom border between 0 and 2 (and has the interior neighbour
    // 4); vertex 4 is the interior centre with neighbours 1, 3, 5 and 7.
    struct Case
    {
        unsigned vertex;
        std::vector<unsigned> neighbours;
        float ownWeight;
    };
    const Case cases[] = {{1, {0, 2}, 2.0f}, {4, {1, 3, 5, 7}, 1.0f}};
    for (const Case& c : cases)
    {
        editMeshNode node;
        buildGrid(node, 2, 2);
        editMesh& mesh = node.getEditMesh();
        mesh.selectVert(c.vertex);
        std::vector<point3<float>> before;
        for (unsigned v = 0; v < mesh.vn(); ++v)
            before.push_back(mesh.vPos(v));
        point3<float> expected = before[c.vertex] * c.ownWeight;
        for (unsigned n : c.neighbours)
            expected = expected + before[n];
        expected = expected / (c.ownWeight + float(c.neighbours.size()));

        smoothMarkedVertices(&node, 1, true);

        expectNear(mesh.vPos(c.vertex), expected);
        for (unsigned v = 0; v < mesh.vn(); ++v)
        {
            if (v != c.vertex)
            {
                EXPECT_EQ(mesh.vPos(v), before[v]) << "vertex " << v;
            }
        }
    }
}

TEST(smoothMarkedVertices, nothingMovesWithoutSelectionNullNodeOrPasses)
{
    struct Case
    {
        int passes;
        bool selectedOnly;
        bool selectOne;
    };
    const Case cases[] = {{50, true, false}, {0, false, true}, {-3, false, true}};
    for (const Case& c : cases)
    {
        editMeshNode node;
        buildGrid(node, 3, 2);
        editMesh& mesh = node.getEditMesh();
        if (c.selectOne)
            mesh.selectVert(5);
        const editMesh before(mesh);
        smoothMarkedVertices(&node, c.passes, c.selectedOnly);
        for (unsigned v = 0; v < mesh.vn(); ++v)
            EXPECT_EQ(mesh.vPos(v), before.vPos(v)) << "passes " << c.passes << " vertex " << v;
    }
    smoothMarkedVertices(nullptr, 5, false);
}

TEST(smoothMarkedVertices, anIsolatedVertexNeverMoves)
{
    editMeshNode node;
    buildGrid(node, 2, 1);
    editMesh& mesh = node.getEditMesh();
    mesh.addVertex(7.0f, 7.0f, 7.0f);
    const unsigned lone = mesh.vn() - 1;
    mesh.computeVE(true);
    mesh.checkMeshState();
    smoothMarkedVertices(&node, 4, false);
    EXPECT_EQ(mesh.vPos(lone), point3<float>(7.0f, 7.0f, 7.0f));
}

TEST(smoothMarkedVertices, laterPassesMatchFullSumsOverTheFirstPassVertices)
{
    // Later passes sum over the moved vertices' edges only; the moved vertices must still see exactly
    // what a sum over every edge gives them.
    editMeshNode node, reference;
    buildGrid(node, 6, 4);
    buildGrid(reference, 6, 4);
    const unsigned chosen[] = {0, 3, 9, 10, 17, 24};
    for (editMeshNode* n : {&node, &reference})
        for (unsigned v : chosen)
            n->getEditMesh().selectVert(v);
    const int passes = 6;
    smoothMarkedVertices(&node, passes, true);

    editMesh& ref = reference.getEditMesh();
    neighbourSums full;
    for (int pass = 0; pass < passes; ++pass)
    {
        accumulateNeighbourSums(&reference, full, {});
        for (unsigned v : chosen)
            ref.vPos(v) = (ref.vPos(v) + full.sums[v]) / float(full.counts[v] + 1);
    }
    for (unsigned v = 0; v < ref.vn(); ++v)
        expectNear(node.getEditMesh().vPos(v), ref.vPos(v));
}

TEST(accumulateNeighbourSums, theRestrictedFormListsOnlyTheEdgesOfMarkedVertices)
{
    editMeshNode node;
    buildGrid(node, 4, 3);
    const editMesh& mesh = node.getEditMesh();
    std::vector<unsigned char> marks(mesh.vn(), 0);
    marks[6] = 1; // interior: four interior edges
    marks[0] = 1; // corner: two border edges
    neighbourSums s;
    accumulateNeighbourSums(&node, s, marks);
    EXPECT_EQ(s.interiorEdges.size(), 4u);
    EXPECT_EQ(s.borderEdges.size(), 2u);
    for (unsigned e : s.interiorEdges)
        EXPECT_TRUE(mesh.E(e).v[0] == 6 || mesh.E(e).v[1] == 6);
    // Vertex 12 (interior, far from both marks) has nothing summed.
    EXPECT_EQ(s.counts[12], 0u);
    EXPECT_EQ(s.counts[6], 4u);
    EXPECT_EQ(s.counts[0], 3u);

    // A second pass reuses the lists and clears what the first left.
    const std::vector<unsigned> interior = s.interiorEdges;
    accumulateNeighbourSums(&node, s, marks);
    EXPECT_EQ(s.interiorEdges, interior);
    EXPECT_EQ(s.counts[6], 4u);
    EXPECT_EQ(s.counts[0], 3u);
}

TEST(collectEdgeNeighboursByEnd, returnsTheEdgeCountAtTheSecondEnd)
{
    editMeshNode node;
    buildGrid(node, 2, 2);
    const editMesh& mesh = node.getEditMesh();
    for (unsigned e = 0; e < mesh.en(); ++e)
    {
        std::vector<unsigned> a{99}, b;
        const unsigned n = collectEdgeNeighboursByEnd(mesh, e, a, b);
        EXPECT_EQ(n, mesh.V2ENUM(mesh.E(e).v[1]));
        EXPECT_EQ(b.size() + 1, n);
        EXPECT_EQ(a.front(), 99u);
        EXPECT_EQ(a.size(), mesh.V2ENUM(mesh.E(e).v[0]));
    }
}

TEST(polylineToPoints, listsBecomeThePositionsAndFacesInOrder)
{
    using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
    struct Case
    {
        std::vector<polylineDescriptor::polylineControlPoint> points;
    };
    const Case cases[] = {
        {{}}, {{{point3<float>(1, 2, 3), 7, 0}, {point3<float>(4, 5, 6), polylineDescriptor::NONE, 0}}}};
    for (const Case& c : cases)
    {
        polylineDescriptor polyline;
        polyline.controlPoints = c.points;
        std::vector<point3<float>> points = {{9, 9, 9}};
        std::vector<unsigned> faces = {42};
        polylineToPoints(polyline, points, faces);
        ASSERT_EQ(points.size(), c.points.size());
        ASSERT_EQ(faces.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i)
        {
            EXPECT_EQ(points[i], c.points[i].position);
            EXPECT_EQ(faces[i], c.points[i].face);
        }
    }
}

TEST(smoothMarkedVertices, anEdgeMarkedWithTheStateFlagCountsAsBorder)
{
    // 2 x 2 quads: the middle row 3 - 4 - 5 flagged, so the centre vertex 4 slides along it as along a
    // border, between 3 and 5, and no longer sees 1 and 7.
    editMeshNode node;
    buildGrid(node, 2, 2);
    editMesh& mesh = node.getEditMesh();
    for (const auto& ends : {std::pair<unsigned, unsigned>{3, 4}, {4, 5}})
    {
        const unsigned e = mesh.findSharedEdgeFromVertices(ends.first, ends.second);
        ASSERT_NE(e, mesh.getMaxValue());
        mesh.setEdgeFlag(e, editMesh::EDGE_STATE);
    }
    mesh.selectVert(4);
    const point3<float> p = mesh.vPos(4), a = mesh.vPos(3), b = mesh.vPos(5);
    smoothMarkedVertices(&node, 1, true);
    expectNear(mesh.vPos(4), (p * 2.0f + a + b) / 4.0f);
}

TEST(smoothMarkedVertices, eachPassMovesTheStripAsSumsOverEveryEdgeDoToTheBit)
{
    // A strip of three rows along the bottom border, with a flagged edge inside it, relaxed 40 times: the
    // passes gather each moved vertex's sum from its own list, and every vertex must land exactly where
    // summing over every edge, pass by pass, puts it.
    editMeshNode node, reference;
    buildGrid(node, 9, 6);
    buildGrid(reference, 9, 6);
    for (editMeshNode* n : {&node, &reference})
    {
        editMesh& m = n->getEditMesh();
        m.setEdgeFlag(m.findSharedEdgeFromVertices(13, 14), editMesh::EDGE_STATE);
        for (unsigned v = 0; v < 30; ++v)
            m.selectVert(v);
    }
    const int passes = 40;
    smoothMarkedVertices(&node, passes, true);

    editMesh& ref = reference.getEditMesh();
    const editMesh start(ref);
    neighbourSums full;
    for (int pass = 0; pass < passes; ++pass)
    {
        accumulateNeighbourSums(&reference, full, {});
        for (unsigned v = 0; v < 30; ++v)
            ref.vPos(v) = (ref.vPos(v) + full.sums[v]) / float(full.counts[v] + 1);
    }
    for (unsigned v = 0; v < ref.vn(); ++v)
    {
        EXPECT_EQ(node.getEditMesh().vPos(v), ref.vPos(v)) << v;
        EXPECT_EQ(ref.vPos(v) != start.vPos(v), v < 30) << v;
    }
}
