// Axis-aligned boxes against the six frustum planes of the renderer's current camera
// (renderer::getFrustumPlane): culling tests for scene nodes.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/renderer/frustumPlane.h"

#include <cstdint>

namespace RIR
{
namespace CAM
{

enum FRUSTUM_RESULT : std::int32_t
{
    FRUSTUM_OUTSIDE = 0,
    FRUSTUM_INSIDE = 1,
    FRUSTUM_INTERSECT = 2,
};

// Each test reads six planes. For a plane, the box corner P lies furthest along its normal (the maximum
// on axes whose sign is 1) and N the opposite corner; a point p is inside when normal . p + d >= 0.
class frustum
{
public:
    static constexpr int planeCount = 6;

    // False as soon as the box centre lies outside one plane by more than the projection of the whole
    // box size (not the half size) on its normal: a quick test that keeps some boxes just outside.
    static bool AABBvsFrustum(const MATH::axisAlignedBox3<float>& box, const frustumPlane* planes);
    // Outside as soon as P of a plane is outside; intersecting when N of some plane is outside; else
    // inside.
    static FRUSTUM_RESULT AABBvsFrustumPN(const MATH::axisAlignedBox3<float>& box, const frustumPlane* planes);
    // The same over the planes whose bit is set in planeMask, plane lastOut first (the one that rejected
    // the box last time: neighbouring boxes tend to fail on it). A box found outside stores the rejecting
    // plane in lastOut; outMask receives the planes the box straddles, the only ones its contents need to
    // test. A mask of 0 answers inside; lastOut outside 0..5 is only used as a starting hint when valid.
    static FRUSTUM_RESULT AABBvsFrustumPNM(const MATH::axisAlignedBox3<float>& box, const frustumPlane* planes,
                                           int& lastOut, std::uint32_t planeMask, std::uint32_t& outMask);
};

} // namespace CAM
} // namespace RIR
