#include "engine/gui/button.h"
#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/panel.h"
#include "engine/gui/scrollbar.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

#include <vector>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;

namespace
{

const WIDGET_ORIENTATION VERTICAL = static_cast<WIDGET_ORIENTATION>(1);

// Counts the value events (39) a control raises itself.
struct valueEvents
{
    int count = 0;
    void onEvent(const inputEvent* e) { count += e->secondWidget == nullptr; }
    void watch(widget* w)
    {
        inputEventDelegate d = inputEventDelegate::create<&valueEvents::onEvent>(this, nullptr);
        w->registerInputEventCallBack(EVENT_VALUE_CHANGE, d);
    }
};

struct controls
{
    roveze_test::guiHarness h;
    // Laid out as the next drawing does.
    void draw() { h.gui().render(); }
    void click(widget* part, float x = 0, float y = 0)
    {
        inputEvent e(EVENT_MOUSE_LEFT_CLICK, part, nullptr, x, y, 0, 0, 0);
        part->invokeDelegateAndRedirect(EVENT_MOUSE_LEFT_CLICK, &e);
    }
    void drag(widget* part, float x, float y, float dx, float dy)
    {
        inputEvent e(EVENT_MOUSE_LEFT_DRAG, part, nullptr, x, y, dx, dy, 0);
        part->invokeDelegateAndRedirect(EVENT_MOUSE_LEFT_DRAG, &e);
    }
    void wheel(widget* w, float n)
    {
        inputEvent e(EVENT_MOUSE_WHEEL, w, nullptr, 0, 0, 0, 0, n);
        w->invokeDelegate(EVENT_MOUSE_WHEEL, &e);
    }
    void key(widget* w, int k)
    {
        inputEvent e(EVENT_KEY_DOWN, w, nullptr, k, 0);
        w->invokeDelegate(EVENT_KEY_DOWN, &e);
    }
};

TEST(scrollbar, aNewBarIsCentredAndAnArrowStepsByTheRatio)
{
    controls c;
    scrollbar* s = c.h.gui().addScrollbar("S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(c.h.gui().add(WC_SCROLLBAR, "S2")->getClass(), WC_SCROLLBAR);
    s->setPosition(10, 10);
    c.draw();
    EXPECT_FLOAT_EQ(s->value.cV(), 50.0f);
    // Track 200 - 32 = 168 wide, thumb 168 x 0.2; centred on the track.
    panel* track = s->getTrack();
    button* thumb = s->getThumb();
    EXPECT_FLOAT_EQ(track->getWidth(), 168.0f);
    EXPECT_NEAR(thumb->getWidth(), 33.6f, 1e-4);
    EXPECT_NEAR(thumb->getPositionX() + thumb->getWidth() / 2, 84.0f, 1e-3);
    valueEvents ev;
    ev.watch(s);
    c.click(s->getSecondArrow());
    EXPECT_FLOAT_EQ(s->value.cV(), 70.0f);
    EXPECT_GE(ev.count, 1);
    c.click(s->getFirstArrow());
    c.click(s->getFirstArrow());
    EXPECT_FLOAT_EQ(s->value.cV(), 30.0f);
    // The thumb does nothing; the horizontal track only re-lays the thumb out.
    c.click(thumb);
    c.click(track, 150, 20);
    EXPECT_FLOAT_EQ(s->value.cV(), 30.0f);
    // Travel: the track less the thumb and 2 pixels at each end.
    c.draw();
    const float travel = 168.0f - thumb->getWidth() - 4.0f;
    EXPECT_NEAR(thumb->getPositionX() + thumb->getWidth() / 2, 84.0f + travel * (30.0f - 50.0f) / 100.0f, 1e-3);
}

TEST(scrollbar, wheelStepsByRatioOrJumpsToAnEnd)
{
    struct row
    {
        float ratio, start, notches, want;
    };
    const row rows[] = {
        {0.2f, 50, 1, 70},  {0.2f, 50, -2, 10}, {0.2f, 90, 1, 100}, {0.2f, 50, 0.5f, 50},
        {0.6f, 50, 1, 100}, {0.6f, 50, -1, 0},  {0.6f, 50, 0.5f, 100},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.ratio << " " << r.notches);
        controls c;
        scrollbar* s = c.h.gui().addScrollbar();
        s->setScrollbarRatio(r.ratio);
        s->value = r.start;
        c.wheel(s, r.notches);
        EXPECT_FLOAT_EQ(s->value.cV(), r.want);
    }
}

TEST(scrollbar, arrowKeysMoveOnlyAlongTheOrientation)
{
    struct row
    {
        WIDGET_ORIENTATION o;
        int key;
        float scrollbarWant, sliderWant;
    };
    const row rows[] = {
        {WO_DEFAULT, 39, 70, 60}, {WO_DEFAULT, 37, 30, 40}, {WO_DEFAULT, 38, 50, 50}, {WO_DEFAULT, 40, 50, 50},
        {VERTICAL, 38, 70, 60},   {VERTICAL, 40, 30, 40},   {VERTICAL, 39, 50, 50},   {VERTICAL, 37, 50, 50},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.o << " key " << r.key);
        controls c;
        scrollbar* s = c.h.gui().addScrollbar();
        slider* l = c.h.gui().addSlider();
        for (widget* w : std::vector<widget*>{s, l})
        {
            w->setOrientation(r.o);
            w->value = 50.0f;
            c.key(w, r.key);
        }
        EXPECT_FLOAT_EQ(s->value.cV(), r.scrollbarWant);
        EXPECT_FLOAT_EQ(l->value.cV(), r.sliderWant);
    }
}

TEST(scrollbar, integerValuesRoundHalfUpAndTruncateNegatives)
{
    struct row
    {
        float in, out;
        bool changed;
    };
    const row rows[] = {{2.5f, 3, true}, {-2.5f, -2, true}, {2.4f, 2, true}, {3, 3, false}, {-2.7f, -2, true}};
    for (const row& r : rows)
    {
        float v = r.in;
        EXPECT_EQ(valueControl::float2int(v), r.changed) << r.in;
        EXPECT_FLOAT_EQ(v, r.out) << r.in;
    }
    controls c;
    scrollbar* s = c.h.gui().addScrollbar();
    slider* l = c.h.gui().addSlider();
    for (valueControl* w : std::vector<valueControl*>{s, l})
    {
        w->valueType = static_cast<WIDGET_VALUE_TYPE>(1);
        w->valueMin = -10.0f;
        valueEvents ev;
        ev.watch(w);
        w->value = 2.5f;
        w->vChange();
        EXPECT_FLOAT_EQ(w->value.cV(), 3.0f);
        EXPECT_GE(ev.count, 2) << "the set and the rounding";
        w->value = -2.5f;
        w->vChange();
        EXPECT_FLOAT_EQ(w->value.cV(), -2.0f);
    }
}

TEST(scrollbar, aValueAboveTheRangeIsClampedSilentlyOnlyByTheSlider)
{
    controls c;
    scrollbar* s = c.h.gui().addScrollbar();
    slider* l = c.h.gui().addSlider();
    valueEvents sEvents, lEvents;
    sEvents.watch(s);
    lEvents.watch(l);
    c.draw();
    sEvents.count = lEvents.count = 0;
    s->value = 150.0f;
    l->value = 150.0f;
    c.draw();
    EXPECT_FLOAT_EQ(s->value.cV(), 100.0f);
    EXPECT_FLOAT_EQ(l->value.cV(), 100.0f);
    // The slider announces only the set; the scroll bar also its correction.
    EXPECT_EQ(lEvents.count, 1);
    EXPECT_GE(sEvents.count, 2);
}

TEST(scrollbar, sliderClicksMapTheBarToTheRange)
{
    struct row
    {
        WIDGET_ORIENTATION o;
        bool atStart;
        float want;
    };
    const row rows[] = {{WO_DEFAULT, true, 0}, {WO_DEFAULT, false, 100}, {VERTICAL, true, 0}, {VERTICAL, false, 100}};
    for (const row& r : rows)
    {
        controls c;
        slider* l = c.h.gui().addSlider();
        l->setRect2D(20, 20, r.o == VERTICAL ? 16 : 200, r.o == VERTICAL ? 200 : 16);
        l->setOrientation(r.o);
        c.draw();
        panel* bar = l->getBar();
        const MATH::point3<float> at = bar->getAbsolutePos();
        // The vertical bar has its maximum at the top (y grows upwards).
        const float x = r.atStart ? at.x : at.x + bar->getWidth(), y = r.atStart ? at.y : at.y + bar->getHeight();
        c.click(bar, x, y);
        EXPECT_FLOAT_EQ(l->value.cV(), r.want) << r.o << " " << r.atStart;
        c.drag(l->getSliderCursor(), r.o == VERTICAL ? x : at.x + bar->getWidth() / 2,
               r.o == VERTICAL ? at.y + bar->getHeight() / 2 : y, 0, 0);
        EXPECT_NEAR(l->value.cV(), 50.0f, 1e-3);
    }
}

TEST(scrollbar, draggingTheThumbToTheMiddleGivesAboutHalf)
{
    controls c;
    scrollbar* s = c.h.gui().addScrollbar();
    s->value = 0.0f;
    c.draw();
    button* thumb = s->getThumb();
    layout::HORIZONTAL_ALIGNMENT mode;
    float offset = 0;
    bool percent = false;
    thumb->layout.getHorizontalAlignment(mode, offset, percent);
    c.drag(thumb, 0, 0, -offset, 0);
    EXPECT_NEAR(s->value.cV(), 50.0f, 0.5f);
    // Over an arrow a drag steps like a click.
    c.drag(s->getSecondArrow(), 0, 0, 3, 0);
    EXPECT_NEAR(s->value.cV(), 70.0f, 0.5f);
}

TEST(scrollbar, aThumbWithoutTravelOnlyAnnouncesTheValue)
{
    controls c;
    scrollbar* s = c.h.gui().addScrollbar();
    s->setScrollbarRatio(1.0f);
    c.draw();
    valueEvents ev;
    ev.watch(s);
    c.drag(s->getThumb(), 0, 0, 25, 0);
    EXPECT_FLOAT_EQ(s->value.cV(), 50.0f);
    EXPECT_EQ(ev.count, 1);
}

TEST(scrollbar, sizeBoundsFollowTheOrientation)
{
    controls c;
    scrollbar* s = c.h.gui().addScrollbar();
    s->setSize(10, 50);
    c.draw();
    EXPECT_FLOAT_EQ(s->getWidth(), 48.0f);
    EXPECT_FLOAT_EQ(s->getHeight(), 20.0f);
    s->setOrientation(VERTICAL);
    c.draw();
    s->setSize(60, 10);
    EXPECT_FLOAT_EQ(s->getWidth(), 20.0f);
    EXPECT_FLOAT_EQ(s->getHeight(), 48.0f);
}

TEST(scrollbar, theVerticalTrackStepsTowardTheClick)
{
    controls c;
    scrollbar* s = c.h.gui().addScrollbar();
    s->setOrientation(VERTICAL);
    s->setRect2D(20, 20, 20, 200);
    c.draw();
    button* thumb = s->getThumb();
    const float y = thumb->getAbsolutePos().y;
    c.click(s->getTrack(), 25, y - 5);
    EXPECT_FLOAT_EQ(s->value.cV(), 30.0f);
    c.draw();
    c.click(s->getTrack(), 25, thumb->getAbsolutePos().y + thumb->getHeight() + 5);
    EXPECT_FLOAT_EQ(s->value.cV(), 50.0f);
    c.draw();
    c.click(s->getTrack(), 25, thumb->getAbsolutePos().y + 2);
    EXPECT_FLOAT_EQ(s->value.cV(), 50.0f);
}

// A canvas drawn into a texture maps window positions to its own pixels: clicks on its controls are
// measured after that mapping.
TEST(scrollbar, clicksOnATextureCanvasGoThroughItsMouseTransform)
{
    struct shift
    {
        void onTransform(const transformMouseEvent* e)
        {
            auto* m = const_cast<transformMouseEvent*>(e);
            m->x -= 300;
            m->y -= 200;
        }
    } mapper;
    controls c;
    canvas* offscreen = c.h.gui().addCanvas("OFFSCREEN");
    offscreen->renderTarget.set(RENDERING::INSTANCING::renderTargetInstance::RT_TEXTURE, "T", 0, 256, 0, 256,
                                CORE::color(0, 0, 0, 0), 1, 0, false, false, false, true, true);
    offscreen->mouseTransform = transformMouseEventDelegate::create<&shift::onTransform>(&mapper, nullptr);

    slider* l = c.h.gui().addSlider();
    l->connect(offscreen, true);
    l->setRect2D(20, 20, 200, 16);
    scrollbar* s = c.h.gui().addScrollbar();
    s->connect(offscreen, true);
    s->setOrientation(VERTICAL);
    s->setRect2D(20, 40, 20, 200);
    c.draw();

    panel* bar = l->getBar();
    const MATH::point3<float> at = bar->getAbsolutePos();
    c.click(bar, 300 + at.x + bar->getWidth() / 4, 200 + at.y);
    EXPECT_NEAR(l->value.cV(), 25.0f, 1e-3) << "a quarter of the bar, in canvas pixels";

    // In window pixels the click is far above the thumb; in canvas pixels it is just below it.
    button* thumb = s->getThumb();
    c.click(s->getTrack(), 325, 200 + thumb->getAbsolutePos().y - 5);
    EXPECT_FLOAT_EQ(s->value.cV(), 30.0f);
}

} // namespace
