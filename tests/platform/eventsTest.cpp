#include "platform/events.h"
#include "platform/kernelObjects.h"
#include "platform/mutexes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace RIR::PLATFORM;

TEST(events, manualResetStaysSignalledUntilReset)
{
    HANDLE e = createEvent(true, false);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(waitForSingleObject(e, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(setEvent(e));
    EXPECT_EQ(waitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(waitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(resetEvent(e));
    EXPECT_EQ(waitForSingleObject(e, 10), WAIT_TIMEOUT);
    EXPECT_TRUE(closeHandle(e));
}

TEST(events, autoResetReleasesOneWaitPerSet)
{
    HANDLE e = createEvent(false, true);
    EXPECT_EQ(waitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(waitForSingleObject(e, 0), WAIT_TIMEOUT);
    setEvent(e);
    setEvent(e);
    EXPECT_EQ(waitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(waitForSingleObject(e, 0), WAIT_TIMEOUT);
    closeHandle(e);
}

TEST(events, settingWakesBlockedWaiters)
{
    for (bool manual : {true, false})
    {
        HANDLE e = createEvent(manual, false);
        std::atomic<int> woken{0};
        std::vector<std::thread> waiters;
        for (int i = 0; i < 3; ++i)
            waiters.emplace_back(
                [&]
                {
                    if (waitForSingleObject(e, INFINITE) == WAIT_OBJECT_0)
                        ++woken;
                });
        if (manual)
            setEvent(e);
        else
            for (int k = 1; k <= 3; ++k)
            {
                // Each set lets exactly one more waiter through; sets before that waiter arrives do not add up.
                setEvent(e);
                while (woken.load() < k)
                    std::this_thread::yield();
            }
        for (std::thread& t : waiters)
            t.join();
        EXPECT_EQ(woken.load(), 3) << "manual " << manual;
        EXPECT_EQ(waitForSingleObject(e, 0), manual ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
        closeHandle(e);
    }
}

TEST(events, handlesThatAreNoEventsFail)
{
    HANDLE m = createMutex("");
    EXPECT_FALSE(setEvent(m));
    EXPECT_EQ(getLastError(), ERROR_INVALID_HANDLE);
    closeHandle(m);
    HANDLE e = createEvent(true, false);
    closeHandle(e);
    EXPECT_FALSE(resetEvent(e));
    EXPECT_FALSE(setEvent(nullptr));
    EXPECT_EQ(waitForSingleObject(e, 0), WAIT_FAILED);
}
