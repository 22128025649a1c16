#include "engine/algo/meshDistance.h"

#include "engine/algo/surfaceProximity.h"
#include "engine/io/ioProgress.h"
#include "engine/mesh/meshInterface.h"

#include <cmath>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace MEASUREMENT
{

namespace
{

// The face of a closest point that is a vertex without faces.
constexpr unsigned NO_FACE = 0xFFFFFFFFu;

std::vector<MATH::point3<float>> queryPoints(const meshInterface& from, bool selectedOnly)
{
    std::vector<MATH::point3<float>> points;
    points.reserve(selectedOnly ? from.getSelVn() : from.vn());
    for (unsigned v = 0; v < from.vn(); ++v)
        if (!selectedOnly || (from.isVertexSelected(v) && !from.isVertexDeleted(v)))
            points.push_back(from.vPos(v));
    return points;
}

// One closest-point search per query point; visit(i, p, q, face) for those that found one.
// stride: how often the progress is looked at.
template <class Visit>
void forEachClosest(const std::vector<MATH::point3<float>>& points, const meshInterface& to, float maxDistance,
                    unsigned stride, SYSTEM::callBack* progress, Visit visit)
{
    const detail::surfaceProximity surface(to);
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        if (i % stride == 0)
            IO::detail::stepProgress(progress, std::uint64_t(100 * i / n));
        MATH::point3<float> q;
        unsigned face = NO_FACE;
        if (surface.closestPoint(points[i], maxDistance * maxDistance, q, face))
            visit(i, points[i], q, face, surface);
    }
}

float length(const MATH::point3<float>& d)
{
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// -1 behind the surface at q (of live face number face), +1 on it, in front of it or without a face.
float sideOf(const meshInterface& to, const detail::surfaceProximity& surface, unsigned face,
             const MATH::point3<float>& p, const MATH::point3<float>& q)
{
    if (face == NO_FACE)
        return 1.0f;
    const unsigned* c = surface.corners(face);
    float u = 0, v = 0, w = 0;
    MATH::point3<float>::getBarycentrics(to.vPos(c[0]), to.vPos(c[1]), to.vPos(c[2]), q, u, v, w);
    MATH::point3<float> n = to.vNor(c[0]) * u + to.vNor(c[1]) * v + to.vNor(c[2]) * w;
    n.normalize();
    return (p - q) * n < 0.0f ? -1.0f : 1.0f;
}

bool signedDistance(const std::vector<MATH::point3<float>>& points, meshInterface& to, float maxDistance,
                    std::vector<float>& distances, std::vector<MATH::point3<float>>* closest,
                    std::vector<std::uint32_t>* faces, SYSTEM::callBack* progress)
{
    if (!to.hasVN())
        to.computeVertexFaceNormalizedNormals(false);
    distances.assign(points.size(), maxDistance);
    if (closest)
        closest->assign(points.size(), MATH::point3<float>(0, 0, 0));
    if (faces)
        faces->assign(points.size(), 0);
    forEachClosest(points, to, maxDistance, 1, progress,
                   [&](std::size_t i, const MATH::point3<float>& p, const MATH::point3<float>& q, unsigned face,
                       const detail::surfaceProximity& surface) {
                       distances[i] = sideOf(to, surface, face, p, q) * length(q - p);
                       if (closest)
                           (*closest)[i] = q;
                       if (faces && face != NO_FACE)
                           (*faces)[i] = face;
                   });
    IO::detail::setProgress(progress, 100);
    return true;
}

bool signedFromMesh(const meshInterface* from, meshInterface* to, bool selectedOnly, float maxDistance,
                    std::vector<float>& distances, std::vector<MATH::point3<float>>* closest,
                    std::vector<std::uint32_t>* faces, SYSTEM::callBack* progress)
{
    if (!from || !to)
        return false;
    IO::detail::setProgress(progress, 1);
    return signedDistance(queryPoints(*from, selectedOnly), *to, maxDistance, distances, closest, faces, progress);
}

bool signedFromPoints(const std::vector<MATH::point3<float>>& points, meshInterface* to, float maxDistance,
                      std::vector<float>& distances, std::vector<MATH::point3<float>>* closest,
                      std::vector<std::uint32_t>* faces, SYSTEM::callBack* progress)
{
    if (points.empty() || !to)
        return false;
    IO::detail::setProgress(progress, 1);
    return signedDistance(points, *to, maxDistance, distances, closest, faces, progress);
}

} // namespace

bool distance::computeDistance(const meshInterface* from, const meshInterface* to, float maxDistance,
                               std::vector<float>& distances, SYSTEM::callBack* progress)
{
    if (!from || !to)
        return false;
    IO::detail::setProgress(progress, 1);
    const std::vector<MATH::point3<float>> points = queryPoints(*from, false);
    distances.assign(points.size(), maxDistance);
    forEachClosest(points, *to, maxDistance, IO::detail::PROGRESS_STRIDE, progress,
                   [&](std::size_t i, const MATH::point3<float>& p, const MATH::point3<float>& q, unsigned,
                       const detail::surfaceProximity&) { distances[i] = length(q - p); });
    IO::detail::setProgress(progress, 100);
    return true;
}

bool distance::computeClosestPoint(const meshInterface* from, const meshInterface* to, float maxDistance,
                                   std::vector<MATH::point3<float>>& closest, SYSTEM::callBack* progress)
{
    if (!from || !to)
        return false;
    IO::detail::setProgress(progress, 1);
    const std::vector<MATH::point3<float>> points = queryPoints(*from, false);
    closest.assign(points.size(), MATH::point3<float>(maxDistance, maxDistance, maxDistance));
    forEachClosest(points, *to, maxDistance, IO::detail::PROGRESS_STRIDE, progress,
                   [&](std::size_t i, const MATH::point3<float>&, const MATH::point3<float>& q, unsigned,
                       const detail::surfaceProximity&) { closest[i] = q; });
    IO::detail::setProgress(progress, 100);
    return true;
}

bool distance::computeSignedDistance(const meshInterface* from, meshInterface* to, bool selectedOnly,
                                     float maxDistance, std::vector<float>& distances, SYSTEM::callBack* progress)
{
    return signedFromMesh(from, to, selectedOnly, maxDistance, distances, nullptr, nullptr, progress);
}

bool distance::computeSignedDistance(const meshInterface* from, meshInterface* to, bool selectedOnly,
                                     float maxDistance, std::vector<float>& distances,
                                     std::vector<MATH::point3<float>>& closest, std::vector<std::uint32_t>& faces,
                                     SYSTEM::callBack* progress)
{
    return signedFromMesh(from, to, selectedOnly, maxDistance, distances, &closest, &faces, progress);
}

bool distance::computeSignedDistance(const std::vector<MATH::point3<float>>& points, meshInterface* to,
                                     float maxDistance, std::vector<float>& distances, SYSTEM::callBack* progress)
{
    return signedFromPoints(points, to, maxDistance, distances, nullptr, nullptr, progress);
}

bool distance::computeSignedDistance(const std::vector<MATH::point3<float>>& points, meshInterface* to,
                                     float maxDistance, std::vector<float>& distances,
                                     std::vector<MATH::point3<float>>& closest, std::vector<std::uint32_t>& faces,
                                     SYSTEM::callBack* progress)
{
    return signedFromPoints(points, to, maxDistance, distances, &closest, &faces, progress);
}

} // namespace MEASUREMENT
} // namespace ALGO
} // namespace MESH
} // namespace RIR
