#include "algoFixtures.h"
#include "tests/engine/io/progressLog.h"

#include "engine/algo/components.h"

#include <gtest/gtest.h>

#include <algorithm>

using RIR::MESH::EDITING::editMeshNode;
using roveze_test::P3;

namespace
{
using lists = std::vector<std::vector<unsigned>>;

void twoCubes(editMeshNode& n)
{
    roveze_test::addShape(n, roveze_test::cubeShape());
    roveze_test::addShape(n, roveze_test::cubeShape(), P3(3, 0, 0));
}

// Every face's normal points away from the centre of its own cube.
void expectOutward(const editMeshNode& n)
{
    for (unsigned f = 0; f < n.fn(); ++f)
    {
        const P3& a = n.vPos(n.fV(f, 0));
        const P3& b = n.vPos(n.fV(f, 1));
        const P3& c = n.vPos(n.fV(f, 2));
        const P3 centroid = (a + b + c) * (1.0f / 3.0f);
        const P3 centre(centroid.x < 2 ? 0.5f : 3.5f, 0.5f, 0.5f);
        EXPECT_GT((b - a).cross(c - a) * (centroid - centre), 0.0f) << "face " << f;
    }
}
} // namespace

TEST(connectedComponents, wholeMeshSubsetsAndAppending)
{
    editMeshNode n;
    twoCubes(n);
    lists components = {{77}};
    EXPECT_EQ(RIR::MESH::ALGO::computeConnectedComponents(n, components), 2u);
    ASSERT_EQ(components.size(), 3u);
    EXPECT_EQ(components[0], std::vector<unsigned>{77});
    EXPECT_EQ(components[1].front(), 0u);
    EXPECT_EQ(components[2].front(), 12u);
    EXPECT_EQ(components[1].size(), 12u);
    EXPECT_EQ(components[2].size(), 12u);

    // The faces of the second cube, listed out of order, and a few faces of the first.
    const std::vector<unsigned> listed = {20, 13, 23, 12, 14, 15, 16, 17, 18, 19, 21, 22, 0, 1};
    lists subset;
    EXPECT_EQ(RIR::MESH::ALGO::computeConnectedComponents(n, listed, subset), 2u);
    ASSERT_EQ(subset.size(), 2u);
    EXPECT_EQ(subset[0].front(), 20u);
    EXPECT_EQ(subset[0].size(), 12u);
    EXPECT_EQ(subset[1].front(), 0u);
    for (const std::vector<unsigned>& c : subset)
        for (unsigned f : c)
            EXPECT_NE(std::find(listed.begin(), listed.end(), f), listed.end()) << f;

    lists untouched = {{5}};
    EXPECT_EQ(RIR::MESH::ALGO::computeConnectedComponents(n, std::vector<unsigned>{}, untouched), 0u);
    EXPECT_EQ(RIR::MESH::ALGO::computeConnectedComponents(n, std::vector<unsigned>{3, 24}, untouched), 0u);
    editMeshNode empty;
    EXPECT_EQ(RIR::MESH::ALGO::computeConnectedComponents(empty, untouched), 0u);
    EXPECT_EQ(untouched, lists{{5}});
}

TEST(orientation, flippedCubeFacesComeOutOutward)
{
    editMeshNode n;
    twoCubes(n);
    for (unsigned f : {0u, 3u, 7u, 12u, 13u, 14u, 15u, 16u, 17u, 18u, 19u, 20u, 21u, 22u, 23u})
        std::swap(n.fV(f, 1), n.fV(f, 2));
    editMeshNode out;
    roveze_test::progressLog progress;
    RIR::MESH::ALGO::computeOrient(n, out, &progress);
    EXPECT_EQ(progress.values, (std::vector<float>{1, 100}));
    ASSERT_EQ(out.fn(), 24u);
    ASSERT_EQ(out.vn(), 16u);
    expectOutward(out);
    EXPECT_EQ(out.getSelFn(), 0u);
    // In place.
    RIR::MESH::ALGO::computeOrient(n, n, nullptr);
    ASSERT_EQ(n.fn(), 24u);
    expectOutward(n);
}

TEST(orientation, componentsAreTurnedOnTheirOwn)
{
    struct triangleCase
    {
        const char* name;
        std::vector<P3> points;
        std::vector<std::array<unsigned, 3>> triangles;
        std::vector<std::array<unsigned, 3>> expected;
    };
    const triangleCase cases[] = {
        {"negative x area flips", {P3(0, 0, 0), P3(0, 0, 1), P3(0, 1, 0)}, {{0, 1, 2}}, {{0, 2, 1}}},
        {"positive x area stays", {P3(0, 0, 0), P3(0, 1, 0), P3(0, 0, 1)}, {{0, 1, 2}}, {{0, 1, 2}}},
        {"zero x area stays", {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}}, {{0, 1, 2}}},
        // The first is judged at its vertex 1 and flips; the second at the shared vertex 0, where
        // both faces' x areas cancel, and stays.
        {"faces sharing a vertex only",
         {P3(0, 0, 0), P3(1, 0, 1), P3(1, 1, 0), P3(-1, -1, 0), P3(-1, 0, 1)},
         {{0, 1, 2}, {0, 4, 3}},
         {{0, 2, 1}, {0, 4, 3}}},
    };
    for (const triangleCase& c : cases)
    {
        editMeshNode n;
        roveze_test::addShape(n, roveze_test::shape{c.points, c.triangles});
        editMeshNode out;
        RIR::MESH::ALGO::computeOrient(n, out, nullptr);
        ASSERT_EQ(out.fn(), c.expected.size()) << c.name;
        for (unsigned f = 0; f < out.fn(); ++f)
            EXPECT_EQ((std::array<unsigned, 3>{out.fV(f, 0), out.fV(f, 1), out.fV(f, 2)}), c.expected[f]) << c.name;
    }
}
