#include "engine/mesh/editMesh.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>

using RIR::CORE::color;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using namespace roveze_test;

namespace
{

// A 4 x 3 grid (vertices 0..19, faces 0..11) and a lone vertex 20, with every vertex, face and
// edge carrying its original id in a colour, then deletions of every kind:
// vertex 6 with its edges and faces 0, 1, 4, 5; face 11; edge 3-4 with face 3; the lone
// vertex; and the edges left without faces.
editMesh deletedOfEveryKind()
{
    editMesh m;
    build(m, 21, grid(4, 3));
    m.computeEVEF();
    m.computeVE(true);
    for (unsigned v = 0; v < m.vn(); ++v)
        m.vCol(v) = color(static_cast<unsigned char>(v), 0, 0, 255);
    for (unsigned f = 0; f < m.fn(); ++f)
        m.fCol.push_back(color(static_cast<unsigned char>(f), 0, 0, 255));
    for (unsigned e = 0; e < m.en(); ++e)
        m.eCol.push_back(color(0, static_cast<unsigned char>(e), 0, 255));
    m.addAuxFloatData("matrix").data.assign(16, 1.0f);
    m.selectFace(2);
    m.selectFace(7);
    m.selectVert(18);

    m.deleteVertex(6);
    m.deleteFaceUpdatingEdges(11);
    m.deleteEdge(m.findSharedEdgeFromVertices(3, 4));
    m.deleteVertex(20);
    m.deleteWireEdges();
    return m;
}

void expectCompacted(editMesh& m, const editMesh& original)
{
    EXPECT_EQ(m.getDelFn() + m.getDelVn() + m.getDelEn() + m.getDelFvn(), 0u);
    ASSERT_EQ(m.vertFlagArray().size(), m.vn());
    ASSERT_EQ(m.faceFlagArray().size(), m.fn());
    ASSERT_EQ(m.edgeFlagArray().size(), m.en());
    ASSERT_EQ(m.fCol.size(), m.fn());
    ASSERT_EQ(m.eCol.size(), m.en());
    expectSelectionMatchesFlags(m);
    EXPECT_EQ(m.auxFloatData(0).size(), 16u) << "channels are left alone";

    // Every reference in range and live, and the survivors are the original elements.
    unsigned corners = 0;
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        ASSERT_FALSE(m.isFaceDeleted(f));
        const unsigned was = m.fCol[f].r;
        ASSERT_EQ(m.F2VNUM(f), original.F2VNUM(was));
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
        {
            ASSERT_LT(m.F2V(f, k), m.vn());
            EXPECT_FALSE(m.isVertDeleted(m.F2V(f, k)));
            EXPECT_EQ(m.vCol(m.F2V(f, k)).r, original.F2V(was, k));
            EXPECT_EQ(m.FV(m.F(f).firstCorner + k).face, f);
        }
        EXPECT_EQ(m.F(f).firstCorner, corners);
        corners += m.F2VNUM(f);
    }
    EXPECT_EQ(m.fvn(), corners);
    for (unsigned e = 0; e < m.en(); ++e)
    {
        ASSERT_FALSE(m.isEdgeDeleted(e));
        const unsigned was = m.eCol[e].g;
        for (unsigned i = 0; i < 2; ++i)
        {
            ASSERT_LT(m.E2V(e, i), m.vn());
            EXPECT_EQ(m.vCol(m.E2V(e, i)).r, original.E2V(was, i));
        }
        for (unsigned k = 0; k < m.E2FNUM(e); ++k)
            EXPECT_LT(m.E2F(e, k).faceId(), m.fn());
    }
    for (unsigned v = 0; v < m.vn(); ++v)
        for (unsigned k = 0; k < m.V2ENUM(v); ++k)
            EXPECT_LT(m.V2E(v, k), m.en());

    // The adjacency is what a fresh rebuild gives.
    editMesh fresh(m);
    fresh.computeEVEF();
    EXPECT_EQ(edgeMap(m), edgeMap(fresh));
    editMesh relisted(m);
    relisted.computeVE(true);
    EXPECT_EQ(m.vertEdgeArray(), relisted.vertEdgeArray());
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        EXPECT_EQ(m.V(v).veFirst, relisted.V(v).veFirst) << v;
        EXPECT_EQ(m.V2ENUM(v), relisted.V2ENUM(v)) << v;
    }
}

} // namespace

TEST(editMeshCompaction, everyOrderKeepsEveryReferenceConsistent)
{
    const editMesh original = deletedOfEveryKind();
    ASSERT_GT(original.getDelVn(), 0u);
    ASSERT_GT(original.getDelFn(), 0u);
    ASSERT_GT(original.getDelEn(), 0u);
    editMesh source;
    build(source, 21, grid(4, 3));
    source.computeEVEF();

    using Step = std::function<bool(editMesh&)>;
    const Step V = [](editMesh& m) { return m.compactVertices(); };
    const Step F = [](editMesh& m) { return m.compactFaces(); };
    const Step E = [](editMesh& m) { return m.compactEdges(); };
    const struct
    {
        const char* name;
        Step steps[3];
    } orders[] = {{"V,F,E", {V, F, E}}, {"E,F,V", {E, F, V}}, {"V,E,F", {V, E, F}}};

    std::vector<editMesh> results;
    for (const auto& order : orders)
    {
        SCOPED_TRACE(order.name);
        editMesh m(original);
        for (const Step& step : order.steps)
            ASSERT_TRUE(step(m));
        EXPECT_EQ(m.fn(), 6u);
        EXPECT_EQ(m.vn(), 19u);
        expectCompacted(m, source);
        results.push_back(m);
    }
    EXPECT_TRUE(sameMesh(results[0], results[1]));
    EXPECT_TRUE(sameMesh(results[0], results[2]));
}

TEST(editMeshCompaction, faceFaceAdjacencyRightAfterCompactingFaces)
{
    // Two separate strips: faces 0, 1, 2 and faces 3, 4.
    Faces faces = grid(3, 1);
    for (std::vector<unsigned> f : grid(2, 1))
    {
        for (unsigned& v : f)
            v += 8;
        faces.push_back(f);
    }
    editMesh m;
    build(m, 14, faces);
    m.computeEVEF();
    m.deleteFace(1); // cuts the first strip in two, edges not updated
    ASSERT_TRUE(m.compactFaces());
    EXPECT_FALSE(m.getNeedUpdateEVEF()) << "the pieces come from the compacted records";
    std::vector<unsigned> sizes;
    EXPECT_EQ(countPieces(m, sizes), 3u);
    EXPECT_EQ(sizes, (std::vector<unsigned>{1, 1, 2}));
}

TEST(editMeshCompaction, compactVerticesRefusesLiveReferencesToDeletedVertices)
{
    const struct
    {
        const char* name;
        std::function<void(editMesh&)> spoil;
    } cases[] = {
        {"liveFace", [](editMesh& m) { m.setVertFlag(3, editMesh::VERT_DELETED); }},
        {"liveEdge",
         [](editMesh& m)
         {
             m.addEdge(4, 0);
             m.checkMeshState();
             m.setVertFlag(4, editMesh::VERT_DELETED);
         }},
        {"missingVertex", [](editMesh& m) { m.addTriFace(0, 1, 9, false); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        editMesh m;
        build(m, 5, twoTriangles());
        m.computeEVEF();
        m.computeVE(true);
        m.checkMeshState();
        c.spoil(m);
        m.checkMeshState();
        const editMesh before(m);
        EXPECT_FALSE(m.compactVertices());
        EXPECT_TRUE(sameMesh(m, before));
    }
}

TEST(editMeshCompaction, compactionsWithoutDeletedElementsChangeNothing)
{
    editMesh m;
    build(m, 4, twoTriangles());
    m.computeEVEF();
    m.computeVE(true);
    m.checkMeshState();
    const editMesh before(m);
    EXPECT_TRUE(m.compactVertices());
    EXPECT_TRUE(m.compactEdges());
    EXPECT_TRUE(m.compactFaces());
    EXPECT_TRUE(sameMesh(m, before));
}

TEST(editMeshCompaction, removeUnreferencedVerticesRenumbersEveryFace)
{
    // Triangle 0-1-2, lone vertex 3, deleted faces (6, 2, 0) and (4, 0, 1), wire edge 5-6.
    auto make = [](editMesh& m)
    {
        build(m, 7, {{0, 1, 2}, {6, 2, 0}, {4, 0, 1}});
        m.computeEVEF();
        m.deleteFace(1);
        m.deleteFace(2);
        m.addEdge(5, 6);
        m.selectVert(3);
    };
    const unsigned none = 16000000u;
    {
        SCOPED_TRACE("keeping wire edges");
        editMesh m;
        make(m);
        std::vector<unsigned> map;
        EXPECT_EQ(m.removeUnreferencedVertices(true, map), 1u);
        EXPECT_EQ(map, (std::vector<unsigned>{0, 1, 2, none, 3, 4, 5}));
        EXPECT_EQ(m.vn(), 6u);
        EXPECT_EQ(m.F2V(1, 0), 5u) << "deleted faces are renumbered too";
        EXPECT_EQ(m.F2V(2, 0), 3u);
        const unsigned wire = m.en() - 1;
        EXPECT_EQ(m.E2V(wire, 0), 4u);
        EXPECT_EQ(m.E2V(wire, 1), 5u);
        EXPECT_FALSE(m.isEdgeDeleted(wire));
        EXPECT_TRUE(m.getNeedUpdateEVEF());
        EXPECT_TRUE(m.getNeedUpdateVE());
        expectSelectionMatchesFlags(m);
    }
    {
        SCOPED_TRACE("without wire edges");
        editMesh m;
        make(m);
        std::vector<unsigned> map;
        EXPECT_EQ(m.removeUnreferencedVertices(false, map), 4u);
        EXPECT_EQ(map, (std::vector<unsigned>{0, 1, 2, none, none, none, none}));
        EXPECT_EQ(m.vn(), 3u);
        EXPECT_EQ(m.F2V(1, 0), none) << "a removed corner of a deleted face";
        EXPECT_EQ(m.F2V(1, 1), 2u);
        EXPECT_EQ(m.F2V(2, 2), 1u);
        for (unsigned e = 0; e < m.en(); ++e)
            if (!m.isEdgeDeleted(e))
            {
                EXPECT_LT(m.E2V(e, 0), m.vn());
                EXPECT_LT(m.E2V(e, 1), m.vn());
            }
        expectSelectionMatchesFlags(m);
        expectDeletionMatchesFlags(m);
        EXPECT_EQ(m.removeUnreferencedVertices(false), 0u);
    }
}

TEST(editMeshCompaction, removeDuplicateVerticesReturnsTheNumberMerged)
{
    editMesh m;
    const float positions[7][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0},    {1, 1, 0},
                                   {1, 0, 0}, {0, 1, 0}, {-0.0f, 0, 0}};
    for (const auto& p : positions)
        m.addVertex(p[0], p[1], p[2]);
    m.addTriFace(0, 1, 2, false);
    m.addTriFace(4, 3, 5, false);
    m.addTriFace(6, 1, 2, false);
    EXPECT_EQ(m.removeDuplicateVertices(), 2u);
    EXPECT_EQ(m.vn(), 5u) << "-0 and +0 differ in their bits";
    EXPECT_EQ(m.F2V(1, 0), 1u);
    EXPECT_EQ(m.F2V(1, 1), 3u);
    EXPECT_EQ(m.F2V(1, 2), 2u);
    EXPECT_EQ(m.F2V(2, 0), 4u);
    EXPECT_EQ(m.removeDuplicateVertices(), 0u);

    editMesh empty;
    EXPECT_EQ(empty.removeDuplicateVertices(), 0u);
}

TEST(editMeshCompaction, deleteUnreferencedVerticesFlagsWithoutCompacting)
{
    editMesh m;
    build(m, 6, twoTriangles());
    m.computeEVEF();
    m.addEdge(4, 0);
    m.selectVert(5);
    EXPECT_EQ(m.deleteUnreferencedVertices(), 2u);
    EXPECT_EQ(m.vn(), 6u);
    EXPECT_TRUE(m.isVertDeleted(4));
    EXPECT_TRUE(m.isVertDeleted(5));
    EXPECT_TRUE(m.isEdgeDeleted(5)) << "the wire edge of a deleted vertex";
    expectSelectionMatchesFlags(m);
    expectDeletionMatchesFlags(m);
    EXPECT_TRUE(m.compactVertices());
    EXPECT_TRUE(m.compactEdges());
    EXPECT_EQ(m.vn(), 4u);
    EXPECT_EQ(m.en(), 5u);
}

// A large soup over few positions (with -0 beside +0, some vertices deleted, some unused):
// each group of equal position bytes keeps its lowest live id, the kept vertices stay in id
// order and every corner keeps its position bytes.
TEST(editMeshCompaction, removeDuplicateVerticesKeepsTheLowestIdOfEachGroup)
{
    editMesh m;
    std::mt19937 rng(7);
    const float values[] = {0.0f, -0.0f, 1.0f, 0.5f, -2.25f};
    const unsigned n = 30000;
    for (unsigned v = 0; v < n; ++v)
        m.addVertex(values[rng() % 5], values[rng() % 5], values[rng() % 5]);
    for (unsigned f = 0; f + 2 < n - 100; f += 3)
        m.addTriFace(f, f + 1, f + 2, false);
    m.checkMeshState();
    for (unsigned v = n - 97; v < n; v += 7)
        m.vertFlagArray()[v] |= editMesh::VERT_DELETED;
    std::vector<std::array<std::uint32_t, 3>> before;
    for (const editMesh::faceWEdgeRecord& c : m.cornerArray())
    {
        std::array<std::uint32_t, 3> bytes;
        std::memcpy(bytes.data(), &m.vPos(c.vertex), 12);
        before.push_back(bytes);
    }
    // Reference: the lowest live id per position, kept when some corner uses its group.
    std::map<std::array<std::uint32_t, 3>, unsigned> lowest;
    unsigned live = 0;
    for (unsigned v = 0; v < n; ++v)
        if (!m.isVertDeleted(v))
        {
            std::array<std::uint32_t, 3> bytes;
            std::memcpy(bytes.data(), &m.vPos(v), 12);
            lowest.emplace(bytes, v);
            ++live;
        }
    std::vector<unsigned> survivors;
    for (const auto& group : lowest)
        for (const auto& used : before)
            if (used == group.first)
            {
                survivors.push_back(group.second);
                break;
            }
    std::sort(survivors.begin(), survivors.end());
    std::vector<std::array<std::uint32_t, 3>> expectedPositions;
    for (unsigned v : survivors)
    {
        std::array<std::uint32_t, 3> bytes;
        std::memcpy(bytes.data(), &m.vPos(v), 12);
        expectedPositions.push_back(bytes);
    }

    EXPECT_EQ(m.removeDuplicateVertices(), live - unsigned(lowest.size()));
    ASSERT_EQ(m.vn(), survivors.size());
    for (unsigned v = 0; v < m.vn(); ++v)
        EXPECT_EQ(std::memcmp(&m.vPos(v), expectedPositions[v].data(), 12), 0) << "vertex " << v;
    ASSERT_EQ(m.cornerArray().size(), before.size());
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(std::memcmp(&m.vPos(m.cornerArray()[k].vertex), before[k].data(), 12), 0) << "corner " << k;
}

namespace
{

// The slices of one side table laid out in reverse owner order, the owners' slice fields
// following them: the same mesh, with records that no longer follow their owners.
template <class Owner, class Entry, class Get, class Set>
void reverseSlices(std::vector<Owner>& owners, std::vector<Entry>& entries, Get get, Set set)
{
    std::vector<Entry> reversed;
    for (size_t o = owners.size(); o-- > 0;)
    {
        const std::pair<std::uint32_t, std::uint32_t> range = get(owners[o]);
        set(owners[o], std::uint32_t(reversed.size()));
        reversed.insert(reversed.end(), entries.begin() + range.first,
                        entries.begin() + range.first + range.second);
    }
    entries.swap(reversed);
}

} // namespace

TEST(editMeshCompaction, slicesOutOfOwnerOrderCompactAsSlicesInOrder)
{
    const struct
    {
        const char* name;
        std::function<void(editMesh&)> shuffle;
    } cases[] = {
        {"corners",
         [](editMesh& m)
         {
             reverseSlices(
                 m.faceArray(), m.cornerArray(),
                 [](const editMesh::face& f) { return std::make_pair(f.firstCorner, f.cornerCount); },
                 [](editMesh::face& f, std::uint32_t first) { f.firstCorner = first; });
         }},
        {"edge faces",
         [](editMesh& m)
         {
             reverseSlices(
                 m.edgeArray(), m.edgeFaceArray(),
                 [](const editMesh::edge& e) { return std::make_pair(e.efBase(), e.faceCount()); },
                 [](editMesh::edge& e, std::uint32_t first) { e.setEfBase(first); });
         }},
        {"vertex edges",
         [](editMesh& m)
         {
             reverseSlices(
                 m.vertArray(), m.vertEdgeArray(),
                 [](const editMesh::vert& v) { return std::make_pair(v.veFirst, v.veCount); },
                 [](editMesh::vert& v, std::uint32_t first) { v.veFirst = first; });
         }},
    };
    editMesh inOrder = deletedOfEveryKind();
    ASSERT_TRUE(inOrder.compactFaces() && inOrder.compactEdges() && inOrder.compactVertices());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        editMesh m = deletedOfEveryKind();
        c.shuffle(m);
        ASSERT_TRUE(m.compactFaces() && m.compactEdges() && m.compactVertices());
        EXPECT_TRUE(sameMesh(m, inOrder));
    }
}
