// The set-up toolbar's animation in the program's main window: with nothing staged play tells so and
// stays ready; a staged arch gets one node per layer read from its layer stages and plays them in
// turn; stopping frees the nodes and clears "BUSY".
#include "app/setup/setupToolbar.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "engine/gui/item.h"
#include "engine/meshnode/editMeshNode.h"
#include "platform/messageBox.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

using namespace RIR;

namespace
{

struct toolbarRun : shell_test::mainWindowRun
{
    toolbarRun() : toolbar(window.setup)
    {
        window.setup.attach(&toolbar);
        opened = open();
        shell_test::fillCase(sheet(), 2, true);
        sheet().setWorkingSetIndex(0);
        enter(0);
        frames(2);
        PLATFORM::takeRecordedMessageBoxes();
    }
    // Play pressed (the panel's rule lets it answer in the main state).
    void play()
    {
        frames(1);
        ASSERT_TRUE(toolbar.animation.panel.playItem->isEnabled());
        shell_test::click(toolbar.animation.panel.playItem);
    }
    orthoWorkSheet& sheet() { return dynamic_cast<orthoWorkSheet&>(*app.getWorkSheet()); }
    setupDescriptor& setup(unsigned arch) { return sheet().getOrthoModelSet(0)->setups[arch]; }
    // The arch's set-up gets layers layers and its time line the stage kinds in order, each stage's
    // model a box at x = its place (a file in the scratch folder).
    void stage(unsigned arch, unsigned layers, const std::vector<std::int32_t>& kinds)
    {
        for (unsigned k = 0; k < layers; ++k)
            setup(arch).virtualSetup.layers.emplace_back();
        for (std::size_t k = 0; k < kinds.size(); ++k)
        {
            std::unique_ptr<timeLineStage> s(new timeLineStage());
            s->kind = kinds[k];
            s->modelFile = scratch.file("stage" + std::to_string(arch) + "_" + std::to_string(k) + ".em2");
            MESH::EDITING::editMeshNode gum;
            roveze_test::box(gum, float(k));
            gum.writeEm2ToFile(s->modelFile, nullptr);
            setup(arch).timeLine.stages.push_back(std::move(s));
        }
    }
    bool busy() { return app.stateManager->busy.cV(); }

    roveze_test::tempFolder scratch;
    setupToolbar toolbar;
    bool opened = false;
};

} // namespace

TEST(setupToolbarAnimation, withNeitherArchStagedPlayTellsAndStaysReady)
{
    toolbarRun p;
    ASSERT_TRUE(p.opened);
    gAnimation& panel = p.toolbar.animation.panel;
    ASSERT_NE(panel.playItem, nullptr);
    for (int press = 0; press < 2; ++press)
    {
        SCOPED_TRACE(press);
        p.play();
        const std::vector<PLATFORM::messageBoxRecord> boxes = PLATFORM::takeRecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << "the play item still answers";
        std::string text;
        GUI::convertUnicodeToUtf8(p.app.getTranslation(496), text);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_TRUE(panel.isStopped());
        EXPECT_TRUE(panel.isReady());
        EXPECT_FALSE(p.toolbar.animation.isPlaying());
        EXPECT_FALSE(p.busy());
    }
}

TEST(setupToolbarAnimation, aStagedArchGetsANodePerLayerFromItsLayerStagesAndPlaysThemInTurn)
{
    toolbarRun p;
    ASSERT_TRUE(p.opened);
    using K = timeLineStage;
    // Three layers: the base layer's stage, then per layer intermediate and item stages before its own.
    p.stage(0, 3,
            {K::LAYER_STAGE, K::INTERMEDIATE_STAGE, K::LAYER_STAGE, K::ITEM_STAGE, K::LAYER_STAGE,
             K::INTERMEDIATE_STAGE, K::INTERMEDIATE_STAGE, K::LAYER_STAGE});
    p.play();
    EXPECT_TRUE(PLATFORM::takeRecordedMessageBoxes().empty());
    EXPECT_TRUE(p.toolbar.animation.isPlaying());
    EXPECT_TRUE(p.busy());
    const auto& nodes = p.toolbar.animation.nodes[0];
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_TRUE(p.toolbar.animation.nodes[1].empty()) << "the lower arch has no stages";
    const std::uint64_t records[] = {0, 2, 4, 7};
    auto layer = p.setup(0).virtualSetup.layers.begin();
    for (unsigned i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(nodes[i]->index, i);
        EXPECT_EQ(nodes[i]->stageRecord, records[i]);
        EXPECT_EQ(nodes[i]->layer, i == 0 ? nullptr : &*layer++);
        ASSERT_GT(nodes[i]->mesh.vn(), 0u);
        EXPECT_FLOAT_EQ(nodes[i]->mesh.vPos(0).x - nodes[0]->mesh.vPos(0).x, float(records[i]));
    }
    MESH::EDITING::editMeshNode model;
    roveze_test::box(model, 0.0f);
    std::array<setupAnimation::archView, 2> views;
    views[0].model = &model;
    const std::uint64_t segments[] = {0, 1, 2, 0, 1};
    for (std::uint64_t loop = 0; loop < 5; ++loop)
    {
        p.toolbar.animation.play(views, loop, 0.0f);
        EXPECT_EQ(p.toolbar.animation.segments[0], segments[loop]);
        EXPECT_FLOAT_EQ(model.vPos(0).x, nodes[segments[loop]]->mesh.vPos(0).x);
    }
    MATH::axisAlignedBox3<float> upper, lower;
    EXPECT_TRUE(p.toolbar.getAnimationArchBoxes(upper, lower));

    p.play();
    EXPECT_FALSE(p.toolbar.animation.isPlaying());
    EXPECT_TRUE(nodes.empty());
    EXPECT_FALSE(p.busy());
    EXPECT_FALSE(p.toolbar.getAnimationArchBoxes(upper, lower));
}
