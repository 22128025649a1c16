#include "engine/gui/treeview.h"

#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/menu.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/textedit.h"
#include "engine/system/inputContext.h"
#include "platform/winTypes.h"
#include "tests/support/eventLog.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;

namespace
{

// A: A1, A2 (A2a), A3; B: B1; C.
struct treeFixture
{
    roveze_test::eventLog log;
    roveze_test::guiHarness h{400, 300};
    treeview* tree = nullptr;
    std::map<std::string, item*> items;
    treeFixture()
    {
        tree = h.gui().addTreeview("TREE");
        if (!tree)
            return;
        log.watch(tree, "TREE");
        for (const char* top : {"A", "B", "C"})
            make(nullptr, top);
        for (const char* a : {"A1", "A2", "A3"})
            make(items["A"], a);
        make(items["A2"], "A2a");
        make(items["B"], "B1");
    }
    void make(item* parent, const std::string& name)
    {
        item* it = h.gui().addItem(name);
        it->setCaptionAutosize(std::wstring(name.begin(), name.end()), true);
        tree->attachItem(parent, it);
        log.watch(it, name);
        items[name] = it;
    }
    void send(EVENT_TYPE type, widget* target)
    {
        h.win.getInputContext()->events.emplace_back(
            type, SYSTEM::sharedPointer<inputEvent>(new inputEvent(type, target, nullptr, 1, 1, 0, 0, 0)));
        h.gui().update();
    }
    void click(const std::string& name, bool ctrl = false, bool shift = false)
    {
        h.win.getInputContext()->keys[PLATFORM::VK_CONTROL].setValue(ctrl);
        h.win.getInputContext()->keys[PLATFORM::VK_SHIFT].setValue(shift);
        send(EVENT_MOUSE_LEFT_CLICK, items[name]);
        h.win.getInputContext()->keys[PLATFORM::VK_CONTROL].setValue(false);
        h.win.getInputContext()->keys[PLATFORM::VK_SHIFT].setValue(false);
    }
    std::string selection() const
    {
        std::string out;
        for (const item* it : tree->getSelectedItems())
            out += (out.empty() ? "" : " ") + it->getId();
        return out;
    }
    int count(const std::string& name, EVENT_TYPE type) const
    {
        int n = 0;
        for (int t : log.typesOf(name))
            n += t == type ? 1 : 0;
        return n;
    }
    void settle() { h.gui().render(); }
};

TEST(treeview, aNewTreeHoldsOnlyItsRenameEditAndItemsCountFromEntryOne)
{
    roveze_test::guiHarness h;
    treeview* tree = h.gui().addTreeview("T");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(h.gui().getTreeview("T"), tree);
    EXPECT_EQ(h.gui().add(WC_TREEVIEW, "T2")->getClass(), WC_TREEVIEW);
    EXPECT_EQ(tree->getWidgetsCount(), 1);
    EXPECT_EQ(tree->getItemCount(), 0);
    EXPECT_EQ(tree->getWidget(0), tree->getRenameEdit());
    EXPECT_EQ(tree->addItem(std::wstring(L"first")), 1);
    item* first = tree->getItemAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isATreeviewItem());
    EXPECT_NE(h.gui().getPanel(first->getId() + "_PLUS_MENOS"), nullptr) << "the expander";
    EXPECT_FALSE(tree->setItemDeSelect(0)) << "entry 0 is the rename edit";
    EXPECT_TRUE(tree->setItemSelect(0));
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(tree->setItemSelect(first)) << "already selected";
    EXPECT_TRUE(tree->setItemDeSelect(1));
    EXPECT_FALSE(tree->setItemDeSelect(first));
    EXPECT_FALSE(tree->setItemSelect(static_cast<item*>(nullptr)));
    EXPECT_FALSE(tree->setItemSelect(5));
}

TEST(treeview, selectingRaisesEvent37OnceAndOnlyForANewlySelectedItem)
{
    treeFixture f;
    ASSERT_NE(f.tree, nullptr);
    EXPECT_TRUE(f.tree->setItemSelect(f.items["B"]));
    EXPECT_FALSE(f.tree->setItemSelect(f.items["B"]));
    EXPECT_EQ(f.count("B", EVENT_ITEM_SELECT), 1);
    EXPECT_TRUE(f.tree->deSelectAll());
    EXPECT_EQ(f.count("B", EVENT_ITEM_DESELECT), 1);
    EXPECT_FALSE(f.items["B"]->isSelected());
    EXPECT_TRUE(f.tree->getSelectedItems().empty());
    // A click on an unselected item raises 37 on the tree view as well.
    f.click("C");
    EXPECT_EQ(f.count("TREE", EVENT_ITEM_SELECT), 1);
    f.click("C");
    EXPECT_EQ(f.count("TREE", EVENT_ITEM_SELECT), 1);
}

struct clickStep
{
    const char* name;
    bool ctrl, shift;
};

struct selectionCase
{
    treeview::SELECTION_MODE mode;
    std::vector<clickStep> clicks;
    const char* selected;
};

TEST(treeview, selectionModesWithCtrlAndShift)
{
    using T = treeview;
    const selectionCase cases[] = {
        // Single: a click replaces the selection, Ctrl and Shift change nothing of that.
        {T::SM_SINGLE, {{"A1", false, false}, {"B", false, false}}, "B"},
        {T::SM_SINGLE, {{"A1", false, false}, {"A3", true, false}}, "A3"},
        {T::SM_SINGLE, {{"A", false, false}}, "A"},
        // Single leaf: items with children are passed over.
        {T::SM_SINGLE_LEAF, {{"A1", false, false}, {"A", false, false}}, "A1"},
        {T::SM_SINGLE_LEAF, {{"A1", false, false}, {"C", false, false}}, "C"},
        // Multiple with subtrees: an item comes with its subtree.
        {T::SM_MULTIPLE_SUBTREE, {{"A", false, false}}, "A A1 A2 A2a A3"},
        {T::SM_MULTIPLE_SUBTREE, {{"A2", false, false}, {"B", true, false}}, "A2 A2a B B1"},
        // A plain click on an item whose subtree holds selected items keeps them.
        {T::SM_MULTIPLE_SUBTREE, {{"A2a", false, false}, {"A2", false, false}}, "A2a A2"},
        // Ctrl on a selected item with others selected deselects it, its subtree and selected ancestors.
        {T::SM_MULTIPLE_SUBTREE, {{"A", false, false}, {"C", true, false}, {"A2", true, false}}, "A1 A3 C"},
        // Shift takes the siblings from the last selected to the clicked one.
        {T::SM_MULTIPLE_SUBTREE, {{"A1", false, false}, {"A3", false, true}}, "A1 A2 A2a A3"},
        // Plain multiple: no subtrees, Ctrl adds and removes, Shift ranges.
        {T::SM_MULTIPLE, {{"A", false, false}}, "A"},
        {T::SM_MULTIPLE, {{"A1", false, false}, {"A3", true, false}}, "A1 A3"},
        {T::SM_MULTIPLE, {{"A1", false, false}, {"A3", true, false}, {"A1", true, false}}, "A3"},
        {T::SM_MULTIPLE, {{"A3", false, false}, {"A1", false, true}}, "A3 A2 A1"},
        {T::SM_MULTIPLE, {{"C", false, false}, {"A1", false, false}, {"A3", true, true}}, "A1 A2 A3"},
        {T::SM_MULTIPLE, {{"A1", false, false}, {"B1", false, true}}, "A1"},
        // Two top-level items have no parent item: Shift selects only the clicked one.
        {T::SM_MULTIPLE, {{"A", false, false}, {"C", false, true}}, "C"},
        {T::SM_MULTIPLE, {{"A1", false, false}, {"B", false, false}}, "B"},
    };
    for (const selectionCase& c : cases)
    {
        treeFixture f;
        ASSERT_NE(f.tree, nullptr);
        f.tree->setSelectionMode(c.mode);
        std::string steps;
        for (const clickStep& s : c.clicks)
        {
            f.click(s.name, s.ctrl, s.shift);
            steps += std::string(" ") + (s.ctrl ? "^" : "") + (s.shift ? "+" : "") + s.name;
        }
        EXPECT_EQ(f.selection(), c.selected) << "mode " << c.mode << ":" << steps;
        for (const auto& entry : f.items)
            EXPECT_EQ(entry.second->isSelected(), f.tree->itemIsSelected(entry.second)) << entry.first;
    }
}

TEST(treeview, aRightClickSelectsLikeALeftClickInTheSingleModesAndKeepsAMultipleSelection)
{
    for (treeview::SELECTION_MODE mode : {treeview::SM_SINGLE, treeview::SM_MULTIPLE})
    {
        treeFixture f;
        ASSERT_NE(f.tree, nullptr);
        f.tree->setSelectionMode(mode);
        f.click("A1");
        f.click("A3", true);
        f.send(EVENT_MOUSE_RIGHT_CLICK, f.items["A3"]);
        EXPECT_EQ(f.selection(), mode == treeview::SM_SINGLE ? "A3" : "A1 A3") << mode;
        f.send(EVENT_MOUSE_RIGHT_CLICK, f.items["C"]);
        EXPECT_EQ(f.selection(), "C") << mode;
    }
}

TEST(treeview, aRightClickOnASelectionOfSeveralItemsOpensTheSelectionMenuInsteadOfTheItemsOwn)
{
    treeFixture f;
    ASSERT_NE(f.tree, nullptr);
    menu* many = f.h.gui().addMenu("MANY");
    menu* own = f.h.gui().addMenu("OWN");
    ASSERT_TRUE(many && own);
    many->addItem(std::wstring(L"all"));
    own->addItem(std::wstring(L"one"));
    many->close();
    own->close();
    EXPECT_FALSE(f.tree->setPopUpMenuMultipleSelection(static_cast<const menu*>(nullptr), false));
    EXPECT_FALSE(f.tree->setPopUpMenuMultipleSelection(std::string("TREE"), false)) << "not a menu";
    EXPECT_EQ(f.tree->getPopUpMenuMultipleSelection(), "");
    EXPECT_EQ(f.tree->showPopUpMenuMultipleSelection(5, 5), nullptr);
    ASSERT_TRUE(f.tree->setPopUpMenuMultipleSelection(std::string("MANY"), false));
    EXPECT_EQ(f.tree->getPopUpMenuMultipleSelection(), "MANY");
    EXPECT_EQ(f.tree->getPopUpMenuPointerMultipleSelection(), many);
    for (const char* name : {"A1", "A3"})
        ASSERT_TRUE(f.items[name]->setPopUpMenu(own, false));

    // One selected item: its own menu opens.
    f.tree->setSelectionMode(treeview::SM_MULTIPLE);
    f.click("A1");
    f.send(EVENT_MOUSE_RIGHT_CLICK, f.items["A1"]);
    EXPECT_TRUE(own->visible.cV());
    EXPECT_FALSE(many->visible.cV());
    own->close();
    // Two selected items: the selection's menu opens at the mouse, the item's own stays closed, once.
    f.click("A3", true);
    f.send(EVENT_MOUSE_RIGHT_CLICK, f.items["A3"]);
    EXPECT_EQ(f.selection(), "A1 A3");
    EXPECT_TRUE(many->visible.cV());
    EXPECT_FALSE(own->visible.cV());
    EXPECT_FALSE(f.items["A3"]->hasFlag(WFLAGS_SKIP_POPUP));
    EXPECT_EQ(many->getActivatedFrom(), f.tree);
    EXPECT_EQ(f.h.gui().getInputSchedule().openPopupWidget, many);
    // A click elsewhere closes it as the open pop-up.
    f.send(EVENT_MOUSE_LEFT_DOWN, f.h.gui().getDesktop());
    EXPECT_FALSE(many->visible.cV());

    // Closing closes the menus below the tree view and then the selection's menu.
    for (bool below : {false, true})
    {
        menu* shown = below ? f.items["A1"]->showPopUpMenu(5, 5) : f.tree->showPopUpMenuMultipleSelection(5, 5);
        ASSERT_EQ(shown, below ? own : many);
        ASSERT_TRUE(shown->visible.cV());
        f.tree->closePopUpMenuMultipleSelection();
        EXPECT_FALSE(shown->visible.cV()) << below;
    }

    // Without a menu, or once it is gone, the click opens nothing.
    f.tree->removePopUpMenuMultipleSelection();
    EXPECT_EQ(f.tree->getPopUpMenuPointerMultipleSelection(), nullptr);
    ASSERT_TRUE(f.tree->setPopUpMenuMultipleSelection(many, true));
    EXPECT_TRUE(f.tree->hasFlag(WFLAGS_POPUP_AT_WIDGET));
    f.h.gui().erase("MANY");
    EXPECT_EQ(f.tree->getPopUpMenuPointerMultipleSelection(), nullptr);
    f.send(EVENT_MOUSE_RIGHT_CLICK, f.items["A3"]);
    EXPECT_EQ(f.selection(), "A1 A3");
}

TEST(treeview, rowsAreIndentedUnderOpenItemsAndClosedItemsHideTheirChildren)
{
    treeFixture f;
    ASSERT_NE(f.tree, nullptr);
    f.settle();
    item* a = f.items["A"];
    EXPECT_FALSE(f.items["A1"]->visible.cV()) << "A starts closed";
    EXPECT_TRUE(f.h.gui().getPanel("A_PLUS_MENOS")->visible.cV()) << "A has children";
    EXPECT_FALSE(f.h.gui().getPanel("C_PLUS_MENOS")->visible.cV());
    EXPECT_FLOAT_EQ(f.items["B"]->getPositionY() + f.items["B"]->getHeight(), a->getPositionY());

    f.send(EVENT_MOUSE_LEFT_CLICK, f.h.gui().getPanel("A_PLUS_MENOS"));
    f.settle();
    EXPECT_TRUE(a->hasFlag(WFLAGS_TREEVIEWITEM_OPEN));
    EXPECT_EQ(f.h.gui().getPanel("A_PLUS_MENOS")->getUvOrigin()[0], 16);
    for (const char* child : {"A1", "A2", "A3"})
    {
        EXPECT_TRUE(f.items[child]->visible.cV()) << child;
        EXPECT_FLOAT_EQ(f.items[child]->getPositionX(), a->getPositionX() + f.tree->getIndent()) << child;
    }
    EXPECT_FALSE(f.items["A2a"]->visible.cV()) << "A2 is closed";
    // Rows follow each other: A, A1, A2, A3, B, C.
    const char* order[] = {"A", "A1", "A2", "A3", "B", "C"};
    for (int i = 0; i + 1 < 6; ++i)
        EXPECT_FLOAT_EQ(f.items[order[i + 1]]->getPositionY() + f.items[order[i + 1]]->getHeight(),
                        f.items[order[i]]->getPositionY())
            << order[i + 1];
    EXPECT_TRUE(f.tree->getSelectedItems().empty()) << "the expander does not select";
}

TEST(treeview, attachingRefusesCyclesAndMovesItemsBetweenParents)
{
    treeFixture f;
    ASSERT_NE(f.tree, nullptr);
    EXPECT_EQ(f.tree->attachItem(f.items["A2a"], f.items["A"]), -1);
    EXPECT_EQ(f.tree->attachItem(f.items["A1"], f.items["A"]), -1);
    EXPECT_EQ(f.tree->attachItem(f.items["A"], f.items["A"]), -1);
    EXPECT_EQ(f.tree->attachItem(f.items["A"], static_cast<item*>(nullptr)), -1);
    EXPECT_EQ(f.items["A"]->getItemCount(), 3u);
    EXPECT_EQ(f.items["A"]->getParentItem(), nullptr);

    EXPECT_GT(f.tree->attachItem(f.items["C"], f.items["A2"]), 0);
    EXPECT_EQ(f.items["A2"]->getParentItem(), f.items["C"]);
    EXPECT_EQ(f.items["A"]->getItemCount(), 2u);
    EXPECT_GT(f.tree->attachItemBefore(f.items["A1"], f.items["B1"]), 0);
    EXPECT_EQ(f.items["A"]->getChildItemAtIndex(0), f.items["B1"]);
    EXPECT_EQ(f.items["B"]->getItemCount(), 0u);
    EXPECT_GT(f.tree->attachItemAfter(f.items["B1"], f.items["A3"]), 0);
    EXPECT_EQ(f.items["A"]->getChildItemAtIndex(1), f.items["A3"]);
    // Back to the top level: the item is no longer listed under its old parent.
    EXPECT_GT(f.tree->attachItem(nullptr, f.items["A2"]), 0);
    EXPECT_EQ(f.items["A2"]->getParentItem(), nullptr);
    EXPECT_EQ(f.items["C"]->getItemCount(), 0u);
    EXPECT_GT(f.tree->attachItemAfter(f.items["A"], f.items["C"]), 0);
    EXPECT_EQ(f.tree->getWidgetIndex(f.items["C"]), f.tree->getWidgetIndex(f.items["A"]) + 1);
    // The form that makes its item.
    const int made = f.tree->attachItem(f.items["C"], std::wstring(L"new"));
    ASSERT_GT(made, 0);
    EXPECT_EQ(f.tree->getWidget(made)->getCaption(), L"new");
    EXPECT_EQ(f.items["C"]->getItemCount(), 1u);
}

TEST(treeview, anErasedItemLeavesTheSelectionAndItsChildrenBecomeTopLevelItems)
{
    treeFixture f;
    ASSERT_NE(f.tree, nullptr);
    f.tree->setSelectionMode(treeview::SM_MULTIPLE);
    f.click("A");
    f.click("B", true);
    ASSERT_TRUE(f.h.gui().erase("A"));
    EXPECT_EQ(f.selection(), "B");
    for (const char* child : {"A1", "A2", "A3"})
    {
        EXPECT_EQ(f.items[child]->getParentItem(), nullptr) << child;
        EXPECT_TRUE(f.items[child]->isATreeviewItem()) << child;
    }
    EXPECT_EQ(f.h.gui().getPanel("A_PLUS_MENOS"), nullptr) << "the expander went at once";
    EXPECT_EQ(f.items["A2"]->getItemCount(), 1u);
    f.settle();
    EXPECT_TRUE(f.items["A1"]->visible.cV());
}

TEST(treeview, scrollBarsAppearAtTheFirstPixelOfOverflow)
{
    struct overflow
    {
        float dw, dh;
        bool hBar, vBar;
    };
    for (overflow o : {overflow{0, 0, false, false}, overflow{1, 0, true, false}, overflow{0, 1, false, true},
                       overflow{1, 1, true, true}})
    {
        treeFixture f;
        ASSERT_NE(f.tree, nullptr);
        f.settle();
        const float cw = f.tree->getItemPanel()->getWidth(), ch = f.tree->getItemPanel()->getHeight();
        ASSERT_GT(cw, 0);
        ASSERT_GT(ch, 0);
        f.tree->setSize(cw - o.dw, ch - o.dh);
        f.settle();
        EXPECT_EQ(f.tree->getHScrollBar()->visible.cV(), o.hBar) << o.dw << "," << o.dh;
        EXPECT_EQ(f.tree->getVScrollBar()->visible.cV(), o.vBar) << o.dw << "," << o.dh;
        EXPECT_EQ(f.tree->vScrollVisible.cV(), o.vBar);
        panel* client = f.tree->getClientArea();
        EXPECT_FLOAT_EQ(client->getWidth(), f.tree->getWidth() - (o.vBar ? 20 : 0));
        EXPECT_FLOAT_EQ(client->getHeight(), f.tree->getHeight() - (o.hBar ? 20 : 0));
        if (o.vBar)
        {
            // Value 1 shows the top rows, 0 the bottom ones.
            EXPECT_FLOAT_EQ(f.tree->getVScrollBar()->value.cV(), 1);
            EXPECT_FLOAT_EQ(f.tree->getItemPanel()->getPositionY() + ch, client->getHeight());
            f.tree->getVScrollBar()->value.setValue(0.0f);
            f.settle();
            EXPECT_FLOAT_EQ(f.tree->getItemPanel()->getPositionY(), 0);
        }
    }
}

TEST(treeview, theWheelScrollsTheVerticalBarAndDoesNothingWithoutBars)
{
    treeFixture f;
    ASSERT_NE(f.tree, nullptr);
    f.settle();
    f.tree->setSize(300, 250);
    f.settle();
    ASSERT_FALSE(f.tree->getVScrollBar()->visible.cV());
    const float before = f.tree->getVScrollBar()->value.cV();
    inputEvent wheel(EVENT_MOUSE_WHEEL, 0, 0, 0, 0, -120);
    f.tree->invokeDelegate(EVENT_MOUSE_WHEEL, &wheel);
    EXPECT_FLOAT_EQ(f.tree->getVScrollBar()->value.cV(), before);
    f.tree->setHeight(f.tree->getItemPanel()->getHeight() / 2);
    f.settle();
    ASSERT_TRUE(f.tree->getVScrollBar()->visible.cV());
    f.tree->invokeDelegate(EVENT_MOUSE_WHEEL, &wheel);
    EXPECT_NE(f.tree->getVScrollBar()->value.cV(), 1.0f);
}

TEST(treeview, aClickOnTheSelectedEditableItemRenamesItInPlaceWithEvents43And44)
{
    treeFixture f;
    ASSERT_NE(f.tree, nullptr);
    item* a2 = f.items["A2"];
    a2->editableCaption.setValue(true);
    f.items["A"]->setTreeOpen();
    f.click("A2");
    EXPECT_EQ(f.count("A2", EVENT_ITEM_RENAME_BEGIN), 0) << "the first click selects";
    f.click("A2", true);
    EXPECT_EQ(f.count("A2", EVENT_ITEM_RENAME_BEGIN), 0) << "Ctrl does not rename";
    f.click("A2");
    EXPECT_EQ(f.count("A2", EVENT_ITEM_RENAME_BEGIN), 1);
    textedit* edit = f.tree->getRenameEdit();
    EXPECT_EQ(edit->userPointer, a2);
    f.settle();
    EXPECT_TRUE(f.tree->isVisibleTextEditRename());
    EXPECT_FALSE(a2->visible.cV()) << "the edit takes the item's row";
    EXPECT_EQ(edit->getCaption(), L"A2");
    EXPECT_FLOAT_EQ(edit->getWidth(), std::max(a2->getWidth() + 40, 150.0f));
    EXPECT_FLOAT_EQ(edit->getPositionX(), a2->getPositionX());
    EXPECT_FLOAT_EQ(edit->getPositionY(), a2->getPositionY() + a2->getHeight() - edit->getHeight());

    edit->setCaption(std::wstring(L"Renamed"), true);
    EXPECT_EQ(f.count("A2", EVENT_ITEM_RENAME), 1);
    EXPECT_EQ(a2->getCaption(), L"Renamed");
    EXPECT_EQ(edit->userPointer, nullptr);
    EXPECT_FALSE(edit->visible.cV());
    f.settle();
    EXPECT_TRUE(a2->visible.cV());
    // Another caption change of the edit without an item renames nothing.
    edit->setCaption(std::wstring(L"Other"), true);
    EXPECT_EQ(f.count("A2", EVENT_ITEM_RENAME), 1);
}

TEST(treeview, theRenameBoxShowsOnlyForRowsBelowAnOpenItem)
{
    treeFixture f;
    ASSERT_NE(f.tree, nullptr);
    f.tree->openCaptionChangeWindows(f.items["C"]);
    EXPECT_EQ(f.count("C", EVENT_ITEM_RENAME_BEGIN), 1);
    f.settle();
    EXPECT_FALSE(f.tree->isVisibleTextEditRename()) << "a top-level row keeps its item";
    EXPECT_TRUE(f.items["C"]->visible.cV());
}

TEST(treeview, descriptorsKeepTheModeTheTreeShapeAndTheOpenItems)
{
    treeFixture f;
    ASSERT_NE(f.tree, nullptr);
    f.tree->setSelectionMode(treeview::SM_MULTIPLE_SUBTREE);
    f.items["A"]->setTreeOpen();
    // A later parent than its child in the panel's order still reads back.
    f.tree->attachItem(f.items["C"], f.items["B"]);
    const std::string path = ::testing::TempDir() + "treeview.xml";
    ASSERT_TRUE(f.tree->saveToXML(path));
    std::ifstream written(path);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("WIDGET_CLASS=\"11\""), std::string::npos) << "the rename edit is written with the tree";

    roveze_test::guiHarness other;
    ASSERT_TRUE(other.gui().openFromFile(path, nullptr, "", true));
    treeview* read = other.gui().getTreeview("TREE");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getSelectionMode(), treeview::SM_MULTIPLE_SUBTREE);
    EXPECT_EQ(read->getItemCount(), 8);
    for (const auto& entry : f.items)
    {
        item* it = other.gui().getItem(entry.first);
        ASSERT_NE(it, nullptr) << entry.first;
        EXPECT_EQ(it->getItemOf(), static_cast<widget*>(read)) << entry.first;
        const item* parent = entry.second->getParentItem();
        EXPECT_EQ(it->getParentItem() ? it->getParentItem()->getId() : "", parent ? parent->getId() : "")
            << entry.first;
        EXPECT_EQ(it->getItemCount(), entry.second->getItemCount()) << entry.first;
        EXPECT_EQ(it->hasFlag(WFLAGS_TREEVIEWITEM_OPEN), entry.first == "A") << entry.first;
    }
    EXPECT_EQ(other.gui().getItem("A")->getChildItemAtIndex(2)->getId(), "A3");
}

TEST(treeview, descriptorItemsResolveTheirParentByNameAndAnOpenValueOfZeroReadsAsClosed)
{
    const char* text = R"(<RIR_GUI_PROJECT>
  <WIDGET WIDGET_CLASS="20" WIDGET_ID="T" SELECTION_MODE="9">
    <WIDGET WIDGET_CLASS="22" WIDGET_ID="P" WFLAGS_TREEVIEWITEM_OPEN="2"/>
    <WIDGET WIDGET_CLASS="22" WIDGET_ID="K" TREE_PARENT="P" WFLAGS_TREEVIEWITEM_OPEN="0"/>
    <WIDGET WIDGET_CLASS="22" WIDGET_ID="EARLY" TREE_PARENT="LATE"/>
    <WIDGET WIDGET_CLASS="22" WIDGET_ID="LATE"/>
  </WIDGET>
</RIR_GUI_PROJECT>)";
    roveze_test::guiHarness h;
    ASSERT_TRUE(h.gui().openFromString(text, nullptr, "", true));
    treeview* tree = h.gui().getTreeview("T");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getSelectionMode(), treeview::SM_SINGLE) << "a value naming no mode";
    item* p = h.gui().getItem("P");
    item* k = h.gui().getItem("K");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(p->isTreeOpen()) << "any value but 0 opens";
    EXPECT_TRUE(k->isTreeClose());
    EXPECT_EQ(k->getParentItem(), p);
    EXPECT_TRUE(k->isATreeviewItem());
    item* early = h.gui().getItem("EARLY");
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->getItemOf(), nullptr) << "its parent came later";
    EXPECT_EQ(early->getParent(), h.gui().getDesktopWidget());
    EXPECT_EQ(tree->getItemCount(), 3);
}

TEST(treeview, clearKeepsTheRenameEditAndDestroyingTheTreeLeavesItsItemsAlive)
{
    treeFixture f;
    ASSERT_NE(f.tree, nullptr);
    f.tree->setItemSelect(f.items["A"]);
    EXPECT_TRUE(f.tree->clear());
    EXPECT_EQ(f.tree->getWidgetsCount(), 1);
    EXPECT_EQ(f.tree->getWidget(0), f.tree->getRenameEdit());
    EXPECT_TRUE(f.tree->getSelectedItems().empty());
    f.settle();
    EXPECT_EQ(f.h.gui().getItem("A1"), nullptr) << "children go with their parent";

    treeFixture g;
    ASSERT_NE(g.tree, nullptr);
    ASSERT_TRUE(g.h.gui().erase("TREE"));
    for (const auto& entry : g.items)
    {
        item* it = g.h.gui().getItem(entry.first);
        ASSERT_NE(it, nullptr) << entry.first;
        EXPECT_EQ(it->getItemOf(), nullptr) << entry.first;
    }
    g.settle();
}

} // namespace
