#include "engine/algo/dijkstra.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "polylineEditorFixture.h"
#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <vector>

using RIR::MESH::ALGO::PARTITIONING::dijkstra;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using P3 = RIR::MATH::point3<float>;
using List = std::vector<unsigned>;

namespace
{

constexpr unsigned NONE = 0xFFFFFFFFu;

// A 4 x 4 grid (vertices 0 .. 24, vertex 4 at (4, 0, 0)) and a unit cell of its own at x = 10
// (vertices 25 .. 28).
struct gridWithIsland : testing::Test
{
    gridWithIsland()
    {
        roveze_test::addShape(mesh, roveze_test::gridShape(4, 4));
        roveze_test::addShape(mesh, roveze_test::gridShape(1, 1), P3(10, 0, 0));
        graph.makeAdjacencyMapFromEdgeMesh(mesh);
    }

    static polylineDescriptor through(const std::vector<P3>& points) { return roveze_test::polylineThrough(points); }

    editMeshNode mesh;
    dijkstra graph;
};

} // namespace

TEST_F(gridWithIsland, twoClosedPointsGoThereAndBack)
{
    const polylineDescriptor d = through({{0, 0.1f, 0}, {4, 0, 0.2f}});
    std::vector<List> paths{{99}};
    ASSERT_TRUE(d.computeGeodesicGraph(&mesh, graph, paths, true));
    EXPECT_EQ(paths, (std::vector<List>{{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}}));

    List vertices, starts, toControlPoint;
    ASSERT_TRUE(d.computeGeodesicGraph(&mesh, graph, vertices, starts, toControlPoint, true));
    EXPECT_EQ(vertices, (List{0, 1, 2, 3, 4, 3, 2, 1}));
    EXPECT_EQ(starts, (List{0, 5}));
    EXPECT_EQ(toControlPoint, (List{0, NONE, NONE, NONE, NONE, 1, NONE, NONE}));

    polylineDescriptor out;
    out.currentControlPoint = 3;
    ASSERT_TRUE(d.computeGeodesicGraph(&mesh, graph, out, true));
    ASSERT_EQ(out.controlPoints.size(), 9u);
    EXPECT_EQ(out.controlPoints[4].position, P3(4, 0, 0));
    EXPECT_EQ(out.controlPoints[8].position, P3(0, 0, 0));
    EXPECT_EQ(out.controlPoints[8].face, 0u);
    EXPECT_TRUE(out.meshes.empty());
    EXPECT_EQ(out.currentControlPoint.cV(), NONE);

    ASSERT_TRUE(d.computeGeodesicGraph(&mesh, graph, vertices, starts, toControlPoint, false));
    EXPECT_EQ(vertices, (List{0, 1, 2, 3, 4}));
    EXPECT_EQ(starts, (List{0, NONE}));
}

// The paths show the gap; the joined forms refuse a line that would jump over it.
TEST_F(gridWithIsland, anUnreachableSegmentIsEmptyAndNoJoinedLine)
{
    const polylineDescriptor d = through({{0, 0, 0}, {10, 0, 0}, {11, 1, 0}});
    std::vector<List> paths;
    ASSERT_TRUE(d.computeGeodesicGraph(&mesh, graph, paths, false));
    EXPECT_EQ(paths, (std::vector<List>{{}, {25, 28}}));
    List vertices{1}, starts{1}, toControlPoint{1};
    EXPECT_FALSE(d.computeGeodesicGraph(&mesh, graph, vertices, starts, toControlPoint, false));
    EXPECT_TRUE(vertices.empty() && starts.empty() && toControlPoint.empty());
    polylineDescriptor out;
    out.controlPoints.emplace_back();
    EXPECT_FALSE(d.computeGeodesicGraph(&mesh, graph, out, false));
    EXPECT_TRUE(out.controlPoints.empty());
}

TEST_F(gridWithIsland, tooFewPointsOrNoVerticesGiveFalseAndEmptyOutputs)
{
    std::vector<List> paths{{1}};
    EXPECT_FALSE(through({{0, 0, 0}}).computeGeodesicGraph(&mesh, graph, paths, true));
    EXPECT_TRUE(paths.empty());
    editMeshNode empty;
    List vertices{1}, starts{1}, toControlPoint{1};
    EXPECT_FALSE(through({{0, 0, 0}, {1, 0, 0}}).computeGeodesicGraph(&empty, graph, vertices, starts, toControlPoint,
                                                                     false));
    EXPECT_TRUE(vertices.empty() && starts.empty() && toControlPoint.empty());
    polylineDescriptor out;
    out.controlPoints.emplace_back();
    EXPECT_FALSE(through({{0, 0, 0}, {1, 0, 0}}).computeGeodesicGraph(nullptr, graph, out, false));
    EXPECT_TRUE(out.controlPoints.empty());
}
