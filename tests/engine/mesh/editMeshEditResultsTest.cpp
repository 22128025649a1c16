// The remeshing edits and the vertex merge against results kept from a plain earlier
// implementation (tests/data/mesh/edit-results): vertex, face and corner records, flags and
// colours byte for byte, and edge data equal to a fresh adjacency rebuild of the result.
// ROVEZE_WRITE_EDIT_RESULTS=1 writes the files from the current code instead of comparing.
#include "engine/mesh/editMesh.h"
#include "tests/support/meshFixtures.h"
#include "topologyChecks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using RIR::MESH::editMesh;
using namespace roveze_test;

namespace
{

template <class T> void putArray(std::string& out, const std::vector<T>& items)
{
    const std::uint64_t n = items.size();
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
    if (n)
        out.append(reinterpret_cast<const char*>(items.data()), n * sizeof(T));
}

// The records that stay byte for byte, and the edge data the edit left.
std::string recordBytes(const editMesh& m)
{
    std::string out;
    putArray(out, m.vertArray());
    putArray(out, m.faceArray());
    putArray(out, m.cornerArray());
    putArray(out, m.vertFlagArray());
    putArray(out, m.faceFlagArray());
    putArray(out, m.fCol);
    out += m.getNeedUpdateEVEF() ? 'E' : '-';
    out += m.getNeedUpdateVE() ? 'V' : '-';
    return out;
}

std::string edgeBytes(const editMesh& m)
{
    std::string out;
    putArray(out, m.edgeArray());
    putArray(out, m.edgeFaceArray());
    putArray(out, m.vertEdgeArray());
    putArray(out, m.edgeFlagArray());
    return out;
}

std::string fixturePath(const std::string& name)
{
    return std::string(ROVEZE_TEST_DATA) + "/mesh/edit-results/" + name + ".bin";
}

// Closed torus of 6 x 4 quads with a few faces selected, coloured per face, one deleted.
void torus(editMesh& m)
{
    m.makeTorus(false, false, true, 6, 4, 1.0f, 0.35f);
    m.checkMeshState();
    for (unsigned f = 0; f < m.fn(); ++f)
        m.fCol.push_back(RIR::CORE::color{static_cast<unsigned char>(f * 9), 40, 200, 255});
    m.selectFace(3);
    m.selectFace(4);
    m.selectFace(11);
    m.deleteFace(17);
}

// Quads, a triangle, a concave hexagon, a pentagon, a double-sided quad, a non-manifold edge,
// a degenerate side and a face naming one vertex twice, with borders.
void mixed(editMesh& m)
{
    buildFlatGrid(m, 3, 2);
    const unsigned base = m.vn();
    const float extra[][3] = {{4, 0, 0},   {6, 0, 0},  {6, 1, 0},  {5, 1, 0},  {5, 2, 0},  {4, 2, 0},
                              {0, 3, 0.5f}, {1, 3, 0}, {1.5f, 4, 0}, {0.5f, 4.5f, 0}, {0, 4, 0.2f},
                              {2, -1, 1}, {3, -1, 1}};
    for (const auto& p : extra)
        m.addVertex(p[0], p[1], p[2]);
    m.addTriFace(3, base, 7, true);
    m.addPolyFace({base, base + 1, base + 2, base + 3, base + 4, base + 5}, true);
    m.addPolyFace({base + 6, base + 7, base + 8, base + 9, base + 10}, true);
    m.addQuadFace(base + 9, base + 8, base + 7, base + 6, true);
    m.addTriFace(1, 2, base + 11, true);
    m.addQuadFace(2, 1, base + 12, base + 11, true);
    m.addPolyFace({5, 6, 6, 10}, true);
    m.addPolyFace({8, 9, 13, 9, 12}, true);
    m.checkMeshState();
    m.selectFace(1);
    m.selectFace(7);
}

// A triangle soup with shared positions, +0 and -0, a deleted vertex and a wire edge.
void soup(editMesh& m)
{
    const float p[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0},  {1, 1, 0}, {0, 1, 0},
                          {-0.0f, 0, 0}, {1, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {2, 2, 2}};
    for (const auto& q : p)
        m.addVertex(q[0], q[1], q[2]);
    m.addTriFace(0, 1, 2, true);
    m.addTriFace(3, 4, 5, true);
    m.addTriFace(6, 7, 8, true);
    m.addTriFace(9, 10, 8, true);
    m.computeEdges(true);
    m.computeVE(true);
    m.addEdge(11, 4);
    m.checkMeshState();
    m.vertFlagArray()[10] |= editMesh::VERT_DELETED;
}

void withCurrentEdges(editMesh& m)
{
    m.computeEdges(true);
    m.computeVE(true);
}

struct EditCase
{
    const char* name;
    std::function<void(editMesh&)> build;
    std::function<void(editMesh&)> edit;
};

const EditCase editCases[] = {
    {"torus-triangulate", torus, [](editMesh& m) { m.triangulate(); }},
    {"torus-triangulate-current", [](editMesh& m) { torus(m); withCurrentEdges(m); },
     [](editMesh& m) { m.triangulate(); }},
    {"mixed-triangulate", mixed, [](editMesh& m) { m.triangulate(); }},
    {"mixed-triangulate-current", [](editMesh& m) { mixed(m); withCurrentEdges(m); },
     [](editMesh& m) { m.triangulate(); }},
    {"torus-midpoint", torus, [](editMesh& m) { m.midpointTriangulate(false, false); }},
    {"mixed-midpoint", [](editMesh& m) { mixed(m); withCurrentEdges(m); },
     [](editMesh& m) { m.midpointTriangulate(true, true); }},
    {"torus-catmull-clark", torus, [](editMesh& m) { m.catmullClarkSubdivideVE(false); }},
    {"torus-catmull-clark-current", [](editMesh& m) { torus(m); withCurrentEdges(m); },
     [](editMesh& m) { m.catmullClarkSubdivideVE(true); }},
    {"torus-catmull-clark-twice", torus,
     [](editMesh& m)
     {
         m.catmullClarkSubdivideVE(false);
         m.catmullClarkSubdivideVE(false);
     }},
    {"mixed-catmull-clark", mixed, [](editMesh& m) { m.catmullClarkSubdivideVE(false); }},
    {"torus-refine", torus, [](editMesh& m) { m.refine(true); }},
    {"mixed-refine-selected", [](editMesh& m) { mixed(m); withCurrentEdges(m); },
     [](editMesh& m) { m.refine(true); }},
    {"mixed-refine", mixed, [](editMesh& m) { m.refine(false); }},
    {"soup-merge", soup, [](editMesh& m) { m.removeDuplicateVertices(); }},
    {"soup-merge-current", [](editMesh& m) { soup(m); withCurrentEdges(m); },
     [](editMesh& m) { m.removeDuplicateVertices(); }},
};

class EditResults : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(EditResults, MatchKeptResultAndFreshAdjacency)
{
    const EditCase& c = GetParam();
    editMesh m;
    c.build(m);
    c.edit(m);
    const std::string path = fixturePath(c.name);
    const std::string records = recordBytes(m), edges = edgeBytes(m);
    if (std::getenv("ROVEZE_WRITE_EDIT_RESULTS"))
    {
        std::ofstream(path, std::ios::binary) << records << edges;
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(kept.size(), records.size());
    EXPECT_TRUE(kept.compare(0, records.size(), records) == 0) << "records differ from the kept result";
    expectSelectionMatchesFlags(m);
    expectDeletionMatchesFlags(m);

    // Edge data: what the kept result had, and what a fresh rebuild of this result gives.
    EXPECT_TRUE(kept.compare(records.size(), std::string::npos, edges) == 0)
        << "edge data differs from the kept result";
    if (!m.getNeedUpdateEVEF() && !m.getNeedUpdateVE())
    {
        editMesh fresh(m);
        fresh.computeEdges(true);
        fresh.computeVE(true);
        EXPECT_TRUE(edgeBytes(fresh) == edges) << "edge data differs from a fresh rebuild";
        EXPECT_TRUE(recordBytes(fresh) == records) << "vertex-edge slices differ from a fresh rebuild";
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, EditResults, ::testing::ValuesIn(editCases),
                         [](const ::testing::TestParamInfo<EditCase>& info)
                         {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

} // namespace

namespace
{

// 70 triangles on the one side 0-1 (more than an edge's records hold), and a quad beside them.
void crowdedEdge(editMesh& m)
{
    m.addVertex(0, 0, 0);
    m.addVertex(1, 0, 0);
    for (unsigned i = 0; i < 70; ++i)
    {
        m.addVertex(0.5f, std::cos(0.09f * float(i)), std::sin(0.09f * float(i)));
        m.addTriFace(0, 1, 2 + i, true);
    }
    m.addVertex(2, 0, 0);
    m.addVertex(2, 1, 0);
    m.addQuadFace(1, 72, 73, 2, true);
}

// A flat grid of 3 x 2 quads with a triangle on each diagonal of the first quad, so that its cut
// line is an edge already, whichever diagonal it takes.
void gridWithDiagonalEdges(editMesh& m)
{
    buildFlatGrid(m, 3, 2);
    const unsigned apex = m.vn();
    m.addVertex(0.5f, 0.5f, 1.0f);
    m.addTriFace(0, 5, apex, true);
    m.addTriFace(1, 4, apex, true);
    m.checkMeshState();
}

// A rhombus seen from both sides: both faces are cut along the same short diagonal.
void doubleSidedRhombus(editMesh& m)
{
    m.addVertex(0, 0, 0);
    m.addVertex(1, -2, 0);
    m.addVertex(2, 0, 0);
    m.addVertex(1, 2, 0);
    m.addQuadFace(0, 1, 2, 3, true);
    m.addQuadFace(3, 2, 1, 0, true);
    m.checkMeshState();
}

struct AdjacencyStateCase
{
    const char* name;
    std::function<void(editMesh&)> build;
    std::function<void(editMesh&)> prepare; // leaves edge data the edit may reuse or must rebuild
};

const AdjacencyStateCase stateCases[] = {
    {"torus-current", torus, withCurrentEdges},
    {"torus-wire-edge-kept", torus,
     [](editMesh& m)
     {
         m.addEdge(0, 9);
         m.computeEdges(true);
     }},
    {"torus-face-deleted-after", torus,
     [](editMesh& m)
     {
         withCurrentEdges(m);
         m.deleteFace(2);
     }},
    {"torus-records-of-an-edge-swapped", torus,
     [](editMesh& m)
     {
         withCurrentEdges(m);
         const unsigned base = m.edgeArray()[0].efBase();
         std::swap(m.edgeFaceArray()[base], m.edgeFaceArray()[base + 1]);
     }},
    {"torus-two-edges-swapped", torus,
     [](editMesh& m)
     {
         withCurrentEdges(m);
         std::swap(m.edgeArray()[0], m.edgeArray()[1]);
     }},
    {"torus-later-records-of-two-edges-crossed", torus,
     [](editMesh& m)
     {
         // Each slice stays in face order; only the ends of the sides moved tell.
         withCurrentEdges(m);
         std::swap(m.edgeFaceArray()[m.edgeArray()[0].efBase() + 1],
                   m.edgeFaceArray()[m.edgeArray()[4].efBase() + 1]);
     }},
    {"torus-ends-of-a-middle-edge-turned", torus,
     [](editMesh& m)
     {
         // The records fit; the faces are found not to only where that edge is first met.
         withCurrentEdges(m);
         editMesh::edge& e = m.edgeArray()[m.en() / 2];
         std::swap(e.v[0], e.v[1]);
     }},
    {"mixed-current", mixed, withCurrentEdges},
    {"grid-diagonals-are-edges", gridWithDiagonalEdges, withCurrentEdges},
    {"double-sided-rhombus", doubleSidedRhombus, withCurrentEdges},
    {"crowded-edge-current", crowdedEdge, withCurrentEdges},
};

const std::pair<const char*, std::function<void(editMesh&)>> stateEdits[] = {
    {"triangulate", [](editMesh& m) { m.triangulate(); }},
    {"catmull-clark", [](editMesh& m) { m.catmullClarkSubdivideVE(false); }},
    {"refine", [](editMesh& m) { m.refine(true); }},
};

// Whatever edge data the mesh holds, each edit gives the result it gives after a rebuild.
TEST(EditResults, SameResultWhetherTheEdgeDataIsReusedOrRebuilt)
{
    for (const AdjacencyStateCase& c : stateCases)
        for (const auto& edit : stateEdits)
        {
            editMesh reused, rebuilt;
            c.build(reused);
            c.prepare(reused);
            rebuilt = reused;
            rebuilt.setNeedUpdateEVEF(true);
            edit.second(reused);
            edit.second(rebuilt);
            EXPECT_TRUE(recordBytes(reused) == recordBytes(rebuilt)) << c.name << " " << edit.first;
            EXPECT_TRUE(edgeBytes(reused) == edgeBytes(rebuilt)) << c.name << " " << edit.first;
            editMesh fresh(reused);
            fresh.computeEVEF();
            fresh.computeVE(true);
            EXPECT_TRUE(edgeBytes(fresh) == edgeBytes(reused)) << c.name << " " << edit.first;
            EXPECT_GT(reused.en(), 0u) << c.name << " " << edit.first;
        }
}

} // namespace
