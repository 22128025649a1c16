#include "engine/postprocessing/editing.h"
#include "engine/postprocessing/faceGrid.h"
#include "engine/postprocessing/triMesh.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <queue>
#include <set>
#include <utility>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

namespace
{

constexpr int NO_CLUSTER = INT_MAX;
constexpr std::uint32_t DENSE_LINKS = 10;

struct cellNode
{
    int label = NO_CLUSTER;
    bool visited = false;
};

// Dense cells joined into clusters (labels 0, 1, ...: each the cells in joining order) by a flood fill
// from cell (0, 0, 0) that always takes the cell of the largest label first, and the pairs of
// different clusters that neighbour each other.
struct floodResult
{
    std::vector<std::vector<std::size_t>> clusters;
    std::set<std::pair<int, int>> touching;
};

floodResult floodCells(const staticFaceGrid& grid)
{
    floodResult out;
    std::vector<cellNode> nodes(grid.cellCount());
    const auto byLabel = [&](std::size_t a, std::size_t b) { return nodes[a].label < nodes[b].label; };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(byLabel)> queue(byLabel);
    queue.push(0);
    const int n[3] = {grid.counts[0], grid.counts[1], grid.counts[2]};
    while (!queue.empty())
    {
        const std::size_t t = queue.top();
        queue.pop();
        cellNode& node = nodes[t];
        node.visited = true;
        if (grid.cells[t + 1] - grid.cells[t] >= DENSE_LINKS)
        {
            if (node.label == NO_CLUSTER)
            {
                node.label = int(out.clusters.size());
                out.clusters.emplace_back();
            }
            out.clusters[std::size_t(node.label)].push_back(t);
        }
        else
            node.label = NO_CLUSTER;
        const int c[3] = {int(t % std::size_t(n[0])), int(t / std::size_t(n[0]) % std::size_t(n[1])),
                          int(t / (std::size_t(n[0]) * std::size_t(n[1])))};
        for (int axis = 0; axis < 3; ++axis)
            for (const int step : {-1, 1})
            {
                int p[3] = {c[0], c[1], c[2]};
                p[axis] += step;
                if (p[axis] < 0 || p[axis] >= n[axis])
                    continue;
                const std::size_t s = std::size_t(grid.cellIndex(p[0], p[1], p[2]));
                cellNode& other = nodes[s];
                if (other.visited)
                {
                    if (node.label != NO_CLUSTER && other.label != NO_CLUSTER && node.label != other.label &&
                        !out.touching.count({other.label, node.label}))
                        out.touching.insert({node.label, other.label});
                    continue;
                }
                other.visited = true;
                other.label = node.label;
                queue.push(s);
            }
    }
    return out;
}

// Groups of cluster labels: the connected sets of touching pairs (in the order of their first pair,
// labels ascending), then every cluster in no pair on its own, in label order.
std::vector<std::vector<int>> groupClusters(const floodResult& flood)
{
    std::vector<std::vector<int>> groups;
    const std::vector<std::pair<int, int>> pairs(flood.touching.begin(), flood.touching.end());
    std::vector<std::vector<std::size_t>> pairsOfLabel(flood.clusters.size());
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        pairsOfLabel[std::size_t(pairs[i].first)].push_back(i);
        pairsOfLabel[std::size_t(pairs[i].second)].push_back(i);
    }
    std::vector<bool> reached(pairs.size(), false), paired(flood.clusters.size(), false);
    for (std::size_t start = 0; start < pairs.size(); ++start)
    {
        if (reached[start])
            continue;
        std::vector<int> labels;
        std::deque<std::size_t> open{start};
        reached[start] = true;
        while (!open.empty())
        {
            const std::pair<int, int> pair = pairs[open.front()];
            open.pop_front();
            for (const int label : {pair.first, pair.second})
            {
                if (!paired[std::size_t(label)])
                {
                    paired[std::size_t(label)] = true;
                    labels.push_back(label);
                }
                for (const std::size_t next : pairsOfLabel[std::size_t(label)])
                    if (!reached[next])
                    {
                        reached[next] = true;
                        open.push_back(next);
                    }
            }
        }
        std::sort(labels.begin(), labels.end());
        groups.push_back(labels);
    }
    for (std::size_t label = 0; label < flood.clusters.size(); ++label)
        if (!paired[label])
            groups.push_back({int(label)});
    return groups;
}

} // namespace

void editing::cluster(const std::vector<triMesh*>& scans, float cellSize, std::vector<std::vector<triMesh>>& groups)
{
    if (!(cellSize > 0.0f))
        cellSize = 1.0f;
    std::vector<const meshInterface*> meshes;
    std::vector<std::vector<faceRecord>> records(scans.size());
    for (std::size_t i = 0; i < scans.size(); ++i)
    {
        if (!scans[i])
            return;
        meshes.push_back(scans[i]);
        records[i].resize(scans[i]->fn());
        for (std::uint32_t f = 0; f < scans[i]->fn(); ++f)
        {
            records[i][f].face = f;
            records[i][f].mesh = std::uint32_t(i);
        }
    }
    std::size_t faceCount = 0;
    for (const std::vector<faceRecord>& r : records)
        faceCount += r.size();
    staticFaceGrid grid;
    if (faceCount == 0)
    {
        groups.clear();
        return;
    }
    if (!buildFaceGrid(grid, meshes, records, cellSize))
        return;
    const floodResult flood = floodCells(grid);
    const std::vector<std::vector<int>> clusterGroups = groupClusters(flood);
    groups.resize(clusterGroups.size());
    std::vector<std::vector<unsigned>> faces(scans.size());
    for (std::size_t g = 0; g < clusterGroups.size(); ++g)
    {
        for (std::size_t i = 0; i < scans.size(); ++i)
        {
            faces[i].clear();
            faces[i].reserve(std::min<std::size_t>(50000, scans[i]->fn()));
        }
        for (const int label : clusterGroups[g])
            for (const std::size_t cell : flood.clusters[std::size_t(label)])
                for (std::uint32_t l = grid.cells[cell]; l < grid.cells[cell + 1]; ++l)
                {
                    faceRecord& r = recordOf(grid.links[l]);
                    if (r.removed)
                        continue;
                    r.removed = true;
                    faces[r.mesh].push_back(r.face);
                }
        std::vector<triMesh>& entry = groups[g];
        entry.reserve(entry.size() + scans.size());
        for (std::size_t i = 0; i < scans.size(); ++i)
            if (!faces[i].empty())
            {
                entry.emplace_back();
                triMesh::subset(*scans[i], faces[i], entry.back(), false);
            }
    }
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
