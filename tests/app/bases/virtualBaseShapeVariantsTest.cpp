// The base shape variants: shapes at a given height, checked rebuilds, the outline solid with
// per-corner offsets and the outline draped on a loop.
#include "app/bases/virtualBaseComputation.h"

#include "engine/editing/modifiers/cadSketch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

using namespace RIR::ORTHOENGINE;
using RIR::MESH::EDITING::editMeshNode;
using P3 = RIR::MATH::point3<float>;

namespace
{

std::pair<float, float> heightRange(const editMeshNode& node)
{
    float low = FLT_MAX, high = -FLT_MAX;
    const RIR::MESH::editMesh& mesh = node.getEditMesh();
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        low = std::min(low, mesh.vPos(v).z);
        high = std::max(high, mesh.vPos(v).z);
    }
    return {low, high};
}

// A closed loop round the rectangle [-40, 40] x [-30, 45] in the tilted plane z = 0.1 x + 2.
std::vector<P3> tiltedLoop()
{
    const float corners[4][2] = {{-40, -30}, {40, -30}, {40, 45}, {-40, 45}};
    std::vector<P3> loop;
    for (unsigned k = 0; k < 4; ++k)
        for (unsigned s = 0; s < 10; ++s)
        {
            const float* a = corners[k];
            const float* b = corners[(k + 1) % 4];
            const float t = float(s) / 10.0f;
            const float x = a[0] + (b[0] - a[0]) * t, y = a[1] + (b[1] - a[1]) * t;
            loop.emplace_back(x, y, 0.1f * x + 2.0f);
        }
    return loop;
}

} // namespace

TEST(virtualBaseShapeVariants, aShapeAtAHeightPutsTheOutlinePlaneThereAndLeavesTheDescriptor)
{
    struct heightCase
    {
        bool upper;
        float outlinePlane; // the z of the outline, the prism's far end 200 away from the base
        float farEnd;
    };
    const heightCase cases[] = {{true, 12, 12 - 200}, {false, -12, -12 + 200}};
    for (const heightCase& c : cases)
    {
        virtualBaseComputation step;
        ParallelUpDescriptor descriptor;
        descriptor.planeOffset = 3;
        editMeshNode node;
        const bool valid = c.upper ? step.buildUpperShapeAtHeight(descriptor, node, 12)
                                   : step.buildLowerShapeAtHeight(descriptor, node, 12);
        EXPECT_TRUE(valid) << c.upper;
        EXPECT_EQ(descriptor.planeOffset, 3.0f) << c.upper;
        const auto range = heightRange(node);
        EXPECT_NEAR(c.upper ? range.second : range.first, c.outlinePlane, 1e-3f) << c.upper;
        EXPECT_NEAR(c.upper ? range.first : range.second, c.farEnd, 1e-3f) << c.upper;
    }
}

TEST(virtualBaseShapeVariants, aCheckedRebuildWithoutDescriptorOrNodeAnswersZeroAndTouchesNothing)
{
    struct missingCase
    {
        bool upper;
        bool withDescriptor;
    };
    const missingCase cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const missingCase& c : cases)
    {
        virtualBaseComputation step;
        step.upperParameters.param3.V() = 64;
        step.lowerParameters.param3.V() = 64;
        ParallelUpDescriptor descriptor;
        const float width = descriptor.backWidth;
        editMeshNode node;
        baseDescriptor* d = c.withDescriptor ? &descriptor : nullptr;
        editMeshNode* n = c.withDescriptor ? nullptr : &node;
        EXPECT_EQ(c.upper ? step.rebuildUpperShapeChecked(d, n) : step.rebuildLowerShapeChecked(d, n), 0);
        EXPECT_EQ(descriptor.backWidth, width);
        EXPECT_EQ(node.getEditMesh().vn(), 0u);
    }
}

TEST(virtualBaseShapeVariants, aCheckedRebuildTakesTheArchsParametersAndBuildsTheShape)
{
    for (bool upper : {true, false})
    {
        virtualBaseComputation step;
        baseParameterSet& set = upper ? step.upperParameters : step.lowerParameters;
        set.param3.V() = 64;
        set.param2.V() = -30;
        set.param1.V() = 10;
        set.param0.V() = 30;
        ParallelUpDescriptor descriptor;
        editMeshNode node;
        EXPECT_EQ(upper ? step.rebuildUpperShapeChecked(&descriptor, &node)
                        : step.rebuildLowerShapeChecked(&descriptor, &node),
                  1);
        EXPECT_FLOAT_EQ(descriptor.backWidth, 64.0f);
        EXPECT_FLOAT_EQ(descriptor.planeOffset, upper ? 35.0f : -35.0f);
        EXPECT_GT(node.getEditMesh().fn(), 0u);
    }
}

TEST(virtualBaseShapeVariants, theOutlineSolidFollowsEachCornersOffset)
{
    const ParallelUpDescriptor descriptor;
    std::vector<P3> offsets;
    for (unsigned k = 0; k < 7; ++k)
        offsets.emplace_back(float(k), 0, -10.0f * float(k + 1));
    cadRep sketch;
    std::vector<P3> points;
    std::vector<std::vector<unsigned>> faces;
    ASSERT_EQ(descriptor.buildUpperOutlineSolidWithOffsets(sketch, offsets, points, faces), 1);
    ASSERT_EQ(points.size(), 14u);
    EXPECT_EQ(faces.size(), 8u);
    for (unsigned k = 0; k < 7; ++k)
    {
        const P3 moved = points[7 + k] - points[k];
        EXPECT_NEAR(moved.x, offsets[k].x, 1e-4f) << k;
        EXPECT_NEAR(moved.z, offsets[k].z, 1e-4f) << k;
    }

    cadRep other;
    std::vector<P3> kept{P3(1, 2, 3)};
    std::vector<std::vector<unsigned>> keptFaces{{0}};
    offsets.pop_back();
    EXPECT_EQ(descriptor.buildUpperOutlineSolidWithOffsets(other, offsets, kept, keptFaces), 1);
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(keptFaces.size(), 1u);
}

TEST(virtualBaseShapeVariants, aDrapedOutlineTakesTheHeightsOfTheLoop)
{
    virtualBaseComputation step;
    ParallelUpDescriptor descriptor;
    std::vector<P3> out;
    step.drapeOutlineOnLoop(tiltedLoop(), descriptor, out);
    EXPECT_FLOAT_EQ(descriptor.backWidth, 80.0f);
    EXPECT_FLOAT_EQ(descriptor.backY, -30.0f);
    EXPECT_FLOAT_EQ(descriptor.heelLength, 0.25f * 75.0f);
    EXPECT_FLOAT_EQ(descriptor.sideLength, 0.75f * 75.0f);
    // Seven rim edges, each split in two five times.
    ASSERT_EQ(out.size(), 7u * 32u);
    for (const P3& p : out)
    {
        const bool onSide = std::fabs(std::fabs(p.x) - 40) < 1e-2f || std::fabs(p.y + 30) < 1e-2f ||
                            std::fabs(p.y - 45) < 1e-2f;
        EXPECT_TRUE(onSide) << p.x << " " << p.y;
        EXPECT_NEAR(p.z, 0.1f * p.x + 2.0f, 1e-3f) << p.x << " " << p.y;
    }
}

TEST(virtualBaseShapeVariants, aLoopWhoseWallTheRimRaysMissLeavesTheOutputAlone)
{
    virtualBaseComputation step;
    ParallelUpDescriptor descriptor;
    std::vector<P3> loop = tiltedLoop();
    // The wall reaches 2048 either way of the loop; the rim lies near the origin's height.
    for (P3& p : loop)
        p.z += 5000;
    std::vector<P3> out{P3(7, 7, 7)};
    step.drapeOutlineOnLoop(loop, descriptor, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], P3(7, 7, 7));
}
