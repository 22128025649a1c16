#include "engine/core/color.h"

#include <cmath>
#include <cstring>

namespace RIR
{
namespace CORE
{

namespace
{

// Truncates toward zero to 64 bits and keeps the low byte. Values that have no
// 64-bit integer (NaN, infinities, huge magnitudes) give 0.
unsigned char lowByte(float f)
{
    if (!(std::fabs(f) < 9.2e18f))
        return 0;
    return static_cast<unsigned char>(static_cast<std::int64_t>(f) & 0xFF);
}

const float INV_255 = 1.0f / 255.0f;

template <class F> color eachChannel(const color& c, F f)
{
    color out;
    for (unsigned i = 0; i < 4; ++i)
        out[i] = f(c[i], i);
    return out;
}

} // namespace

color::color(const unsigned char* p, COLOR_TYPE type) : color()
{
    from(p, type);
}

color& color::operator=(const unsigned char* p)
{
    return fromRGBA(p);
}

color& color::fromColorCode(COLOR_CODE code)
{
    const std::uint32_t c = code;
    r = static_cast<unsigned char>(c >> 24);
    g = static_cast<unsigned char>(c >> 16);
    b = static_cast<unsigned char>(c >> 8);
    a = static_cast<unsigned char>(c);
    return *this;
}

color& color::fromRGB(const unsigned char* p)
{
    return *this = color(p[0], p[1], p[2], 0);
}

color& color::fromBGR(const unsigned char* p)
{
    return *this = color(p[2], p[1], p[0], 0);
}

color& color::fromRGBA(const unsigned char* p)
{
    return *this = color(p[0], p[1], p[2], p[3]);
}

color& color::fromBGRA(const unsigned char* p)
{
    return *this = color(p[2], p[1], p[0], p[3]);
}

color& color::from(const unsigned char* p, COLOR_TYPE type)
{
    switch (type)
    {
    case COLOR_RGB:
        return fromRGB(p);
    case COLOR_RGBA:
        return fromRGBA(p);
    case COLOR_BGR:
        return fromBGR(p);
    case COLOR_BGRA:
        return fromBGRA(p);
    }
    return *this;
}

color& color::operator*=(float f)
{
    return *this = *this * f;
}

color& color::operator*=(unsigned char k)
{
    return *this = *this * k;
}

color color::operator*(float f) const
{
    return eachChannel(*this, [f](unsigned char c, unsigned) { return lowByte(float(c) * f); });
}

color color::operator*(unsigned char k) const
{
    return eachChannel(*this, [k](unsigned char c, unsigned) { return static_cast<unsigned char>(c * k); });
}

color color::operator/(float f) const
{
    return eachChannel(*this, [f](unsigned char c, unsigned) { return lowByte(float(c) / f); });
}

color color::operator+(const color& o) const
{
    return eachChannel(*this,
                       [&o](unsigned char c, unsigned i) { return static_cast<unsigned char>(c + o[i]); });
}

color color::operator-(const color& o) const
{
    return eachChannel(*this,
                       [&o](unsigned char c, unsigned i) { return static_cast<unsigned char>(c - o[i]); });
}

bool color::operator==(const color& o) const
{
    std::uint32_t x, y;
    std::memcpy(&x, &r, 4);
    std::memcpy(&y, &o.r, 4);
    return x == y;
}

int color::compareArrays(const color& o) const
{
    return std::memcmp(&r, &o.r, 4);
}

color& color::lerp(const color& to, float t)
{
    *this = eachChannel(*this,
                        [&to, t](unsigned char c, unsigned i)
                        {
                            const float from = float(c);
                            return lowByte((float(to[i]) - from) * t + from);
                        });
    return *this;
}

color& color::lerp(const color& a, const color& b, float t, color& out)
{
    const float s = 1.0f - t;
    out = eachChannel(a, [&b, s, t](unsigned char c, unsigned i)
                      { return lowByte(float(c) * s + float(b[i]) * t); });
    return out;
}

color& color::colorRamp(float t1, float t2, float t3, float t4, float v, color& out)
{
    if (t1 >= v && v > t2)
        return lerp(color(255, 255, 0, 255), color(255, 0, 0, 255), (v - t2) / (t1 - t2), out);
    if (t2 >= v && v >= t3)
        return out = color(0, 255, 0, 255);
    if (t3 >= v && v >= t4)
        return lerp(color(0, 255, 255, 255), color(0, 0, 255, 255), (v - t4) / (t3 - t4), out);
    return out = color(0, 0, 0, 255);
}

color& color::colorCustomizeRamp(const std::vector<float>& keys, const std::vector<color>& colors, float v,
                                 color& out, const color& low, const color& high)
{
    const size_t n = keys.size();
    if (n < 2 || colors.size() < n)
        return out = high;
    if (keys[0] > v)
        return out = low;
    for (size_t i = 0; i + 2 < n; ++i)
        if (keys[i] <= v && v < keys[i + 1])
            return lerp(colors[i], colors[i + 1], (v - keys[i]) / (keys[i + 1] - keys[i]), out);
    if (keys[n - 2] <= v && v <= keys[n - 1])
        return lerp(colors[n - 2], colors[n - 1], (v - keys[n - 2]) / (keys[n - 1] - keys[n - 2]), out);
    return out = high;
}

color color::generateRandomColor(int n, int i, float s, float v)
{
    // Halving the index range picks hues so that neighbouring indices land far
    // apart (for n a power of two, the bit reversal of i).
    int f = 0, m = n, j = i;
    for (int step = 1; step < n; step *= 2)
    {
        if (2 * j >= m)
        {
            f += step;
            j -= (m + 1) / 2;
            m = m / 2;
        }
        else
            m = (m + 1) / 2;
    }
    float h = n > 0 ? float(f) / float(n) : 0.0f;
    if (h == 1.0f)
        h = 0.0f;

    const unsigned char value = lowByte(v * 255.0f);
    if (s == 0.0f)
        return color(value, value, value, 255);

    const float sector = std::floor(6.0f * h);
    const float q = 6.0f * h - sector;
    const float p = v * (1.0f - s), w = v * (1.0f - q * s), x = v * (1.0f - (1.0f - q) * s);
    float rgb[3] = {v, v, v};
    const int k = (sector >= 0.0f && sector <= 5.0f) ? int(sector) : -1;
    const float table[6][3] = {{v, x, p}, {w, v, p}, {p, v, x}, {p, w, v}, {x, p, v}, {v, p, w}};
    if (k >= 0)
        for (int c = 0; c < 3; ++c)
            rgb[c] = table[k][c];
    return color(lowByte(rgb[0] * 255.0f), lowByte(rgb[1] * 255.0f), lowByte(rgb[2] * 255.0f), 255);
}

MATH::point3<float> color::toPoint3f() const
{
    return MATH::point3<float>(float(r) * INV_255, float(g) * INV_255, float(b) * INV_255);
}

MATH::point4<float> color::toPoint4f() const
{
    return MATH::point4<float>(float(r) * INV_255, float(g) * INV_255, float(b) * INV_255,
                               float(a) * INV_255);
}

} // namespace CORE
} // namespace RIR
