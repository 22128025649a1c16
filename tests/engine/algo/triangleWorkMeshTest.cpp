#include "algoFixtures.h"

#include "engine/algo/KDtree.h"
#include "engine/algo/closestPoint.h"
#include "engine/algo/lcgState.h"
#include "engine/algo/triangleWorkMesh.h"
#include "engine/postprocessing/triMesh.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <random>
#include <thread>

using namespace RIR::MESH::ALGO;
using roveze_test::editMeshNode;
using roveze_test::P3;

namespace
{

using face = triangleWorkMesh::face;

triangleWorkMesh meshOf(const std::vector<P3>& points, const std::vector<face>& faces)
{
    triangleWorkMesh m;
    m.vertices = points;
    m.faces = faces;
    return m;
}

std::vector<std::vector<std::int32_t>> facesOf(const triangleWorkMesh& m)
{
    std::vector<std::vector<std::int32_t>> out;
    for (const face& f : m.faces)
        out.push_back({f[0], f[1], f[2]});
    return out;
}

// Every face rotated to start at its smallest id, the faces sorted: equal for the same oriented triangles.
std::vector<std::vector<std::int32_t>> rotatedAndSorted(const triangleWorkMesh& m)
{
    std::vector<std::vector<std::int32_t>> out = facesOf(m);
    for (std::vector<std::int32_t>& f : out)
        std::rotate(f.begin(), std::min_element(f.begin(), f.end()), f.end());
    std::sort(out.begin(), out.end());
    return out;
}

void expectNear(const P3& a, const P3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

} // namespace

TEST(KDtree, nineCoincidentPointsEndInADeepLeafAndStillAnswer)
{
    const triangleWorkMesh m = meshOf(std::vector<P3>(9, P3(1, 2, 3)), {});
    const KDtree tree(m);
    const KDtree::node* n = tree.root();
    while (n && n->child1)
        n = n->child1->pointCount ? n->child1 : n->child2;
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->depth, 64u);
    EXPECT_EQ(n->pointCount, 9);
    const float q[3] = {1.5f, 2, 3};
    const float* found = tree.closest_to_pt(q, 1.0f, nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found[0], 1.0f);
}

TEST(KDtree, limitTiesAndPredicate)
{
    std::vector<P3> points;
    for (int i = 0; i < 20; ++i)
        points.emplace_back(float(i) * 3.0f, 0.0f, 0.0f);
    const triangleWorkMesh m = meshOf(points, {});
    const KDtree tree(m);
    const float far[3] = {1.5f, 1.2f, 0.0f}; // nearest point 1.92 away
    EXPECT_EQ(tree.closest_to_pt(far, 1.0f, nullptr), nullptr);
    // Exactly between points 3 and 4: the one met first in the search order.
    const float tie[3] = {10.5f, 0.0f, 0.0f};
    const float* first = tree.closest_to_pt(tie, 100.0f, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first == &m.vertices[3].x || first == &m.vertices[4].x);
    // Taking the found one out gives the other one.
    KDtree::NotInSet notFirst(&m.vertices[0].x);
    notFirst.indices.insert(std::int32_t(first - &m.vertices[0].x));
    const float* second = tree.closest_to_pt(tie, 100.0f, &notFirst);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(std::fabs(second[0] - 10.5f), 1.5f);

    // In one leaf the points are met in their order: of two equally near ones the first wins.
    const triangleWorkMesh few = meshOf({P3(9, 9, 9), P3(-1, 0, 0), P3(5, 5, 5), P3(1, 0, 0)}, {});
    const KDtree leaf(few);
    const float middle[3] = {0, 0, 0};
    EXPECT_EQ(leaf.closest_to_pt(middle, 10.0f, nullptr), &few.vertices[1].x);
    EXPECT_EQ(leaf.closest_to_pt(middle, 0.0f, nullptr), &few.vertices[1].x) << "no limit at a leaf root";
}

TEST(KDtree, randomQueriesMatchBruteForce)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    std::vector<P3> points;
    for (int i = 0; i < 2000; ++i)
        points.emplace_back(coordinate(random), coordinate(random), coordinate(random));
    const triangleWorkMesh m = meshOf(points, {});
    const KDtree tree(m);
    for (int q = 0; q < 300; ++q)
    {
        const P3 p(coordinate(random), coordinate(random), coordinate(random));
        float best = FLT_MAX;
        for (const P3& v : points)
            best = std::min(best, (v - p).squaredLength());
        const float* found = tree.closest_to_pt(&p.x, 1e6f, nullptr);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ((P3(found) - p).squaredLength(), best) << "query " << q;
    }
}

TEST(closestPoint, onFaceTable)
{
    const triangleWorkMesh m = meshOf({P3(0, 0, 0), P3(2, 0, 0), P3(0, 2, 0), P3(1, 1, 0), P3(2, 2, 0)},
                                      {{{0, 1, 2}}, {{0, 3, 4}}});
    struct row
    {
        const char* name;
        std::int32_t face;
        P3 query, expected;
    } rows[] = {
        {"above the interior", 0, P3(0.5f, 0.5f, 3), P3(0.5f, 0.5f, 0)},
        {"beyond an edge", 0, P3(1, -1, 0.5f), P3(1, 0, 0)},
        {"beyond a corner", 0, P3(3, -1, 0), P3(2, 0, 0)},
        {"collinear face", 1, P3(5, -3, 1), P3(0, 0, 0)},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        expectNear(closestPointOnFace(m, r.face, r.query), r.expected);
    }
}

TEST(closestPoint, onMeshRoundAVertexWithoutFaces)
{
    triangleWorkMesh m = meshOf({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(5, 5, 5)}, {{{0, 1, 2}}});
    m.computeAdjacentFaces();
    const KDtree tree(m);
    P3 out(9, 9, 9);
    ASSERT_TRUE(closestPointOnMesh(m, &tree, P3(5, 5, 6), 100.0f, out));
    expectNear(out, P3(5, 5, 5));
    std::int32_t faceIndex = 7;
    ASSERT_TRUE(closestPointAndFaceOnMesh(m, &tree, P3(0.2f, 0.2f, 1), 100.0f, out, faceIndex));
    expectNear(out, P3(0.2f, 0.2f, 0));
    EXPECT_EQ(faceIndex, 0);
    EXPECT_FALSE(closestPointOnMesh(m, nullptr, P3(0, 0, 0), 1.0f, out));
}

TEST(triangleWorkMeshLoaders, deletedFaceNormalsAndSelection)
{
    editMeshNode n;
    roveze_test::addTriangles(n, {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 1, 0)}, {{0, 1, 2}, {1, 3, 2}});
    n.checkState();
    n.getEditMesh().deleteFace(0);
    triangleWorkMesh w;
    ASSERT_TRUE(loadFromMeshInterface(&n, &w));
    EXPECT_EQ(w.vertices.size(), 4u);
    EXPECT_EQ(facesOf(w), (std::vector<std::vector<std::int32_t>>{{1, 3, 2}}));
    EXPECT_TRUE(w.normals.empty()) << "the node has no vertex normals yet";
    EXPECT_EQ(w.colors.size(), 4u);
    EXPECT_FALSE(loadFromMeshInterface(nullptr, &w));
    EXPECT_EQ(w.vertices.size(), 4u) << "a refused load leaves the target as it was";

    n.computeVertexFaceNormalizedNormals(true);
    n.selectVert(1);
    n.selectVert(3);
    triangleWorkMesh selected;
    ASSERT_TRUE(loadSelectedFromMeshInterface(&n, &selected, true));
    ASSERT_EQ(selected.vertices.size(), 2u);
    EXPECT_EQ(selected.vertices[1].x, 1.0f);
    EXPECT_EQ(selected.vertices[1].y, 1.0f);
    EXPECT_EQ(selected.normals.size(), 2u);
}

TEST(triangleWorkMeshFaces, fromStripsAndGrid)
{
    triangleWorkMesh s;
    s.vertices.assign(5, P3(0, 0, 0));
    s.strips = {5, 0, 1, 2, 3, 4};
    s.ensureFaces();
    EXPECT_EQ(facesOf(s), (std::vector<std::vector<std::int32_t>>{{0, 1, 2}, {2, 1, 3}, {2, 3, 4}}));

    // 3 x 3 grid entries: a full cell with equal diagonals, a three-corner cell (its BR empty), a
    // two-corner cell; entries at the origin, out of range or below -1 become empty.
    triangleWorkMesh g;
    g.vertices = {P3(0, 0, 0), P3(1, 0, 1), P3(2, 0, 1), P3(1, 1, 1), P3(2, 1, 1), P3(1, 2, 1), P3(2, 2, 1)};
    g.gridWidth = g.gridHeight = 3;
    g.grid = {1, 2, -7, 3, 4, 0, 5, 6, 99};
    g.ensureFaces();
    EXPECT_EQ(g.grid, (std::vector<std::int32_t>{1, 2, -1, 3, 4, -1, 5, 6, -1}));
    // Cells: (0,0) full -> (1,2,3), (2,4,3); (0,1) TR and BR empty: none; (1,0) full -> (3,4,5), (4,6,5);
    // (1,1) only two: none.
    EXPECT_EQ(facesOf(g), (std::vector<std::vector<std::int32_t>>{{1, 2, 3}, {2, 4, 3}, {3, 4, 5}, {4, 6, 5}}));
}

TEST(triangleWorkMeshFaces, gridCellWithThreeCornersAndShorterDiagonal)
{
    triangleWorkMesh g;
    g.vertices = {P3(1, 0, 0), P3(2, 0, 0), P3(1, 1, 0), P3(3, 1, 0)};
    g.gridWidth = g.gridHeight = 2;
    g.grid = {0, 1, 2, 3}; // BL-TR shorter than BR-TL
    g.ensureFaces();
    EXPECT_EQ(facesOf(g), (std::vector<std::vector<std::int32_t>>{{0, 1, 2}, {1, 3, 2}}));
    triangleWorkMesh three;
    three.vertices = g.vertices;
    three.gridWidth = three.gridHeight = 2;
    three.grid = {-1, 1, 2, 3};
    three.ensureFaces();
    EXPECT_EQ(facesOf(three), (std::vector<std::vector<std::int32_t>>{{1, 3, 2}}));
}

TEST(triangleWorkMeshFaces, slivers)
{
    // Many unit right triangles make the median edge 1; a long face with a 30 degree smallest angle
    // stays, a long thin one goes, a thin one shorter than 4 goes nowhere.
    std::vector<P3> points;
    std::vector<face> faces;
    for (int i = 0; i < 40; ++i)
    {
        const std::int32_t b = std::int32_t(points.size());
        points.insert(points.end(), {P3(float(10 * i), 0, 0), P3(float(10 * i) + 1, 0, 0), P3(float(10 * i), 1, 0)});
        faces.push_back({{b, b + 1, b + 2}});
    }
    const std::int32_t b = std::int32_t(points.size());
    points.insert(points.end(), {P3(0, 50, 0), P3(10, 50, 0), P3(7.5f, 50 + 4.330127f, 0), // 30-60-90
                                 P3(0, 60, 0), P3(10, 60, 0), P3(5, 60.3f, 0),                // long and thin
                                 P3(0, 70, 0), P3(3, 70, 0), P3(1.5f, 70.05f, 0)});          // thin, short
    faces.push_back({{b, b + 1, b + 2}});
    faces.push_back({{b + 3, b + 4, b + 5}});
    faces.push_back({{b + 6, b + 7, b + 8}});
    triangleWorkMesh m = meshOf(points, faces);
    m.removeLongSlivers();
    ASSERT_EQ(m.faces.size(), 42u);
    EXPECT_EQ(m.faces[40][0], b);
    EXPECT_EQ(m.faces[41][0], b + 6);
}

TEST(triangleWorkMeshFaces, removeMarkedFacesOnAStripHeldMesh)
{
    triangleWorkMesh m;
    m.vertices.assign(6, P3(0, 0, 0));
    for (int i = 0; i < 6; ++i)
        m.vertices[std::size_t(i)] = P3(float(i / 2), float(i % 2), 0);
    m.strips = {6, 0, 1, 2, 3, 4, 5};
    m.removeMarkedFaces({false, false, false, false});
    EXPECT_TRUE(m.strips.empty());
    EXPECT_EQ(m.faces.size(), 4u) << "an all-clear mask keeps the derived faces";

    triangleWorkMesh n;
    n.vertices = m.vertices;
    n.strips = {6, 0, 1, 2, 3, 4, 5};
    n.removeMarkedFaces({true, false, false, false});
    EXPECT_TRUE(n.faces.empty()) << "the strips stay the primary form";
    ASSERT_FALSE(n.strips.empty());
    n.ensureFaces();
    EXPECT_EQ(rotatedAndSorted(n), (std::vector<std::vector<std::int32_t>>{{1, 3, 2}, {2, 3, 4}, {3, 5, 4}}));
}

TEST(triangleWorkMeshFaces, faceFaceAdjacencyOppositeAndEqualWinding)
{
    triangleWorkMesh opposite = meshOf(std::vector<P3>(4, P3(0, 0, 0)), {{{0, 1, 2}}, {{2, 1, 3}}});
    opposite.computeFaceFaceAdjacency();
    EXPECT_EQ(opposite.acrossEdge[0], (std::array<std::int32_t, 3>{{1, -1, -1}}));
    EXPECT_EQ(opposite.acrossEdge[1], (std::array<std::int32_t, 3>{{-1, -1, 0}}));
    triangleWorkMesh same = meshOf(std::vector<P3>(4, P3(0, 0, 0)), {{{0, 1, 2}}, {{1, 2, 3}}});
    same.computeFaceFaceAdjacency();
    EXPECT_EQ(same.acrossEdge[0], (std::array<std::int32_t, 3>{{-1, -1, -1}}));
    EXPECT_EQ(same.acrossEdge[1], (std::array<std::int32_t, 3>{{-1, -1, -1}}));
}

TEST(triangleWorkMeshStrips, oneFaceAndTwoFaces)
{
    triangleWorkMesh one = meshOf(std::vector<P3>(3, P3(0, 0, 0)), {{{0, 1, 2}}});
    one.buildStrips();
    EXPECT_EQ(one.strips, (std::vector<std::int32_t>{3, 0, 1, 2}));
    triangleWorkMesh two = meshOf({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 1, 0)}, {{{0, 1, 2}}, {{2, 1, 3}}});
    two.buildStrips();
    ASSERT_EQ(two.strips.size(), 5u);
    EXPECT_EQ(two.strips[0], 4);
    two.faces.clear();
    two.ensureFaces();
    EXPECT_EQ(facesOf(two).size(), 2u);
    for (const face& f : two.faces) // the strip gives back both triangles with their winding
    {
        const bool first = (f[0] == 0 && f[1] == 1 && f[2] == 2) || (f[0] == 1 && f[1] == 2 && f[2] == 0) ||
                           (f[0] == 2 && f[1] == 0 && f[2] == 1);
        const bool second = (f[0] == 2 && f[1] == 1 && f[2] == 3) || (f[0] == 1 && f[1] == 3 && f[2] == 2) ||
                            (f[0] == 3 && f[1] == 2 && f[2] == 1);
        EXPECT_TRUE(first || second);
    }
}

TEST(triangleWorkMeshNormals, medianEdgeLength)
{
    // Two faces sample one (three edges 3, 4 and 5 each): the middle length.
    triangleWorkMesh two = meshOf({P3(0, 0, 0), P3(3, 0, 0), P3(0, 4, 0), P3(10, 0, 0), P3(13, 0, 0), P3(10, 4, 0)},
                                  {{{0, 1, 2}}, {{3, 4, 5}}});
    EXPECT_FLOAT_EQ(two.medianEdgeLength(), 4.0f);
    triangleWorkMesh single = meshOf({P3(0, 0, 0), P3(3, 0, 0), P3(0, 4, 0)}, {{{0, 1, 2}}});
    EXPECT_FLOAT_EQ(single.medianEdgeLength(), 4.0f);
    EXPECT_EQ(triangleWorkMesh().medianEdgeLength(), 0.0f);

    // 10,000 faces: 333 drawn with the member's own state from where it stands.
    std::vector<P3> points;
    std::vector<face> faces;
    for (int i = 0; i < 10000; ++i)
    {
        const std::int32_t b = std::int32_t(points.size());
        const float s = 1.0f + float(i % 100) / 100.0f; // edges s, s and s * sqrt(2)
        points.insert(points.end(), {P3(0, 0, float(i)), P3(s, 0, float(i)), P3(0, s, float(i))});
        faces.push_back({{b, b + 1, b + 2}});
    }
    triangleWorkMesh big = meshOf(points, faces);
    medianEdgeLengthRandom().reset();
    lcgState copy;
    std::vector<float> lengths;
    for (int k = 0; k < 333; ++k)
    {
        const face& f = faces[copy.next() % 10000u];
        for (int e = 0; e < 3; ++e)
            lengths.push_back((points[std::size_t(f[e])] - points[std::size_t(f[(e + 1) % 3])]).squaredLength());
    }
    std::sort(lengths.begin(), lengths.end());
    ASSERT_EQ(lengths.size(), 999u);
    EXPECT_FLOAT_EQ(big.medianEdgeLength(), std::sqrt(lengths[499]));
    EXPECT_EQ(medianEdgeLengthRandom().next(), copy.next()) << "exactly 333 draws were taken";
}

TEST(triangleWorkMeshNormals, vertexNormalsFromFacesKeepLoadedOnes)
{
    triangleWorkMesh m = meshOf({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(7, 7, 7)}, {{{0, 1, 2}}});
    m.computeVertexNormals();
    ASSERT_EQ(m.normals.size(), 4u);
    expectNear(m.normals[0], P3(0, 0, 1));
    expectNear(m.normals[3], P3(1, 0, 0)); // an isolated vertex
    m.normals[0] = P3(0, 1, 0);
    m.computeVertexNormals();
    expectNear(m.normals[0], P3(0, 1, 0));
}

TEST(triangleWorkMeshNormals, pointSetNormals)
{
    std::vector<P3> grid;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            grid.emplace_back(float(x), float(y), 0.1f * float(x)); // a tilted plane
    triangleWorkMesh plane = meshOf(grid, {});
    plane.computeVertexNormals();
    const P3 expected = P3(-0.1f, 0.0f, 1.0f) * (1.0f / std::sqrt(1.01f));
    for (const P3& n : plane.normals)
        expectNear(n, expected);

    triangleWorkMesh three = meshOf({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {});
    testing::internal::CaptureStdout();
    three.computeVertexNormals();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "Warning: not enough points for vertex 0\nWarning: not enough points for vertex 1\n"
                       "Warning: not enough points for vertex 2\n");
    for (const P3& n : three.normals)
        expectNear(n, P3(0, 0, 1));
}

TEST(lcgState, threadsDrawingAtOnceShareOneSequence)
{
    lcgState shared, reference;
    std::vector<std::uint32_t> first, second;
    std::thread a([&] {
        for (int i = 0; i < 20000; ++i)
            first.push_back(shared.next());
    });
    std::thread b([&] {
        for (int i = 0; i < 20000; ++i)
            second.push_back(shared.next());
    });
    a.join();
    b.join();
    std::vector<std::uint32_t> all = first, expected;
    all.insert(all.end(), second.begin(), second.end());
    for (int i = 0; i < 40000; ++i)
        expected.push_back(reference.next());
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected) << "no draw lost or repeated";
    shared.reset();
    EXPECT_EQ(shared.next(), 1013904223u);
}

TEST(triangleWorkMeshLoaders, transformedArraysAndWriteBack)
{
    editMeshNode n;
    roveze_test::addTriangles(n, {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 1, 0)}, {{0, 1, 2}, {1, 3, 2}});
    n.checkState();
    n.getEditMesh().deleteFace(0);
    RIR::MATH::matrix4<float> shift;
    shift.setIdentity();
    shift[3][0] = 10.0f; // row-vector translation (element 12)
    triangleWorkMesh moved;
    ASSERT_TRUE(loadTransformedFromMeshInterface(&n, &moved, shift));
    EXPECT_EQ(moved.vertices[3].x, 11.0f);
    EXPECT_EQ(moved.faces.size(), 1u);

    triangleWorkMesh plain;
    plain.loadPositionsAndFaces(n);
    EXPECT_EQ(plain.vertices.size(), 4u);
    EXPECT_EQ(facesOf(plain), (std::vector<std::vector<std::int32_t>>{{1, 3, 2}}));

    // A face naming a vertex that does not exist is left out by every loader.
    editMeshNode beyond;
    roveze_test::addTriangles(beyond, {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}, {0, 1, 7}});
    triangleWorkMesh whole, positions0;
    ASSERT_TRUE(loadFromMeshInterface(&beyond, &whole));
    positions0.loadPositionsAndFaces(beyond);
    EXPECT_EQ(facesOf(whole), (std::vector<std::vector<std::int32_t>>{{0, 1, 2}}));
    EXPECT_EQ(facesOf(positions0), (std::vector<std::vector<std::int32_t>>{{0, 1, 2}}));

    std::vector<P3> positions;
    std::vector<std::uint32_t> indices;
    plain.faces.push_back({{0, 1, 1}}); // degenerate: dropped at write-back
    plain.faces.push_back({{0, 1, 2}});
    plain.storeToArrays(positions, indices);
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{1, 3, 2, 0, 1, 1, 0, 1, 2}));
    triangleWorkMesh again;
    indices.push_back(7); // an incomplete triple is ignored
    again.loadFromArrays(positions, indices);
    EXPECT_EQ(again.faces.size(), 3u);

    struct row
    {
        unsigned firstSelected;
        std::vector<bool> selected;
    } rows[] = {{0, {true, true}}, {2, {false, true}}, {0xFFFFFFFFu, {false, false}}};
    for (const row& r : rows)
    {
        editMeshNode target;
        ASSERT_TRUE(again.writeToMeshInterface(&target, r.firstSelected));
        ASSERT_EQ(target.fn(), 2u) << "the degenerate face is dropped";
        EXPECT_EQ(target.vn(), 4u);
        for (unsigned f = 0; f < 2; ++f)
            EXPECT_EQ(target.isFaceSelected(f), r.selected[f]) << r.firstSelected << " face " << f;
    }
    EXPECT_FALSE(again.writeToMeshInterface(nullptr, 0));
}

TEST(TriangleWorkMesh, WriteBackWithMoreVerticesAndFacesGivesTheAppendedMesh)
{
    using RIR::MESH::POSTPROCESSING::triMesh;
    const triangleWorkMesh mesh = meshOf({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 1, 0)}, {{{0, 1, 2}}, {{1, 3, 2}}});
    const std::vector<P3> moreVertices{P3(2, 0, 0), P3(2, 1, 0)};
    const std::vector<face> moreFaces{{{1, 4, 3}}, {{4, 4, 5}}, {{4, 5, 3}}}; // the second one is dropped
    for (unsigned firstSelected : {0u, 1u, 3u, 0xFFFFFFFFu})
    {
        triangleWorkMesh appended = mesh;
        appended.vertices.insert(appended.vertices.end(), moreVertices.begin(), moreVertices.end());
        appended.faces.insert(appended.faces.end(), moreFaces.begin(), moreFaces.end());
        triMesh expected, fresh, used;
        ASSERT_TRUE(appended.writeToMeshInterface(&expected, firstSelected));
        // A target that held a larger coloured mesh keeps none of it.
        for (int i = 0; i < 9; ++i)
            used.addVertex(P3(float(i), 5, 5));
        used.addTriFace(0, 1, 2);
        used.addTriFace(3, 4, 5);
        used.addTriFace(6, 7, 8);
        used.getVertexColorVector().assign(9, RIR::CORE::color());
        used.computeFaceFlags();
        used.selectFace(2);
        ASSERT_TRUE(mesh.writeToMeshInterface(&fresh, firstSelected, moreVertices, moreFaces));
        ASSERT_TRUE(mesh.writeToMeshInterface(&used, firstSelected, moreVertices, moreFaces));
        for (const triMesh* out : {&fresh, &used})
        {
            EXPECT_EQ(out->getVertexPositionVector(), expected.getVertexPositionVector()) << firstSelected;
            EXPECT_EQ(out->getFaceIndexVector(), expected.getFaceIndexVector()) << firstSelected;
            EXPECT_EQ(out->getVertexNormalVector(), expected.getVertexNormalVector()) << firstSelected;
            EXPECT_FALSE(out->hasVC());
            ASSERT_EQ(out->fn(), 4u);
            for (unsigned f = 0; f < out->fn(); ++f)
                EXPECT_EQ(out->isFaceSelected(f), expected.isFaceSelected(f)) << firstSelected << " face " << f;
        }
    }
}
