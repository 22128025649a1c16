#include "common/frame/winMainInterface.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/menu.h"

#include <gtest/gtest.h>

using namespace RIR::GUI;

namespace
{

struct hostWindow : winMainInterface
{
    hostWindow() : winMainInterface(false, false, "") { getGuiController()->init(); }
};

struct expectedWidget
{
    const char* id;
    WIDGET_CLASS cls;
    const char* parent;
};

// Every widget the main window looks up, in the order it looks them up, with the widget it lives in.
const expectedWidget widgets[] = {
    {"gStatusBar", WC_PANEL, ""},
    {"gPictureboxInfoIcon", WC_PICTUREBOX, "gStatusBar"},
    {"gLabelInfo", WC_LABEL, "gStatusBar"},
    {"gBottomToolbar", WC_WIDGETGROUP, ""},
    {"gMagnifyIn", WC_ITEM, "gBottomToolbar"},
    {"gMagnifyOut", WC_ITEM, "gBottomToolbar"},
    {"separator11", WC_SEPARATOR, "gBottomToolbar"},
    {"gTrackballHideShow", WC_ITEM, "gBottomToolbar"},
    {"gTrackballReset", WC_ITEM, "gBottomToolbar"},
    {"separator12", WC_SEPARATOR, "gBottomToolbar"},
    {"gParallelProj", WC_ITEM, "gBottomToolbar"},
    {"gPerspProj", WC_ITEM, "gBottomToolbar"},
    {"separator16", WC_SEPARATOR, "gBottomToolbar"},
    {"gMeshShadingSmooth", WC_ITEM, "gBottomToolbar"},
    {"gMeshShadingFlat", WC_ITEM, "gBottomToolbar"},
    {"separator22", WC_SEPARATOR, "gBottomToolbar"},
    {"gRenderFlagsShowFaces", WC_ITEM, "gBottomToolbar"},
    {"gRenderFlagsShowEdge", WC_ITEM, "gBottomToolbar"},
    {"gRenderFlagsShowPoints", WC_ITEM, "gBottomToolbar"},
    {"gPanelProgressBar", WC_PANEL, ""},
    {"gProgressBar", WC_PROGRESSBAR, "gPanelProgressBar"},
    {"gPanel", WC_PANEL, ""},
    {"gFileMenu", WC_MENU, ""},
    {"gItemFullScreen", WC_ITEM, "gFileMenu"},
    {"gItemExit", WC_ITEM, "gFileMenu"},
    {"gItemCheckUpdate", WC_ITEM, "gFileMenu"},
    {"gMenuHelp", WC_MENU, ""},
    {"gItemHelp", WC_ITEM, "gMenuHelp"},
    {"separator18", WC_SEPARATOR, "gMenuHelp"},
    {"gItemAbout", WC_ITEM, "gMenuHelp"},
    {"separator20", WC_SEPARATOR, "gMenuHelp"},
    {"gItemWeb", WC_ITEM, "gMenuHelp"},
    {"separator21", WC_SEPARATOR, "gMenuHelp"},
    {"gItemWeb2", WC_ITEM, "gMenuHelp"},
    {"gMainMenu", WC_MENU, ""},
    {"gZelvar", WC_LABEL, "gMainMenu"},
    {"gItemFile", WC_ITEM, "gMainMenu"},
    {"separator17", WC_SEPARATOR, "gMainMenu"},
    {"gItemHelpMenu", WC_ITEM, "gMainMenu"},
    {"separatorSnap", WC_SEPARATOR, "gMainMenu"},
    {"gButtongroupSnapshot", WC_BUTTONGROUP, "gMainMenu"},
    {"gItemSnap", WC_ITEM, "gButtongroupSnapshot"},
    {"gItemSnapMailPng", WC_ITEM, "gButtongroupSnapshot"},
    {"gItemSnapMailJpg", WC_ITEM, "gButtongroupSnapshot"},
    {"gItemSnapMailBmp", WC_ITEM, "gButtongroupSnapshot"},
    {"gItemPrintSnap", WC_ITEM, "gButtongroupSnapshot"},
    {"gSeparatorSettings", WC_SEPARATOR, "gMainMenu"},
    {"gItemSettings", WC_ITEM, "gMainMenu"},
};

struct descriptorFixture : ::testing::Test
{
    hostWindow window;
    guiController& gui = *static_cast<guiController*>(window.getGuiController());
    bool loaded = gui.openFromResource("gMainWindow.zui", "zui", nullptr, "", true);
    widget* find(const char* id) { return gui.getWidget(id); }
};

// The widget, or the nearest widget above it, that the table names as a container.
bool livesIn(widget* w, widget* container)
{
    for (widget* p = w ? w->getParent() : nullptr; p; p = p->getParent())
        if (p == container)
            return true;
    return false;
}

} // namespace

TEST_F(descriptorFixture, holdsEveryLookedUpWidgetWithItsClassAndPlace)
{
    ASSERT_TRUE(loaded);
    EXPECT_EQ(std::size(widgets), 48u);
    widget* top = find("gStatusBar")->getParent();
    for (const expectedWidget& e : widgets)
    {
        SCOPED_TRACE(e.id);
        widget* w = find(e.id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getClass(), e.cls);
        widget* container = *e.parent ? find(e.parent) : nullptr;
        if (auto* group = dynamic_cast<buttongroup*>(container))
            EXPECT_GE(group->getIndexOfItem(dynamic_cast<item*>(w)), 0);
        else if (container)
            EXPECT_TRUE(livesIn(w, container));
        else
            EXPECT_EQ(w->getParent(), top);
    }
}

TEST_F(descriptorFixture, sizesOfTheFixedParts)
{
    ASSERT_TRUE(loaded);
    struct sized
    {
        const char* id;
        float w, h;
    };
    const sized table[] = {{"gBottomToolbar", 827, 42}, {"gPanelProgressBar", 366, 41}, {"gProgressBar", 356, 22},
                           {"gPanel", 200, 100},         {"gStatusBar", 432, 36},        {"gPictureboxInfoIcon", 16, 16},
                           {"gZelvar", 260, 26},           {"gButtongroupSnapshot", 164, 26},
                           {"separator11", 16, 32}};
    for (const sized& s : table)
    {
        SCOPED_TRACE(s.id);
        widget* w = find(s.id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getWidth(), s.w);
        EXPECT_EQ(w->getHeight(), s.h);
    }
}

TEST_F(descriptorFixture, iconsOfTheToolbarAndMenus)
{
    ASSERT_TRUE(loaded);
    const std::pair<const char*, const char*> icons[] = {
        {"gMagnifyIn", "RES_MAGNIFY_IN"},
        {"gMagnifyOut", "RES_MAGNIFY_OUT"},
        {"gTrackballHideShow", "RES_TRACKBALL_HIDE_SHOW"},
        {"gTrackballReset", "RES_TRACKBALL_RESET"},
        {"gParallelProj", "RES_PARALLEL_PROJ32"},
        {"gPerspProj", "RES_PERSPECT_PROJ32"},
        {"gMeshShadingSmooth", "RES_MESH_SHADING_SMOOTH32"},
        {"gMeshShadingFlat", "RES_MESH_SHADING_FLAT32"},
        {"gRenderFlagsShowFaces", "RES_RENDER_FLAGS_SHOW_FACES32"},
        {"gRenderFlagsShowEdge", "RES_RENDER_FLAGS_SHOW_EDGE32"},
        {"gRenderFlagsShowPoints", "RES_RENDER_FLAGS_SHOW_POINTS32"},
        {"gItemHelp", "RES_HELP16"},
        {"gItemWeb", "RES_WEB16"},
        {"gItemWeb2", "RES_WEB16"},
        {"gItemHelpMenu", "RES_HELP16"},
        {"gItemSnap", "RES_SNAP16"},
        {"gItemSnapMailPng", "RES_SNAP16"},
        {"gItemSnapMailJpg", "RES_SNAP16"},
        {"gItemSnapMailBmp", "RES_SNAP16"},
        {"gItemPrintSnap", "RES_PRINT16"},
        {"gItemSettings", "RES_SETTINGS16"},
        {"gItemFullScreen", "RES_FULLSCREEN16"},
        {"gItemCheckUpdate", "RES_WEB16"},
        {"gItemExit", "RES_EXIT16"},
    };
    for (const auto& [id, icon] : icons)
    {
        SCOPED_TRACE(id);
        auto* it = dynamic_cast<item*>(find(id));
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->getItemIcon(), icon);
    }
    EXPECT_EQ(find("gMagnifyIn")->getShadow(), static_cast<WIDGET_SHADOW>(3));
}

TEST_F(descriptorFixture, menusAndTheSnapshotGroup)
{
    ASSERT_TRUE(loaded);
    auto* mainMenu = dynamic_cast<menu*>(find("gMainMenu"));
    auto* help = dynamic_cast<menu*>(find("gMenuHelp"));
    auto* file = dynamic_cast<menu*>(find("gFileMenu"));
    ASSERT_TRUE(mainMenu && help && file);
    EXPECT_TRUE(mainMenu->notClosable.cV());
    EXPECT_TRUE(help->notClosable.cV());
    EXPECT_EQ(mainMenu->getOrientation(), static_cast<WIDGET_ORIENTATION>(0));
    EXPECT_EQ(help->getOrientation(), static_cast<WIDGET_ORIENTATION>(1));
    EXPECT_EQ(file->getOrientation(), static_cast<WIDGET_ORIENTATION>(1));
    EXPECT_EQ(mainMenu->widgetSpace.cV(), 2.0f);
    EXPECT_EQ(help->widgetSpace.cV(), 2.0f);
    EXPECT_EQ(mainMenu->getSubMenusCount(), 2u);
    EXPECT_EQ(dynamic_cast<widgetgroup*>(find("gBottomToolbar"))->widgetSpace.cV(), 5.0f);
    EXPECT_EQ(find("gBottomToolbar")->getOrientation(), static_cast<WIDGET_ORIENTATION>(0));
    EXPECT_EQ(find("separator11")->getOrientation(), static_cast<WIDGET_ORIENTATION>(1));
    auto* snap = dynamic_cast<buttongroup*>(find("gButtongroupSnapshot"));
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->getItemSelect(), 0);
    const char* entries[] = {"gItemSnap", "gItemSnapMailPng", "gItemSnapMailJpg", "gItemSnapMailBmp", "gItemPrintSnap"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(snap->getIndexOfItem(dynamic_cast<item*>(find(entries[i]))), i) << entries[i];
    // Toolbar items take the height of their 32-pixel icon; menu items that of their 16-pixel one.
    EXPECT_EQ(find("gMagnifyIn")->getHeight(), 32.0f);
    EXPECT_EQ(find("gMainMenu")->getHeight(), 36.0f);
    widget* bar = find("gProgressBar");
    EXPECT_EQ(bar->valueMin.cV(), 0.0f);
    EXPECT_EQ(bar->valueMax.cV(), 100.0f);
}
