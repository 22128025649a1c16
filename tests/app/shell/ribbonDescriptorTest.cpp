#include "engine/gui/buttongroup.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/widgetgroup.h"
#include "engine/io/xmlDocument.h"
#include "engine/io/xmlNode.h"
#include "engine/renderer/textureStorage.h"
#include "platform/resources.h"
#include "platform/sdlWindow.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace RIR::GUI;
using RIR::IO::XML::xmlElement;

namespace
{

struct ribbonWidget
{
    const char* id;
    WIDGET_CLASS cls;
    const char* parent;
    const char* icon;
};

// The main window's ribbon descriptor, widget by widget in descriptor order.
const ribbonWidget ribbon[] = {
    {"gToolbar", WC_WIDGETGROUP, "", ""},
    {"gItemNew", WC_ITEM, "gToolbar", "RES_ORTHO_NEW"},
    {"gItemOpen", WC_ITEM, "gToolbar", "RES_ORTHO_OPEN"},
    {"gItemSave", WC_ITEM, "gToolbar", "RES_ORTHO_SAVE"},
    {"gSeparator1", WC_SEPARATOR, "gToolbar", ""},
    {"gButtongroupExport", WC_BUTTONGROUP, "gToolbar", ""},
    {"gItemExportSTL", WC_ITEM, "gButtongroupExport", "RES_EXPORT_STL32"},
    {"gItemExportOrtho", WC_ITEM, "gButtongroupExport", "RES_EXPORT_ORTHO32"},
    {"gItemExportOrthoipad", WC_ITEM, "gButtongroupExport", "RES_EXPORT_ORTHOIPAD32"},
    {"gSeparator2", WC_SEPARATOR, "gToolbar", ""},
    {"gButtongroupLocalOrigo", WC_BUTTONGROUP, "gToolbar", ""},
    {"gItemLocalOrigoGuess", WC_ITEM, "gButtongroupLocalOrigo", "RES_LO123"},
    {"gItemLocalOrigoPosition", WC_ITEM, "gButtongroupLocalOrigo", "RES_ORTHO_LOCAL_ORIGO"},
    {"gItemLocalOrigoSwitch", WC_ITEM, "gButtongroupLocalOrigo", "RES_ORTHO_UPPER_LOWER_SWITCH32"},
    {"gSeparator6", WC_SEPARATOR, "gToolbar", ""},
    {"gItemArticulator", WC_ITEM, "gToolbar", "RES_ARTICULATOR32"},
    {"gSeparator7", WC_SEPARATOR, "gToolbar", ""},
    {"gItemVirtualBase", WC_ITEM, "gToolbar", "RES_ORTHO_VIRTUAL_BASE_ADD"},
    {"gSeparator10", WC_SEPARATOR, "gToolbar", ""},
    {"gItemSculpt", WC_ITEM, "gToolbar", "RESOURCE113"},
    {"gToolbarAnalisys", WC_WIDGETGROUP, "", ""},
    {"gItemOcclusionInspection", WC_ITEM, "gToolbarAnalisys", "RES_ORTHO_OI"},
    {"separatorMs", WC_SEPARATOR, "gToolbarAnalisys", ""},
    {"gItemSection", WC_ITEM, "gToolbarAnalisys", "RES_ORTHO_SECTION32"},
    {"gItemMeasures", WC_ITEM, "gToolbarAnalisys", "RES_ORTHO_TOOTH_MEASURES32"},
    {"gItemArcMeasures", WC_ITEM, "gToolbarAnalisys", "RES_ORTHO_ARC_MEASURES32"},
    {"gItemGlobalMeasures", WC_ITEM, "gToolbarAnalisys", "RES_MEASURES32"},
    {"gToolbarView", WC_WIDGETGROUP, "", ""},
    {"g6View", WC_ITEM, "gToolbarView", "RES_ORTHO_6VIEW"},
    {"separator6view", WC_SEPARATOR, "gToolbarView", ""},
    {"gFrontView", WC_ITEM, "gToolbarView", "RES_ORTHO_FRONT"},
    {"gRearView", WC_ITEM, "gToolbarView", "RES_ORTHO_REAR"},
    {"gRightView", WC_ITEM, "gToolbarView", "RES_ORTHO_RIGHT"},
    {"gLeftView", WC_ITEM, "gToolbarView", "RES_ORTHO_LEFT"},
    {"gTopView", WC_ITEM, "gToolbarView", "RES_ORTHO_TOP"},
    {"gBottomView", WC_ITEM, "gToolbarView", "RES_ORTHO_BOTTOM"},
    {"separator8", WC_SEPARATOR, "gToolbarView", ""},
    {"gOpenMouth", WC_ITEM, "gToolbarView", "RES_ORTHO_OPEN_MOUTH"},
    {"gCloseMouth", WC_ITEM, "gToolbarView", "RES_ORTHO_CLOSE_MOUTH"},
    {"separator9", WC_SEPARATOR, "gToolbarView", ""},
    {"gShowUp", WC_ITEM, "gToolbarView", "RES_ORTHO_UP"},
    {"gShowDown", WC_ITEM, "gToolbarView", "RES_ORTHO_DOWN"},
    {"gShowUpDown", WC_ITEM, "gToolbarView", "RES_ORTHO_UP_DOWN"},
    {"gToolbar2", WC_WIDGETGROUP, "", ""},
    {"gExit", WC_ITEM, "gToolbar2", "GUI_EXIT_ICON"},
};

// The ribbon's two tab icons, which the main window sets in code.
const char* const TAB_ICONS[] = {"RES_HOME16", "RES_ANALISYS_INFO16"};

// The texture ids every ICON_TEXTURE attribute of the descriptor names, read from the program's own resource.
std::set<std::string> descriptorIcons()
{
    std::set<std::string> ids;
    RIR::PLATFORM::HINSTANCE module = RIR::PLATFORM::getModuleHandle();
    RIR::PLATFORM::HRSRC resource = RIR::PLATFORM::findResource(module, "gui.zui", "zui");
    const char* bytes =
        resource ? static_cast<const char*>(RIR::PLATFORM::loadResource(module, resource)) : nullptr;
    RIR::IO::XML::xmlDocument doc;
    if (!bytes || !doc.readFrom(std::string(bytes, RIR::PLATFORM::sizeofResource(module, resource))))
        return ids;
    std::vector<const RIR::IO::XML::xmlNode*> open{&doc};
    while (!open.empty())
    {
        const RIR::IO::XML::xmlNode* node = open.back();
        open.pop_back();
        for (int i = 0; i < node->getSlavesCount(); i++)
        {
            auto* e = dynamic_cast<const xmlElement*>(node->getChildNode(i));
            if (!e)
                continue;
            if (e->isAttribute("ICON_TEXTURE"))
                ids.insert(e->getAttributeValue("ICON_TEXTURE"));
            open.push_back(e);
        }
    }
    return ids;
}

struct ribbonDescriptor : ::testing::Test
{
    roveze_test::guiHarness h;
    guiController& gui = h.gui();
    widget* find(const char* id) { return gui.getWidget(id); }
};

} // namespace

TEST_F(ribbonDescriptor, everyIconItNamesIsAPictureOfThePacksOrTheSkin)
{
    RIR::CORE::textureStorage& storage = *h.win.getRenderingContext()->textureStorage;
    ASSERT_TRUE(storage.loadDefaultTexture());
    ASSERT_TRUE(storage.loadTextureResourceFromResourceFileZip("appimg.zip", "zip", "res.zrc", false));
    ASSERT_TRUE(storage.loadTextureResourceFromResourceFileZip("img.zip", "zip", "res.zrc", false));
    const std::set<std::string> icons = descriptorIcons();
    std::set<std::string> fromTable;
    for (const ribbonWidget& w : ribbon)
        if (*w.icon)
            fromTable.insert(w.icon);
    EXPECT_EQ(icons, fromTable);
    // Ribbon icons are drawn at 32 pixels; the front view shows the help panel's larger sample.
    for (const std::string& id : icons)
    {
        SCOPED_TRACE(id);
        const auto picture = storage.getTexture(id);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(id == "RES_ORTHO_FRONT" || (picture->getWidth() == 32 && picture->getHeight() == 32));
    }
    for (const char* id : TAB_ICONS)
    {
        SCOPED_TRACE(id);
        const auto picture = storage.getTexture(id);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getWidth(), 16);
        EXPECT_EQ(picture->getHeight(), 16);
    }
}

TEST_F(ribbonDescriptor, holdsEveryWidgetWithItsClassPlaceOrderAndIcon)
{
    ASSERT_TRUE(gui.openFromResource("gui.zui", "zui", nullptr, "", true));
    widget* top = find("gToolbar") ? find("gToolbar")->getParent() : nullptr;
    ASSERT_NE(top, nullptr);
    for (const ribbonWidget& e : ribbon)
    {
        SCOPED_TRACE(e.id);
        widget* w = find(e.id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getClass(), e.cls);
        EXPECT_TRUE(w->enabled.cV());
        EXPECT_TRUE(w->visible.cV());
        if (!*e.parent)
        {
            EXPECT_EQ(w->getParent(), top);
            continue;
        }
        // Entries stand in their container in table order.
        int index = 0;
        for (const ribbonWidget& before : ribbon)
            if (&before == &e)
                break;
            else if (std::string(before.parent) == e.parent)
                index++;
        auto* list = dynamic_cast<listwidget*>(find(e.parent));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getWidgetIndex(w), index);
        if (auto* it = dynamic_cast<item*>(w))
        {
            EXPECT_EQ(it->getItemIcon(), e.icon);
            EXPECT_EQ(it->getItemSizeIcon(), 32);
            EXPECT_EQ(w->getShadow(), static_cast<WIDGET_SHADOW>(3));
        }
        if (e.cls == WC_SEPARATOR)
        {
            EXPECT_EQ(w->getOrientation(), static_cast<WIDGET_ORIENTATION>(1));
            EXPECT_EQ(w->getWidth(), 16.0f);
            EXPECT_EQ(w->getHeight(), 32.0f);
        }
    }
    EXPECT_EQ(gui.getWidgetgroup("gToolbar")->getWidgetsCount(), 13);
}

TEST_F(ribbonDescriptor, toolbarsAndButtonGroupsCarryTheirSizesAndSettings)
{
    ASSERT_TRUE(gui.openFromResource("gui.zui", "zui", nullptr, "", true));
    struct bar
    {
        const char* id;
        float w, h;
        bool autoResize, scrollBar;
    };
    const bar bars[] = {{"gToolbar", 925, 42, false, false},
                        {"gToolbarAnalisys", 481, 42, false, true},
                        {"gToolbarView", 736, 42, false, true},
                        {"gToolbar2", 88, 42, true, true}};
    for (const bar& b : bars)
    {
        SCOPED_TRACE(b.id);
        widgetgroup* group = gui.getWidgetgroup(b.id);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->getWidth(), b.w);
        EXPECT_EQ(group->getHeight(), b.h);
        EXPECT_EQ(group->widgetSpace.cV(), 5.0f);
        EXPECT_EQ(group->getAutoResizeWidget(), b.autoResize);
        EXPECT_EQ(group->getEnabledScrollbar(), b.scrollBar);
        EXPECT_EQ(group->getOrientation(), widgetgroup::HORIZONTAL);
    }
    struct group
    {
        const char* id;
        float w, h;
        int style;
    };
    const group groups[] = {{"gButtongroupExport", 64, 48, 3}, {"gButtongroupLocalOrigo", 120, 34, 0}};
    for (const group& g : groups)
    {
        SCOPED_TRACE(g.id);
        buttongroup* b = gui.getButtongroup(g.id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getWidth(), g.w);
        EXPECT_EQ(b->getHeight(), g.h);
        EXPECT_EQ(static_cast<int>(b->getButtonStyle()), g.style);
        EXPECT_EQ(b->getItemSelect(), 0);
        EXPECT_EQ(b->getItemCount(), 3);
    }
    // Items size themselves to their caption and icon: until the language step gives them captions
    // they are as tall as their 32-pixel icon.
    for (const ribbonWidget& e : ribbon)
        EXPECT_TRUE(e.cls != WC_ITEM || find(e.id)->getHeight() == 32.0f) << e.id;
}
