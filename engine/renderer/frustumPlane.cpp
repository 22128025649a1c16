#include "engine/renderer/frustumPlane.h"

namespace RIR
{
namespace CAM
{

void frustumPlane::normalize()
{
    const float length = normal.length();
    if (length > 0.0f)
    {
        normal = MATH::point3<float>(normal.x / length, normal.y / length, normal.z / length);
        d /= length;
    }
    signX = normal.x >= 0.0f ? 1 : 0;
    signY = normal.y >= 0.0f ? 1 : 0;
    signZ = normal.z >= 0.0f ? 1 : 0;
}

} // namespace CAM
} // namespace RIR
