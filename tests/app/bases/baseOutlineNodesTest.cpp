// The outline nodes, the border loading, the ray casts and the carrying of border points between
// meshes of one face layout.
#include "app/bases/baseOutlineNodes.h"

#include "app/bases/virtualBaseComputation.h"
#include "tests/app/bases/baseModifierFixtures.h"

#include <gtest/gtest.h>

#include <cfloat>

using RIR::MESH::EDITING::editMeshNode;
using RIR::ORTHOENGINE::virtualBaseBorderModifier;
using RIR::ORTHOENGINE::virtualBaseComputation;
using roveze_test::P3;

namespace
{
// One flat quad 20 x 20 about the origin in z = 0.
void addFloor(editMeshNode& node, float size = 10)
{
    node.addVertex(P3(-size, -size, 0));
    node.addVertex(P3(size, -size, 0));
    node.addVertex(P3(size, size, 0));
    node.addVertex(P3(-size, size, 0));
    node.addQuadFace(0, 1, 2, 3);
}

float smallestZ(const editMeshNode& node)
{
    float z = FLT_MAX;
    for (unsigned v = 0; v < node.getEditMesh().vn(); ++v)
        z = std::min(z, node.getEditMesh().vPos(v).z);
    return z;
}

float largestZ(const editMeshNode& node)
{
    float z = -FLT_MAX;
    for (unsigned v = 0; v < node.getEditMesh().vn(); ++v)
        z = std::max(z, node.getEditMesh().vPos(v).z);
    return z;
}
} // namespace

TEST(baseOutlineNodes, loadBorderMergesClosePointsUntilAPassChangesNothing)
{
    const P3 a(0, 0, 0), far1(20, 0, 0), far2(0, 20, 0);
    const struct
    {
        const char* name;
        std::vector<P3> points;
        std::vector<unsigned> marks;
        unsigned current;
        std::vector<P3> kept;
        std::vector<bool> heightOnly;
        unsigned keptCurrent;
    } cases[] = {
        {"marked successor wins", {a, P3(0.1f, 0, 0), far1, far2}, {0, 1, 0, 0}, 2,
         {P3(0.1f, 0, 0), far1, far2}, {true, false, false}, 1},
        {"unmarked: the first stays", {a, P3(0.1f, 0, 0), far1, far2}, {0, 0, 0, 0}, 2, {a, far1, far2},
         {false, false, false}, 1},
        {"dropped current goes to the kept neighbour", {far1, a, P3(0.1f, 0, 0), far2}, {0, 0, 1, 0}, 1,
         {far1, P3(0.1f, 0, 0), far2}, {false, true, false}, 1},
        {"a dropped successor hands its current back", {far1, a, P3(0.1f, 0, 0), far2}, {0, 0, 0, 0}, 2,
         {far1, a, far2}, {false, false, false}, 1},
        {"the last point near the first goes, its current to the first kept", {a, far1, far2, P3(0, 0.1f, 0)},
         {0, 0, 0, 0}, 3, {a, far1, far2}, {false, false, false}, 0},
        {"a second pass merges what the first brought together", {a, P3(0.19f, 0, 0), P3(0.05f, 0, 0), far1},
         {0, 0, 0, 0}, 0, {a, far1}, {false, false}, 0},
        {"points 0.2 or more apart all stay", {a, P3(0.25f, 0, 0), far1}, {0, 0, 0}, 1,
         {a, P3(0.25f, 0, 0), far1}, {false, false, false}, 1},
    };
    for (const auto& k : cases)
    {
        // The modifier keeps the polyline: the polyline outlives the step.
        editMeshNode wall;
        RIR::MESH::EDITING::MODIFIER::polylineDescriptor border;
        virtualBaseComputation step;
        std::vector<unsigned> faces;
        for (unsigned i = 0; i < k.points.size(); ++i)
            faces.push_back(10 + i);
        virtualBaseBorderModifier& modifier = *step.upperBorderModifier;
        modifier.markerRadius = 4.0f;
        RIR::ORTHOENGINE::loadBorder(step, k.points, k.marks, faces, border, wall, modifier, k.current);
        EXPECT_EQ(roveze_test::borderPositions(border), k.kept) << k.name;
        ASSERT_EQ(modifier.heightOnly.size(), k.kept.size()) << k.name;
        for (unsigned i = 0; i < k.kept.size(); ++i)
        {
            EXPECT_EQ(modifier.isHeightOnly(i), bool(k.heightOnly[i])) << k.name << " " << i;
            EXPECT_EQ(border.controlPoints[i].meshIndex, 0u);
        }
        EXPECT_EQ(border.currentControlPoint.cV(), k.keptCurrent) << k.name;
        EXPECT_EQ(border.meshes, std::vector<RIR::MESH::meshInterface*>{&wall}) << k.name;
        EXPECT_EQ(modifier.get(), &border) << k.name;
        EXPECT_FLOAT_EQ(modifier.markerRadius.cV(), 1.0f) << k.name;
        EXPECT_TRUE(modifier.visible.cV() && modifier.enabled.cV()) << k.name;
    }
}

TEST(baseOutlineNodes, loadBorderKeepsEachPointsFace)
{
    editMeshNode wall;
    RIR::MESH::EDITING::MODIFIER::polylineDescriptor border;
    virtualBaseComputation step;
    RIR::ORTHOENGINE::loadBorder(step, {P3(0, 0, 0), P3(0.1f, 0, 0), P3(20, 0, 0)}, {0, 1, 0}, {4, 5, 6}, border,
                                 wall, *step.lowerBorderModifier, 0);
    ASSERT_EQ(border.controlPoints.size(), 2u);
    EXPECT_EQ(border.controlPoints[0].face, 5u);
    EXPECT_EQ(border.controlPoints[1].face, 6u);
}

TEST(baseOutlineNodes, castRaysLeavesAMissAtTheLargestFloatAndNoFace)
{
    editMeshNode floor;
    addFloor(floor);
    std::vector<P3> hits;
    std::vector<unsigned> faces;
    const bool all = RIR::ORTHOENGINE::castRays({P3(1, 2, 5), P3(50, 0, 5)}, {P3(0, 0, -1), P3(0, 0, -1)},
                                                floor.getEditMesh(), hits, faces);
    EXPECT_FALSE(all);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR((hits[0] - P3(1, 2, 0)).length(), 0.0f, 1e-5f);
    EXPECT_EQ(faces[0], 0u);
    EXPECT_EQ(hits[1], P3(FLT_MAX, FLT_MAX, FLT_MAX));
    EXPECT_EQ(faces[1], 0xFFFFFFFFu);
    EXPECT_TRUE(RIR::ORTHOENGINE::castRays({P3(1, 2, 5)}, {P3(0, 0, -1)}, floor.getEditMesh(), hits, faces));
}

TEST(baseOutlineNodes, anOutlineNodeIsThePrismInTheBaseFrameAndTheProfileItsCorners)
{
    const struct
    {
        bool upper;
        unsigned vertices;
        float planeOffset;
        float bottom, top;
    } cases[] = {{true, 14, 35, -165, 35}, {false, 26, -35, -35, 165}};
    for (const auto& k : cases)
    {
        virtualBaseComputation step;
        RIR::ORTHOENGINE::ParallelUpDescriptor d;
        d.planeOffset = k.planeOffset;
        std::vector<P3> corners;
        d.computeProfile(corners);
        d.profile = {P3(1, 1, 1)};
        editMeshNode node;
        const bool valid = k.upper ? RIR::ORTHOENGINE::buildUpperOutlineNode(step, d, &node)
                                   : RIR::ORTHOENGINE::buildLowerOutlineNode(step, d, &node);
        EXPECT_TRUE(valid);
        EXPECT_EQ(node.getEditMesh().vn(), k.vertices) << k.upper;
        EXPECT_NEAR(smallestZ(node), k.bottom, 1e-3f) << k.upper;
        EXPECT_NEAR(largestZ(node), k.top, 1e-3f) << k.upper;
        EXPECT_TRUE(node.getTransformMatrix() == step.baseFrame) << k.upper;
        EXPECT_TRUE(node.isVisible());
        ASSERT_EQ(d.profile.size(), 7u) << k.upper;
        for (unsigned i = 0; i < 7; ++i)
            EXPECT_NEAR((d.profile[i] - corners[i]).length(), 0.0f, 1e-3f) << k.upper << " " << i;
    }
}

TEST(baseOutlineNodes, withoutANodeTheLowerOutlineStillReplacesTheProfile)
{
    virtualBaseComputation step;
    RIR::ORTHOENGINE::ParallelDownDescriptor d;
    d.profile = {P3(1, 1, 1)};
    EXPECT_TRUE(RIR::ORTHOENGINE::buildLowerOutlineNode(step, d, nullptr));
    EXPECT_EQ(d.profile.size(), 7u);
}

TEST(baseOutlineNodes, fromTheShapeTheArchsParametersGoIntoTheDescriptorFirst)
{
    virtualBaseComputation step;
    step.upperParameters.param3.V() = 64;
    step.upperParameters.param2.V() = -30;
    step.upperParameters.param1.V() = 10;
    step.upperParameters.param0.V() = 30;
    RIR::ORTHOENGINE::ParallelUpDescriptor d;
    editMeshNode node;
    RIR::ORTHOENGINE::buildUpperOutlineNodeFromShape(step, d, &node);
    EXPECT_FLOAT_EQ(d.backWidth, 64.0f);
    EXPECT_FLOAT_EQ(d.planeOffset, 35.0f);
    ASSERT_EQ(d.profile.size(), 7u);
    EXPECT_NEAR(d.profile[3].x, 32.0f, 1e-3f);
    EXPECT_NEAR(d.profile[3].y, -30.0f, 1e-3f);
    EXPECT_NEAR(largestZ(node), 35.0f, 1e-3f);
}

TEST(baseOutlineNodes, boundaryLoopAtHeightLeavesTheRimFlat)
{
    virtualBaseComputation step;
    RIR::ORTHOENGINE::ParallelUpDescriptor d;
    d.planeOffset = 35;
    editMeshNode node;
    RIR::ORTHOENGINE::buildUpperOutlineNode(step, d, &node);
    std::vector<P3> points;
    std::vector<unsigned> faces;
    RIR::ORTHOENGINE::boundaryLoopAtHeight(node, -13, points, faces);
    ASSERT_EQ(points.size(), 7u);
    ASSERT_EQ(faces.size(), 7u);
    for (unsigned k = 0; k < 7; ++k)
    {
        EXPECT_FLOAT_EQ(points[k].z, -13.0f);
        EXPECT_LT(faces[k], 7u) << "a wall, not the cap";
    }
    EXPECT_NEAR(smallestZ(node), -13.0f, 1e-5f);
}

TEST(baseOutlineNodes, transferBorderKeepsEachPointsPlaceOnItsFace)
{
    editMeshNode source, target;
    addFloor(source);
    addFloor(target, 20);
    RIR::MESH::EDITING::MODIFIER::polylineDescriptor border;
    border.controlPoints.emplace_back(P3(5, 0, 0), 0u, 0u);
    border.controlPoints.emplace_back(P3(-10, -10, 0), 0u, 0u);
    std::vector<P3> out;
    RIR::ORTHOENGINE::transferBorder(source, target, border, out);
    ASSERT_EQ(out.size(), 2u);
    // Along K0 -> K1 by share, along K0 -> K3 by distance.
    EXPECT_NEAR((out[0] - P3(10, -10, 0)).length(), 0.0f, 1e-4f);
    EXPECT_NEAR((out[1] - P3(-20, -20, 0)).length(), 0.0f, 1e-4f);
}

TEST(baseOutlineNodes, borderPointsCastOntoAScratchOutlineLandOnTheSameFacesOfTheTarget)
{
    virtualBaseComputation step;
    RIR::ORTHOENGINE::ParallelUpDescriptor given;
    // The points' extent: x -40 .. 40, y -30 .. 30.
    const std::vector<P3> points = {P3(40, -10, 10), P3(-40, -10, 10), P3(0, -30, 10), P3(0, 30, 500)};
    const std::vector<P3> directions = {P3(-1, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 0, 0)};
    // The scratch outline's twin, 5 higher.
    RIR::ORTHOENGINE::ParallelUpDescriptor sized = given;
    sized.backWidth = 80;
    sized.backY = -30;
    sized.heelLength = 15;
    sized.sideLength = 45;
    sized.planeOffset = 40;
    editMeshNode target;
    RIR::ORTHOENGINE::buildUpperOutlineNode(step, sized, &target);
    sized.planeOffset = 35;
    editMeshNode scratch;
    RIR::ORTHOENGINE::buildUpperOutlineNode(step, sized, &scratch);
    std::vector<P3> hits, out;
    std::vector<unsigned> faces, outFaces;
    RIR::ORTHOENGINE::castRays(points, directions, scratch.getEditMesh(), hits, faces);

    EXPECT_FALSE(RIR::ORTHOENGINE::projectBorderOntoUpperOutline(step, given, points, directions, target, out,
                                                                 outFaces))
        << "the last ray passes above the outline";
    ASSERT_EQ(out.size(), 4u);
    for (unsigned i = 0; i < 3; ++i)
    {
        EXPECT_LT(faces[i], 7u) << "ray " << i << " hits a wall";
        EXPECT_EQ(outFaces[i], faces[i]) << i;
        EXPECT_NEAR((out[i] - (hits[i] + P3(0, 0, 5))).length(), 0.0f, 1e-3f) << i;
    }
    EXPECT_EQ(out[3], points[3]) << "a missed ray keeps its border position";
    EXPECT_EQ(outFaces[3], 0xFFFFFFFFu);
}
