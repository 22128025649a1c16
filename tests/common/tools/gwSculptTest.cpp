#include "common/tools/gwSculpt.h"

#include "engine/gui/item.h"
#include "engine/renderer/transformState.h"
#include "tests/common/cadengine/closingChecks.h"
#include "tests/common/tools/toolHost.h"

#include <gtest/gtest.h>

using namespace RIR;
using MESH::EDITING::editMeshNode;
using roveze_test::makeSphere;

namespace
{
using sculptHost = roveze_test::toolHost<gwWizardContainerSculpt>;

std::vector<MATH::point3<float>> positionsOf(const editMeshNode& node)
{
    std::vector<MATH::point3<float>> out;
    for (unsigned v = 0; v < node.vn(); ++v)
        out.push_back(node.vPos(v));
    return out;
}
// One sphere of radius 5 given as a main or an auxiliary model of group 0, then the tool entered.
void showWithOneSphere(sculptHost& t, bool auxiliary)
{
    ASSERT_NE(t.container, nullptr);
    editMeshNode sphere;
    makeSphere(sphere, 5.0f, 8, 6);
    ASSERT_TRUE(auxiliary ? t.container->addAuxModelFromMesh(&sphere, &t.host.app, 0, 0, 0, false)
                          : t.container->addModelFromMesh(&sphere, &t.host.app, 0, 0, 0, false));
    t.enter(gwWizardContainerSculpt::TOOL_STATE);
}
} // namespace

TEST(gwSculpt, theDescriptorListsEveryGroupsModelsGroupZeroFirst)
{
    sculptHost t(nullptr, 2u);
    ASSERT_NE(t.container, nullptr);
    editMeshNode upper, lower;
    makeSphere(upper, 5.0f, 8, 6);
    makeSphere(lower, 3.0f, 8, 6);
    ASSERT_TRUE(t.container->addModelFromMesh(&lower, &t.host.app, 0, 0, 1, false));
    ASSERT_TRUE(t.container->addModelFromMesh(&upper, &t.host.app, 0, 0, 0, false));
    t.enter(gwWizardContainerSculpt::TOOL_STATE);

    gwSculpt* step = t.container->getStep();
    ASSERT_NE(step, nullptr);
    const std::vector<editMeshNode*> expected = {t.container->getModel(0, 0), t.container->getModel(0, 1)};
    EXPECT_EQ(step->descriptor.targets, expected);
    for (const auto* list : {&step->descriptor.references, &step->descriptor.mirrors})
        EXPECT_EQ(*list, std::vector<editMeshNode*>(2, nullptr));
    EXPECT_EQ(step->descriptor.directions.size(), 2u);
    EXPECT_EQ(step->descriptor.lockedVertices.size(), 2u);
    EXPECT_EQ(step->sculptToolbox.sculptDescriptors.at(gwWizardContainerSculpt::TOOL_STATE), &step->descriptor);
    EXPECT_FALSE(t.container->hidden.cV()) << "drawing resumed after the show";
    EXPECT_FALSE(t.states.busy.cV());
}

TEST(gwSculpt, onlyAuxiliaryModelsAreFramedWithNothingToSculpt)
{
    sculptHost t(nullptr, 1u);
    showWithOneSphere(t, true);
    gwSculpt* step = t.container->getStep();
    EXPECT_TRUE(step->descriptor.targets.empty());
    const MATH::matrix4<float> world = step->transformState->world().cV();
    const float d = t.container->getAuxModel(0, 0)->computedBoundingBoxRef(false).diag();
    EXPECT_NEAR(world(0, 0), -0.5f / d, 1e-6f) << "mirrored in x, unit diagonal";
    EXPECT_NEAR(world(1, 1), 0.5f / d, 1e-6f);
}

TEST(gwSculpt, nextRightAfterShowEndsInStateZeroWithNoMeshChanged)
{
    sculptHost t(nullptr, 1u);
    showWithOneSphere(t, false);
    const std::vector<MATH::point3<float>> before = positionsOf(*t.container->getModel(0, 0));
    t.states.changes.clear();
    t.click(t.container->getNext());
    t.container->waitForWorker();
    EXPECT_EQ(t.states.changes, std::vector<unsigned long>{0ul});
    EXPECT_FLOAT_EQ(t.states.progress.value.cV(), 100.0f);
    EXPECT_FALSE(t.states.busy.cV());
    EXPECT_TRUE(t.container->getStep()->descriptor.targets.empty()) << "the step's onNew emptied it";
    ASSERT_EQ(t.container->getModelsCount(0), 1u);
    EXPECT_EQ(positionsOf(*t.container->getModel(0, 0)), before);
}

