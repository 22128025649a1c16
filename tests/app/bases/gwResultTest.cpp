#include "app/bases/gwResult.h"

#include "common/case/modelSet.h"
#include "common/frame/winPlugin.h"
#include "engine/renderer/transformState.h"
#include "tests/app/bases/baseStepsFixture.h"
#include "tests/support/commandOutput.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using bases_test::baseStepsCase;
using RIR::MESH::EDITING::editMeshNode;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

namespace
{

// The tool through the base job into the result step; false when a job did not end there.
bool reachResult(baseStepsCase& t)
{
    t.show(gwBasePositionMain::OWN_STATE);
    return t.next(t.base()) && t.state() == gwResult::OWN_STATE;
}

} // namespace

TEST(gwResult, theOpenMouthViewFramesBothTransformedBasesAboutTheOrigin)
{
    baseStepsCase t;
    ASSERT_TRUE(t.opened);
    t.sheet().openMouth.setValue(true);
    ASSERT_TRUE(reachResult(t));
    t.frames(1);
    // The step opens with the mouth closed: the box of both bases, centred.
    EXPECT_FALSE(t.sheet().openMouth.cV());
    const struct
    {
        bool open;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases)
    {
        t.sheet().openMouth.setValue(c.open);
        t.frames(1);
        RIR::MATH::axisAlignedBox3<float> box;
        getArchBoundingBox(box, &t.data().baseModel[0], &t.data().baseModel[1],
                           t.data().openMouthTransform[0], t.data().openMouthTransform[1], 2, c.open);
        RIR::RENDERING::transformState expected;
        winPlugin::frameView(&expected, c.open ? P3(0, 0, 0) : box.getCenter(), box.diag());
        EXPECT_TRUE(bases_test::sameMatrix(t.result().transformState->world().cV(), expected.world().cV()))
            << c.open;
    }
    // The open mouth lays the bases back to back on their flat sides: seen from above.
    t.result().setView(gwAppWindowInterface::CAM_VIEW_TOP, false);
    EXPECT_FALSE(t.screenshot("gwResult_state24_open").empty());
    t.sheet().openMouth.setValue(false);
    EXPECT_FALSE(t.screenshot("gwResult_state24_closed").empty());
}

TEST(gwResult, nextWritesTheCleanedBasesAndTheirTransformsIntoTheModelSetAndResetsTheTool)
{
    baseStepsCase t;
    ASSERT_TRUE(t.opened);
    ASSERT_TRUE(reachResult(t));
    const M4 upperTransform = t.data().openMouthTransform[0];
    const M4 lowerTransform = t.data().openMouthTransform[1];
    // What the job's clean-up makes of the base models, done here on copies.
    editMeshNode cleaned[2];
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        cleaned[arch].clone(&t.data().baseModel[arch]);
        cleaned[arch].getEditMesh().triangulate();
        modelSet::applyALotOfFilter(&cleaned[arch], 0xFFFFFFFF, false, true, 40, 80, 8, 1000, 5, nullptr);
    }
    ASSERT_TRUE(t.next(t.result()));
    EXPECT_EQ(t.state(), gwResult::END_STATE);
    modelSet* set = t.set();
    EXPECT_TRUE(set->getFlags().isFlagSet(modelSet::OPEN_MOUTH_TRANSFORMS));
    EXPECT_TRUE(bases_test::sameMatrix(set->getOpenMouthUpperTransform(), upperTransform));
    EXPECT_TRUE(bases_test::sameMatrix(set->getOpenMouthLowerTransform(), lowerTransform));
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        EXPECT_EQ(t.arch(arch)->fn(), cleaned[arch].fn()) << arch;
        EXPECT_EQ(t.arch(arch)->vn(), cleaned[arch].vn()) << arch;
        EXPECT_GE(t.arch(arch)->fn(), gwBasePositionMain::MIN_BASE_FACES) << arch;
    }
    // The tool holds nothing any more, and the next entry starts it empty.
    t.show(20);
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        EXPECT_EQ(t.data().trimmedArch[arch].fn(), 0u) << arch;
        EXPECT_EQ(t.data().baseModel[arch].fn(), 0u) << arch;
        EXPECT_TRUE(bases_test::sameMatrix(t.data().openMouthTransform[arch], M4())) << arch;
    }
    EXPECT_EQ(t.base().computation.upperArch, nullptr);
}

TEST(gwResult, eachBasedArchIsOneClosedPartForAnOutsideReader)
{
    baseStepsCase t;
    ASSERT_TRUE(t.opened);
    ASSERT_TRUE(reachResult(t));
    ASSERT_TRUE(t.next(t.result()));
    roveze_test::tempFolder dir;
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        SCOPED_TRACE(arch);
        const std::string path = dir.file("arch" + std::to_string(arch) + ".stl");
        ASSERT_TRUE(t.arch(arch)->getEditMesh().saveMeshToStl(path, true, true, nullptr));
        const std::string report = roveze_test::commandOutput("admesh '" + path + "'");
        ASSERT_NE(report.find("ADMesh"), std::string::npos)
            << "admesh is missing (scripts/install-deps installs it)";
        EXPECT_NE(report.find("Number of parts       :     1"), std::string::npos) << report;
        unsigned facets = 0;
        const std::size_t at = report.find("Number of facets                 :");
        ASSERT_NE(at, std::string::npos) << report;
        facets = unsigned(std::stoul(report.substr(at + 35)));
        EXPECT_GE(facets, 100u) << report;
        EXPECT_NE(report.find("Facets added          :     0"), std::string::npos) << report;
    }
}
