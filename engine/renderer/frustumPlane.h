// One plane of the view frustum as the box-against-frustum tests read it.
#pragma once

#include "engine/math/point3.h"

#include <cstdint>

namespace RIR
{
namespace CAM
{

// A point p lies inside (or on) the plane when normal . p + d >= 0; the normal has unit length. The
// signs pick the box corner that lies furthest along the normal: 1 when that normal component is >= 0.
struct frustumPlane
{
    MATH::point3<float> normal{0.0f, 0.0f, 0.0f};
    float d = 0.0f;
    std::int32_t signX = 1;
    std::int32_t signY = 1;
    std::int32_t signZ = 1;

    // Divides normal and d by the normal's length (a zero normal is left as it is) and sets the signs.
    void normalize();
    float distance(const MATH::point3<float>& p) const { return normal.dot(p) + d; }
};

} // namespace CAM
} // namespace RIR
