// The set-up toolbar's export commands in the program's main window: the export window each stage
// export opens in the application's dialog slot, its Cancel and OK, and the reports started at once.
#include "app/setup/gSetup.h"
#include "app/setup/gwToothToolbox.h"
#include "app/setup/winExportSetup.h"

#include "engine/gui/buttongroup.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/textedit.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/support/fakeTools.h"

#include <gtest/gtest.h>

#include <string>

using shell_test::click;

namespace
{

// The recording set-up tools with the tooth toolbox that writes the reports.
struct toolsWithToolbox : shell_test::recordingSetupTools
{
    gwToothToolbox* getToothToolbox() const override { return toolbox; }
    gwToothToolbox* toolbox = nullptr;
};

// The program with a case of the patient P12 Ann Lee open, its main window's set-up tools the ones
// under test; the file and folder choosers answer Cancel.
struct exportCommands : shell_test::openCase
{
    exportCommands() : openCase(true)
    {
        window.setup.attach(&withToolbox);
        sheet().setPID(L"P12");
        sheet().setPatientFirstName(L"Ann");
        sheet().setPatientSecondName(L"Lee");
        tools.answer("zenity", "", 1);
    }
    ~exportCommands() { setup().waitForExportJob(); }
    gSetup& setup() { return window.setup; }
    // Closes the export window and empties the dialog slot, for the next command.
    void dropExportWindow()
    {
        if (winExportSetup* w = setup().getExportWindow())
        {
            w->closeWindow();
            app.pass();
        }
        delete app.dialogWindow;
        app.dialogWindow = nullptr;
    }
    // The export window in the slot, once the engine has made and initialised it.
    winExportSetup* shownExportWindow()
    {
        for (int i = 0; i < 3; ++i)
            app.pass();
        winExportSetup* w = setup().getExportWindow();
        return w && w->gPanelMain ? w : nullptr;
    }

    roveze_test::fakeTools tools{{"zenity", "kdialog", "xdg-open"}};
    gwToothToolbox toolbox{&app};
    toolsWithToolbox withToolbox;
};

} // namespace

// Each entry of the export group: the stage exports open the export window in their mode, the reports
// start on the export worker at once through the tooth toolbox (none without one); -1 does nothing. A
// job that ran (its save dialog cancelled) leaves the progress at 100 and "BUSY" cleared.
TEST(gSetupExport, eachExportEntryOpensTheWindowOrStartsItsReport)
{
    const struct
    {
        int command;
        bool toolbox;
        bool window;
        int mode;
        bool worker;
    } cases[] = {
        {-1, true, false, 0, false},
        {gSetup::EXPORT_STAGE_STL, true, true, winExportSetup::MODE_STAGE_STL, false},
        {gSetup::EXPORT_STAGE_ZIP, true, true, winExportSetup::MODE_STAGE_ZIP, false},
        {gSetup::EXPORT_REPORT_PDF, true, false, 0, true},
        {gSetup::EXPORT_REPORT_XLS, true, false, 0, true},
        {gSetup::EXPORT_REPORT_PDF, false, false, 0, false},
        {gSetup::EXPORT_REPORT_XLS, false, false, 0, false},
    };
    exportCommands p;
    ASSERT_TRUE(p.opened);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.command);
        p.dropExportWindow();
        p.withToolbox.toolbox = c.toolbox ? &p.toolbox : nullptr;
        p.states().progress.setValue(0.0f);
        p.setup().runExportCommand(c.command);
        p.setup().waitForExportJob();
        EXPECT_FALSE(p.states().busy.cV());
        EXPECT_FLOAT_EQ(p.states().progress.value.cV(), c.worker ? 100.0f : 0.0f);
        winExportSetup* w = p.shownExportWindow();
        ASSERT_EQ(w != nullptr, c.window);
        if (!w)
            continue;
        EXPECT_EQ(w->getMode(), c.mode);
        EXPECT_EQ(w->setup, &p.setup());
        EXPECT_EQ(w->getParentHwnd(), p.window.getHWnd());
        EXPECT_EQ(w->gCheckboxFirstName->getCaption(), L"Ann");
        EXPECT_EQ(w->gTexteditFN->getCaption(), L"P12");
        EXPECT_FALSE(p.window.isInputEnabled());
    }
}

// The group's item-selected event runs the command of the selected entry.
TEST(gSetupExport, theGroupsSelectedEntryChoosesTheCommand)
{
    exportCommands p;
    ASSERT_TRUE(p.opened);
    auto* gui = dynamic_cast<RIR::GUI::guiController*>(p.window.getGuiController());
    auto* group = dynamic_cast<RIR::GUI::buttongroup*>(gui->add(RIR::GUI::WC_BUTTONGROUP, "gTestExportGroup"));
    ASSERT_NE(group, nullptr);
    for (const char* name : {"gTestStl", "gTestZip"})
        group->addItem(dynamic_cast<RIR::GUI::item*>(gui->add(RIR::GUI::WC_ITEM, name)), false);
    group->setItemSelect(1, false);
    RIR::SYSTEM::INPUT::inputEvent e(RIR::SYSTEM::INPUT::EVENT_ITEM_SELECT, group, nullptr, 1, 1, 0, 0, 0);
    p.setup().onExport(&e);
    winExportSetup* w = p.shownExportWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getMode(), winExportSetup::MODE_STAGE_ZIP);
    p.setup().onExport(nullptr);
    EXPECT_EQ(p.setup().getExportWindow(), w);
}

// A second export window replaces the first in the dialog slot; Cancel closes it, starts no job and
// leaves "BUSY" as it was, and the main window takes input again.
TEST(gSetupExport, cancelClosesTheWindowWithoutAJob)
{
    exportCommands p;
    ASSERT_TRUE(p.opened);
    p.setup().openExportWindow(winExportSetup::MODE_STAGE_STL);
    ASSERT_NE(p.shownExportWindow(), nullptr);
    p.setup().openExportWindow(winExportSetup::MODE_STAGE_ZIP);
    winExportSetup* w = p.shownExportWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getMode(), winExportSetup::MODE_STAGE_ZIP);
    EXPECT_FALSE(p.window.isInputEnabled());
    click(w->gItemCancel);
    p.app.pass();
    EXPECT_EQ(w->getHWnd(), nullptr);
    EXPECT_EQ(p.setup().getExportWindow(), w);
    EXPECT_EQ(p.setup().getExportWorker(), nullptr);
    EXPECT_FALSE(p.states().busy.cV());
    EXPECT_TRUE(p.window.isInputEnabled());
}

// OK takes the name and the options into the window, which stays in the slot for the job, starts the
// mode's stage job on the export worker with "BUSY" raised and closes the window.
TEST(gSetupExport, okStartsTheStageJobWithTheWindowsChoices)
{
    exportCommands p;
    ASSERT_TRUE(p.opened);
    for (int mode : {winExportSetup::MODE_STAGE_STL, winExportSetup::MODE_STAGE_ZIP})
    {
        SCOPED_TRACE(mode);
        p.states().progress.setValue(0.0f);
        p.setup().openExportWindow(mode);
        winExportSetup* w = p.shownExportWindow();
        ASSERT_NE(w, nullptr);
        w->gTexteditFN->setCaption(L"Lee final", true);
        w->gCheckboxRoot->checked.setValue(true);
        click(w->gItemOK);
        EXPECT_NE(p.setup().getExportWorker(), nullptr);
        p.setup().waitForExportJob();
        p.app.pass();
        EXPECT_EQ(w->getHWnd(), nullptr);
        EXPECT_EQ(p.setup().getExportWindow(), w);
        EXPECT_EQ(w->fileName, L"Lee final");
        EXPECT_TRUE(w->exportRoots);
        EXPECT_FALSE(p.states().busy.cV());
        EXPECT_FLOAT_EQ(p.states().progress.value.cV(), 100.0f);
        EXPECT_TRUE(p.window.isInputEnabled());
    }
}
