#include "engine/gui/window.h"

#include "engine/gui/button.h"
#include "engine/gui/guiController.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/system/inputContext.h"
#include "tests/support/eventLog.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;
using RIR::SYSTEM::WINDOW_SHOW_MODE;

namespace
{

// Counts its hooks; refuses to close while keepOpen.
class appWindow : public window
{
public:
    explicit appWindow(SYSTEM::winBase* host) : window(host) {}
    bool init() override
    {
        inits++;
        return true;
    }
    bool update() override
    {
        updates++;
        return true;
    }
    void draw() override { draws++; }
    void windowIsClosing(bool& close) override
    {
        asked++;
        if (keepOpen)
            close = false;
    }
    int inits = 0, updates = 0, draws = 0, asked = 0;
    bool keepOpen = false;
};

struct windowFixture
{
    roveze_test::guiHarness h;
    window* w = nullptr;
    explicit windowFixture(int width = 800, int height = 600) : h(width, height)
    {
        w = h.gui().addWindow("WIN");
        if (w)
        {
            w->setPosition(100, 100);
            w->setSize(300, 200);
        }
    }
    // Through the window's input queue, as the platform layer delivers them.
    void send(EVENT_TYPE type, widget* target, float dx = 0, float dy = 0, float x = 1, float y = 1)
    {
        h.win.getInputContext()->events.emplace_back(
            type, SYSTEM::sharedPointer<inputEvent>(new inputEvent(type, target, nullptr, x, y, dx, dy, 0)));
        h.gui().update();
    }
    void drag(window::BORDER_PIECE piece, float dx, float dy) { send(EVENT_MOUSE_LEFT_DRAG, w->getBorder(piece), dx, dy); }
    void dragCaption(float dx, float dy) { send(EVENT_MOUSE_LEFT_DRAG, w->getCaptionBar(), dx, dy); }
    // x, y, width, height.
    std::array<float, 4> rect() { return {w->getPositionX(), w->getPositionY(), w->getWidth(), w->getHeight()}; }
};

float alignmentOffset(widget* part)
{
    layout::HORIZONTAL_ALIGNMENT mode = layout::HA_FREE;
    float offset = 0;
    bool percent = true;
    part->layout.getHorizontalAlignment(mode, offset, percent);
    return mode == layout::HA_RIGHT ? offset : 1e9f;
}

TEST(window, isMadeWithItsFrameClientAreaAndDefaults)
{
    roveze_test::guiHarness h;
    window* w = h.gui().addWindow("WIN");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(h.gui().getWindow("WIN"), w);
    EXPECT_EQ(h.gui().add(WC_WINDOW, "WIN2")->getClass(), WC_WINDOW);
    EXPECT_EQ(w->getCaption(), L"Window");
    EXPECT_EQ(w->getCaptionBar()->getCaption(), L"Window");
    EXPECT_FLOAT_EQ(w->getWidth(), 120);
    EXPECT_FLOAT_EQ(w->getHeight(), 100);
    EXPECT_EQ(w->getWindowShowMode(), SYSTEM::WINDOW_SHOW_NORMAL);
    EXPECT_TRUE(w->isResizable());
    EXPECT_TRUE(w->isButtonClose() && w->isButtonRestore() && w->isButtonMinimized());
    EXPECT_FALSE(w->isOnlyClientArea());
    EXPECT_EQ(w->getGuiController(), &h.gui());
    // Its own rendering context: its own drawing area over the host's renderer, stacks and storages.
    RENDERING::renderingContext* own = w->getRenderingContext();
    RENDERING::renderingContext* host = h.win.getRenderingContext();
    ASSERT_NE(own, host);
    EXPECT_TRUE(own->sharesHost());
    EXPECT_EQ(own->renderer, host->renderer);
    EXPECT_EQ(own->fontStorage.get(), host->fontStorage.get());
    EXPECT_EQ(own->textureStorage.get(), host->textureStorage.get());
    EXPECT_EQ(own->meshStorage.get(), host->meshStorage.get());
    EXPECT_EQ(own->cameraStack.get(), host->cameraStack.get());
    EXPECT_EQ(own->renderStateStack.get(), host->renderStateStack.get());
    for (int i = 0; i < window::BORDER_COUNT; i++)
    {
        panel* p = w->getBorder(window::BORDER_PIECE(i));
        EXPECT_TRUE(p->isPrivate());
        EXPECT_EQ(p->getParent(), w);
        EXPECT_EQ(p->getRedirect(), w);
        EXPECT_EQ(p->getClassColor(), WCC_WINDOW_BORDER);
    }
    EXPECT_EQ(w->getButtonClose()->getClassColor(), WCC_BUTTON_CLOSE);
    EXPECT_EQ(w->getButtonRestore()->getClassColor(), WCC_BUTTON_RESTORE);
    EXPECT_EQ(w->getButtonMinimized()->getClassColor(), WCC_BUTTON_ARROW);
    EXPECT_EQ(w->getClientArea()->getParent(), w->getDesktopLevel0());
    EXPECT_TRUE(w->getClientArea()->hasFlag(WFLAGS_LOCAL_EVENT_COORDS));
    // The frame reaches 12 pixels beyond the left and top edges, 11 beyond the right and bottom ones.
    panel* topLeft = w->getBorder(window::BORDER_TOP_LEFT);
    panel* bottomRight = w->getBorder(window::BORDER_BOTTOM_RIGHT);
    EXPECT_FLOAT_EQ(topLeft->getPositionX(), -12);
    EXPECT_FLOAT_EQ(topLeft->getPositionY() + 16, 100 + 12);
    EXPECT_FLOAT_EQ(bottomRight->getPositionX() + 16, 120 + 11);
    EXPECT_FLOAT_EQ(bottomRight->getPositionY(), -11);
}

TEST(window, theHooksRunAtConfigUpdateAndTheClientAreasDrawing)
{
    roveze_test::guiHarness h;
    appWindow* w = static_cast<appWindow*>(h.gui().addWidget("APP", new appWindow(&h.win)));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->inits, 1);
    EXPECT_NE(w->getRenderingContext(), nullptr);
    h.gui().update();
    EXPECT_EQ(w->updates, 1);
    // The client area builds its quad at its first drawing; the hook runs after every drawing of it.
    h.gui().render();
    const int first = w->draws;
    h.gui().render();
    EXPECT_EQ(w->draws, first + 1);
    w->visible.setValue(false);
    h.gui().render();
    EXPECT_EQ(w->draws, first + 1) << "a hidden window draws nothing";
}

TEST(window, borderDragsAreRefusedBelowTheMinimumOrPastTheLeftAndBottomEdges)
{
    struct step
    {
        window::BORDER_PIECE piece;
        float dx, dy;
        std::array<float, 4> after;
    };
    // From (100, 100, 300, 200); the minimum is 120 x 100.
    const step steps[] = {
        {window::BORDER_LEFT, 181, 0, {100, 100, 300, 200}},  // width 119
        {window::BORDER_LEFT, 180, 0, {280, 100, 120, 200}},  // exactly the minimum
        {window::BORDER_LEFT, -101, 0, {100, 100, 300, 200}}, // x negative
        {window::BORDER_LEFT, -100, 0, {0, 100, 400, 200}},
        {window::BORDER_RIGHT, -181, 0, {100, 100, 300, 200}},
        {window::BORDER_RIGHT, 900, 0, {100, 100, 1200, 200}}, // not limited by the desktop
        {window::BORDER_BOTTOM, 0, 101, {100, 100, 300, 200}},
        {window::BORDER_BOTTOM, 0, -101, {100, 100, 300, 200}},
        {window::BORDER_BOTTOM, 0, -100, {100, 0, 300, 300}},
        {window::BORDER_TOP, 0, -101, {100, 100, 300, 200}},
        {window::BORDER_TOP, 0, 900, {100, 100, 300, 1100}},
        // Corners: each half on its own.
        {window::BORDER_TOP_RIGHT, 50, -150, {100, 100, 350, 200}},
        {window::BORDER_BOTTOM_LEFT, -20, 30, {80, 130, 320, 170}},
        {window::BORDER_TOP_LEFT, 200, 10, {100, 100, 300, 210}},
        {window::BORDER_BOTTOM_RIGHT, 10, 10, {100, 110, 310, 190}},
    };
    for (const step& s : steps)
    {
        windowFixture f;
        ASSERT_NE(f.w, nullptr);
        f.drag(s.piece, s.dx, s.dy);
        EXPECT_EQ(f.rect(), s.after) << "piece " << s.piece << " by " << s.dx << ", " << s.dy;
    }
}

TEST(window, bordersResizeOnlyAResizableNormalWindow)
{
    for (bool minimized : {false, true})
    {
        windowFixture f;
        ASSERT_NE(f.w, nullptr);
        if (minimized)
            f.w->setWindowShowMode(SYSTEM::WINDOW_SHOW_MINIMIZED);
        else
            f.w->setResizable(false);
        const std::array<float, 4> before = f.rect();
        f.drag(window::BORDER_RIGHT, 40, 0);
        f.drag(window::BORDER_TOP, 0, 40);
        EXPECT_EQ(f.rect(), before) << minimized;
        EXPECT_FALSE(f.w->getBorder(window::BORDER_TOP)->hasFlag(WFLAGS_HIGHLIGHTABLE));
    }
}

TEST(window, captionDragsMoveInsideTheDesktopAndAWideWindowEndsAtANegativeX)
{
    windowFixture f;
    ASSERT_NE(f.w, nullptr);
    f.dragCaption(30, -20);
    EXPECT_EQ(f.rect(), (std::array<float, 4>{130, 80, 300, 200}));
    f.dragCaption(-500, -500);
    EXPECT_EQ(f.rect(), (std::array<float, 4>{0, 0, 300, 200}));
    f.dragCaption(900, 900);
    EXPECT_EQ(f.rect(), (std::array<float, 4>{500, 400, 300, 200}));
    f.w->setWidth(1000);
    f.dragCaption(5, 0);
    EXPECT_FLOAT_EQ(f.w->getPositionX(), -200);
    // Maximised: the caption does not move it; minimised: it does.
    f.w->setWidth(300);
    f.w->setPosition(100, 100);
    f.w->setWindowShowMode(SYSTEM::WINDOW_SHOW_MAXIMIZED);
    EXPECT_EQ(f.rect(), (std::array<float, 4>{0, 0, 800, 600}));
    f.dragCaption(-30, 0);
    EXPECT_EQ(f.rect(), (std::array<float, 4>{0, 0, 800, 600}));
    f.w->setWindowShowMode(SYSTEM::WINDOW_SHOW_NORMAL);
    EXPECT_EQ(f.rect(), (std::array<float, 4>{100, 100, 300, 200}));
    f.w->setWindowShowMode(SYSTEM::WINDOW_SHOW_MINIMIZED);
    const float y = f.w->getPositionY();
    f.dragCaption(-30, 10);
    EXPECT_FLOAT_EQ(f.w->getPositionX(), 70);
    EXPECT_FLOAT_EQ(f.w->getPositionY(), y + 10);
}

TEST(window, theEndOfADragPullsAWindowPartlyOutsideBackInside)
{
    windowFixture f;
    ASSERT_NE(f.w, nullptr);
    f.send(EVENT_MOUSE_LEFT_DRAG_END, f.w->getCaptionBar());
    EXPECT_EQ(f.rect(), (std::array<float, 4>{100, 100, 300, 200})) << "fully inside: not touched";
    f.drag(window::BORDER_RIGHT, 600, 0);
    EXPECT_FLOAT_EQ(f.w->getWidth(), 900);
    f.send(EVENT_MOUSE_LEFT_DRAG_END, f.w->getBorder(window::BORDER_RIGHT));
    EXPECT_EQ(f.rect(), (std::array<float, 4>{-100, 100, 900, 200}));
}

TEST(window, minimisingKeepsTheTopEdgeAndRestoringBringsBackTheHeight)
{
    windowFixture f;
    ASSERT_NE(f.w, nullptr);
    const float top = 100 + 200;
    const float bar = f.w->getCaptionBar()->getHeight() + 9;
    f.send(EVENT_MOUSE_LEFT_CLICK, f.w->getButtonMinimized());
    EXPECT_EQ(f.w->getWindowShowMode(), SYSTEM::WINDOW_SHOW_MINIMIZED);
    EXPECT_FLOAT_EQ(f.w->getHeight(), bar);
    EXPECT_FLOAT_EQ(f.w->getPositionY() + f.w->getHeight(), top);
    EXPECT_FALSE(f.w->getDesktopLevel0()->visible.cV());
    EXPECT_FALSE(f.w->getButtonRestore()->enabled.cV());
    EXPECT_FLOAT_EQ(f.w->getButtonMinimized()->getLayerBox()->getUvOrigin()[0], 48);
    // Any layout change keeps the forced geometry.
    f.w->sizePositionChanged();
    EXPECT_FLOAT_EQ(f.w->getHeight(), bar);
    f.send(EVENT_MOUSE_LEFT_CLICK, f.w->getButtonMinimized());
    EXPECT_EQ(f.w->getWindowShowMode(), SYSTEM::WINDOW_SHOW_NORMAL);
    EXPECT_EQ(f.rect(), (std::array<float, 4>{100, 100, 300, 200}));
    EXPECT_TRUE(f.w->getDesktopLevel0()->visible.cV());
    EXPECT_TRUE(f.w->getButtonRestore()->enabled.cV());
    // The restore button maximises and restores; 0 -> 2 -> 1 -> 0 gives back the geometry saved first.
    f.w->setWindowShowMode(SYSTEM::WINDOW_SHOW_MINIMIZED);
    f.send(EVENT_MOUSE_LEFT_CLICK, f.w->getButtonRestore());
    EXPECT_EQ(f.w->getWindowShowMode(), SYSTEM::WINDOW_SHOW_MAXIMIZED);
    EXPECT_FALSE(f.w->getButtonMinimized()->enabled.cV());
    f.send(EVENT_MOUSE_LEFT_CLICK, f.w->getButtonRestore());
    EXPECT_EQ(f.w->getWindowShowMode(), SYSTEM::WINDOW_SHOW_NORMAL);
    EXPECT_EQ(f.rect(), (std::array<float, 4>{100, 100, 300, 200}));
    // Hidden: only invisible; back to normal changes no geometry and does not show it.
    f.w->setWindowShowMode(SYSTEM::WINDOW_SHOW_HIDDEN);
    EXPECT_FALSE(f.w->visible.cV());
    f.w->setWindowShowMode(SYSTEM::WINDOW_SHOW_NORMAL);
    EXPECT_FALSE(f.w->visible.cV());
    EXPECT_EQ(f.rect(), (std::array<float, 4>{100, 100, 300, 200}));
}

TEST(window, hidingTheCloseButtonWidensTheCaptionAndMovesTheOtherButtons)
{
    for (bool throughField : {false, true})
    {
        windowFixture f;
        ASSERT_NE(f.w, nullptr);
        const float bar = f.w->getCaptionBar()->getWidth();
        EXPECT_FLOAT_EQ(bar, 300 - 54 - 11);
        EXPECT_FLOAT_EQ(alignmentOffset(f.w->getButtonRestore()), -25);
        EXPECT_FLOAT_EQ(alignmentOffset(f.w->getButtonMinimized()), -43);
        if (throughField)
            f.w->visibleButtonClose.setValue(false);
        else
            f.w->showButtonClose(false);
        EXPECT_FALSE(f.w->isButtonClose());
        EXPECT_FALSE(f.w->visibleButtonClose.cV());
        EXPECT_FLOAT_EQ(f.w->getCaptionBar()->getWidth(), bar + 18) << throughField;
        EXPECT_FLOAT_EQ(alignmentOffset(f.w->getButtonRestore()), -7);
        EXPECT_FLOAT_EQ(alignmentOffset(f.w->getButtonMinimized()), -25);
        EXPECT_FLOAT_EQ(f.w->getButtonMinimized()->getPositionX() + 16, 300 - 25);
    }
}

TEST(window, onlyClientAreaFillsTheWindowAndShowsEveryButtonAgainWhenSwitchedOff)
{
    windowFixture f;
    ASSERT_NE(f.w, nullptr);
    const float h = f.w->getCaptionBar()->getHeight();
    EXPECT_FLOAT_EQ(f.w->getDesktopLevel0()->getHeight(), 200 + 1 - (h + 9));
    EXPECT_FLOAT_EQ(f.w->getClientArea()->getWidth(), 300 - 9);
    f.w->showButtonRestore(false);
    f.w->showOnlyClientArea(true);
    EXPECT_TRUE(f.w->isOnlyClientArea());
    EXPECT_FLOAT_EQ(f.w->getDesktopLevel0()->getWidth(), 300);
    EXPECT_FLOAT_EQ(f.w->getDesktopLevel0()->getHeight(), 200);
    EXPECT_FLOAT_EQ(f.w->getClientArea()->getHeight(), 200);
    f.w->showOnlyClientArea(false);
    EXPECT_FALSE(f.w->isOnlyClientArea());
    EXPECT_TRUE(f.w->isButtonRestore() && f.w->isButtonClose() && f.w->isButtonMinimized());
}

TEST(window, windowIsClosingCanRefuseTheClose)
{
    for (bool keepOpen : {true, false})
    {
        roveze_test::guiHarness h;
        appWindow* w = static_cast<appWindow*>(h.gui().addWidget("APP", new appWindow(&h.win)));
        ASSERT_NE(w, nullptr);
        w->keepOpen = keepOpen;
        h.win.getInputContext()->events.emplace_back(
            EVENT_MOUSE_LEFT_CLICK,
            SYSTEM::sharedPointer<inputEvent>(new inputEvent(EVENT_MOUSE_LEFT_CLICK, w->getButtonClose(), nullptr)));
        h.gui().update();
        EXPECT_EQ(w->asked, 1);
        EXPECT_EQ(w->isCloseRequested(), !keepOpen);
        h.gui().render();
        EXPECT_EQ(h.gui().isValid("APP"), keepOpen);
    }
}

TEST(window, delegatesOnTheWindowGetTheClientAreasEventsInItsCoordinates)
{
    windowFixture f;
    ASSERT_NE(f.w, nullptr);
    roveze_test::eventLog log;
    log.watch(f.w, "WIN");
    const MATH::point3<float> at = f.w->getClientArea()->getAbsolutePos();
    EXPECT_FLOAT_EQ(at.x, 104);
    EXPECT_FLOAT_EQ(at.y, 104);
    f.send(EVENT_MOUSE_LEFT_DOWN, f.w->getClientArea(), 0, 0, 150, 130);
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.back(), (roveze_test::loggedEvent{"WIN", EVENT_MOUSE_LEFT_DOWN, 46, 26}));
    // A made-up event for the window goes to its client area.
    log.entries.clear();
    ASSERT_TRUE(f.h.gui().simulateInputEvent(
        EVENT_MOUSE_RIGHT_CLICK,
        SYSTEM::sharedPointer<inputEvent>(new inputEvent(EVENT_MOUSE_RIGHT_CLICK, f.w, nullptr))));
    f.h.gui().update();
    EXPECT_EQ(log.typesOf("WIN"), std::vector<int>{EVENT_MOUSE_RIGHT_CLICK});
    // The window's own rendering context covers the client area.
    EXPECT_EQ(f.w->getRenderingContext()->x.cV(), 104);
    EXPECT_EQ(f.w->getRenderingContext()->width.cV(), 300 - 9);
    // Absolute delegates live on the native window; type 47 is ignored.
    roveze_test::eventLog::listener l{&log, "ABS"};
    inputEventDelegate d = inputEventDelegate::create<&roveze_test::eventLog::listener::onEvent>(&l, nullptr);
    f.w->registerAbsoluteInputEventCallBack(EVENT_MOUSE_WHEEL, d);
    f.w->registerAbsoluteInputEventCallBack(EVENT_NONE, d);
    EXPECT_EQ(f.h.win.getAbsoluteInputEventCallBacks(EVENT_MOUSE_WHEEL).size(), 1u);
    f.w->unRegisterAbsoluteInputEventCallBack(EVENT_MOUSE_WHEEL, d);
    EXPECT_TRUE(f.h.win.getAbsoluteInputEventCallBacks(EVENT_MOUSE_WHEEL).empty());
}

TEST(window, aCaptionChangeReachesTheCaptionBarAtTheNextRender)
{
    windowFixture f;
    ASSERT_NE(f.w, nullptr);
    f.w->setCaption(std::wstring(L"Settings"), true);
    f.h.gui().update();
    EXPECT_EQ(f.w->getCaptionBar()->getCaption(), L"Window");
    f.h.gui().render();
    EXPECT_EQ(f.w->getCaptionBar()->getCaption(), L"Settings");
}

TEST(window, widgetsAddedByNameGoIntoTheClientArea)
{
    windowFixture f;
    ASSERT_NE(f.w, nullptr);
    widget* inner = f.h.widgetAt("INNER", 10, 10, 50, 20);
    EXPECT_FALSE(f.w->addWidget("NOBODY"));
    ASSERT_TRUE(f.w->addWidget("INNER"));
    EXPECT_EQ(inner->getParent(), f.w->getClientArea());
    EXPECT_FLOAT_EQ(inner->getAbsolutePos().x, 114);
    EXPECT_TRUE(f.w->removeWidget("INNER"));
    EXPECT_NE(inner->getParent(), f.w->getClientArea());
    EXPECT_TRUE(f.h.gui().isValid("INNER"));
    EXPECT_TRUE(f.w->removeAndDeleteWidget("INNER"));
    f.h.gui().render();
    EXPECT_FALSE(f.h.gui().isValid("INNER"));
}

} // namespace

namespace
{

TEST(window, aClientAreaOrFramePartErasedByNameIsNoLongerReachedThroughTheWindow)
{
    windowFixture f;
    ASSERT_NE(f.w, nullptr);
    const std::string area = f.w->getClientArea()->getId();
    const std::string caption = f.w->getCaptionBar()->getId();
    const std::string close = f.w->getButtonClose()->getId();
    ASSERT_TRUE(f.h.gui().erase(area));
    ASSERT_TRUE(f.h.gui().erase(caption));
    ASSERT_TRUE(f.h.gui().erase(close));
    EXPECT_EQ(f.w->getClientArea(), nullptr);
    EXPECT_EQ(f.w->getCaptionBar(), nullptr);
    EXPECT_EQ(f.w->getButtonClose(), nullptr);
    EXPECT_NE(f.w->getDesktopLevel0(), nullptr);
    // Everything that went through the client area now does nothing instead.
    f.h.widgetAt("LATE", 0, 0, 10, 10);
    EXPECT_FALSE(f.w->addWidget("LATE"));
    f.w->setDesktopColorNormal(CORE::color(1, 2, 3, 255));
    f.w->showOnlyClientArea(true);
    f.w->setSize(200, 150);
    f.h.gui().render();
    EXPECT_FALSE(f.w->isButtonClose());
}

} // namespace
