#include "engine/gui/button.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/widgetgroup.h"
#include "tests/support/eventLog.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;

namespace
{

struct groupFixture
{
    roveze_test::eventLog log;
    roveze_test::guiHarness h;
    buttongroup* g = h.gui().addButtongroup("G");
    guiController& gui() { return h.gui(); }
    void click(widget* w)
    {
        inputEvent e(EVENT_MOUSE_LEFT_CLICK, w, nullptr, 0, 0, 0, 0, 0);
        w->invokeDelegate(EVENT_MOUSE_LEFT_CLICK, &e);
    }
    // The selection events in the order they were raised, with who raised them.
    std::vector<std::pair<std::string, int>> selections() const
    {
        std::vector<std::pair<std::string, int>> out;
        for (const roveze_test::loggedEvent& e : log.entries)
            if (e.type == EVENT_ITEM_SELECT || e.type == EVENT_ITEM_DESELECT)
                out.push_back({e.widget, e.type});
        return out;
    }
};

using raised = std::vector<std::pair<std::string, int>>;

TEST(buttongroup, theFaceRaisesTheSelectionAgainOnlyWhenThereIsOne)
{
    groupFixture f;
    ASSERT_NE(f.g, nullptr);
    EXPECT_EQ(f.gui().getButtongroup("G"), f.g);
    f.log.watch(f.g, "G");
    f.click(f.g->getFaceButton());
    EXPECT_TRUE(f.selections().empty());
    EXPECT_EQ(f.g->addItem(widget::GUI_SEARCH_ICON, L"search", 16, true), 0);
    EXPECT_EQ(f.g->getItemSelect(), 0);
    f.log.watch(f.g->getWidget(0), "E");
    f.log.entries.clear();
    f.click(f.g->getFaceButton());
    EXPECT_EQ(f.selections(), (raised{{"E", EVENT_ITEM_DESELECT}, {"G", EVENT_ITEM_SELECT}, {"E", EVENT_ITEM_DESELECT}}));
    EXPECT_EQ(f.g->getItemSelect(), 0);
    EXPECT_EQ(f.g->getFaceButton()->getCaption(), L"search");
    EXPECT_EQ(f.g->getFaceButton()->getIcon(), "GUI_SEARCH_ICON");
}

TEST(buttongroup, anEntryClickSelectsWithOrWithoutNotification)
{
    for (bool notify : {true, false})
    {
        SCOPED_TRACE(notify);
        groupFixture f;
        f.g->addItem(L"a");
        f.g->addItem(L"b");
        f.g->notifyOnClick.setValue(notify);
        f.log.watch(f.g, "G");
        f.click(f.g->getArrowButton());
        EXPECT_TRUE(f.g->getDropList()->visible.cV());
        f.click(f.g->getWidget(1));
        EXPECT_FALSE(f.g->getDropList()->visible.cV());
        EXPECT_EQ(f.g->getItemSelect(), 1);
        EXPECT_EQ(f.g->getFaceItem()->getCaption(), L"b");
        EXPECT_EQ(f.selections().size(), notify ? 1u : 0u);
    }
}

TEST(buttongroup, anEntryWithoutIconShowsTheEmptyFace)
{
    groupFixture f;
    f.g->addItem(L"a");
    widget* plain = f.h.widgetAt("PLAIN", 0, 0, 10, 10, f.g->getListOwner());
    ASSERT_EQ(f.g->getWidgetIndex(plain), 1);
    f.g->setItemSelect(1, false);
    EXPECT_EQ(f.g->getFaceButton()->getIcon(), "GUI_NULL_ICON");
    EXPECT_EQ(f.g->getFaceButton()->getCaption(), L"");
    f.g->enabled.setValue(false);
    EXPECT_FALSE(f.g->getFaceButton()->enabled.cV());
}

TEST(buttongroup, theFacesFollowTheSelectedEntryAndTheArrowsTheGroup)
{
    groupFixture f;
    f.g->addItem(L"a");
    f.g->addItem(L"b");
    f.g->setItemSelect(1, false);
    f.g->setWidgetEnabled(1, false);
    EXPECT_FALSE(f.g->getFaceButton()->enabled.cV());
    EXPECT_FALSE(f.g->getFaceItem()->enabled.cV());
    EXPECT_TRUE(f.g->getArrowButton()->enabled.cV());
    f.g->enabled.setValue(false);
    EXPECT_FALSE(f.g->getArrowButton()->enabled.cV());
    EXPECT_FALSE(f.g->getArrowItem()->enabled.cV());
    EXPECT_FALSE(f.g->getDropList()->enabled.cV());
}

TEST(buttongroup, theItemLookSwapsThePartsAndKeepsTheSelection)
{
    groupFixture f;
    f.g->addItem(L"a");
    for (bool asItem : {true, false})
    {
        f.g->setSkinAsItem(asItem);
        EXPECT_EQ(f.g->getFaceButton()->visible.cV(), !asItem);
        EXPECT_EQ(f.g->getArrowButton()->visible.cV(), !asItem);
        EXPECT_EQ(f.g->getFaceItem()->visible.cV(), asItem);
        EXPECT_EQ(f.g->getArrowItem()->visible.cV(), asItem);
        EXPECT_EQ(f.g->getItemSelect(), 0);
    }
}

TEST(buttongroup, destroyingItErasesItsListWhileTheEntriesStillExist)
{
    groupFixture f;
    f.g->addItem(L"a");
    f.g->addItem(L"b");
    f.click(f.g->getArrowButton());
    const std::string listId = f.g->getDropList()->getId();
    const std::string entryId = f.g->getWidget(0)->getId();
    EXPECT_TRUE(f.gui().erase("G"));
    EXPECT_EQ(f.gui().getWidgetgroup(listId), nullptr);
    EXPECT_EQ(f.gui().getInputSchedule().openPopupWidget, nullptr);
    item* still = f.gui().getItem(entryId);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->getItemOf(), nullptr);
    for (int i = 0; i < 100 && !f.gui().getPendingErase().empty(); ++i)
        f.gui().render();
    EXPECT_EQ(f.gui().getItem(entryId), nullptr);
}

} // namespace
