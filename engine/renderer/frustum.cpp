#include "engine/renderer/frustum.h"

#include <cmath>

namespace RIR
{
namespace CAM
{

namespace
{

using MATH::axisAlignedBox3;
using MATH::point3;

point3<float> positiveCorner(const axisAlignedBox3<float>& box, const frustumPlane& p)
{
    return point3<float>(p.signX ? box.max.x : box.min.x, p.signY ? box.max.y : box.min.y,
                         p.signZ ? box.max.z : box.min.z);
}

point3<float> negativeCorner(const axisAlignedBox3<float>& box, const frustumPlane& p)
{
    return point3<float>(p.signX ? box.min.x : box.max.x, p.signY ? box.min.y : box.max.y,
                         p.signZ ? box.min.z : box.max.z);
}

bool isOutside(const axisAlignedBox3<float>& box, const frustumPlane& p)
{
    return p.distance(positiveCorner(box, p)) < 0.0f;
}

bool isStraddled(const axisAlignedBox3<float>& box, const frustumPlane& p)
{
    return p.distance(negativeCorner(box, p)) < 0.0f;
}

} // namespace

bool frustum::AABBvsFrustum(const axisAlignedBox3<float>& box, const frustumPlane* planes)
{
    const point3<float> c = box.getCenter();
    const point3<float> size = box.max - box.min;
    for (int i = 0; i < planeCount; ++i)
    {
        const frustumPlane& p = planes[i];
        const float reach = std::fabs(p.normal.x) * size.x + std::fabs(p.normal.y) * size.y +
                            std::fabs(p.normal.z) * size.z;
        if (p.distance(c) + reach < 0.0f)
            return false;
    }
    return true;
}

FRUSTUM_RESULT frustum::AABBvsFrustumPN(const axisAlignedBox3<float>& box, const frustumPlane* planes)
{
    FRUSTUM_RESULT result = FRUSTUM_INSIDE;
    for (int i = 0; i < planeCount; ++i)
    {
        if (isOutside(box, planes[i]))
            return FRUSTUM_OUTSIDE;
        if (isStraddled(box, planes[i]))
            result = FRUSTUM_INTERSECT;
    }
    return result;
}

FRUSTUM_RESULT frustum::AABBvsFrustumPNM(const axisAlignedBox3<float>& box, const frustumPlane* planes,
                                         int& lastOut, std::uint32_t planeMask, std::uint32_t& outMask)
{
    outMask = 0;
    FRUSTUM_RESULT result = FRUSTUM_INSIDE;
    const bool hinted = lastOut >= 0 && lastOut < planeCount && (planeMask & (1u << lastOut)) != 0;
    if (hinted)
    {
        if (isOutside(box, planes[lastOut]))
            return FRUSTUM_OUTSIDE;
        if (isStraddled(box, planes[lastOut]))
        {
            outMask = 1u << lastOut;
            result = FRUSTUM_INTERSECT;
        }
    }
    for (int i = 0; i < planeCount; ++i)
    {
        const std::uint32_t bit = 1u << i;
        if ((hinted && i == lastOut) || (planeMask & bit) == 0)
            continue;
        if (isOutside(box, planes[i]))
        {
            lastOut = i;
            return FRUSTUM_OUTSIDE;
        }
        if (isStraddled(box, planes[i]))
        {
            outMask |= bit;
            result = FRUSTUM_INTERSECT;
        }
    }
    return result;
}

} // namespace CAM
} // namespace RIR
