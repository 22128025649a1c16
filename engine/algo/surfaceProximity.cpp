#include "engine/algo/surfaceProximity.h"

#include "engine/algo/liveTriangles.h"
#include "engine/geometry/closestPoints.h"
#include "engine/mesh/meshInterface.h"

#include <limits>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace detail
{

surfaceProximity::surfaceProximity(const meshInterface& mesh)
{
    detail::liveTriangles live(mesh);
    positions.swap(live.positions);
    faceCorners.swap(live.corners);
    const unsigned vn = unsigned(positions.size());
    firstFace.assign(std::size_t(vn) + 1, 0);
    for (unsigned v : faceCorners)
        if (v < vn)
            ++firstFace[v + 1];
    for (unsigned v = 0; v < vn; ++v)
        firstFace[v + 1] += firstFace[v];
    aroundVertex.resize(firstFace[vn]);
    std::vector<unsigned> next(firstFace.begin(), firstFace.end() - 1);
    for (std::size_t k = 0; k < faceCorners.size(); ++k)
        if (faceCorners[k] < vn)
            aroundVertex[next[faceCorners[k]]++] = unsigned(k / 3);
    tree.build(positions.empty() ? nullptr : &positions[0].x, int(vn));
}

bool surfaceProximity::closestPoint(const MATH::point3<float>& p, float maxSquaredDistance,
                                    MATH::point3<float>& closest, unsigned& face) const
{
    const float* hit = tree.closest_to_pt(&p.x, maxSquaredDistance);
    if (!hit)
        return false;
    const std::size_t v = std::size_t(hit - &positions[0].x) / 3;
    if (v >= positions.size())
        return false;
    if (firstFace[v] == firstFace[v + 1])
    {
        closest = positions[v];
        return true;
    }
    float best = std::numeric_limits<float>::max();
    for (unsigned i = firstFace[v]; i < firstFace[v + 1]; ++i)
    {
        const unsigned* c = corners(aroundVertex[i]);
        if (c[0] >= positions.size() || c[1] >= positions.size() || c[2] >= positions.size())
            continue;
        MATH::point3<float> q;
        const float d = MATH::detail::closestPointOnTriangle(p, positions[c[0]], positions[c[1]], positions[c[2]], q);
        if (d < best)
        {
            best = d;
            closest = q;
            face = aroundVertex[i];
        }
    }
    return best < std::numeric_limits<float>::max();
}

} // namespace detail
} // namespace ALGO
} // namespace MESH
} // namespace RIR
