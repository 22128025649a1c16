#include "engine/mesh/editMesh.h"
#include "tests/support/meshFixtures.h"
#include "topologyChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using RIR::MATH::point3;
using RIR::MESH::editMesh;
using namespace roveze_test;
using P3 = point3<float>;

namespace
{

// Two triangles sharing the side 1-2, in the plane z = 0, with current adjacency.
void buildTwoTriangles(editMesh& m)
{
    m.addVertex(0, 0, 0);
    m.addVertex(2, 0, 0);
    m.addVertex(0, 2, 0);
    m.addVertex(2, 2, 0);
    for (const auto& f : twoTriangles())
        m.addPolyFace(f, true);
    m.computeEVEF();
    m.computeVE(true);
}

// Is the run a, b, c, ... consecutive in f's corners (cyclically, in one of the two directions)?
bool hasCornerRun(const editMesh& m, unsigned f, const std::vector<unsigned>& run)
{
    const unsigned c = m.F2VNUM(f);
    for (int dir : {1, -1})
        for (unsigned start = 0; start < c; ++start)
        {
            bool all = true;
            for (unsigned i = 0; i < run.size() && all; ++i)
                all = m.F2V(f, (start + (dir > 0 ? unsigned(i) : c - unsigned(i))) % c) == run[i];
            if (all)
                return true;
        }
    return false;
}

struct SplitCase
{
    const char* name;
    unsigned v0, v1; // the edge
    unsigned facesOnEdge;
};

const SplitCase splitCases[] = {{"borderEdge", 0, 1, 1}, {"interiorEdge", 1, 2, 2}};

} // namespace

TEST(editMeshTopology, splitEdgeAddsTheMidpointAsLastVertexAndKeepsAdjacency)
{
    for (const SplitCase& c : splitCases)
    {
        SCOPED_TRACE(c.name);
        editMesh m;
        buildTwoTriangles(m);
        for (unsigned v = 0; v < m.vn(); ++v)
            m.vNor(v) = v % 2 ? P3(0, 0, 2) : P3(1, 0, 0);
        const unsigned e = m.findSharedEdgeFromVertices(c.v0, c.v1);
        ASSERT_LT(e, m.en());
        const unsigned a = m.E2V(e, 0), b = m.E2V(e, 1);
        const unsigned edgesBefore = m.en(), cornersBefore = m.fvn();

        const unsigned w = m.splitEdge(e);
        ASSERT_EQ(w, 4u) << "the new vertex is the last one";
        ASSERT_EQ(m.vn(), 5u);
        EXPECT_EQ(m.vPos(w), (m.vPos(a) + m.vPos(b)) * 0.5f);
        P3 expectedNormal = m.vNor(a) + m.vNor(b);
        expectedNormal.normalize();
        EXPECT_NEAR((m.vNor(w) - expectedNormal).length(), 0.0f, 1e-6f);
        EXPECT_NEAR(m.vNor(w).length(), 1.0f, 1e-6f);

        EXPECT_EQ(m.en(), edgesBefore + 1);
        EXPECT_EQ(m.E2V(e, 0), a) << "e keeps its first vertex";
        EXPECT_EQ(m.E2V(e, 1), w);
        EXPECT_EQ(m.E2V(m.en() - 1, 0), w);
        EXPECT_EQ(m.E2V(m.en() - 1, 1), b);
        EXPECT_EQ(m.findSharedEdgeFromVertices(a, w), e);
        EXPECT_EQ(m.findSharedEdgeFromVertices(w, b), m.en() - 1);
        EXPECT_EQ(m.findSharedEdgeFromVertices(b, w), m.en() - 1);
        EXPECT_EQ(m.findSharedEdgeFromVertices(a, b), m.getMaxValue());
        EXPECT_EQ(m.E2FNUM(e), c.facesOnEdge);
        EXPECT_EQ(m.E2FNUM(m.en() - 1), c.facesOnEdge);

        unsigned grown = 0;
        for (unsigned f = 0; f < m.fn(); ++f)
            if (m.F2VNUM(f) == 4)
            {
                ++grown;
                EXPECT_TRUE(hasCornerRun(m, f, {a, w, b}));
            }
        EXPECT_EQ(grown, c.facesOnEdge);
        EXPECT_EQ(m.getDelFvn(), 3 * c.facesOnEdge) << "the enlarged faces left their old corners";
        EXPECT_EQ(m.fvn(), cornersBefore + 4 * c.facesOnEdge);
        EXPECT_FALSE(m.getNeedUpdateVE());
        expectSameAsRebuild(m);
        expectConsistentOrientation(m);
    }
}

TEST(editMeshTopology, splitEdgeThreeTimesWithoutRebuildSplitsThePartStillToBeDivided)
{
    // Two quads (0, 1, 4, 3) and (1, 2, 5, 4); the points go in farthest from the first vertex
    // first, each new vertex moved onto its point, as the polyline cutters do.
    const SplitCase cases[] = {{"borderEdge", 0, 1, 1}, {"interiorEdge", 1, 4, 2}};
    for (const SplitCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        editMesh m;
        buildFlatGrid(m, 2, 1);
        m.computeEVEF();
        m.computeVE(true);
        const unsigned e = m.findSharedEdgeFromVertices(c.v0, c.v1);
        ASSERT_LT(e, m.en());
        const unsigned a = m.E2V(e, 0), b = m.E2V(e, 1);
        std::vector<unsigned> added;
        for (float t : {0.75f, 0.5f, 0.25f})
        {
            const unsigned w = m.splitEdge(e);
            ASSERT_EQ(w, m.vn() - 1);
            m.vPos(w) = m.vPos(a) + (m.vPos(b) - m.vPos(a)) * t;
            added.push_back(w);
            expectSameAsRebuild(m);
        }
        EXPECT_EQ(m.vn(), 9u);
        EXPECT_EQ(m.en(), 10u);
        EXPECT_EQ(m.E2V(e, 0), a);
        EXPECT_EQ(m.E2V(e, 1), added[2]);
        const std::vector<unsigned> chain = {a, added[2], added[1], added[0], b};
        unsigned grown = 0;
        for (unsigned f = 0; f < 2; ++f)
            if (m.F2VNUM(f) == 7)
            {
                ++grown;
                EXPECT_TRUE(hasCornerRun(m, f, chain));
            }
        EXPECT_EQ(grown, c.facesOnEdge);
        for (size_t i = 0; i + 1 < chain.size(); ++i)
        {
            const unsigned edge = m.findSharedEdgeFromVertices(chain[i], chain[i + 1]);
            ASSERT_LT(edge, m.en());
            EXPECT_EQ(m.E2FNUM(edge), c.facesOnEdge);
        }
        expectConsistentOrientation(m);
    }
}

TEST(editMeshTopology, splitEdgeRefusesEdgesItCannotSplit)
{
    editMesh m;
    buildTwoTriangles(m);
    m.addEdge(3, 3);
    m.checkMeshState();
    m.setEdgeFlag(0, editMesh::EDGE_DELETED);
    for (unsigned e : {0u, m.en() - 1, m.en(), 1000u})
    {
        EXPECT_EQ(m.splitEdge(e), m.getMaxValue()) << e;
        EXPECT_EQ(m.vn(), 4u);
        EXPECT_EQ(m.fvn(), 6u);
    }
}

TEST(editMeshTopology, splitEdgeKeepsEdgeFlagsAndFaceSelection)
{
    editMesh m;
    buildTwoTriangles(m);
    const unsigned e = m.findSharedEdgeFromVertices(1, 2);
    m.setEdgeFlag(e, editMesh::EDGE_PINNED);
    m.selectFace(0);
    const unsigned selectedCorners = m.getSelFvn();
    m.splitEdge(e);
    EXPECT_TRUE(m.getEdgeFlag(m.en() - 1, editMesh::EDGE_PINNED)) << "both halves stay pinned";
    EXPECT_EQ(m.getSelFvn(), selectedCorners + 1);
    EXPECT_EQ(m.isVertSelected(4), 0);
}

TEST(editMeshTopology, splitFaceCutsAlongANewEdge)
{
    // The middle face of a 3 x 1 strip, so that its sides' records move to the new face.
    editMesh m;
    buildFlatGrid(m, 3, 1); // face 1 = (1, 2, 6, 5)
    m.computeEVEF();
    m.computeVE(true);
    m.selectFace(1);
    const unsigned g = m.splitFace(1, 2, 5);
    ASSERT_EQ(g, 3u) << "the second part is the new last face";
    ASSERT_EQ(m.F2VNUM(1), 3u);
    EXPECT_EQ(m.F2V(1, 0), 2u);
    EXPECT_EQ(m.F2V(1, 1), 6u);
    EXPECT_EQ(m.F2V(1, 2), 5u);
    ASSERT_EQ(m.F2VNUM(g), 3u);
    EXPECT_EQ(m.F2V(g, 0), 5u);
    EXPECT_EQ(m.F2V(g, 1), 1u);
    EXPECT_EQ(m.F2V(g, 2), 2u);
    EXPECT_EQ(m.isFaceSelected(g), 1);
    EXPECT_EQ(m.getSelFn(), 2u);
    EXPECT_EQ(m.getSelFvn(), 6u);
    EXPECT_FALSE(m.getNeedUpdateVE()) << "both corners list the new edge without a rebuild";
    EXPECT_EQ(m.findSharedEdgeFromVertices(2, 5), m.en() - 1);
    EXPECT_EQ(m.findSharedEdgeFromVertices(5, 2), m.en() - 1);
    expectSameAsRebuild(m);
    expectConsistentOrientation(m);
    // A second cut at corner 2: every vertex lists its edges exactly as a rebuild does.
    ASSERT_EQ(m.splitFace(2, 2, 7), 4u); // face 2 = (2, 3, 7, 6)
    editMesh rebuilt(m);
    rebuilt.computeVE(true);
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        ASSERT_EQ(m.V2ENUM(v), rebuilt.V2ENUM(v)) << v;
        for (unsigned k = 0; k < m.V2ENUM(v); ++k)
            EXPECT_EQ(m.V2E(v, k), rebuilt.V2E(v, k)) << v << " " << k;
    }
}

TEST(editMeshTopology, splitFaceRefusesCornersItCannotJoin)
{
    struct Case
    {
        const char* name;
        unsigned f, a, b;
    };
    const Case cases[] = {{"neighbouring corners", 1, 2, 6},
                          {"the same corner", 1, 2, 2},
                          {"not a corner", 1, 2, 7},
                          {"no such face", 3, 2, 5},
                          {"deleted face", 0, 0, 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        editMesh m;
        buildFlatGrid(m, 3, 1);
        m.computeEVEF();
        m.computeVE(true);
        m.deleteFace(0);
        const editMesh before(m);
        EXPECT_EQ(m.splitFace(c.f, c.a, c.b), m.getMaxValue());
        EXPECT_EQ(m.fn(), before.fn());
        EXPECT_EQ(m.en(), before.en());
        EXPECT_EQ(m.fvn(), before.fvn());
    }
}

namespace
{

struct ExtrudeCase
{
    const char* name;
    unsigned w, h; // flat grid, or the cube when 0
    std::vector<unsigned> region;
    unsigned newVertices, sideFaces;
};

const ExtrudeCase extrudeCases[] = {
    {"one cap of a cube", 0, 0, {5}, 4, 4},
    {"two neighbouring faces", 3, 3, {4, 5}, 6, 6},
    {"a block with inner vertices", 3, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 12, 12},
};

} // namespace

TEST(editMeshTopology, extrudeRegionCopiesTheBorderAndAddsOneSideFacePerBorderSide)
{
    for (const ExtrudeCase& c : extrudeCases)
    {
        SCOPED_TRACE(c.name);
        editMesh m;
        if (c.w == 0)
            m.makeCube();
        else
            buildFlatGrid(m, c.w, c.h);
        const unsigned vertsBefore = m.vn(), facesBefore = m.fn();
        const unsigned bordersBefore = borderEdgeCount(m);
        std::vector<std::vector<unsigned>> cornersBefore;
        for (unsigned f : c.region)
        {
            cornersBefore.emplace_back();
            for (unsigned k = 0; k < m.F2VNUM(f); ++k)
                cornersBefore.back().push_back(m.F2V(f, k));
        }

        ASSERT_TRUE(m.extrudeRegion(c.region));
        EXPECT_EQ(m.vn(), vertsBefore + c.newVertices);
        EXPECT_EQ(m.fn(), facesBefore + c.sideFaces);
        EXPECT_TRUE(m.getNeedUpdateEVEF());
        EXPECT_TRUE(m.getNeedUpdateVE());
        for (size_t i = 0; i < c.region.size(); ++i)
        {
            const unsigned f = c.region[i];
            ASSERT_EQ(m.F2VNUM(f), cornersBefore[i].size());
            for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            {
                const unsigned now = m.F2V(f, k), old = cornersBefore[i][k];
                EXPECT_TRUE(now == old || now >= vertsBefore) << "corner " << k << " of face " << f;
                EXPECT_EQ(m.vPos(now), m.vPos(old)) << "copies sit where their originals are";
            }
        }
        for (unsigned f = facesBefore; f < m.fn(); ++f)
            EXPECT_EQ(m.F2VNUM(f), 4u);
        expectConsistentOrientation(m);
        EXPECT_EQ(borderEdgeCount(m), bordersBefore) << "the extrusion adds no border";
    }
}

TEST(editMeshTopology, extrudeRegionNumbersCopiesInOrderOfFirstMeeting)
{
    editMesh m;
    m.makeCube();
    ASSERT_TRUE(m.extrudeRegion({5})); // face 5 = (4, 5, 6, 7)
    for (unsigned k = 0; k < 4; ++k)
        EXPECT_EQ(m.F2V(5, k), 8 + k);
    // The side quad of side 4 -> 5 is (4, 5, 5', 4').
    EXPECT_EQ(m.F2V(6, 0), 4u);
    EXPECT_EQ(m.F2V(6, 1), 5u);
    EXPECT_EQ(m.F2V(6, 2), 9u);
    EXPECT_EQ(m.F2V(6, 3), 8u);
    m.computeEVEF();
    for (unsigned e = 0; e < m.en(); ++e)
        EXPECT_EQ(m.E2FNUM(e), 2u) << "the cube stays closed";
}

TEST(editMeshTopology, extrudeFacesMovesTheSelectionOntoTheCopies)
{
    editMesh m;
    buildFlatGrid(m, 3, 1);
    m.selectFace(1); // (1, 2, 6, 5)
    m.selectFace(2); // (2, 3, 7, 6) shares 2 and 6 with face 1
    m.selectVert(0);
    ASSERT_TRUE(m.extrudeFaces());
    EXPECT_EQ(m.vn(), 14u);
    EXPECT_EQ(m.fn(), 9u);
    EXPECT_EQ(m.isFaceSelected(1) + m.isFaceSelected(2), 2);
    EXPECT_EQ(m.getSelFn(), 2u);
    for (unsigned v = 1; v < 8; ++v)
        EXPECT_EQ(m.isVertSelected(v), 0) << v;
    for (unsigned v = 8; v < 14; ++v)
        EXPECT_EQ(m.isVertSelected(v), 1) << v;
    EXPECT_EQ(m.isVertSelected(0), 1) << "a vertex outside the region keeps its selection";
    EXPECT_EQ(m.getSelVn(), 7u);
    expectConsistentOrientation(m);
}

TEST(editMeshTopology, extrudeRegionRefusesBadLists)
{
    editMesh m;
    buildFlatGrid(m, 2, 1);
    m.deleteFace(1);
    for (const std::vector<unsigned>& list : {std::vector<unsigned>{}, {1}, {0, 2}})
    {
        EXPECT_FALSE(m.extrudeRegion(list));
        EXPECT_EQ(m.vn(), 6u);
        EXPECT_EQ(m.fn(), 2u);
    }
    editMesh none;
    buildFlatGrid(none, 1, 1);
    EXPECT_FALSE(none.extrudeFaces()) << "nothing selected";
}

TEST(editMeshTopology, extrudeEdgesOfABorderLoopMakesTheCopiesTheNewBorder)
{
    editMesh m;
    buildFlatGrid(m, 2, 2);
    m.computeEdges(false);
    std::vector<unsigned> loop;
    for (unsigned e = 0; e < m.en(); ++e)
        if (m.E2FNUM(e) == 1)
            loop.push_back(e);
    ASSERT_EQ(loop.size(), 8u);
    ASSERT_TRUE(m.extrudeEdges(loop));
    EXPECT_EQ(m.vn(), 9u + 8u) << "one copy per border vertex";
    EXPECT_EQ(m.fn(), 4u + 8u) << "one side face per border edge";
    for (unsigned v = 9; v < m.vn(); ++v)
        EXPECT_NE(std::find_if(m.vertArray().begin(), m.vertArray().begin() + 9,
                               [&](const editMesh::vert& r) { return r.position == m.vPos(v); }),
                  m.vertArray().begin() + 9);
    expectConsistentOrientation(m);
    m.computeEdges(false);
    unsigned border = 0;
    for (unsigned e = 0; e < m.en(); ++e)
        if (m.E2FNUM(e) == 1)
        {
            ++border;
            EXPECT_GE(m.E2V(e, 0), 9u);
            EXPECT_GE(m.E2V(e, 1), 9u);
        }
    EXPECT_EQ(border, 8u);
}

TEST(editMeshTopology, extrudeEdgesRefusesEdgesThatAreNotBorders)
{
    editMesh m;
    buildFlatGrid(m, 2, 1);
    m.computeEdges(false);
    const unsigned interior = m.findSharedEdgeFromVertices(1, 4);
    const unsigned border = m.findSharedEdgeFromVertices(0, 1);
    for (const std::vector<unsigned>& list :
         {std::vector<unsigned>{}, {interior}, {border, interior}, {border, m.en()}})
    {
        EXPECT_FALSE(m.extrudeEdges(list));
        EXPECT_EQ(m.vn(), 6u);
        EXPECT_EQ(m.fn(), 2u);
    }
}

TEST(editMeshTopology, reverseFaceOrderKeepsCornerZeroAndTheAdjacency)
{
    editMesh m;
    buildFlatGrid(m, 2, 2);
    m.computeEVEF();
    m.computeVE(true);
    m.reverseFaceOrder();
    EXPECT_EQ(m.F2V(0, 0), 0u);
    EXPECT_EQ(m.F2V(0, 1), 3u);
    EXPECT_EQ(m.F2V(0, 2), 4u);
    EXPECT_EQ(m.F2V(0, 3), 1u);
    expectSameAsRebuild(m);
    expectConsistentOrientation(m);

    // Corner positions of a face of more than 64 corners are not exact: the edges go stale.
    editMesh big;
    std::vector<unsigned> ring;
    for (unsigned i = 0; i < 70; ++i)
    {
        big.addVertex(std::cos(float(i)), std::sin(float(i)), 0.0f);
        ring.push_back(i);
    }
    big.addPolyFace(ring, true);
    big.computeEVEF();
    big.reverseFaceOrder();
    EXPECT_TRUE(big.getNeedUpdateEVEF());
    EXPECT_EQ(big.F2V(0, 1), 69u);
}

TEST(editMeshTopology, addedFacesGetTheEdgesARebuildGivesThem)
{
    // A 3 x 2 grid of quads (face 4 = (5, 6, 10, 9) in the top row), a new vertex above it and a
    // triangle on its top side; with replace, face 4 is first swapped for two triangles.
    for (bool replace : {false, true})
    {
        SCOPED_TRACE(replace ? "face replaced" : "faces appended");
        editMesh m;
        buildFlatGrid(m, 3, 2);
        m.computeEVEF();
        m.computeVE(true);
        const unsigned firstNew = m.fn();
        if (replace)
        {
            m.deleteFaceUpdatingEdges(4);
            m.addTriFace(5, 6, 10, true);
            m.addTriFace(5, 10, 9, true);
        }
        m.addVertex(1.5f, 2.5f, 0.0f);
        m.addTriFace(10, 12, 9, true);
        m.addEdgesOfFaces(firstNew);
        EXPECT_FALSE(m.getNeedUpdateEVEF());
        EXPECT_FALSE(m.getNeedUpdateVE());

        editMesh rebuilt(m);
        rebuilt.computeEVEF();
        rebuilt.computeVE(true);
        // Every edge of the rebuild has the same records in the same order; any other edge has none.
        unsigned withFaces = 0;
        for (unsigned e = 0; e < m.en(); ++e)
        {
            const unsigned same = rebuilt.findSharedEdgeFromVertices(m.E2V(e, 0), m.E2V(e, 1));
            if (same >= rebuilt.en())
            {
                EXPECT_EQ(m.E2FNUM(e), 0u) << e;
                continue;
            }
            ++withFaces;
            ASSERT_EQ(m.E2FNUM(e), rebuilt.E2FNUM(same)) << e;
            for (unsigned j = 0; j < m.E2FNUM(e); ++j)
                EXPECT_EQ(std::uint32_t(m.E2F(e, j)), std::uint32_t(rebuilt.E2F(same, j))) << e << " " << j;
        }
        EXPECT_EQ(withFaces, rebuilt.en());
        if (replace)
            continue;
        // Appended faces only: the same edge ids and vertex-edge lists as the rebuild.
        ASSERT_EQ(m.en(), rebuilt.en());
        for (unsigned e = 0; e < m.en(); ++e)
        {
            EXPECT_EQ(m.E2V(e, 0), rebuilt.E2V(e, 0)) << e;
            EXPECT_EQ(m.E2V(e, 1), rebuilt.E2V(e, 1)) << e;
        }
        for (unsigned v = 0; v < m.vn(); ++v)
        {
            ASSERT_EQ(m.V2ENUM(v), rebuilt.V2ENUM(v)) << v;
            for (unsigned k = 0; k < m.V2ENUM(v); ++k)
                EXPECT_EQ(m.V2E(v, k), rebuilt.V2E(v, k)) << v << " " << k;
        }
    }
}
