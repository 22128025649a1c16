#include "engine/gui/guiController.h"
#include "engine/gui/panel.h"
#include "engine/gui/progressbar.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;

namespace
{

// The values a progress bar shows at the value events (39) it raises itself (its bar's, passed on to
// it, are left out), each once: a refresh of the widget announces the value it has again.
struct valueRecorder
{
    progressbar* bar = nullptr;
    std::vector<int> seen;
    void onEvent(const inputEvent* e)
    {
        const int v = int(bar->value.cV());
        if (!e->secondWidget && (seen.empty() || seen.back() != v))
            seen.push_back(v);
    }
    void watch(progressbar* b)
    {
        bar = b;
        inputEventDelegate d = inputEventDelegate::create<&valueRecorder::onEvent>(this, nullptr);
        b->registerInputEventCallBack(EVENT_VALUE_CHANGE, d);
    }
};

// The harness's font is 10 pixels a glyph; a progress bar is 200 x 24 with margins 3 (inner 194 x 18).
TEST(progressbar, valueRangeGivesPercentCaptionAndBar)
{
    roveze_test::guiHarness h;
    struct row
    {
        float min, max, v;
        const char* prefix;
        const char* suffix;
        float wantValue, wantPercent;
        const wchar_t* caption;
        bool barShown;
    };
    const row rows[] = {
        {0, 100, 150, "", "%", 100, 100, L"100%", true},
        {0, 100, -5, "", "%", 0, 0, L"0%", false},
        {10, 20, 15, "", "", 15, 50, L"15", true},
        {10, 20, 10, "", "", 10, 0, L"10", false},
        {0, 100, 42.7f, "Done ", "%", 42.7f, 42.7f, L"Done 42%", true},
        {5, 5, 5, "", "", 5, 0, L"5", false},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.v);
        progressbar* p = h.gui().addProgressbar();
        ASSERT_NE(p, nullptr);
        p->setPrefixCaption(r.prefix);
        p->setSuffixCaption(r.suffix);
        p->valueMin = r.min;
        p->valueMax = r.max;
        p->value = r.v;
        EXPECT_FLOAT_EQ(p->value.cV(), r.wantValue);
        EXPECT_NEAR(p->getPercent(), r.wantPercent, 1e-4);
        EXPECT_EQ(p->getCaption(), r.caption);
        EXPECT_EQ(p->getBarPanel()->visible.cV(), r.barShown);
        if (r.barShown)
        {
            EXPECT_NEAR(p->getBarPanel()->getWidth(), 194.0f * r.wantPercent / 100.0f, 1e-3);
            EXPECT_FLOAT_EQ(p->getBarPanel()->getHeight(), 18.0f);
            EXPECT_FLOAT_EQ(p->getBarPanel()->getPositionX(), 3.0f);
        }
    }
}

TEST(progressbar, aNewBarShowsHalfAndTooHighAValueIsAnnouncedAtItsBound)
{
    roveze_test::guiHarness h;
    progressbar* p = h.gui().addProgressbar("P");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getClass(), WC_PROGRESSBAR);
    EXPECT_EQ(h.gui().getProgressbar("P"), p);
    EXPECT_EQ(h.gui().add(WC_PROGRESSBAR, "Q")->getClass(), WC_PROGRESSBAR);
    EXPECT_FLOAT_EQ(p->value.cV(), 50.0f);
    EXPECT_EQ(p->getCaption(), L"50");
    EXPECT_EQ(p->getUvOrigin()[0], 96.0f);
    EXPECT_EQ(p->getBarPanel()->getUvOrigin()[0], 144.0f);
    EXPECT_TRUE(p->getBarPanel()->isPrivate());
    valueRecorder rec;
    rec.watch(p);
    p->value = 150.0f;
    // The bound is written and announced inside the announcement of 150.
    EXPECT_EQ(rec.seen, (std::vector<int>{150, 100}));
    EXPECT_FLOAT_EQ(p->value.cV(), 100.0f);
    p->setBarColor(CORE::color(1, 2, 3, 255));
    EXPECT_EQ(p->getBarColor(), CORE::color(1, 2, 3, 255));
    EXPECT_EQ(p->getBarPanel()->getColorDown(), p->getColorDown());
}

TEST(progressbar, aVerticalBarGrowsUpFromTheLowerInnerEdge)
{
    roveze_test::guiHarness h;
    progressbar* p = h.gui().addProgressbar();
    ASSERT_NE(p, nullptr);
    p->setRect2D(10, 10, 24, 200);
    p->setOrientation(static_cast<WIDGET_ORIENTATION>(1));
    p->computeOrientation();
    p->value = 25.0f;
    panel* bar = p->getBarPanel();
    EXPECT_EQ(bar->getUvOrigin()[0], 160.0f);
    EXPECT_NEAR(bar->getHeight(), 194.0f / 4, 1e-3);
    EXPECT_FLOAT_EQ(bar->getWidth(), 18.0f);
    EXPECT_FLOAT_EQ(bar->getPositionY(), 3.0f);
}

TEST(progressbar, theLoopStepsSweepAndGrow)
{
    int v = 1, s = 1;
    std::vector<int> seq;
    for (int i = 0; i < 110; ++i)
    {
        seq.push_back(v);
        progressbar::nextLoopStep(v, s);
    }
    for (int i = 0; i < 99; ++i)
        ASSERT_EQ(seq[i], i + 1);
    EXPECT_EQ(std::vector<int>(seq.begin() + 99, seq.begin() + 104), (std::vector<int>{0, 2, 4, 6, 8}));
    // 0, 2, ..., 98, then 100 again: the step becomes 3.
    for (int i = 0; i < 200; ++i)
        progressbar::nextLoopStep(v, s);
    EXPECT_LE(s, 5);
}

// The loop thread only counts steps; the window's update applies each of them in order, on its thread.
TEST(progressbar, everyLoopStepIsAppliedInOrderByTheUpdate)
{
    roveze_test::guiHarness h;
    progressbar* p = h.gui().addProgressbar();
    ASSERT_NE(p, nullptr);
    valueRecorder rec;
    rec.watch(p);
    p->startLoopValue(1);
    EXPECT_TRUE(p->isLooping());
    while (rec.seen.size() < 104)
        h.gui().update();
    p->stopLoopValue(77.0f);
    EXPECT_FALSE(p->isLooping());
    ASSERT_GE(rec.seen.size(), 105u);
    for (int i = 0; i < 99; ++i)
        ASSERT_EQ(rec.seen[i], i + 1);
    EXPECT_EQ(std::vector<int>(rec.seen.begin() + 99, rec.seen.begin() + 104), (std::vector<int>{0, 2, 4, 6, 8}));
    EXPECT_EQ(rec.seen.back(), 77);
    EXPECT_FLOAT_EQ(p->value.cV(), 77.0f);
    // Stopping without a loop does nothing.
    p->stopLoopValue(10.0f);
    EXPECT_FLOAT_EQ(p->value.cV(), 77.0f);
}

TEST(progressbar, aLoopingBarCanBeRestartedAndDestroyed)
{
    roveze_test::guiHarness h;
    progressbar* p = h.gui().addProgressbar("LOOPING");
    ASSERT_NE(p, nullptr);
    p->startLoopValue(1000);
    p->startLoopValue(1000);
    EXPECT_TRUE(p->isLooping());
    // The destructor ends the loop at once, without waiting out the period.
    EXPECT_TRUE(h.gui().erase("LOOPING"));
    EXPECT_EQ(h.gui().getProgressbar("LOOPING"), nullptr);
}

} // namespace

namespace
{

TEST(progressbar, theCaptionIsDrawnCentredOverTheBar)
{
    roveze_test::guiHarness h;
    progressbar* p = h.gui().addProgressbar();
    ASSERT_NE(p, nullptr);
    p->setRect2D(10, 20, 200, 24);
    p->setSuffixCaption("%");
    p->value = 40.0f;
    h.gui().render();
    ASSERT_FALSE(h.render.drawn.empty());
    // "40%" is 30 pixels wide and 12 high, centred in the inner 194 x 18 at (13, 23).
    EXPECT_EQ(h.render.drawn.back(), "40%@" + std::to_string(13 + 82) + "," + std::to_string(23 + 3));
}

} // namespace
