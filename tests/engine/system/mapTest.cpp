#include "engine/system/map.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

using RIR::CORE::color;
using RIR::MATH::point2;
using RIR::MATH::point4;
using RIR::SYSTEM::map;

namespace
{

template <class T> std::vector<T> valuesOf(const map<T>& g)
{
    const unsigned n = g.getWidth() * g.getHeight();
    return std::vector<T>(g.getArray(), g.getArray() + n);
}

template <class T> typename map<T>::MAP_LEVEL levelOf(int k)
{
    return static_cast<typename map<T>::MAP_LEVEL>(k);
}

// Exposes the index arithmetic.
struct openGrid : map<int>
{
    using map<int>::convert2D;
};

// A derived grid that, as the terrain height grids do, only takes squares.
struct squareOnly : map<float>
{
    using map<float>::set;
    bool set(unsigned int width, unsigned int height, float value) override
    {
        return width == height && map<float>::set(width, height, value);
    }
};

// A 3 x 3 grid whose centre is blurred from the four given neighbours (next column, previous
// column, previous row, next row).
template <class T> T blurredCentre(T next, T previous, T above, T below)
{
    T zero;
    map<T>::setZero(zero);
    map<T> g(3, 3, zero);
    g.setValue(2u, 1u, next);
    g.setValue(0u, 1u, previous);
    g.setValue(1u, 0u, above);
    g.setValue(1u, 2u, below);
    g.computeBlurring(1);
    return g.getValue(1u, 1u);
}

} // namespace

TEST(map, newGridIsEmpty)
{
    map<float> g;
    EXPECT_EQ(g.getWidth(), 0u);
    EXPECT_EQ(g.getHeight(), 0u);
    EXPECT_EQ(g.getLevel(), -1);
    EXPECT_EQ(g.getArray(), nullptr);
}

TEST(map, sideOfEachLevel)
{
    const struct
    {
        unsigned long level;
        unsigned side;
    } cases[] = {{0, 2}, {1, 3}, {2, 5}, {7, 129}, {15, 32769}, {31, 2147483649u}, {32, 0}, {40, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(map<float>::getSideDimension(c.level), c.side) << c.level;
    EXPECT_EQ(map<float>::getSideDimension(levelOf<float>(-2)), 1u);
    EXPECT_EQ(map<float>::getSideDimension(levelOf<float>(3)), 9u);
}

TEST(map, levelTable)
{
    map<float> g;
    ASSERT_TRUE(g.set(levelOf<float>(3), 2.5f));
    EXPECT_EQ(g.getWidth(), 9u);
    EXPECT_EQ(g.getHeight(), 9u);
    EXPECT_EQ(g.getLevel(), 3);
    EXPECT_EQ(valuesOf(g), std::vector<float>(81, 2.5f));

    // No level: refused, grid kept.
    EXPECT_FALSE(g.set(map<float>::MAP_LEVEL_NONE, 1.0f));
    EXPECT_FALSE(g.set(-1, 1.0f));
    EXPECT_EQ(g.getLevel(), 3);
    EXPECT_EQ(g.getValue(80u), 2.5f);

    ASSERT_TRUE(g.set(levelOf<float>(-2), 7.0f));
    EXPECT_EQ(g.getWidth(), 1u);
    EXPECT_EQ(g.getHeight(), 1u);
    EXPECT_EQ(g.getLevel(), -2);

    // The int form reaches the level form.
    ASSERT_TRUE(g.set(1, 0.0f));
    EXPECT_EQ(g.getWidth(), 3u);
    EXPECT_EQ(g.getLevel(), 1);

    const struct
    {
        unsigned width, height;
        int level;
    } sides[] = {{17, 17, 4}, {10, 10, 3}, {4, 6, -1}, {2, 2, 0}, {129, 129, 7}, {4097, 4097, 12}};
    for (const auto& s : sides)
    {
        ASSERT_TRUE(g.set(s.width, s.height, 1.0f));
        EXPECT_EQ(g.getLevel(), s.level) << s.width << " x " << s.height;
    }
    ASSERT_TRUE(g.set(1u, 1u, 1.0f));
    EXPECT_LT(g.getLevel(), 0);

    float values[81] = {};
    ASSERT_TRUE(g.set(values, 9, 9));
    EXPECT_EQ(g.getLevel(), -1);
}

TEST(map, refusedFillsKeepTheGrid)
{
    map<unsigned char> g(2, 3, 9);
    unsigned char values[4] = {1, 2, 3, 4};
    EXPECT_FALSE(g.set(0u, 5u, 1));
    EXPECT_FALSE(g.set(5u, 0u, 1));
    EXPECT_FALSE(g.set(values, 0, 4));
    EXPECT_FALSE(g.set(nullptr, 2, 2));
    // Counts above 32 bits are refused before anything is allocated or written.
    EXPECT_FALSE(g.set(65536u, 65536u, 1));
    EXPECT_FALSE(g.set(values, 65537, 65536));
    EXPECT_FALSE(g.set(levelOf<unsigned char>(16), 1));
    EXPECT_FALSE(g.set(levelOf<unsigned char>(32), 1));
    EXPECT_FALSE(g.set(40, 1));
    EXPECT_EQ(g.getWidth(), 2u);
    EXPECT_EQ(g.getHeight(), 3u);
    EXPECT_EQ(valuesOf(g), std::vector<unsigned char>(6, 9));
}

TEST(map, valuesFromAnArrayInOrder)
{
    map<int> g;
    int values[6] = {0, 1, 2, 3, 4, 5};
    ASSERT_TRUE(g.set(values, 3, 2));
    EXPECT_EQ(valuesOf(g), std::vector<int>(values, values + 6));

    // A source inside the grid's own array is read before the grid is emptied.
    ASSERT_TRUE(g.set(g.getArray() + 2, 2, 2));
    EXPECT_EQ(valuesOf(g), (std::vector<int>{2, 3, 4, 5}));
}

TEST(map, elementAddressing)
{
    openGrid g;
    ASSERT_TRUE(g.set(3u, 2u, 0));
    EXPECT_EQ(g.convert2D(2, 1), 5u);
    g.setValue(2u, 1u, 42);
    EXPECT_EQ(g.getValue(5u), 42);
    EXPECT_EQ(g[5], 42);
    EXPECT_EQ(&g.getValue(2u, 1u), g.getArray() + 5);
    g.setValue(4u, 7);
    EXPECT_EQ(g.getValue(1u, 1u), 7);
    g.clear();
    EXPECT_EQ(g.getWidth(), 0u);
    EXPECT_EQ(g.getLevel(), -1);
    // The array keeps its storage, so the grid has held values.
    EXPECT_NE(g.getArray(), nullptr);
}

TEST(map, copiesAreDeep)
{
    map<float> a(3, 3, 1.0f);
    map<float> b(a);
    b.setValue(0u, 5.0f);
    EXPECT_EQ(a.getValue(0u), 1.0f);
    EXPECT_EQ(b.getLevel(), 1);
    map<float> c;
    c = a;
    c.setValue(1u, 6.0f);
    EXPECT_EQ(a.getValue(1u), 1.0f);
    EXPECT_EQ(c.getWidth(), 3u);
}

TEST(map, cloneCopiesValuesAndRecomputesTheLevel)
{
    map<float> source;
    float values[25];
    for (int i = 0; i < 25; ++i)
        values[i] = float(i) * 0.5f;
    ASSERT_TRUE(source.set(values, 5, 5));
    ASSERT_EQ(source.getLevel(), -1);

    map<float> target(2, 7, 3.0f);
    ASSERT_TRUE(source.clone(target));
    EXPECT_EQ(target.getWidth(), 5u);
    EXPECT_EQ(target.getHeight(), 5u);
    EXPECT_EQ(target.getLevel(), 2);
    EXPECT_EQ(valuesOf(target), std::vector<float>(values, values + 25));

    // Cloning onto itself keeps the grid.
    ASSERT_TRUE(source.clone(source));
    EXPECT_EQ(valuesOf(source), std::vector<float>(values, values + 25));

    map<float> empty;
    EXPECT_FALSE(empty.clone(target));
    EXPECT_EQ(target.getWidth(), 0u);
    EXPECT_EQ(target.getHeight(), 0u);
}

TEST(map, cloneIntoADerivedGridThatRefusesTheShape)
{
    map<float> wide(4, 6, 1.0f);
    squareOnly target;
    ASSERT_TRUE(target.set(3u, 3u, 2.0f));
    EXPECT_FALSE(wide.clone(target));
    EXPECT_EQ(target.getWidth(), 0u);

    map<float> square(3, 3, 8.0f);
    ASSERT_TRUE(square.clone(target));
    EXPECT_EQ(target.getValue(4u), 8.0f);
}

TEST(map, blurringReplacesInteriorCellsInPlace)
{
    map<float> ring(3, 3, 4.0f);
    ring.setValue(1u, 1u, 0.0f);
    ring.computeBlurring(1);
    EXPECT_EQ(valuesOf(ring), std::vector<float>(9, 4.0f));

    map<float> thin;
    float values[10] = {1, 9, 2, 8, 3, 7, 4, 6, 5, 0};
    ASSERT_TRUE(thin.set(values, 2, 5));
    thin.computeBlurring(5);
    EXPECT_EQ(valuesOf(thin), std::vector<float>(values, values + 10));

    map<float> untouched(3, 3, 4.0f);
    untouched.setValue(1u, 1u, 0.0f);
    untouched.computeBlurring(0);
    EXPECT_EQ(untouched.getValue(1u, 1u), 0.0f);
}

TEST(map, blurringOrderOnAFourByThreeGrid)
{
    // Width 4, height 3: the interior is (1, 1) and (2, 1); (2, 1) sees the new (1, 1).
    map<float> g;
    float values[12];
    for (int i = 0; i < 12; ++i)
        values[i] = float(i * i);
    ASSERT_TRUE(g.set(values, 4, 3));
    g.computeBlurring(1);

    const float first = (((values[6] + values[4]) + values[1]) + values[9]) * 0.25f; // 33.5
    const float second = (((values[7] + first) + values[2]) + values[10]) * 0.25f;   // 46.625
    std::vector<float> expected(values, values + 12);
    expected[5] = first;
    expected[6] = second;
    EXPECT_EQ(valuesOf(g), expected);
    EXPECT_EQ(second, 46.625f);
}

TEST(map, blurringArithmeticOfEachType)
{
    // Floating sums run in the order next column, previous column, previous row, next row.
    EXPECT_EQ(blurredCentre<float>(1e8f, -1e8f, 1.0f, 1.0f), 0.5f);
    EXPECT_EQ(blurredCentre<double>(1e17, -1e17, 1.0, 1.0), 0.5);
    EXPECT_EQ(blurredCentre<char>(-2, -2, -1, 0), -1);
    EXPECT_EQ(blurredCentre<unsigned char>(255, 255, 255, 254), 254);
    EXPECT_EQ(blurredCentre<short>(32767, 32767, 32767, 32767), 32767);
    EXPECT_EQ(blurredCentre<short>(-32768, -32768, -32768, -32767), -32767);
    EXPECT_EQ(blurredCentre<unsigned short>(65535, 65535, 65535, 65535), 65535);
    // 32-bit sums wrap: four times 2^30 is 0, four times 0xFFFFFFFF is 0xFFFFFFFC.
    EXPECT_EQ(blurredCentre<int>(1 << 30, 1 << 30, 1 << 30, 1 << 30), 0);
    EXPECT_EQ(blurredCentre<int>(-3, -3, -3, -2), -2);
    EXPECT_EQ(blurredCentre<unsigned int>(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu), 0x3FFFFFFFu);
    EXPECT_EQ(blurredCentre<point2<int>>(point2<int>(4, 8), point2<int>(4, 8), point2<int>(0, 0),
                                         point2<int>(0, 0)),
              point2<int>(2, 4));
    EXPECT_EQ(blurredCentre<point4<float>>(point4<float>(1, 2, 3, 4), point4<float>(1, 2, 3, 4),
                                           point4<float>(1, 2, 3, 4), point4<float>(1, 2, 3, 5)),
              point4<float>(1, 2, 3, 4.25f));
    EXPECT_EQ(blurredCentre<color>(color(100, 255, 0, 3), color(100, 255, 0, 0), color(100, 255, 0, 0),
                                   color(100, 254, 0, 0)),
              color(100, 254, 0, 0));
}

TEST(map, minimumAndMaximum)
{
    map<float> g;
    float values[4] = {-3, -7, -3, -7};
    ASSERT_TRUE(g.set(values, 2, 2));
    float lo, hi;
    g.computeMinMax(lo, hi);
    EXPECT_EQ(lo, -7.0f);
    EXPECT_EQ(hi, -3.0f);

    float withNan[3] = {NAN, 2, 1};
    ASSERT_TRUE(g.set(withNan, 3, 1));
    g.computeMinMax(lo, hi);
    EXPECT_EQ(lo, 1.0f);
    EXPECT_EQ(hi, 2.0f);

    map<float> empty;
    empty.computeMinMax(lo, hi);
    EXPECT_EQ(lo, FLT_MAX);
    EXPECT_EQ(hi, FLT_MIN);

    map<unsigned int> u;
    unsigned uv[2] = {0xFFFFFFFFu, 1};
    ASSERT_TRUE(u.set(uv, 2, 1));
    unsigned ulo, uhi;
    u.computeMinMax(ulo, uhi);
    EXPECT_EQ(ulo, 1u);
    EXPECT_EQ(uhi, 0xFFFFFFFFu);

    map<point2<int>> p(2, 2, point2<int>(0, 0));
    point2<int> plo, phi;
    p.computeMinMax(plo, phi);
    EXPECT_EQ(plo, point2<int>(0, 0));
    EXPECT_EQ(phi, point2<int>(0, 0));
}

TEST(map, stretchOfScalarGrids)
{
    map<unsigned char> g;
    unsigned char values[3] = {10, 20, 30};
    ASSERT_TRUE(g.set(values, 3, 1));
    g.stretch(0, 255);
    EXPECT_EQ(valuesOf(g), (std::vector<unsigned char>{0, 127, 255}));

    ASSERT_TRUE(g.set(values, 3, 1));
    g.stretch(255, 0);
    EXPECT_EQ(valuesOf(g), (std::vector<unsigned char>{255, 128, 0}));

    map<unsigned char> flat(2, 2, 5);
    flat.stretch(0, 255);
    EXPECT_EQ(valuesOf(flat), std::vector<unsigned char>(4, 5));
    ASSERT_TRUE(g.set(values, 3, 1));
    g.stretch(9, 9);
    EXPECT_EQ(valuesOf(g), std::vector<unsigned char>(values, values + 3));

    map<float> f;
    float fv[2] = {-1, 1};
    ASSERT_TRUE(f.set(fv, 2, 1));
    f.stretch(0, 1);
    EXPECT_EQ(valuesOf(f), (std::vector<float>{0, 1}));

    // The full int range still maps onto the target range.
    map<int> wide;
    int wv[3] = {INT_MIN, 0, INT_MAX};
    ASSERT_TRUE(wide.set(wv, 3, 1));
    wide.stretch(0, 100);
    EXPECT_EQ(valuesOf(wide), (std::vector<int>{0, 50, 100}));
}

TEST(map, stretchLeavesPointsAndColours)
{
    map<point2<float>> p;
    point2<float> pv[2] = {point2<float>(0, 1), point2<float>(5, 7)};
    ASSERT_TRUE(p.set(pv, 2, 1));
    p.stretch(point2<float>(0, 0), point2<float>(1, 1));
    EXPECT_EQ(p.getValue(1u), point2<float>(5, 7));

    map<color> c;
    color cv[2] = {color(1, 2, 3, 4), color(9, 9, 9, 9)};
    ASSERT_TRUE(c.set(cv, 2, 1));
    c.stretch(color(0, 0, 0, 0), color(255, 255, 255, 255));
    EXPECT_EQ(c.getValue(0u), color(1, 2, 3, 4));
}

TEST(map, limitsOfEachType)
{
    float f;
    map<float>::setZero(f);
    EXPECT_EQ(f, 1.17549435e-38f);
    map<float>::setOne(f);
    EXPECT_EQ(f, 3.40282347e+38f);
    double d;
    map<double>::setZero(d);
    EXPECT_EQ(d, 2.2250738585072014e-308);
    char ch;
    map<char>::setZero(ch);
    EXPECT_EQ(ch, -128);
    map<char>::setOne(ch);
    EXPECT_EQ(ch, 127);
    unsigned u;
    map<unsigned int>::setOne(u);
    EXPECT_EQ(u, 4294967295u);
    int i;
    map<int>::setZero(i);
    EXPECT_EQ(i, INT_MIN);
    point4<double> p;
    map<point4<double>>::setOne(p);
    EXPECT_EQ(p, point4<double>(DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX));
    color c;
    map<color>::setOne(c);
    EXPECT_EQ(c, color(255, 255, 255, 255));
    map<color>::setZero(c);
    EXPECT_EQ(c, color(0, 0, 0, 0));
}
