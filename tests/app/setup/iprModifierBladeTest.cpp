#include "app/setup/iprModifier.h"

#include "common/frame/programFolder.h"
#include "engine/system/pathUtilities.h"
#include "tests/app/setup/iprFixture.h"
#include "tests/common/case/caseFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

namespace
{

using namespace ipr_test;

// The blade beside the program is a closed thin disc of radius 0.5 and thickness 1 about the origin, its
// axis along z; the reset points the tool at it and the plane computation reads it in dark grey.
TEST(iprModifierBlade, theProgramFolderHoldsTheBladeTheResetNames)
{
    case_test::testApplication app;
    iprModifier tool;
    tool.application = &app;
    tool.reset();
    std::string program;
    getProgramFolder(program);
    EXPECT_EQ(tool.work.bladeFile, RIR::SYSTEM::joinPath(program, "blade/blade.em"));
    tool.work.outlineA = rim(1.0f);
    tool.work.outlineB = rim(-1.0f);
    ASSERT_TRUE(computeToothPairPlane(tool.work));
    const editMesh& blade = tool.work.blade.getEditMesh();
    ASSERT_GT(blade.fn(), 0u);
    std::map<std::pair<unsigned, unsigned>, int> edges;
    for (unsigned f = 0; f < blade.fn(); ++f)
        for (unsigned k = 0; k < blade.F2VNUM(f); ++k)
        {
            const unsigned a = blade.F2V(f, k), b = blade.F2V(f, (k + 1) % blade.F2VNUM(f));
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
    for (const auto& [edge, faces] : edges)
        EXPECT_EQ(faces, 2) << edge.first << "-" << edge.second;
    for (unsigned v = 0; v < blade.vn(); ++v)
    {
        const point3<float>& p = blade.vPos(v);
        EXPECT_LE(std::sqrt(p.x * p.x + p.y * p.y), 0.5f + 1e-6f);
        EXPECT_NEAR(std::fabs(p.z), 0.5f, 1e-6f);
        EXPECT_EQ(blade.vCol(v), RIR::CORE::color(0x40, 0x40, 0x40, 0xFF));
    }
    const RIR::MATH::axisAlignedBox3<float> box = tool.work.blade.computedBoundingBoxRef(false);
    EXPECT_NEAR(box.min.x, -0.5f, 1e-6f);
    EXPECT_NEAR(box.max.y, 0.5f, 1e-3f);
}

} // namespace
