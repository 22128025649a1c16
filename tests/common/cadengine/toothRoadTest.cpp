#include "common/cadengine/borderStitching.h"
#include "common/cadengine/gumHoleFilling.h"

#include "engine/editing/modifiers/meshEditingUtils.h"
#include "closingChecks.h"
#include "mergedOutlines.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace RIR::CADENGINE;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;

namespace
{

std::vector<point3<float>> positionsOf(const polylineDescriptor& polyline)
{
    std::vector<point3<float>> out;
    for (const auto& cp : polyline.controlPoints)
        out.push_back(cp.position);
    return out;
}

// The positions of the open border of node's mesh, sorted.
std::vector<point3<float>> borderPositions(editMeshNode& node)
{
    editMesh& m = node.getEditMesh();
    m.computeEdges(false);
    m.computeVE(true);
    std::vector<unsigned> edges, loop;
    RIR::MESH::EDITING::UTILS::getBoundaryEdges(node, edges);
    RIR::MESH::EDITING::UTILS::getVertLoopBoundary(node, edges, loop);
    std::vector<point3<float>> out;
    for (unsigned v : loop)
        out.push_back(m.vPos(v));
    return out;
}

bool before(const point3<float>& a, const point3<float>& b)
{
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
}

std::vector<point3<float>> sortedUnique(std::vector<point3<float>> points)
{
    std::sort(points.begin(), points.end(), before);
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

} // namespace

// Two neighbouring crowns go the whole way: merged outlines, one cut per cycle, the gum closed over
// both openings and each tooth stitched onto the gum's new border.
TEST(cadToothRoad, twoNeighbouringTeethEndOnTheClosedGumsBorder)
{
    roveze_test::bumpyArch arch{56, 24, 0.25f, {point3<float>(3, 3, 0), point3<float>(5.5f, 3, 0)}};
    std::vector<polylineDescriptor> pieces;
    std::vector<edge> edges;
    mergeMutiplePolylineDescriptor merge = roveze_test::mergeRecord(arch, {0, 1}, 0.3f, pieces, edges);
    mergeMutiplePolyline(merge);
    ASSERT_EQ(merge.cycles.size(), 2u);
    ASSERT_FALSE(edges.empty());

    std::vector<polylineDescriptor*> piecePointers;
    for (polylineDescriptor& p : pieces)
        piecePointers.push_back(&p);
    std::vector<editorEdge> editorEdges;
    for (const edge& e : edges)
        editorEdges.emplace_back(e.polylineA, e.pointA == 0 ? 0u : 1u, e.polylineB, e.pointB == 0 ? 0u : 1u);
    std::vector<polylineDescriptor> outlines;
    computePolylineFromCycle(&arch.node, merge.cycles, piecePointers, editorEdges, outlines, 0.018f);
    ASSERT_EQ(outlines.size(), 2u);

    editMeshNode gum;
    gum.clone(&arch.node);
    std::vector<editMeshNode> teeth(2);
    std::vector<std::vector<point3<float>>> holes;
    for (std::size_t d = 0; d < 2; ++d)
    {
        SCOPED_TRACE(d);
        ASSERT_GT(outlines[d].controlPoints.size(), 32u);
        holes.push_back(positionsOf(outlines[d]));
        editMeshNode rest;
        cadEngine::teethDijkstraSegmentationParam param;
        param.mesh = &gum;
        param.polylines = {&outlines[d]};
        param.closedPolylines = {true};
        param.toothMesh = &teeth[d];
        param.archMesh = &rest;
        testing::internal::CaptureStdout();
        cadEngine::teethDijkstraSegmentation(param);
        EXPECT_EQ(testing::internal::GetCapturedStdout().find("FAIL"), std::string::npos)
            << "every outline point snaps onto the working copy";
        const editMesh& tooth = teeth[d].getEditMesh();
        ASSERT_GT(tooth.fn(), 0u);
        ASSERT_LT(tooth.fn(), rest.getEditMesh().fn());
        for (unsigned f = 0; f < tooth.fn(); ++f)
            EXPECT_LT(roveze_test::planeDistance(roveze_test::faceCentre(tooth, f), arch.centres[d]), 1.5f) << f;
        gum.clone(&rest);
    }

    editMeshNode closed, open;
    std::vector<editMeshNode> plugs;
    std::vector<std::vector<point3<float>>> stitched;
    EXPECT_EQ(gumHoleFilling(gum, holes, point3<float>(0, 0, -1), arch.node, closed, open, plugs, stitched, 0.2f,
                             nullptr),
              GUM_HOLE_FILLING_OK);
    ASSERT_EQ(plugs.size(), 2u);
    ASSERT_EQ(stitched.size(), 2u);
    EXPECT_EQ(roveze_test::openLoopCount(closed), 1u) << "only the sheet's outer border stays open";

    for (std::size_t l = 0; l < 2; ++l)
    {
        SCOPED_TRACE(l);
        editMeshNode result;
        std::vector<unsigned> added;
        borderStitching(teeth[l], holes[l], stitched[l], 0.2f, result, added, 0.1f, "", false);
        EXPECT_GT(result.getEditMesh().fn(), 0u);
        EXPECT_EQ(sortedUnique(borderPositions(result)), sortedUnique(stitched[l]));
    }
}
