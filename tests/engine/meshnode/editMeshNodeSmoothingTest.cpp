#include "nodeFixtures.h"

#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using RIR::MESH::EDITING::editMeshNode;
using P3 = RIR::MATH::point3<float>;
using Faces = std::vector<std::vector<unsigned>>;

namespace
{

void build(editMeshNode& n, const std::vector<P3>& points, const Faces& faces)
{
    for (const P3& p : points)
        n.addVertex(p);
    for (const std::vector<unsigned>& f : faces)
    {
        if (f.size() == 3)
            n.addTriFace(f[0], f[1], f[2]);
        else
            n.addQuadFace(f[0], f[1], f[2], f[3]);
    }
    n.checkState();
    n.computeNormals();
}

struct smoothingCase
{
    const char* name;
    std::vector<P3> points;
    Faces faces;
    unsigned iterations;
    std::vector<P3> expected;
};

void run(const smoothingCase& c, const std::function<void(editMeshNode&, unsigned)>& smooth)
{
    editMeshNode n;
    build(n, c.points, c.faces);
    smooth(n, c.iterations);
    ASSERT_EQ(n.vn(), c.expected.size()) << c.name;
    for (unsigned v = 0; v < n.vn(); ++v)
    {
        EXPECT_NEAR(n.vPos(v).x, c.expected[v].x, 1e-5f) << c.name << " vertex " << v;
        EXPECT_NEAR(n.vPos(v).y, c.expected[v].y, 1e-5f) << c.name << " vertex " << v;
        EXPECT_NEAR(n.vPos(v).z, c.expected[v].z, 1e-5f) << c.name << " vertex " << v;
    }
}

// Four points of a square (the last one lifted) and a fifth one above them.
const std::vector<P3> square = {P3(0, 0, 0), P3(4, 0, 0), P3(4, 4, 0), P3(0, 4, 2), P3(2, 6, 1)};

} // namespace

TEST(editMeshNodeSmoothing, plainSmoothingAveragesOverTheFaceSides)
{
    const smoothingCase cases[] = {
        {"a lone triangle collapses to its centroid",
         {P3(0, 0, 0), P3(3, 0, 0), P3(0, 6, 3)},
         {{0, 1, 2}},
         1,
         {P3(1, 2, 1), P3(1, 2, 1), P3(1, 2, 1)}},
        // Vertex 0 counts itself, 1 and 3 once and 2 twice (once per face): (0+4+8+0, 0+0+8+4) / 5.
        {"the shared side counts once per face",
         {P3(0, 0, 0), P3(4, 0, 0), P3(4, 4, 0), P3(0, 4, 0)},
         {{0, 1, 2}, {0, 2, 3}},
         1,
         {P3(2.4f, 2.4f, 0), P3(8.0f / 3, 4.0f / 3, 0), P3(1.6f, 1.6f, 0), P3(4.0f / 3, 8.0f / 3, 0)}},
        {"a quad, two iterations",
         {P3(0, 0, 0), P3(2, 0, 0), P3(2, 2, 0), P3(0, 2, 0), P3(7, 7, 7)},
         {{0, 1, 2, 3}},
         2,
         // After one: (0,0)->(2/3,2/3), (2,0)->(4/3,2/3), (2,2)->(4/3,4/3), (0,2)->(2/3,4/3); the lone vertex
         // stays.
         {P3(8.0f / 9, 8.0f / 9, 0), P3(10.0f / 9, 8.0f / 9, 0), P3(10.0f / 9, 10.0f / 9, 0),
          P3(8.0f / 9, 10.0f / 9, 0), P3(7, 7, 7)}},
        {"no iteration",
         {P3(0, 0, 0), P3(3, 0, 0), P3(0, 6, 3)},
         {{0, 1, 2}},
         0,
         {P3(0, 0, 0), P3(3, 0, 0), P3(0, 6, 3)}},
    };
    for (const smoothingCase& c : cases)
        run(c, [](editMeshNode& n, unsigned it) { n.laplacianSmoothing(it); });
}

TEST(editMeshNodeSmoothing, plainSmoothingSkipsDeletedFaces)
{
    editMeshNode n;
    build(n, {P3(0, 0, 0), P3(3, 0, 0), P3(0, 6, 3), P3(9, 9, 9)}, {{0, 1, 2}, {1, 3, 2}});
    n.deleteFace(1);
    n.laplacianSmoothing(1);
    EXPECT_EQ(n.vPos(0), P3(1, 2, 1));
    EXPECT_EQ(n.vPos(3), P3(9, 9, 9)) << "a vertex of deleted faces only keeps its place";
}

TEST(editMeshNodeSmoothing, hcSmoothingPullsBackAndCorrects)
{
    const smoothingCase cases[] = {
        // Every side is met once with both ends marked 1: all doubled, so p' = 3/4 p + 1/8 (q + r).
        {"a lone triangle",
         {P3(0, 0, 0), P3(4, 0, 0), P3(0, 4, 0)},
         {{0, 1, 2}},
         1,
         {P3(0.5f, 0.5f, 0), P3(3, 0.5f, 0), P3(0.5f, 3, 0)}},
        // Faces in this order mark vertices 0 and 2 with 2, so no side is doubled.
        {"two triangles, no side doubled",
         {square[0], square[1], square[2], square[3]},
         {{0, 2, 3}, {0, 1, 2}},
         1,
         {P3(0.75f, 0.75f, 0.125f), P3(3, 1, 0.25f), P3(3.25f, 3.25f, 0.125f), P3(1, 3, 1.25f)}},
        // Marks 2, 1, 1, 1, 1: the sides among 1 to 4 are doubled, those of vertex 0 not.
        {"three triangles, some sides doubled",
         square,
         {{0, 2, 3}, {0, 1, 2}, {3, 2, 4}},
         1,
         {P3(0.9904762f, 1.5333333f, 0.2857143f), P3(2.9f, 1.4333333f, 0.4166667f),
          P3(3.3380952f, 3.7666667f, 0.2071429f), P3(0.8428571f, 3.5857143f, 1.4642857f),
          P3(2.0142857f, 4.7f, 0.8214286f)}},
        {"a vertex without a live face stays",
         {P3(0, 0, 0), P3(4, 0, 0), P3(0, 4, 0), P3(5, 5, 5)},
         {{0, 1, 2}},
         1,
         {P3(0.5f, 0.5f, 0), P3(3, 0.5f, 0), P3(0.5f, 3, 0), P3(5, 5, 5)}},
    };
    for (const smoothingCase& c : cases)
        run(c, [](editMeshNode& n, unsigned it) { n.hCLaplacianSmoothing(it); });
}

TEST(editMeshNodeSmoothing, derivedDataIsMadeAgainAlsoWithoutIterations)
{
    for (int hc = 0; hc < 2; ++hc)
        for (unsigned iterations : {0u, 1u})
        {
            editMeshNode n;
            roveze_test::triangleGrid(n, 3, 3);
            n.vPos(5) = P3(1, 1, 2);
            // Stale derived data: a wrong box, wrong normals claimed current, a tree.
            n.boxRef.setValue(RIR::MATH::axisAlignedBox3<float>(P3(-9, -9, -9), P3(9, 9, 9)));
            n.computeVABBTree(4);
            n.vNor(5) = P3(0, 0, 0);
            n.setVertexNormalsAreUpdated(true);
            const P3 before = n.vPos(6);
            if (hc)
                n.hCLaplacianSmoothing(iterations);
            else
                n.laplacianSmoothing(iterations);
            const char* name = hc ? "hc" : "plain";
            if (iterations == 0)
                EXPECT_EQ(n.vPos(6), before) << name;
            else
                EXPECT_NE(n.vPos(6), before) << name;
            RIR::MATH::axisAlignedBox3<float> box;
            for (unsigned v = 0; v < n.vn(); ++v)
                box.add(n.vPos(v));
            EXPECT_EQ(n.computedBoundingBoxRef(false), box) << name;
            EXPECT_FALSE(n.hasVertexSpatial()) << name;
            EXPECT_TRUE(n.hasVN()) << name;
            EXPECT_NEAR(n.vNor(5).length(), 1.0f, 1e-5f) << name << ": the normals are recomputed";
        }
}
