#include "engine/core/color.h"
#include "tests/support/colorCompare.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

using RIR::CORE::color;
using RIR::CORE::COLOR_CODE;

static_assert(std::is_trivially_copyable<color>::value, "a colour copies as raw bytes");

using roveze_test::isColor;

TEST(color, layoutAndConversions)
{
    const color c(1, 2, 3, 4);
    std::uint32_t word;
    std::memcpy(&word, &c, 4);
    EXPECT_EQ(word, 0x04030201u); // little-endian 0xAABBGGRR
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(c[3], 4);
    EXPECT_TRUE(isColor(color(), 0, 0, 0, 0));

    EXPECT_TRUE(isColor(color(COLOR_CODE(0x11223344u)), 0x11, 0x22, 0x33, 0x44));
    const unsigned char raw[4] = {10, 20, 30, 40};
    color x(9, 9, 9, 9);
    EXPECT_TRUE(isColor(x.fromRGB(raw), 10, 20, 30, 0));
    EXPECT_TRUE(isColor(x.fromBGR(raw), 30, 20, 10, 0));
    EXPECT_TRUE(isColor(x.fromRGBA(raw), 10, 20, 30, 40));
    EXPECT_TRUE(isColor(x.fromBGRA(raw), 30, 20, 10, 40));
    EXPECT_TRUE(isColor(color(raw, RIR::CORE::COLOR_BGR), 30, 20, 10, 0));
    EXPECT_TRUE(isColor(color(raw, RIR::CORE::COLOR_BGRA), 30, 20, 10, 40));
    static_assert(std::is_same<color::COLOR_TYPE, RIR::CORE::COLOR_TYPE>::value, "one layout type");
    EXPECT_TRUE(isColor(color(raw, color::COLOR_TYPE(2)), 30, 20, 10, 0));
    color unchanged(5, 6, 7, 8);
    for (int unknown : {4, -1, 255})
    {
        unchanged.from(raw, RIR::CORE::COLOR_TYPE(unknown));
        EXPECT_TRUE(isColor(unchanged, 5, 6, 7, 8)) << unknown;
    }
    color assigned;
    assigned = raw;
    EXPECT_TRUE(isColor(assigned, 10, 20, 30, 40));
    assigned[1] = 99;
    EXPECT_EQ(assigned.g, 99);
}

TEST(color, arithmeticWrapsInsteadOfClamping)
{
    struct
    {
        color result;
        int r, g, b, a;
    } cases[] = {
        {color(200, 0, 0, 0) * 2.0f, 144, 0, 0, 0},
        {color(200, 100, 0, 1) * 1.5f, 44, 150, 0, 1},
        {color(100, 0, 0, 0) * -1.0f, 156, 0, 0, 0},
        {color(200, 3, 0, 255) * static_cast<unsigned char>(2), 144, 6, 0, 254},
        {color(10, 0, 0, 0) - color(20, 0, 0, 0), 246, 0, 0, 0},
        {color(250, 1, 2, 3) + color(10, 1, 2, 3), 4, 2, 4, 6},
        {color(255, 9, 100, 7) / 2.0f, 127, 4, 50, 3},
        {color(1, 2, 3, 4) / 0.0f, 0, 0, 0, 0}, // infinity has no integer value
    };
    for (const auto& c : cases)
        EXPECT_TRUE(isColor(c.result, c.r, c.g, c.b, c.a));

    color m(200, 10, 0, 0);
    m *= 2.0f;
    EXPECT_TRUE(isColor(m, 144, 20, 0, 0));
    m *= static_cast<unsigned char>(3);
    EXPECT_TRUE(isColor(m, 176, 60, 0, 0));
}

TEST(color, comparisonIsByteWiseInMemoryOrder)
{
    EXPECT_FALSE(color(1, 0, 0, 0) < color(0, 255, 255, 255));
    EXPECT_TRUE(color(0, 255, 255, 255) < color(1, 0, 0, 0));
    EXPECT_TRUE(color(1, 0, 0, 0) > color(0, 255, 255, 255));
    EXPECT_TRUE(color(1, 2, 3, 4) <= color(1, 2, 3, 4));
    EXPECT_TRUE(color(1, 2, 3, 4) >= color(1, 2, 3, 4));
    EXPECT_TRUE(color(1, 2, 3, 4) == color(1, 2, 3, 4));
    EXPECT_TRUE(color(1, 2, 3, 4) != color(1, 2, 3, 5));
    EXPECT_TRUE(color(1, 2, 3, 4) < color(1, 2, 3, 200)); // unsigned bytes
}

TEST(color, interpolation)
{
    color c(0, 100, 200, 255);
    c.lerp(color(100, 0, 200, 0), 0.5f);
    EXPECT_TRUE(isColor(c, 50, 50, 200, 127));

    color out;
    EXPECT_EQ(&color::lerp(color(0, 100, 200, 255), color(100, 0, 200, 0), 0.25f, out), &out);
    EXPECT_TRUE(isColor(out, 25, 75, 200, 191));
}

TEST(color, fourBandRamp)
{
    struct
    {
        float v;
        int r, g, b, a;
    } cases[] = {
        {4.0f, 255, 0, 0, 255}, {3.5f, 255, 127, 0, 255}, {3.0f, 0, 255, 0, 255},
        {2.5f, 0, 255, 0, 255}, {1.5f, 0, 127, 255, 255}, {1.0f, 0, 255, 255, 255},
        {2.0f, 0, 255, 0, 255}, {5.0f, 0, 0, 0, 255},     {0.0f, 0, 0, 0, 255},
    };
    for (const auto& c : cases)
    {
        color out;
        EXPECT_TRUE(isColor(color::colorRamp(4, 3, 2, 1, c.v, out), c.r, c.g, c.b, c.a)) << "v = " << c.v;
    }
}

TEST(color, customRamp)
{
    const color low(1, 1, 1, 1), high(2, 2, 2, 2);
    const color red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    color out;
    EXPECT_TRUE(
        isColor(color::colorCustomizeRamp({0, 1}, {red, green}, 1.0f, out, low, high), 0, 255, 0, 255));
    EXPECT_TRUE(
        isColor(color::colorCustomizeRamp({0, 1}, {red, green}, 0.5f, out, low, high), 127, 127, 0, 255));
    EXPECT_TRUE(isColor(color::colorCustomizeRamp({0, 1}, {red, green}, -0.1f, out, low, high), 1, 1, 1, 1));
    EXPECT_TRUE(isColor(color::colorCustomizeRamp({0, 1}, {red, green}, 1.1f, out, low, high), 2, 2, 2, 2));
    // With three keys a value on the middle key starts the second interval.
    EXPECT_TRUE(isColor(color::colorCustomizeRamp({0, 1, 2}, {red, green, blue}, 1.0f, out, low, high), 0,
                        255, 0, 255));
    EXPECT_TRUE(isColor(color::colorCustomizeRamp({0, 1, 2}, {red, green, blue}, 1.5f, out, low, high), 0,
                        127, 127, 255));
    // Too few keys or colours.
    EXPECT_TRUE(isColor(color::colorCustomizeRamp({0}, {red}, 0.0f, out, low, high), 2, 2, 2, 2));
    EXPECT_TRUE(
        isColor(color::colorCustomizeRamp({0, 1, 2}, {red, green}, 0.5f, out, low, high), 2, 2, 2, 2));
}

TEST(color, randomColorsSpreadTheHues)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(isColor(color::generateRandomColor(5, i, 0.0f, 0.5f), 127, 127, 127, 255));
    // n = 4 visits hues 0, 0.5, 0.25, 0.75.
    struct
    {
        int i, r, g, b;
    } cases[] = {{0, 255, 0, 0}, {1, 0, 255, 255}, {2, 127, 255, 0}, {3, 127, 0, 255}};
    for (const auto& c : cases)
        EXPECT_TRUE(isColor(color::generateRandomColor(4, c.i, 1.0f, 1.0f), c.r, c.g, c.b, 255))
            << "i = " << c.i;
    // The application's pastel form.
    EXPECT_TRUE(isColor(color::generateRandomColor(4, 0, 0.3f, 0.9f), 229, 160, 160, 255));
    EXPECT_TRUE(isColor(color::generateRandomColor(0, 0, 1.0f, 1.0f), 255, 0, 0, 255));
}

TEST(color, floatVectors)
{
    const auto white = color(255, 255, 255, 255).toPoint4f();
    EXPECT_EQ(white.x, 1.0f);
    EXPECT_EQ(white.w, 1.0f);
    const auto zero = color().toPoint4f();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.w, 0.0f);
    const auto mid = color(51, 102, 0, 9).toPoint3f();
    EXPECT_EQ(mid.x, 51.0f * 0.003921569f);
    EXPECT_EQ(mid.y, 102.0f * 0.003921569f);
    EXPECT_EQ(mid.z, 0.0f);
}
