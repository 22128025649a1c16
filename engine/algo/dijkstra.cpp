#include "engine/algo/dijkstra.h"

#include "engine/mesh/editMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace PARTITIONING
{

namespace
{
// Node storage of one search's queue (one node size): blocks released together at its end, freed
// nodes reused first. A search inserts and erases up to twice per edge.
struct searchArena
{
    static constexpr std::size_t BLOCK_NODES = 1 << 16;
    std::vector<std::unique_ptr<std::max_align_t[]>> blocks;
    std::vector<void*> freed;
    std::size_t nodeUnits = 0, used = BLOCK_NODES;

    void* take(std::size_t bytes)
    {
        if (!freed.empty())
        {
            void* p = freed.back();
            freed.pop_back();
            return p;
        }
        nodeUnits = (bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
        if (used == BLOCK_NODES)
        {
            blocks.push_back(std::make_unique<std::max_align_t[]>(BLOCK_NODES * nodeUnits));
            used = 0;
        }
        return blocks.back().get() + nodeUnits * used++;
    }
};

template <class T> struct arenaAllocator
{
    using value_type = T;
    searchArena* arena;

    explicit arenaAllocator(searchArena* a) : arena(a) {}
    template <class U> arenaAllocator(const arenaAllocator<U>& other) : arena(other.arena) {}

    // Only single nodes come from the arena.
    T* allocate(std::size_t n) { return n == 1 ? static_cast<T*>(arena->take(sizeof(T))) : std::allocator<T>().allocate(n); }
    void deallocate(T* p, std::size_t n)
    {
        if (n == 1)
            arena->freed.push_back(p);
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <class U> bool operator==(const arenaAllocator<U>& other) const { return arena == other.arena; }
    template <class U> bool operator!=(const arenaAllocator<U>& other) const { return arena != other.arena; }
};
} // namespace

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

// The search runs on dense copies: slot k is the k-th key of the graph, so ordering the queue by
// (distance, slot) is ordering it by (distance, vertex).
void dijkstra::computePathsFrom(int source)
{
    distanceMap.clear();
    predecessorMap.clear();
    const std::size_t n = adjacencyMap.size();
    std::vector<int> keys;
    keys.reserve(n);
    for (const auto& entry : adjacencyMap)
        keys.push_back(entry.first);
    // Slot of a vertex: a direct table when the keys are dense enough, else a search of the keys.
    std::vector<int> table;
    if (n > 0 && keys.front() >= 0 && std::size_t(keys.back()) < 4 * n + 1024)
    {
        table.assign(std::size_t(keys.back()) + 1, -1);
        for (std::size_t k = 0; k < n; ++k)
            table[std::size_t(keys[k])] = int(k);
    }
    const auto slotOf = [&](int v) -> int {
        if (!table.empty())
            return v >= 0 && std::size_t(v) < table.size() ? table[std::size_t(v)] : -1;
        const auto it = std::lower_bound(keys.begin(), keys.end(), v);
        return it != keys.end() && *it == v ? int(it - keys.begin()) : -1;
    };
    // Neighbour slots and weights; a record naming a vertex that is not in the graph gets -1 and
    // relaxes nothing.
    std::vector<std::size_t> first(n + 1, 0);
    std::vector<std::pair<int, float>> neighbours;
    std::size_t k = 0;
    for (const auto& entry : adjacencyMap)
    {
        for (const edge& e : entry.second)
            neighbours.emplace_back(slotOf(e.vertex), e.weight);
        first[++k] = neighbours.size();
    }

    std::vector<float> distance(n, std::numeric_limits<float>::max());
    std::vector<int> previous(n, -1);
    const int sourceSlot = slotOf(source);
    if (sourceSlot >= 0)
        distance[std::size_t(sourceSlot)] = 0.0f;
    // Vertices still at the largest float relax nothing, so they need not wait in the queue: it holds
    // the vertices reached so far, and each one's entry is kept to be erased without a search.
    searchArena arena;
    using entry = std::pair<float, int>;
    using orderedQueue = std::set<entry, std::less<entry>, arenaAllocator<entry>>;
    orderedQueue queue{std::less<entry>(), arenaAllocator<entry>(&arena)};
    std::vector<orderedQueue::iterator> queued(n, queue.end());
    if (sourceSlot >= 0)
        queued[std::size_t(sourceSlot)] = queue.emplace(0.0f, sourceSlot).first;
    while (!queue.empty())
    {
        const int u = queue.begin()->second;
        queue.erase(queue.begin());
        queued[std::size_t(u)] = queue.end();
        const float du = distance[std::size_t(u)];
        for (std::size_t i = first[std::size_t(u)]; i < first[std::size_t(u) + 1]; ++i)
        {
            const int v = neighbours[i].first;
            if (v < 0)
                continue;
            float& dv = distance[std::size_t(v)];
            const float through = neighbours[i].second + du;
            if (dv > through)
            {
                if (queued[std::size_t(v)] != queue.end())
                    queue.erase(queued[std::size_t(v)]);
                dv = through;
                previous[std::size_t(v)] = u;
                queued[std::size_t(v)] = queue.emplace(dv, v).first;
            }
        }
    }

    for (std::size_t slot = 0; slot < n; ++slot)
    {
        distanceMap.emplace_hint(distanceMap.end(), keys[slot], distance[slot]);
        if (previous[slot] >= 0)
            predecessorMap.emplace_hint(predecessorMap.end(), keys[slot], keys[std::size_t(previous[slot])]);
    }
    // The source has distance 0 even when it has no edges.
    distanceMap.emplace(source, 0.0f);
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
