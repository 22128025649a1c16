#include "common/wizard/gAnimation.h"

#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/scrollbar.h"
#include "engine/system/updateContext.h"
#include "tests/support/panelHost.h"

#include <gtest/gtest.h>

using RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;

namespace
{

// The owner of the animation: its delegates count the requests and, when told to, answer at once by
// setting `started`, as the set-up steps do.
struct owner
{
    gAnimation* panel = nullptr;
    bool answer = true;
    int starts = 0;
    int stops = 0;
    void onStart()
    {
        ++starts;
        if (answer)
            panel->started.setValue(true);
    }
    void onStop()
    {
        ++stops;
        if (answer)
            panel->started.setValue(false);
    }
};

struct animationFixture
{
    roveze_test::panelHost host;
    winMainInterface main{false, false, ""};
    gAnimation panel;
    owner o;
    bool made = false;
    animationFixture()
    {
        host.app.main = &main;
        made = panel.widgetInit("A_", &host.gui(), &host.app);
        o.panel = &panel;
        panel.startDelegate = RIR::SYSTEM::makeSharedDelegate<&owner::onStart>(&o);
        panel.stopDelegate = RIR::SYSTEM::makeSharedDelegate<&owner::onStop>(&o);
    }
    ~animationFixture() { host.app.main = nullptr; }
    void frame(unsigned ms)
    {
        main.getUpdateContext()->frameElapsedTime.setValue(ms);
        panel.render();
    }
};

} // namespace

TEST(gAnimation, startsStoppedAndDisabledWithTheDescriptorsRange)
{
    animationFixture f;
    ASSERT_TRUE(f.made);
    EXPECT_FLOAT_EQ(f.panel.panel->getWidth(), 243);
    EXPECT_FLOAT_EQ(f.panel.panel->getHeight(), 38);
    EXPECT_FLOAT_EQ(f.panel.slider->value.cV(), 4000);
    EXPECT_FLOAT_EQ(f.panel.slider->valueMin.cV(), 1000);
    EXPECT_FLOAT_EQ(f.panel.slider->valueMax.cV(), 9000);
    EXPECT_TRUE(f.panel.isStopped());
    EXPECT_FALSE(f.panel.playItem->enabled.cV());
    EXPECT_FALSE(f.panel.slider->enabled.cV());
    EXPECT_EQ(f.panel.playItem->getToolTip(), f.host.app.getTranslation(394));
    f.panel.enabled.setValue(true);
    EXPECT_TRUE(f.panel.playItem->enabled.cV());
    EXPECT_TRUE(f.panel.slider->enabled.cV());
    f.panel.onNew();
    EXPECT_FALSE(f.panel.slider->enabled.cV());

    gAnimation unbound;
    EXPECT_FALSE(unbound.widgetInit("B_", nullptr, &f.host.app));
    EXPECT_EQ(unbound.playItem, nullptr);
}

// 16 ms frames on a 4000 ms loop advance the clock by 17; the 236th frame wraps to 12.
TEST(gAnimation, clockWrapsIntoTheNextLoop)
{
    animationFixture f;
    ASSERT_TRUE(f.made);
    f.panel.render();
    EXPECT_EQ(f.panel.getClock(), -1);
    f.panel.started.setValue(true);
    EXPECT_EQ(f.panel.getClock(), 0);
    for (int frame = 1; frame <= 235; ++frame)
    {
        f.frame(16);
        ASSERT_EQ(f.panel.getClock(), 17 * frame);
        ASSERT_EQ(f.panel.getLoopCount(), 0u);
    }
    EXPECT_FLOAT_EQ(f.panel.getT(), 0.99875f);
    f.frame(16);
    EXPECT_EQ(f.panel.getClock(), 12);
    EXPECT_FLOAT_EQ(f.panel.getT(), 0.003f);
    EXPECT_EQ(f.panel.getLoopCount(), 1u);
}

TEST(gAnimation, aLongFrameAddsAtMostOneLoop)
{
    struct row
    {
        unsigned first;
        unsigned frame;
        std::uint64_t loops;
    };
    for (const row& r : {row{3000, 8000, 0}, row{100, 8000, 0}, row{3995, 8005, 1}, row{10, 3995, 1}})
    {
        animationFixture f;
        ASSERT_TRUE(f.made);
        f.panel.started.setValue(true);
        f.frame(r.first);
        f.frame(r.frame);
        EXPECT_EQ(f.panel.getLoopCount(), r.loops) << r.first << " + " << r.frame;
        EXPECT_GT(f.panel.getT(), 0.0f);
        EXPECT_LE(f.panel.getT(), 1.0f);
    }
}

TEST(gAnimation, clicksWaitForTheOwnersAnswer)
{
    animationFixture f;
    ASSERT_TRUE(f.made);
    f.panel.enabled.setValue(true);
    f.o.answer = false;
    f.host.send(EVENT_MOUSE_LEFT_CLICK, f.panel.playItem);
    EXPECT_EQ(f.o.starts, 1);
    EXPECT_FALSE(f.panel.isReady());
    f.host.send(EVENT_MOUSE_LEFT_CLICK, f.panel.playItem);
    EXPECT_EQ(f.o.starts, 1);
    EXPECT_EQ(f.o.stops, 0);

    f.panel.started.setValue(true);
    EXPECT_TRUE(f.panel.isReady());
    EXPECT_TRUE(f.panel.isStarted());
    EXPECT_TRUE(f.panel.playItem->isSelected());
    f.o.answer = true;
    f.host.send(EVENT_MOUSE_LEFT_CLICK, f.panel.playItem);
    EXPECT_EQ(f.o.stops, 1);
    EXPECT_TRUE(f.panel.isStopped());
    EXPECT_FALSE(f.panel.playItem->isSelected());
    EXPECT_TRUE(f.panel.isReady());
}

TEST(gAnimation, withoutDelegatesAClickLeavesThePanelReady)
{
    animationFixture f;
    ASSERT_TRUE(f.made);
    f.panel.enabled.setValue(true);
    f.panel.startDelegate.release();
    f.host.send(EVENT_MOUSE_LEFT_CLICK, f.panel.playItem);
    EXPECT_TRUE(f.panel.isReady());
    EXPECT_TRUE(f.panel.isStopped());
    f.panel.startLoop();
    EXPECT_TRUE(f.panel.isReady());
    f.panel.stopLoop();
    EXPECT_EQ(f.o.stops, 1);
    EXPECT_TRUE(f.panel.isReady());
}

TEST(gAnimation, restartResetsTheClockAndOnNewStops)
{
    animationFixture f;
    ASSERT_TRUE(f.made);
    f.panel.started.setValue(true);
    for (int i = 0; i < 300; ++i)
        f.frame(16);
    ASSERT_EQ(f.panel.getLoopCount(), 1u);
    f.panel.started.setValue(true);
    EXPECT_EQ(f.panel.getLoopCount(), 0u);
    EXPECT_FLOAT_EQ(f.panel.getT(), 0.0f);
    f.panel.onNew();
    EXPECT_TRUE(f.panel.isStopped());
    EXPECT_FALSE(f.panel.started.cV());
    f.frame(16);
    EXPECT_EQ(f.panel.getClock(), -1);
    EXPECT_FLOAT_EQ(f.panel.getT(), 0.0f);
}
