#include "common/cadengine/boundedGeodesic.h"

#include "engine/algo/geodesicPath.h"
#include "kits/geodesic/geodesicAlgorithms.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace RIR
{
namespace CADENGINE
{

namespace
{

// The triangles of a kit mesh that a path of at most a radius from one vertex can touch, as a
// mesh of their own, with the ids of the whole mesh for its vertices and faces.
struct localPatch
{
    GEODESIC::Mesh mesh;
    std::vector<unsigned> vertices, faces;
    std::unordered_map<unsigned, unsigned> localOf;
};

double distance(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Every triangle connected to source that a path from source to target of at most radius may
// touch. A point p on such a path has |p - source| + |p - target| <= radius, and every point of a
// triangle lies within its longest side of each corner, so a triangle whose corners all have a
// distance sum beyond radius plus twice its longest side stays out. A path no longer than radius
// runs on these triangles only, which makes the patch's shortest paths of that length those of the
// whole mesh.
void collectLocalPatch(const GEODESIC::Mesh& whole, unsigned source, unsigned target, double radius,
                       localPatch& patch)
{
    const double* from = whole.vertexPoint(source);
    const double* to = whole.vertexPoint(target);
    std::unordered_set<unsigned> seen;
    std::vector<unsigned> pending;
    auto reach = [&](unsigned v) {
        for (unsigned k = 0; k < whole.vertexFaceCount(v); ++k)
            if (seen.insert(whole.vertexFaces(v)[k]).second)
                pending.push_back(whole.vertexFaces(v)[k]);
    };
    reach(source);
    while (!pending.empty())
    {
        const unsigned f = pending.back();
        pending.pop_back();
        double nearest = 0, longest = 0;
        for (unsigned k = 0; k < 3; ++k)
        {
            const double* a = whole.vertexPoint(whole.faceVertex(f, k));
            const double sum = distance(a, from) + distance(a, to);
            nearest = k == 0 ? sum : std::min(nearest, sum);
            longest = std::max(longest, distance(a, whole.vertexPoint(whole.faceVertex(f, (k + 1) % 3))));
        }
        if (nearest > radius + 2 * longest)
            continue;
        patch.faces.push_back(f);
        for (unsigned k = 0; k < 3; ++k)
            reach(whole.faceVertex(f, k));
    }
    // The whole mesh's triangle order, so that ties break as they would there.
    std::sort(patch.faces.begin(), patch.faces.end());
    std::vector<double> points;
    std::vector<unsigned> triangles;
    for (unsigned f : patch.faces)
        for (unsigned k = 0; k < 3; ++k)
        {
            const unsigned v = whole.faceVertex(f, k);
            const auto added = patch.localOf.emplace(v, unsigned(patch.vertices.size()));
            if (added.second)
            {
                patch.vertices.push_back(v);
                points.insert(points.end(), whole.vertexPoint(v), whole.vertexPoint(v) + 3);
            }
            triangles.push_back(added.first->second);
        }
    patch.mesh.initializeMeshData(unsigned(patch.vertices.size()), points.data(), unsigned(patch.faces.size()),
                                  triangles.data());
}

// The patch's element ids become those of the whole mesh.
void toWholeMesh(const localPatch& patch, const GEODESIC::Mesh& whole, std::vector<GEODESIC::SurfacePoint>& points)
{
    for (GEODESIC::SurfacePoint& p : points)
    {
        if (p.id == GEODESIC::Mesh::NO_ELEMENT)
            continue;
        switch (p.kind)
        {
        case GEODESIC::ELEMENT_VERTEX:
            p.id = patch.vertices[p.id];
            break;
        case GEODESIC::ELEMENT_EDGE:
            p.id = whole.findEdge(patch.vertices[patch.mesh.edgeVertex(p.id, 0)],
                                  patch.vertices[patch.mesh.edgeVertex(p.id, 1)]);
            break;
        case GEODESIC::ELEMENT_FACE:
            p.id = patch.faces[p.id];
            break;
        }
    }
}

// Why the exact algorithm cannot take the patch as one surface, or null when it can: an edge with
// more than two triangles, or two triangles running along a shared side in the same direction.
const char* exactSurfaceFault(const GEODESIC::Mesh& mesh)
{
    std::vector<unsigned> along(mesh.edgeCount(), 0), against(mesh.edgeCount(), 0);
    for (unsigned f = 0; f < mesh.faceCount(); ++f)
        for (unsigned k = 0; k < 3; ++k)
        {
            const unsigned e = mesh.faceEdge(f, k);
            if (e == GEODESIC::Mesh::NO_ELEMENT)
                continue;
            ++(mesh.faceVertex(f, k) == mesh.edgeVertex(e, 0) ? along : against)[e];
        }
    for (unsigned e = 0; e < mesh.edgeCount(); ++e)
        if (along[e] + against[e] > 2)
            return "non-manifold triangles";
    for (unsigned e = 0; e < mesh.edgeCount(); ++e)
        if (along[e] > 1 || against[e] > 1)
            return "inconsistently oriented triangles";
    return nullptr;
}

double pathLength(const std::vector<GEODESIC::SurfacePoint>& points)
{
    double length = 0;
    for (std::size_t k = 1; k < points.size(); ++k)
    {
        const double a[3] = {points[k - 1].x, points[k - 1].y, points[k - 1].z};
        const double b[3] = {points[k].x, points[k].y, points[k].z};
        length += distance(a, b);
    }
    return length;
}

// The diagonal of the box round the mesh's vertices: a radius this large puts every triangle
// connected to the source into its patch.
double boxDiagonal(const GEODESIC::Mesh& mesh)
{
    if (mesh.vertexCount() == 0)
        return 0;
    double low[3], high[3];
    std::copy(mesh.vertexPoint(0), mesh.vertexPoint(0) + 3, low);
    std::copy(low, low + 3, high);
    for (unsigned v = 1; v < mesh.vertexCount(); ++v)
        for (unsigned k = 0; k < 3; ++k)
        {
            low[k] = std::min(low[k], mesh.vertexPoint(v)[k]);
            high[k] = std::max(high[k], mesh.vertexPoint(v)[k]);
        }
    return distance(low, high);
}

} // namespace

bool traceWithinRadius(const GEODESIC::Mesh& whole, int algorithmType, unsigned source, unsigned target,
                       double radius, std::vector<GEODESIC::SurfacePoint>& points, const char*& fault)
{
    points.clear();
    fault = nullptr;
    if (source >= whole.vertexCount() || target >= whole.vertexCount())
        return false;
    localPatch patch;
    collectLocalPatch(whole, source, target, radius, patch);
    const auto to = patch.localOf.find(target);
    if (to == patch.localOf.end())
        return false;
    std::unique_ptr<GEODESIC::GeodesicAlgorithmBase> algorithm(
        MESH::ALGO::PATH::makeGeodesicAlgorithm(algorithmType, patch.mesh));
    if (!algorithm)
        return false;
    if (algorithmType == MESH::ALGO::PATH::GEODESIC_EXACT)
        fault = exactSurfaceFault(patch.mesh);
    if (fault)
        return false;
    const GEODESIC::SurfacePoint from(patch.mesh, patch.localOf.at(source)), end(patch.mesh, to->second);
    algorithm->propagate({from}, radius, {end});
    algorithm->traceBack(end, points);
    toWholeMesh(patch, whole, points);
    if (!points.empty() && pathLength(points) <= radius)
        return true;
    points.clear();
    return false;
}

double traceWithinGrowingRadius(const GEODESIC::Mesh& whole, int algorithmType, unsigned source, unsigned target,
                                double minimum, std::vector<GEODESIC::SurfacePoint>& points, const char*& fault)
{
    points.clear();
    fault = nullptr;
    if (source >= whole.vertexCount() || target >= whole.vertexCount())
        return 0;
    // No path is shorter than the straight distance; the span's share keeps a radius above 0.
    const double span = boxDiagonal(whole);
    const double start = std::max(
        {minimum, 1.25 * distance(whole.vertexPoint(source), whole.vertexPoint(target)), span / 1024});
    for (double radius = start; radius < span && !fault; radius *= 2)
        if (traceWithinRadius(whole, algorithmType, source, target, radius, points, fault))
            return radius;
    return 0;
}

double exactGeodesicPath(const GEODESIC::Mesh& whole, unsigned source, unsigned target,
                         std::vector<GEODESIC::SurfacePoint>& points)
{
    const char* fault = nullptr;
    const double radius =
        traceWithinGrowingRadius(whole, MESH::ALGO::PATH::GEODESIC_EXACT, source, target, 0, points, fault);
    if (radius > 0 || source >= whole.vertexCount() || target >= whole.vertexCount())
        return radius;
    GEODESIC::GeodesicAlgorithmExact algorithm(whole);
    const GEODESIC::SurfacePoint from(whole, source), to(whole, target);
    algorithm.propagate({from}, 0, {to});
    algorithm.traceBack(to, points);
    return 0;
}

} // namespace CADENGINE
} // namespace RIR
