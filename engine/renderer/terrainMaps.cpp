#include "engine/renderer/terrainMaps.h"

#include <algorithm>
#include <cmath>

namespace RIR
{
namespace TERRAIN
{
namespace MAP
{

namespace
{
MATH::point3<float> normalised(const MATH::point3<float>& v)
{
    const float l = v.length();
    return l > 0.0f ? v * (1.0f / l) : MATH::point3<float>(0.0f, 0.0f, 0.0f);
}

unsigned char scaled(unsigned char channel, float factor)
{
    const float v = float(channel) * factor;
    // Products beyond 64 bits (or not numbers) have no low eight bits to keep.
    if (!(v > -9.0e18f && v < 9.0e18f))
        return 0;
    return static_cast<unsigned char>(static_cast<long long>(v) & 0xFF);
}

// Red, green and blue of every cell times factor (cell index), truncated to their low eight bits.
template <class F> void scaleColours(SYSTEM::map<CORE::color>& colours, F factor)
{
    const unsigned int count = colours.getWidth() * colours.getHeight();
    for (unsigned int i = 0; i < count; ++i)
    {
        CORE::color& c = colours.getValue(i);
        const float f = factor(i);
        c = CORE::color(scaled(c.r, f), scaled(c.g, f), scaled(c.b, f), c.a);
    }
}
} // namespace

bool heightMap::set(int level, float value)
{
    return set(static_cast<MAP_LEVEL>(level), value);
}

bool heightMap::set(MAP_LEVEL level, float value)
{
    if (level == MAP_LEVEL_NONE)
        return false;
    clear();
    if (!SYSTEM::map<float>::set(level, value))
        return false;
    const std::size_t count = std::size_t(getWidth()) * getHeight();
    const std::size_t cells = std::size_t(getWidth() - 1) * (getWidth() - 1);
    vertices.assign(count, MATH::point3<float>(0.0f, 0.0f, 0.0f));
    normals.assign(count, MATH::point3<float>(0.0f, 0.0f, 0.0f));
    indices.assign(6 * cells, 0);
    return true;
}

bool heightMap::set(unsigned int width, unsigned int height, float value)
{
    if (width == 0 || width != height)
        return false;
    const int level = int(std::log(float(width - 1)) / std::log(2.0f));
    return set(static_cast<MAP_LEVEL>(level), value);
}

void heightMap::clear()
{
    SYSTEM::map<float>::clear();
    normals.clear();
    vertices.clear();
    indices.clear();
}

bool heightMap::clone(heightMap& target) const
{
    if (&target == this)
        return getLevel() != MAP_LEVEL_NONE;
    target.clear();
    if (!target.set(getWidth(), getHeight(), 0.0f))
        return false;
    std::copy(getArray(), getArray() + std::size_t(getWidth()) * getHeight(), target.getArray());
    target.vertices = vertices;
    target.normals = normals;
    target.indices = indices;
    return true;
}

void heightMap::compute()
{
    const unsigned int n = getWidth();
    if (n < 2 || n != getHeight())
    {
        normals.clear();
        vertices.clear();
        indices.clear();
        return;
    }
    // Values set from an array come without geometry arrays.
    vertices.resize(std::size_t(n) * n);
    normals.resize(std::size_t(n) * n);
    indices.resize(6 * std::size_t(n - 1) * (n - 1));
    for (unsigned int z = 0; z < n; ++z)
        for (unsigned int x = 0; x < n; ++x)
        {
            vertices[x + n * z] = MATH::point3<float>(float(x), getValue(x, z), float(z));
            normals[x + n * z] = MATH::point3<float>(0.0f, 0.0f, 0.0f);
        }
    std::size_t k = 0;
    auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices[k++] = a;
        indices[k++] = b;
        indices[k++] = c;
        const MATH::point3<float> f = (vertices[b] - vertices[a]).cross(vertices[c] - vertices[a]);
        normals[a] += f;
        normals[b] += f;
        normals[c] += f;
    };
    for (unsigned int z = 0; z + 1 < n; ++z)
        for (unsigned int x = 0; x + 1 < n; ++x)
        {
            const std::uint32_t a = x + n * z;
            const std::uint32_t b = a + n;
            triangle(a, b, a + 1);
            triangle(b, b + 1, a + 1);
        }
    for (MATH::point3<float>& v : normals)
        v = normalised(v);
}

bool heightMap::getLerpHeight(float x, float z, MATH::point3<float>& normal, float& height) const
{
    const float last = float(getWidth()) - 1.0f;
    if (!(x >= 0.0f && z >= 0.0f && x < last && z < last) || getWidth() != getHeight() ||
        vertices.size() != std::size_t(getWidth()) * getHeight())
        return false;
    const unsigned int n = getWidth();
    const unsigned int cx = unsigned(x);
    const unsigned int cz = unsigned(z);
    const float fx = x - float(cx);
    const float fz = z - float(cz);
    const unsigned int g = cx + n * cz;
    unsigned int a, b, c;
    if (cz % 2 == 1)
    {
        if (fx < fz)
            a = g, b = g + n + 1, c = g + n;
        else
            a = g, b = g + 1, c = g + n + 1;
    }
    else if (fx + fz < 1.0f)
        a = g, b = g + 1, c = g + n;
    else
        a = g + n, b = g + 1, c = g + n + 1;
    const MATH::point3<float>& A = vertices[a];
    normal = normalised((vertices[c] - A).cross(vertices[b] - A));
    if (normal.y == 0.0f)
        return false;
    height = (normal.dot(A) - normal.x * x - normal.z * z) / normal.y;
    return true;
}

bool heightMap::getLerpHeight(float x, float z, float& height) const
{
    MATH::point3<float> normal;
    return getLerpHeight(x, z, normal, height);
}

bool colorMap::setColorHeight(const heightMap& heights, const unsigned char& low, const unsigned char& high,
                              const CORE::color& from, const CORE::color& to)
{
    if (getLevel() == MAP_LEVEL_NONE || heights.getLevel() == MAP_LEVEL_NONE ||
        getLevel() != heights.getLevel() || low >= high)
        return false;
    const int n = high - low;
    std::vector<CORE::color> gradient(n, from);
    auto channel = [&](unsigned char f, unsigned char t, int i) {
        return static_cast<unsigned char>((int(t) - int(f)) * i / (n - 1) + int(f));
    };
    for (int i = 1; i < n; ++i)
        gradient[i] = CORE::color(channel(from.r, to.r, i), channel(from.g, to.g, i), channel(from.b, to.b, i),
                                  channel(from.a, to.a, i));
    const unsigned int count = getWidth() * getHeight();
    for (unsigned int i = 0; i < count; ++i)
    {
        const float h = heights.getValue(i);
        if (!(h >= float(low) && h < float(high)))
            continue;
        const int entry = int(h) - low;
        if (entry >= 0 && entry < n)
            getValue(i) = gradient[entry];
    }
    return true;
}

bool colorMap::computeColor(const SYSTEM::map<float>& factors)
{
    if (getLevel() == MAP_LEVEL_NONE || factors.getLevel() != getLevel())
        return false;
    scaleColours(*this, [&](unsigned int i) { return factors.getValue(i); });
    return true;
}

bool colorMap::computeColor(const SYSTEM::map<float>& shade, const SYSTEM::map<float>& shadow)
{
    if (getLevel() == MAP_LEVEL_NONE || shade.getLevel() != getLevel() || shadow.getLevel() != getLevel())
        return false;
    scaleColours(*this, [&](unsigned int i) { return shade.getValue(i) * shadow.getValue(i); });
    return true;
}

bool shadeMap::compute(const heightMap& heights, const MATH::point3<float>& light)
{
    if (heights.getLevel() == MAP_LEVEL_NONE ||
        heights.getVertexNumber() != heights.getWidth() * heights.getHeight() ||
        !set(static_cast<MAP_LEVEL>(heights.getLevel()), 0.0f))
        return false;
    const MATH::point3<float> l = normalised(-light);
    const unsigned int count = getWidth() * getHeight();
    for (unsigned int i = 0; i < count; ++i)
        getValue(i) = std::max(0.0f, heights.getNormal(i).dot(l));
    return true;
}

bool shadowMap::compute(const heightMap& heights, const MATH::point3<float>& L, float shadowValue)
{
    if (!std::isfinite(L.x) || !std::isfinite(L.y) || !std::isfinite(L.z) || heights.getLevel() == MAP_LEVEL_NONE ||
        !set(static_cast<MAP_LEVEL>(heights.getLevel()), 1.0f))
        return false;
    if (L.x == 0.0f && L.z == 0.0f)
        return true;
    const int n = int(getWidth());
    const float last = float(n - 1);
    std::vector<float> W(std::size_t(n) * n, 0.0f);
    const int sx = L.x < 0.0f ? -1 : 1;
    const int sz = L.z < 0.0f ? -1 : 1;
    const int x0 = sx < 0 ? n - 2 : 0;
    const int z0 = sz < 0 ? n - 2 : 0;
    auto at = [n](int x, int z) { return std::size_t(x) + std::size_t(n) * std::size_t(z); };
    auto march = [&](int x, int z) {
        float u = float(x) - L.x;
        float w = float(z) - L.z;
        const float r0 = heights.getValue(at(x, z));
        for (;;)
        {
            if (u < 0.0f || u >= last || w < 0.0f || w >= last)
            {
                W[at(x, z)] = -1.0f;
                return;
            }
            const int u0 = int(std::floor(u)), u1 = int(std::ceil(u));
            const int w0 = int(std::floor(w)), w1 = int(std::ceil(w));
            const float fu = u - float(u0), fw = w - float(w0);
            const float a = (1 - fu) * (1 - fw), b = (1 - fu) * fw, c = fu * (1 - fw), d4 = fu * fw;
            const float h = a * heights.getValue(at(u0, w0)) + b * heights.getValue(at(u0, w1)) +
                            c * heights.getValue(at(u1, w0)) + d4 * heights.getValue(at(u1, w1));
            const float d = a * W[at(u0, w0)] + b * W[at(u0, w1)] + c * W[at(u1, w0)] + d4 * W[at(u1, w1)];
            const float r = r0 - L.y * std::sqrt((u - x) * (u - x) + (w - z) * (w - z));
            const float blocker = std::max(h, d);
            if (blocker > r)
            {
                W[at(x, z)] = blocker - r;
                getValue(at(x, z)) = shadowValue;
                return;
            }
            if (d > -1.5f && d < -0.5f)
            {
                W[at(x, z)] = -1.0f;
                return;
            }
            const float nu = u - L.x, nw = w - L.z;
            // A step too small to move the sample in float would never leave the grid: lit.
            if (nu == u && nw == w)
            {
                W[at(x, z)] = -1.0f;
                return;
            }
            u = nu;
            w = nw;
        }
    };
    const bool rowsOuter = std::fabs(L.x) > std::fabs(L.z);
    for (int i = 0; i < n - 1; ++i)
        for (int j = 0; j < n - 1; ++j)
        {
            const int outer = (rowsOuter ? z0 + sz * i : x0 + sx * i);
            const int inner = (rowsOuter ? x0 + sx * j : z0 + sz * j);
            if (rowsOuter)
                march(inner, outer);
            else
                march(outer, inner);
        }
    return true;
}

} // namespace MAP
} // namespace TERRAIN
} // namespace RIR
