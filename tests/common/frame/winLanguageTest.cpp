#include "common/frame/winLanguage.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/programFolder.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "engine/system/inputEvent.h"
#include "tests/support/fixedGlyphRenderer.h"
#include "tests/support/panelApplication.h"
#include "tests/support/recordingSettings.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

using RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
using RIR::SYSTEM::INPUT::inputEvent;

namespace
{

// The chooser with its GUI headless and its loading step reachable.
class chooser : public winLanguage
{
public:
    chooser() : winLanguage(false, false)
    {
        getRenderingContext()->width.setValue(500);
        getRenderingContext()->height.setValue(130);
        roveze_test::addFixedFont(*getRenderingContext()->fontStorage, *getRenderingContext()->renderer, "ID_FONT1");
        gui->init();
    }
    using winLanguage::widgetsInit;
};

struct languageFixture : ::testing::Test
{
    void SetUp() override
    {
        setProgramFolder(folder.path() + "/");
        app.settings = &settings;
        settings.trackballVisible.setValue(false);
        window.appInterface = &app;
        ASSERT_TRUE(window.widgetsInit());
    }
    void TearDown() override { setProgramFolder(""); }
    void click(RIR::GUI::item* button)
    {
        inputEvent e(EVENT_MOUSE_LEFT_CLICK, button, nullptr, 1, 1, 0, 0, 0);
        button->invokeDelegate(EVENT_MOUSE_LEFT_CLICK, &e);
    }
    roveze_test::tempFolder folder;
    roveze_test::panelApplication app;
    roveze_test::recordingSettings settings;
    chooser window;
};

TEST_F(languageFixture, findsTheThreeFlagsWithoutTheWindowButtons)
{
    EXPECT_NE(window.gPanel, nullptr);
    EXPECT_EQ(window.gItemEN->getCaption(), L"English");
    EXPECT_EQ(window.gItemIT->getCaption(), L"Italian");
    EXPECT_EQ(window.gItemES->getCaption(), L"Spanish");
    auto* ctx = window.getRenderingContext();
    for (const char* picture : {"RES_LANG_EN", "RES_LANG_IT", "RES_LANG_ES", "RES_WORLD_LANGUAGE64"})
        EXPECT_GT(ctx->textureStorage->getTexture(picture)->getWidth(), 0) << picture;
    auto* gui = dynamic_cast<RIR::GUI::guiController*>(window.getGuiController());
    RIR::GUI::picturebox* globe = gui->getPicturebox("picturebox0");
    ASSERT_NE(globe, nullptr);
    EXPECT_EQ(globe->texture.getResourceId(), "RES_WORLD_LANGUAGE64");
    EXPECT_EQ(window.gPanel->gradient.cV(), 45);
    EXPECT_FALSE(window.isButtonClose());
    EXPECT_FALSE(window.isButtonMinimized());
    EXPECT_FALSE(window.isButtonRestore());
    EXPECT_FALSE(window.isResizable());
    EXPECT_FALSE(window.widgetsInit());
}

TEST_F(languageFixture, aCloseWithoutAPickIsRefused)
{
    window.closeWindow();
    EXPECT_FALSE(window.isCloseRequested());
    EXPECT_TRUE(settings.written.empty());
}

TEST_F(languageFixture, eachFlagStoresItsIndexAndCloses)
{
    const struct
    {
        RIR::GUI::item* button;
        int language;
    } cases[] = {{window.gItemIT, 1}, {window.gItemES, 2}, {window.gItemEN, 0}};
    for (const auto& c : cases)
    {
        settings.Language = 7;
        settings.written.clear();
        click(c.button);
        EXPECT_EQ(settings.Language, c.language);
        EXPECT_TRUE(window.isCloseRequested());
        EXPECT_EQ(settings.written, folder.file("application.settings.xml"));
        EXPECT_FALSE(settings.trackballVisible.cV());
    }
    EXPECT_EQ(window.languageOf(window.gPanel), 0);
    EXPECT_EQ(window.languageOf(nullptr), 0);
}

} // namespace
