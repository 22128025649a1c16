#include "engine/gui/guiController.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/textedit.h"
#include "engine/system/inputContext.h"
#include "platform/clipboard.h"
#include "platform/sdlWindow.h"
#include "tests/support/eventLog.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;

namespace
{

enum : int
{
    BACKSPACE = 8,
    TAB = 9,
    ENTER = 13,
    SHIFT = 16,
    CTRL = 17,
    ESC = 27,
    END = 35,
    HOME = 36,
    LEFT = 37,
    RIGHT = 39,
    DEL = 46,
    C = 67,
    V = 86,
    X = 88,
};

// One step of a keystroke script: characters typed, a key tapped (down, update, up), a key held down
// or let go, or a double click; each followed by an update.
struct step
{
    enum kind
    {
        TYPE,
        TAP,
        HOLD,
        RELEASE,
        DOUBLE_CLICK,
    } what;
    int key;
    std::wstring chars;
};
step type(const std::wstring& s)
{
    return {step::TYPE, 0, s};
}
step tap(int key)
{
    return {step::TAP, key, L""};
}
step hold(int key)
{
    return {step::HOLD, key, L""};
}
step release(int key)
{
    return {step::RELEASE, key, L""};
}
step doubleClick()
{
    return {step::DOUBLE_CLICK, 0, L""};
}

// The harness font is 10 pixels a glyph and 12 high: a text edit 200 wide (margins 5) shows 19
// characters.
struct editFixture
{
    editFixture()
    {
        te = h.gui().addTextedit("EDIT");
        te->setRect2D(10, 10, 200, 22);
        log.watch(te, "EDIT");
    }
    inputContext& input() { return *h.win.getInputContext(); }
    void queue(inputEvent* e)
    {
        input().events.emplace_back(e->type, SYSTEM::sharedPointer<inputEvent>(e));
    }
    void update() { h.gui().update(); }
    void key(EVENT_TYPE t, int k)
    {
        input().keys[k] = t == EVENT_KEY_DOWN;
        queue(new inputEvent(t, te, nullptr, k, 0));
        update();
    }
    void focus(const std::wstring& caption)
    {
        te->setCaption(caption, false);
        queue(new inputEvent(EVENT_MOUSE_LEFT_DOWN, te, nullptr, 300, 20, 0, 0, 0));
        update();
    }
    void run(const std::vector<step>& script)
    {
        for (const step& s : script)
            switch (s.what)
            {
            case step::TYPE:
                for (wchar_t c : s.chars)
                    queue(new inputEvent(EVENT_KEY_CHAR, te, nullptr, 0, int(c)));
                update();
                break;
            case step::TAP:
                key(EVENT_KEY_DOWN, s.key);
                key(EVENT_KEY_UP, s.key);
                break;
            case step::HOLD:
                key(EVENT_KEY_DOWN, s.key);
                break;
            case step::RELEASE:
                key(EVENT_KEY_UP, s.key);
                break;
            case step::DOUBLE_CLICK:
                queue(new inputEvent(EVENT_MOUSE_LEFT_DOUBLE_CLICK, te, nullptr, 20, 20, 0, 0, 0));
                update();
                break;
            }
    }
    int absCursor() const { return int(te->getWorkingText().size() - cursorTail()); }
    // Characters of the working text right of the cursor.
    size_t cursorTail() const
    {
        const std::wstring all = te->getWorkingText();
        const std::wstring& v = te->getVisibleText();
        const size_t at = all.find(v);
        return all.size() - (at + size_t(te->getCursorPos()));
    }

    roveze_test::eventLog log;
    roveze_test::guiHarness h;
    textedit* te = nullptr;
};

TEST(textedit, keystrokeScripts)
{
    struct row
    {
        const char* name;
        std::wstring caption;
        unsigned maxLength;
        std::vector<step> script;
        std::wstring working;
        int cursor;
    };
    const row rows[] = {
        {"home then end", L"hello world", 100, {tap(HOME), type(L"X"), tap(END), type(L"Y")}, L"Xhello worldY", 13},
        {"shift end then backspace", L"hello world", 100,
         {tap(HOME), tap(RIGHT), tap(RIGHT), hold(SHIFT), tap(END), release(SHIFT), tap(BACKSPACE)}, L"he", 2},
        {"shift home selects to the start", L"hello world", 100,
         {tap(LEFT), hold(SHIFT), tap(HOME), release(SHIFT), type(L"Q")}, L"Qd", 1},
        {"left with a selection goes to its start", L"hello world", 100, {doubleClick(), tap(LEFT), type(L"Z")},
         L"Zhello world", 1},
        {"right with a selection only hides it", L"hello world", 100, {doubleClick(), tap(RIGHT), type(L"!")},
         L"hello world!", 12},
        {"delete and backspace inside", L"abcdef", 100, {tap(HOME), tap(RIGHT), tap(DEL), tap(RIGHT), tap(BACKSPACE)},
         L"adef", 1},
        {"backspace at the start does nothing", L"abc", 100, {tap(HOME), tap(BACKSPACE), tap(DEL)}, L"bc", 0},
        {"max length refuses a fourth", L"abc", 3, {type(L"d")}, L"abc", 3},
        {"max length with a selection replaces", L"abc", 3, {doubleClick(), type(L"x")}, L"x", 1},
        {"ctrl held refuses characters", L"ab", 100, {hold(CTRL), type(L"q"), release(CTRL), type(L"r")}, L"abr", 3},
        {"percent and apostrophe typed", L"", 100, {type(L"a%'b")}, L"a%'b", 4},
        {"two characters in one update", L"", 100, {type(L"xy")}, L"xy", 2},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        editFixture f;
        f.te->maxLength = r.maxLength;
        f.focus(r.caption);
        ASSERT_TRUE(f.te->isInEditMode());
        f.run(r.script);
        EXPECT_EQ(f.te->getWorkingText(), r.working);
        EXPECT_EQ(f.absCursor(), r.cursor);
        // The caption is untouched until the commit, which Enter runs.
        EXPECT_EQ(f.te->getCaption(), r.caption);
        f.run({tap(ENTER)});
        EXPECT_FALSE(f.te->isInEditMode());
        EXPECT_EQ(f.te->getCaption(), r.working);
    }
}

TEST(textedit, escRestoresAndEveryCommitRaisesTheCaptionEvent)
{
    editFixture f;
    f.focus(L"hello");
    EXPECT_TRUE(f.h.gui().thereIsTexteditWithFocusEnter());
    EXPECT_EQ(f.te->getUvOrigin()[0], 112.0f);
    f.run({type(L"zzz"), tap(ESC)});
    EXPECT_EQ(f.te->getCaption(), L"hello");
    EXPECT_FALSE(f.te->isInEditMode());
    EXPECT_FALSE(f.h.gui().thereIsTexteditWithFocusEnter());
    EXPECT_EQ(f.te->getUvOrigin()[0], 96.0f);
    EXPECT_EQ(f.h.gui().getFocusedWidget(), nullptr);
    const std::vector<int> types = f.log.typesOf("EDIT");
    EXPECT_EQ(std::count(types.begin(), types.end(), int(EVENT_CAPTION_CHANGE)), 1);
    // An empty caption: committed empty, the event all the same.
    f.focus(L"");
    f.run({tap(ENTER)});
    EXPECT_EQ(f.te->getCaption(), L"");
    const std::vector<int> after = f.log.typesOf("EDIT");
    EXPECT_EQ(std::count(after.begin(), after.end(), int(EVENT_CAPTION_CHANGE)), 2);
}

TEST(textedit, spacesAreTrimmedAtTheCommitUnlessSwitchedOff)
{
    for (bool trim : {true, false})
    {
        editFixture f;
        f.te->trimOnLeave = trim;
        f.focus(L"   ");
        f.run({tap(ENTER)});
        EXPECT_EQ(f.te->getCaption(), trim ? L"" : L"   ");
    }
    editFixture f;
    f.te->setCaption(std::wstring(L"  a b "), false);
    EXPECT_TRUE(f.te->trimSpaces(false));
    EXPECT_EQ(f.te->getCaption(), L"a b");
    EXPECT_FALSE(f.te->trimSpaces(false));
}

// Characters whose low byte is a digit or a sign ('ı' U+0131, 'ਰ' U+0A30, U+012B) are no numbers.
TEST(textedit, theNumberFilterTestsTheWholeCharacter)
{
    editFixture f;
    f.te->acceptOnlyNumber = true;
    f.focus(L"");
    f.run({type(L"-1.5a"), type(L" 1.2.3+,"), type(L"\u0131\u0a30\u012b")});
    EXPECT_EQ(f.te->getWorkingText(), L"-1.51.2.3+,");
}

TEST(textedit, aLongTextScrollsOneCharacterAtATime)
{
    editFixture f;
    const std::wstring text = L"abcdefghijklmnopqrstuvwxyz0123";
    f.focus(text);
    // End: the last 19 characters with the cursor behind them.
    EXPECT_EQ(f.te->getVisibleText(), text.substr(11));
    EXPECT_EQ(f.te->getCursorPos(), 19);
    f.run({tap(HOME)});
    EXPECT_EQ(f.te->getVisibleText(), text.substr(0, 19));
    for (int i = 0; i < 20; ++i)
        f.run({tap(RIGHT)});
    EXPECT_EQ(f.te->getVisibleText(), text.substr(1, 19));
    EXPECT_EQ(f.absCursor(), 20);
    for (int i = 0; i < 19; ++i)
        f.run({tap(LEFT)});
    EXPECT_EQ(f.te->getVisibleText(), text.substr(1, 19));
    f.run({tap(LEFT)});
    EXPECT_EQ(f.te->getVisibleText(), text.substr(0, 19));
    EXPECT_EQ(f.absCursor(), 0);
}

TEST(textedit, clicksLeftAndRightOfTheTextGoToItsEnds)
{
    editFixture f;
    f.focus(L"abcdef");
    f.run({tap(HOME)});
    f.queue(new inputEvent(EVENT_MOUSE_LEFT_CLICK, f.te, nullptr, 10 + 5 + 25, 20, 0, 0, 0));
    f.update();
    // Inside the third character: behind it.
    EXPECT_EQ(f.absCursor(), 3);
    f.queue(new inputEvent(EVENT_MOUSE_LEFT_CLICK, f.te, nullptr, 190, 20, 0, 0, 0));
    f.update();
    EXPECT_EQ(f.absCursor(), 6);
    f.queue(new inputEvent(EVENT_MOUSE_LEFT_CLICK, f.te, nullptr, 12, 20, 0, 0, 0));
    f.update();
    EXPECT_EQ(f.absCursor(), 0);
}

TEST(textedit, theSelectionBoxCoversTheSelectedCharacters)
{
    editFixture f;
    f.focus(L"hello world");
    f.run({tap(HOME), tap(RIGHT), tap(RIGHT), hold(SHIFT), tap(END), release(SHIFT)});
    ASSERT_TRUE(f.te->hasSelection());
    EXPECT_EQ(f.te->getSelectionStart(), 2);
    EXPECT_EQ(f.te->getSelectionCount(), 9);
    EXPECT_FLOAT_EQ(f.te->getSelectionBox()->getPositionX(), 5 + 20);
    EXPECT_FLOAT_EQ(f.te->getSelectionBox()->getWidth(), 90);
}

TEST(textedit, tooLowARectangleShowsNothingButStillCollects)
{
    editFixture f;
    f.te->setHeight(16); // inner 6, lower than the 12-pixel line
    f.focus(L"");
    f.run({type(L"abc")});
    f.h.render.drawn.clear();
    f.h.gui().render();
    for (const std::string& d : f.h.render.drawn)
        EXPECT_EQ(d.find("abc"), std::string::npos) << d;
    f.run({tap(ENTER)});
    EXPECT_EQ(f.te->getCaption(), L"abc");
}

TEST(textedit, destroyedWhileEditingLeavesNoFocusedTextedit)
{
    editFixture f;
    f.focus(L"x");
    ASSERT_TRUE(f.h.gui().thereIsTexteditWithFocusEnter());
    EXPECT_TRUE(f.h.gui().erase("EDIT"));
    EXPECT_FALSE(f.h.gui().thereIsTexteditWithFocusEnter());
}

TEST(textedit, tabCommitsAndClicksTheNextWidget)
{
    editFixture f;
    textedit* next = f.h.gui().addTextedit("NEXT");
    next->setRect2D(10, 50, 200, 22);
    f.te->setTabNextWidget(next);
    f.focus(L"one");
    f.run({type(L"!"), tap(TAB)});
    EXPECT_EQ(f.te->getCaption(), L"one!");
    EXPECT_FALSE(f.te->isInEditMode());
    f.log.watch(next, "NEXT");
    f.update();
    const std::vector<int> types = f.log.typesOf("NEXT");
    EXPECT_NE(std::find(types.begin(), types.end(), int(EVENT_MOUSE_LEFT_CLICK)), types.end());
}

TEST(textedit, theDescriptorCarriesTheNumberSwitch)
{
    roveze_test::guiHarness h;
    const std::string doc = "<RIR_GUI_PROJECT><WIDGET WIDGET_CLASS=\"11\" WIDGET_ID=\"NUM\" ACCEPT_ONLY_NUMBER=\"1\"/>"
                            "</RIR_GUI_PROJECT>";
    ASSERT_TRUE(h.gui().openFromString(doc, nullptr, "P_", true));
    textedit* t = h.gui().getTextedit("P_NUM");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->acceptOnlyNumber.cV());
}

// The system clipboard under the test display.
TEST(texteditClipboard, copyCutAndPaste)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    editFixture f;
    f.focus(L"hello world");
    // Ctrl+C copies the caption as committed, not the working text.
    f.run({type(L"!"), hold(CTRL), tap(C), release(CTRL)});
    std::string got;
    ASSERT_TRUE(PLATFORM::getClipboardText(got));
    EXPECT_EQ(got, "hello world");
    // Ctrl+V inserts it at the cursor, characters filtered as typed ones (the tab goes).
    ASSERT_TRUE(PLATFORM::setClipboardText("a\tb"));
    f.run({hold(CTRL), tap(V), release(CTRL)});
    EXPECT_EQ(f.te->getWorkingText(), L"hello world!ab");
    // Three keys down: no paste.
    f.run({hold(CTRL), hold(SHIFT), tap(V), release(SHIFT), release(CTRL)});
    EXPECT_EQ(f.te->getWorkingText(), L"hello world!ab");
    // Ctrl+X with a selection: the caption copied, the selection removed from the edit.
    f.run({tap(LEFT), tap(LEFT), hold(SHIFT), tap(END), release(SHIFT), hold(CTRL), tap(X), release(CTRL)});
    EXPECT_EQ(f.te->getWorkingText(), L"hello world!");
    // Without a selection the whole working text goes; the commit writes what is left.
    f.run({hold(CTRL), tap(X), release(CTRL), type(L"new"), tap(ENTER)});
    EXPECT_EQ(f.te->getCaption(), L"new");
    ASSERT_TRUE(PLATFORM::getClipboardText(got));
    EXPECT_EQ(got, "hello world");
}

} // namespace
