// The small vector math defined in the headers gives the same bits as the out-of-line formulas
// it replaced (kept here, not inlined), over a large random sample with special values mixed in.
#include "engine/math/point2.h"
#include "engine/math/point3.h"
#include "engine/math/point4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using RIR::MATH::point2;
using RIR::MATH::point3;
using RIR::MATH::point4;

namespace
{

// The earlier definitions: sums and products per component, lengths as the double square root
// rounded to T, normalising by the reciprocal of the length.
template <class T> __attribute__((noinline)) T oldSqrt(T v)
{
    if constexpr (std::is_integral<T>::value)
    {
        const double d = std::sqrt(double(v));
        if (!(d == d))
            return 0;
        return d >= 2147483647.0 ? std::numeric_limits<T>::max() : static_cast<T>(d);
    }
    else
        return static_cast<T>(std::sqrt(static_cast<double>(v)));
}

template <class T> __attribute__((noinline)) T oldReciprocal(T v)
{
    if constexpr (std::is_integral<T>::value)
        if (v == 0)
            return 0;
    return T(1) / v;
}

template <class T, int N> struct oldVec
{
    T c[N];

    __attribute__((noinline)) oldVec add(const oldVec& o) const
    {
        oldVec r = *this;
        for (int i = 0; i < N; ++i)
            r.c[i] += o.c[i];
        return r;
    }
    __attribute__((noinline)) oldVec sub(const oldVec& o) const
    {
        oldVec r = *this;
        for (int i = 0; i < N; ++i)
            r.c[i] -= o.c[i];
        return r;
    }
    __attribute__((noinline)) oldVec scale(T s) const
    {
        oldVec r = *this;
        for (int i = 0; i < N; ++i)
            r.c[i] *= s;
        return r;
    }
    __attribute__((noinline)) T dot(const oldVec& o) const
    {
        T d = c[0] * o.c[0];
        for (int i = 1; i < N; ++i)
            d = d + c[i] * o.c[i];
        return d;
    }
    __attribute__((noinline)) T squared() const
    {
        T d = c[0] * c[0];
        for (int i = 1; i < N; ++i)
            d = d + c[i] * c[i];
        return d;
    }
    __attribute__((noinline)) T length() const { return oldSqrt(squared()); }
    __attribute__((noinline)) oldVec normalized() const
    {
        const T len = length();
        oldVec r{};
        if (len > T(0))
        {
            const T k = oldReciprocal(len);
            r = *this;
            for (int i = 0; i < N; ++i)
                r.c[i] *= k;
        }
        return r;
    }
};

template <class T> __attribute__((noinline)) oldVec<T, 3> oldCross(const oldVec<T, 3>& a, const oldVec<T, 3>& b)
{
    return {{a.c[1] * b.c[2] - a.c[2] * b.c[1], a.c[2] * b.c[0] - a.c[0] * b.c[2],
             a.c[0] * b.c[1] - a.c[1] * b.c[0]}};
}

template <class A, class B> bool sameBits(const A& a, const B& b)
{
    static_assert(sizeof(A) == sizeof(B), "same size");
    return std::memcmp(&a, &b, sizeof(A)) == 0;
}

// Mostly ordinary values over many magnitudes, now and then zero, a sign, a tiny or huge value.
template <class T> T sample(std::mt19937_64& rng)
{
    if constexpr (std::is_integral<T>::value)
        return T(std::uniform_int_distribution<int>(-20000, 20000)(rng));
    else
    {
        const unsigned pick = std::uniform_int_distribution<unsigned>(0, 63)(rng);
        if (pick == 0)
            return T(0);
        if (pick == 1)
            return -T(0);
        if (pick == 2)
            return std::numeric_limits<T>::denorm_min();
        if (pick == 3)
            return std::numeric_limits<T>::max() / T(4);
        const T mantissa = T(std::uniform_real_distribution<double>(-1.0, 1.0)(rng));
        return std::ldexp(mantissa, std::uniform_int_distribution<int>(-40, 40)(rng));
    }
}

template <class V, class T, int N> V makeNew(const oldVec<T, N>& o)
{
    V v;
    std::memcpy(&v, o.c, sizeof(V));
    return v;
}

template <template <class> class P, class T, int N> void compareOverSample(unsigned seed)
{
    std::mt19937_64 rng(seed);
    unsigned mismatches = 0;
    for (unsigned i = 0; i < 200000; ++i)
    {
        oldVec<T, N> a, b;
        for (int k = 0; k < N; ++k)
        {
            a.c[k] = sample<T>(rng);
            b.c[k] = sample<T>(rng);
        }
        const T s = sample<T>(rng);
        const P<T> pa = makeNew<P<T>>(a), pb = makeNew<P<T>>(b);
        P<T> sum = pa, diff = pa, scaled = pa, unit = pa;
        sum += pb;
        diff -= pb;
        scaled *= s;
        unit.normalize();
        bool same = sameBits(sum, a.add(b)) && sameBits(diff, a.sub(b)) && sameBits(pa + pb, a.add(b)) &&
                    sameBits(pa - pb, a.sub(b)) && sameBits(scaled, a.scale(s)) &&
                    sameBits(pa.dot(pb), a.dot(b)) && sameBits(pa.length(), a.length()) &&
                    sameBits(unit, a.normalized());
        if constexpr (N == 3)
            same = same && sameBits(pa.cross(pb), oldCross(a, b)) && sameBits(pa.norm(), a.length());
        mismatches += same ? 0 : 1;
    }
    EXPECT_EQ(mismatches, 0u);
}

} // namespace

TEST(pointInlineMath, point3MatchesTheEarlierFormulasBitForBit)
{
    compareOverSample<point3, float, 3>(1);
    compareOverSample<point3, double, 3>(2);
    compareOverSample<point3, int, 3>(3);
}

TEST(pointInlineMath, point2AndPoint4MatchTheEarlierFormulasBitForBit)
{
    compareOverSample<point2, float, 2>(4);
    compareOverSample<point2, double, 2>(5);
    compareOverSample<point4, float, 4>(6);
    compareOverSample<point4, double, 4>(7);
    compareOverSample<point4, int, 4>(8);
}

TEST(pointInlineMath, recordsStayPlainAndCompareByBytes)
{
    static_assert(sizeof(point3<float>) == 12 && std::is_trivially_copyable<point3<float>>::value, "");
    static_assert(sizeof(point2<double>) == 16 && std::is_standard_layout<point2<double>>::value, "");
    static_assert(sizeof(point4<int>) == 16 && std::is_trivially_copyable<point4<int>>::value, "");
    const point3<float> zero(0, 0, 0), negativeZero(-0.0f, 0, 0);
    EXPECT_TRUE(zero != negativeZero) << "bytes differ although the values are equal";
    EXPECT_TRUE(zero < negativeZero);
    EXPECT_TRUE(point2<int>(1, 2) == point2<int>(1, 2));
    EXPECT_TRUE(point4<float>(1, 2, 3, 4) >= point4<float>(1, 2, 3, 4));
}
