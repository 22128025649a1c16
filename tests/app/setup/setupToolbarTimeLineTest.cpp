// The set-up toolbar serves the case's time line to the set-up's drawing, and the main window draws a
// chosen stage and the playing animation through the set-up: pictures of a chosen stage and of a frame
// half-way through the animation, on the two-arch box case.
#include "app/setup/setupToolbar.h"

#include "app/setup/vsLayerDescriptor.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationSettingsInterface.h"
#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "engine/gui/scrollbar.h"
#include "tests/app/setup/teethPositionCase.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

using RIR::MESH::EDITING::editMeshNode;
using M4 = RIR::MATH::matrix4<float>;
using teeth_position_test::teethPositionCase;

namespace
{

// Outlives the main window, whose steps follow its show-model mode to the end.
struct boxCase
{
    teethPositionCase kase;
    roveze_test::tempFolder scratch;
};

// The box case open in the program's main window with the real set-up toolbar; the upper arch has one
// layer that moves tooth position 1 by 3 along x, and a time line of the base layer's stage and the
// layer's, each with the arch's gum as its model.
struct stagedCase : boxCase, shell_test::mainWindowRun
{
    static constexpr unsigned MOVED = 1;

    stagedCase() : toolbar(window.setup)
    {
        app.replacement = &kase.sheet;
        kase.sheet.setApplication(&app);
        window.setup.attach(&toolbar);
        kase.storeLayers(0, 1);
        kase.setLayer(0, 1, MOVED, {{staging_test::toothStep::MOVE, 0, 3.0f}});
        timeLineDescriptor& line = kase.setup(0).timeLine;
        const vsLayerDescriptor* layer = kase.setup(0).virtualSetup.getLayer(1);
        for (std::uint64_t l = 0; l < 2; ++l)
        {
            std::unique_ptr<timeLineStage> stage(new timeLineStage());
            stage->caption = l == 0 ? L"Base" : L"L1";
            stage->layer = l;
            for (unsigned p = 0; p < teethPositionCase::TEETH; ++p)
                stage->toothMatrices[p] = l == 0 ? M4::IDENTITY() : layer->getToothMatrix(p);
            stage->modelFile = scratch.file("stage" + std::to_string(l) + ".em2");
            kase.segmentation(0).gingiva.getModel(0)->writeEm2ToFile(stage->modelFile, nullptr);
            line.stages.push_back(std::move(stage));
        }
        kase.set().setLocalOrigoDone();
        opened = open();
        enter(0);
        RIR::PLATFORM::takeRecordedMessageBoxes();
        window.setup.fillLayerComboboxes();
    }
    ~stagedCase()
    {
        if (toolbar.getTeethPosition())
            toolbar.getTeethPosition()->waitForWorker();
        // The case's drawn meshes let go of the window's renderer while it is still there.
        for (unsigned k = 0; k < kase.sheet.getModelSetCount(); ++k)
            for (unsigned arch = 0; arch < teethPositionCase::ARCHES; ++arch)
                kase.sheet.getModelSet(k)->getMesh(arch, false)->discard();
        for (unsigned arch = 0; arch < teethPositionCase::ARCHES; ++arch)
            for (unsigned p = 0; p < teethPositionCase::TEETH; ++p)
                kase.segmentation(arch).teeth.getModel(p)->discard();
    }
    RIR::GUI::combobox* upperList() { return static_cast<RIR::GUI::combobox*>(toolbar.getLayerCombo(0)); }
    editMeshNode* upperModel() { return kase.sheet.getCurrentModelSet()->getMesh(0, false); }
    unsigned gumFaces() { return kase.segmentation(0).gingiva.getModel(0)->fn(); }
    void shoot(const char* name)
    {
        const std::vector<std::uint8_t> pixels = window.rgba(window.width(), window.height());
        ASSERT_FALSE(pixels.empty());
        roveze_test::writePngArtefact(name, window.width(), window.height(), pixels);
    }

    setupToolbar toolbar;
    bool opened = false;
};

} // namespace

TEST(setupToolbarTimeLine, theRecordsAndItemListsFollowTheTimeLineAndTheTeethTheSetUp)
{
    stagedCase c;
    ASSERT_TRUE(c.opened);
    timeLineDescriptor& line = c.kase.setup(0).timeLine;
    line.layerAttachments.resize(2);
    line.layerAttachments[1].emplace_back(new stageItemNode());
    line.layerAttachments[1].back()->toothPosition = 2;
    ASSERT_EQ(c.window.setup.getStageCount(0), 2u);
    EXPECT_EQ(c.window.setup.getStageCount(1), 0u);
    const setupStageRecord* layerStage = c.window.setup.getStage(0, 1);
    ASSERT_NE(layerStage, nullptr);
    EXPECT_EQ(layerStage->layerIndex, 1);
    EXPECT_EQ(layerStage->displayName, L"L1");
    EXPECT_EQ(layerStage->toothMatrices[stagedCase::MOVED], line.stages[1]->toothMatrices[stagedCase::MOVED]);
    const std::vector<setupPlacedMesh>* attachments = c.window.setup.getAttachments(0, 1);
    ASSERT_NE(attachments, nullptr);
    ASSERT_EQ(attachments->size(), 1u);
    EXPECT_EQ((*attachments)[0].mesh, &line.layerAttachments[1][0]->mesh);
    EXPECT_EQ((*attachments)[0].toothIndex, 2u);
    EXPECT_EQ(c.window.setup.getAttachments(0, 2), nullptr);

    // A time line made again is served again.
    line.stages.pop_back();
    EXPECT_EQ(c.window.setup.getStageCount(0), 1u);

    const toothSegmentationDescriptor& s = c.kase.segmentation(0);
    for (unsigned p = 0; p < teethPositionCase::TEETH; ++p)
    {
        SCOPED_TRACE(p);
        const unsigned tooth = unsigned(s.toothIds[p]);
        bool extracted = true;
        EXPECT_EQ(c.window.setup.getToothNode(0, 1, tooth, false, extracted), s.teeth.getModel(p));
        EXPECT_FALSE(extracted);
        unsigned position = 99;
        EXPECT_TRUE(c.window.setup.getToothPosition(0, tooth, position));
        EXPECT_EQ(position, p);
    }
}

TEST(setupToolbarTimeLineFrame, aChosenStageIsTheGumAndTheTeethItsLayerPlacesDrawnThroughTheSetUp)
{
    stagedCase c;
    ASSERT_TRUE(c.opened);
    ASSERT_NE(c.upperList(), nullptr);
    ASSERT_EQ(c.upperList()->getItemSelect(), 2) << "the lists show the last stage";
    c.window.setup.refreshLayerCombos();
    EXPECT_EQ(c.toolbar.getShownStage(0), 1);
    modelSet* shown = c.kase.sheet.getCurrentModelSet();
    ASSERT_EQ(int(c.kase.sheet.currentModelSet.cV()), c.kase.sheet.getWorkingSetIndex());
    EXPECT_EQ(shown->delegateRef.get(), c.window.setup.getDrawDelegate().get());
    editMeshNode* model = c.upperModel();
    EXPECT_EQ(model->stageMarker, 1);
    unsigned teethFaces = 0;
    for (unsigned p = 0; p < teethPositionCase::TEETH; ++p)
        teethFaces += c.kase.segmentation(0).teeth.getModel(p)->fn();
    EXPECT_EQ(model->fn(), c.gumFaces() + teethFaces) << "the stage's gum and its four teeth";
    c.frames(4);
    c.shoot("setupToolbarChosenStage");
}

TEST(setupToolbarTimeLineFrame, halfWayThroughTheAnimationTheMovedToothStandsBetweenItsStages)
{
    stagedCase c;
    ASSERT_TRUE(c.opened);
    c.window.setup.refreshLayerCombos();
    gAnimation& panel = c.toolbar.animation.panel;
    ASSERT_NE(panel.slider, nullptr);
    panel.slider->value.setValue(9000.0f);
    c.frames(1);
    ASSERT_TRUE(panel.playItem->isEnabled());
    editMeshNode* tooth = c.kase.segmentation(0).teeth.getModel(stagedCase::MOVED);
    RIR::CORE::color marker = tooth->material.frontDiffuse.cV();
    marker.a = 7;
    tooth->material.frontDiffuse.setValue(marker);
    shell_test::click(panel.playItem);
    ASSERT_TRUE(c.toolbar.animation.isPlaying());
    ASSERT_EQ(c.upperModel()->fn(), c.gumFaces()) << "the arch model is the stage's gum while it plays";
    ASSERT_TRUE(c.framesUntil([&] { return panel.getT() > 0.3f && panel.getT() < 0.7f; }, std::chrono::seconds(60)));
    ASSERT_EQ(panel.getLoopCount(), 0u);
    c.frames(1);
    const float t = panel.getT();
    c.shoot("setupToolbarAnimationHalfWay");
    EXPECT_EQ(tooth->material.frontDiffuse.cV(), c.app.settings->FaceMaterialTooth.frontDiffuse.cV())
        << "the moved tooth is drawn as a tooth in the frame";
    const M4 animated = c.window.setup.computeAnimatedToothMatrix(stagedCase::MOVED, 0);
    const RIR::MATH::point3<float> origin = RIR::MATH::point3<float>(0.0f, 0.0f, 0.0f) * animated;
    EXPECT_NEAR(origin.x, 3.0f * t, 1e-3f) << "moved by t of the way between its stages";
}
