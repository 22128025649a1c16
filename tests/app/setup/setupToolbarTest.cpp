// The set-up toolbar in the program's main window: its widgets on their tab, New, the toggles, the
// staged arch of the build-model command and a picture of the tab.
#include "app/setup/setupToolbar.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gwWizardContainerClearAligner.h"
#include "app/setup/gwWizardContainerClearAlignerViewer.h"
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/tab.h"
#include "engine/gui/widgetgroup.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/inputEvent.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"
#include "tests/app/documents/segmentationFixture.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

namespace
{

struct toolbarRun : shell_test::mainWindowRun
{
    toolbarRun() : toolbar(window.setup)
    {
        window.setup.attach(&toolbar);
        opened = open();
        shell_test::fillCase(sheet(), 2, true);
        enter(0);
        RIR::PLATFORM::takeRecordedMessageBoxes();
    }
    ~toolbarRun()
    {
        if (toolbar.getTeethPosition())
            toolbar.getTeethPosition()->waitForWorker();
    }
    orthoWorkSheet& sheet() { return dynamic_cast<orthoWorkSheet&>(*app.getWorkSheet()); }
    void click(RIR::GUI::widget* w) { shell_test::click(w); }

    setupToolbar toolbar;
    bool opened = false;
};

} // namespace

TEST(setupToolbar, newShowsTheFirstExportAndTheClearAlignerItems)
{
    toolbarRun p;
    ASSERT_TRUE(p.opened);
    ASSERT_NE(p.toolbar.getTeethPosition(), nullptr) << "the wizard is placed with the toolbar";
    ASSERT_NE(p.toolbar.getExportGroup(), nullptr);
    p.toolbar.getExportGroup()->setItemSelect(2, false);
    p.window.setup.onNew();
    EXPECT_EQ(p.toolbar.getExportGroup()->getItemSelect(), 0);
    EXPECT_FALSE(p.window.setup.getExportWorker()) << "selecting it started no export";
    for (bool viewer : {false, true})
    {
        ASSERT_NE(p.toolbar.getClearAlignerItem(viewer), nullptr);
        EXPECT_TRUE(p.toolbar.getClearAlignerItem(viewer)->visible.cV()) << "their rules say when they are usable";
    }
    std::vector<RIR::GUI::widget*> brackets;
    p.toolbar.findToolbarWidgets("RES_BRACKETS16", brackets);
    EXPECT_EQ(brackets.size(), 2u) << "both bracket toggles are found for their rules";
}

// The clear-aligner step and viewer are placed with the toolbar, hidden until their states.
TEST(setupToolbar, theClearAlignerStepAndViewerArePlacedHidden)
{
    toolbarRun p;
    ASSERT_TRUE(p.opened);
    ASSERT_NE(p.toolbar.getClearAligner(), nullptr);
    ASSERT_NE(p.toolbar.getClearAlignerViewer(), nullptr);
    EXPECT_FALSE(p.toolbar.getClearAligner()->visible.cV());
    EXPECT_FALSE(p.toolbar.getClearAlignerViewer()->visible.cV());
    EXPECT_NE(p.toolbar.getClearAligner()->getTrimEditor(), nullptr);
    EXPECT_NE(p.toolbar.getClearAlignerViewer()->getView(), nullptr);
}

TEST(setupToolbar, aToggleClickedTwiceEndsAsItBegan)
{
    toolbarRun p;
    ASSERT_TRUE(p.opened);
    // The toggles switch what the set-up's model set shows.
    p.sheet().setWorkingSetIndex(0);
    p.sheet().currentModelSet.setValue(0);
    p.frames(1);
    for (unsigned t = 0; t < setupToolbar::TOGGLE_COUNT; ++t)
    {
        RIR::GUI::item* toggle = p.toolbar.getToggle(setupToolbar::TOGGLE(t));
        ASSERT_NE(toggle, nullptr);
        const bool before = toggle->isSelected();
        p.click(toggle);
        EXPECT_NE(toggle->isSelected(), before) << t;
        p.click(toggle);
        EXPECT_EQ(toggle->isSelected(), before) << t;
    }
}

TEST(setupToolbar, buildModelStagesTheLowerArchOnlyWhenItIsShownAlone)
{
    const struct
    {
        unsigned long mode;
        unsigned arch;
    } rows[] = {{0, 0}, {1, 1}, {2, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(setupToolbar::stagedArch(r.mode), r.arch) << r.mode;
    toolbarRun p;
    ASSERT_TRUE(p.opened);
    for (const auto& r : rows)
    {
        p.sheet().showModelMode.setValue(r.mode);
        p.click(p.toolbar.getBuildModelItem());
        EXPECT_EQ(p.toolbar.getTimeLineArch(), r.arch) << r.mode;
        EXPECT_EQ(p.app.getStateManager()->currentState.cV(), 0ul) << "no set-up to stage yet";
    }
    EXPECT_FALSE(RIR::PLATFORM::takeRecordedMessageBoxes().empty()) << "the refusal is told";
}

// The segmentation's steps work on the case's current arch: choosing one with an arch shown alone makes that
// arch the current one; with both shown the current arch stays.
TEST(setupToolbar, aSegmentationStepChosenWithOneArchShownWorksOnThatArch)
{
    toolbarRun p;
    ASSERT_TRUE(p.opened);
    RIR::GUI::buttongroup* steps = p.toolbar.getStepGroup();
    ASSERT_NE(steps, nullptr);
    const struct
    {
        unsigned long shown, before, after;
    } rows[] = {{1, 0, 1}, {0, 1, 0}, {2, 1, 1}, {2, 0, 0}};
    for (const auto& r : rows)
    {
        p.sheet().showModelMode.setValue(r.shown);
        p.sheet().crownSet.setValue(r.before);
        steps->setItemSelect(0, false);
        p.toolbar.onStepGroup(nullptr);
        EXPECT_EQ(p.sheet().crownSet.cV(), r.after) << "shown " << r.shown << ", current " << r.before;
        RIR::PLATFORM::takeRecordedMessageBoxes();
        p.enter(0);
    }
}

TEST(setupToolbarFrame, theSetUpTabShowsTheToolbar)
{
    toolbarRun p;
    ASSERT_TRUE(p.opened);
    auto* gui = static_cast<RIR::GUI::guiController*>(p.window.getGuiController());
    auto* tabs = gui->getTab("gTab");
    ASSERT_NE(tabs, nullptr);
    tabs->currentTab.setValue(int(tabs->getTabCount()) - 1);
    p.frames(4);
    const std::vector<std::uint8_t> pixels = p.window.rgba(p.window.width(), p.window.height());
    ASSERT_FALSE(pixels.empty());
    roveze_test::writePngArtefact("setupToolbar", p.window.width(), p.window.height(), pixels);
    EXPECT_TRUE(p.toolbar.getToolbar()->visible.cV());
}

TEST(setupToolbar, theStepChecksAskOrTellAndReturnToTheMainState)
{
    toolbarRun p;
    ASSERT_TRUE(p.opened);
    orthoModelSet* set = openOrthoModelSet(&p.app);
    ASSERT_NE(set, nullptr);
    enum CHECK
    {
        ENTER_103,
        ENTER_104,
        ENTER_106,
        SEGMENTATION,
        SETUP_UPPER,
    };
    struct row
    {
        const char* name;
        CHECK check;
        unsigned teeth;    // segmented teeth of the upper arch (0: no segmentation)
        unsigned measured; // teeth with a two-point width measure
        bool cutLines;     // the segmentation keeps its cut lines
        int answer;        // the answer to a question, 0 when none is asked
        bool goesOn;
        unsigned box;      // the text told or asked, 0 for none
        unsigned long state;
    };
    const row rows[] = {
        {"all measured, No", ENTER_103, 2, 2, true, RIR::PLATFORM::IDNO, false, 354, 0},
        {"all measured, Yes", ENTER_103, 2, 2, true, RIR::PLATFORM::IDYES, true, 354, 0},
        {"some measured", ENTER_103, 2, 1, true, 0, true, 0, 0},
        {"none measured, Yes measures first", ENTER_103, 2, 0, true, RIR::PLATFORM::IDYES, false, 545, 8},
        {"none measured, No", ENTER_103, 2, 0, true, RIR::PLATFORM::IDNO, false, 545, 0},
        {"no cut lines", ENTER_104, 2, 0, false, 0, false, 554, 0},
        {"cut lines", ENTER_104, 2, 0, true, 0, true, 0, 0},
        {"no teeth to place", ENTER_106, 0, 0, true, 0, false, 554, 0},
        {"a complete segmentation", ENTER_106, 2, 0, true, 0, true, 0, 0},
        {"no segmentation", SEGMENTATION, 0, 0, true, 0, false, 358, 0},
        {"a segmentation", SEGMENTATION, 2, 0, true, 0, true, 0, 0},
        {"a set-up without a segmentation", SETUP_UPPER, 0, 0, true, 0, false, 358, 0},
        {"a segmentation without a set-up", SETUP_UPPER, 2, 0, true, 0, false, 362, 0},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        for (setupDescriptor& arch : set->setups)
            arch.segmentation.reset();
        std::vector<measurementTeethData::polylineDescriptor>& measures = *set->teethMeasures.measures(0);
        for (auto& m : measures)
            m.controlPoints.clear();
        if (r.teeth > 0)
            documents_test::segment(set->setups[0].segmentation, r.teeth, 2, 2, 0.0f);
        if (!r.cutLines)
            for (auto& line : set->setups[0].segmentation.cutPolylines)
                line.controlPoints.clear();
        for (unsigned k = 0; k < r.measured; ++k)
            for (float x : {0.0f, 1.0f})
                measures[k].controlPoints.emplace_back(RIR::MATH::point3<float>(x, 0, 0), 0u, 0u);
        p.enter(0);
        RIR::PLATFORM::takeRecordedMessageBoxes();
        if (r.answer)
            RIR::PLATFORM::queueMessageBoxAnswers({r.answer});
        bool goesOn = false;
        switch (r.check)
        {
        case ENTER_103:
            goesOn = p.toolbar.canEnterStep(103);
            break;
        case ENTER_104:
            goesOn = p.toolbar.canEnterStep(104);
            break;
        case ENTER_106:
            goesOn = p.toolbar.canEnterStep(106);
            break;
        case SEGMENTATION:
            goesOn = p.toolbar.checkSegmentationExists();
            break;
        case SETUP_UPPER:
            goesOn = p.toolbar.checkSetupValid(0);
            break;
        }
        RIR::PLATFORM::clearMessageBoxAnswers();
        EXPECT_EQ(goesOn, r.goesOn);
        const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), r.box ? 1u : 0u);
        if (r.box)
        {
            std::string text;
            RIR::GUI::convertUnicodeToUtf8(p.app.getTranslation(r.box), text);
            EXPECT_EQ(boxes[0].text, text);
            EXPECT_EQ((boxes[0].type & RIR::PLATFORM::MB_YESNO) != 0, r.answer != 0) << "a question or a message";
        }
        p.frames(1);
        EXPECT_EQ(p.app.getStateManager()->currentState.cV(), r.state);
    }
}
namespace
{

// The upper arch's time line: a base layer, two interpolated stages, an item stage and a layer L2.
void fiveStages(orthoWorkSheet& sheet)
{
    struct entry
    {
        const wchar_t* caption;
        std::int32_t kind;
    };
    const entry entries[] = {{L"Base", timeLineStage::LAYER_STAGE},
                             {L"", timeLineStage::INTERMEDIATE_STAGE},
                             {L"", timeLineStage::INTERMEDIATE_STAGE},
                             {L"", timeLineStage::ITEM_STAGE},
                             {L"L2", timeLineStage::LAYER_STAGE}};
    timeLineDescriptor& line = sheet.getOrthoModelSet(0)->setups[0].timeLine;
    for (const entry& e : entries)
    {
        line.stages.emplace_back(new timeLineStage());
        line.stages.back()->caption = e.caption;
        line.stages.back()->kind = e.kind;
    }
}

std::vector<std::wstring> captionsOf(RIR::GUI::combobox& combo)
{
    std::vector<std::wstring> found;
    for (int i = 0; i < combo.getItemCount(); ++i)
        found.push_back(combo.getItemAtIndex(std::size_t(i))->getCaption());
    return found;
}

// The toolbar whose lists were filled over the five stages of the upper arch.
struct stagesRun : toolbarRun
{
    stagesRun()
    {
        fiveStages(sheet());
        shownSet = sheet().currentModelSet.cV();
        window.setup.fillLayerComboboxes();
        upper = static_cast<RIR::GUI::combobox*>(toolbar.getLayerCombo(0));
        lower = static_cast<RIR::GUI::combobox*>(toolbar.getLayerCombo(1));
    }
    unsigned shownSet = 0;
    RIR::GUI::combobox* upper = nullptr;
    RIR::GUI::combobox* lower = nullptr;
};

} // namespace

TEST(setupToolbarStages, theListsNameTheScanAndEveryStageAndSelectTheLastWithoutShowingIt)
{
    stagesRun p;
    ASSERT_TRUE(p.opened);
    ASSERT_NE(p.upper, nullptr);
    ASSERT_NE(p.lower, nullptr);
    RIR::GUI::combobox* upper = p.upper;
    RIR::GUI::combobox* lower = p.lower;
    auto t = [&](unsigned id) { return p.app.getTranslation(id); };
    EXPECT_EQ(captionsOf(*upper), (std::vector<std::wstring>{t(145), L"Base", L"1 - " + t(363), L"2 - " + t(363),
                                                             L"3 - " + t(478), L"3 - L2"}));
    EXPECT_EQ(captionsOf(*lower), std::vector<std::wstring>{t(146)});
    EXPECT_EQ(upper->getItemSelect(), 5);
    EXPECT_EQ(p.window.setup.getSelectedLayer0(), 4) << "the entry's place in the time line";
    EXPECT_EQ(p.window.setup.getSelectedLayer1(), -1) << "the scanned model";
    EXPECT_EQ(p.sheet().currentModelSet.cV(), p.shownSet) << "selected without being shown";
    EXPECT_EQ(p.toolbar.getShownStage(0), setupToolbar::SCANNED_MODEL);
}

TEST(setupToolbarStages, aChosenStageShowsBothArchesFromTheStageSetAndTheScanInBothGoesBack)
{
    stagesRun p;
    ASSERT_TRUE(p.opened);
    ASSERT_NE(p.upper, nullptr);
    RIR::GUI::combobox* upper = p.upper;
    RIR::GUI::combobox* lower = p.lower;
    upper->setItemSelect(2, true);
    const int stageSet = p.sheet().getWorkingSetIndex();
    ASSERT_GT(stageSet, 0) << "the stage model set is made";
    EXPECT_EQ(p.sheet().currentModelSet.cV(), unsigned(stageSet));
    EXPECT_EQ(p.toolbar.getShownStage(0), 1);
    RIR::MESH::EDITING::editMeshNode* shownLower = p.sheet().getModelSet(unsigned(stageSet))->getMesh(1, false);
    EXPECT_EQ(shownLower->fn(), p.sheet().getModelSet(0)->getMesh(1, true)->fn()) << "the other arch as scanned";
    upper->setItemSelect(4, true);
    EXPECT_EQ(p.sheet().getWorkingSetIndex(), stageSet) << "made once";
    EXPECT_EQ(p.sheet().getModelSetCount(), unsigned(stageSet) + 1);
    upper->setItemSelect(0, true);
    EXPECT_EQ(p.sheet().currentModelSet.cV(), 0u) << "both lists on the scan: the scanned set again";
    lower->setItemSelect(-1, true);
    EXPECT_EQ(p.window.setup.getSelectedLayer1(), -1) << "nothing selected";
}

// With a stage shown the stage set is current, which holds no segmentation and no set-up: each set-up step
// takes both lists back to the starting situation first, so that its check reads the case's own set.
TEST(setupToolbarStages, aSetUpStepChosenWhileAStageIsShownWorksOnTheCaseSet)
{
    const char* const commands[] = {"set-up item", "build-model item", "segmentation step"};
    for (int command = 0; command < 3; ++command)
    {
        SCOPED_TRACE(commands[command]);
        stagesRun p;
        ASSERT_TRUE(p.opened);
        ASSERT_NE(p.upper, nullptr);
        p.upper->setItemSelect(2, true);
        const int stageSet = p.sheet().getWorkingSetIndex();
        ASSERT_GT(stageSet, 0);
        ASSERT_EQ(p.sheet().currentModelSet.cV(), unsigned(stageSet));
        if (command == 0)
            p.click(p.toolbar.getSetupItem());
        else if (command == 1)
            p.click(p.toolbar.getBuildModelItem());
        else
        {
            p.toolbar.getStepGroup()->setItemSelect(0, false);
            p.toolbar.onStepGroup(nullptr);
        }
        EXPECT_EQ(p.sheet().currentModelSet.cV(), 0u) << "the case's own set";
        EXPECT_EQ(p.upper->getItemSelect(), 0);
        EXPECT_EQ(p.lower->getItemSelect(), 0);
        RIR::PLATFORM::takeRecordedMessageBoxes();
        p.enter(0);
    }
    // Without a stage shown the lists stay as they are.
    stagesRun p;
    ASSERT_TRUE(p.opened);
    p.click(p.toolbar.getBuildModelItem());
    EXPECT_EQ(p.upper->getItemSelect(), 5);
    RIR::PLATFORM::takeRecordedMessageBoxes();
}

TEST(setupToolbarStages, refreshingKeepsTheChoiceAndAStoppedAnimationClearsBusyAndPlaying)
{
    stagesRun p;
    ASSERT_TRUE(p.opened);
    ASSERT_NE(p.lower, nullptr);
    RIR::GUI::combobox* upper = p.upper;
    RIR::GUI::combobox* lower = p.lower;
    lower->setItemSelect(-1, false);
    p.window.setup.refreshLayerCombos();
    EXPECT_EQ(lower->getItemSelect(), -1) << "nothing selected stays so";
    EXPECT_EQ(upper->getItemSelect(), 5);
    EXPECT_EQ(p.toolbar.getShownStage(0), 4) << "the handler ran again on the unchanged choice";
    p.app.getStateManager()->busy.setValue(true);
    p.app.getStateManager()->PLAY_ANIMATION_STARTED.setValue(true);
    p.toolbar.animation.panel.started.setValue(true);
    p.toolbar.animation.panel.stopLoop();
    EXPECT_FALSE(p.app.getStateManager()->busy.cV());
    EXPECT_FALSE(p.app.getStateManager()->PLAY_ANIMATION_STARTED.cV());
    EXPECT_FALSE(p.toolbar.animation.isPlaying());
}

namespace
{

// The toolbar in the main state on the working model set, where its animation panel answers; stages
// written as box models into a scratch folder.
struct animationRun : toolbarRun
{
    animationRun()
    {
        sheet().setWorkingSetIndex(0);
        frames(2);
    }
    setupDescriptor& setup(unsigned arch) { return sheet().getOrthoModelSet(0)->setups[arch]; }
    // The arch's set-up gets layers layers and its time line the stage kinds in order, each stage's
    // model a box at x = its place.
    void stage(unsigned arch, unsigned layers, const std::vector<std::int32_t>& kinds)
    {
        for (unsigned k = 0; k < layers; ++k)
            setup(arch).virtualSetup.layers.emplace_back();
        for (std::size_t k = 0; k < kinds.size(); ++k)
        {
            std::unique_ptr<timeLineStage> s(new timeLineStage());
            s->kind = kinds[k];
            s->modelFile = scratch.file("stage" + std::to_string(arch) + "_" + std::to_string(k) + ".em2");
            RIR::MESH::EDITING::editMeshNode gum;
            roveze_test::box(gum, float(k));
            gum.writeEm2ToFile(s->modelFile, nullptr);
            setup(arch).timeLine.stages.push_back(std::move(s));
        }
    }
    // Play pressed (the panel's rule lets it answer in the main state).
    void play()
    {
        frames(1);
        ASSERT_TRUE(toolbar.animation.panel.playItem->isEnabled());
        click(toolbar.animation.panel.playItem);
    }
    bool busy() { return app.stateManager->busy.cV(); }

    roveze_test::tempFolder scratch;
};

} // namespace

TEST(setupToolbarAnimation, withNeitherArchStagedPlayTellsAndStaysReady)
{
    animationRun p;
    ASSERT_TRUE(p.opened);
    gAnimation& panel = p.toolbar.animation.panel;
    ASSERT_NE(panel.playItem, nullptr);
    for (int press = 0; press < 2; ++press)
    {
        SCOPED_TRACE(press);
        p.play();
        const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << "the play item still answers";
        std::string text;
        RIR::GUI::convertUnicodeToUtf8(p.app.getTranslation(496), text);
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
    animationRun p;
    ASSERT_TRUE(p.opened);
    using K = timeLineStage;
    // Three layers: the base layer's stage, then per layer intermediate and item stages before its own.
    p.stage(0, 3,
            {K::LAYER_STAGE, K::INTERMEDIATE_STAGE, K::LAYER_STAGE, K::ITEM_STAGE, K::LAYER_STAGE,
             K::INTERMEDIATE_STAGE, K::INTERMEDIATE_STAGE, K::LAYER_STAGE});
    p.play();
    EXPECT_TRUE(RIR::PLATFORM::takeRecordedMessageBoxes().empty());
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
        EXPECT_EQ(nodes[i]->stageIndex, records[i]);
        EXPECT_EQ(nodes[i]->layer, i == 0 ? nullptr : &*layer++);
        ASSERT_GT(nodes[i]->mesh.vn(), 0u);
        EXPECT_FLOAT_EQ(nodes[i]->mesh.vPos(0).x - nodes[0]->mesh.vPos(0).x, float(records[i]));
    }
    RIR::MESH::EDITING::editMeshNode model;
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
    RIR::MATH::axisAlignedBox3<float> upper, lower;
    EXPECT_TRUE(p.toolbar.getAnimationArchBoxes(upper, lower));

    p.play();
    EXPECT_FALSE(p.toolbar.animation.isPlaying());
    EXPECT_TRUE(nodes.empty());
    EXPECT_FALSE(p.busy());
    EXPECT_FALSE(p.toolbar.getAnimationArchBoxes(upper, lower));
}
