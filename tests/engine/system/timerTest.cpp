#include "engine/system/timer.h"
#include "engine/system/thread.h"

#include <gtest/gtest.h>

using namespace RIR::SYSTEM;

TEST(timer, runsFromConstructionAndFreezesWhenStopped)
{
    timer t;
    EXPECT_FALSE(t.isStopped());
    long first = t.elapsed();
    EXPECT_GE(first, 0);
    thread::sleep(20);
    EXPECT_GE(t.elapsed(), 20);

    t.stop();
    EXPECT_TRUE(t.isStopped());
    long frozen = t.elapsed();
    EXPECT_GE(frozen, 20);
    thread::sleep(5);
    EXPECT_EQ(t.elapsed(), frozen);

    // A second stop measures again from the same start.
    t.stop();
    EXPECT_GE(t.elapsed(), frozen + 5);

    timer earlier;
    t.start();
    EXPECT_FALSE(t.isStopped());
    EXPECT_LE(t.elapsed(), earlier.elapsed());
}
