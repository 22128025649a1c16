#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

// A class of its own that keeps a plain pointer without taking it through hold, as application classes
// may: it must still hear of the destruction.
class watcher : public widget
{
public:
    explicit watcher(SYSTEM::winBase* w) : widget(w) {}
    widget* watched = nullptr;

protected:
    void forgetReferencesTo(widget* gone) override
    {
        widget::forgetReferencesTo(gone);
        forgetAmong(gone, watched);
    }
};

// Derived from a class that takes its pointers through hold, without saying so for itself.
class derivedItem : public item
{
public:
    explicit derivedItem(SYSTEM::winBase* w) : item(w) {}
    widget* extra = nullptr;

protected:
    void forgetReferencesTo(widget* gone) override
    {
        item::forgetReferencesTo(gone);
        forgetAmong(gone, extra);
    }
};

TEST(widgetHold, classesThatDoNotHoldThroughHoldHearOfEveryDestruction)
{
    roveze_test::guiHarness h;
    auto* w = static_cast<watcher*>(h.gui().addWidget("WATCHER", new watcher(&h.win)));
    auto* d = static_cast<derivedItem*>(h.gui().addWidget("DERIVED", new derivedItem(&h.win)));
    ASSERT_TRUE(w && d);
    w->watched = h.widgetAt("A", 0, 0, 10, 10);
    d->extra = h.widgetAt("B", 0, 0, 10, 10);
    ASSERT_TRUE(h.gui().erase("A"));
    ASSERT_TRUE(h.gui().erase("B"));
    EXPECT_EQ(w->watched, nullptr);
    EXPECT_EQ(d->extra, nullptr);
}

TEST(widgetHold, heldPointersOfEveryKindAreDroppedWhenTheirWidgetGoes)
{
    roveze_test::guiHarness h;
    item* parent = h.gui().addItem("PARENT");
    item* first = h.gui().addItem("FIRST");
    item* moved = h.gui().addItem("MOVED");
    widget* target = h.widgetAt("TARGET", 0, 0, 10, 10);
    widget* follower = h.widgetAt("FOLLOWER", 0, 0, 10, 10);
    parent->appendChildItem(first);
    // Placed among the children without being appended.
    ASSERT_TRUE(parent->moveChildItemBefore(moved, first));
    follower->setRedirect(target);
    for (int i = 0; i < 100; ++i)
        parent->setItemOf(target);
    ASSERT_EQ(parent->getItemCount(), 2u);
    ASSERT_TRUE(h.gui().erase("MOVED"));
    ASSERT_TRUE(h.gui().erase("TARGET"));
    EXPECT_EQ(parent->getItemCount(), 1u);
    EXPECT_EQ(parent->getChildItemAtIndex(0), first);
    EXPECT_EQ(follower->getRedirect(), nullptr);
    EXPECT_EQ(parent->getItemOf(), nullptr);
    ASSERT_TRUE(h.gui().erase("PARENT"));
    EXPECT_EQ(first->getParentItem(), nullptr);
}

} // namespace
