#include "engine/system/map.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace RIR
{
namespace SYSTEM
{

namespace
{

using MATH::point2;
using MATH::point3;
using MATH::point4;

const std::uint64_t maximumCount = 0xFFFFFFFFull;

bool countFits(unsigned int width, unsigned int height)
{
    return std::uint64_t(width) * std::uint64_t(height) <= maximumCount;
}

// ln (side - 1) / ln 2 in single precision, truncated; -1 for the side 1, whose logarithm is -inf.
int levelOfSide(unsigned int side)
{
    if (side < 2)
        return -1;
    const float quotient = float(std::log(double(side - 1))) / float(std::log(2.0));
    return int(quotient);
}

// Limits of the value types: scalars as the standard limits give them, points and colours in
// every component.
template <class T> struct limits
{
    static T low() { return std::numeric_limits<T>::min(); }
    static T high() { return std::numeric_limits<T>::max(); }
};
template <class C> struct limits<point2<C>>
{
    static point2<C> low() { return point2<C>(limits<C>::low(), limits<C>::low()); }
    static point2<C> high() { return point2<C>(limits<C>::high(), limits<C>::high()); }
};
template <class C> struct limits<point3<C>>
{
    static point3<C> low() { return point3<C>(limits<C>::low(), limits<C>::low(), limits<C>::low()); }
    static point3<C> high() { return point3<C>(limits<C>::high(), limits<C>::high(), limits<C>::high()); }
};
template <class C> struct limits<point4<C>>
{
    static point4<C> low()
    {
        const C v = limits<C>::low();
        return point4<C>(v, v, v, v);
    }
    static point4<C> high()
    {
        const C v = limits<C>::high();
        return point4<C>(v, v, v, v);
    }
};
template <> struct limits<CORE::color>
{
    static CORE::color low() { return CORE::color(0, 0, 0, 0); }
    static CORE::color high() { return CORE::color(255, 255, 255, 255); }
};

template <class T> bool isUnordered(const T&)
{
    return false;
}
bool isUnordered(float v)
{
    return std::isnan(v);
}
bool isUnordered(double v)
{
    return std::isnan(v);
}

// The four-neighbour mean of the blurring, in each type's own arithmetic.
float mean4(float a, float b, float c, float d)
{
    return (((a + b) + c) + d) * 0.25f;
}
double mean4(double a, double b, double c, double d)
{
    return (((a + b) + c) + d) * 0.25;
}
template <class S> S smallIntegerMean(S a, S b, S c, S d)
{
    return S((int(a) + int(b) + int(c) + int(d)) / 4);
}
unsigned char mean4(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
{
    return smallIntegerMean(a, b, c, d);
}
char mean4(char a, char b, char c, char d)
{
    return smallIntegerMean(a, b, c, d);
}
unsigned short mean4(unsigned short a, unsigned short b, unsigned short c, unsigned short d)
{
    return smallIntegerMean(a, b, c, d);
}
short mean4(short a, short b, short c, short d)
{
    return smallIntegerMean(a, b, c, d);
}
// The sum wraps in 32 bits.
int mean4(int a, int b, int c, int d)
{
    const std::uint32_t sum = std::uint32_t(a) + std::uint32_t(b) + std::uint32_t(c) + std::uint32_t(d);
    return std::int32_t(sum) / 4;
}
unsigned int mean4(unsigned int a, unsigned int b, unsigned int c, unsigned int d)
{
    return (a + b + c + d) >> 2;
}
template <class C>
point2<C> mean4(const point2<C>& a, const point2<C>& b, const point2<C>& c, const point2<C>& d)
{
    return point2<C>(mean4(a.x, b.x, c.x, d.x), mean4(a.y, b.y, c.y, d.y));
}
template <class C>
point3<C> mean4(const point3<C>& a, const point3<C>& b, const point3<C>& c, const point3<C>& d)
{
    return point3<C>(mean4(a.x, b.x, c.x, d.x), mean4(a.y, b.y, c.y, d.y), mean4(a.z, b.z, c.z, d.z));
}
template <class C>
point4<C> mean4(const point4<C>& a, const point4<C>& b, const point4<C>& c, const point4<C>& d)
{
    return point4<C>(mean4(a.x, b.x, c.x, d.x), mean4(a.y, b.y, c.y, d.y), mean4(a.z, b.z, c.z, d.z),
                     mean4(a.w, b.w, c.w, d.w));
}
unsigned char channelMean(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
{
    return static_cast<unsigned char>((unsigned(a) + b + c + d) >> 2);
}
CORE::color mean4(const CORE::color& a, const CORE::color& b, const CORE::color& c, const CORE::color& d)
{
    return CORE::color(channelMean(a.r, b.r, c.r, d.r), channelMean(a.g, b.g, c.g, d.g),
                       channelMean(a.b, b.b, c.b, d.b), channelMean(a.a, b.a, c.a, d.a));
}

// Truncation toward zero that saturates instead of overflowing (NaN gives 0).
std::int64_t truncateToInteger(float v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9.2233715e18f)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2233715e18f)
        return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(v);
}

// Integer grids: single precision. The differences are exact (64-bit), so full-range grids and
// reversed ranges still map linearly; the sum keeps the low bits of the value type.
template <class T>
typename std::enable_if<std::is_integral<T>::value>::type stretchValues(std::vector<T>& values, T min, T max,
                                                                        T low, T high)
{
    const float range = float(std::int64_t(max) - std::int64_t(min));
    const float span = float(std::int64_t(high) - std::int64_t(low));
    const float scale = 1.0f / range;
    const float fmin = float(min);
    for (T& v : values)
    {
        const std::int64_t t = truncateToInteger(((float(v) - fmin) * scale) * span);
        v = T(std::uint64_t(std::int64_t(low)) + std::uint64_t(t));
    }
}
template <class T>
typename std::enable_if<std::is_floating_point<T>::value>::type stretchValues(std::vector<T>& values, T min,
                                                                              T max, T low, T high)
{
    const T scale = T(1) / (max - min);
    const T span = high - low;
    for (T& v : values)
        v = ((v - min) * scale) * span + low;
}

template <class T> bool isZeroDifference(T a, T b)
{
    if constexpr (std::is_integral<T>::value)
        return std::int64_t(a) == std::int64_t(b);
    else
        return a - b == T(0);
}

} // namespace

template <class T> map<T>::map(unsigned int width_, unsigned int height_, T value)
{
    map<T>::set(width_, height_, value);
}

template <class T>
bool map<T>::fill(unsigned int w, unsigned int h, int newLevel, const T* source, const T& value)
{
    const size_t count = size_t(w) * size_t(h);
    std::vector<T> fresh;
    // A source inside this grid's own array is read before the array is emptied.
    const bool aliased =
        source && !values.empty() && source >= values.data() && source < values.data() + values.capacity();
    try
    {
        if (aliased)
            fresh.assign(source, source + count);
        else if (values.capacity() < count)
            fresh.reserve(count);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    catch (const std::length_error&)
    {
        return false;
    }
    clear();
    if (fresh.capacity() >= count)
        values.swap(fresh);
    width = w;
    height = h;
    level = newLevel;
    if (aliased)
        return true;
    values.clear();
    if (source)
        values.insert(values.end(), source, source + count);
    else
        values.insert(values.end(), count, value);
    return true;
}

template <class T> bool map<T>::set(T* source, unsigned int w, unsigned int h)
{
    if (w == 0 || h == 0 || !source || !countFits(w, h))
        return false;
    return fill(w, h, -1, source, T());
}

template <class T> bool map<T>::set(int newLevel, T value)
{
    return set(static_cast<MAP_LEVEL>(newLevel), value);
}

template <class T> bool map<T>::set(MAP_LEVEL newLevel, T value)
{
    if (newLevel == MAP_LEVEL_NONE)
        return false;
    const unsigned int side = getSideDimension(newLevel);
    if (side == 0 || !countFits(side, side))
        return false;
    return fill(side, side, newLevel, nullptr, value);
}

template <class T> bool map<T>::set(unsigned int w, unsigned int h, T value)
{
    if (w == 0 || h == 0 || !countFits(w, h))
        return false;
    return fill(w, h, w == h ? levelOfSide(w) : -1, nullptr, value);
}

template <class T> void map<T>::clear()
{
    values.clear();
    width = 0;
    height = 0;
    level = -1;
}

template <class T> bool map<T>::clone(map& target) const
{
    // Emptying the target first would lose the values to copy.
    if (&target == this)
        return width != 0 && height != 0;
    target.clear();
    T zero;
    setZero(zero);
    if (!target.set(width, height, zero))
        return false;
    if (target.width != width || target.height != height)
    {
        target.clear();
        return false;
    }
    static_assert(std::is_trivially_copyable<T>::value, "grid values are copied as bytes");
    std::memcpy(target.values.data(), values.data(), values.size() * sizeof(T));
    return true;
}

template <class T> void map<T>::computeMinMax(T& min, T& max) const
{
    setOne(min);
    setZero(max);
    bool first = true;
    for (const T& v : values)
    {
        if (isUnordered(v))
            continue;
        if (first)
        {
            min = v;
            max = v;
            first = false;
            continue;
        }
        if (v < min)
            min = v;
        if (v > max)
            max = v;
    }
}

template <class T> void map<T>::computeBlurring(unsigned int passes)
{
    if (passes == 0 || width < 3 || height < 3)
        return;
    T* v = values.data();
    const unsigned int w = width;
    for (unsigned int pass = 0; pass < passes; ++pass)
        for (unsigned int x = 1; x + 1 < width; ++x)
            for (unsigned int y = 1; y + 1 < height; ++y)
            {
                const unsigned int i = y * w + x;
                v[i] = mean4(v[i + 1], v[i - 1], v[i - w], v[i + w]);
            }
}

template <class T> void map<T>::stretch(T low, T high)
{
    if constexpr (std::is_arithmetic<T>::value)
    {
        T min, max;
        computeMinMax(min, max);
        if (isZeroDifference(max, min) || isZeroDifference(high, low) || values.empty())
            return;
        stretchValues(values, min, max, low, high);
    }
    else
    {
        (void)low;
        (void)high;
    }
}

template <class T> unsigned int map<T>::getSideDimension(MAP_LEVEL level_)
{
    if (level_ < 0)
        return 1;
    return getSideDimension(static_cast<unsigned long>(level_));
}

template <class T> unsigned int map<T>::getSideDimension(unsigned long level_)
{
    if (level_ >= 32)
        return 0;
    return static_cast<unsigned int>(std::pow(2.0, double(level_))) + 1u;
}

template <class T> void map<T>::setZero(T& value)
{
    value = limits<T>::low();
}

template <class T> void map<T>::setOne(T& value)
{
    value = limits<T>::high();
}

template class map<unsigned char>;
template class map<char>;
template class map<unsigned short>;
template class map<short>;
template class map<unsigned int>;
template class map<int>;
template class map<float>;
template class map<double>;
template class map<point2<int>>;
template class map<point3<int>>;
template class map<point4<int>>;
template class map<point2<float>>;
template class map<point3<float>>;
template class map<point4<float>>;
template class map<point2<double>>;
template class map<point3<double>>;
template class map<point4<double>>;
template class map<CORE::color>;

} // namespace SYSTEM
} // namespace RIR
