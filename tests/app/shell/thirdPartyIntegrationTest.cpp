#include "app/shell/thirdPartyIntegration.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/shell/application.h"
#include "app/shell/applicationStateManager.h"
#include "common/case/gwLoadModels.h"
#include "common/case/modelSet.h"
#include "common/frame/programFolder.h"
#include "engine/gui/guiController.h"
#include "engine/gui/treeview.h"
#include "engine/meshnode/editMeshNode.h"
#include "platform/sdlWindow.h"
#include "tests/support/environmentSetting.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>

using roveze_test::environmentSetting;
using roveze_test::tempFolder;

namespace
{

// What the command line hands over for patient 1234, with model files of that folder.
practiceHandOver patient1234(const tempFolder& models)
{
    practiceHandOver h;
    h.menuFlag = 0;
    h.mode = practiceHandOver::WITH_PATIENT;
    h.surgeryId = L"S-001";
    h.doctorId = L"D-001";
    h.patientId = L"1234";
    h.patient.id = L"1234";
    h.patient.name = L"Doe Smith";
    h.patient.secondName = L"Jane";
    h.patient.birthDate = L"1975-03-21";
    h.upperModelFile = models.file("u.stl");
    h.lowerModelFile = models.file("l.stl");
    return h;
}

} // namespace

// The mode follows the settings' customisation and what the command line handed over.
TEST(thirdPartyIntegration, theModeFollowsTheCustomisationAndTheCommandLine)
{
    struct Case
    {
        const char* what;
        const char* customization;
        int commandLineMode; // what the import set
        bool active;
        int menuFlag;
        int mode;
    };
    const int none = practiceHandOver::NOT_SET;
    const int with = practiceHandOver::WITH_PATIENT;
    const int without = practiceHandOver::WITHOUT_PATIENT;
    const Case cases[] = {
        {"customised in lower case", "varnolix", none, true, 0, without},
        {"a patient on the command line", "", with, true, 0, with},
        {"customised and a patient", "VARNOLIX", with, true, 0, with},
        {"the keyword alone on the command line", "", without, true, 0, without},
        {"neither", "", none, false, none, none},
        {"another customisation", "VARNOLIXX", none, false, none, none},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        roveze_test::panelApplication app;
        app.settingsObject.CustomizationId = c.customization;
        thirdPartyIntegration integration;
        if (c.commandLineMode != none)
        {
            integration.handOver.menuFlag = 0;
            integration.handOver.mode = c.commandLineMode;
        }
        EXPECT_EQ(integration.isActive(&app), c.active);
        EXPECT_EQ(integration.handOver.menuFlag, c.menuFlag);
        EXPECT_EQ(integration.handOver.mode, c.mode);
    }
}

// A handed-over patient gets a new case with both model files, which the import takes to the work screen.
TEST(thirdPartyIntegration, aHandedOverPatientsCaseOpensWithItsModels)
{
    tempFolder program, data, temp, models;
    setProgramFolder(program.path());
    mkdir(program.file("config").c_str(), 0755);
    environmentSetting dataHome{"XDG_DATA_HOME", data.path().c_str()};
    environmentSetting tmpdir{"TMPDIR", temp.path().c_str()};
    RIR::MESH::EDITING::editMeshNode upper, lower;
    roveze_test::box(upper, 0);
    roveze_test::box(lower, 0, 3.0f);
    ASSERT_TRUE(upper.writeStlToFile(models.file("u.stl"), true, nullptr));
    ASSERT_TRUE(lower.writeStlToFile(models.file("l.stl"), true, nullptr));
    {
        application app("", L"Roveze");
        thirdPartyIntegration integration;
        integration.handOver = patient1234(models);
        integration.apply(&app);
        orthoWorkSheet* sheet = app.getOrthoWorkSheet();
        sheet->waitForImport();

        EXPECT_EQ(sheet->getSID(), L"S-001");
        EXPECT_EQ(sheet->getDID(), L"D-001");
        EXPECT_EQ(sheet->getPID(), L"1234");
        EXPECT_EQ(sheet->getPatientName(), L"1234 - Doe Smith Jane");
        EXPECT_EQ(sheet->getPatientFirstName(), L"Doe Smith");
        EXPECT_EQ(sheet->getPatientSecondName(), L"Jane");
        EXPECT_EQ(sheet->getDateBorn(), L"1975-03-21");
        EXPECT_TRUE(sheet->getSurgeryName().empty() && sheet->getDoctorName().empty() && sheet->getSex().empty());
        // The lower box is three times as deep as the upper.
        for (unsigned arch = 0; arch < 2; ++arch)
        {
            const RIR::MESH::EDITING::editMeshNode* mesh = sheet->getOriginalModelSet()->getMesh(arch, false);
            ASSERT_EQ(mesh->fn(), 12u) << arch;
            float lowest = 0, highest = 0;
            for (unsigned v = 0; v < mesh->vn(); ++v)
            {
                lowest = std::min(lowest, mesh->getEditMesh().V(v).position.z);
                highest = std::max(highest, mesh->getEditMesh().V(v).position.z);
            }
            EXPECT_FLOAT_EQ(highest - lowest, arch == 0 ? 2.0f : 6.0f) << arch;
        }
        EXPECT_EQ(app.getStateManager()->getCurrentStateToDword(), 0ul);
        EXPECT_EQ(std::wstring(app.getCaption()), L"Roveze");
    }
    setProgramFolder("");
}

// On the main window: the taken-over items hidden, the menus without doubled separators, the load-models
// window's trees hidden, the caption as it was; without a patient no case is opened.
TEST(thirdPartyIntegration, theModeHidesTheTakenOverItemsAndKeepsTheCaption)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::frameApplication loop;
    roveze_test::hostMainWindow window{&loop, {40, 40, 40}};
    window.setCaption(L"Roveze");
    loop.main = &window;
    const int width = 800, height = 600;
    ASSERT_TRUE(window.openIn(loop, width, height));
    auto* gui = dynamic_cast<RIR::GUI::guiController*>(window.getGuiController());
    ASSERT_NE(gui, nullptr);
    // The program's own ribbon, with the tablet export.
    ASSERT_TRUE(gui->openFromResource("gui.zui", "zui", nullptr, "", true));
    auto* loadModels = new gwLoadModels(&window, 0, 4);
    loadModels->appInterface = &loop;
    ASSERT_EQ(gui->addWidget("gwLoadModels", loadModels), loadModels);

    const char* const hidden[] = {"gItemCheckUpdate", "gItemWeb",   "gItemWeb2",
                                  "separator20",      "separator21", "gItemExportOrthoipad"};
    for (const char* name : hidden)
        ASSERT_TRUE(gui->getWidget(name) && gui->getWidget(name)->visible.cV()) << name;
    for (unsigned slot = 0; slot < 2; ++slot)
        ASSERT_TRUE(loadModels->getTree(slot).treeView && loadModels->getTree(slot).treeView->visible.cV());

    loop.settingsObject.CustomizationId = "Varnolix";
    thirdPartyIntegration integration;
    integration.setLoadModelsWindow(loadModels);
    integration.apply(&loop);

    for (const char* name : hidden)
        EXPECT_FALSE(gui->getWidget(name)->visible.cV()) << name;
    for (const char* name : {"gItemFullScreen", "gItemExit", "gItemHelp", "gItemAbout", "gItemExportOrtho"})
        EXPECT_TRUE(gui->getWidget(name)->visible.cV()) << name;
    // Hiding the update check leaves two separators in a row, of which one is collapsed.
    EXPECT_FALSE(gui->getWidget("separator15")->visible.cV() && gui->getWidget("separator13")->visible.cV());
    for (unsigned slot = 0; slot < 2; ++slot)
        EXPECT_FALSE(loadModels->getTree(slot).treeView->visible.cV()) << slot;
    EXPECT_EQ(window.getCaption(), L"Roveze");
    EXPECT_EQ(integration.handOver.mode, practiceHandOver::WITHOUT_PATIENT);

    for (int frame = 0; frame < 3; ++frame)
    {
        window.tick();
        loop.pass();
    }
    const std::vector<std::uint8_t> frame = window.rgba(width, height);
    EXPECT_FALSE(frame.empty());
    if (!frame.empty())
        roveze_test::writePngArtefact("integrationModeMainWindow", width, height, frame);
}
