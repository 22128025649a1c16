#include "engine/editing/modifiers/advancingFront.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

using RIR::MESH::EDITING::UTILS::afront;
using P3 = RIR::MATH::point3<float>;
using Tri = RIR::MATH::point3<int>;

namespace
{
// Runs the fill inside a fresh working directory, where its diagnostic file goes.
class advancingFront : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(folder.path().c_str()), 0);
    }
    void TearDown() override { EXPECT_EQ(chdir(previous), 0); }

    void fill(const std::vector<P3>& loop)
    {
        afront(loop, std::vector<P3>(loop.size(), P3(0, 0, 2)), vertices, triangles);
        ASSERT_GE(vertices.size(), loop.size());
        for (std::size_t i = 0; i < loop.size(); ++i)
            EXPECT_EQ(vertices[i], loop[i]) << i;
    }

    unsigned diagnosticLines(char kind) const
    {
        const std::string text = roveze_test::readBytes(folder.file("afront.obj"));
        unsigned lines = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            lines += (i == 0 || text[i - 1] == '\n') && text[i] == kind;
        return lines;
    }

    roveze_test::tempFolder folder;
    char previous[4096] = {};
    std::vector<P3> vertices;
    std::vector<Tri> triangles;
};

bool same(const Tri& t, int a, int b, int c)
{
    return t.x == a && t.y == b && t.z == c;
}
} // namespace

TEST_F(advancingFront, triangleTurningWithTheNormalsIsOneFace)
{
    // Clockwise seen from +z.
    fill({P3(0, 0, 0), P3(0, 1, 0), P3(1, 0, 0)});
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_TRUE(same(triangles[0], 0, 1, 2));
    EXPECT_EQ(vertices.size(), 3u);
    EXPECT_EQ(diagnosticLines('v'), 3u);
    EXPECT_EQ(diagnosticLines('f'), 1u);
}

TEST_F(advancingFront, clockwiseSquareClosesInTwoFaces)
{
    fill({P3(0, 0, 0), P3(0, 1, 0), P3(1, 1, 0), P3(1, 0, 0)});
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_TRUE(same(triangles[0], 0, 1, 2));
    const Tri& t = triangles[1];
    EXPECT_EQ(t.x + t.y + t.z, 0 + 2 + 3);
    EXPECT_TRUE(t.x != 1 && t.y != 1 && t.z != 1);
    EXPECT_EQ(vertices.size(), 4u);
}

TEST_F(advancingFront, counterClockwiseSquareMakesNothingAndEnds)
{
    fill({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0)});
    EXPECT_TRUE(triangles.empty());
    EXPECT_EQ(vertices.size(), 4u);
    EXPECT_EQ(diagnosticLines('v'), 4u);
}

TEST_F(advancingFront, hexagonStartsWithABisectorVertexAtItsCentre)
{
    std::vector<P3> hexagon;
    for (int i = 0; i < 6; ++i)
    {
        // Clockwise seen from +z, side 1, centred at (5, 5).
        const float t = -6.2831853f * float(i) / 6.0f;
        hexagon.emplace_back(5.0f + std::cos(t), 5.0f + std::sin(t), 0.0f);
    }
    fill(hexagon);
    ASSERT_GE(vertices.size(), 7u);
    EXPECT_NEAR(vertices[6].x, 5.0f, 1e-5f);
    EXPECT_NEAR(vertices[6].y, 5.0f, 1e-5f);
    // The corners measure 120 up to rounding: the start is one of the smallest.
    ASSERT_GE(triangles.size(), 2u);
    const int v = triangles[0].y;
    EXPECT_TRUE(same(triangles[0], (v + 5) % 6, v, 6));
    EXPECT_TRUE(same(triangles[1], 6, v, (v + 1) % 6));
    // The new vertex has generation 1: the five boundary corners are all closed first.
    for (std::size_t i = 2; i < triangles.size(); ++i)
        EXPECT_EQ(triangles[i].x == 6 || triangles[i].y == 6 || triangles[i].z == 6, true) << i;
}

TEST_F(advancingFront, twoPointsMakeNoFace)
{
    fill({P3(0, 0, 0), P3(1, 0, 0)});
    EXPECT_TRUE(triangles.empty());
    EXPECT_EQ(diagnosticLines('v'), 2u);
    EXPECT_EQ(diagnosticLines('f'), 0u);
}

TEST_F(advancingFront, aFrontThatNeverClosesStopsAtItsStepBound)
{
    // A zero normal measures every corner against it (360 minus the opening): a flat square's
    // corners of 270 fall outside every rule, a long thin loop's straight corners take the
    // perpendicular rule over and over; both end.
    std::vector<P3> line;
    for (int i = 0; i < 8; ++i)
        line.emplace_back(float(i), 0.0f, 0.0f);
    for (int i = 7; i >= 0; --i)
        line.emplace_back(float(i), 0.001f, 0.0f);
    afront(line, std::vector<P3>(line.size(), P3(0, 0, 0)), vertices, triangles);
    EXPECT_GE(vertices.size(), line.size());
    EXPECT_LE(vertices.size(), line.size() + 16u * 16u + 10000u);
}
