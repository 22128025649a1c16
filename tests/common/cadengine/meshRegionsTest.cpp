#include "common/cadengine/cadEngine.h"
#include "common/cadengine/meshRegions.h"

#include "splitGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using namespace RIR::CADENGINE;
using roveze_test::bumpyArch;
using roveze_test::faceCentre;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using Ids = std::vector<std::uint32_t>;

namespace
{

// Ten vertices and the given wire edges (edge k joins the k-th pair), vertex-edge lists built.
void makeWires(editMeshNode& node, const std::vector<std::pair<unsigned, unsigned>>& wires)
{
    editMesh& m = node.getEditMesh();
    for (unsigned v = 0; v < 10; ++v)
        m.addVertex(float(v), float(v % 3), 0.0f);
    for (const auto& w : wires)
        m.addEdge(w.first, w.second);
    m.computeVE(true);
    m.checkMeshState();
}

std::uint32_t edgeOf(editMesh& m, unsigned a, unsigned b)
{
    return m.findSharedEdgeFromVertices(a, b);
}

} // namespace

TEST(cadMeshRegions, floodStopsAtSelectedAndBorderEdges)
{
    editMeshNode sphere;
    editMesh& s = sphere.getEditMesh();
    s.makeSphere(12, 8);
    s.computeEdges(false);
    s.computeVE(true);
    unsigned top = s.fn(), above = 0;
    for (unsigned f = 0; f < s.fn(); ++f)
        if (faceCentre(s, f).y > 0.0f)
        {
            ++above;
            top = std::min(top, f);
        }
    const cadEngine engine;
    Ids all;
    ASSERT_TRUE(engine.constrainedFloodFill(&sphere, top, all));
    EXPECT_EQ(all.size(), s.fn());
    EXPECT_EQ(std::set<std::uint32_t>(all.begin(), all.end()).size(), s.fn());
    for (unsigned e = 0; e < s.en(); ++e)
        if (std::abs(s.vPos(s.E2V(e, 0)).y) < 1e-6f && std::abs(s.vPos(s.E2V(e, 1)).y) < 1e-6f)
            s.selectEdge(e);
    ASSERT_EQ(s.getSelEn(), 12u);
    Ids cap;
    ASSERT_TRUE(engine.constrainedFloodFill(&sphere, top, cap));
    EXPECT_EQ(cap.size(), above);
    for (std::uint32_t f : cap)
        EXPECT_GT(faceCentre(s, f).y, 0.0f);

    // A 3 x 2 grid cut along x = 1: the seed's corner region only, its border edges crossed by nothing.
    bumpyArch grid(3, 2, 1.0f, {});
    editMesh& g = grid.node.getEditMesh();
    for (unsigned y = 0; y < 2; ++y)
        g.selectEdge(edgeOf(g, y * 4 + 1, y * 4 + 5));
    Ids side{77};
    ASSERT_TRUE(engine.constrainedFloodFill(&grid.node, 0, side));
    EXPECT_EQ(side, (Ids{77, 0, 1, 6, 7}));
}

TEST(cadMeshRegions, floodOrderFollowsTheLastPushedNeighbour)
{
    bumpyArch strip(3, 1, 1.0f, {});
    Ids order;
    ASSERT_TRUE(cadEngine().constrainedFloodFill(&strip.node, 2, order));
    EXPECT_EQ(order, (Ids{2, 3, 0, 1, 5, 4}));
    EXPECT_FALSE(cadEngine().constrainedFloodFill(nullptr, 0, order));
    EXPECT_FALSE(cadEngine().constrainedFloodFill(&strip.node, 6, order));
    EXPECT_EQ(order.size(), 6u);
}

TEST(cadMeshRegions, floodOverTwoMillionFacesUsesNoRecursion)
{
    bumpyArch big(1000, 1000, 0.001f, {});
    Ids faces;
    faces.reserve(2000000);
    ASSERT_TRUE(cadEngine().constrainedFloodFill(&big.node, 1000000, faces));
    EXPECT_EQ(faces.size(), 2000000u);
}

TEST(cadMeshRegions, squareLoopStartsAtItsSmallestVertex)
{
    editMeshNode node;
    editMesh& m = node.getEditMesh();
    for (unsigned v = 0; v < 10; ++v)
        m.addVertex(float(v), float(v * v % 7), 0.0f);
    m.addQuadFace(3, 9, 5, 7, true);
    m.computeEdges(false);
    m.computeVE(true);
    m.checkMeshState();
    const Ids edges = {edgeOf(m, 7, 3), edgeOf(m, 3, 9), edgeOf(m, 9, 5), edgeOf(m, 5, 7)};
    const cadEngine engine;
    Ids loop;
    EXPECT_TRUE(engine.getVertLoopBoundary(&node, edges, loop));
    EXPECT_EQ(loop, (Ids{3, 9, 5, 7}));
    m.selectFace(0);
    loop.clear();
    EXPECT_TRUE(engine.getVertLoopBoundary(&node, edges, loop));
    EXPECT_EQ(loop, (Ids{9, 3, 7, 5}));
    loop.clear();
    EXPECT_TRUE(engine.getVertLoopBoundary(&node, loop));
    EXPECT_EQ(loop, (Ids{9, 3, 7, 5}));

    Ids degrees;
    loop.clear();
    EXPECT_FALSE(engine.getVertLoopBoundaryChecked(&node, edges, loop, degrees));
    EXPECT_EQ(loop, (Ids{9, 3}));
    EXPECT_TRUE(degrees.empty());
    EXPECT_FALSE(engine.getVertLoopBoundary(nullptr, edges, loop));
    EXPECT_FALSE(engine.getVertLoopBoundary(nullptr, loop));
    EXPECT_FALSE(engine.getVertLoopBoundaryChecked(nullptr, edges, loop, degrees));
    EXPECT_FALSE(engine.getVertLoopBoundary(&node, Ids{}, loop));
    EXPECT_EQ(loop, (Ids{9, 3}));
}

TEST(cadMeshRegions, edgeListsThatAreNotOneLoop)
{
    struct row
    {
        std::vector<std::pair<unsigned, unsigned>> wires;
        bool whole;
        Ids loop;
    };
    const std::vector<row> rows = {
        // Two loops: the one of vertex 0 only.
        {{{3, 9}, {9, 5}, {5, 7}, {7, 3}, {0, 1}, {1, 2}, {2, 4}, {4, 0}}, false, {0, 1, 2, 4}},
        // An open chain through its smallest vertex: one side.
        {{{5, 2}, {2, 8}}, false, {2, 5}},
        // An open chain from its smallest vertex: whole.
        {{{2, 5}, {5, 8}, {8, 6}}, true, {2, 5, 8, 6}},
    };
    for (const row& r : rows)
    {
        editMeshNode node;
        makeWires(node, r.wires);
        Ids edges(r.wires.size()), loop;
        for (std::uint32_t e = 0; e < edges.size(); ++e)
            edges[e] = e;
        EXPECT_EQ(cadEngine().getVertLoopBoundary(&node, edges, loop), r.whole);
        EXPECT_EQ(loop, r.loop);
    }
    editMeshNode chain;
    makeWires(chain, {{2, 5}, {5, 8}, {8, 6}});
    Ids loop, degrees;
    EXPECT_TRUE(cadEngine().getVertLoopBoundaryChecked(&chain, {0, 1, 2}, loop, degrees));
    EXPECT_EQ(loop, (Ids{2, 5, 2, 6}));
    EXPECT_EQ(degrees, (Ids{1, 1}));
}

TEST(cadMeshRegions, nodeFormBuildsEdgesAndRunsAgainstTheSelection)
{
    bumpyArch grid(3, 3, 1.0f, {});
    editMesh& m = grid.node.getEditMesh();
    m.clearEVEF(true);
    m.checkMeshState();
    m.selectFace(8);
    m.selectFace(9);
    Ids loop;
    ASSERT_TRUE(cadEngine().getVertLoopBoundary(&grid.node, loop));
    EXPECT_EQ(loop, (Ids{6, 5, 9, 10}));
    EXPECT_GT(m.en(), 0u);
}

TEST(cadMeshRegions, faceAndEdgeComponents)
{
    const cadEngine engine;
    bumpyArch one(2, 2, 1.0f, {});
    Ids labels{5};
    EXPECT_EQ(engine.computeConnectedComponents(&one.node, labels), 1u);
    EXPECT_EQ(labels, Ids(8, 0));
    editMeshNode two;
    editMesh& m = two.getEditMesh();
    for (unsigned v = 0; v < 6; ++v)
        m.addVertex(float(v), float(v % 2), 0.0f);
    m.addTriFace(3, 4, 5, true);
    m.addTriFace(0, 1, 2, true);
    m.computeEdges(false);
    m.computeVE(true);
    EXPECT_EQ(engine.computeConnectedComponents(&two, labels), 2u);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_NE(labels[0], labels[1]);
    EXPECT_EQ(std::set<std::uint32_t>(labels.begin(), labels.end()), (std::set<std::uint32_t>{0, 1}));
    EXPECT_EQ(engine.computeConnectedComponents(nullptr, labels), 0xFFFFFFFFu);

    editMeshNode wires;
    makeWires(wires, {{0, 1}, {6, 7}, {1, 2}, {2, 3}});
    std::vector<Ids> components{{42}};
    EXPECT_EQ(engine.computeConnectedEdgeComponents(&wires, {0, 1, 2}, components), 3u);
    EXPECT_EQ(components, (std::vector<Ids>{{42}, {0, 2}, {1}}));
    EXPECT_EQ(engine.computeConnectedEdgeComponents(&wires, {}, components), 0u);
    EXPECT_EQ(engine.computeConnectedEdgeComponents(nullptr, {0}, components), 0xFFFFFFFFu);
    EXPECT_EQ(components.size(), 3u);
}

TEST(cadMeshRegions, greatestLoop)
{
    EXPECT_EQ(getGreatestLoop({{1, 2, 3}, {4, 5, 6, 7, 8}, {9, 9, 9, 9, 9}}), (std::vector<unsigned>{4, 5, 6, 7, 8}));
    EXPECT_TRUE(getGreatestLoop({}).empty());
}
