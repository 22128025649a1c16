#include "engine/spatial/bbtree.h"

#include <algorithm>

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

void nodeBox::add(const point3<float>& p)
{
    if (isEmpty())
    {
        min = max = p;
        return;
    }
    growCorners(min, max, p);
}

void nodeBox::add(const axisAlignedBox3<float>& b)
{
    if (b.isNull())
        return;
    add(b.min);
    add(b.max);
}

void nodeBox::add(const nodeBox& b)
{
    if (b.isEmpty())
        return;
    add(b.min);
    add(b.max);
}

float nodeBox::squaredDiagonal() const
{
    const float dx = max.x - min.x, dy = max.y - min.y, dz = max.z - min.z;
    return (dx * dx + dy * dy) + dz * dz;
}

nearestHitReach::nearestHitReach(const nodeBox& root, const point3<float>& origin)
{
    float size = 0.0f;
    for (int i = 0; i < 3; ++i)
        size = std::max({size, std::fabs(root.min[i]), std::fabs(root.max[i]), std::fabs(origin[i])});
    slack = 1e-5f * size;
}

void nearestHitReach::narrow(float bestSquared)
{
    if (!(bestSquared < std::numeric_limits<float>::infinity()))
        return;
    const float reach = std::sqrt(bestSquared) * (1.0f + 1e-5f) + slack;
    squared = reach * reach;
}

bool sphereNodeTest::operator()(const nodeBox& b) const
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float c = center[i];
        if (c < b.min[i])
            sum += (b.min[i] - c) * (b.min[i] - c);
        else if (c > b.max[i])
            sum += (c - b.max[i]) * (c - b.max[i]);
    }
    return radius * radius >= sum;
}

bool pointNodeTest::operator()(const nodeBox& b) const
{
    return b.min.x <= p.x && p.x <= b.max.x && b.min.y <= p.y && p.y <= b.max.y && b.min.z <= p.z &&
           p.z <= b.max.z;
}

rayNodeTest::rayNodeTest(const point3<float>& o, const point3<float>& d, float grow)
    : ray(o, d), thickness(grow)
{
    for (int i = 0; i < 3; ++i)
    {
        inverse[i] = 1.0f / d[i];
        sign[i] = inverse[i] < 0.0f ? 1 : 0;
    }
}

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
