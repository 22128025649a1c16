// The set-up toolbar in the program's main window: its widgets on their tab, New, the toggles, the
// staged arch of the build-model command and a picture of the tab.
#include "app/setup/setupToolbar.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/tab.h"
#include "engine/gui/widgetgroup.h"
#include "engine/system/inputEvent.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"
#include "tests/app/documents/segmentationFixture.h"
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
