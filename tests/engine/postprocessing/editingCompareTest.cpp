#include "engine/postprocessing/editing.h"
#include "engine/postprocessing/triMesh.h"
#include "tests/engine/postprocessing/faceGridFixtures.h"

#include <gtest/gtest.h>

using RIR::MESH::POSTPROCESSING::editing;
using roveze_test::moved;
using roveze_test::P3;
using roveze_test::triMesh;

namespace
{

triMesh triangle(const P3& a, const P3& b, const P3& c)
{
    return roveze_test::soup({a, b, c}, {{0, 1, 2}});
}

} // namespace

TEST(EditingDifference, IdenticalScansRemoveEveryFaceAndLeaveTheResultAsPassed)
{
    const triMesh scan = roveze_test::flatGrid(6);
    triMesh result = roveze_test::tetrahedron();
    ASSERT_TRUE(editing::difference(scan, scan, 0.01f, result));
    EXPECT_EQ(result.fn(), 4u);
    triMesh kept = roveze_test::tetrahedron(), removed;
    ASSERT_TRUE(editing::difference(scan, scan, 0.01f, true, 1.5f, kept, true, removed, true));
    EXPECT_EQ(kept.fn(), 4u);
    EXPECT_EQ(removed.fn(), scan.fn());
    EXPECT_EQ(removed.vn(), scan.vn());
}

TEST(EditingDifference, DisjointScansKeepEveryFaceAndDoNotIntersect)
{
    triMesh first = roveze_test::flatGrid(3);
    triMesh second = moved(roveze_test::flatGrid(3), P3(20, 0, 0));
    triMesh result;
    ASSERT_TRUE(editing::difference(first, second, 5.0f, result));
    EXPECT_EQ(result.fn(), first.fn());
    triMesh sized;
    ASSERT_TRUE(editing::difference(first, second, 5.0f, 2.0f, sized));
    EXPECT_EQ(sized.fn(), first.fn());
    unsigned count = 7;
    EXPECT_FALSE(editing::computeTriangleIntersect(&first, &second, count, 2.0f, nullptr));
    EXPECT_EQ(count, 0u);
}

TEST(EditingDifference, DistanceTestAndSharedCells)
{
    // Centres (1, 1, 0) and (3, 1, 0), exactly 2 apart, in one cell; a third face far off in that cell.
    triMesh first = roveze_test::soup({P3(0, 0, 0), P3(3, 0, 0), P3(0, 3, 0), P3(40, 0, 0), P3(43, 0, 0), P3(40, 3, 0)},
                                      {{0, 1, 2}, {3, 4, 5}});
    const triMesh second = triangle(P3(2, 0, 0), P3(5, 0, 0), P3(2, 3, 0));
    struct
    {
        float threshold;
        bool testDistance;
        unsigned kept;
    } cases[] = {{2.0f, true, 2}, {2.0001f, true, 1}, {0.5f, false, 0}};
    for (const auto& c : cases)
    {
        triMesh kept, removed;
        ASSERT_TRUE(editing::difference(first, second, c.threshold, c.testDistance, 1000.0f, kept, true, removed, true));
        EXPECT_EQ(kept.fn(), c.kept) << c.threshold;
        EXPECT_EQ(removed.fn(), 2 - c.kept) << c.threshold;
    }
    // In cells of size 10 the far face shares no cell with the second scan and stays.
    triMesh kept, removed;
    ASSERT_TRUE(editing::difference(first, second, 0.5f, false, 10.0f, kept, true, removed, false));
    EXPECT_EQ(kept.fn(), 1u);
    EXPECT_EQ(kept.vPos(0), P3(40, 0, 0));
    EXPECT_EQ(removed.fn(), 0u);
    // A cell size that cannot make a grid writes nothing.
    EXPECT_FALSE(editing::difference(first, second, 0.5f, false, 0.0f, kept, true, removed, true));
    EXPECT_EQ(kept.fn(), 1u);
}

TEST(EditingTriangleIntersect, PairsPerSharedCell)
{
    // A flat triangle and a vertical one crossing it, both spanning x 0..2: in cells of size 1 (two
    // along x, flat scans included) the pair is reported once per shared cell.
    triMesh flat = triangle(P3(0, -1, 0), P3(2, -1, 0), P3(1, 1, 0));
    triMesh upright = triangle(P3(0, 0, -1), P3(2, 0, -1), P3(1, 0, 1));
    std::vector<unsigned> a, b;
    unsigned count = 0;
    ASSERT_TRUE(editing::computeTriangleIntersect(&flat, &upright, count, a, b, 1.0f, nullptr));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(a, (std::vector<unsigned>{0, 0}));
    EXPECT_EQ(b, (std::vector<unsigned>{0, 0}));
    ASSERT_TRUE(editing::computeTriangleIntersect(&flat, &upright, count, 100.0f, nullptr));
    EXPECT_EQ(count, 1u);
    // Flat input alone still gets a grid: two coplanar overlapping faces meet.
    triMesh flat2 = triangle(P3(0.5f, -1, 0), P3(2.5f, -1, 0), P3(1.5f, 1, 0));
    ASSERT_TRUE(editing::computeTriangleIntersect(&flat, &flat2, count, 100.0f, nullptr));
    EXPECT_EQ(count, 1u);
    // A null mesh or an unusable cell size: false, count 0, lists untouched.
    EXPECT_FALSE(editing::computeTriangleIntersect(nullptr, &upright, count, a, b, 1.0f, nullptr));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(editing::computeTriangleIntersect(&flat, &upright, count, a, b, -1.0f, nullptr));
    EXPECT_EQ(a.size(), 2u);
}

TEST(EditingDistance, ForwardsToTheMeasurement)
{
    const triMesh from = roveze_test::flatGrid(2);
    triMesh to = moved(roveze_test::flatGrid(2), P3(0, 0, 0.5f));
    std::vector<float> d;
    ASSERT_TRUE(editing::computeDistance(&from, &to, 10.0f, d, nullptr));
    ASSERT_EQ(d.size(), from.vn());
    EXPECT_NEAR(d[4], 0.5f, 1e-5f);
    std::vector<float> s;
    ASSERT_TRUE(editing::computeSignedDistance(&from, &to, false, 10.0f, s, nullptr));
    EXPECT_NEAR(std::abs(s[4]), 0.5f, 1e-5f);
    EXPECT_FALSE(editing::computeDistance(nullptr, &to, 10.0f, d, nullptr));
}
