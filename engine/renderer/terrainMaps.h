// The grids a terrain is made from: heights with their vertices, normals and triangles, colours,
// shading and shadow factors. All are squares of side 2^level + 1; column x, row z is element x + side * z.
#pragma once

#include "engine/core/color.h"
#include "engine/math/point3.h"
#include "engine/system/map.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace TERRAIN
{
namespace MAP
{

class heightMap : public SYSTEM::map<float>
{
public:
    heightMap() { clear(); }
    ~heightMap() override = default;

    using SYSTEM::map<float>::set;
    using SYSTEM::map<float>::clone;
    // set (MAP_LEVEL) with the same number.
    bool set(int level, float value) override;
    // The square of that level filled with value, zero vertices and normals, 6 x (side - 1)^2 zero
    // indices; false for MAP_LEVEL_NONE and levels the base refuses.
    bool set(MAP_LEVEL level, float value) override;
    // False unless width equals height and is not 0; else the level is log2 (width - 1), truncated.
    bool set(unsigned int width, unsigned int height, float value) override;
    void clear() override;
    // target becomes a copy of this map (heights, vertices, normals and indices).
    virtual bool clone(heightMap& target) const;

    // Vertex (x, height, z) per sample, two triangles per cell (a, a + side, a + 1) and
    // (a + side, a + side + 1, a + 1) row by row, area-weighted vertex normals, normalised. A grid
    // that is not a square of at least 2 x 2 gets no geometry.
    void compute();
    // The height of the surface over (x, z) on the triangle that covers it, and its normal; false
    // outside [0, side - 1) on either axis.
    bool getLerpHeight(float x, float z, MATH::point3<float>& normal, float& height) const;
    bool getLerpHeight(float x, float z, float& height) const;

    unsigned int getVertexNumber() const { return unsigned(vertices.size()); }
    unsigned int getIndexNumber() const { return unsigned(indices.size()); }
    unsigned int getFaceNumber() const { return getIndexNumber() / 3; }
    const MATH::point3<float>& getVertex(unsigned int i) const { return vertices[i]; }
    const MATH::point3<float>& getVertex(unsigned int x, unsigned int z) const { return vertices[convert2D(x, z)]; }
    const MATH::point3<float>& getNormal(unsigned int i) const { return normals[i]; }
    const MATH::point3<float>& getNormal(unsigned int x, unsigned int z) const { return normals[convert2D(x, z)]; }
    const std::uint32_t& getIndex(unsigned int i) const { return indices[i]; }
    const std::vector<MATH::point3<float>>& getVertices() const { return vertices; }

private:
    std::vector<MATH::point3<float>> normals;
    std::vector<MATH::point3<float>> vertices;
    std::vector<std::uint32_t> indices;
};

class colorMap : public SYSTEM::map<CORE::color>
{
public:
    colorMap() = default;
    ~colorMap() override = default;

    // The cells whose height, truncated, lies in [low, high) take entry (height - low) of a gradient
    // of high - low colours from `from` to `to` (a single entry is `from`); other cells keep theirs.
    // False when either map is empty, the levels differ or low >= high.
    bool setColorHeight(const heightMap& heights, const unsigned char& low, const unsigned char& high,
                        const CORE::color& from, const CORE::color& to);
    // Red, green and blue times the factor of the same cell (a shade or a shadow map); alpha kept.
    bool computeColor(const SYSTEM::map<float>& factors);
    // Red, green and blue times shade x shadow.
    bool computeColor(const SYSTEM::map<float>& shade, const SYSTEM::map<float>& shadow);
};

class shadeMap : public SYSTEM::map<float>
{
public:
    // Each cell max(0, normal . normalise(-light)); false when the height map's level cannot be set.
    bool compute(const heightMap& heights, const MATH::point3<float>& light);
};

class shadowMap : public SYSTEM::map<float>
{
public:
    // 1 where lit, shadowValue where the march towards the light meets the terrain. A light without
    // horizontal component lights every point; a direction that is not finite is refused.
    bool compute(const heightMap& heights, const MATH::point3<float>& light, float shadowValue);
};

} // namespace MAP
} // namespace TERRAIN
} // namespace RIR
