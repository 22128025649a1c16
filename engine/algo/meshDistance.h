// Distances, closest points and signed distances from query points to a mesh surface.
#pragma once

#include "engine/algo/algoForward.h"
#include "engine/math/point3.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace MEASUREMENT
{

// The query points are the vertices of from (all of them, deleted ones included, in index order;
// or with selectedOnly the selected live ones) or a point list. Every output gets one entry per
// query point. A point with no target vertex within maxDistance keeps the start values: the
// distance maxDistance (positive), the closest point (maxDistance, maxDistance, maxDistance) for
// computeClosestPoint and (0, 0, 0) for the signed forms, face 0. The closest point is the best
// point of the faces around the nearest target vertex (a face without area answers its first
// corner). A signed distance is negative behind the target surface (against the direction of its
// vertex normals, which are computed on the target first when it has none); points on the surface
// count positive. Face numbers count the target's live faces. False, nothing touched, for a null
// mesh or an empty point list. The progress reporter (may be null) gets 1, the loop's percentages
// when they change and 100.
class distance
{
public:
    static bool computeDistance(const meshInterface* from, const meshInterface* to, float maxDistance,
                                std::vector<float>& distances, SYSTEM::callBack* progress);
    static bool computeClosestPoint(const meshInterface* from, const meshInterface* to, float maxDistance,
                                    std::vector<MATH::point3<float>>& closest, SYSTEM::callBack* progress);
    static bool computeSignedDistance(const meshInterface* from, meshInterface* to, bool selectedOnly,
                                      float maxDistance, std::vector<float>& distances, SYSTEM::callBack* progress);
    static bool computeSignedDistance(const meshInterface* from, meshInterface* to, bool selectedOnly,
                                      float maxDistance, std::vector<float>& distances,
                                      std::vector<MATH::point3<float>>& closest, std::vector<std::uint32_t>& faces,
                                      SYSTEM::callBack* progress);
    static bool computeSignedDistance(const std::vector<MATH::point3<float>>& points, meshInterface* to,
                                      float maxDistance, std::vector<float>& distances, SYSTEM::callBack* progress);
    static bool computeSignedDistance(const std::vector<MATH::point3<float>>& points, meshInterface* to,
                                      float maxDistance, std::vector<float>& distances,
                                      std::vector<MATH::point3<float>>& closest, std::vector<std::uint32_t>& faces,
                                      SYSTEM::callBack* progress);
};

} // namespace MEASUREMENT
} // namespace ALGO
} // namespace MESH
} // namespace RIR
