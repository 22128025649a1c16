#include "engine/gui/button.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/widgetgroup.h"
#include "tests/support/eventLog.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;

namespace
{

// A widget standing where a menu would: the class code is what the list's opening looks at.
class menuStandIn : public widget
{
public:
    explicit menuStandIn(SYSTEM::winBase* w) : widget(w) { widgetClass = WC_MENU; }
};

struct comboFixture
{
    roveze_test::eventLog log;
    roveze_test::guiHarness h{400, 300};
    combobox* c = h.gui().addCombobox("C");
    guiController& gui() { return h.gui(); }
    item* entry(const std::wstring& caption)
    {
        item* it = gui().addItem();
        it->setCaptionAutosize(caption, false);
        return it;
    }
    // Square entries of side 20 without caption.
    void fillSquares(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            item* it = entry(L"");
            it->setItemSizeIcon(20);
            c->addItem(it, false);
        }
    }
    void clickFace()
    {
        inputEvent e(EVENT_MOUSE_LEFT_CLICK, c, c->getFacePanel());
        c->onMouseLeftButtonClick(&e);
    }
    void clickEntry(int index)
    {
        widget* w = c->getWidget(index);
        inputEvent e(EVENT_MOUSE_LEFT_CLICK, w, nullptr, 0, 0, 0, 0, 0);
        w->invokeDelegate(EVENT_MOUSE_LEFT_CLICK, &e);
    }
    widget*& openPopup() { return gui().getInputSchedule().openPopupWidget; }
    // The selection events (37, 38) one widget received, in order.
    std::vector<int> selectionEvents(const std::string& name) const
    {
        std::vector<int> out;
        for (int t : log.typesOf(name))
            if (t == EVENT_ITEM_SELECT || t == EVENT_ITEM_DESELECT)
                out.push_back(t);
        return out;
    }
};

TEST(combobox, theFirstEntrySelectsItselfAndLaterOnesKeepTheSelection)
{
    comboFixture f;
    ASSERT_NE(f.c, nullptr);
    EXPECT_EQ(f.gui().getCombobox("C"), f.c);
    f.log.watch(f.c, "C");
    item* a = f.entry(L"alpha");
    EXPECT_EQ(f.c->addItem(a, true), 0);
    EXPECT_EQ(f.c->getItemSelect(), 0);
    EXPECT_EQ(f.selectionEvents("C"), std::vector<int>{EVENT_ITEM_SELECT});
    EXPECT_EQ(f.c->getItemCaptionSelect(), L"alpha");
    EXPECT_EQ(f.c->getFaceLabel()->getCaption(), L"alpha");
    EXPECT_TRUE(a->isAComboboxItem());
    a->setFlag(WFLAGS_TREEVIEWITEM_OPEN, true);
    EXPECT_FALSE(a->isTreeOpen());
    EXPECT_EQ(f.c->addItem(L"beta"), 1);
    EXPECT_EQ(f.c->getItemSelect(), 0);
    EXPECT_EQ(f.selectionEvents("C").size(), 1u);
}

TEST(combobox, reselectingRaisesNothingButAClickOnTheSelectedEntryRaisesBoth)
{
    comboFixture f;
    f.c->addItem(L"a");
    f.c->addItem(L"b");
    f.log.watch(f.c, "C");
    f.log.watch(f.c->getWidget(0), "A");
    f.log.watch(f.c->getWidget(1), "B");
    EXPECT_TRUE(f.c->setItemSelect(0, true));
    EXPECT_TRUE(f.selectionEvents("C").empty());
    EXPECT_TRUE(f.selectionEvents("A").empty());
    f.clickFace();
    EXPECT_TRUE(f.c->getDropList()->visible.cV());
    f.clickEntry(0);
    EXPECT_EQ(f.selectionEvents("A"), (std::vector<int>{EVENT_ITEM_DESELECT, EVENT_ITEM_SELECT}));
    EXPECT_EQ(f.selectionEvents("C"), std::vector<int>{EVENT_ITEM_SELECT});
    EXPECT_FALSE(f.c->getDropList()->visible.cV());
    f.log.entries.clear();
    EXPECT_TRUE(f.c->setItemSelect(L"b", true));
    EXPECT_EQ(f.selectionEvents("A"), std::vector<int>{EVENT_ITEM_DESELECT});
    EXPECT_EQ(f.selectionEvents("B"), std::vector<int>{EVENT_ITEM_SELECT});
    EXPECT_EQ(f.c->getItemSelect(), 1);
}

TEST(combobox, twentyEntriesOpenAtHalfHeightAndWiderForTheScrollBar)
{
    comboFixture f;
    f.c->setRect2D(10, 250, 32, 20);
    f.c->getDropList()->getMargin() = MATH::point4<float>(5, 5, 5, 5);
    f.fillSquares(20);
    EXPECT_FLOAT_EQ(f.c->getDropList()->computeSlavesHeight() + 10.0f, 410.0f);
    f.c->open();
    widgetgroup* list = f.c->getDropList();
    EXPECT_TRUE(list->visible.cV());
    EXPECT_EQ(f.openPopup(), list);
    EXPECT_FLOAT_EQ(list->getHeight(), 205.0f);
    EXPECT_FLOAT_EQ(list->getWidth(), 20.0f + 10.0f + 21.0f);
    EXPECT_FLOAT_EQ(list->getPositionY(), 250.0f - 205.0f);
    EXPECT_FLOAT_EQ(list->getPositionX(), 10.0f);
    f.clickFace();
    EXPECT_FALSE(list->visible.cV());
}

TEST(combobox, withoutRoomBelowTheListTakesTheLargerSide)
{
    struct placement
    {
        float comboY;
        float height;
        bool above;
    };
    // 205 high in full: above a combo at 10, all of the room below one at 150 (more than above).
    const placement CASES[] = {{10, 205, true}, {150, 150, false}};
    for (const placement& p : CASES)
    {
        SCOPED_TRACE(p.comboY);
        comboFixture f;
        f.c->setRect2D(0, p.comboY, 100, 20);
        f.c->getDropList()->getMargin() = MATH::point4<float>(5, 5, 5, 5);
        f.fillSquares(20);
        f.c->open();
        EXPECT_FLOAT_EQ(f.c->getDropList()->getHeight(), p.height);
        EXPECT_FLOAT_EQ(f.c->getDropList()->getPositionY(), p.above ? p.comboY + f.c->getHeight() : 0.0f);
        EXPECT_FLOAT_EQ(f.c->getDropList()->getWidth(), 100.0f);
    }
}

TEST(combobox, openingClosesAnotherPopupUnlessInsideItOrInsideAMenu)
{
    comboFixture f;
    f.c->addItem(L"a");
    widget* other = f.h.widgetAt("OTHER", 0, 0, 50, 50);
    f.openPopup() = other;
    f.c->open();
    EXPECT_FALSE(other->visible.cV());
    EXPECT_EQ(f.openPopup(), f.c->getDropList());
    f.c->close();

    widget* menuLike = f.gui().addWidget("MENU", new menuStandIn(&f.h.win));
    ASSERT_NE(menuLike, nullptr);
    f.c->connect(menuLike, true);
    f.openPopup() = menuLike;
    f.c->open();
    EXPECT_TRUE(menuLike->visible.cV());
    EXPECT_EQ(f.openPopup(), menuLike);
    EXPECT_TRUE(f.c->getDropList()->visible.cV());
}

TEST(combobox, clearingOrANullSelectionLeavesAnEmptyFace)
{
    comboFixture f;
    f.c->addItem(L"a");
    f.c->addItem(L"b");
    EXPECT_FALSE(f.c->setItemSelect(static_cast<widget*>(nullptr), true));
    EXPECT_EQ(f.c->getItemSelect(), -1);
    EXPECT_EQ(f.c->getFaceLabel()->getCaption(), L"");
    f.c->setItemSelect(1, false);
    EXPECT_TRUE(f.c->clear());
    EXPECT_EQ(f.c->getItemSelect(), -1);
    EXPECT_EQ(f.c->getWidgetsCount(), 0);
    EXPECT_EQ(f.c->getFaceLabel()->getCaption(), L"");
}

TEST(combobox, removingAnEntrySelectsTheFirst)
{
    comboFixture f;
    f.c->addItem(L"a");
    f.c->addItem(L"b");
    f.c->addItem(L"c");
    f.c->setItemSelect(2, false);
    item* c = f.c->getItemAtIndex(2);
    EXPECT_TRUE(f.c->removeWidget(2));
    EXPECT_EQ(c->getItemOf(), nullptr);
    EXPECT_EQ(c->getRedirect(), nullptr);
    EXPECT_EQ(f.c->getItemSelect(), 0);
    EXPECT_EQ(f.c->getItemCaptionSelect(), L"a");
}

TEST(combobox, destroyingItErasesItsListAndLeavesTheEntriesWithoutOwner)
{
    comboFixture f;
    f.c->addItem(L"a");
    f.c->addItem(L"b");
    f.c->open();
    const std::string listId = f.c->getDropList()->getId();
    item* a = f.c->getItemAtIndex(0);
    const std::string entryId = a->getId();
    EXPECT_TRUE(f.gui().erase("C"));
    EXPECT_EQ(f.gui().getWidgetgroup(listId), nullptr);
    EXPECT_EQ(f.openPopup(), nullptr);
    item* still = f.gui().getItem(entryId);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->getItemOf(), nullptr);
    for (int i = 0; i < 100 && !f.gui().getPendingErase().empty(); ++i)
        f.gui().render();
    EXPECT_EQ(f.gui().getItem(entryId), nullptr);
}

TEST(combobox, aDestroyedListLeavesTheComboWithoutEntries)
{
    comboFixture f;
    f.c->addItem(L"a");
    EXPECT_TRUE(f.gui().erase(f.c->getDropList()->getId()));
    EXPECT_EQ(f.c->getDropList(), nullptr);
    for (int i = 0; i < 100 && !f.gui().getPendingErase().empty(); ++i)
        f.gui().render();
    EXPECT_EQ(f.c->getWidgetsCount(), 0);
    EXPECT_EQ(f.c->addItem(L"b"), -1);
    f.c->open();
    f.c->refresh();
}

} // namespace
