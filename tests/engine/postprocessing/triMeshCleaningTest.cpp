#include "triMeshFixtures.h"

#include "tests/support/mathPrinters.h"

#include <functional>
#include <limits>

using namespace roveze_test;

namespace
{

// Three triangles on the edge 0-1 and nothing else.
triMesh threeOnAnEdge()
{
    return indexed(5, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
}

struct cleaningCase
{
    const char* name;
    triMesh mesh;
    std::function<unsigned(triMesh&)> run;
    unsigned result;
    std::vector<unsigned> faces; // afterwards
    unsigned vertices;
};

TEST(triMeshCleaning, edgeCases)
{
    const float big = std::numeric_limits<float>::max();
    triMesh tetraAndThree = tetrahedron();
    {
        triMesh three = threeOnAnEdge();
        tetraAndThree.add(&three, RIR::MATH::matrix4<float>());
    }
    const cleaningCase cases[] = {
        {"short mask", tetrahedron(),
         [](triMesh& m) {
             return m.removeFace({true, true, true}, 0);
         },
         0, faceList(tetrahedron()), 4},
        {"all-false mask", tetrahedron(),
         [](triMesh& m) {
             return m.removeFace({false, false, false, false}, 0);
         },
         0, faceList(tetrahedron()), 4},
        {"mask",
         tetrahedron(),
         [](triMesh& m) {
             return m.removeFace({true, false, true, false, true}, 0);
         },
         2,
         {0, 1, 3, 2, 0, 3},
         4},
        {"degenerate by index",
         soup({P3(0, 0, 0), P3(0, 0, 0), P3(0, 0, 0), P3(1, 0, 0)}, {{3, 3, 0}, {0, 1, 2}}),
         [](triMesh& m) { return m.removeDegenerateFace(); },
         1,
         {0, 1, 2},
         4},
        {"duplicate faces any orientation: the copy that runs against its neighbour stays",
         indexed(4, {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}, {1, 2, 3}}),
         [](triMesh& m) { return m.removeDuplicateFaces(); },
         2,
         {2, 1, 0, 1, 2, 3},
         4},
        {"a reversed copy after the face",
         indexed(4, {{0, 1, 2}, {2, 1, 3}, {0, 2, 1}}),
         [](triMesh& m) { return m.removeDuplicateFaces(); },
         1,
         {0, 1, 2, 2, 1, 3},
         4},
        {"coincident positions",
         soup({P3(1, 2, 3), P3(1, 2, 3), P3(1, 2, 3)}, {{0, 1, 2}}),
         [](triMesh& m) { return m.removeDuplicateVertices(); },
         2,
         {0, 0, 0},
         1},
        {"zero against minus zero",
         soup({P3(0, 0, 0), P3(-0.0f, 0, 0), P3(0, 0, 0)}, {{0, 1, 2}}),
         [](triMesh& m) { return m.removeDuplicateVertices(); },
         1,
         {0, 1, 0},
         2},
        {"duplicates without faces",
         soup({P3(1, 1, 1), P3(1, 1, 1), P3(2, 2, 2)}, {}),
         [](triMesh& m) { return m.removeDuplicateVertices(); },
         1,
         {},
         0},
        {"unreferenced",
         indexed(5, {{4, 2, 3}}),
         [](triMesh& m) { return m.removeUnReferenceVertex(); },
         2,
         {2, 0, 1},
         3},
        {"three on one edge",
         threeOnAnEdge(),
         [](triMesh& m) { return m.removeNotManifoldFlagFaces(); },
         3,
         {},
         5},
        {"three on one edge, one held by a fourth",
         indexed(6, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {4, 1, 5}}),
         [](triMesh& m) { return m.removeNotManifoldFlagFaces(); },
         2,
         {0, 1, 4, 4, 1, 5},
         6},
        {"non-manifold vertices beside a closed surface", tetraAndThree,
         [](triMesh& m) { return m.removeNotManifoldVertices(); }, 3, faceList(tetrahedron()), 4},
        {"inclusive area bounds",
         soup({P3(0, 0, 0), P3(2, 0, 0), P3(0, 1, 0), P3(0, 2, 0), P3(0, 3, 0)},
              {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 0, 1}}),
         [](triMesh& m) { return m.removeFaceOutOfRangeArea(1.0f, 3.0f); },
         3,
         {0, 1, 3},
         5},
        {"zero area at once",
         soup({P3(0, 0, 0), P3(2, 0, 0), P3(4, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}, {0, 1, 3}, {1, 1, 2}}),
         [](triMesh& m) { return m.removeZeroAreaFace(); },
         2,
         {0, 1, 3},
         4},
        {"nothing to remove", tetrahedron(),
         [big](triMesh& m) { return m.removeFaceOutOfRangeArea(0.0f, big) + m.removeDegenerateFace(); }, 0,
         faceList(tetrahedron()), 4},
    };
    for (const cleaningCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        triMesh m = c.mesh;
        EXPECT_EQ(c.run(m), c.result);
        EXPECT_EQ(faceList(m), c.faces);
        EXPECT_EQ(m.vn(), c.vertices);
    }
}

TEST(triMeshCleaning, compactionKeepsNormalsAndFlagsWithTheirFaces)
{
    triMesh m = tetrahedron();
    m.computeVertexFaceNormalizedNormals(true);
    m.computeFaceFlags();
    m.selectFace(3);
    m.computeFaceFaceTopology();
    m.computeFABBTree(1);
    const P3 n3 = m.fNor(3);
    EXPECT_EQ(m.removeFace({true, false, false, false}, 1), 1u);
    EXPECT_EQ(m.fn(), 3u);
    EXPECT_EQ(m.fNor(2), n3);
    EXPECT_TRUE(m.isFaceSelected(2));
    EXPECT_FALSE(m.isFaceSelected(0));
    EXPECT_FALSE(m.hasFF() || m.hasFaceSpatial() || m.hasBBVert());
    EXPECT_EQ(m.getBoxRef().max, P3(1, 1, 1));

    // All-false mask with count 0: still a rebuild.
    m.computeFaceFaceTopology();
    m.computeFABBTree(1);
    m.getBoxRef().setNull();
    EXPECT_EQ(m.removeFace(std::vector<bool>(3, false), 0), 0u);
    EXPECT_FALSE(m.hasFF() || m.hasFaceSpatial());
    EXPECT_TRUE(m.hasBBRef());

    // Nothing degenerate: untouched, caches included.
    m.computeFABBTree(1);
    EXPECT_EQ(m.removeDegenerateFace(), 0u);
    EXPECT_TRUE(m.hasFaceSpatial());
}

TEST(triMeshCleaning, vertexCompactionKeepsTheSurvivorsData)
{
    triMesh m = soup({P3(5, 5, 5), P3(1, 2, 3), P3(0, 0, 0), P3(1, 2, 3)}, {{1, 2, 3}});
    m.setVertexColor(RIR::CORE::color(0, 0, 0, 255));
    m.vCol(1) = RIR::CORE::color(1, 1, 1, 1);
    m.vCol(3) = RIR::CORE::color(3, 3, 3, 3);
    m.computeVertexFaceNormals(true);
    m.computeVABBTree(1);
    EXPECT_EQ(m.removeDuplicateVertices(), 1u);
    EXPECT_EQ(m.getVertexPositionVector(), (std::vector<P3>{P3(1, 2, 3), P3(0, 0, 0)}));
    EXPECT_EQ(m.vCol(0), RIR::CORE::color(1, 1, 1, 1)); // the first of the group survives
    EXPECT_TRUE(m.hasVN());
    EXPECT_EQ(faceList(m), (std::vector<unsigned>{0, 1, 0}));
    EXPECT_FALSE(m.hasVertexSpatial());
    EXPECT_EQ(m.getBoxVert().max, P3(1, 2, 3));
    EXPECT_EQ(m.getBoxRef().max, P3(1, 2, 3));
}

// Meshes beyond the edge table's limits are left alone.
TEST(triMeshCleaning, nonManifoldOperationsRefuseMeshesBeyondTheirLimits)
{
    triMesh fan;
    const unsigned n = 70000;
    fan.addVertex(0, 0, 0);
    for (unsigned i = 0; i < n; ++i)
    {
        fan.addVertex(float(i), 1, 0);
        fan.addTriFace(0, 1 + i, 1 + (i + 1) % n);
    }
    fan.addTriFace(0, 1, 2); // an edge with three faces, so that a pass would remove something
    const std::vector<unsigned> faces = faceList(fan);
    EXPECT_EQ(fan.removeNotManifoldVertices(), 0u);
    EXPECT_EQ(fan.removeNotManifoldFlagFaces(), 0u);
    EXPECT_EQ(faceList(fan), faces);
    EXPECT_EQ(fan.vn(), n + 1);

    Tris onEdge;
    for (unsigned i = 0; i < 70; ++i)
        onEdge.push_back({0, 1, 2 + i});
    triMesh edge = indexed(72, onEdge);
    EXPECT_EQ(edge.removeNotManifoldVertices(), 0u);
    EXPECT_EQ(edge.removeNotManifoldFlagFaces(), 0u);
    EXPECT_EQ(edge.fn(), 70u);
    // At the limit the operations still work.
    triMesh limit = indexed(65, Tris(onEdge.begin(), onEdge.begin() + 63));
    EXPECT_EQ(limit.removeNotManifoldFlagFaces(), 63u);
}

} // namespace
