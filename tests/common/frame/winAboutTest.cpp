#include "common/frame/winAbout.h"

#include "common/frame/applicationSettingsInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/picturebox.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "engine/system/inputEvent.h"
#include "engine/system/textEncoding.h"
#include "tests/support/fakeTools.h"
#include "tests/support/fixedGlyphRenderer.h"
#include "tests/support/panelApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
using RIR::SYSTEM::INPUT::inputEvent;

namespace
{

// The about box with its GUI headless and its loading step reachable.
class aboutBox : public winAbout
{
public:
    explicit aboutBox(applicationInterface* app) : winAbout(app, L"Build 42", L"All rights reserved.")
    {
        getRenderingContext()->width.setValue(570);
        getRenderingContext()->height.setValue(308);
        for (const char* font : {"ID_FONT1", "ID_FONT_BIG_TEXT"})
            roveze_test::addFixedFont(*getRenderingContext()->fontStorage, *getRenderingContext()->renderer,
                                      font);
        gui->init();
    }
    using winAbout::widgetsInit;
};

void click(RIR::GUI::item* button)
{
    inputEvent e(EVENT_MOUSE_LEFT_CLICK, button, nullptr, 1, 1, 0, 0, 0);
    button->invokeDelegate(EVENT_MOUSE_LEFT_CLICK, &e);
}

// The address the stand-in opener was last called with, once it differs from before (the opener runs
// without being waited for).
std::string openedAddress(roveze_test::fakeTools& tools, const std::string& before)
{
    for (int i = 0; i < 1000; ++i)
    {
        const std::string args = tools.arguments("xdg-open");
        if (!args.empty() && args.back() == '\n' && args != before + "\n")
            return args.substr(0, args.size() - 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return before;
}

std::string utf8(const wchar_t* text)
{
    std::string out;
    RIR::GUI::convertUnicodeToUtf8(text, out);
    return out;
}

} // namespace

TEST(winAbout, findsItsWidgetsAndShowsTheTexts)
{
    roveze_test::panelApplication app;
    aboutBox box(&app);
    ASSERT_TRUE(box.widgetsInit());
    EXPECT_EQ(box.gLabelName->getCaption(), L"Test");
    EXPECT_EQ(box.gLabelName->getIdFont(), "ID_FONT_BIG_TEXT");
    EXPECT_EQ(box.gLabelVersion->getCaption(), L"Build 42");
    EXPECT_EQ(box.gLabelCopyright->getCaption(), L"All rights reserved.");
    EXPECT_EQ(box.gPicRir->texture.getResourceId(), "RES_RIR_LOGO");
    EXPECT_EQ(box.gPic->texture.getResourceId(), "RES_APP_LOGO");
    EXPECT_EQ(box.gPic->getWidth(), 64.0f);
    EXPECT_EQ(box.gPic->getHeight(), 64.0f);
    const struct
    {
        const char* id;
        unsigned width, height;
    } pictures[] = {{"RES_IMG_BK", 570, 308}, {"RES_RIR_LOGO", 136, 64}, {"RES_APP_LOGO", 64, 64}};
    for (const auto& p : pictures)
    {
        auto texture = box.getRenderingContext()->textureStorage->getTexture(p.id);
        ASSERT_FALSE(texture.isNull()) << p.id;
        EXPECT_EQ(texture->getWidth(), p.width) << p.id;
        EXPECT_EQ(texture->getHeight(), p.height) << p.id;
    }
    EXPECT_TRUE(box.gItem0->isTopMost());
    EXPECT_TRUE(box.gItem1->isTopMost());
    EXPECT_FALSE(box.isButtonMinimized());
    EXPECT_FALSE(box.isButtonRestore());
    EXPECT_TRUE(box.isButtonClose());
    EXPECT_FALSE(box.isResizable());
    EXPECT_FALSE(box.widgetsInit());
}

TEST(winAbout, theBackgroundIsThePictureOrTheTwoCustomColours)
{
    const RIR::CORE::color top(200, 30, 40, 255), bottom(10, 20, 230, 255);
    for (bool custom : {false, true})
    {
        roveze_test::panelApplication app;
        app.settingsObject.AboutWindowSettings.EnableCustomColor.setValue(custom);
        app.settingsObject.AboutWindowSettings.COLOR_BK0.setValue(top);
        app.settingsObject.AboutWindowSettings.COLOR_BK1.setValue(bottom);
        aboutBox box(&app);
        ASSERT_TRUE(box.widgetsInit());
        EXPECT_EQ(box.gPicturebox->texture.enable, !custom) << custom;
        EXPECT_EQ(box.gPicturebox->texture.getResourceId(), custom ? "" : "RES_IMG_BK");
        EXPECT_EQ(box.gPicturebox->getColorNormal() == top, custom);
    }
}

TEST(winAbout, eachWebItemOpensItsAddress)
{
    roveze_test::fakeTools tools({"xdg-open"});
    roveze_test::panelApplication app;
    aboutBox box(&app);
    ASSERT_TRUE(box.widgetsInit());
    click(box.gItem1);
    const std::string maker = openedAddress(tools, "");
    EXPECT_EQ(maker, utf8(winMainInterface::makerWebAddress));
    click(box.gItem0);
    EXPECT_EQ(openedAddress(tools, maker), utf8(winMainInterface::productWebAddress));
}
