#include "algoFixtures.h"

#include "engine/algo/dijkstra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <map>
#include <set>

using RIR::MESH::editMesh;
using RIR::MESH::ALGO::PARTITIONING::dijkstra;
using roveze_test::P3;

namespace
{

// Vertices at the given points joined by wire edges (no faces).
editMesh graph(const std::vector<P3>& points, const std::vector<std::pair<unsigned, unsigned>>& edges)
{
    editMesh m;
    for (const P3& p : points)
        m.addVertex(p);
    for (const auto& e : edges)
        m.addEdge(e.first, e.second);
    m.checkMeshState();
    return m;
}

// The unit square 0 (0,0), 1 (1,0), 2 (1,1), 3 (0,1) by its four sides, vertex 4 on its own far off.
editMesh square()
{
    return graph({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {9, 9, 9}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}});
}

struct pathCase
{
    const char* name;
    editMesh mesh;
    int source, target;
    std::list<int> before; // what the list holds before the query
    std::list<int> path;
    float weight;
};

} // namespace

TEST(dijkstra, pathsAndWeightsRunFromTheTargetToTheSource)
{
    editMesh deleted = graph({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}});
    deleted.setEdgeFlag(0, editMesh::EDGE_DELETED);
    const float diagonal = float(std::sqrt(2.0));
    pathCase cases[] = {
        {"no live edge: the target alone, unreachable", graph({{0, 0, 0}, {1, 0, 0}}, {}), 0, 1, {}, {1},
         dijkstra::UNREACHABLE},
        {"the source itself", square(), 2, 2, {}, {2}, 0.0f},
        {"an unreachable target", square(), 0, 4, {}, {4}, dijkstra::UNREACHABLE},
        {"equal routes keep the first predecessor", square(), 0, 2, {}, {2, 1, 0}, 2.0f},
        {"a deleted edge is no shortcut", std::move(deleted), 0, 1, {}, {1, 2, 0}, 1.0f + diagonal},
        {"appending sums the whole list", square(), 0, 2, {7}, {7, 2, 1, 0}, 2.0f},
    };
    for (pathCase& c : cases)
    {
        dijkstra d;
        d.makeAdjacencyMapFromEdgeMesh(c.mesh);
        d.computePathsFrom(c.source);
        std::list<int> path = c.before;
        EXPECT_FLOAT_EQ(d.getWeightShortestPathTo(c.target, path), c.weight) << c.name;
        EXPECT_EQ(d.reaches(c.target), c.weight != dijkstra::UNREACHABLE) << c.name;
        EXPECT_EQ(path, c.path) << c.name;
    }
}

TEST(dijkstra, graphHoldsOnlyVerticesWithLiveEdges)
{
    editMesh m = graph({{0, 0, 0}, {1, 1, 1}, {5, 0, 0}, {6, 0, 0}}, {{0, 1}, {2, 3}, {1, 1}});
    m.setEdgeFlag(1, editMesh::EDGE_DELETED);
    dijkstra d;
    d.makeAdjacencyMapFromEdgeMesh(m);
    ASSERT_EQ(d.adjacencyMap.size(), 2u);
    EXPECT_EQ(d.adjacencyMap.count(2), 0u);
    // Edge length with the root in double: sqrt(3) rounded once.
    ASSERT_EQ(d.adjacencyMap[0].size(), 1u);
    EXPECT_EQ(d.adjacencyMap[0].front().vertex, 1);
    EXPECT_EQ(d.adjacencyMap[0].front().weight, float(std::sqrt(3.0)));
    // The self-loop adds two records to its vertex and relaxes nothing.
    EXPECT_EQ(d.adjacencyMap[1].size(), 3u);
    d.computePathsFrom(0);
    EXPECT_EQ(d.predecessorMap, (std::map<int, int>{{1, 0}}));

    d.computePathsFrom(3);
    EXPECT_EQ(d.distanceMap.at(3), 0.0f);
    EXPECT_EQ(d.distanceMap.at(0), std::numeric_limits<float>::max());
    EXPECT_TRUE(d.predecessorMap.empty());
}

TEST(dijkstra, equalDistancesSettleTheSmallerIndexFirst)
{
    // 0 reaches 1 and 2 at distance 1; both reach 3 at distance 2. 1 settles first, so 3 keeps it.
    editMesh m = graph({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 2}, {0, 1}, {2, 3}, {1, 3}});
    dijkstra d;
    d.makeAdjacencyMapFromEdgeMesh(m);
    d.computePathsFrom(0);
    EXPECT_EQ(d.predecessorMap.at(3), 1);
}

TEST(dijkstra, rebuildingTheGraphDiscardsTheSearch)
{
    RIR::MESH::EDITING::editMeshNode node;
    roveze_test::addShape(node, roveze_test::gridShape(3, 3));
    dijkstra d;
    d.makeAdjacencyMapFromEdgeMesh(node);
    const auto graphBefore = d.adjacencyMap.size();
    d.computePathsFrom(0);
    EXPECT_FALSE(d.predecessorMap.empty());
    dijkstra copy(d);
    d.makeAdjacencyMapFromEdgeMesh(node);
    EXPECT_EQ(d.adjacencyMap.size(), graphBefore);
    EXPECT_TRUE(d.distanceMap.empty());
    EXPECT_TRUE(d.predecessorMap.empty());
    // A copy keeps the search it was made from.
    std::list<int> path;
    copy.getShortestPathTo(15, path);
    EXPECT_EQ(path.front(), 15);
    EXPECT_EQ(path.back(), 0);
    EXPECT_FLOAT_EQ(copy.getWeightShortestPathTo(15), 3.0f * float(std::sqrt(2.0)));
}

TEST(dijkstra, graphsFilledByHandMaySpreadTheirVertexIds)
{
    const int ids[][2] = {{-3, 7}, {5, 1000000}, {0, 1}};
    for (const auto& pair : ids)
    {
        dijkstra d;
        d.adjacencyMap[pair[0]].emplace_back(pair[1], 2.5f);
        d.adjacencyMap[pair[1]].emplace_back(pair[0], 2.5f);
        // A record naming a vertex outside the graph relaxes nothing.
        d.adjacencyMap[pair[1]].emplace_back(424242, 0.5f);
        d.computePathsFrom(pair[0]);
        EXPECT_EQ(d.distanceMap.size(), 2u) << pair[0];
        EXPECT_EQ(d.distanceMap.at(pair[1]), 2.5f) << pair[0];
        EXPECT_EQ(d.predecessorMap, (std::map<int, int>{{pair[1], pair[0]}})) << pair[0];
        EXPECT_EQ(d.getWeightShortestPathTo(pair[1]), 2.5f) << pair[0];
    }
}

namespace
{
// The search step by step as written: every vertex queued at the start, maps throughout.
void referenceSearch(const dijkstra& graph, int source, std::map<int, float>& distance, std::map<int, int>& previous)
{
    for (const auto& entry : graph.adjacencyMap)
        distance[entry.first] = std::numeric_limits<float>::max();
    distance[source] = 0.0f;
    std::set<std::pair<float, int>> queue;
    for (const auto& entry : graph.adjacencyMap)
        queue.emplace(distance[entry.first], entry.first);
    while (!queue.empty())
    {
        const int u = queue.begin()->second;
        queue.erase(queue.begin());
        for (const dijkstra::edge& e : graph.adjacencyMap.at(u))
            if (distance[e.vertex] > e.weight + distance[u])
            {
                queue.erase(std::make_pair(distance[e.vertex], e.vertex));
                distance[e.vertex] = e.weight + distance[u];
                previous[e.vertex] = u;
                queue.emplace(distance[e.vertex], e.vertex);
            }
    }
}
} // namespace

TEST(dijkstra, searchGivesWhatTheQueueOfAllVerticesGives)
{
    // A lattice of unit and diagonal edges is full of equally long routes; two parts, one unreachable.
    editMesh m;
    roveze_test::addShape(m, roveze_test::gridShape(12, 9));
    roveze_test::addShape(m, roveze_test::gridShape(3, 3), P3(40, 0, 0));
    // One solver serves the searches in turn: from either part, from ids outside the graph, and back.
    dijkstra d;
    d.makeAdjacencyMapFromEdgeMesh(m);
    for (int source : {0, 57, 129, 140, 100000, 57, -5, 140, 0})
    {
        d.computePathsFrom(source);
        std::map<int, float> distance;
        std::map<int, int> previous;
        referenceSearch(d, source, distance, previous);
        EXPECT_EQ(d.distanceMap, distance) << source;
        EXPECT_EQ(d.predecessorMap, previous) << source;
    }
}

TEST(dijkstra, aGraphFilledAnewAfterClearIsSearchedAsItStands)
{
    dijkstra d;
    d.makeAdjacencyMapFromEdgeMesh(square());
    d.computePathsFrom(0);
    d.clear();
    d.adjacencyMap[0].emplace_back(2, 0.5f);
    d.adjacencyMap[2].emplace_back(0, 0.5f);
    d.computePathsFrom(0);
    EXPECT_EQ(d.distanceMap, (std::map<int, float>{{0, 0.0f}, {2, 0.5f}}));
    EXPECT_EQ(d.predecessorMap, (std::map<int, int>{{2, 0}}));
    // Filling from a mesh again replaces the hand-made graph.
    d.makeAdjacencyMapFromEdgeMesh(square());
    d.computePathsFrom(0);
    EXPECT_EQ(d.distanceMap.at(2), 2.0f);
    EXPECT_EQ(d.predecessorMap.at(2), 1);
}

TEST(dijkstra, searchesThatStopEarlyAnswerAsTheWholeSearch)
{
    // The lattice's equally long routes and its unreachable part, with targets near and far from each source.
    editMesh m;
    roveze_test::addShape(m, roveze_test::gridShape(12, 9));
    roveze_test::addShape(m, roveze_test::gridShape(3, 3), P3(40, 0, 0));
    dijkstra whole, early;
    whole.makeAdjacencyMapFromEdgeMesh(m);
    early.makeAdjacencyMapFromEdgeMesh(m);
    const float limit = 3.5f;
    for (int source : {0, 57, 129, 140, 100000})
    {
        whole.computePathsFrom(source);
        const std::map<int, float> distances = whole.distanceMap;
        for (int target : {0, 1, 13, 57, 58, 100, 129, 131, 140, 141, 100000})
        {
            std::list<int> path;
            const float weight = whole.getWeightShortestPathTo(target, path);
            const std::vector<int> expected =
                weight == dijkstra::UNREACHABLE ? std::vector<int>() : std::vector<int>(path.begin(), path.end());
            EXPECT_EQ(early.shortestPath(source, target), expected) << source << " to " << target;
            early.searchWithin(source, limit);
            EXPECT_EQ(early.pathWeightWithin(target), weight <= limit ? weight : dijkstra::UNREACHABLE)
                << source << " to " << target;
        }
        // Neither search touches the maps of the whole one.
        EXPECT_EQ(early.distanceMap.size(), 0u);
        EXPECT_EQ(whole.distanceMap, distances);
    }
}
