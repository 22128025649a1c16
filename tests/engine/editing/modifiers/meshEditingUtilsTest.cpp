#include "engine/editing/modifiers/meshEditingUtils.h"

#include "engine/meshnode/editMeshNode.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using namespace RIR::MESH::EDITING::UTILS;
using roveze_test::Faces;
using U = std::vector<unsigned>;

namespace
{

void buildTopology(editMesh& m, unsigned n, const Faces& faces)
{
    roveze_test::build(m, n, faces);
    m.computeEVEF();
    m.computeVE(true);
    m.checkMeshState();
}

unsigned edgeOf(editMesh& m, unsigned a, unsigned b)
{
    return m.findSharedEdgeFromVertices(a, b);
}

// The loop read as a cycle starting at its smallest vertex.
U canonical(U loop)
{
    std::rotate(loop.begin(), std::min_element(loop.begin(), loop.end()), loop.end());
    return loop;
}

// The border edges of a w x h quad grid.
U gridBorder(editMesh& m)
{
    U out;
    for (unsigned e = 0; e < m.en(); ++e)
        if (m.E2FNUM(e) == 1)
            out.push_back(e);
    return out;
}

} // namespace

TEST(meshEditingLoops, singleSelectedTriangleRunsAgainstItsWinding)
{
    editMesh m;
    buildTopology(m, 4, roveze_test::twoTriangles());
    m.selectFace(0);
    U loop;
    EXPECT_TRUE(getVertLoopBoundary(m, loop));
    EXPECT_EQ(canonical(loop), (U{0, 2, 1}));
    EXPECT_TRUE(loop[0] == 0 || loop[1] == 0);
}

TEST(meshEditingLoops, disjointRegionsGiveThePartialLoop)
{
    editMesh m;
    buildTopology(m, 6, {{0, 1, 2}, {3, 4, 5}});
    m.selectFace(0);
    m.selectFace(1);
    U loop;
    EXPECT_FALSE(getVertLoopBoundary(m, loop));
    EXPECT_EQ(canonical(loop), (U{0, 2, 1}));
}

TEST(meshEditingLoops, nothingSelectedLeavesTheOutputAlone)
{
    editMesh m;
    buildTopology(m, 4, roveze_test::twoTriangles());
    U loop{7};
    EXPECT_FALSE(getVertLoopBoundary(m, loop));
    EXPECT_EQ(loop, U{7});
}

TEST(meshEditingLoops, quadStripBorderByBothForms)
{
    editMesh m;
    buildTopology(m, 8, roveze_test::grid(3, 1));
    m.selectAllFaces();
    // The selected-face form may cut through a rung; each step still follows a mesh edge and
    // visits a new vertex, and the answer says whether every border vertex was reached.
    U loop;
    const bool whole = getVertLoopBoundary(m, loop);
    EXPECT_EQ(whole, loop.size() == 8u);
    EXPECT_EQ(std::set<unsigned>(loop.begin(), loop.end()).size(), loop.size());
    for (std::size_t i = 1; i < loop.size(); ++i)
        EXPECT_LT(edgeOf(m, loop[i - 1], loop[i]), m.en());

    U border = gridBorder(m), edgeLoop;
    EXPECT_TRUE(getVertLoopBoundary(m, border, edgeLoop));
    // Against the winding of face 0 (0, 1, 5, 4) on the start edge 0-1.
    EXPECT_EQ(edgeLoop, (U{1, 0, 4, 5, 6, 7, 3, 2}));
}

TEST(meshEditingLoops, edgeListWithNothingSelectedStartsAtTheSmallestVertex)
{
    editMesh m;
    buildTopology(m, 4, roveze_test::twoTriangles());
    const U edges{edgeOf(m, 1, 3), edgeOf(m, 3, 2), edgeOf(m, 2, 0), edgeOf(m, 0, 1)};
    unsigned second = m.getMaxValue();
    for (unsigned k = 0; k < m.V2ENUM(0) && second == m.getMaxValue(); ++k)
        if (std::count(edges.begin(), edges.end(), m.V2E(0, k)))
            second = m.getOppositeVertexFromEdge(0, m.V2E(0, k));
    U loop;
    EXPECT_TRUE(getVertLoopBoundary(m, edges, loop));
    ASSERT_EQ(loop.size(), 4u);
    EXPECT_EQ(loop[0], 0u);
    EXPECT_EQ(loop[1], second);
}

TEST(meshEditingLoops, edgeListWhoseStartHasNoListedEdgeFails)
{
    editMesh m;
    buildTopology(m, 4, roveze_test::twoTriangles());
    const unsigned e = edgeOf(m, 0, 1);
    m.setEdgeFlag(e, editMesh::EDGE_DELETED);
    m.computeVE(true);
    U loop{9};
    EXPECT_FALSE(getVertLoopBoundary(m, U{e}, loop));
    EXPECT_EQ(loop, U{9});
}

TEST(meshEditingQueries, closedMeshHasNoBorderEdges)
{
    editMeshNode node;
    buildTopology(node.getEditMesh(), 4, {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}});
    U edges;
    EXPECT_TRUE(getBoundaryEdges(node, edges));
    EXPECT_TRUE(edges.empty());
    node.getEditMesh().deleteFaceUpdatingEdges(0);
    EXPECT_TRUE(getBoundaryEdges(node, edges));
    EXPECT_EQ(edges.size(), 3u);
}

TEST(meshEditingQueries, manifoldTestListsDeletedThreeFaceEdges)
{
    editMesh m;
    buildTopology(m, 5, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
    const unsigned e = edgeOf(m, 0, 1);
    m.setEdgeFlag(e, editMesh::EDGE_DELETED);
    U edges{5, 6};
    EXPECT_FALSE(isMeshManifold(m, edges));
    EXPECT_EQ(edges, U{e});
    editMesh disc;
    buildTopology(disc, 9, roveze_test::grid(2, 2));
    EXPECT_TRUE(isMeshManifold(disc, edges));
    EXPECT_TRUE(edges.empty());
}

TEST(meshEditingQueries, floodFillStopsAtSelectedEdgesAndMissingSides)
{
    // 4 x 4 quads; the ring of edges around the middle 2 x 2 block (faces 5, 6, 9, 10).
    editMesh m;
    buildTopology(m, 25, roveze_test::grid(4, 4));
    U all;
    constrainedFloodFill(m, 5, all);
    EXPECT_EQ(all.size(), 16u);
    EXPECT_EQ(all.front(), 5u);
    EXPECT_EQ(std::set<unsigned>(all.begin(), all.end()).size(), 16u);

    for (unsigned i = 0; i < 2; ++i)
    {
        m.selectEdge(edgeOf(m, 6 + i, 7 + i));
        m.selectEdge(edgeOf(m, 16 + i, 17 + i));
        m.selectEdge(edgeOf(m, 6 + 5 * i, 11 + 5 * i));
        m.selectEdge(edgeOf(m, 8 + 5 * i, 13 + 5 * i));
    }
    U inside;
    constrainedFloodFill(m, 10, inside);
    EXPECT_EQ(std::set<unsigned>(inside.begin(), inside.end()), (std::set<unsigned>{5, 6, 9, 10}));
    EXPECT_EQ(inside.size(), 4u);

    // A face added after the edges were built has sides without an edge.
    const unsigned extra = m.vn();
    m.addVertex(9.0f, 9.0f, 0.0f);
    m.addTriFace(24, 23, extra, false);
    m.checkMeshState();
    U lone;
    constrainedFloodFill(m, m.fn() - 1, lone);
    EXPECT_EQ(lone, U{m.fn() - 1});
}

TEST(meshEditingQueries, edgeComponentsAndStars)
{
    editMesh m;
    buildTopology(m, 6, {{0, 1, 2}, {3, 4, 5}});
    U edges;
    for (unsigned e = 0; e < m.en(); ++e)
        edges.push_back(e);
    std::vector<U> parts;
    EXPECT_EQ(checkEdgeConnectedComponents(m, edges, parts), 2u);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].size(), 3u);
    EXPECT_EQ(parts[1].size(), 3u);
    EXPECT_EQ(checkEdgeConnectedComponents(m, U{}, parts), 0u);
    EXPECT_EQ(parts.size(), 2u);

    const unsigned e = edgeOf(m, 0, 1);
    U star, first, second;
    getEdgeEStar(m, e, star);
    getEdgeEStar(m, e, first, second);
    EXPECT_EQ(first, U{edgeOf(m, 0, 2)});
    EXPECT_EQ(second, U{edgeOf(m, 1, 2)});
    EXPECT_EQ(star, (U{edgeOf(m, 0, 2), edgeOf(m, 1, 2)}));
}

// Edge ids from outside that the mesh does not have fail both edge-list calls, outputs untouched.
TEST(meshEditingQueries, edgeIdsBeyondTheMeshFail)
{
    editMesh m;
    buildTopology(m, 4, roveze_test::twoTriangles());
    const U lists[] = {{m.en()}, {edgeOf(m, 0, 1), 0xFFFFFFF0u}};
    for (const U& edges : lists)
    {
        U loop{9};
        EXPECT_FALSE(getVertLoopBoundary(m, edges, loop)) << edges.back();
        EXPECT_EQ(loop, U{9});
        std::vector<U> parts{{7}};
        EXPECT_EQ(checkEdgeConnectedComponents(m, edges, parts), 0u) << edges.back();
        EXPECT_EQ(parts, std::vector<U>{{7}});
    }
}

TEST(meshEditingQueries, singularVertices)
{
    editMesh disc;
    buildTopology(disc, 9, roveze_test::grid(2, 2));
    U verts;
    getSingularVert(disc, verts);
    EXPECT_TRUE(verts.empty());
    editMesh bowTie;
    buildTopology(bowTie, 5, {{0, 1, 2}, {0, 3, 4}});
    getSingularVert(bowTie, verts);
    EXPECT_EQ(verts, U{0});
}

TEST(meshEditingSelection, borderFacesWithRings)
{
    // 5 x 5 quads: 16 border faces; one ring more takes all but the middle one.
    struct row
    {
        unsigned rings;
        unsigned count;
    };
    for (const row r : {row{0, 16}, row{1, 24}})
    {
        editMeshNode node;
        buildTopology(node.getEditMesh(), 36, roveze_test::grid(5, 5));
        node.selectFace(12);
        U faces{99};
        selectBorderFaces(node, faces, r.rings);
        EXPECT_EQ(faces.size(), r.count) << r.rings;
        EXPECT_EQ(std::count(faces.begin(), faces.end(), 12u), 0) << r.rings;
        EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end()));
        U selected;
        getSelectedFaces(node, selected);
        EXPECT_EQ(selected, faces);
    }
}

TEST(meshEditingSelection, selectAndDeleteInBulk)
{
    struct row
    {
        bool deleteSelected;
        U live;
    };
    for (const row& r : {row{true, U{0, 3}}, row{false, U{1}}})
    {
        editMeshNode node;
        editMesh& m = node.getEditMesh();
        buildTopology(m, 9, roveze_test::grid(2, 2));
        m.deleteFace(2);
        selectFaces(node, U{1, 2});
        U selected;
        getSelectedFaces(node, selected);
        EXPECT_EQ(selected, U{1});
        r.deleteSelected ? deleteSelectedFaces(node) : deleteDeselectedFaces(node);
        U live;
        for (unsigned f = 0; f < m.fn(); ++f)
            if (!m.isFaceDeleted(f))
                live.push_back(f);
        EXPECT_EQ(live, r.live);
        roveze_test::expectSelectionMatchesFlags(m);
        roveze_test::expectDeletionMatchesFlags(m);
    }
}

TEST(meshEditingLoops, walksOfSeveralEdgeListsMatchOneCallEach)
{
    // The strip's border in one list, its first half, nothing, and an id that names no edge.
    editMesh m;
    buildTopology(m, 8, roveze_test::grid(3, 1));
    m.selectFace(1);
    const U border = gridBorder(m);
    const std::vector<U> lists{border, U(border.begin(), border.begin() + 4), U{}, U{m.en()}};
    std::vector<U> loops;
    std::vector<unsigned char> walked;
    getVertLoopBoundaries(m, lists, loops, walked);
    ASSERT_EQ(loops.size(), lists.size());
    ASSERT_EQ(walked.size(), lists.size());
    for (std::size_t i = 0; i < lists.size(); ++i)
    {
        U single;
        EXPECT_EQ(walked[i] != 0, getVertLoopBoundary(m, lists[i], single)) << i;
        EXPECT_EQ(loops[i], single) << i;
    }
    EXPECT_EQ(walked[0], 1);
    EXPECT_EQ(loops[0].size(), 8u);
}
