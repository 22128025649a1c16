#include "engine/algo/dijkstra.h"

#include "engine/mesh/editMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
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

void dijkstra::clear()
{
    slots = slotGraph();
    search = slotSearch();
    searchSource = -1;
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

void dijkstra::resetSearch()
{
    for (int k : search.touched)
    {
        search.distance[std::size_t(k)] = std::numeric_limits<float>::max();
        search.previous[std::size_t(k)] = -1;
        search.settled[std::size_t(k)] = 0;
    }
    search.touched.clear();
    search.queue.clear();
}

// Ordering the queue by (distance, slot) is ordering it by (distance, vertex).
void dijkstra::settleFrom(int sourceSlot, int targetSlot, float limit)
{
    if (!slots.made)
        makeSlots();
    const std::size_t n = slots.keys.size();
    if (search.distance.size() != n)
    {
        search = slotSearch();
        search.distance.assign(n, std::numeric_limits<float>::max());
        search.previous.assign(n, -1);
        search.settled.assign(n, 0);
    }
    else
        resetSearch();
    if (sourceSlot < 0)
        return;
    const std::vector<std::size_t>& first = slots.first;
    const std::vector<std::pair<int, float>>& neighbours = slots.neighbours;
    std::vector<float>& distance = search.distance;
    distance[std::size_t(sourceSlot)] = 0.0f;
    search.touched.push_back(sourceSlot);
    // Vertices still at the largest float relax nothing, so they need not wait in the queue: it holds
    // the vertices reached so far. A lowered vertex gets a new entry and its old one, now larger than
    // its distance, is passed over when it comes up, so the entries taken are those of the ordered set
    // of (distance, slot) in the same order.
    using entry = std::pair<float, int>;
    std::vector<entry>& queue = search.queue;
    const auto later = std::greater<entry>();
    queue.emplace_back(0.0f, sourceSlot);
    while (!queue.empty())
    {
        std::pop_heap(queue.begin(), queue.end(), later);
        const entry top = queue.back();
        queue.pop_back();
        const int u = top.second;
        const float du = distance[std::size_t(u)];
        if (top.first != du)
            continue;
        if (du > limit)
            break;
        search.settled[std::size_t(u)] = 1;
        if (u == targetSlot)
            break;
        for (std::size_t i = first[std::size_t(u)]; i < first[std::size_t(u) + 1]; ++i)
        {
            const int v = neighbours[i].first;
            if (v < 0)
                continue;
            float& dv = distance[std::size_t(v)];
            const float through = neighbours[i].second + du;
            if (dv > through)
            {
                if (dv == std::numeric_limits<float>::max())
                    search.touched.push_back(v);
                dv = through;
                search.previous[std::size_t(v)] = u;
                queue.emplace_back(dv, v);
                std::push_heap(queue.begin(), queue.end(), later);
            }
        }
    }
}

void dijkstra::computePathsFrom(int source)
{
    if (!slots.made)
        makeSlots();
    const int sourceSlot = slots.slotOf(source);
    settleFrom(sourceSlot, -1, std::numeric_limits<float>::infinity());
    const std::size_t n = slots.keys.size();
    const std::vector<int>& keys = slots.keys;
    const std::vector<float>& distance = search.distance;
    const std::vector<int>& previous = search.previous;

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

std::vector<int> dijkstra::shortestPath(int source, int target)
{
    if (source == target)
        return {source};
    if (!slots.made)
        makeSlots();
    const int sourceSlot = slots.slotOf(source), targetSlot = slots.slotOf(target);
    if (sourceSlot < 0 || targetSlot < 0)
        return {};
    settleFrom(sourceSlot, targetSlot, std::numeric_limits<float>::infinity());
    std::vector<int> path;
    if (!search.settled[std::size_t(targetSlot)])
        return path;
    for (int k = targetSlot; k >= 0; k = search.previous[std::size_t(k)])
        path.push_back(slots.keys[std::size_t(k)]);
    return path;
}

void dijkstra::searchWithin(int source, float limit)
{
    if (!slots.made)
        makeSlots();
    searchSource = source;
    settleFrom(slots.slotOf(source), -1, limit);
}

float dijkstra::pathWeightWithin(int target) const
{
    if (target == searchSource)
        return 0.0f;
    const int t = slots.slotOf(target);
    if (t < 0 || std::size_t(t) >= search.settled.size() || !search.settled[std::size_t(t)])
        return UNREACHABLE;
    // Summed from the target as getWeightShortestPathTo sums, each step by the first record between its ends.
    float sum = 0.0f;
    for (int x = t, y = search.previous[std::size_t(t)]; y >= 0; x = y, y = search.previous[std::size_t(y)])
        for (std::size_t i = slots.first[std::size_t(x)]; i < slots.first[std::size_t(x) + 1]; ++i)
            if (slots.neighbours[i].first == y)
            {
                sum += slots.neighbours[i].second;
                break;
            }
    return sum;
}

} // namespace PARTITIONING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
