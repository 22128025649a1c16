#include "engine/algo/dijkstra.h"

#include "engine/mesh/editMesh.h"

#include <cmath>
#include <limits>
#include <utility>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace PARTITIONING
{

void dijkstra::clear()
{
    adjacencyMap.clear();
    distanceMap.clear();
    predecessorMap.clear();
}

void dijkstra::makeAdjacencyMapFromEdgeMesh(const editMesh& mesh)
{
    clear();
    for (unsigned e = 0; e < mesh.en(); ++e)
    {
        if (mesh.isEdgeDeleted(e))
            continue;
        const unsigned a = mesh.E2V(e, 0), b = mesh.E2V(e, 1);
        const MATH::point3<float> d = mesh.vPos(a) - mesh.vPos(b);
        const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
        const float w = float(std::sqrt(double(squared)));
        adjacencyMap[int(a)].emplace_back(int(b), w);
        adjacencyMap[int(b)].emplace_back(int(a), w);
    }
}

void dijkstra::computePathsFrom(int source)
{
    distanceMap.clear();
    predecessorMap.clear();
    for (const auto& entry : adjacencyMap)
        distanceMap[entry.first] = std::numeric_limits<float>::max();
    distanceMap[source] = 0.0f;
    std::set<std::pair<float, int>> queue;
    for (const auto& entry : adjacencyMap)
        queue.emplace(distanceMap[entry.first], entry.first);
    while (!queue.empty())
    {
        const int u = queue.begin()->second;
        queue.erase(queue.begin());
        const float du = distanceMap[u];
        const auto edges = adjacencyMap.find(u);
        if (edges == adjacencyMap.end())
            continue;
        for (const edge& e : edges->second)
        {
            float& dv = distanceMap[e.vertex];
            const float through = e.weight + du;
            if (dv > through)
            {
                queue.erase(std::make_pair(dv, e.vertex));
                dv = through;
                predecessorMap[e.vertex] = u;
                queue.emplace(dv, e.vertex);
            }
        }
    }
}

void dijkstra::getShortestPathTo(int target, std::list<int>& path) const
{
    path.push_back(target);
    for (auto it = predecessorMap.find(target); it != predecessorMap.end(); it = predecessorMap.find(it->second))
        path.push_back(it->second);
}

float dijkstra::getWeightShortestPathTo(int target, std::list<int>& path) const
{
    getShortestPathTo(target, path);
    float sum = 0.0f;
    for (auto x = path.begin(), y = std::next(path.begin()); y != path.end(); ++x, ++y)
    {
        const auto edges = adjacencyMap.find(*x);
        if (edges == adjacencyMap.end())
            continue;
        for (const edge& e : edges->second)
            if (e.vertex == *y)
            {
                sum += e.weight;
                break;
            }
    }
    return sum;
}

float dijkstra::getWeightShortestPathTo(int target) const
{
    std::list<int> path;
    return getWeightShortestPathTo(target, path);
}

} // namespace PARTITIONING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
