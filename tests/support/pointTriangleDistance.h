// The distance from a point to a triangle by the triangle's Voronoi regions, independent of the engine's
// queries, for tests that check where the engine put vertices.
#pragma once

#include "engine/math/point3.h"

namespace roveze_test
{

inline float pointTriangleDistance(const RIR::MATH::point3<float>& p, const RIR::MATH::point3<float>& a,
                                   const RIR::MATH::point3<float>& b, const RIR::MATH::point3<float>& c)
{
    using point3 = RIR::MATH::point3<float>;
    const point3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab * ap, d2 = ac * ap;
    if (d1 <= 0 && d2 <= 0)
        return (p - a).length();
    const point3 bp = p - b;
    const float d3 = ab * bp, d4 = ac * bp;
    if (d3 >= 0 && d4 <= d3)
        return (p - b).length();
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return (p - (a + ab * (d1 / (d1 - d3)))).length();
    const point3 cp = p - c;
    const float d5 = ab * cp, d6 = ac * cp;
    if (d6 >= 0 && d5 <= d6)
        return (p - c).length();
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return (p - (a + ac * (d2 / (d2 - d6)))).length();
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return (p - (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))))).length();
    const float denominator = 1.0f / (va + vb + vc);
    return (p - (a + ab * (vb * denominator) + ac * (vc * denominator))).length();
}

} // namespace roveze_test
