// The set-up toolbar in the program's main window: its widgets on their tab, New, the toggles, the
// staged arch of the build-model command and a picture of the tab.
#include "app/setup/setupToolbar.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/tab.h"
#include "engine/gui/widgetgroup.h"
#include "engine/system/inputEvent.h"
#include "platform/messageBox.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/support/pngArtefact.h"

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

TEST(setupToolbar, newShowsTheFirstExportAndNeverTheClearAlignerItems)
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
        EXPECT_FALSE(p.toolbar.getClearAlignerItem(viewer)->visible.cV());
    }
    std::vector<RIR::GUI::widget*> brackets;
    p.toolbar.findToolbarWidgets("RES_BRACKETS16", brackets);
    EXPECT_EQ(brackets.size(), 2u) << "both bracket toggles are found for their rules";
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
