// Single-source shortest paths along the edges of an editable mesh.
#pragma once

#include "engine/algo/algoForward.h"

#include <cstddef>
#include <limits>
#include <list>
#include <map>
#include <set>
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

// Filled once from a mesh's live edges (weight = edge length), then searched from any number of
// sources. Paths come back from the target to the source. Indices are not checked: a vertex
// that is not in the graph simply has no edges.
class dijkstra
{
public:
    struct edge
    {
        edge(int to, float w) : vertex(to), weight(w) {}
        int vertex;
        float weight;
    };

    dijkstra() = default;
    dijkstra(const dijkstra&) = default;
    dijkstra& operator=(const dijkstra&) = default;
    virtual ~dijkstra() = default;

    void clear();
    // Empties all three maps, then adds two records per live edge of the mesh (one for each
    // end). The edges are read as they are: callers rebuild stale edges first.
    void makeAdjacencyMapFromEdgeMesh(const EDITING::editMeshNode& node);
    void makeAdjacencyMapFromEdgeMesh(const editMesh& mesh);
    // Distances and predecessors from source; the graph stays. Searches read the graph as it was at
    // the first search after it was filled: a caller that edits adjacencyMap itself calls clear
    // first or fills it anew.
    void computePathsFrom(int source);
    // Appends target and then its predecessors up to the source (the list is not emptied).
    void getShortestPathTo(int target, std::list<int>& path) const;
    // Whether the last search reached target (the source included).
    bool reaches(int target) const;
    // The same as getShortestPathTo, returning the summed weights over the whole list, from its
    // front. An unreachable target gives the one-entry path and UNREACHABLE, so that no caller
    // takes it for the nearest.
    float getWeightShortestPathTo(int target, std::list<int>& path) const;
    float getWeightShortestPathTo(int target) const;

    // The path that computePathsFrom(source) and getShortestPathTo(target) give, from the target back to
    // the source, by a search that ends once target is settled; empty when target cannot be reached.
    // The maps are left as they are.
    std::vector<int> shortestPath(int source, int target);
    // A search from source that settles only the vertices at most limit away; afterwards
    // pathWeightWithin(target) is what getWeightShortestPathTo(target) gives after computePathsFrom(source)
    // for each target it settled, and UNREACHABLE for any other. The maps are left as they are.
    void searchWithin(int source, float limit);
    float pathWeightWithin(int target) const;

    static constexpr float UNREACHABLE = std::numeric_limits<float>::infinity();

    std::map<int, std::list<edge>> adjacencyMap;
    std::map<int, float> distanceMap;
    std::map<int, int> predecessorMap;

private:
    // The graph by slot (slot k is the k-th key of adjacencyMap), made by the first search after
    // makeAdjacencyMapFromEdgeMesh or clear and kept for the following ones.
    struct slotGraph
    {
        bool made = false;
        std::vector<int> keys;
        // Slot of each vertex id up to the largest key (-1 for none); empty when the ids are too sparse.
        std::vector<int> table;
        // The records of slot k are neighbours[first[k]] to neighbours[first[k + 1] - 1]: the slot of
        // the other end (-1 for a vertex that is not in the graph) and the weight.
        std::vector<std::size_t> first;
        std::vector<std::pair<int, float>> neighbours;

        int slotOf(int v) const;
    };
    void makeSlots();

    // The state of the last search by slot; between searches every distance is the largest float and
    // every predecessor -1 except those of the slots in touched.
    struct slotSearch
    {
        std::vector<float> distance;
        std::vector<int> previous;
        std::vector<unsigned char> settled;
        std::vector<int> touched;
        std::vector<std::pair<float, int>> queue;
    };
    // Settles the slots from source in the order of (distance, slot) until target is settled or the next
    // one is farther than limit.
    void settleFrom(int source, int target, float limit);
    void resetSearch();

    slotGraph slots;
    slotSearch search;
    int searchSource = -1;
};

} // namespace PARTITIONING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
