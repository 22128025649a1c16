#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/listwidget.h"
#include "engine/gui/separator.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

// The interface over the children of a plain widget.
struct plainList : listwidget
{
    explicit plainList(widget* owner) { listOwner = owner; }
};

struct listFixture
{
    roveze_test::guiHarness h;
    widget* owner = h.widgetAt("OWNER", 0, 0, 200, 200);
    plainList list{owner};
    guiController& gui() { return h.gui(); }
    item* newItem(const std::wstring& caption)
    {
        item* it = gui().addItem();
        it->setCaptionAutosize(caption, false);
        return it;
    }
};

std::vector<std::wstring> childCaptions(const item& parent)
{
    std::vector<std::wstring> out;
    for (unsigned i = 0; i < parent.getItemCount(); ++i)
        out.push_back(parent.getChildItemAtIndex(i)->getCaptionLabel()->getCaption());
    return out;
}

TEST(listwidget, entryIndicesCountEveryChildAndItemIndicesOnlyItems)
{
    listFixture f;
    separator* sep = f.gui().addSeparator("SEP");
    sep->connect(f.owner, true);
    EXPECT_EQ(f.list.addItem(L"first"), 1);
    EXPECT_EQ(f.list.addItem(L"second"), 2);

    EXPECT_EQ(f.list.getWidgetsCount(), 3);
    EXPECT_EQ(f.list.getItemCount(), 2);
    EXPECT_EQ(f.list.getWidget(0), sep);
    ASSERT_NE(f.list.getItemAtIndex(0), nullptr);
    EXPECT_EQ(f.list.getItemAtIndex(0)->getCaption(), L"first");
    EXPECT_EQ(f.list.getItemAtIndex(0), f.list.getWidget(1));
    EXPECT_EQ(f.list.getIndexOfItem(f.list.getItemAtIndex(1)), 1);
    EXPECT_EQ(f.list.getItemAtIndex(2), nullptr);
    // Item-only operations refuse the separator.
    EXPECT_EQ(f.list.getItemIcon(0), "");
    EXPECT_EQ(f.list.getItemSizeIcon(0), -1);
    EXPECT_FALSE(f.list.setItemIcon(0, std::string("X")));
}

TEST(listwidget, indicesThatNameNoEntryGiveTheEmptyAnswers)
{
    listFixture f;
    f.list.addItem(L"only");
    for (int index : {-1, 1, 1000})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(f.list.getWidget(index), nullptr);
        EXPECT_EQ(f.list.getWidgetCaption(index), L"");
        EXPECT_EQ(f.list.getWidgetToolTip(index), L"");
        EXPECT_EQ(f.list.getWidgetIdFont(index), "");
        EXPECT_EQ(f.list.getWidgetUserString(index), L"");
        EXPECT_EQ(f.list.getWidgetUserPointer(index), nullptr);
        EXPECT_EQ(f.list.getWidgetUserFlags(index).getMask(), 0);
        EXPECT_FALSE(f.list.isWidgetEnabled(index));
        EXPECT_FALSE(f.list.isWidgetVisible(index));
        EXPECT_FALSE(f.list.setWidgetCaption(index, std::wstring(L"x")));
        EXPECT_FALSE(f.list.setWidgetEnabled(index, true));
        EXPECT_FALSE(f.list.setWidgetUserString(index, L"x"));
        EXPECT_EQ(f.list.getItemSizeIcon(index), -1);
    }
}

TEST(listwidget, aCaptionAddsAnEnabledItemWithTheNullIcon)
{
    listFixture f;
    ASSERT_EQ(f.list.addItem(L"entry"), 0);
    item* it = f.list.getItemAtIndex(0);
    ASSERT_NE(it, nullptr);
    EXPECT_TRUE(it->enabled.cV());
    EXPECT_EQ(it->getItemIcon(), "GUI_NULL_ICON");
    EXPECT_EQ(it->getItemSizeIcon(), 16);
    EXPECT_EQ(it->getCaption(), L"entry");
    EXPECT_FALSE(it->hasFlag(WFLAGS_RAISABLE));
    EXPECT_EQ(it->getParent(), f.owner);
}

TEST(listwidget, theCaptionSearchFindsTheFirstExactMatchAndNeverAnId)
{
    listFixture f;
    f.list.addItem(L"Alpha");
    f.list.addItem(L"beta");
    f.list.addItem(L"Alpha");
    const std::string id = f.list.getWidget(1)->getId();
    struct query
    {
        std::wstring caption;
        int index;
    };
    const query QUERIES[] = {{L"Alpha", 0}, {L"beta", 1}, {L"alpha", -1}, {L"Beta", -1}, {L"Alph", -1},
                             {std::wstring(id.begin(), id.end()), -1}};
    for (const query& q : QUERIES)
        EXPECT_EQ(f.list.getWidgetIndex(q.caption), q.index) << std::string(q.caption.begin(), q.caption.end());
}

TEST(listwidget, aRemovedEntryLivesOnDetachedAndCanComeBackAtTheEnd)
{
    listFixture f;
    f.list.addItem(L"a");
    f.list.addItem(L"b");
    item* a = f.list.getItemAtIndex(0);
    a->setItemOf(f.owner);
    EXPECT_TRUE(f.list.removeWidget(L"a"));
    EXPECT_EQ(f.list.getWidgetsCount(), 1);
    EXPECT_NE(a->getParent(), f.owner);
    EXPECT_EQ(a->getItemOf(), nullptr);
    EXPECT_TRUE(a->hasFlag(WFLAGS_RAISABLE));
    EXPECT_EQ(f.gui().getItem(a->getId()), a);
    EXPECT_EQ(f.list.addItem(a, true), 1);
    EXPECT_EQ(f.list.getWidget(1), a);
}

TEST(listwidget, aDeletedEntryIsErasedByALaterRender)
{
    listFixture f;
    f.list.addItem(L"a");
    f.list.addItem(L"b");
    const std::string id = f.list.getWidget(0)->getId();
    EXPECT_TRUE(f.list.removeAndDeleteWidget(0));
    EXPECT_EQ(f.list.getWidgetsCount(), 1);
    EXPECT_NE(f.gui().getItem(id), nullptr);
    f.gui().render();
    EXPECT_EQ(f.gui().getItem(id), nullptr);
    EXPECT_TRUE(f.list.clear());
    EXPECT_EQ(f.list.getWidgetsCount(), 0);
    EXPECT_FALSE(f.list.removeAndDeleteWidget(nullptr));
}

TEST(item, sortingIsStableAndComparesCodeUnits)
{
    listFixture f;
    item* parent = f.newItem(L"parent");
    struct child
    {
        std::wstring caption;
        double tag;
    };
    const child CHILDREN[] = {{L"b", 1}, {L"B", 2}, {L"a", 3}, {L"ab", 4}, {L"a", 5}};
    for (const child& c : CHILDREN)
    {
        item* it = f.newItem(c.caption);
        it->userDouble = c.tag;
        parent->appendChildItem(it);
    }
    auto tags = [&] {
        std::vector<double> out;
        for (unsigned i = 0; i < parent->getItemCount(); ++i)
            out.push_back(parent->getChildItemAtIndex(i)->userDouble);
        return out;
    };
    parent->sortChildsByCaptionAscending(false);
    EXPECT_EQ(childCaptions(*parent), (std::vector<std::wstring>{L"B", L"a", L"a", L"ab", L"b"}));
    EXPECT_EQ(tags(), (std::vector<double>{2, 3, 5, 4, 1}));
    parent->sortChildsByCaptionDescending(false);
    EXPECT_EQ(tags(), (std::vector<double>{1, 4, 3, 5, 2}));
    parent->sortChildsByUserDoubleAscending(false);
    EXPECT_EQ(tags(), (std::vector<double>{1, 2, 3, 4, 5}));
}

TEST(item, deepSortingReachesGrandchildren)
{
    listFixture f;
    item* root = f.newItem(L"root");
    item* inner = f.newItem(L"inner");
    root->appendChildItem(inner);
    for (const wchar_t* c : {L"z", L"y", L"x"})
        inner->appendChildItem(f.newItem(c));
    root->sortChildsByCaptionAscending(false);
    EXPECT_EQ(childCaptions(*inner), (std::vector<std::wstring>{L"z", L"y", L"x"}));
    root->sortChildsByCaptionAscending(true);
    EXPECT_EQ(childCaptions(*inner), (std::vector<std::wstring>{L"x", L"y", L"z"}));
    EXPECT_TRUE(root->isMyItemChild(inner->getChildItemAtIndex(0)));
    EXPECT_FALSE(inner->isMyItemChild(root));
}

TEST(item, movingAChildRebuildsTheOrderAroundTheReference)
{
    listFixture f;
    item* parent = f.newItem(L"p");
    item* a = f.newItem(L"a");
    item* b = f.newItem(L"b");
    item* c = f.newItem(L"c");
    item* stranger = f.newItem(L"s");
    for (item* it : {a, b, c})
        parent->appendChildItem(it);
    EXPECT_FALSE(parent->moveChildItemBefore(a, a));
    EXPECT_FALSE(parent->moveChildItemAfter(a, stranger));
    EXPECT_EQ(childCaptions(*parent), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_TRUE(parent->moveChildItemAfter(a, c));
    EXPECT_EQ(childCaptions(*parent), (std::vector<std::wstring>{L"b", L"c", L"a"}));
    EXPECT_TRUE(parent->moveChildItemBefore(c, b));
    EXPECT_EQ(childCaptions(*parent), (std::vector<std::wstring>{L"c", L"b", L"a"}));
    EXPECT_TRUE(parent->moveChildItemBefore(stranger, a));
    EXPECT_EQ(childCaptions(*parent), (std::vector<std::wstring>{L"c", L"b", L"s", L"a"}));
}

TEST(item, forcedHighlightKeepsTheSelectionUntilReleased)
{
    listFixture f;
    item* it = f.newItem(L"x");
    it->setItemForceHighlighted(true);
    EXPECT_TRUE(it->isSelected());
    EXPECT_TRUE(it->getCaptionLabel()->hasFlag(WFLAGS_FORCE_HIGHLIGHTED));
    it->setItemDeSelect();
    EXPECT_TRUE(it->isSelected());
    it->setItemForceHighlighted(false);
    EXPECT_FALSE(it->isSelected());
    EXPECT_FALSE(it->hasFlag(WFLAGS_FORCE_HIGHLIGHTED));
    EXPECT_FALSE(it->getCaptionLabel()->hasFlag(WFLAGS_FORCE_HIGHLIGHTED));
}

TEST(item, theTreeStateCountsOnlyInsideATreeView)
{
    listFixture f;
    item* it = f.newItem(L"x");
    widget* other = f.h.widgetAt("OTHER", 0, 0, 10, 10);
    it->setItemOf(other);
    it->setFlag(WFLAGS_TREEVIEWITEM_OPEN, true);
    EXPECT_FALSE(it->isTreeOpen());
    EXPECT_FALSE(it->isTreeClose());
    it->setTreeClose();
    EXPECT_TRUE(it->hasFlag(WFLAGS_TREEVIEWITEM_OPEN));
}

TEST(item, theCheckBoxTogglesAndShowsItsCells)
{
    listFixture f;
    item* it = f.newItem(L"x");
    panel* box = it->getCheckIcon();
    EXPECT_FALSE(box->visible.cV());
    it->setCheckable(true);
    EXPECT_TRUE(box->visible.cV());
    using cell = std::pair<float, float>;
    auto shown = [&] { return cell{box->getUvOrigin()[0], box->getUvOrigin()[1]}; };
    auto send = [&](SYSTEM::INPUT::EVENT_TYPE t) {
        SYSTEM::INPUT::inputEvent e(t, box, nullptr, 0, 0, 0, 0, 0);
        box->invokeDelegate(t, &e);
    };
    send(SYSTEM::INPUT::EVENT_MOUSE_MOVE_ENTER);
    EXPECT_EQ(shown(), (cell{16, 16}));
    send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK);
    EXPECT_TRUE(it->checked.cV());
    EXPECT_EQ(shown(), (cell{48, 16}));
    send(SYSTEM::INPUT::EVENT_MOUSE_MOVE_LEAVE);
    EXPECT_EQ(shown(), (cell{32, 16}));
}

TEST(item, itsNaturalSizeHoldsIconGapAndCaption)
{
    listFixture f;
    item* it = f.newItem(L"abc");
    const CORE::fontPointer font = it->getText().getSharedResource();
    ASSERT_TRUE(font);
    int w = 0, h = 0;
    ASSERT_TRUE(font->getTextWidthHeight(it->getText().getCaption(), w, h));
    EXPECT_FLOAT_EQ(it->getWidth(), 16.0f + 5.0f + w);
    EXPECT_FLOAT_EQ(it->getHeight(), std::max(16.0f, float(h)));
    it->setCheckable(true);
    it->setFlag(WFLAGS_CLASS_DIRTY, true);
    EXPECT_FLOAT_EQ(it->getWidth(), 16.0f + 21.0f + 5.0f + w);
}

} // namespace
