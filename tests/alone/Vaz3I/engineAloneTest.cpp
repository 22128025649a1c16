// A program linked against the engine library alone: that it links at all shows the engine needs
// nothing above it. The solid-intersection test, whose booleans come from above, then fails every
// overlapping pair until one is installed.
#include "engine/algo/solidIntersection.h"
#include "engine/math/matrix4.h"
#include "engine/meshnode/editMeshNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using RIR::MESH::ALGO::MEASUREMENT::solidIntersection;
using RIR::MESH::EDITING::editMeshNode;

bool emptyIntersection(const editMeshNode&, const editMeshNode&, editMeshNode&)
{
    return true;
}

TEST(engineAlone, theSolidIntersectionTestFailsOverlappingPairsUntilABooleanIsInstalled)
{
    std::vector<editMeshNode> cubes(2);
    for (editMeshNode& c : cubes)
        c.makeCube();
    // The smoothing the test starts with shrinks a cube a lot: two in one place stay overlapping.
    const struct
    {
        solidIntersection::booleanOperation op;
        std::size_t failed;
    } cases[] = {{nullptr, 1}, {emptyIntersection, 0}};
    for (const auto& c : cases)
    {
        solidIntersection::setBooleanOperation(c.op);
        std::vector<std::vector<float>> maps(2);
        std::vector<float> minima(2);
        solidIntersection test;
        test.addModelToTest(cubes[0], RIR::MATH::matrix4<float>(), &maps[0], &minima[0], true);
        test.addModelToTest(cubes[1], RIR::MATH::matrix4<float>(), &maps[1], &minima[1], true);
        testing::internal::CaptureStderr();
        test.test(nullptr, 2);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(test.getFailedPairs().size(), c.failed);
        EXPECT_EQ(errors.find("no boolean operation is installed") != std::string::npos, c.failed == 1) << errors;
        EXPECT_EQ(maps[0], std::vector<float>(maps[0].size(), 0.0f));
    }
    solidIntersection::setBooleanOperation(nullptr);
}

} // namespace
