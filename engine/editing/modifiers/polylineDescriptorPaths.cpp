// Shortest edge paths between the control points of a polyline.
#include "engine/algo/dijkstra.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/mesh/meshInterface.h"

#include <algorithm>
#include <limits>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

namespace
{

bool closestVertex(meshInterface& mesh, const MATH::point3<float>& p, unsigned& vertex)
{
    const float radius = std::numeric_limits<float>::max();
    float distance = 0;
    MATH::point3<float> position;
    return mesh.getClosestVertex(p, radius, distance, position, vertex);
}

// The path from start to end, both included; empty when end cannot be reached. The graph hands
// paths back from the target.
std::vector<unsigned> pathBetween(ALGO::PARTITIONING::dijkstra& graph, unsigned start, unsigned end)
{
    const std::vector<int> backwards = graph.shortestPath(int(start), int(end));
    return std::vector<unsigned>(backwards.rbegin(), backwards.rend());
}

} // namespace

bool polylineDescriptor::segmentPaths(meshInterface* mesh, ALGO::PARTITIONING::dijkstra& graph, bool closed,
                                      std::vector<std::vector<unsigned>>& paths) const
{
    paths.clear();
    const std::size_t n = controlPoints.size();
    if (n < 2 || !mesh || mesh->vn() == 0)
        return false;
    const std::size_t segments = closed ? n : n - 1;
    paths.reserve(segments);
    for (std::size_t k = 0; k < segments; ++k)
    {
        unsigned start = 0, end = 0;
        const bool snapped = closestVertex(*mesh, controlPoints[k].position, start) &&
                             closestVertex(*mesh, controlPoints[(k + 1) % n].position, end);
        paths.push_back(snapped ? pathBetween(graph, start, end) : std::vector<unsigned>());
    }
    return true;
}

bool polylineDescriptor::computeGeodesicGraph(meshInterface* mesh, ALGO::PARTITIONING::dijkstra& graph,
                                              std::vector<std::vector<unsigned>>& paths, bool closed) const
{
    return segmentPaths(mesh, graph, closed, paths);
}

bool polylineDescriptor::segmentPathsWhole(meshInterface* mesh, ALGO::PARTITIONING::dijkstra& graph, bool closed,
                                           std::vector<std::vector<unsigned>>& paths) const
{
    return segmentPaths(mesh, graph, closed, paths) &&
           std::none_of(paths.begin(), paths.end(), [](const std::vector<unsigned>& path) { return path.empty(); });
}

bool polylineDescriptor::computeGeodesicGraph(meshInterface* mesh, ALGO::PARTITIONING::dijkstra& graph,
                                              polylineDescriptor& out, bool closed) const
{
    std::vector<std::vector<unsigned>> paths;
    const bool computed = segmentPathsWhole(mesh, graph, closed, paths);
    out.clear();
    if (!computed)
        return false;
    out.controlPoints.reserve(16 * controlPoints.size());
    for (const std::vector<unsigned>& path : paths)
        for (std::size_t i = out.controlPoints.empty() ? 0 : 1; i < path.size(); ++i)
            out.controlPoints.emplace_back(mesh->vPos(path[i]), 0u, 0u);
    return true;
}

bool polylineDescriptor::computeGeodesicGraph(meshInterface* mesh, ALGO::PARTITIONING::dijkstra& graph,
                                              std::vector<unsigned>& vertices, std::vector<unsigned>& segmentStart,
                                              std::vector<unsigned>& vertexToControlPoint, bool closed) const
{
    vertices.clear();
    segmentStart.clear();
    vertexToControlPoint.clear();
    std::vector<std::vector<unsigned>> paths;
    if (!segmentPathsWhole(mesh, graph, closed, paths))
        return false;
    vertices.reserve(16 * controlPoints.size());
    segmentStart.assign(controlPoints.size(), NONE);
    for (std::size_t k = 0; k < paths.size(); ++k)
    {
        const std::size_t before = vertices.size();
        for (std::size_t i = vertices.empty() ? 0 : 1; i < paths[k].size(); ++i)
            vertices.push_back(paths[k][i]);
        segmentStart[k] = vertices.size() == before ? NONE : unsigned(before);
    }
    if (closed && vertices.size() >= 2)
        vertices.pop_back();
    vertexToControlPoint.assign(vertices.size(), NONE);
    for (std::size_t k = 0; k < segmentStart.size(); ++k)
        if (segmentStart[k] < vertexToControlPoint.size())
            vertexToControlPoint[segmentStart[k]] = unsigned(k);
    return true;
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
