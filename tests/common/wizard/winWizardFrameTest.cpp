// A wizard of three steps in a host main window under Xvfb, shown at its second step with the help
// panel and the preview of a listed PLY file, kept as a screenshot and compared with its reference.
#include "common/wizard/winWizard.h"

#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxWorkflow.h"
#include "common/wizard/gwPreview.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"
#include "platform/sdlWindow.h"
#include "tests/common/tools/archMesh.h"
#include "tests/common/wizard/winWizardHost.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/referenceImage.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace RIR;
using roveze_test::testStep;
using roveze_test::testWizard;

namespace
{

const int width = 1000;
const int height = 640;
const std::array<int, 3> BACKGROUND = {60, 70, 80};

// The program's normal look: a light material.
class wizardApplication : public roveze_test::frameApplication
{
public:
    void changeMeshRenderingToNormal(meshInterface* mesh) const override { changeMeshRenderingToTooth(mesh); }
};

} // namespace

TEST(winWizardFrame, secondOfThreeStepsWithTheHelpPanelAndThePreview)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    wizardApplication app;
    roveze_test::hostMainWindow main(&app, BACKGROUND);
    app.main = &main;
    app.translations = {std::vector<std::wstring>(409)};
    app.translations[0][0] = L"Prev";
    app.translations[0][1] = L"Next";
    app.translations[0][2] = L"Cancel";
    app.translations[0][408] = L"Step";
    app.settingsObject.COLOR_BK0.setValue(CORE::color(120, 140, 170, 255));
    app.settingsObject.COLOR_BK1.setValue(CORE::color(230, 235, 240, 255));
    ASSERT_TRUE(main.openIn(app, width, height));
    auto* gui = static_cast<GUI::guiController*>(main.getGuiController());

    roveze_test::tempFolder folder;
    MESH::EDITING::editMeshNode arch;
    roveze_test::makeArch(arch, 96, 24);
    ASSERT_TRUE(arch.writePlyToFile(folder.file("arch.ply"), false, true, nullptr));
    roveze_test::listedFiles provider;
    provider.files = {folder.file("arch.ply")};
    app.previewProvider = &provider;

    auto* made = new testWizard(&main, &app, "WIZ");
    made->setRect2D(0, 0, float(width), float(height));
    auto* wizard = static_cast<testWizard*>(gui->addWidget("WIZ", made));
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(main.toolboxHelp->widgetInit(gui, &app));
    main.toolboxHelp->onNew();
    std::vector<std::unique_ptr<testStep>> steps;
    const std::wstring titles[] = {L"Upper arch", L"Lower arch", L"Bite"};
    for (uint32_t k = 0; k < 3; ++k)
    {
        steps.push_back(std::make_unique<testStep>(10 * (k + 1), wizard, &app, 0, 0, 0, "RES_ORTHO_FRONT", titles[k],
                                                   L"Check the arch, then go on."));
        wizard->addWizardChild(steps[k]->id, steps[k].get());
        wizard->addVisibleState(steps[k]->id);
        if (k > 0)
            steps[k - 1]->connect(steps[k].get());
    }
    steps[1]->prevAvailable.setValue(true);
    ASSERT_TRUE(wizard->widgetsEngineInit());
    wizard->setGuiLanguage();

    app.states.currentState.setValue(20ul);
    // Colours fade toward new values over 250 ms: the frame kept comes after they ended.
    for (int frame = 0; frame < 6; ++frame)
    {
        if (frame == 4)
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        main.tick();
        app.pass();
    }
    const std::vector<std::uint8_t> shot = main.rgba(width, height);
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("wizardSecondStep", width, height, shot);

    EXPECT_TRUE(wizard->visible.cV());
    EXPECT_EQ(wizard->labelName->getCaption(), L"Step 2/3: Lower arch");
    EXPECT_EQ(steps[0]->nextId, 20u);
    EXPECT_EQ(steps[2]->prevId, 20u);
    EXPECT_TRUE(wizard->prevItem->visible.cV());
    EXPECT_TRUE(main.toolboxHelp->toolbox->visible.cV());
    EXPECT_EQ(main.toolboxHelp->picSample->texture.getResourceId(), "RES_ORTHO_FRONT");
    gwPreview* preview = wizard->preview;
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->visible.cV());
    ASSERT_NE(preview->getModel(0), nullptr);
    EXPECT_TRUE(preview->getModel(0)->wasDrawn());
    const MATH::point3<float> at = preview->getAbsolutePos();
    EXPECT_GT(roveze_test::drawnIn(shot, width, {120, 140, 170}, int(at.x) + 100, int(at.y) + 100,
                                   int(at.x) + 412, int(at.y) + 412),
              500)
        << "the arch drawn in the preview";
    const int differing = roveze_test::differsFromReference("wizardSecondStep", width, height, shot, 12);
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, width * height / 200);
    app.previewProvider = nullptr;
}
