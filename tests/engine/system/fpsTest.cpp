#include "engine/system/fps.h"

#include <gtest/gtest.h>

using RIR::SYSTEM::FPS;

namespace
{

// A counter on a clock that the test moves by hand.
struct steppedCounter
{
    unsigned int now = 10000;
    FPS counter;
    steppedCounter()
    {
        counter.setClock([this] { return now; });
    }
    void step(unsigned int ms)
    {
        now += ms;
        counter.update(false);
    }
};

} // namespace

TEST(fps, aNewCounterReportsTenUntilItsFirstAverage)
{
    FPS counter;
    EXPECT_FLOAT_EQ(counter.getFps(), 10.0f);
    EXPECT_EQ(counter.getElapsedTime(), 0u);
    EXPECT_EQ(counter.getTotalTime(), 0u);
}

TEST(fps, theFirstUpdateOnlyReBasesTheClock)
{
    steppedCounter c;
    c.counter.update(false);
    EXPECT_EQ(c.counter.getElapsedTime(), 0u);
    EXPECT_EQ(c.counter.getTotalTime(), 0u);
    EXPECT_FLOAT_EQ(c.counter.getFps(), 10.0f); // no sample yet
    c.step(40);
    EXPECT_EQ(c.counter.getElapsedTime(), 40u);
    EXPECT_EQ(c.counter.getTotalTime(), 40u);
    EXPECT_FLOAT_EQ(c.counter.getFps(), 25.0f); // first sample recomputes the average
}

TEST(fps, pausesAreNotCounted)
{
    steppedCounter c;
    c.counter.update(false);
    c.step(40);
    c.counter.update(true);
    EXPECT_EQ(c.counter.getElapsedTime(), 0u);
    c.now += 1000; // a second in pause
    c.counter.update(false);
    EXPECT_EQ(c.counter.getElapsedTime(), 0u);
    EXPECT_EQ(c.counter.getTotalTime(), 40u);
    c.step(20);
    EXPECT_EQ(c.counter.getElapsedTime(), 20u);
    EXPECT_EQ(c.counter.getTotalTime(), 60u);
}

TEST(fps, theAverageIsRecomputedAtMostEvery512ms)
{
    steppedCounter c;
    c.counter.update(false);
    c.step(50); // recomputed: 50
    EXPECT_FLOAT_EQ(c.counter.getFps(), 20.0f);
    c.step(10);
    c.step(10);
    EXPECT_FLOAT_EQ(c.counter.getFps(), 20.0f); // less than 512 ms later: unchanged
    c.now += 500;
    c.counter.update(false); // a 500 ms step, 570 ms after the last average
    EXPECT_FLOAT_EQ(c.counter.getFps(), 1000.0f / ((50.0f + 10 + 10 + 500) / 4));
}

TEST(fps, theRingHoldsTheLast32Samples)
{
    steppedCounter c;
    c.counter.update(false);
    for (int i = 0; i < 8; ++i)
        c.step(600);
    for (int i = 0; i < 32; ++i)
        c.step(20);
    c.counter.update(true); // wait without counting, so that the next step recomputes the average
    c.now += 1000;
    c.counter.update(false);
    c.step(20);
    EXPECT_FLOAT_EQ(c.counter.getFps(), 50.0f); // the 600 ms samples have left the ring
}

TEST(fps, levelMovesTowardTheTarget)
{
    struct
    {
        unsigned int stepMs;
        unsigned int startLevel;
        unsigned int expected;
    } cases[] = {{700, 10, 7}, {550, 598, 600}, {600, 12, 12}};
    for (const auto& k : cases)
    {
        unsigned int now = 5000;
        FPS counter;
        counter.setClock([&] { return now; });
        counter.update(false);
        unsigned int level = k.startLevel;
        for (int i = 0; i < 3; ++i)
        {
            now += k.stepMs; // more than 512 ms: every step recomputes the average
            counter.update2(0, level, 600);
        }
        EXPECT_EQ(level, k.expected) << k.stepMs;
    }
}
