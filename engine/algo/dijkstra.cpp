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
    slots = slotGraph();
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

namespace
{
// Makes map hold exactly the ascending pairs that next(key, value) yields until it answers false,
// as clearing it and inserting them would, but reusing its nodes: keys it holds already only take
// the new value, and the nodes of keys that go carry new ones.
template <class Map, class Next> void assignAscending(Map& map, Next next)
{
    std::vector<typename Map::node_type> spare;
    auto it = map.begin();
    int key;
    typename Map::mapped_type value;
    while (next(key, value))
    {
        while (it != map.end() && it->first < key)
            spare.push_back(map.extract(it++));
        if (it != map.end() && it->first == key)
        {
            (it++)->second = value;
            continue;
        }
        if (spare.empty())
        {
            map.emplace_hint(it, key, value);
            continue;
        }
        typename Map::node_type node = std::move(spare.back());
        spare.pop_back();
        node.key() = key;
        node.mapped() = value;
        map.insert(it, std::move(node));
    }
    map.erase(it, map.end());
}
} // namespace

int dijkstra::slotGraph::slotOf(int v) const
{
    if (!table.empty())
        return v >= 0 && std::size_t(v) < table.size() ? table[std::size_t(v)] : -1;
    const auto it = std::lower_bound(keys.begin(), keys.end(), v);
    return it != keys.end() && *it == v ? int(it - keys.begin()) : -1;
}

void dijkstra::makeSlots()
{
    slots = slotGraph();
    const std::size_t n = adjacencyMap.size();
    slots.keys.reserve(n);
    std::size_t records = 0;
    for (const auto& entry : adjacencyMap)
    {
        slots.keys.push_back(entry.first);
        records += entry.second.size();
    }
    // A direct table when the keys are dense enough, else a search of the keys.
    if (n > 0 && slots.keys.front() >= 0 && std::size_t(slots.keys.back()) < 4 * n + 1024)
    {
        slots.table.assign(std::size_t(slots.keys.back()) + 1, -1);
        for (std::size_t k = 0; k < n; ++k)
            slots.table[std::size_t(slots.keys[k])] = int(k);
    }
    slots.first.assign(n + 1, 0);
    slots.neighbours.reserve(records);
    std::size_t k = 0;
    for (const auto& entry : adjacencyMap)
    {
        for (const edge& e : entry.second)
            slots.neighbours.emplace_back(slots.slotOf(e.vertex), e.weight);
        slots.first[++k] = slots.neighbours.size();
    }
    slots.made = true;
}

// Ordering the queue by (distance, slot) is ordering it by (distance, vertex).
void dijkstra::computePathsFrom(int source)
{
    if (!slots.made)
        makeSlots();
    const std::size_t n = slots.keys.size();
    const std::vector<int>& keys = slots.keys;
    const std::vector<std::size_t>& first = slots.first;
    const std::vector<std::pair<int, float>>& neighbours = slots.neighbours;

    std::vector<float> distance(n, std::numeric_limits<float>::max());
    std::vector<int> previous(n, -1);
    const int sourceSlot = slots.slotOf(source);
    if (sourceSlot >= 0)
        distance[std::size_t(sourceSlot)] = 0.0f;
    // Vertices still at the largest float relax nothing, so they need not wait in the queue: it holds
    // the vertices reached so far, and each one's entry is kept to be erased without a search. A
    // lowered entry is taken out and put back in its own node.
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
                dv = through;
                previous[std::size_t(v)] = u;
                orderedQueue::iterator& at = queued[std::size_t(v)];
                if (at == queue.end())
                {
                    at = queue.emplace(dv, v).first;
                    continue;
                }
                orderedQueue::node_type node = queue.extract(at);
                node.value().first = dv;
                at = queue.insert(std::move(node)).position;
            }
        }
    }

    // Every key with its distance, and the source (distance 0) even when it has no edges.
    const std::size_t sourceAt =
        sourceSlot >= 0 ? n : std::size_t(std::lower_bound(keys.begin(), keys.end(), source) - keys.begin());
    std::size_t next = 0;
    bool sourceDone = sourceSlot >= 0;
    assignAscending(distanceMap, [&](int& key, float& value) {
        if (!sourceDone && next == sourceAt)
        {
            sourceDone = true;
            key = source;
            value = 0.0f;
            return true;
        }
        if (next == n)
            return false;
        key = keys[next];
        value = distance[next++];
        return true;
    });
    std::size_t slot = 0;
    assignAscending(predecessorMap, [&](int& key, int& value) {
        while (slot < n && previous[slot] < 0)
            ++slot;
        if (slot == n)
            return false;
        key = keys[slot];
        value = keys[std::size_t(previous[slot++])];
        return true;
    });
}

void dijkstra::getShortestPathTo(int target, std::list<int>& path) const
{
    path.push_back(target);
    for (auto it = predecessorMap.find(target); it != predecessorMap.end(); it = predecessorMap.find(it->second))
        path.push_back(it->second);
}

bool dijkstra::reaches(int target) const
{
    const auto it = distanceMap.find(target);
    return it != distanceMap.end() && it->second < std::numeric_limits<float>::max();
}

float dijkstra::getWeightShortestPathTo(int target, std::list<int>& path) const
{
    getShortestPathTo(target, path);
    if (!reaches(target))
        return UNREACHABLE;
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
