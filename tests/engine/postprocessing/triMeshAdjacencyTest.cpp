#include "triMeshFixtures.h"

using namespace roveze_test;
using U32 = std::vector<std::uint32_t>;
using U16 = std::vector<std::uint16_t>;

namespace
{

// Opens the vertex-shared adjacency builders of the mesh.
class probe : public triMesh
{
public:
    explicit probe(const triMesh& m) : triMesh(m) {}
    using triMesh::computeF2V2FAdj;
    using triMesh::computeV2FAdj;
};

// Neighbour lists per face, read through f2fNum and f2f.
std::vector<U32> lists(const triMesh& m)
{
    std::vector<U32> out(m.fn());
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 0; k < m.f2fNum(f); ++k)
            out[f].push_back(m.f2f(f, k));
    return out;
}

// n triangles on the edge 0-1, apex vertex 2 + i.
triMesh onOneEdge(unsigned n)
{
    Tris faces;
    for (unsigned i = 0; i < n; ++i)
        faces.push_back({0, 1, 2 + i});
    return indexed(n + 2, faces);
}

struct adjacencyCase
{
    const char* name;
    triMesh mesh;
    std::vector<U32> expected;
};

TEST(triMeshAdjacency, faceFaceThroughEdges)
{
    const adjacencyCase cases[] = {
        {"one triangle", indexed(3, {{0, 1, 2}}), {{}}},
        {"two sharing an edge", indexed(4, {{0, 1, 2}, {2, 1, 3}}), {{1}, {0}}},
        {"tetrahedron", tetrahedron(), {{1, 3, 2}, {0, 3, 2}, {0, 1, 3}, {0, 1, 2}}},
        {"three on an edge", onOneEdge(3), {{1, 2}, {0, 2}, {0, 1}}},
        {"four on an edge", onOneEdge(4), {{1}, {0}, {3}, {2}}},
        {"two equal corners", indexed(8, {{5, 5, 7}, {5, 7, 6}}), {{1}, {0}}},
    };
    for (const adjacencyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        triMesh m = c.mesh;
        m.computeFaceFaceTopology();
        ASSERT_TRUE(m.hasFF());
        EXPECT_EQ(lists(m), c.expected);
        EXPECT_EQ(m.getF2fStart()[0], 0u);
        const U32 list = m.getF2fList(), start = m.getF2fStart();
        const U16 count = m.getF2fCount();
        m.clearFaceFaceTopology();
        EXPECT_FALSE(m.hasFF());
        m.computeFaceFaceTopology();
        EXPECT_EQ(m.getF2fList(), list);
        EXPECT_EQ(m.getF2fStart(), start);
        EXPECT_EQ(m.getF2fCount(), count);
    }
    triMesh none;
    none.computeFaceFaceTopology();
    EXPECT_FALSE(none.hasFF());
}

TEST(triMeshAdjacency, addingFacesMakesItAbsentUntilRecomputed)
{
    triMesh m = indexed(4, {{0, 1, 2}});
    m.computeFaceFaceTopology();
    m.addTriFace(2, 1, 3);
    EXPECT_FALSE(m.hasFF());
    m.computeFaceFaceTopology();
    EXPECT_EQ(lists(m), (std::vector<U32>{{1}, {0}}));
}

TEST(triMeshAdjacency, vertexForms)
{
    // Two triangles sharing vertex 2 only, and a third apart.
    probe m(indexed(8, {{0, 1, 2}, {2, 3, 4}, {5, 6, 7}}));
    U32 list, offsets;
    U16 counts;
    m.computeV2FAdj(list, offsets, counts);
    EXPECT_EQ(counts, (U16{1, 1, 2, 1, 1, 1, 1, 1}));
    EXPECT_EQ(offsets, (U32{0, 1, 2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(list, (U32{0, 0, 0, 1, 1, 1, 2, 2, 2}));
    m.computeF2V2FAdj(list, offsets, counts);
    EXPECT_EQ(counts, (U16{1, 1, 0}));
    EXPECT_EQ(offsets, (U32{0, 1, 2}));
    EXPECT_EQ(list, (U32{1, 0}));
}

// Past 65,535 entries an element keeps its first 65,535, so list and count agree.
TEST(triMeshAdjacency, countsBeyondSixteenBitsKeepTheFirstEntries)
{
    const unsigned n = 70000;
    triMesh fan;
    fan.addVertex(0, 0, 0);
    for (unsigned i = 0; i < n; ++i)
    {
        fan.addVertex(float(i), 1, 0);
        fan.addTriFace(0, 1 + i, 1 + (i + 1) % n);
    }
    probe p(fan);
    U32 list, offsets;
    U16 counts;
    p.computeV2FAdj(list, offsets, counts);
    EXPECT_EQ(counts[0], 65535u);
    EXPECT_EQ(offsets[1], 65535u);
    EXPECT_EQ(list.size(), 65535u + 2u * n);
    EXPECT_EQ(list[65534], 65534u);
    EXPECT_EQ(list[offsets[1]], 0u);
    EXPECT_EQ(list[offsets[1] + 1], n - 1);
    fan.computeFaceFaceTopology();
    EXPECT_EQ(fan.f2fNum(0), 2u);

    // 70 faces on one edge pair up; 140,000 faces on one edge through one face repeated.
    triMesh edge = onOneEdge(70);
    edge.computeFaceFaceTopology();
    EXPECT_EQ(lists(edge)[68], U32{69});
    triMesh many;
    for (unsigned v = 0; v < 3; ++v)
        many.addVertex(float(v), float(v * v), 0);
    many.addTriFace(0, 1, 2);
    for (unsigned i = 0; i < 2 * n; ++i)
        many.addTriFace(1, 0, 2);
    many.computeFaceFaceTopology();
    ASSERT_TRUE(many.hasFF());
    EXPECT_LE(many.f2fNum(2 * n), 65535u);
    std::size_t total = 0;
    for (unsigned f = 0; f < many.fn(); ++f)
    {
        EXPECT_EQ(many.getF2fStart()[f], total);
        total += many.f2fNum(f);
    }
    EXPECT_EQ(total, many.getF2fList().size());
}

} // namespace
