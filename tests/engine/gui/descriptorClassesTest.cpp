// The descriptor keys each widget class reads after the common ones and writes back, the way
// containers take the widgets a descriptor gives them, the sub-menus linked at the end of a load, and
// a save and load of a descriptor that holds every class.
#include "engine/gui/button.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/menu.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/progressbar.h"
#include "engine/gui/richtextbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/separator.h"
#include "engine/gui/tab.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/gui/videobox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/gui/window.h"
#include "engine/io/ioFile.h"
#include "engine/io/xmlDocument.h"
#include "engine/io/xmlNode.h"
#include "engine/renderer/textureStorage.h"
#include "tests/support/guiHarness.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <optional>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

const char* const BANNER = "<!-- test -->\n<!--RIR - gui descriptor-->\n<?xml version=\"1.0\" ?>\n";

std::string descriptor(const std::string& widgets)
{
    return std::string(BANNER) + "<RIR_GUI_PROJECT>" + widgets + "</RIR_GUI_PROJECT>";
}

std::string element(int code, const std::string& id, const std::string& attributes, const std::string& inner = "")
{
    return "<WIDGET WIDGET_CLASS=\"" + std::to_string(code) + "\" WIDGET_ID=\"" + id + "\" " + attributes + ">" +
           inner + "</WIDGET>";
}

std::string flag(bool on)
{
    return on ? "1" : "0";
}

struct keyRow
{
    WIDGET_CLASS code;
    const char* key;
    const char* value;
    // What the widget shows of the key, in the attribute's text form.
    std::function<std::string(widget*)> shown;
    // Without the key; none: as a fresh widget of the class.
    std::optional<std::string> absent;
};

template <class W> std::function<std::string(widget*)> as(std::function<std::string(W*)> f)
{
    return [f](widget* w) { return f(dynamic_cast<W*>(w)); };
}

std::vector<keyRow> keyTable()
{
    std::vector<keyRow> rows = {
        {WC_BUTTON, "BUTTON_CHECKABLE", "1", as<button>([](button* b) { return flag(b->getCheckable()); }), {}},
        {WC_BUTTON, "BUTTON_FLAT", "1", as<button>([](button* b) { return flag(b->getFlat()); }), {}},
        {WC_BUTTON, "ICON_TEXTURE", "GUI_HELP_ICON", as<button>([](button* b) { return b->getIcon(); }), {}},
        {WC_BUTTON, "ICON_TEXTURE_SQUARE_SIZE", "24",
         as<button>([](button* b) { return std::to_string(b->getSizeIcon()); }), {}},
        {WC_BUTTON, "BUTTON_STYLE", "2", as<button>([](button* b) { return std::to_string(b->getButtonStyle()); }), {}},
        {WC_PICTUREBOX, "ICON_TEXTURE", "GUI_HELP_ICON",
         as<picturebox>([](picturebox* p) { return p->texture.getResourceId() + (p->textured ? "" : "!"); }),
         std::string("!")},
        {WC_TEXTEDIT, "ACCEPT_ONLY_NUMBER", "1",
         as<textedit>([](textedit* t) { return flag(t->acceptOnlyNumber.cV()); }), {}},
        {WC_COMBOBOX, "ITEM_SELECT", "-1", as<combobox>([](combobox* c) { return std::to_string(c->getItemSelect()); }),
         std::string("0")},
        {WC_TOOLBOX, "FIXED", "1", as<toolbox>([](toolbox* t) { return flag(t->isFixed()); }), {}},
        {WC_TOOLBOX, "BUTTON_CLOSE", "0", as<toolbox>([](toolbox* t) { return flag(t->isButtonClose()); }), {}},
        {WC_TOOLBOX, "BUTTON_MINIMIZED", "0", as<toolbox>([](toolbox* t) { return flag(t->isButtonMinimized()); }),
         {}},
        {WC_WINDOW, "BUTTON_CLOSE", "0", as<window>([](window* w) { return flag(w->isButtonClose()); }), {}},
        {WC_WINDOW, "BUTTON_RESTORE", "0", as<window>([](window* w) { return flag(w->isButtonRestore()); }), {}},
        {WC_WINDOW, "BUTTON_MINIMIZE", "0", as<window>([](window* w) { return flag(w->isButtonMinimized()); }), {}},
        {WC_WINDOW, "RESIZABLE", "0", as<window>([](window* w) { return flag(w->isResizable()); }), {}},
        {WC_WINDOW, "SHOW_ONLY_CLIENT_AREA", "1", as<window>([](window* w) { return flag(w->isOnlyClientArea()); }),
         {}},
        {WC_BUTTONGROUP, "ITEM_SELECT", "3",
         as<buttongroup>([](buttongroup* g) { return std::to_string(g->getItemSelect()); }), std::string("0")},
        {WC_BUTTONGROUP, "BUTTON_STYLE", "1",
         as<buttongroup>([](buttongroup* g) { return std::to_string(g->getButtonStyle()); }), {}},
        {WC_MENU, "NOTCLOSABLE", "1", as<menu>([](menu* m) { return flag(m->notClosable.cV()); }), std::string("0")},
        {WC_TREEVIEW, "SELECTION_MODE", "2",
         as<treeview>([](treeview* t) { return std::to_string(t->getSelectionMode()); }), std::string("0")},
        {WC_ITEM, "ICON_TEXTURE", "GUI_HELP_ICON", as<item>([](item* i) { return i->getItemIcon(); }), {}},
        {WC_ITEM, "ICON_SIZE", "24", as<item>([](item* i) { return std::to_string(i->getItemSizeIcon()); }),
         std::string("16")},
        {WC_ITEM, "WFLAGS_TREEVIEWITEM_OPEN", "1",
         as<item>([](item* i) { return i->hasFlag(WFLAGS_TREEVIEWITEM_OPEN) ? "1" : "(none)"; }),
         std::string("(none)")},
    };
    // The widget group's three keys, read by the group, the menu and (for its content) the toolbox.
    for (WIDGET_CLASS code : {WC_WIDGETGROUP, WC_MENU, WC_TOOLBOX})
    {
        const auto group = [](widget* w) {
            toolbox* t = dynamic_cast<toolbox*>(w);
            return t ? t->getContent() : dynamic_cast<widgetgroup*>(w);
        };
        rows.push_back({code, "WIDGET_SPACE", "7",
                        [group](widget* w) { return std::to_string(static_cast<int>(group(w)->widgetSpace.cV())); },
                        {}});
        rows.push_back({code, "AUTO_RESIZE_WIDGET", "0",
                        [group](widget* w) { return flag(group(w)->getAutoResizeWidget()); }, {}});
        rows.push_back({code, "ENABLED_SCROLLBAR", "0",
                        [group](widget* w) { return flag(group(w)->getEnabledScrollbar()); }, {}});
    }
    return rows;
}

// The texture a picture box's key names.
void addPicture(roveze_test::guiHarness& h)
{
    h.win.getRenderingContext()->textureStorage->loadEmptyTexture(16, 16, 24, "GUI_HELP_ICON",
                                                                  TEXTURE::FILTER_NEAREST, 1.0f,
                                                                  CORE::textureServer::SRS_MANUAL);
}

// The attribute key of the element w writes.
std::string written(widget* w, const char* key)
{
    IO::XML::xmlDocument doc;
    IO::XML::xmlElement* root = IO::XML::xmlElement("ROOT").connect(&doc, true);
    w->saveToXML(root);
    const IO::XML::xmlElement* e = dynamic_cast<const IO::XML::xmlElement*>(root->getChildNode(0));
    return e && e->isAttribute(key) ? e->getAttributeValue(key) : "(none)";
}

TEST(descriptorClasses, eachClassReadsItsKeysKeepsOrDefaultsThemWhenAbsentAndWritesThem)
{
    for (const keyRow& row : keyTable())
    {
        SCOPED_TRACE(std::string(row.key) + " of class " + std::to_string(row.code));
        roveze_test::guiHarness h;
        addPicture(h);
        ASSERT_TRUE(h.gui().openFromString(
            descriptor(element(row.code, "READ", std::string(row.key) + "=\"" + row.value + "\"") +
                       element(row.code, "ABSENT", "")),
            nullptr, "", true));
        widget* read = h.gui().getWidget("READ");
        widget* absent = h.gui().getWidget("ABSENT");
        widget* fresh = h.gui().add(row.code, "FRESH");
        ASSERT_TRUE(read && absent && fresh);
        EXPECT_EQ(row.shown(read), row.value);
        EXPECT_EQ(row.shown(absent), row.absent ? *row.absent : row.shown(fresh));
        EXPECT_EQ(written(read, row.key), row.shown(read).substr(0, row.shown(read).find('!')));
        EXPECT_EQ(written(absent, row.key), row.shown(absent).substr(0, row.shown(absent).find('!')));
    }
}

TEST(descriptorClasses, classesWithOnlyTheCommonKeysWriteNoneOfTheOthers)
{
    const char* others[] = {"BUTTON_CHECKABLE", "ICON_TEXTURE", "ITEM_SELECT", "BUTTON_CLOSE", "RESIZABLE",
                            "ACCEPT_ONLY_NUMBER", "BUTTON_STYLE", "FIXED"};
    for (WIDGET_CLASS code : {WC_CHECKBOX, WC_LABEL, WC_PANEL, WC_PROGRESSBAR, WC_RADIOBUTTON, WC_SCROLLBAR,
                              WC_SEPARATOR, WC_SLIDER, WC_WIDGET, WC_RICHTEXTBOX, WC_VIDEOBOX, WC_TAB})
    {
        roveze_test::guiHarness h;
        widget* w = h.gui().add(code, "W");
        ASSERT_NE(w, nullptr) << code;
        for (const char* key : others)
            EXPECT_EQ(written(w, key), "(none)") << code << " " << key;
        EXPECT_EQ(written(w, "WIDGET_CLASS"), std::to_string(code));
    }
}

TEST(descriptorClasses, nestedItemsKeepTheSelectionReadBeforeThem)
{
    const std::string items = element(WC_ITEM, "A", "") + element(WC_ITEM, "B", "") + element(WC_ITEM, "C", "");
    struct caseRow
    {
        WIDGET_CLASS code;
        std::string selectAttribute;
        int selected;
    };
    for (const caseRow& c : {caseRow{WC_COMBOBOX, "ITEM_SELECT=\"1\"", 1}, caseRow{WC_COMBOBOX, "", 0},
                             caseRow{WC_COMBOBOX, "ITEM_SELECT=\"-1\"", -1},
                             caseRow{WC_BUTTONGROUP, "ITEM_SELECT=\"2\" BUTTON_STYLE=\"1\"", 2},
                             caseRow{WC_BUTTONGROUP, "BUTTON_STYLE=\"1\"", 0}})
    {
        roveze_test::guiHarness h;
        ASSERT_TRUE(h.gui().openFromString(descriptor(element(c.code, "LIST", c.selectAttribute, items)), nullptr,
                                           "P_", true));
        widget* list = h.gui().getWidget("P_LIST");
        listwidget* entries = dynamic_cast<listwidget*>(list);
        ASSERT_TRUE(entries);
        EXPECT_EQ(entries->getWidgetsCount(), 3) << c.selectAttribute;
        const int selected = c.code == WC_COMBOBOX ? static_cast<combobox*>(list)->getItemSelect()
                                                   : static_cast<buttongroup*>(list)->getItemSelect();
        EXPECT_EQ(selected, c.selected) << c.code << " " << c.selectAttribute;
        if (c.selected >= 0)
        {
            EXPECT_EQ(entries->getWidget(c.selected)->getId(), std::string("P_") + "ABC"[c.selected]);
        }
    }
}

TEST(descriptorClasses, aWindowTakesTopLevelWidgetsIntoItsClientAreaBeforeReadingThemAndNestedOnesAfter)
{
    roveze_test::guiHarness h;
    window* host = h.gui().addWindow("HOST");
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(h.gui().openFromString(
        descriptor(element(WC_LABEL, "TOP", "") +
                   element(WC_WINDOW, "INNER", "BUTTON_CLOSE=\"0\"", element(WC_BUTTON, "NESTED", ""))),
        host, "", true));
    EXPECT_EQ(h.gui().getWidget("TOP")->getParent(), host->getClientArea());
    window* inner = h.gui().getWindow("INNER");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getParent(), host->getClientArea());
    EXPECT_FALSE(inner->isButtonClose());
    EXPECT_EQ(h.gui().getWidget("NESTED")->getParent(), inner->getClientArea());
    // The window writes the children of its client area.
    IO::XML::xmlDocument doc;
    IO::XML::xmlElement* root = IO::XML::xmlElement("ROOT").connect(&doc, true);
    inner->saveToXML(root);
    const IO::XML::xmlNode* saved = root->getChildNode(0);
    ASSERT_NE(saved, nullptr);
    int children = 0;
    for (int i = 0; i < saved->getSlavesCount(); i++)
    {
        const IO::XML::xmlElement* e = dynamic_cast<const IO::XML::xmlElement*>(saved->getChildNode(i));
        children += e && e->getValue() == "WIDGET" && e->getAttributeValue("WIDGET_ID") == "NESTED";
    }
    EXPECT_EQ(children, 1);
}

// A list that defers the sub-menu of every item a descriptor gives it at its top, and records the
// conversions the end of the load asks for.
class subMenuList : public widgetgroup
{
public:
    using widgetgroup::widgetgroup;
    void attachDescriptorChild(widget* child, bool nested) override
    {
        if (child->getClass() != WC_ITEM)
        {
            widgetgroup::attachDescriptorChild(child, nested);
            return;
        }
        addWidget(child);
        const std::string& id = child->getId();
        const bool first = id.size() > 6 && id.compare(id.size() - 6, 6, "_FIRST") == 0;
        getGuiController()->deferSubMenu(child, first ? "MENU_B" : "MENU_NEVER");
    }
    bool convertItemToSubmenu(item* entry, const std::string& name) override
    {
        converted.push_back(entry->getId() + ">" + name);
        return true;
    }
    std::vector<std::string> converted;
};

TEST(descriptorClasses, subMenusNamedBeforeTheirMenuExistsAreLinkedWhenTheWholeLoadEnds)
{
    roveze_test::guiHarness h;
    subMenuList* list = static_cast<subMenuList*>(h.gui().addWidget("LIST", new subMenuList(&h.win)));
    ASSERT_NE(list, nullptr);
    // The menu is not made during the load: nothing is linked, the requests are dropped.
    ASSERT_TRUE(h.gui().openFromString(descriptor(element(WC_ITEM, "FIRST", "") + element(WC_ITEM, "SECOND", "")),
                                       list, "P_", true));
    EXPECT_TRUE(list->converted.empty());
    // The name is looked up without the loader's prefix: Q_MENU_B is not MENU_B.
    ASSERT_TRUE(h.gui().openFromString(descriptor(element(WC_ITEM, "FIRST", "") + element(WC_WIDGET, "MENU_B", "")),
                                       list, "Q_", true));
    EXPECT_TRUE(list->converted.empty());
    // Named first, made further down: linked when the load ends; the unknown one stays a plain entry.
    ASSERT_TRUE(h.gui().openFromString(descriptor(element(WC_ITEM, "R_FIRST", "") + element(WC_ITEM, "R_SECOND", "") +
                                                  element(WC_WIDGET, "MENU_B", "")),
                                       list, "", true));
    EXPECT_EQ(list->converted, std::vector<std::string>{"R_FIRST>MENU_B"});
    // Read through openFromXML alone, a nested entry stays plain although its menu exists.
    IO::XML::xmlDocument doc;
    ASSERT_TRUE(doc.readFrom(descriptor(element(WC_WIDGETGROUP, "LIST", "", element(WC_ITEM, "S_FIRST", "")))));
    IO::XML::xmlElement* root = nullptr;
    for (int i = 0; i < doc.getSlavesCount() && !root; i++)
        root = dynamic_cast<IO::XML::xmlElement*>(doc.getChildNode(i));
    ASSERT_NE(root, nullptr);
    IO::XML::xmlElement* listElement = dynamic_cast<IO::XML::xmlElement*>(root->getChildNode(0));
    ASSERT_NE(listElement, nullptr);
    list->openFromXML(*listElement, "");
    EXPECT_TRUE(h.gui().isValid("S_FIRST"));
    EXPECT_EQ(list->converted.size(), 1u);
}

TEST(descriptorClasses, aMenuEntryNamingAMenuOpensItWhetherTheMenuComesBeforeOrAfterItInTheLoad)
{
    const std::string entries = element(WC_ITEM, "LATER", "SUB_MENU=\"P_AFTER\"") +
                                element(WC_ITEM, "EARLIER", "SUB_MENU=\"P_BEFORE\"") +
                                element(WC_ITEM, "UNKNOWN", "SUB_MENU=\"P_NOWHERE\"") +
                                element(WC_ITEM, "NOT_A_MENU", "SUB_MENU=\"P_LABEL\"") +
                                element(WC_ITEM, "PREFIXLESS", "SUB_MENU=\"AFTER\"") + element(WC_ITEM, "PLAIN", "");
    roveze_test::guiHarness h;
    ASSERT_TRUE(h.gui().openFromString(
        descriptor(element(WC_MENU, "BEFORE", "") + element(WC_LABEL, "LABEL", "") +
                   element(WC_MENU, "MAIN", "", entries) + element(WC_MENU, "AFTER", "")),
        nullptr, "P_", true));
    menu* main = h.gui().getMenu("P_MAIN");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->getWidgetsCount(), 6);
    struct expectation
    {
        const char* entry;
        const char* opens;
    };
    for (const expectation& x : {expectation{"P_LATER", "P_AFTER"}, expectation{"P_EARLIER", "P_BEFORE"},
                                 expectation{"P_UNKNOWN", nullptr}, expectation{"P_NOT_A_MENU", nullptr},
                                 expectation{"P_PREFIXLESS", nullptr}, expectation{"P_PLAIN", nullptr}})
    {
        item* it = h.gui().getItem(x.entry);
        ASSERT_NE(it, nullptr) << x.entry;
        EXPECT_GE(main->getWidgetIndex(it), 0) << x.entry;
        EXPECT_TRUE(it->getUserString().empty()) << x.entry;
        EXPECT_EQ(it->hasFlag(WFLAGS_SUBMENU), x.opens != nullptr) << x.entry;
        EXPECT_EQ(it->getPopUpMenuPointer(), x.opens ? h.gui().getMenu(x.opens) : nullptr) << x.entry;
        // A sub-menu entry names its menu; a plain one writes no key.
        EXPECT_EQ(written(it, "SUB_MENU"), x.opens ? x.opens : "(none)") << x.entry;
    }
}

// An entry as a descriptor makes it: sized to its caption, which descriptors do not carry.
item* entry(guiController& g, const char* name)
{
    item* it = g.addItem(name);
    it->setCaptionAutosize(std::wstring(), true);
    return it;
}

// One line per class: a widget of it, with keys that differ from a fresh one, under the desktop.
using maker = std::function<void(guiController&)>;
const std::vector<maker>& everyClass()
{
    static const std::vector<maker> makers = {
        [](guiController& g) { g.addButton("BUTTON")->setCheckable(true); },
        [](guiController& g) { g.addCheckbox("CHECKBOX")->checked.setValue(true); },
        [](guiController& g) { g.addLabel("LABEL")->setPosition(10, 20); },
        [](guiController& g) { g.addPanel("PANEL")->setSize(50, 40); },
        [](guiController& g) { g.addPicturebox("PICTURE")->showTexture("GUI_HELP_ICON"); },
        [](guiController& g) { g.addProgressbar("PROGRESS")->visible.setValue(false); },
        [](guiController& g) { g.addRadiobutton("RADIO"); },
        [](guiController& g) { g.addScrollbar("SCROLL"); },
        [](guiController& g) { g.addSeparator("SEPARATOR"); },
        [](guiController& g) { g.addSlider("SLIDER"); },
        [](guiController& g) { g.addTextedit("EDIT")->acceptOnlyNumber.setValue(true); },
        [](guiController& g) {
            combobox* c = g.addCombobox("COMBO");
            for (const char* name : {"COMBO_A", "COMBO_B", "COMBO_C"})
                c->addItem(entry(g, name), true);
            c->setItemSelect(1, true);
        },
        [](guiController& g) {
            toolbox* t = g.addToolbox("TOOLBOX");
            t->setFixed(true);
            t->addWidget(g.addButton("TOOLBOX_BUTTON"));
        },
        [](guiController& g) { g.add(WC_WIDGET, "WIDGET")->enabled.setValue(false); },
        [](guiController& g) { g.addWidgetgroup("GROUP"); },
        [](guiController& g) {
            window* w = g.addWindow("WINDOW");
            w->showButtonRestore(false);
            w->setResizable(false);
            w->addWidget(g.addLabel("WINDOW_LABEL")->getId());
        },
        [](guiController& g) { g.addRichtextbox("RICH"); },
        [](guiController& g) { g.addVideobox("VIDEO"); },
        [](guiController& g) {
            buttongroup* b = g.addButtongroup("BUTTONS");
            for (const char* name : {"BUTTONS_A", "BUTTONS_B"})
                b->addItem(entry(g, name), true);
            b->setItemSelect(1, false);
            b->setButtonStyle(button::BS_ICON_RIGHT);
        },
        [](guiController& g) { entry(g, "ITEM"); },
        [](guiController& g) {
            menu* m = g.addMenu("MENU");
            m->notClosable.setValue(true);
            m->addItem(entry(g, "MENU_PLAIN"), true);
            m->addSubMenu(entry(g, "MENU_OPENS"), g.addMenu("MENU_SUB"));
        },
        [](guiController& g) {
            treeview* t = g.addTreeview("TREE");
            t->setSelectionMode(treeview::SM_MULTIPLE);
            item* top = entry(g, "TREE_TOP");
            t->addItem(top, true);
            t->attachItem(top, entry(g, "TREE_CHILD"));
            top->setTreeOpen();
        },
        [](guiController& g) { g.addTab("TAB"); },
    };
    return makers;
}

std::string fileText(const std::string& path)
{
    void* data = nullptr;
    unsigned long size = 0;
    if (!IO::ioFile::readFromFile(path, data, size, false))
        return std::string();
    const std::string text(static_cast<const char*>(data));
    std::free(data);
    return text;
}

// Generated names (the tree view's rename edit) count on in each controller: their numbers dropped.
std::string withoutGeneratedNumbers(const std::string& text)
{
    const std::string mark = "RESOURCE";
    std::string out;
    for (std::size_t i = 0; i < text.size();)
    {
        if (text.compare(i, mark.size(), mark) == 0)
        {
            out += mark;
            i += mark.size();
            while (i < text.size() && text[i] >= '0' && text[i] <= '9')
                i++;
        }
        else
            out += text[i++];
    }
    return out;
}

TEST(descriptorClasses, aDescriptorOfEveryClassComesBackTheSameFromSaveAndLoad)
{
    roveze_test::tempFolder folder;
    const std::string first = folder.file("first.zui"), second = folder.file("second.zui");
    roveze_test::guiHarness made;
    addPicture(made);
    for (const maker& m : everyClass())
        m(made.gui());
    ASSERT_TRUE(made.gui().saveToFile(first));
    roveze_test::guiHarness loaded;
    addPicture(loaded);
    ASSERT_TRUE(loaded.gui().openFromFile(first, nullptr, "", true));
    ASSERT_TRUE(loaded.gui().saveToFile(second));
    const std::string text = fileText(first);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(withoutGeneratedNumbers(fileText(second)) == withoutGeneratedNumbers(text));

    guiController& g = loaded.gui();
    for (int code = 0; code < WC_COUNT; code++)
        if (code != WC_CANVAS)
        {
            EXPECT_NE(text.find("WIDGET_CLASS=\"" + std::to_string(code) + "\""), std::string::npos) << code;
        }
    EXPECT_TRUE(g.getButton("BUTTON")->getCheckable());
    EXPECT_EQ(g.getPicturebox("PICTURE")->texture.getResourceId(), "GUI_HELP_ICON");
    EXPECT_TRUE(g.getTextedit("EDIT")->acceptOnlyNumber.cV());
    EXPECT_EQ(g.getCombobox("COMBO")->getWidgetsCount(), 3);
    EXPECT_EQ(g.getCombobox("COMBO")->getItemSelect(), 1);
    EXPECT_TRUE(g.getToolbox("TOOLBOX")->isFixed());
    EXPECT_EQ(g.getButton("TOOLBOX_BUTTON")->getParent(), g.getToolbox("TOOLBOX")->getContent()->getSlavePanel());
    window* w = g.getWindow("WINDOW");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isButtonRestore());
    EXPECT_FALSE(w->isResizable());
    EXPECT_EQ(g.getLabel("WINDOW_LABEL")->getParent(), w->getClientArea());
    EXPECT_EQ(g.getButtongroup("BUTTONS")->getItemSelect(), 1);
    EXPECT_EQ(g.getButtongroup("BUTTONS")->getButtonStyle(), button::BS_ICON_RIGHT);
    EXPECT_NE(g.getVideobox("VIDEO"), nullptr);
    menu* m = g.getMenu("MENU");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->notClosable.cV());
    EXPECT_EQ(m->getWidgetsCount(), 2);
    EXPECT_EQ(g.getItem("MENU_OPENS")->getPopUpMenuPointer(), g.getMenu("MENU_SUB"));
    EXPECT_FALSE(g.getItem("MENU_PLAIN")->hasFlag(WFLAGS_SUBMENU));
    treeview* t = g.getTreeview("TREE");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getSelectionMode(), treeview::SM_MULTIPLE);
    EXPECT_EQ(g.getItem("TREE_CHILD")->getParentItem(), g.getItem("TREE_TOP"));
    EXPECT_TRUE(g.getItem("TREE_TOP")->isTreeOpen());
}

// Every widget of every class with a caption and tool tip of non-ASCII letters, and values that are
// fractions or lie beyond the 32-bit range: all come back as they were.
TEST(descriptorClasses, everyClassKeepsItsCaptionToolTipAndValuesThroughSaveAndLoad)
{
    roveze_test::tempFolder folder;
    const std::string path = folder.file("texts.zui");
    roveze_test::guiHarness made;
    addPicture(made);
    std::set<std::string> before;
    for (int i = 0; i < made.gui().getWidgetsCount(); i++)
        before.insert(made.gui().getWidget(i)->getId());
    for (const maker& m : everyClass())
        m(made.gui());
    struct shown
    {
        std::wstring caption, toolTip;
        float value, valueMin, valueMax;
    };
    std::vector<std::pair<std::string, shown>> expected;
    for (int i = 0; i < made.gui().getWidgetsCount(); i++)
    {
        widget* w = made.gui().getWidget(i);
        // The makers' widgets; generated names belong to parts of them.
        if (w->isPrivate() || before.count(w->getId()) || w->getId().rfind("RESOURCE", 0) == 0)
            continue;
        const std::wstring name(w->getId().begin(), w->getId().end());
        w->setCaption(L"\u00C6r\u00F8 \u0141ukasz " + name + L" \U0001F389", true);
        w->setToolTip(L"O'Brien's " + name);
        w->setValues(w->valueType, 2.5f, -1.25f, 1e10f);
        expected.push_back({w->getId(), {w->getCaption(), w->getToolTip(), w->value.cV(), w->valueMin.cV(),
                                         w->valueMax.cV()}});
    }
    ASSERT_GT(expected.size(), std::size_t(WC_COUNT - 2));
    ASSERT_TRUE(made.gui().saveToFile(path));
    roveze_test::guiHarness loaded;
    addPicture(loaded);
    ASSERT_TRUE(loaded.gui().openFromFile(path, nullptr, "", true));
    for (const auto& [id, want] : expected)
    {
        widget* w = loaded.gui().getWidget(id);
        ASSERT_NE(w, nullptr) << id;
        EXPECT_EQ(w->getCaption(), want.caption) << id;
        EXPECT_EQ(w->getToolTip(), want.toolTip) << id;
        EXPECT_EQ(w->value.cV(), want.value) << id;
        EXPECT_EQ(w->valueMin.cV(), want.valueMin) << id;
        EXPECT_EQ(w->valueMax.cV(), want.valueMax) << id;
    }
}

} // namespace
