#include "app/shell/gwLoadOrthoModels.h"

#include "app/shell/applicationSettings.h"
#include "engine/gui/item.h"
#include "engine/gui/separator.h"
#include "engine/gui/treeview.h"
#include "engine/gui/widgetgroup.h"
#include "platform/registry.h"
#include "tests/app/shell/stepsFixture.h"
#include "tests/support/fakeTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace shell_test;

namespace
{

const char* const SCANNER_KEY = "Software\\Korvalis\\Zelvar Nembra\\Path";
const char* const KINDS[] = {"ARC",   "GINGIVA",  "WAXUP",          "STUMP",    "ANTAGONISTS",
                             "CUSTOM_OBJECT", "RANGE_MAP", "RANGEMAP_GROUP", "RANGEMAP", "SB"};

// The scanner stand-in built beside the test programs, registered as the scanner program.
bool registerScanner()
{
    const std::string exe = RIR::PLATFORM::executablePath();
    return RIR::PLATFORM::registrySetString(RIR::PLATFORM::registryHive::LOCAL_MACHINE, SCANNER_KEY, "",
                                            exe.substr(0, exe.rfind('/')) + "/scannerStandIn");
}

void captions(const RIR::GUI::item* it, std::set<std::wstring>& out)
{
    for (unsigned i = 0; i < it->getItemCount(); ++i)
    {
        const RIR::GUI::item* child = it->getChildItemAtIndex(i);
        out.insert(child->getCaption());
        captions(child, out);
    }
}

gwLoadOrthoModels& loadModelsStep(openProgram& program)
{
    return *program.win.loadModelsStep;
}

} // namespace

// The scanner-data trees offer the arch scans and none of the other kinds of scanner objects.
TEST(gwLoadOrthoModelsTrees, onlyArchObjectsAreOffered)
{
    openProgram program;
    ASSERT_TRUE(program.opened);
    const std::string data = program.folders.data.file("scans");
    std::filesystem::create_directories(data);
    std::string objects;
    for (const char* kind : KINDS)
        objects += std::string("<") + kind + " Caption=\"" + kind + "\" FileName=\"" + kind + ".ply\"/>";
    ASSERT_TRUE(roveze_test::writeBytes(data + "/data.xml",
                                        "<root><GROUP Caption=\"Visit\">" + objects + "</GROUP></root>"));
    program.app.getSettings()->setZelvarFolderData(data);
    program.states().changeTo(1098, nullptr);
    program.pass();

    for (unsigned slot = 0; slot < gwLoadModels::SLOTS; ++slot)
    {
        SCOPED_TRACE(slot);
        std::set<std::wstring> shown;
        captions(loadModelsStep(program).getTree(slot).rootItem, shown);
        EXPECT_EQ(shown, (std::set<std::wstring>{L"Visit", L"ARC"}));
    }
}

// The scanner button and its separator show only where the scanner program is installed, the open-case
// button always; all four buttons are disabled while a job runs.
TEST(gwLoadOrthoModelsRows, scannerButtonsOnlyWithTheScannerAndNoButtonWhileBusy)
{
    for (const bool installed : {false, true})
    {
        SCOPED_TRACE(installed ? "scanner installed" : "no scanner");
        openProgram program;
        ASSERT_TRUE(program.opened);
        ASSERT_TRUE(!installed || registerScanner());
        program.states().changeTo(1098, nullptr);
        program.pass();
        gwLoadOrthoModels& step = loadModelsStep(program);
        for (unsigned arch = 0; arch < gwLoadOrthoModels::ARCH_SLOTS; ++arch)
        {
            ASSERT_NE(step.getScanItem(arch), nullptr);
            EXPECT_EQ(step.getScanItem(arch)->visible.cV(), installed);
            EXPECT_TRUE(step.getOpenCaseItem(arch)->visible.cV());
        }
        ASSERT_FALSE(screenshot(program, installed ? "gwLoadOrthoModels_withScanner" : "gwLoadOrthoModels_noScanner").empty());

        for (const bool busy : {true, false})
        {
            program.states().setBusy(busy);
            program.pass();
            for (unsigned arch = 0; arch < gwLoadOrthoModels::ARCH_SLOTS; ++arch)
            {
                EXPECT_EQ(step.getScanItem(arch)->enabled.cV(), !busy);
                EXPECT_EQ(step.getOpenCaseItem(arch)->enabled.cV(), !busy);
            }
        }
    }
}

// A chosen case file whose model set has both arches fills both previews and is remembered; one whose
// lower arch has no faces changes nothing and is not remembered.
TEST(gwLoadOrthoModelsOpenCase, bothArchesAreTakenAndAFacelessLowerArchChangesNothing)
{
    openProgram program;
    ASSERT_TRUE(program.opened);
    roveze_test::tempFolder files;
    const std::string good = files.file("good.ortho"), faceless = files.file("faceless.ortho");
    otherCase complete(program.app), withoutLower(program.app, false);
    ASSERT_TRUE(complete.writeArchive(good));
    ASSERT_TRUE(withoutLower.writeArchive(faceless));
    program.states().changeTo(1098, nullptr);
    program.pass();
    gwLoadOrthoModels& step = loadModelsStep(program);
    roveze_test::fakeTools tools({"zenity"});

    tools.answer("zenity", good + "\n", 0);
    step.onOpenCaseFile(nullptr);
    EXPECT_EQ(step.getCaseFile(), good);
    ASSERT_NE(step.getPreview(0)->getModel(0), nullptr);
    ASSERT_NE(step.getPreview(1)->getModel(0), nullptr);
    const unsigned upperFaces = complete.sheet.getModelSet(0)->getMesh(0, false)->fn();
    EXPECT_EQ(step.getPreview(0)->getModel(0)->fn(), upperFaces);
    EXPECT_EQ(step.getPreview(1)->getModel(0)->fn(), complete.sheet.getModelSet(0)->getMesh(1, false)->fn());
    EXPECT_EQ(program.states().getCurrentStateToDword(), 1098ul);

    tools.answer("zenity", faceless + "\n", 0);
    step.onOpenCaseFile(nullptr);
    EXPECT_TRUE(step.getCaseFile().empty());
    ASSERT_NE(step.getPreview(0)->getModel(0), nullptr);
    EXPECT_EQ(step.getPreview(0)->getModel(0)->fn(), upperFaces);
    EXPECT_EQ(program.states().getCurrentStateToDword(), 1098ul);
}
