#include "common/cadengine/loopUtilities.h"
#include "common/cadengine/stitching.h"

#include "closingChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace RIR::CADENGINE;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MATH::point3;

namespace
{

// Every edge (its ends and face records in order) and every vertex-edge list of a as in b.
void expectSameAdjacency(const editMesh& a, const editMesh& b)
{
    ASSERT_EQ(a.en(), b.en());
    for (unsigned e = 0; e < a.en(); ++e)
    {
        EXPECT_EQ(a.E2V(e, 0), b.E2V(e, 0)) << e;
        EXPECT_EQ(a.E2V(e, 1), b.E2V(e, 1)) << e;
        ASSERT_EQ(a.E2FNUM(e), b.E2FNUM(e)) << e;
        for (unsigned j = 0; j < a.E2FNUM(e); ++j)
            EXPECT_EQ(std::uint32_t(a.E2F(e, j)), std::uint32_t(b.E2F(e, j))) << e;
    }
    ASSERT_EQ(a.vn(), b.vn());
    for (unsigned v = 0; v < a.vn(); ++v)
    {
        ASSERT_EQ(a.V2ENUM(v), b.V2ENUM(v)) << v;
        for (unsigned k = 0; k < a.V2ENUM(v); ++k)
            EXPECT_EQ(a.V2E(v, k), b.V2E(v, k)) << v;
    }
}

} // namespace

TEST(cadLoopUtilities, filtersAndFaceListsAsOneTable)
{
    const loopList start{{0, 1, 2}, {}, {3, 4, 5, 6}, {2, 7, 8}};
    struct Case
    {
        const char* name;
        std::vector<unsigned> vertices;
        std::function<unsigned(editMeshNode&, loopList&, std::vector<unsigned>&)> run;
        unsigned result;
        loopList after;    // the list afterwards
        unsigned newFaces; // faces added to the node
    } cases[] = {
        {"discard containing, none", {}, [](editMeshNode&, loopList& l, std::vector<unsigned>& v)
         { return discardLoopsContaining(l, v); }, 0, start, 0},
        {"discard containing 2", {2}, [](editMeshNode&, loopList& l, std::vector<unsigned>& v)
         { return discardLoopsContaining(l, v); }, 2, {{}, {}, {3, 4, 5, 6}, {}}, 0},
        {"discard not containing, none", {}, [](editMeshNode&, loopList& l, std::vector<unsigned>& v)
         { return discardLoopsNotContaining(l, v); }, 4, {{}, {}, {}, {}}, 0},
        {"discard not containing 5", {5, 99}, [](editMeshNode&, loopList& l, std::vector<unsigned>& v)
         { return discardLoopsNotContaining(l, v); }, 3, {{}, {}, {3, 4, 5, 6}, {}}, 0},
        {"discard greater than 3", {}, [](editMeshNode&, loopList& l, std::vector<unsigned>&)
         { return discardPolyFacesGreaterThan(l, 3); }, 1, {{0, 1, 2}, {}, {}, {2, 7, 8}}, 0},
        {"discard greater than max", {}, [](editMeshNode&, loopList& l, std::vector<unsigned>&)
         { return discardPolyFacesGreaterThan(l, 4294967295u); }, 0, start, 0},
        {"add all", {}, [](editMeshNode& n, loopList& l, std::vector<unsigned>&) { return addPolyFaces(n, l); }, 4,
         start, 3},
        {"add containing, none", {}, [](editMeshNode& n, loopList& l, std::vector<unsigned>& v)
         { return addPolyFacesContaining(n, l, v); }, 4, start, 0},
        {"add containing 2", {2}, [](editMeshNode& n, loopList& l, std::vector<unsigned>& v)
         { return addPolyFacesContaining(n, l, v); }, 4, start, 2},
        {"add not containing, none", {}, [](editMeshNode& n, loopList& l, std::vector<unsigned>& v)
         { return addPolyFacesNotContaining(n, l, v); }, 4, start, 3},
        {"add not containing 2 and 7", {2, 7}, [](editMeshNode& n, loopList& l, std::vector<unsigned>& v)
         { return addPolyFacesNotContaining(n, l, v); }, 4, start, 1},
    };
    for (const Case& c : cases)
    {
        editMeshNode node;
        for (unsigned i = 0; i < 9; ++i)
            node.getEditMesh().addVertex(float(i), float(i % 3), 0.0f);
        loopList loops = start;
        std::vector<unsigned> vertices = c.vertices;
        EXPECT_EQ(c.run(node, loops, vertices), c.result) << c.name;
        EXPECT_EQ(loops, c.after) << c.name;
        EXPECT_EQ(vertices, c.vertices) << c.name;
        EXPECT_EQ(node.getEditMesh().fn(), c.newFaces) << c.name;
    }
    editMesh m;
    m.addVertex(1, 2, 3);
    m.addVertex(3, 4, 5);
    EXPECT_EQ(getLoopBary(m, {}), point3<float>(0, 0, 0));
    EXPECT_LT((getLoopBary(m, {0, 1, 1}) - point3<float>(7.0f / 3.0f, 10.0f / 3.0f, 13.0f / 3.0f)).length(), 1e-6f);
}

TEST(cadLoopUtilities, smallPiecesGoUnlessTheLargestTies)
{
    struct Case
    {
        std::vector<unsigned> widths; // pieces of width x 10 quads
        unsigned facesAfter;
    } cases[] = {{{10, 10}, 200}, {{10, 4, 4}, 100}, {{4, 10, 4}, 100}};
    for (const Case& c : cases)
    {
        editMeshNode node;
        float x = 0;
        for (unsigned w : c.widths)
        {
            roveze_test::addQuadGrid(node.getEditMesh(), w, 10, x);
            x += float(w) + 5.0f;
        }
        removeSmallConnectedComponents(node);
        const editMesh& m = node.getEditMesh();
        unsigned live = 0;
        for (unsigned f = 0; f < m.fn(); ++f)
            live += m.isFaceDeleted(f) ? 0 : 1;
        EXPECT_EQ(live, c.facesAfter) << c.widths.size() << " pieces";
    }
}

namespace
{

// A ring of n border vertices on the circle of radius 1 and n outline vertices on radius 1.1,
// outline vertex j beside border vertex j, both running counter-clockwise.
void makeRings(editMeshNode& node, unsigned n, vertexLoop& border, std::vector<unsigned>& outline)
{
    editMesh& m = node.getEditMesh();
    for (float r : {1.0f, 1.1f})
        for (unsigned i = 0; i < n; ++i)
        {
            const float a = float(i) * 6.2831853f / float(n);
            (r < 1.05f ? border : outline).push_back(m.vn());
            m.addVertex(r * std::cos(a), 0.0f, r * std::sin(a));
        }
}

} // namespace

TEST(cadStitching, bridgesUseTheReversedOutlineWhenItRunsTheBordersWay)
{
    editMeshNode node;
    vertexLoop border;
    std::vector<unsigned> outline;
    makeRings(node, 24, border, outline);
    triangleList triangles{point3<int>(1, 2, 3)};
    EXPECT_FALSE(computeStitchBridges(node, border, outline, triangles, 0.04f, 1));
    ASSERT_GT(triangles.size(), 1u);
    ASSERT_EQ(triangles.size() % 2, 1u);
    EXPECT_EQ(triangles[0], point3<int>(1, 2, 3));
    // Bridges at every second border vertex: (O j, B k, B k+1) and (B k, O j, O j') with j' the
    // outline vertex before j in the outline's own order, as the reversed outline gives. The two
    // matches where the ranks wrap around are out of sequence: 11 bridges, at k = 1, 3, .., 21.
    EXPECT_EQ(triangles.size(), 1u + 2u * 11u);
    for (size_t t = 1; t < triangles.size(); t += 2)
    {
        const int j = triangles[t].x - 24, k = triangles[t].y;
        EXPECT_EQ(j, k) << t;
        EXPECT_EQ(k % 2, 1) << t;
        EXPECT_EQ(triangles[t].z, (k + 1) % 24) << t;
        EXPECT_EQ(triangles[t + 1], point3<int>(k, j + 24, (j + 23) % 24 + 24)) << t;
    }
    // Beyond the threshold nothing is bridged.
    triangleList none;
    computeStitchBridges(node, border, outline, none, 0.001f, 1);
    EXPECT_TRUE(none.empty());
}

TEST(cadStitching, stitchingClosesTheGapBetweenABorderAndAnOutline)
{
    // An open tube side: a cylinder without its top faces, stitched to a ring just above its rim.
    editMeshNode node;
    editMesh& m = node.getEditMesh();
    m.makeCylinder(24, 1);
    loopList loops;
    // The cylinder's caps are polygons: deleting the top cap leaves one border.
    unsigned top = 0;
    for (unsigned f = 0; f < m.fn(); ++f)
        if (m.F2VNUM(f) > 4 && m.vPos(m.F2V(f, 0)).y > 0)
            top = f;
    m.deleteFace(top);
    ASSERT_EQ(trivialHoleFilling(node, loops), HOLE_FILLING_OK);
    ASSERT_EQ(loops.size(), 1u);
    std::vector<point3<float>> outline;
    for (unsigned v : loops[0])
        outline.push_back(m.vPos(v) + point3<float>(0, 0.1f, 0));
    std::vector<unsigned> added{77};
    unsigned cap = 0;
    stitchBorderToOutline(node, loops[0], outline, added, cap, 1.0f, 1, 1, 0, 0, 4294967295u, 0);
    EXPECT_EQ(added.size(), outline.size());
    EXPECT_EQ(added.front(), m.vn() - unsigned(outline.size()));
    EXPECT_FALSE(m.isFaceDeleted(cap));
    EXPECT_TRUE(roveze_test::isClosedAndOriented(m));
    for (size_t i = 0; i < outline.size(); ++i)
        EXPECT_EQ(m.vPos(added[i]), outline[i]);
}

// The stitch told that the edges stand adds its cap's and bridges' edges to them: faces, edges, edge-face
// records and vertex-edge lists come out as the stitch that rebuilds them all makes them, whichever way the
// outline runs (one way the cap is turned).
TEST(cadStitching, addingTheStitchsEdgesGivesWhatARebuildGives)
{
    bool capsDiffer = false;
    std::vector<unsigned> firstCap;
    for (const bool reversed : {false, true})
    {
        editMeshNode open;
        editMesh& m = open.getEditMesh();
        m.makeCylinder(24, 1);
        unsigned top = 0;
        for (unsigned f = 0; f < m.fn(); ++f)
            if (m.F2VNUM(f) > 4 && m.vPos(m.F2V(f, 0)).y > 0)
                top = f;
        m.deleteFace(top);
        loopList loops;
        ASSERT_EQ(trivialHoleFilling(open, loops), HOLE_FILLING_OK);
        ASSERT_EQ(loops.size(), 1u);
        std::vector<point3<float>> outline;
        for (unsigned v : loops[0])
            outline.push_back(m.vPos(v) + point3<float>(0, 0.1f, 0));
        if (reversed)
            std::reverse(outline.begin(), outline.end());
        editMeshNode rebuilt, added;
        rebuilt.clone(&open);
        added.clone(&open);
        std::vector<unsigned> rebuiltRing, addedRing;
        unsigned rebuiltCap = 0, addedCap = 0;
        stitchBorderToOutline(rebuilt, loops[0], outline, rebuiltRing, rebuiltCap, 1.0f, 1, 1, 0, 0, 4294967295u, 0);
        stitchBorderToOutline(added, loops[0], outline, addedRing, addedCap, 1.0f, 1, 1, 0, 0, 4294967295u, 0, true);
        const editMesh &a = rebuilt.getEditMesh(), &b = added.getEditMesh();
        EXPECT_EQ(addedRing, rebuiltRing);
        EXPECT_EQ(addedCap, rebuiltCap);
        ASSERT_EQ(a.fn(), b.fn());
        for (unsigned f = 0; f < a.fn(); ++f)
        {
            ASSERT_EQ(a.F2VNUM(f), b.F2VNUM(f)) << f;
            EXPECT_EQ(a.isFaceDeleted(f), b.isFaceDeleted(f)) << f;
            for (unsigned k = 0; k < a.F2VNUM(f); ++k)
                EXPECT_EQ(a.F2V(f, k), b.F2V(f, k)) << f;
        }
        expectSameAdjacency(a, b);
        std::vector<unsigned> cap;
        for (unsigned k = 0; k < b.F2VNUM(addedCap); ++k)
            cap.push_back(b.F2V(addedCap, k) - addedRing.front());
        if (reversed)
            capsDiffer = cap != firstCap;
        firstCap = cap;
    }
    EXPECT_TRUE(capsDiffer) << "one outline's cap is turned";
}

TEST(cadLoopUtilities, unlistedFacesJoinTheEdgesAsARebuildListsThem)
{
    // A grid whose edges were rebuilt with two more faces listed by hand, then two faces the edges
    // do not list: afterwards every edge, record and vertex-edge list is the rebuild's.
    editMesh m;
    roveze_test::addQuadGrid(m, 3, 2, 0.0f);
    m.computeEdges(false);
    m.computeVE(true);
    const unsigned from = m.fn();
    m.addVertex(1.5f, 2.5f, 0.0f);
    m.addTriFace(10, 12, 9, true);
    m.addEdgesOfFaces(from);
    m.addVertex(2.5f, 2.5f, 0.0f);
    m.addTriFace(11, 13, 10, true);
    m.addTriFace(10, 13, 12, true);
    addUnlistedFacesToEdges(m, from);
    editMesh rebuilt(m);
    rebuilt.computeEdges(false);
    rebuilt.computeVE(true);
    expectSameAdjacency(m, rebuilt);
}
