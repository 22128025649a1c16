#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/menu.h"
#include "engine/gui/panel.h"
#include "engine/gui/widgetgroup.h"
#include "engine/io/xmlDocument.h"
#include "engine/system/updateContext.h"
#include "tests/support/eventLog.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;

namespace
{

// The sub-menu delay driven by the test: the first start ticks at once, every later start one delay
// after it; the clock stops itself after each tick, as the menu's tick thread does.
struct fakeClock : menu::subMenuClock
{
    long* now;
    std::vector<fakeClock*>* listed;
    long dueAt = 0;
    bool running = false;
    bool started = false;
    fakeClock(long* clockNow, std::vector<fakeClock*>* list) : now(clockNow), listed(list) { list->push_back(this); }
    ~fakeClock() override { listed->erase(std::find(listed->begin(), listed->end(), this)); }
    void start() override
    {
        running = true;
        dueAt = started ? *now + 1000 : *now;
        started = true;
        fire();
    }
    void stop() override { running = false; }
    bool isStopped() const override { return !running; }
    void fire()
    {
        if (running && *now >= dueAt)
        {
            tick();
            stop();
        }
    }
};

struct menuFixture
{
    roveze_test::eventLog log;
    // Before the harness: the menus' clocks leave the list when the harness destroys them.
    long now = 0;
    std::vector<fakeClock*> clocks;
    roveze_test::guiHarness h{400, 300};
    guiController& gui() { return h.gui(); }
    widget*& openPopup() { return gui().getInputSchedule().openPopupWidget; }

    menu* make(const std::string& name)
    {
        menu* m = gui().addMenu(name);
        m->setSubMenuClock(std::make_unique<fakeClock>(&now, &clocks));
        return m;
    }
    // Entries 16 high: an icon of 16 and no caption unless given.
    item* entry(menu* m, const std::wstring& caption = L"")
    {
        item* it = gui().addItem();
        it->setItemSizeIcon(16);
        it->setCaptionAutosize(caption, false);
        m->addItem(it, true);
        return it;
    }
    item* subEntry(menu* m, menu* sub)
    {
        item* it = gui().addItem();
        it->setCaptionAutosize(L"more", false);
        EXPECT_GE(m->addSubMenu(it, sub), 0);
        return it;
    }
    void send(widget* w, EVENT_TYPE type)
    {
        inputEvent e(type, w, nullptr, 0, 0, 0, 0, 0);
        w->invokeDelegate(type, &e);
    }
    void queue(EVENT_TYPE type, widget* target, float x, float y)
    {
        h.win.getInputContext()->events.emplace_back(
            type, SYSTEM::sharedPointer<inputEvent>(new inputEvent(type, target, nullptr, x, y, 0, 0, 0)));
    }
    // Time passes on the fake clocks and one GUI update runs that many milliseconds after the last.
    void advance(long ms)
    {
        now += ms;
        for (fakeClock* c : std::vector<fakeClock*>(clocks))
            c->fire();
        h.win.getUpdateContext()->updateElapsedTime.setValue(static_cast<unsigned>(ms));
        gui().update();
    }
};

TEST(menu, sizeFollowsTheEntriesAndAnEmptyMenuKeepsItsSize)
{
    menuFixture f;
    menu* m = f.make("M");
    m->setSize(77, 33);
    m->show(10, 10);
    EXPECT_FLOAT_EQ(m->getWidth(), 77.0f);
    EXPECT_FLOAT_EQ(m->getHeight(), 33.0f);
    for (int n = 1; n <= 3; ++n)
    {
        f.entry(m);
        EXPECT_FLOAT_EQ(m->getHeight(), 2.0f + n * 18.0f + 10.0f) << n << " entries";
    }
    EXPECT_EQ(m->getClass(), WC_MENU);
    EXPECT_EQ(f.gui().getMenu("M"), m);
    EXPECT_EQ(f.gui().getMenu("NOPE"), nullptr);
}

TEST(menu, showKeepsTheMenuInsideTheWindow)
{
    struct placement
    {
        const char* title;
        float x, y, entries;
        float expectedX, expectedY;
    };
    // The window is 400 x 300; a menu of one entry is 30 high, of 20 entries 372 (taller than the window).
    const placement cases[] = {
        {"fits", 10, 10, 1, 10, 10},
        {"too close to the right edge: left of the point", 390, 10, 1, -1, 10},
        {"too close to the top: below the point", 10, 290, 1, 10, 260},
        {"taller than the window: shifted, not centred", 10, 100, 20, 10, -272},
    };
    for (const placement& c : cases)
    {
        menuFixture f;
        menu* m = f.make("M");
        for (int i = 0; i < c.entries; ++i)
            f.entry(m);
        m->show(c.x, c.y);
        const float expectedX = c.expectedX < 0 ? c.x - m->getWidth() : c.expectedX;
        EXPECT_FLOAT_EQ(m->getPositionX(), expectedX) << c.title;
        EXPECT_FLOAT_EQ(m->getPositionY(), c.expectedY) << c.title;
        EXPECT_TRUE(m->visible.cV()) << c.title;
    }
    // A menu taller than the space above and below the point, but not than the window, is centred.
    menuFixture f;
    menu* m = f.make("M");
    for (int i = 0; i < 12; ++i)
        f.entry(m);
    ASSERT_LT(m->getHeight(), 300.0f);
    m->show(10, 150);
    EXPECT_FLOAT_EQ(m->getPositionY(), (300.0f - m->getHeight()) * 0.5f);
}

TEST(menu, showingRaisesEventFortyOneAndTakesTheOpenPopupUnlessRelated)
{
    menuFixture f;
    menu* root = f.make("ROOT");
    menu* sub = f.make("SUB");
    menu* other = f.make("OTHER");
    f.entry(sub);
    f.entry(other);
    f.subEntry(root, sub);
    f.log.watch(root, "ROOT");
    root->show(10, 100);
    const std::vector<int> shown = f.log.typesOf("ROOT");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), EVENT_MENU_BEFORE_SHOW), 1);
    EXPECT_EQ(f.openPopup(), root);
    EXPECT_TRUE(root->isMyMenu(sub));
    EXPECT_FALSE(sub->isMyMenu(root));
    EXPECT_EQ(root->getSubMenusCount(), 1u);

    sub->show(100, 100);
    EXPECT_TRUE(root->visible.cV());
    EXPECT_EQ(f.openPopup(), root);
    other->show(200, 100);
    EXPECT_FALSE(root->visible.cV());
    EXPECT_EQ(f.openPopup(), other);
}

TEST(menu, subMenuOpensAtOnceTheFirstTimeAndOneSecondAfterLaterHovers)
{
    menuFixture f;
    menu* root = f.make("ROOT");
    menu* first = f.make("FIRST");
    menu* second = f.make("SECOND");
    f.entry(first);
    f.entry(second);
    item* a = f.subEntry(root, first);
    item* b = f.subEntry(root, second);
    first->close();
    second->close();
    root->show(10, 200);
    f.advance(40);

    f.send(a, EVENT_MOUSE_MOVE_ENTER);
    EXPECT_TRUE(root->isSubMenuPending());
    EXPECT_FALSE(first->visible.cV());
    f.advance(40);
    EXPECT_TRUE(first->visible.cV());
    EXPECT_EQ(first->getActivatedFrom(), a);
    // The sub-menu's lower edge at the entry's upper edge, to the right of the menu.
    EXPECT_FLOAT_EQ(first->getPositionX(), a->getAbsolutePos().x + a->getWidth() + root->getMargin().y);
    EXPECT_FLOAT_EQ(first->getPositionY(), a->getAbsolutePos().y + a->getHeight());

    f.send(a, EVENT_MOUSE_MOVE_LEAVE);
    f.send(b, EVENT_MOUSE_MOVE_ENTER);
    f.advance(999);
    EXPECT_FALSE(second->visible.cV());
    EXPECT_TRUE(first->visible.cV());
    f.advance(1);
    f.advance(1);
    EXPECT_TRUE(second->visible.cV());
    EXPECT_FALSE(first->visible.cV());
    EXPECT_TRUE(root->visible.cV());

    // Leaving the entry before the delay ends opens nothing; the flag waits for the next hover.
    second->close();
    f.send(a, EVENT_MOUSE_MOVE_ENTER);
    f.send(a, EVENT_MOUSE_MOVE_LEAVE);
    f.advance(1000);
    f.advance(40);
    EXPECT_FALSE(first->visible.cV());
    EXPECT_TRUE(root->isSubMenuPending());
    f.send(a, EVENT_MOUSE_MOVE_ENTER);
    f.advance(40);
    EXPECT_TRUE(first->visible.cV());
}

TEST(menu, subMenuFlipsToTheLeftAtTheRightEdge)
{
    menuFixture f;
    menu* root = f.make("ROOT");
    menu* sub = f.make("SUB");
    for (const wchar_t* c : {L"one", L"two"})
        f.entry(sub, c);
    item* a = f.subEntry(root, sub);
    sub->close();
    root->show(400 - root->getWidth() - 2, 200);
    f.send(a, EVENT_MOUSE_MOVE_ENTER);
    f.advance(40);
    ASSERT_TRUE(sub->visible.cV());
    EXPECT_FLOAT_EQ(sub->getPositionX(), a->getAbsolutePos().x - sub->getWidth() - root->getMargin().x);
    EXPECT_LE(sub->getPositionX() + sub->getWidth(), a->getAbsolutePos().x);
}

TEST(menu, aChainTheMouseLeftClosesFourSecondsLaterUnlessTheMouseComesBack)
{
    menuFixture f;
    menu* root = f.make("ROOT");
    menu* sub = f.make("SUB");
    f.entry(sub);
    item* a = f.subEntry(root, sub);
    sub->setSticky(a);
    root->show(10, 200);
    f.send(a, EVENT_MOUSE_MOVE_ENTER);
    f.advance(40);
    ASSERT_TRUE(sub->visible.cV());

    f.send(sub, EVENT_MOUSE_MOVE_LEAVE);
    EXPECT_TRUE(sub->isStickyTimeEnabled());
    f.advance(3000);
    f.send(sub, EVENT_MOUSE_MOVE_ENTER);
    f.advance(3000);
    EXPECT_TRUE(sub->visible.cV());
    EXPECT_FALSE(sub->isStickyTimeEnabled());

    f.send(sub, EVENT_MOUSE_MOVE_LEAVE);
    f.advance(3999);
    EXPECT_TRUE(sub->visible.cV());
    EXPECT_EQ(sub->getStickyElapsed(), 3999u);
    f.advance(1);
    EXPECT_FALSE(sub->visible.cV());
    EXPECT_EQ(sub->getStickyElapsed(), 0u);

    // A menu bar stays after the countdown.
    sub->notClosable.setValue(true);
    sub->show(100, 100);
    f.send(sub, EVENT_MOUSE_MOVE_LEAVE);
    f.advance(4000);
    EXPECT_TRUE(sub->visible.cV());
    EXPECT_FALSE(sub->isStickyTimeEnabled());
}

TEST(menu, aPlainEntryClosesTheWholeChainAndTheApplicationDelegateStillRuns)
{
    menuFixture f;
    menu* root = f.make("ROOT");
    menu* sub = f.make("SUB");
    item* choice = f.entry(sub, L"choice");
    item* a = f.subEntry(root, sub);
    f.log.watch(choice, "CHOICE");
    root->show(10, 200);
    f.send(a, EVENT_MOUSE_MOVE_ENTER);
    f.advance(40);
    ASSERT_TRUE(sub->visible.cV());
    ASSERT_EQ(f.openPopup(), root);

    f.send(choice, EVENT_MOUSE_LEFT_CLICK);
    EXPECT_FALSE(sub->visible.cV());
    EXPECT_FALSE(root->visible.cV());
    EXPECT_EQ(f.openPopup(), nullptr);
    const std::vector<int> got = f.log.typesOf("CHOICE");
    EXPECT_EQ(std::count(got.begin(), got.end(), EVENT_MOUSE_LEFT_CLICK), 1);

    // A menu bar stays after a click on a plain entry.
    menu* bar = f.make("BAR");
    bar->notClosable.setValue(true);
    item* plain = f.entry(bar, L"plain");
    bar->show(0, 280);
    f.send(plain, EVENT_MOUSE_LEFT_CLICK);
    EXPECT_TRUE(bar->visible.cV());
}

TEST(menu, subMenuEntriesConvertBothWays)
{
    menuFixture f;
    menu* root = f.make("ROOT");
    menu* sub = f.make("SUB");
    item* plain = f.entry(root, L"plain");
    EXPECT_TRUE(plain->hasFlag(WFLAGS_MENU_ENTRY));
    EXPECT_TRUE(plain->isAMenuItem());
    const float plainWidth = plain->getWidth();

    EXPECT_FALSE(root->convertItemToSubmenu(plain, static_cast<menu*>(nullptr)));
    EXPECT_FALSE(root->convertItemToSubmenu(5, sub));
    EXPECT_FALSE(sub->convertItemToSubmenu(plain, sub)) << "an item of another menu";
    ASSERT_TRUE(root->convertItemToSubmenu(0, std::string("SUB")));
    EXPECT_TRUE(plain->hasFlag(WFLAGS_SUBMENU));
    EXPECT_FALSE(plain->hasFlag(WFLAGS_MENU_ENTRY));
    EXPECT_EQ(plain->getPopUpMenuPointer(), sub);
    EXPECT_EQ(plain->getPopUpMenu(), "SUB");
    EXPECT_FLOAT_EQ(plain->getWidth(), plainWidth + 21.0f) << "room for the arrow";
    const int before = f.gui().getWidgetsCount();

    EXPECT_FALSE(root->convertSubmenuToItem(5));
    ASSERT_TRUE(root->convertSubmenuToItem(plain));
    EXPECT_FALSE(plain->hasFlag(WFLAGS_SUBMENU));
    EXPECT_TRUE(plain->hasFlag(WFLAGS_MENU_ENTRY));
    EXPECT_EQ(plain->getPopUpMenuPointer(), nullptr);
    EXPECT_EQ(f.gui().getWidgetsCount(), before - 1) << "the arrow left the name table";
    EXPECT_FALSE(root->convertSubmenuToItem(plain));

    // A name that is no menu adds nothing.
    widget* notAMenu = f.h.widgetAt("PLAIN_WIDGET", 0, 0, 10, 10);
    ASSERT_NE(notAMenu, nullptr);
    item* extra = f.gui().addItem();
    EXPECT_EQ(root->addSubMenu(extra, std::string("PLAIN_WIDGET")), 0);
    EXPECT_EQ(root->getWidgetsCount(), 1);
    EXPECT_EQ(root->addSubMenu(std::string("GUI_NULL_ICON"), L"x", std::string("NOPE"), 16, true), 0)
        << "added, conversion failed";
    EXPECT_EQ(root->getWidgetsCount(), 2);
}

TEST(menu, destroyedSubMenuLeavesAPlainEntryAndNothingDangling)
{
    menuFixture f;
    menu* root = f.make("ROOT");
    menu* sub = f.make("SUB");
    f.entry(sub);
    item* a = f.subEntry(root, sub);
    f.send(a, EVENT_MOUSE_MOVE_ENTER);
    sub->setSticky(a);
    ASSERT_TRUE(f.gui().erase("SUB"));
    EXPECT_FALSE(a->hasFlag(WFLAGS_SUBMENU));
    EXPECT_TRUE(a->hasFlag(WFLAGS_MENU_ENTRY));
    EXPECT_EQ(a->getPopUpMenuPointer(), nullptr);
    root->show(10, 100);
    f.advance(40);
    f.send(a, EVENT_MOUSE_LEFT_CLICK);
    EXPECT_FALSE(root->visible.cV());

    // The entry goes first, then its menu.
    menu* other = f.make("OTHER");
    item* b = f.subEntry(root, other);
    other->setSticky(b);
    ASSERT_TRUE(f.gui().erase(b->getId()));
    other->show(10, 10);
    f.send(other, EVENT_MOUSE_MOVE_LEAVE);
    f.advance(5000);
    EXPECT_TRUE(f.gui().erase("ROOT"));
    EXPECT_TRUE(f.gui().erase("OTHER"));
}

TEST(menu, widgetPopUpMenusBindShowAtTheCornerAndClose)
{
    menuFixture f;
    menu* m = f.make("M");
    f.entry(m, L"x");
    m->close();
    widget* w = f.h.widgetAt("W", 100, 200, 40, 20);
    EXPECT_EQ(w->getPopUpMenu(), "");
    EXPECT_EQ(w->showPopUpMenu(10, 10), nullptr);
    EXPECT_FALSE(w->setPopUpMenu(static_cast<menu*>(nullptr), false));
    EXPECT_FALSE(w->setPopUpMenu(std::string("NOPE"), false));
    ASSERT_TRUE(w->setPopUpMenu(std::string("M"), true));
    EXPECT_FALSE(w->setPopUpMenu(std::string("W"), false)) << "not a menu: the binding stays";
    EXPECT_EQ(w->getPopUpMenu(), "M");

    // Shown at the widget's upper right corner, shifted back inside the window where needed.
    EXPECT_EQ(w->showPopUpMenu(10, 10), m);
    EXPECT_TRUE(m->visible.cV());
    EXPECT_EQ(m->getActivatedFrom(), w);
    EXPECT_FLOAT_EQ(m->getPositionX(), 140.0f);
    EXPECT_FLOAT_EQ(m->getPositionY(), 220.0f);
    widget* parent = f.h.widgetAt("P", 0, 0, 300, 300);
    w->connect(parent, true);
    parent->closePopUpMenu();
    EXPECT_FALSE(m->visible.cV());
    w->setFlag(WFLAGS_POPUP_AT_WIDGET, false);
    w->showPopUpMenu(10, 10);
    EXPECT_FLOAT_EQ(m->getPositionX(), 10.0f);
    w->removePopUpMenu();
    EXPECT_EQ(w->getPopUpMenuPointer(), nullptr);

    // An item binds its pop-up menu, or as a sub-menu entry its sub-menu; removing clears both.
    menu* owner = f.make("OWNER");
    item* plain = f.entry(owner, L"plain");
    ASSERT_TRUE(plain->setPopUpMenu(m, false));
    EXPECT_EQ(plain->getPopUpMenuPointer(), m);
    ASSERT_TRUE(owner->convertItemToSubmenu(plain, f.make("SUB")));
    EXPECT_EQ(plain->getPopUpMenu(), "SUB");
    plain->removePopUpMenu();
    EXPECT_EQ(plain->getPopUpMenuPointer(), nullptr);
    plain->setFlag(WFLAGS_SUBMENU, false);
    EXPECT_EQ(plain->getPopUpMenuPointer(), nullptr);

    // A destroyed menu is no one's pop-up menu any more.
    w->setPopUpMenu(m, false);
    f.gui().erase("M");
    EXPECT_EQ(w->getPopUpMenuPointer(), nullptr);
}

TEST(menu, rightClicksOpenAndReplaceThePopupAndTheSkipFlagSuppressesOne)
{
    menuFixture f;
    menu* m = f.make("M");
    menu* n = f.make("N");
    f.entry(m, L"m");
    f.entry(n, L"n");
    m->close();
    n->close();
    widget* a = f.h.widgetAt("A", 10, 10, 50, 50);
    widget* b = f.h.widgetAt("B", 100, 10, 50, 50);
    widget* part = f.h.widgetAt("PART", 0, 0, 10, 10, b);
    part->setRedirect(b);
    a->setPopUpMenu(m, false);
    b->setPopUpMenu(n, false);

    f.queue(EVENT_MOUSE_RIGHT_CLICK, a, 20, 30);
    f.gui().update();
    EXPECT_TRUE(m->visible.cV());
    EXPECT_EQ(f.openPopup(), m);
    EXPECT_FLOAT_EQ(m->getPositionX(), 20.0f);
    EXPECT_FLOAT_EQ(m->getPositionY(), 30.0f);

    // On a sub-widget the redirect chain finds the owner's menu.
    f.queue(EVENT_MOUSE_RIGHT_CLICK, part, 105, 15);
    f.gui().update();
    EXPECT_FALSE(m->visible.cV());
    EXPECT_TRUE(n->visible.cV());
    EXPECT_EQ(f.openPopup(), n);

    // The window background's menu.
    EXPECT_FALSE(f.gui().setPopUpMenu("NOPE"));
    ASSERT_TRUE(f.gui().setPopUpMenu("M"));
    f.queue(EVENT_MOUSE_RIGHT_CLICK, &f.h.desktop(), 300, 200);
    f.gui().update();
    EXPECT_TRUE(m->visible.cV());
    EXPECT_EQ(f.openPopup(), m);
    EXPECT_EQ(m->getActivatedFrom(), &f.h.desktop());
    f.gui().removePopUpMenu();
    EXPECT_EQ(f.h.desktop().getPopUpMenuPointer(), nullptr);
    m->close();

    n->close();
    a->setFlag(WFLAGS_SKIP_POPUP, true);
    f.queue(EVENT_MOUSE_RIGHT_CLICK, a, 20, 30);
    f.gui().update();
    EXPECT_FALSE(m->visible.cV());
    EXPECT_FALSE(a->hasFlag(WFLAGS_SKIP_POPUP));
    EXPECT_EQ(f.openPopup(), nullptr);
}

TEST(menu, aListInsideAMenuKeepsTheMenuOpen)
{
    menuFixture f;
    menu* m = f.make("M");
    f.entry(m, L"first");
    combobox* c = f.gui().addCombobox("C");
    c->addItem(L"a");
    c->addItem(L"b");
    ASSERT_TRUE(m->addWidget(std::string("C")));
    m->close();
    widget* owner = f.h.widgetAt("OWNER", 10, 10, 50, 50);
    owner->setPopUpMenu(m, false);
    f.queue(EVENT_MOUSE_RIGHT_CLICK, owner, 20, 30);
    f.gui().update();
    ASSERT_EQ(f.openPopup(), m);

    c->open();
    EXPECT_TRUE(c->getDropList()->visible.cV());
    EXPECT_EQ(f.openPopup(), m);
    // Pressing and clicking on an entry of the drop-down list (on its caption and on the item itself).
    item* b = c->getItemAtIndex(1);
    f.queue(EVENT_MOUSE_LEFT_DOWN, b->getCaptionLabel(), 0, 0);
    f.queue(EVENT_MOUSE_LEFT_DOWN, b, 0, 0);
    f.queue(EVENT_MOUSE_LEFT_CLICK, b, 0, 0);
    f.gui().update();
    EXPECT_TRUE(m->visible.cV());
    EXPECT_EQ(f.openPopup(), m);
    EXPECT_EQ(c->getItemSelect(), 1);

    // Pressing on the bare desktop closes it.
    widget* elsewhere = f.h.widgetAt("ELSEWHERE", 300, 10, 50, 50);
    f.queue(EVENT_MOUSE_LEFT_DOWN, elsewhere, 310, 20);
    f.gui().update();
    EXPECT_FALSE(m->visible.cV());
    EXPECT_EQ(f.openPopup(), nullptr);
}

TEST(menu, descriptorsCarryNotClosableAndTheGroupKeys)
{
    menuFixture f;
    menu* m = f.make("M");
    m->notClosable.setValue(true);
    m->widgetSpace.setValue(7.0f);
    m->setEnabledScrollbar(false);
    IO::XML::xmlDocument doc;
    IO::XML::xmlElement* root = guiController::startDescriptor(doc);
    ASSERT_TRUE(m->saveToXML(root));
    const std::string text = doc.writeTo();
    EXPECT_NE(text.find("NOTCLOSABLE=\"1\""), std::string::npos);
    EXPECT_NE(text.find("WIDGET_SPACE=\"7\""), std::string::npos);

    ASSERT_TRUE(f.gui().openFromString(text, nullptr, "COPY_", true));
    menu* copy = f.gui().getMenu("COPY_M");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->notClosable.cV());
    EXPECT_FLOAT_EQ(copy->widgetSpace.cV(), 7.0f);
    EXPECT_FALSE(copy->getEnabledScrollbar());
}

// The menu's own tick thread: the first hover opens at the next update after its first tick, which
// comes at once; a later hover waits a whole delay, so it has not opened a moment later.
TEST(menu, theTickThreadOpensTheFirstSubMenuAtOnceAndWaitsBeforeTheNext)
{
    roveze_test::guiHarness h{400, 300};
    guiController& gui = h.gui();
    menu* root = gui.addMenu("ROOT");
    menu* first = gui.addMenu("FIRST");
    menu* second = gui.addMenu("SECOND");
    first->addItem(L"one");
    second->addItem(L"two");
    root->addSubMenu(std::string("GUI_NULL_ICON"), L"a", first, 16, true);
    root->addSubMenu(std::string("GUI_NULL_ICON"), L"b", second, 16, true);
    first->close();
    second->close();
    root->show(10, 200);
    auto hover = [](widget* w) {
        inputEvent e(EVENT_MOUSE_MOVE_ENTER, w, nullptr, 0, 0, 0, 0, 0);
        w->invokeDelegate(EVENT_MOUSE_MOVE_ENTER, &e);
    };
    hover(root->getWidget(0));
    for (int i = 0; i < 500 && !first->visible.cV(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        gui.update();
    }
    ASSERT_TRUE(first->visible.cV());
    hover(root->getWidget(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    gui.update();
    EXPECT_FALSE(second->visible.cV());
}

} // namespace
