#include "engine/gui/button.h"
#include "engine/gui/canvas.h"
#include "engine/gui/label.h"
#include "engine/system/inputContext.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

#include <thread>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;

namespace
{

// A widget of any class code, as the class factories will make them.
class coded : public widget
{
public:
    coded(SYSTEM::winBase* w, WIDGET_CLASS code) : widget(w) { widgetClass = code; }
};

// Makes a label under a generated name while it configures, then fails; tells when it is destroyed.
class failingConfiguration : public widget
{
public:
    failingConfiguration(SYSTEM::winBase* w, bool& gone, std::string& madeName)
        : widget(w), gone(gone), madeName(madeName)
    {
    }
    ~failingConfiguration() override { gone = true; }
    bool config() override
    {
        if (label* made = getGuiController()->addLabel())
            madeName = made->getId();
        return false;
    }

private:
    bool& gone;
    std::string& madeName;
};

struct destroyedLog
{
    std::vector<EVENT_TYPE> seen;
    void onEvent(const inputEvent* e) { seen.push_back(e->type); }
};

TEST(guiControllerNames, generatedNamesSkipRegisteredOnes)
{
    roveze_test::guiHarness h;
    // The controller's own widgets (the title bar's button layers) took the first numbers.
    const std::string first = h.gui().getUniqueId();
    ASSERT_EQ(first.rfind("RESOURCE", 0), 0u);
    const int n = std::stoi(first.substr(8));
    auto name = [](int i) { return "RESOURCE" + std::to_string(i); };
    ASSERT_NE(h.gui().add(WC_WIDGET, name(n + 2)), nullptr);
    ASSERT_NE(h.gui().add(WC_WIDGET, name(n + 3)), nullptr);
    EXPECT_EQ(h.gui().add(WC_WIDGET)->getId(), name(n + 1));
    EXPECT_EQ(h.gui().add(WC_WIDGET)->getId(), name(n + 4));
    EXPECT_EQ(h.gui().getUniqueId(), name(n + 5));
}

TEST(guiControllerNames, duplicateNameGivesNullAndKeepsTheFirst)
{
    roveze_test::guiHarness h;
    widget* first = h.widgetAt("PANEL", 1, 2, 30, 40);
    const int count = h.gui().getWidgetsCount();
    EXPECT_EQ(h.gui().add(WC_WIDGET, "PANEL"), nullptr);
    EXPECT_EQ(h.gui().addWidget("PANEL", new widget(&h.win)), nullptr);
    EXPECT_EQ(h.gui().addCanvas("PANEL"), nullptr);
    EXPECT_EQ(h.gui().add(WC_WIDGET, ""), nullptr);
    EXPECT_EQ(h.gui().getWidgetsCount(), count);
    EXPECT_EQ(h.gui().getWidget("PANEL"), first);
    EXPECT_EQ(first->getPositionX(), 1.0f);
    EXPECT_EQ(first->getWidth(), 30.0f);
    EXPECT_EQ(h.gui().getWidget(0), &h.desktop());
}

// The failed widget is erased, by its own name also when that name was generated, and what its
// configuration made under the names generated after it stays.
TEST(guiControllerNames, aWidgetWhoseConfigurationFailsIsErasedByItsOwnName)
{
    for (const bool generated : {true, false})
    {
        SCOPED_TRACE(generated);
        roveze_test::guiHarness h;
        bool gone = false;
        std::string madeName;
        auto* failing = new failingConfiguration(&h.win, gone, madeName);
        EXPECT_EQ(generated ? h.gui().addWidget(failing) : h.gui().addWidget("FAILING", failing), nullptr);
        EXPECT_TRUE(gone);
        ASSERT_FALSE(madeName.empty());
        EXPECT_NE(h.gui().getWidget(madeName), nullptr);
        EXPECT_EQ(h.gui().getWidget("FAILING"), nullptr);
    }
}

TEST(guiControllerNames, renameKeepsRegistrationPosition)
{
    roveze_test::guiHarness h;
    const int position = h.gui().getWidgetsCount();
    widget* a = h.widgetAt("A", 0, 0, 10, 10);
    h.widgetAt("B", 0, 0, 10, 10);
    for (const char* bad : {"A", "", "B"})
        EXPECT_FALSE(h.gui().renameWidget("A", bad)) << bad;
    EXPECT_FALSE(h.gui().renameWidget("NONE", "C"));
    EXPECT_TRUE(h.gui().renameWidget("A", "C"));
    EXPECT_EQ(a->getId(), "C");
    EXPECT_EQ(h.gui().getWidget(position), a);
    EXPECT_EQ(h.gui().getWidget("A"), nullptr);
}

TEST(guiControllerNames, classCodeTimesTypedGetter)
{
    roveze_test::guiHarness h;
    for (int code = 0; code < WC_COUNT; code++)
        ASSERT_NE(h.gui().addWidget("W" + std::to_string(code), new coded(&h.win, WIDGET_CLASS(code))), nullptr);
    for (int stored = 0; stored < WC_COUNT; stored++)
        for (int asked = 0; asked < WC_COUNT; asked++)
        {
            widget* w = h.gui().getWidgetOfClass("W" + std::to_string(stored), WIDGET_CLASS(asked));
            EXPECT_EQ(w != nullptr, stored == asked) << stored << " as " << asked;
        }
    EXPECT_EQ(h.gui().getWidgetOfClass("W7", WC_CHECKBOX), nullptr);
    EXPECT_NE(h.gui().getWidget("W7"), nullptr);
    EXPECT_EQ(h.gui().getCanvas("GUICONTROLLER_WIDGET_DESKTOP"), &h.desktop());
    EXPECT_EQ(h.gui().getCanvas("W14"), nullptr);
}

TEST(guiControllerNames, factoryByCodeMakesTheBuiltClassesOnly)
{
    roveze_test::guiHarness h;
    EXPECT_EQ(h.gui().add(WC_WIDGET, "w")->getClass(), WC_WIDGET);
    widget* c = h.gui().add(WC_CANVAS, "c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(h.gui().getCanvasList().back(), c);
    for (WIDGET_CLASS code : {WC_BUTTON, WC_CHECKBOX, WC_RADIOBUTTON, WC_PANEL, WC_LABEL, WC_SEPARATOR, WC_PICTUREBOX,
                              WC_TOOLBOX, WC_TAB, WC_TREEVIEW, WC_MENU})
    {
        widget* made = h.gui().add(code);
        ASSERT_NE(made, nullptr) << code;
        EXPECT_EQ(made->getClass(), code);
        EXPECT_EQ(made->getParent(), &h.desktop());
    }
    for (WIDGET_CLASS code : {WC_COUNT, WIDGET_CLASS(-1)})
        EXPECT_EQ(h.gui().add(code), nullptr) << code;
}

TEST(guiControllerNames, eraseAfterErasesOnePerRenderOldestFirst)
{
    roveze_test::guiHarness h;
    for (const char* n : {"A", "B", "C"})
    {
        h.widgetAt(n, 0, 0, 10, 10);
        h.gui().eraseAfter(n);
    }
    h.gui().render();
    EXPECT_FALSE(h.gui().isValid("A"));
    EXPECT_TRUE(h.gui().isValid("B"));
    h.gui().render();
    h.gui().render();
    EXPECT_FALSE(h.gui().isValid("C"));
    EXPECT_FALSE(h.gui().erase("C"));
}

TEST(guiControllerNames, lookupsOutOfRangeAndDiscardInNameOrder)
{
    std::vector<std::string> order;
    struct named : widget
    {
        named(SYSTEM::winBase* w, std::vector<std::string>* log) : widget(w), log(log) {}
        ~named() override { log->push_back(getId()); }
        std::vector<std::string>* log;
    };
    roveze_test::guiHarness h;
    for (const char* n : {"M", "B", "Z"})
        h.gui().addWidget(n, new named(&h.win, &order));
    EXPECT_EQ(h.gui().getWidget(-1), nullptr);
    EXPECT_EQ(h.gui().getWidget(h.gui().getWidgetsCount()), nullptr);
    EXPECT_EQ(h.gui().getWidget(""), nullptr);
    EXPECT_EQ(h.gui().addWidget(nullptr), nullptr);
    EXPECT_TRUE(h.gui().discard());
    EXPECT_EQ(order, (std::vector<std::string>{"B", "M", "Z"}));
    EXPECT_EQ(h.gui().getWidgetsCount(), 0);
    EXPECT_EQ(h.gui().getDesktop(), nullptr);
    EXPECT_TRUE(h.gui().getCanvasList().empty());
}

TEST(guiControllerWindow, enableSwitchAndSimulatedEvents)
{
    roveze_test::guiHarness h;
    widget* w = h.widgetAt("W", 0, 0, 10, 10);
    EXPECT_TRUE(h.gui().getEnable());
    h.gui().setEnable(false);
    EXPECT_FALSE(h.gui().getEnable());
    EXPECT_FALSE(w->isEnabled());
    SYSTEM::sharedPointer<inputEvent> e(new inputEvent(EVENT_MOUSE_LEFT_CLICK, w, nullptr));
    EXPECT_FALSE(h.gui().simulateInputEvent(EVENT_NONE, e));
    EXPECT_TRUE(h.gui().simulateInputEvent(EVENT_MOUSE_LEFT_CLICK, e));
    ASSERT_EQ(h.win.getInputContext()->events.size(), 1u);
    h.gui().update();
    EXPECT_TRUE(h.win.getInputContext()->events.empty());
    EXPECT_EQ(h.gui().getLastEvaluateEventype(), EVENT_MOUSE_LEFT_CLICK);
    EXPECT_EQ(h.gui().getSecondLastEvaluateEventype(), EVENT_TYPE(0x7FFFFFFF));
}

// Hit tests ----------------------------------------------------------------------------------------

TEST(guiControllerHitTest, lastChildFirstAndSkipDisabled)
{
    roveze_test::guiHarness h;
    widget* under = h.widgetAt("UNDER", 0, 0, 100, 100);
    widget* over = h.widgetAt("OVER", 50, 50, 100, 100);
    EXPECT_EQ(h.gui().getWidgetBelowMouse(60, 60), over);
    EXPECT_EQ(h.gui().getWidgetBelowMouse(20, 20), under);
    EXPECT_EQ(h.gui().getWidgetBelowMouse(300, 250), &h.desktop());
    over->enabled.setValue(false);
    EXPECT_EQ(h.gui().getWidgetBelowMouse(60, 60), under);
    over->setFlagSkipDisabled(true);
    EXPECT_EQ(h.gui().getWidgetBelowMouse(60, 60), over);
    EXPECT_EQ(h.gui().getWidgetAt(60, 60), under);
    over->setFlag(WFLAGS_MOUSE_TARGET, false);
    EXPECT_EQ(h.gui().getWidgetBelowMouse(60, 60), under);
    under->setFlag(WFLAGS_PRIVATE, true);
    EXPECT_EQ(h.gui().getWidgetBelowMouse(20, 20), under);
    EXPECT_EQ(h.gui().getWidgetAt(20, 20), &h.desktop());
    EXPECT_EQ(h.gui().getWidgetAt(500, 20), nullptr);
    widget* inner = h.widgetAt("INNER", 5, 5, 20, 20, over);
    EXPECT_EQ(h.gui().getWidgetBelowMouse(60, 60), inner);
}

TEST(guiControllerHitTest, topMostWidgetsComeFirst)
{
    roveze_test::guiHarness h;
    widget* top = h.widgetAt("TOP", 0, 0, 100, 100);
    widget* later = h.widgetAt("LATER", 0, 0, 100, 100);
    EXPECT_EQ(h.gui().getWidgetBelowMouse(10, 10), later);
    top->setTopMost(true);
    EXPECT_EQ(h.gui().getWidgetBelowMouse(10, 10), top);
    // A top-most widget that is no target lets the search go on.
    top->setFlag(WFLAGS_MOUSE_TARGET, false);
    EXPECT_EQ(h.gui().getWidgetBelowMouse(10, 10), later);
}

TEST(guiControllerHitTest, textureCanvasMapsTheMouse)
{
    roveze_test::guiHarness h;
    canvas* c = h.gui().addCanvas("OFFSCREEN");
    c->renderTarget.set(RENDERING::INSTANCING::renderTargetInstance::RT_TEXTURE, "T", 0, 64, 0, 64,
                        CORE::color(0, 0, 0, 0), 1, 0, false, false, false, true, true);
    widget* w = h.widgetAt("ON", 0, 0, 10, 10);
    w->connect(c, true);
    struct shift
    {
        void onTransform(const transformMouseEvent* e)
        {
            auto* m = const_cast<transformMouseEvent*>(e);
            m->x -= 300;
            m->y -= 200;
        }
    } mapper;
    c->mouseTransform = transformMouseEventDelegate::create<&shift::onTransform>(&mapper, nullptr);
    EXPECT_EQ(h.gui().getWidgetBelowMouse(305, 205), w);
}

// Destruction --------------------------------------------------------------------------------------

TEST(guiControllerDestroy, focusedHoveredPressedTopMostWidgetLeavesNothingBehind)
{
    destroyedLog log;
    roveze_test::guiHarness h;
    widget* victim = h.widgetAt("VICTIM", 0, 0, 100, 100);
    widget* other = h.widgetAt("OTHER", 0, 0, 50, 50);
    inputEventDelegate d = inputEventDelegate::create<&destroyedLog::onEvent>(&log, nullptr);
    other->registerInputEventCallBack(EVENT_WIDGET_DESTROY, d);
    other->setRedirect(victim);
    victim->setTopMost(true);
    h.gui().getInputSchedule().focusedWidget = victim;
    h.gui().getInputSchedule().openPopupWidget = victim;
    h.gui().startToolTip(victim);
    victim->gotoInFirstPlaneNextRender();
    inputContext* input = h.win.getInputContext();
    input->events.emplace_back(EVENT_MOUSE_MOVE, SYSTEM::sharedPointer<inputEvent>(
                                                     new inputEvent(EVENT_MOUSE_MOVE, victim, nullptr, 1, 1, 0, 0, 0)));
    input->events.emplace_back(EVENT_MOUSE_MOVE, SYSTEM::sharedPointer<inputEvent>(
                                                     new inputEvent(EVENT_MOUSE_MOVE, other, victim, 1, 1, 0, 0, 0)));
    victim->setTopMost(false);
    victim->setTopMost(true);
    ASSERT_TRUE(h.gui().erase("VICTIM"));
    EXPECT_EQ(h.gui().getFocusedWidget(), nullptr);
    EXPECT_EQ(h.gui().getInputSchedule().openPopupWidget, nullptr);
    EXPECT_EQ(h.gui().getToolTipOwner(), nullptr);
    EXPECT_TRUE(h.gui().getRaiseList().empty());
    EXPECT_EQ(h.desktop().getTopMost().count(victim), 0u);
    EXPECT_EQ(h.desktop().getTopMostToErase().count(victim), 0u);
    EXPECT_EQ(other->getRedirect(), nullptr);
    ASSERT_EQ(input->events.size(), 1u);
    EXPECT_EQ(input->events.front().second->widget, other);
    EXPECT_EQ(input->events.front().second->secondWidget, nullptr);
    // Nothing of it is touched again by the next frame, update and hit test.
    h.gui().render();
    h.gui().update();
    EXPECT_EQ(h.gui().getWidgetBelowMouse(70, 70), &h.desktop());
    EXPECT_TRUE(log.seen.empty());
}

TEST(guiControllerDestroy, destroyedEventReachesTheRedirectChainAndChildrenFollow)
{
    destroyedLog onOwner, onHidden;
    roveze_test::guiHarness h;
    widget* owner = h.widgetAt("OWNER", 0, 0, 100, 100);
    widget* part = h.widgetAt("PART", 0, 0, 10, 10, owner);
    widget* hidden = h.widgetAt("HIDDEN", 0, 0, 10, 10);
    part->setRedirect(owner);
    inputEventDelegate d = inputEventDelegate::create<&destroyedLog::onEvent>(&onOwner, nullptr);
    inputEventDelegate e = inputEventDelegate::create<&destroyedLog::onEvent>(&onHidden, nullptr);
    owner->registerInputEventCallBack(EVENT_WIDGET_DESTROY, d);
    owner->enabled.setValue(false);
    hidden->registerInputEventCallBack(EVENT_WIDGET_DESTROY, e);
    hidden->setFlag(WFLAGS_PRIVATE, true);
    h.gui().erase("PART");
    h.gui().erase("HIDDEN");
    EXPECT_EQ(onOwner.seen, std::vector<EVENT_TYPE>{EVENT_WIDGET_DESTROY});
    EXPECT_TRUE(onHidden.seen.empty());
    widget* child = h.widgetAt("CHILD", 0, 0, 10, 10, owner);
    h.gui().erase("OWNER");
    EXPECT_EQ(h.gui().getPendingErase().back(), "CHILD");
    EXPECT_EQ(child->getParent(), nullptr);
    h.gui().render();
    EXPECT_FALSE(h.gui().isValid("CHILD"));
}

// Canvas --------------------------------------------------------------------------------------------

TEST(canvasTopMost, releasedWidgetLeavesAfterTheNextPassAndAgainKeepsIt)
{
    roveze_test::guiHarness h;
    widget* a = h.widgetAt("A", 0, 0, 10, 10);
    a->setTopMost(true);
    a->setTopMost(false);
    EXPECT_EQ(h.desktop().getTopMost().count(a), 1u);
    h.gui().render();
    EXPECT_EQ(h.desktop().getTopMost().count(a), 0u);
    a->setTopMost(true);
    a->setTopMost(false);
    a->setTopMost(true);
    h.gui().render();
    EXPECT_EQ(h.desktop().getTopMost().count(a), 1u);
}

TEST(canvasResolution, followsTheWindowViewport)
{
    roveze_test::guiHarness h(400, 300);
    EXPECT_EQ(h.desktop().getWidth(), 400.0f);
    h.win.getRenderingContext()->height.setValue(123);
    EXPECT_EQ(h.desktop().getHeight(), 123.0f);
    EXPECT_EQ(h.desktop().renderTarget.height.cV(), 123);
}

TEST(canvasDraw, pixelProjectionAndTopMostLast)
{
    roveze_test::guiHarness h(200, 100);
    struct drawn : widget
    {
        drawn(SYSTEM::winBase* w, std::vector<std::string>* log) : widget(w), log(log) {}
        void render(RENDERING::renderingContext* ctx) override
        {
            widget::render(ctx);
            log->push_back(getId());
            projection = ctx->renderer->getCurrentCameraState().proj().cV();
        }
        std::vector<std::string>* log;
        MATH::matrix4<float> projection;
    };
    std::vector<std::string> order;
    widget* top = h.gui().addWidget("TOP", new drawn(&h.win, &order));
    h.gui().addWidget("LAST", new drawn(&h.win, &order));
    top->setTopMost(true);
    h.gui().addWidget("HIDDEN", new drawn(&h.win, &order))->visible.setValue(false);
    h.gui().render();
    EXPECT_EQ(order, (std::vector<std::string>{"LAST", "TOP"}));
    const MATH::matrix4<float> p = static_cast<drawn*>(top)->projection;
    const MATH::point4<float> corner = MATH::point4<float>(200, 100, 0, 1) * p;
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);
    const MATH::point4<float> origin = MATH::point4<float>(0, 0, 0, 1) * p;
    EXPECT_FLOAT_EQ(origin.x, -1.0f);
    EXPECT_FLOAT_EQ(origin.y, -1.0f);
}

TEST(canvasLife, destroyedCanvasLeavesTheListAndCloseHidesAnOpenPopup)
{
    roveze_test::guiHarness h;
    canvas* c = h.gui().addCanvas();
    EXPECT_EQ(h.gui().getCanvasList().size(), 2u);
    widget* popup = h.widgetAt("POPUP", 0, 0, 10, 10);
    popup->connect(c, true);
    c->disconnect();
    EXPECT_EQ(c->getParent(), nullptr);
    h.gui().getInputSchedule().openPopupWidget = popup;
    popup->close();
    EXPECT_EQ(h.gui().getInputSchedule().openPopupWidget, nullptr);
    EXPECT_FALSE(popup->visible.cV());
    EXPECT_TRUE(h.gui().isValid("POPUP"));
    ASSERT_TRUE(h.gui().erase(c->getId()));
    EXPECT_EQ(h.gui().getCanvasList(), std::list<canvas*>{&h.desktop()});
    h.gui().render();
    h.gui().update();
}

TEST(widgetTreeChildren, getChildKeepsChildOrderOfOneClass)
{
    roveze_test::guiHarness h;
    widget* p = h.widgetAt("P", 0, 0, 100, 100);
    widget* r1 = h.gui().addWidget("R1", new coded(&h.win, WC_RADIOBUTTON));
    h.gui().addWidget("C", new coded(&h.win, WC_CHECKBOX))->connect(p, true);
    widget* r2 = h.gui().addWidget("R2", new coded(&h.win, WC_RADIOBUTTON));
    r1->connectBefore(p, h.gui().getWidget("C"), true);
    r2->connect(p, true);
    std::vector<widget*> out{p};
    p->getChild(WC_RADIOBUTTON, out);
    EXPECT_EQ(out, (std::vector<widget*>{r1, r2}));
}

// Tooltips and the mutex ----------------------------------------------------------------------------

TEST(guiControllerToolTip, timerOnlyMarksDueAndTheUpdateShows)
{
    roveze_test::guiHarness h;
    widget* owner = h.widgetAt("OWNER", 0, 0, 10, 10);
    // The main thread holds the GUI mutex: a timer that touched widgets under it would block.
    h.gui().waitGuiMutex(0xFFFFFFFFul);
    h.gui().startToolTip(owner);
    for (int i = 0; i < 5000 && !h.gui().isToolTipDue(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(h.gui().isToolTipDue());
    EXPECT_EQ(h.gui().getToolTipOwner(), owner);
    h.gui().update();
    EXPECT_FALSE(h.gui().isToolTipDue());
    EXPECT_TRUE(h.gui().releaseGuiMutex());
    EXPECT_FALSE(h.gui().releaseGuiMutex());
}

TEST(guiControllerToolTip, theTooltipButtonShowsItsOwnersTextSizedToIt)
{
    roveze_test::guiHarness h;
    button* tip = h.gui().getToolTipWidget();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(h.gui().getWidget("GUICONTROLLER_WIDGET_TOOLTIPS"), tip);
    EXPECT_TRUE(tip->isTopMost());
    EXPECT_FALSE(tip->visible.cV());
    EXPECT_EQ(tip->getClassColor(), WCC_TOOLTIP);
    EXPECT_EQ(tip->getUvOrigin()[0], 32.0f);
    widget* owner = h.widgetAt("OWNER", 100, 300, 10, 10);
    owner->setToolTip(L"Upper arch");
    destroyedLog shown;
    auto d = inputEventDelegate::create<&destroyedLog::onEvent>(&shown, nullptr);
    owner->registerInputEventCallBack(EVENT_TOOLTIP_SHOW, d);
    h.gui().startToolTip(owner);
    for (int i = 0; i < 5000 && !h.gui().isToolTipDue(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    h.gui().update();
    EXPECT_TRUE(tip->visible.cV());
    EXPECT_EQ(tip->getCaption(), L"Upper arch");
    EXPECT_EQ(tip->getCaptionLabel()->getCaption(), L"Upper arch");
    // Sized to the text in the tooltip's font: its width plus the margins, the line height plus 4.
    const RIR::CORE::fontPointer f = tip->getText().getSharedResource();
    ASSERT_TRUE(f);
    int textWidth = 0;
    ASSERT_TRUE(f->getTextWidth(tip->getText().getCaption(), textWidth));
    const MATH::point4<float>& m = tip->getMargin();
    EXPECT_EQ(tip->getWidth(), float(textWidth) + m.x + m.y);
    EXPECT_EQ(tip->getHeight(), float(f->getFontMaxHeight() + 4) + m.z + m.w);
    EXPECT_EQ(shown.seen, std::vector<EVENT_TYPE>{EVENT_TOOLTIP_SHOW});
}

// A tooltip shown over a widget takes no press: the hit tests at its centre and at its caption's find the
// widget beneath (at a window's edge the tooltip can open under the pointer).
TEST(guiControllerToolTip, aPressOverTheTooltipGoesToTheWidgetBeneath)
{
    roveze_test::guiHarness h;
    button* tip = h.gui().getToolTipWidget();
    ASSERT_NE(tip, nullptr);
    widget* beneath = h.widgetAt("BENEATH", 0, 0, 600, 400);
    beneath->setToolTip(L"Save the case");
    h.gui().startToolTip(beneath);
    for (int i = 0; i < 5000 && !h.gui().isToolTipDue(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    h.gui().update();
    ASSERT_TRUE(tip->visible.cV());
    h.gui().render();
    for (widget* part : {static_cast<widget*>(tip), static_cast<widget*>(tip->getCaptionLabel())})
    {
        const MATH::point3<float> at = part->getAbsolutePos();
        const float x = at.x + part->getWidth() / 2.0f, y = at.y + part->getHeight() / 2.0f;
        ASSERT_TRUE(part->isInFocus(x, y)) << "the tooltip lies over the widget at " << x << ", " << y;
        EXPECT_EQ(h.gui().getWidgetBelowMouse(x, y), beneath);
        EXPECT_EQ(h.gui().getWidgetAt(x, y), beneath);
    }
}

} // namespace
