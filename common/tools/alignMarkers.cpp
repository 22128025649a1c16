#include "common/tools/alignMarkers.h"

#include <algorithm>
#include <limits>

using RIR::MATH::matrix4;
using RIR::MATH::point3;

namespace
{
const float unsetCoordinate = std::numeric_limits<float>::max();
}

alignMarkers::alignMarkers()
{
    unsetAll();
}

bool alignMarkers::isSet(unsigned slot) const
{
    const point3<float>& p = positions[slot];
    return p.x != unsetCoordinate || p.y != unsetCoordinate || p.z != unsetCoordinate;
}

void alignMarkers::unsetAll()
{
    positions.fill(point3<float>(unsetCoordinate, unsetCoordinate, unsetCoordinate));
}

std::vector<point3<float>> alignMarkers::setPositions() const
{
    std::vector<point3<float>> out;
    for (unsigned s = 0; s < COUNT; ++s)
        if (isSet(s))
            out.push_back(positions[s]);
    return out;
}

alignMarkers::PICK_RESULT alignMarkers::pick(const point3<float>& hit, unsigned& slot)
{
    unsigned nearest = COUNT;
    float nearestDistance = 0.0f;
    for (unsigned s = 0; s < COUNT; ++s)
    {
        if (!isSet(s))
            continue;
        const float d = (positions[s] - hit).norm();
        if (nearest == COUNT || d < nearestDistance)
        {
            nearest = s;
            nearestDistance = d;
        }
    }
    if (nearest != COUNT && nearestDistance <= REMOVE_DISTANCE)
    {
        positions[nearest] = point3<float>(unsetCoordinate, unsetCoordinate, unsetCoordinate);
        slot = nearest;
        return PICK_REMOVED;
    }
    for (unsigned s = 0; s < COUNT; ++s)
        if (!isSet(s))
        {
            positions[s] = hit;
            nextMarker = 0;
            slot = s;
            return PICK_PLACED;
        }
    slot = nextMarker;
    positions[slot] = hit;
    nextMarker = (nextMarker + 1) % COUNT;
    return PICK_PLACED;
}

bool alignMarkers::isDegenerate(const std::vector<point3<float>>& points)
{
    if (points.size() < 3)
        return true;
    const point3<float>& a = points[0];
    point3<float> b = a;
    for (const point3<float>& p : points)
        if ((p - a).squaredLength() > (b - a).squaredLength())
            b = p;
    const point3<float> axis = b - a;
    float widest = 0.0f;
    for (const point3<float>& p : points)
        widest = std::max(widest, axis.cross(p - a).norm());
    return 0.5f * widest < MIN_TRIANGLE_AREA;
}

alignMarkers::PAIR_RESULT alignMarkers::pair(const alignMarkers& fixed, const alignMarkers& moving,
                                             matrix4<float>& match)
{
    const std::vector<point3<float>> f = fixed.setPositions();
    const std::vector<point3<float>> m = moving.setPositions();
    if (f.size() != m.size() || f.size() < MIN_PAIRS)
        return PAIR_INCOMPLETE;
    if (isDegenerate(f) || isDegenerate(m))
        return PAIR_DEGENERATE;
    matrix4<float> fit;
    fit.setIdentity();
    if (!matrix4<float>::computeRigidMatchMatrix(fit, f, m))
        return PAIR_DEGENERATE;
    match = fit;
    return PAIR_FITTED;
}
