#include "algoFixtures.h"

#include "engine/algo/holeLoops.h"

#include <gtest/gtest.h>

using namespace RIR::MESH::ALGO;
using roveze_test::editMeshNode;
using roveze_test::P3;
using roveze_test::Tris;

namespace
{

std::vector<P3> points(unsigned n)
{
    std::vector<P3> out;
    for (unsigned i = 0; i < n; ++i)
        out.emplace_back(float(i), float((i * i) % 7), float(i % 3));
    return out;
}

} // namespace

TEST(holeLoops, table)
{
    struct row
    {
        const char* name;
        unsigned vertices;
        Tris faces;
        bool traced;
        std::vector<holeLoop> loops;
    } rows[] = {
        {"closed tetrahedron", 4, {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}}, true, {}},
        {"one triangle", 3, {{0, 1, 2}}, true, {{0, 1, 2}}},
        {"a square", 4, {{0, 1, 2}, {0, 2, 3}}, true, {{0, 1, 2, 3}}},
        // A square and a triangle touching at vertex 3 only: the border passes 3 twice.
        {"touching at one vertex", 6, {{0, 1, 3}, {0, 3, 5}, {3, 2, 4}}, true, {{0, 1, 3, 5}, {2, 4, 3}}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        editMeshNode n;
        roveze_test::addTriangles(n, points(r.vertices), r.faces);
        std::vector<holeLoop> loops;
        std::vector<std::pair<unsigned, unsigned>> runEnds{{7, 7}};
        EXPECT_EQ(computeHoleFillingFindHole(n, {}, loops, runEnds), r.traced);
        EXPECT_EQ(loops, r.loops);
        EXPECT_EQ(runEnds.size(), 1u) << "no flag set: run ends untouched";
    }
}

TEST(holeLoops, sizesLargestFirstWithProgress)
{
    editMeshNode n;
    roveze_test::addGridWithBlocks(n, 200, 250, {{10, 10, 3}}); // outer 900, hole 12
    roveze_test::progressLog log;
    std::vector<unsigned> sizes{1, 2, 3};
    ASSERT_TRUE(computeHoleFillingFindHoleDimension(n, sizes, &log));
    EXPECT_EQ(sizes, (std::vector<unsigned>{900, 12}));
    EXPECT_EQ(log.values, (std::vector<float>{1.0f, 100.0f}));

    editMeshNode closed;
    roveze_test::addTriangles(closed, points(4), {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}});
    roveze_test::progressLog closedLog;
    ASSERT_TRUE(computeHoleFillingFindHoleDimension(closed, sizes, &closedLog));
    EXPECT_TRUE(sizes.empty());
    EXPECT_EQ(closedLog.values, (std::vector<float>{1.0f, 100.0f}));
}

TEST(holeLoops, sameDirectionEdgeFailsNamingTheVertex)
{
    editMeshNode n;
    roveze_test::addTriangles(n, points(4), {{0, 1, 2}, {0, 1, 3}});
    std::vector<unsigned> sizes{5};
    roveze_test::progressLog log;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(computeHoleFillingFindHoleDimension(n, sizes, &log));
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sizes, (std::vector<unsigned>{5}));
    EXPECT_EQ(log.values, (std::vector<float>{1.0f}));
    EXPECT_NE(message.find("Couldn't find an edge out of vert 0"), std::string::npos) << message;
}

TEST(holeLoops, leftOutRunAndItsEnds)
{
    editMeshNode n;
    // A fan of 8 triangles round vertex 8 whose rim 0..7 is the only loop.
    Tris faces;
    for (unsigned i = 0; i < 8; ++i)
        faces.push_back({8, i, (i + 1) % 8});
    roveze_test::addTriangles(n, points(9), faces);
    std::vector<holeLoop> loops;
    std::vector<std::pair<unsigned, unsigned>> runEnds;
    ASSERT_TRUE(computeHoleFillingFindHole(n, {0, 0, 0, 1, 1, 1, 0, 0}, loops, runEnds));
    EXPECT_EQ(loops, (std::vector<holeLoop>{{0, 1, 2, 6, 7}}));
    EXPECT_EQ(runEnds, (std::vector<std::pair<unsigned, unsigned>>{{5, 3}}));
}
