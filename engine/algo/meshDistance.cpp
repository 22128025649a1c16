#include "engine/algo/measurementDistance.h"

#include "engine/algo/triangleWorkMesh.h"
#include "engine/algo/workMeshSurfaceTree.h"
#include "engine/io/ioProgress.h"
#include "engine/mesh/meshInterface.h"
#include "engine/system/workPieces.h"

#include <cmath>
#include <utility>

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

using point = MATH::point3<float>;

// The points one task searches.
constexpr std::size_t SEARCHES_PER_TASK = 1024;

// The target surface: its work mesh and the tree over its faces and face-less vertices.
struct targetSurface
{
    explicit targetSurface(const meshInterface& to)
    {
        // The search reads positions and faces alone.
        loadGeometryFromMeshInterface(&to, &mesh);
        tree.build(mesh);
    }
    triangleWorkMesh mesh;
    workMeshSurfaceTree tree;
};

std::vector<point> queryPoints(const meshInterface& from, bool selectedOnly)
{
    triangleWorkMesh query;
    loadSelectedFromMeshInterface(&from, &query, selectedOnly);
    return std::move(query.vertices);
}

// One closest-point search per query point; visit(i, p, q, face) for those that found one (face -1
// for a vertex without faces), which writes only what belongs to i. stride: how often the progress is
// looked at. Without a progress the searches of many points are shared out between a few threads.
template <class Visit>
void forEachClosest(const std::vector<point>& points, const meshInterface& to, float maxDistance, unsigned stride,
                    SYSTEM::callBack* progress, Visit visit)
{
    const targetSurface surface(to);
    const std::size_t n = points.size();
    auto search = [&](std::size_t begin, std::size_t end)
    {
        for (std::size_t i = begin; i < end; ++i)
        {
            if (i % stride == 0)
                IO::detail::stepProgress(progress, std::uint64_t(100 * i / n));
            point q;
            std::int32_t face = -1;
            if (surface.tree.closestPoint(points[i], maxDistance * maxDistance, q, face))
                visit(i, points[i], q, face, surface.mesh);
        }
    };
    if (progress || n < 2 * SEARCHES_PER_TASK)
        search(0, n);
    else
        SYSTEM::forEachPiece(n, SEARCHES_PER_TASK, search);
}

float length(const point& d)
{
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// -1 behind the surface at q (of work mesh face face), +1 on it, in front of it or without a face. The
// vertex normals are normals when given, else to's.
float sideOf(const meshInterface& to, const std::vector<point>* normals, const triangleWorkMesh& surface,
             std::int32_t face, const point& p, const point& q)
{
    if (face < 0)
        return 1.0f;
    const triangleWorkMesh::face& c = surface.faces[std::size_t(face)];
    float u = 0, v = 0, w = 0;
    point::getBarycentrics(to.vPos(unsigned(c[0])), to.vPos(unsigned(c[1])), to.vPos(unsigned(c[2])), q, u, v, w);
    auto normalOf = [&](std::int32_t k) { return normals ? (*normals)[std::size_t(k)] : to.vNor(unsigned(k)); };
    point n = normalOf(c[0]) * u + normalOf(c[1]) * v + normalOf(c[2]) * w;
    n.normalize();
    return (p - q) * n < 0.0f ? -1.0f : 1.0f;
}

// The signed measurement on normals when given, else on to's.
bool signedDistance(const std::vector<point>& points, const meshInterface& to, const std::vector<point>* normals,
                    float maxDistance, std::vector<float>& distances, std::vector<point>* closest,
                    std::vector<std::uint32_t>* faces, SYSTEM::callBack* progress)
{
    distances.assign(points.size(), maxDistance);
    if (closest)
        closest->assign(points.size(), point(0, 0, 0));
    if (faces)
        faces->assign(points.size(), 0);
    forEachClosest(points, to, maxDistance, 1, progress,
                   [&](std::size_t i, const point& p, const point& q, std::int32_t face,
                       const triangleWorkMesh& surface) {
                       distances[i] = sideOf(to, normals, surface, face, p, q) * length(q - p);
                       if (closest)
                           (*closest)[i] = q;
                       if (faces && face >= 0)
                           (*faces)[i] = std::uint32_t(face);
                   });
    IO::detail::setProgress(progress, 100);
    return true;
}

bool signedFromMesh(const meshInterface* from, meshInterface* to, bool selectedOnly, float maxDistance,
                    std::vector<float>& distances, std::vector<point>* closest, std::vector<std::uint32_t>* faces,
                    SYSTEM::callBack* progress)
{
    if (!from || !to)
        return false;
    IO::detail::setProgress(progress, 1);
    const std::vector<point> points = queryPoints(*from, selectedOnly);
    if (!to->hasVN())
        to->computeVertexFaceNormalizedNormals(false);
    return signedDistance(points, *to, nullptr, maxDistance, distances, closest, faces, progress);
}

bool signedFromPoints(const std::vector<point>& points, meshInterface* to, float maxDistance,
                      std::vector<float>& distances, std::vector<point>* closest, std::vector<std::uint32_t>* faces,
                      SYSTEM::callBack* progress)
{
    if (points.empty() || !to)
        return false;
    IO::detail::setProgress(progress, 1);
    if (!to->hasVN())
        to->computeVertexFaceNormalizedNormals(false);
    return signedDistance(points, *to, nullptr, maxDistance, distances, closest, faces, progress);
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
                   [&](std::size_t i, const point& p, const point& q, std::int32_t,
                       const triangleWorkMesh&) { distances[i] = length(q - p); });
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
                   [&](std::size_t i, const point&, const point& q, std::int32_t,
                       const triangleWorkMesh&) { closest[i] = q; });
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

bool distance::computeSignedDistance(const std::vector<MATH::point3<float>>& points, const meshInterface* to,
                                     const std::vector<MATH::point3<float>>& normals, float maxDistance,
                                     std::vector<float>& distances, std::vector<MATH::point3<float>>& closest,
                                     std::vector<std::uint32_t>& faces, SYSTEM::callBack* progress)
{
    if (points.empty() || !to || normals.size() < to->vn())
        return false;
    IO::detail::setProgress(progress, 1);
    return signedDistance(points, *to, &normals, maxDistance, distances, &closest, &faces, progress);
}

bool distance::computeClosestPoints(const std::vector<MATH::point3<float>>& points, const meshInterface* to,
                                    float maxDistance, std::vector<MATH::point3<float>>& closest,
                                    std::vector<std::uint32_t>& faces, SYSTEM::callBack* progress)
{
    if (points.empty() || !to)
        return false;
    IO::detail::setProgress(progress, 1);
    closest.assign(points.size(), point(0, 0, 0));
    faces.assign(points.size(), 0);
    forEachClosest(points, *to, maxDistance, 1, progress,
                   [&](std::size_t i, const point&, const point& q, std::int32_t face, const triangleWorkMesh&) {
                       closest[i] = q;
                       if (face >= 0)
                           faces[i] = std::uint32_t(face);
                   });
    IO::detail::setProgress(progress, 100);
    return true;
}

} // namespace MEASUREMENT
} // namespace ALGO
} // namespace MESH
} // namespace RIR
