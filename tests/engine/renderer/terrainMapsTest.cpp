#include "engine/renderer/terrainMaps.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::CORE::color;
using RIR::MATH::point3;
using RIR::TERRAIN::MAP::colorMap;
using RIR::TERRAIN::MAP::heightMap;
using RIR::TERRAIN::MAP::shadeMap;
using RIR::TERRAIN::MAP::shadowMap;
using P3 = point3<float>;

namespace
{
// A map of the level with height f (x, z) at every sample, geometry computed.
template <class F> heightMap makeHeights(int level, F f)
{
    heightMap m;
    m.set(level, 0.0f);
    for (unsigned int z = 0; z < m.getWidth(); ++z)
        for (unsigned int x = 0; x < m.getWidth(); ++x)
            m.getValue(x, z) = f(float(x), float(z));
    m.compute();
    return m;
}
} // namespace

TEST(heightMap, setBySidesGivesTheTruncatedLevelAndRefusesZeroOrUnequalSides)
{
    struct row
    {
        unsigned int w, h;
        bool ok;
        int level;
        unsigned int side;
    };
    for (const row& r : {row{129, 129, true, 7, 129}, row{100, 100, true, 6, 65}, row{0, 0, false, -1, 0},
                         row{129, 65, false, -1, 0}})
    {
        heightMap m;
        EXPECT_EQ(m.set(r.w, r.h, 2.0f), r.ok) << r.w;
        EXPECT_EQ(m.getLevel(), r.level) << r.w;
        EXPECT_EQ(m.getWidth(), r.side) << r.w;
        if (r.ok)
        {
            EXPECT_EQ(m.getVertexNumber(), r.side * r.side);
            EXPECT_EQ(m.getIndexNumber(), 6 * (r.side - 1) * (r.side - 1));
            EXPECT_EQ(m.getValue(r.side * r.side - 1), 2.0f);
        }
    }
    heightMap m;
    EXPECT_FALSE(m.set(heightMap::MAP_LEVEL_NONE, 1.0f));
}

TEST(heightMap, computeBuildsUpwardTrianglesAndLerpHeightFollowsThePlane)
{
    const heightMap m = makeHeights(3, [](float x, float z) { return 0.5f * x + 0.25f * z; });
    EXPECT_EQ(m.getIndex(0), 0u);
    EXPECT_EQ(m.getIndex(1), 9u);
    EXPECT_EQ(m.getIndex(2), 1u);
    EXPECT_EQ(m.getVertex(2, 3), P3(2.0f, 1.75f, 3.0f));
    const P3 n = m.getNormal(4, 4);
    EXPECT_GT(n.y, 0.0f);
    EXPECT_NEAR(n.length(), 1.0f, 1e-5f);
    for (const auto& xz : {std::pair<float, float>{0.0f, 0.0f}, {2.0f, 3.0f}, {2.3f, 3.6f}, {6.9f, 0.1f}})
    {
        float h = 0.0f;
        ASSERT_TRUE(m.getLerpHeight(xz.first, xz.second, h));
        EXPECT_NEAR(h, 0.5f * xz.first + 0.25f * xz.second, 1e-4f);
    }
    float h = 0.0f;
    EXPECT_FALSE(m.getLerpHeight(8.0f, 1.0f, h));
    EXPECT_FALSE(m.getLerpHeight(1.0f, -0.1f, h));
}

TEST(heightMap, valuesSetFromAnArrayGetTheirGeometryFromCompute)
{
    std::vector<float> values(25, 1.0f);
    values[12] = 3.0f;
    heightMap m;
    ASSERT_TRUE(m.set(values.data(), 5, 5));
    float h = 0.0f;
    EXPECT_FALSE(m.getLerpHeight(2.0f, 2.0f, h));
    m.compute();
    EXPECT_EQ(m.getVertexNumber(), 25u);
    EXPECT_EQ(m.getIndexNumber(), 96u);
    ASSERT_TRUE(m.getLerpHeight(2.0f, 2.0f, h));
    EXPECT_NEAR(h, 3.0f, 1e-5f);
    ASSERT_TRUE(m.set(values.data(), 5, 4));
    m.compute();
    EXPECT_EQ(m.getVertexNumber(), 0u);
}

TEST(colorMap, setColorHeightFillsTheBandAndRefusesBadBounds)
{
    const heightMap heights = makeHeights(2, [](float x, float) { return 10.0f + x; });
    const color from(0, 100, 200, 255), to(40, 0, 200, 255), keep(7, 7, 7, 7);
    struct row
    {
        unsigned char low, high;
        bool ok;
        // Expected colour of columns 0..4 (heights 10..14).
        color cells[5];
    };
    const color mid(20, 50, 200, 255);
    const row rows[] = {
        {10, 13, true, {from, mid, to, keep, keep}},
        // A band one unit wide: its single entry is `from`.
        {11, 12, true, {keep, from, keep, keep, keep}},
        {12, 12, false, {keep, keep, keep, keep, keep}},
        {13, 11, false, {keep, keep, keep, keep, keep}},
    };
    for (const row& r : rows)
    {
        colorMap c;
        c.set(2, keep);
        EXPECT_EQ(c.setColorHeight(heights, r.low, r.high, from, to), r.ok) << int(r.low) << " " << int(r.high);
        for (unsigned int x = 0; x < 5; ++x)
            EXPECT_EQ(c.getValue(x, 3), r.cells[x]) << int(r.low) << " column " << x;
    }
    colorMap otherLevel;
    otherLevel.set(3, keep);
    EXPECT_FALSE(otherLevel.setColorHeight(heights, 0, 200, from, to));
    colorMap empty;
    EXPECT_FALSE(empty.setColorHeight(heights, 0, 200, from, to));
}

TEST(shadeAndShadowMaps, flatGroundFacingTheLightIsFullyShadedAndColoursScale)
{
    const heightMap flat = makeHeights(3, [](float, float) { return 0.0f; });
    shadeMap shade;
    ASSERT_TRUE(shade.compute(flat, P3(0.0f, -2.0f, 0.0f)));
    EXPECT_NEAR(shade.getValue(4, 4), 1.0f, 1e-6f);
    colorMap c;
    c.set(3, color(200, 100, 50, 9));
    shadowMap half;
    half.set(3, 0.5f);
    ASSERT_TRUE(c.computeColor(shade, half));
    EXPECT_EQ(c.getValue(1, 1), color(100, 50, 25, 9));
    colorMap wrong;
    wrong.set(2, color(1, 1, 1, 1));
    EXPECT_FALSE(wrong.computeColor(half));
}

TEST(shadowMap, aRidgeShadowsTheSideAwayFromALowLight)
{
    // A wall of height 6 along column 4; the light travels towards +x, falling 2 per cell, so the
    // wall shades the next two columns.
    const heightMap ridge = makeHeights(4, [](float x, float) { return x == 4.0f ? 6.0f : 0.0f; });
    shadowMap s;
    ASSERT_TRUE(s.compute(ridge, P3(1.0f, -2.0f, 0.0f), 0.25f));
    EXPECT_EQ(s.getValue(6, 8), 0.25f);
    EXPECT_EQ(s.getValue(2, 8), 1.0f);
    EXPECT_EQ(s.getValue(5, 8), 0.25f);
    EXPECT_EQ(s.getValue(12, 8), 1.0f);
}

TEST(shadowMap, marchesWithoutAHorizontalStepEndAndLight)
{
    const heightMap ridge = makeHeights(4, [](float x, float) { return x == 4.0f ? 6.0f : 0.0f; });
    for (const P3& light : {P3(0.0f, -1.0f, 0.0f), P3(0.0f, 1.0f, 0.0f), P3(1e-30f, -1.0f, 0.0f)})
    {
        shadowMap s;
        ASSERT_TRUE(s.compute(ridge, light, 0.0f)) << light.x;
        for (unsigned int i = 0; i < s.getWidth() * s.getHeight(); ++i)
            ASSERT_EQ(s.getValue(i), 1.0f) << light.x << " cell " << i;
    }
    shadowMap s;
    EXPECT_FALSE(s.compute(ridge, P3(NAN, -1.0f, 0.0f), 0.0f));
}
