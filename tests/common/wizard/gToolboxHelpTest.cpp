#include "common/wizard/gToolboxHelp.h"

#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/richtextbox.h"
#include "engine/gui/separator.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "tests/support/panelHost.h"

#include <gtest/gtest.h>

namespace
{

struct helpFixture
{
    roveze_test::panelHost host;
    gToolboxHelp help;
    bool made = false;
    helpFixture()
    {
        help.addVisibleState(1087);
        made = help.widgetInit(&host.gui(), &host.app);
    }
    bool sep() const { return help.separator->visible.cV(); }
};

TEST(gToolboxHelp, buildsItsPartsFromTheDescriptor)
{
    helpFixture f;
    ASSERT_TRUE(f.made);
    EXPECT_EQ(f.help.toolbox->getCaption(), L"Help");
    EXPECT_FLOAT_EQ(f.help.toolbox->getWidth(), 267);
    EXPECT_FALSE(f.help.description->enabled.cV());
    EXPECT_FLOAT_EQ(f.help.description->getHeight(), 64);
    EXPECT_FLOAT_EQ(f.help.panelSupportKey->getHeight(), 72);
    EXPECT_FLOAT_EQ(f.help.picSample->getWidth(), 228);
    ASSERT_NE(f.help.richtextbox, nullptr);
    EXPECT_EQ(f.help.richtextbox->getFrontMaster(), f.help.description);
    EXPECT_EQ(f.help.richtextbox->getLines().size(), 1u);
}

TEST(gToolboxHelp, refusesWithoutControllerOrApplication)
{
    roveze_test::panelHost host;
    gToolboxHelp help;
    EXPECT_FALSE(help.widgetInit(nullptr, &host.app));
    EXPECT_FALSE(help.widgetInit(&host.gui(), nullptr));
    EXPECT_EQ(help.toolbox, nullptr);
}

TEST(gToolboxHelp, hiddenOutsideItsStatesEvenAfterShowing)
{
    helpFixture f;
    ASSERT_TRUE(f.made);
    f.host.enter(1000);
    f.help.showPicKey(true);
    EXPECT_FALSE(f.help.toolbox->visible.cV());
    f.host.enter(1087);
    EXPECT_TRUE(f.help.toolbox->visible.cV());
}

TEST(gToolboxHelp, separatorFollowsPicturesAndDescription)
{
    helpFixture f;
    ASSERT_TRUE(f.made);
    EXPECT_TRUE(f.sep());
    f.help.showPicKey(false);
    EXPECT_TRUE(f.sep());
    f.help.showDescription(false);
    EXPECT_FALSE(f.sep());
    f.help.showDescription(true);
    EXPECT_FALSE(f.sep());
    f.help.showSeparator(true);
    EXPECT_TRUE(f.sep());
    f.help.showPicSample(false);
    EXPECT_FALSE(f.sep());
    f.help.onNew();
    EXPECT_FALSE(f.sep());
    EXPECT_TRUE(f.help.panelSupportKey->visible.cV());
    EXPECT_TRUE(f.help.panelSupportSample->visible.cV());
    EXPECT_TRUE(f.help.description->visible.cV());
}

TEST(gToolboxHelp, languageReplacesTextEvenWhileTheDescriptionIsHidden)
{
    helpFixture f;
    ASSERT_TRUE(f.made);
    f.help.setGuiLanguage(80, L"Sculpt", L"Drag with Shift", false);
    EXPECT_EQ(f.help.toolbox->getCaption(), L"Sculpt");
    EXPECT_FLOAT_EQ(f.help.description->getHeight(), 80);
    EXPECT_FALSE(f.help.description->visible.cV());
    EXPECT_FALSE(f.sep());
    const auto& lines = f.help.richtextbox->getLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front().alignment, RIR::GUI::font::TAH_CENTER);
    ASSERT_EQ(lines.front().runs.size(), 1u);
    EXPECT_EQ(lines.front().runs.front().getCaption(), RIR::GUI::font::toText(L"Drag with Shift"));

    f.help.setGuiLanguage(64, L"Empty", L"", true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines.front().runs.empty());
    EXPECT_TRUE(f.help.description->visible.cV());
}

} // namespace
