#include "engine/system/mutex.h"
#include "engine/system/thread.h"
#include "tests/support/stepSignal.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace RIR::SYSTEM;
using roveze_test::stepSignal;

namespace
{

struct ticks
{
    stepSignal entered;
    stepSignal count;
    stepSignal done; // the last thing a tick does
    std::atomic<bool> timerGone{false};
    std::atomic<int> afterDestruction{0};
    threadTimer* deleteMe = nullptr;
    mutex* lock = nullptr;

    void onTick()
    {
        if (timerGone)
            ++afterDestruction;
        entered.raise();
        if (lock)
        {
            lock->wait(0xFFFFFFFFul);
            lock->release();
        }
        count.raise();
        if (deleteMe)
        {
            threadTimer* t = deleteMe;
            deleteMe = nullptr;
            delete t;
            timerGone = true;
        }
        done.raise();
    }
};

} // namespace

TEST(threadTimer, ticksOnlyWhileStarted)
{
    ticks t;
    threadTimer timer(makeSharedDelegate<&ticks::onTick>(&t));
    EXPECT_EQ(timer.getTimeout(), 10);
    timer.setTimeout(1);
    EXPECT_EQ(timer.getTimeout(), 1);
    EXPECT_TRUE(t.count.staysBelow(1, 30));

    timer.startTicking();
    timer.startTicking(); // changes nothing
    ASSERT_TRUE(t.count.reaches(3));

    timer.stopTicking();
    timer.stopTicking();
    // A tick that had begun when the pause was asked for still completes.
    int paused = t.count.get();
    EXPECT_TRUE(t.count.staysBelow(paused + 2, 50));

    timer.startTicking();
    EXPECT_TRUE(t.count.reaches(paused + 3));
}

TEST(threadTimer, withoutDelegateOnlySleeps)
{
    threadTimer timer;
    timer.setTimeout(0);
    timer.startTicking();
    timer.stopTicking();
    timer.startTicking();
}

TEST(threadTimer, neverTicksAfterDestruction)
{
    ticks t;
    auto* timer = new threadTimer(makeSharedDelegate<&ticks::onTick>(&t));
    timer->setTimeout(0);
    timer->startTicking();
    ASSERT_TRUE(t.count.reaches(5));
    delete timer;
    t.timerGone = true;
    int atEnd = t.count.get();
    EXPECT_TRUE(t.count.staysBelow(atEnd + 1, 50));
    EXPECT_EQ(t.afterDestruction.load(), 0);
}

TEST(threadTimer, destroyedWhilePausedOrNeverStarted)
{
    ticks t;
    {
        threadTimer never(makeSharedDelegate<&ticks::onTick>(&t));
    }
    {
        threadTimer paused(makeSharedDelegate<&ticks::onTick>(&t));
        paused.startTicking();
        ASSERT_TRUE(t.count.reaches(1));
        paused.stopTicking();
    }
    int atEnd = t.count.get();
    EXPECT_TRUE(t.count.staysBelow(atEnd + 1, 30));
}

TEST(threadTimer, canBeDestroyedInsideItsOwnTick)
{
    ticks t;
    auto* timer = new threadTimer(makeSharedDelegate<&ticks::onTick>(&t));
    t.deleteMe = timer;
    timer->setTimeout(0);
    timer->startTicking();
    ASSERT_TRUE(t.done.reaches(1));
    EXPECT_TRUE(t.count.staysBelow(2, 50));
    EXPECT_EQ(t.afterDestruction.load(), 0);
}

TEST(threadTimer, destroyedWhileHoldingTheLockItsTickWaitsFor)
{
    ticks t;
    mutex lock(true);
    t.lock = &lock;
    ASSERT_EQ(lock.wait(0), 0u);
    auto* timer = new threadTimer(makeSharedDelegate<&ticks::onTick>(&t));
    timer->setTimeout(0);
    timer->startTicking();
    ASSERT_TRUE(t.entered.reaches(1));
    delete timer; // must not wait for the tick that waits for us
    t.timerGone = true;
    ASSERT_TRUE(lock.release());
    // The tick that was waiting completes; no further tick starts.
    ASSERT_TRUE(t.done.reaches(1));
    EXPECT_TRUE(t.count.staysBelow(2, 50));
    EXPECT_EQ(t.afterDestruction.load(), 0);
}
