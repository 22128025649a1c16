#include "engine/mesh/editMesh.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

using RIR::MESH::editMesh;
using namespace roveze_test;

namespace
{

using Record = std::pair<unsigned, unsigned>; // face, corner position

struct ExpectedEdge
{
    unsigned v0, v1;
    std::vector<Record> records;
};

struct EvefCase
{
    const char* name;
    unsigned vertexCount;
    Faces faces;
    std::vector<unsigned> deletedFaces;
    std::vector<std::pair<unsigned, unsigned>> wireEdges; // added before the rebuild
    std::vector<ExpectedEdge> edges;
};

const EvefCase evefCases[] = {
    {"triangle", 3, {{0, 1, 2}}, {}, {}, {{0, 1, {{0, 1}}}, {1, 2, {{0, 2}}}, {0, 2, {{0, 0}}}}},
    {"twoTrianglesSharingASide",
     4,
     twoTriangles(),
     {},
     {},
     {{0, 1, {{0, 1}}}, {1, 2, {{0, 2}, {1, 1}}}, {0, 2, {{0, 0}}}, {1, 3, {{1, 2}}}, {2, 3, {{1, 0}}}}},
    {"quadStrip",
     6,
     {{0, 1, 4, 3}, {1, 2, 5, 4}},
     {},
     {},
     {{0, 1, {{0, 1}}},
      {1, 4, {{0, 2}, {1, 0}}},
      {3, 4, {{0, 3}}},
      {0, 3, {{0, 0}}},
      {1, 2, {{1, 1}}},
      {2, 5, {{1, 2}}},
      {4, 5, {{1, 3}}}}},
    {"threeTrianglesOnOneEdge",
     5,
     {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}},
     {},
     {},
     {{0, 1, {{0, 1}, {1, 1}, {2, 1}}},
      {1, 2, {{0, 2}}},
      {0, 2, {{0, 0}}},
      {0, 3, {{1, 2}}},
      {1, 3, {{1, 0}}},
      {1, 4, {{2, 2}}},
      {0, 4, {{2, 0}}}}},
    {"deletedFace", 4, twoTriangles(), {0}, {}, {{1, 2, {{1, 1}}}, {1, 3, {{1, 2}}}, {2, 3, {{1, 0}}}}},
    {"preexistingWireEdgeIsDropped",
     4,
     {{0, 1, 2}},
     {},
     {{0, 3}, {3, 1}},
     {{0, 1, {{0, 1}}}, {1, 2, {{0, 2}}}, {0, 2, {{0, 0}}}}},
};

void expectEdges(const editMesh& m, const std::vector<ExpectedEdge>& expected)
{
    ASSERT_EQ(m.en(), expected.size());
    unsigned base = 0;
    for (unsigned e = 0; e < m.en(); ++e)
    {
        SCOPED_TRACE("edge " + std::to_string(e));
        EXPECT_EQ(m.E2V(e, 0), expected[e].v0);
        EXPECT_EQ(m.E2V(e, 1), expected[e].v1);
        ASSERT_EQ(m.E2FNUM(e), expected[e].records.size());
        EXPECT_EQ(m.E(e).efBase(), base);
        for (unsigned k = 0; k < m.E2FNUM(e); ++k)
        {
            EXPECT_EQ(m.E2F(e, k).faceId(), expected[e].records[k].first);
            EXPECT_EQ(m.E2F(e, k).cornerPosition(), expected[e].records[k].second);
        }
        EXPECT_EQ(m.getEdgeFlag(e, 0xFF), false);
        base += m.E2FNUM(e);
    }
    EXPECT_EQ(m.edgeFaceArray().size(), base);
}

// build, the listed faces marked deleted.
void buildWithDeleted(editMesh& m, unsigned vertexCount, const Faces& faces,
                      const std::vector<unsigned>& deleted)
{
    build(m, vertexCount, faces);
    for (unsigned f : deleted)
        m.setFaceFlag(f, editMesh::FACE_DELETED);
}

} // namespace

TEST(editMeshAdjacency, computeEVEFBuildsCanonicalEdges)
{
    for (const EvefCase& c : evefCases)
    {
        SCOPED_TRACE(c.name);
        editMesh m;
        buildWithDeleted(m, c.vertexCount, c.faces, c.deletedFaces);
        for (const auto& w : c.wireEdges)
            m.addEdge(w.first, w.second);
        int status = -1;
        m.computeEVEF(status);
        EXPECT_EQ(status, editMesh::EVEF_OK);
        expectEdges(m, c.edges);
        EXPECT_FALSE(m.getNeedUpdateEVEF());
        EXPECT_TRUE(m.getNeedUpdateVE());
        EXPECT_EQ(m.edgeFlagArray().size(), m.en());
    }
}

TEST(editMeshAdjacency, computeEVEFResetsEdgeFlagsAndCounters)
{
    editMesh m;
    build(m, 4, twoTriangles());
    m.computeEVEF();
    m.setEdgeFlag(1, editMesh::EDGE_SELECTED | editMesh::EDGE_PINNED);
    m.setSelEn(1);
    m.computeEVEF();
    EXPECT_EQ(m.getEdgeFlag(1, 0xFF), false);
    EXPECT_EQ(m.getSelEn(), 0u);
    EXPECT_EQ(m.getDelEn(), 0u);
}

TEST(editMeshAdjacency, computeEVEFWithoutFacesOrVerticesLeavesNoEdges)
{
    editMesh noFaces;
    build(noFaces, 3, {});
    noFaces.addEdge(0, 1);
    noFaces.computeEVEF();
    EXPECT_EQ(noFaces.en(), 0u);

    editMesh allDeleted;
    build(allDeleted, 3, {{0, 1, 2}});
    allDeleted.computeEVEF();
    allDeleted.setFaceFlag(0, editMesh::FACE_DELETED);
    allDeleted.computeEVEF();
    EXPECT_EQ(allDeleted.en(), 0u);
    EXPECT_TRUE(allDeleted.edgeFaceArray().empty());
}

TEST(editMeshAdjacency, computeEVEFRefusesCornersOfMissingVertices)
{
    editMesh m;
    build(m, 3, {{0, 1, 2}});
    m.computeEVEF();
    m.addTriFace(0, 2, 9, false);
    int status = 0;
    m.computeEVEF(status);
    EXPECT_TRUE(status & editMesh::EVEF_VERTEX_OUT_OF_RANGE);
    EXPECT_EQ(m.en(), 3u) << "the previous edges stay";
    // A deleted face on a missing vertex is not looked at.
    m.setFaceFlag(1, editMesh::FACE_DELETED);
    m.computeEVEF(status);
    EXPECT_EQ(status, editMesh::EVEF_OK);
}

TEST(editMeshAdjacency, polygonOfSeventyCornersKeepsItsNeighbouringBits)
{
    editMesh m;
    std::vector<unsigned> ring(70);
    for (unsigned i = 0; i < 70; ++i)
        ring[i] = i;
    build(m, 71, {{0, 1, 70}, ring});
    int status = 0;
    m.computeEVEF(status);
    EXPECT_EQ(status, editMesh::EVEF_CORNER_POSITION_OVERFLOW);
    // The triangle makes 3 edges, the polygon 69 more (0-1 is shared).
    ASSERT_EQ(m.en(), 72u);
    unsigned records = 0;
    for (unsigned e = 0; e < m.en(); ++e)
    {
        ASSERT_GE(m.E2FNUM(e), 1u);
        ASSERT_LE(m.E2FNUM(e), 2u);
        EXPECT_EQ(m.E(e).efBase(), records);
        records += m.E2FNUM(e);
        for (unsigned k = 0; k < m.E2FNUM(e); ++k)
        {
            const editMesh::edgeFaceRecord r = m.E2F(e, k);
            ASSERT_LE(r.faceId(), 1u);
            if (r.faceId() == 0)
                continue;
            // Side j -> j+1 of the polygon ends at corner (j+1) mod 70, stored in 6 bits.
            const unsigned lo = m.E2V(e, 0), hi = m.E2V(e, 1);
            const unsigned corner = (lo == 0 && hi == 69) ? 0 : hi;
            EXPECT_EQ(r.cornerPosition(), corner & 0x3F);
        }
    }
    EXPECT_EQ(records, 73u);
}

TEST(editMeshAdjacency, edgeOfSixtyFourFacesIsCappedAndReported)
{
    editMesh m;
    build(m, 3, Faces(64, {0, 1, 2}));
    int status = 0;
    m.computeEVEF(status);
    EXPECT_EQ(status, editMesh::EVEF_FACE_COUNT_OVERFLOW);
    ASSERT_EQ(m.en(), 3u);
    for (unsigned e = 0; e < 3; ++e)
    {
        EXPECT_EQ(m.E2FNUM(e), 63u) << "a count of 64 would read as a wire edge";
        EXPECT_EQ(m.E(e).efBase(), 63u * e);
        for (unsigned k = 0; k < 63; ++k)
            EXPECT_EQ(m.E2F(e, k).faceId(), k);
    }
    EXPECT_EQ(m.edgeFaceArray().size(), 189u);
}

TEST(editMeshAdjacency, computeEdgesCanKeepLiveWireEdges)
{
    editMesh m;
    build(m, 5, {{0, 1, 2}});
    m.computeEVEF();
    m.addEdge(3, 0);
    m.addEdge(1, 4);
    m.addEdge(2, 1); // covered by the face: not kept twice
    m.checkMeshState();
    m.setEdgeFlag(3, editMesh::EDGE_SELECTED);
    m.setSelEn(1);
    m.setEdgeFlag(4, editMesh::EDGE_DELETED);

    m.computeEdges(true);
    ASSERT_EQ(m.en(), 4u);
    EXPECT_EQ(m.E2V(3, 0), 3u);
    EXPECT_EQ(m.E2V(3, 1), 0u);
    EXPECT_EQ(m.E2FNUM(3), 0u);
    EXPECT_EQ(m.E(3).efBase(), 3u);
    EXPECT_TRUE(m.isEdgeSelected(3));
    EXPECT_EQ(m.getSelEn(), 1u);

    m.computeEdges(false);
    EXPECT_EQ(m.en(), 3u);
    EXPECT_EQ(m.getSelEn(), 0u);
}

TEST(editMeshAdjacency, vertexEdgeListsInVertexAndEdgeOrder)
{
    editMesh m;
    build(m, 5, twoTriangles());
    m.computeEVEF();
    m.addEdge(4, 4); // a loop on one vertex is listed once
    m.computeVE(true);
    EXPECT_FALSE(m.getNeedUpdateVE());
    const std::vector<std::vector<unsigned>> expected = {{0, 2}, {0, 1, 3}, {1, 2, 4}, {3, 4}, {5}};
    unsigned first = 0;
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        SCOPED_TRACE(v);
        EXPECT_EQ(m.V(v).veFirst, first);
        ASSERT_EQ(m.V2ENUM(v), expected[v].size());
        for (unsigned k = 0; k < m.V2ENUM(v); ++k)
            EXPECT_EQ(m.V2E(v, k), expected[v][k]);
        first += m.V2ENUM(v);
    }
    EXPECT_EQ(m.vertEdgeArray().size(), first);
}

TEST(editMeshAdjacency, computeVESkipsDeletedEdgesOnRequest)
{
    editMesh m;
    build(m, 4, twoTriangles());
    m.computeEVEF();
    m.setEdgeFlag(1, editMesh::EDGE_DELETED);
    m.computeVE(false);
    EXPECT_EQ(m.V2ENUM(1), 3u);
    m.computeVE(true);
    ASSERT_EQ(m.V2ENUM(1), 2u);
    EXPECT_EQ(m.V2E(1, 0), 0u);
    EXPECT_EQ(m.V2E(1, 1), 3u);
}

TEST(editMeshAdjacency, computeVERefusesEdgesOfMissingVertices)
{
    editMesh m;
    build(m, 4, twoTriangles());
    m.computeEVEF();
    m.computeVE(true);
    const std::vector<std::uint32_t> before = m.vertEdgeArray();
    m.addEdge(1, 7);
    int status = 0;
    std::string message;
    m.computeVE(status, message, true);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(m.vertEdgeArray(), before);
    EXPECT_TRUE(m.getNeedUpdateVE());
}

TEST(editMeshAdjacency, findSharedEdgeFromVertices)
{
    editMesh m;
    build(m, 5, twoTriangles());
    m.computeEVEF(); // lists not built yet: the lookup builds them
    struct Lookup
    {
        unsigned a, b, edge;
    };
    const unsigned none = 16000000u;
    const Lookup lookups[] = {{1, 2, 1},    {2, 1, 1},    {0, 1, 0},    {1, 0, 0},    {3, 2, 4},
                              {0, 3, none}, {4, 0, none}, {0, 4, none}, {9, 0, none}, {0, 9, none}};
    for (const Lookup& l : lookups)
        EXPECT_EQ(m.findSharedEdgeFromVertices(l.a, l.b), l.edge) << l.a << "-" << l.b;
    EXPECT_EQ(m.getMaxValue(), none);
}

TEST(editMeshAdjacency, findSharedEdgeRebuildsEmptyAndStaleLists)
{
    editMesh m;
    build(m, 4, twoTriangles());
    m.computeEVEF();
    m.computeVE(true);
    // Empty lists with edges present.
    m.vertEdgeArray().clear();
    m.setNeedUpdateVE(false);
    EXPECT_EQ(m.findSharedEdgeFromVertices(3, 1), 3u);
    // Stale lists: an edge added after the last build.
    const unsigned added = m.en();
    m.addEdge(0, 3);
    EXPECT_EQ(m.findSharedEdgeFromVertices(3, 0), added);
    EXPECT_EQ(m.findSharedEdgeFromVertices(0, 3), added);
    // Stale lists after a rebuild of the edges: ids from the old array would be wrong.
    m.addTriFace(0, 3, 1, false);
    m.computeEVEF();
    const unsigned e = m.findSharedEdgeFromVertices(0, 3);
    ASSERT_LT(e, m.en());
    EXPECT_EQ(m.E2V(e, 0), 0u);
    EXPECT_EQ(m.E2V(e, 1), 3u);
}

TEST(editMeshAdjacency, oppositeVertexBorderAndWireEdges)
{
    editMesh m;
    build(m, 5, twoTriangles());
    m.computeEdges(false);
    m.addEdge(3, 4);
    EXPECT_EQ(m.getOppositeVertexFromEdge(1, 1), 2u);
    EXPECT_EQ(m.getOppositeVertexFromEdge(2, 1), 1u);
    EXPECT_EQ(m.getOppositeVertexFromEdge(0, 1), 16000000u);
    EXPECT_EQ(m.getOppositeVertexFromEdge(0, 99), 16000000u);
    EXPECT_TRUE(m.isEdgeBorder(0));
    EXPECT_FALSE(m.isEdgeBorder(1));
    EXPECT_TRUE(m.isEdgeBorder(5));
    EXPECT_TRUE(m.isAWireEdge(5));
    EXPECT_FALSE(m.isAWireEdge(0));
}

TEST(editMeshAdjacency, faceStarAndRegionRing)
{
    // A 3 x 2 grid: vertices 0..11, faces 0..5.
    editMesh m;
    build(m, 12, grid(3, 2));
    m.computeEVEF();
    std::vector<unsigned> star = {99};
    m.getFaceStar(5, star);
    std::sort(star.begin() + 1, star.end());
    EXPECT_EQ(star, (std::vector<unsigned>{99, 0, 1, 3, 4}));

    m.setFaceFlag(4, editMesh::FACE_DELETED);
    star.clear();
    m.getFaceStar(5, star);
    std::sort(star.begin(), star.end());
    EXPECT_EQ(star, (std::vector<unsigned>{0, 1, 3}));

    std::vector<unsigned> ring;
    m.computeRegionOneRing({0}, ring);
    std::sort(ring.begin(), ring.end());
    EXPECT_EQ(ring, (std::vector<unsigned>{1, 3}));
    for (unsigned f = 0; f < m.fn(); ++f)
        EXPECT_FALSE(m.getFaceFlag(f, editMesh::FACE_MARK)) << "scratch mark left on face " << f;
}

TEST(editMeshAdjacency, faceFaceAdjacencyThroughSharedEdges)
{
    editMesh m;
    build(m, 6, {{0, 1, 2}, {2, 1, 3}, {1, 0, 4}, {3, 1, 5}});
    m.setFaceFlag(3, editMesh::FACE_DELETED);
    std::vector<unsigned> neighbours, first;
    std::vector<unsigned short> count;
    m.computeF2E2FAdj(neighbours, first, count); // the edges are rebuilt first: they are stale
    ASSERT_EQ(count.size(), 4u);
    EXPECT_EQ(count[0], 2u);
    EXPECT_EQ(neighbours[first[0]], 2u) << "neighbours follow the sides 0-1, 1-2, 2-0";
    EXPECT_EQ(neighbours[first[0] + 1], 1u);
    EXPECT_EQ(count[1], 1u);
    EXPECT_EQ(neighbours[first[1]], 0u);
    EXPECT_EQ(count[2], 1u);
    EXPECT_EQ(count[3], 0u) << "deleted faces have no neighbours";
}

TEST(editMeshAdjacency, clearEVEFAndClearEdgeBuffers)
{
    editMesh m;
    build(m, 4, twoTriangles());
    m.computeEVEF();
    m.computeVE(true);
    m.eCol.assign(m.en(), RIR::CORE::color(1, 2, 3, 4));
    m.setEdgeFlag(2, editMesh::EDGE_DELETED | editMesh::EDGE_SELECTED);
    m.clearEdgeBuffers(true);
    EXPECT_TRUE(m.eCol.empty());
    EXPECT_TRUE(m.isEdgeDeleted(2)) << "clearing flags never brings a deleted edge back";
    EXPECT_FALSE(m.isEdgeSelected(2));
    EXPECT_EQ(m.en(), 5u);

    m.clearEVEF(true);
    EXPECT_EQ(m.en(), 0u);
    EXPECT_TRUE(m.edgeFaceArray().empty());
    EXPECT_TRUE(m.vertEdgeArray().empty());
    for (unsigned v = 0; v < m.vn(); ++v)
        EXPECT_EQ(m.V2ENUM(v), 0u);
    EXPECT_TRUE(m.getNeedUpdateEVEF());
    EXPECT_TRUE(m.getNeedUpdateVE());
}

// The edge array holds the edges it found and no growth slack, also after a larger mesh.
TEST(editMeshAdjacency, edgeArrayIsSizedForTheEdgesFound)
{
    editMesh m;
    m.makeTorus(false, false, true, 120, 40, 1.0f, 0.3f);
    m.computeEVEF();
    EXPECT_EQ(m.en(), 2u * 120u * 40u);
    EXPECT_EQ(m.edgeArray().capacity(), m.en());
    m.makeCube();
    m.computeEVEF();
    EXPECT_EQ(m.en(), 12u);
    EXPECT_LE(m.edgeArray().capacity(), 15u);
}

namespace
{

// Each quad of a w x h grid as two triangles.
Faces triangleGrid(unsigned w, unsigned h)
{
    Faces faces;
    for (const std::vector<unsigned>& q : grid(w, h))
    {
        faces.push_back({q[0], q[1], q[2]});
        faces.push_back({q[0], q[2], q[3]});
    }
    return faces;
}

std::vector<unsigned> facesExcept(unsigned count, const std::vector<unsigned>& gone)
{
    std::vector<unsigned> kept;
    for (unsigned f = 0; f < count; ++f)
        if (std::find(gone.begin(), gone.end(), f) == gone.end())
            kept.push_back(f);
    return kept;
}

std::vector<unsigned> faceRange(unsigned first, unsigned end, unsigned step)
{
    std::vector<unsigned> kept;
    for (unsigned f = first; f < end; f += step)
        kept.push_back(f);
    return kept;
}

struct SubsetEdgesCase
{
    const char* name;
    unsigned vertexCount;
    Faces faces;
    std::vector<unsigned> deletedFaces, kept;
    bool staleSource, read; // whether the edges are read from the source's
};

const SubsetEdgesCase subsetEdgesCases[] = {
    {"a hole inside",
     63,
     triangleGrid(8, 6),
     {},
     facesExcept(96, {34, 35, 36, 37, 50, 51, 52, 53}),
     false,
     true},
    {"the first faces gone", 63, triangleGrid(8, 6), {}, faceRange(5, 96, 1), false, true},
    {"the later half", 63, triangleGrid(8, 6), {}, faceRange(48, 96, 1), false, true},
    {"every third face", 63, triangleGrid(8, 6), {}, faceRange(1, 96, 3), false, true},
    {"deleted faces, one of them kept",
     63,
     triangleGrid(8, 6),
     {3, 40},
     facesExcept(96, {0, 1, 40, 41}),
     false,
     true},
    {"quads", 30, grid(5, 4), {}, facesExcept(20, {0, 6, 7, 12}), false, true},
    {"three faces on one edge", 5, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}, {}, {1, 2}, false, true},
    {"nothing kept", 63, triangleGrid(8, 6), {}, {}, false, true},
    {"a list out of order", 63, triangleGrid(8, 6), {}, {7, 3, 20}, false, false},
    {"stale source edges", 63, triangleGrid(8, 6), {}, faceRange(0, 90, 1), true, false},
};

} // namespace

// A subset's edges read from its source's are what a build of the subset's own gives, bit for bit (ends,
// records, numbering, flags, vertex-edge lists); where the source's may not be a build's, nothing is read.
TEST(editMeshAdjacency, subsetEdgesReadFromTheSourceAsABuildGivesThem)
{
    for (const SubsetEdgesCase& c : subsetEdgesCases)
    {
        SCOPED_TRACE(c.name);
        editMesh src;
        buildWithDeleted(src, c.vertexCount, c.faces, c.deletedFaces);
        src.computeEdges(false);
        src.computeVE(true);
        // Marks on the source's edges do not come across.
        src.selectEdge(0);
        src.selectEdge(src.en() - 1);
        if (c.staleSource)
            src.setNeedUpdateEVEF(true);

        editMesh built;
        ASSERT_TRUE(built.subset(src, c.kept));
        built.computeEdges(false);
        built.computeVE(true);

        editMesh read;
        ASSERT_TRUE(read.subset(src, c.kept));
        read.addEdge(0, 0);
        const std::vector<editMesh::edge> before = read.edgeArray();
        EXPECT_EQ(read.edgesOfSubset(src, c.kept), c.read);
        if (!c.read)
        {
            EXPECT_TRUE(sameBytes(read.edgeArray(), before)) << "refused, it changed nothing";
            continue;
        }
        EXPECT_FALSE(read.getNeedUpdateEVEF());
        EXPECT_TRUE(read.getNeedUpdateVE());
        read.computeVE(true);
        EXPECT_TRUE(sameMesh(read, built));
        EXPECT_EQ(read.getSelEn(), 0u);

        editMesh whole;
        ASSERT_TRUE(whole.subsetWithEdges(src, c.kept));
        EXPECT_TRUE(sameMesh(whole, built));
        EXPECT_FALSE(whole.getNeedUpdateVE());
    }
}
