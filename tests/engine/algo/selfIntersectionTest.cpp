#include "algoFixtures.h"

#include "engine/algo/selfIntersection.h"

#include <gtest/gtest.h>

using namespace RIR::MESH::ALGO;
using roveze_test::editMeshNode;
using roveze_test::P3;
using roveze_test::positionsOf;

namespace
{

// Two lone triangles crossing each other.
void crossingPair(editMeshNode& n)
{
    roveze_test::addTriangles(n, {P3(-2, -1, 0), P3(2, -1, 0), P3(0, 2, 0), P3(0, 0, -1), P3(0, 0.5f, 1), P3(0, -0.5f, 1)},
                              {{0, 1, 2}, {3, 4, 5}});
}

} // namespace

TEST(selfIntersection, closedSphereIsLeftAsItIs)
{
    editMeshNode in, out;
    roveze_test::addShape(in, roveze_test::sphereShape(1.0f, 2));
    roveze_test::progressLog log;
    EXPECT_EQ(CLEANING::computeRemoveSelfIntersaction(in, out, 5, 2, &log), 0u);
    EXPECT_EQ(log.values, (std::vector<float>{1.0f, 100.0f}));
    EXPECT_EQ(positionsOf(out), positionsOf(in));
    EXPECT_EQ(out.fn(), in.fn());
}

TEST(selfIntersection, lonePairsAndRingCounts)
{
    struct
    {
        unsigned passes, rings, result;
    } cases[] = {{1, 1, 2}, {4, 1, 2}, {3, 0, 2}, {0, 1, 0}};
    for (const auto& c : cases)
    {
        editMeshNode in, out;
        crossingPair(in);
        EXPECT_EQ(computeRemoveSelfIntersaction(in, out, c.passes, c.rings, nullptr), c.result) << c.passes;
        // Every vertex of a lone triangle is on the border: nothing moves.
        EXPECT_EQ(positionsOf(out), positionsOf(in));
        EXPECT_EQ(out.fn(), 2u);
    }
}

TEST(selfIntersection, relaxesTheSurfaceRoundACrossing)
{
    // A lone triangle pierces the sphere: with one ring the sphere's vertices on the crossing faces move
    // (inwards: the sphere is convex), far ones and the triangle's stay.
    editMeshNode in;
    roveze_test::addShape(in, roveze_test::sphereShape(1.0f, 2));
    const unsigned sphereVertices = in.vn();
    roveze_test::addTriangles(in, {P3(0.7f, -0.1f, -0.1f), P3(1.5f, 0.1f, -0.1f), P3(1.1f, 0, 0.2f)}, {{0, 1, 2}});
    editMeshNode out;
    const unsigned entries = computeRemoveSelfIntersaction(in, out, 1, 1, nullptr);
    EXPECT_GE(entries, 2u);
    ASSERT_EQ(out.vn(), in.vn());
    unsigned moved = 0;
    for (unsigned v = 0; v < sphereVertices; ++v)
        if (!(out.vPos(v) == in.vPos(v)))
        {
            ++moved;
            EXPECT_LT(out.vPos(v).length(), in.vPos(v).length());
            EXPECT_GT(in.vPos(v).x, 0.3f);
        }
    EXPECT_GT(moved, 0u);
    for (unsigned v = sphereVertices; v < in.vn(); ++v)
        EXPECT_EQ(out.vPos(v), in.vPos(v));
    // Without rings nothing moves and every pass finds the same entries.
    editMeshNode still;
    EXPECT_EQ(computeRemoveSelfIntersaction(in, still, 3, 0, nullptr), entries);
    EXPECT_EQ(positionsOf(still), positionsOf(in));
}
