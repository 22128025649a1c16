#include "engine/system/parallelTasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace RIR::SYSTEM;

namespace
{

// Every task's work runs once and its done follows in task order, seeing what the work wrote; with one
// thread or one task all of it runs on the calling thread, otherwise the works run on threads of their
// own; no task starts while 2 * threads tasks wait for their done.
TEST(parallelTasks, eachTaskRunsOnceAndIsTakenUpInOrder)
{
    struct row
    {
        std::size_t count;
        unsigned threads;
        bool onTheCaller;
    };
    const row rows[] = {{0, 4, true},  {1, 4, true},   {5, 1, true},  {5, 0, true},
                        {3, 8, false}, {40, 3, false}, {40, 8, false}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(std::to_string(r.count) + " tasks on " + std::to_string(r.threads) + " threads");
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<std::size_t> written(r.count, 0);
        std::vector<int> works(r.count, 0);
        std::vector<std::thread::id> workers(r.count);
        std::vector<std::size_t> taken;
        std::atomic<std::size_t> doneCount(0);
        std::atomic<bool> beyondTheWindow(false);
        const std::size_t window = 2 * std::size_t(r.threads > 1 ? r.threads : 1);
        runTasksInOrder(
            r.count, r.threads,
            [&](std::size_t i)
            {
                if (i >= doneCount + window)
                    beyondTheWindow = true;
                ++works[i];
                workers[i] = std::this_thread::get_id();
                written[i] = 1000 + i;
            },
            [&](std::size_t i)
            {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                EXPECT_EQ(written[i], 1000 + i);
                taken.push_back(i);
                ++doneCount;
            });
        ASSERT_EQ(taken.size(), r.count);
        for (std::size_t i = 0; i < r.count; ++i)
        {
            EXPECT_EQ(taken[i], i);
            EXPECT_EQ(works[i], 1);
            EXPECT_EQ(workers[i] == caller, r.onTheCaller) << i;
        }
        EXPECT_FALSE(beyondTheWindow);
    }
}

// Three tasks on three threads run at the same time: each waits until all three have started.
TEST(parallelTasks, theWorksRunAtTheSameTime)
{
    std::mutex lock;
    std::condition_variable changed;
    int started = 0;
    std::vector<int> metTheOthers(3, 0);
    runTasksInOrder(
        3, 3,
        [&](std::size_t i)
        {
            std::unique_lock<std::mutex> hold(lock);
            ++started;
            changed.notify_all();
            metTheOthers[i] = changed.wait_for(hold, std::chrono::seconds(30), [&] { return started == 3; });
        },
        [](std::size_t) {});
    EXPECT_EQ(metTheOthers, std::vector<int>(3, 1));
}

// A slow first task holds up only the dones: the later works go on within the window meanwhile.
TEST(parallelTasks, aSlowTaskHoldsUpOnlyTheDones)
{
    std::atomic<bool> firstMayEnd(false);
    std::atomic<int> laterWorks(0);
    std::vector<int> seenByTheFirstDone;
    runTasksInOrder(
        6, 2,
        [&](std::size_t i)
        {
            if (i > 0)
            {
                ++laterWorks;
                // Tasks 1 to 3 fill the window while task 0 waits; then task 0 may end.
                if (laterWorks == 3)
                    firstMayEnd = true;
                return;
            }
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!firstMayEnd && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        [&](std::size_t i)
        {
            if (i == 0)
                seenByTheFirstDone.push_back(laterWorks);
        });
    ASSERT_EQ(seenByTheFirstDone.size(), 1u);
    EXPECT_EQ(seenByTheFirstDone[0], 3)
        << "tasks 1 to 3 ran while task 0 worked; task 4 waited for the window";
    EXPECT_EQ(laterWorks, 5);
}

// A work or a done that says stop: the dones up to that task are called in order and none after it; on one
// thread no later work runs, on more none beyond the window.
TEST(parallelTasks, aStopEndsTheRunAfterItsTask)
{
    struct row
    {
        unsigned threads;
        bool byTheWork;
        std::size_t at;
    };
    const row rows[] = {{1, true, 3}, {1, false, 3}, {4, true, 5}, {4, false, 5}, {4, true, 0}, {4, false, 19}};
    const std::size_t COUNT = 20;
    for (const row& r : rows)
    {
        SCOPED_TRACE(std::to_string(r.threads) + " threads, stop by the " + (r.byTheWork ? "work" : "done") +
                     " of " + std::to_string(r.at));
        std::vector<std::atomic<int>> works(COUNT);
        std::vector<std::size_t> taken;
        const std::size_t called = runTasksInOrderUntil(
            COUNT, r.threads,
            [&](std::size_t i)
            {
                ++works[i];
                return !r.byTheWork || i != r.at;
            },
            [&](std::size_t i)
            {
                taken.push_back(i);
                return r.byTheWork || i != r.at;
            });
        EXPECT_EQ(called, r.at + 1);
        ASSERT_EQ(taken.size(), r.at + 1);
        for (std::size_t i = 0; i < taken.size(); ++i)
            EXPECT_EQ(taken[i], i);
        for (std::size_t i = 0; i <= r.at; ++i)
            EXPECT_EQ(works[i], 1) << i;
        std::size_t beyond = 0;
        for (std::size_t i = r.at + 1; i < COUNT; ++i)
        {
            EXPECT_LE(works[i], 1) << i;
            beyond += std::size_t(works[i] != 0);
        }
        if (r.threads == 1)
            EXPECT_EQ(beyond, 0u);
        else
            EXPECT_LE(beyond, 2 * std::size_t(r.threads));
    }
}

// The threads worth starting: within 1 and the wanted number, never above the processors there are.
TEST(parallelTasks, taskThreadsStayWithinTheProcessors)
{
    const unsigned there = std::thread::hardware_concurrency();
    EXPECT_EQ(taskThreads(0), 1u);
    EXPECT_EQ(taskThreads(1), 1u);
    EXPECT_EQ(taskThreads(1000), there == 0 ? 1u : there);
    EXPECT_LE(taskThreads(8), 8u);
}

// Tasks within the memory: never above the threads worth starting, at least one however large each task is.
TEST(parallelTasks, tasksWithinMemoryStayWithinTheThreadsAndTheMemory)
{
    EXPECT_EQ(tasksWithinMemory(4, 0), taskThreads(4));
    EXPECT_EQ(tasksWithinMemory(4, 1), taskThreads(4));
    EXPECT_EQ(tasksWithinMemory(4, std::size_t(1) << 62), 1u);
    EXPECT_LE(tasksWithinMemory(1000, std::size_t(256) << 20), taskThreads(1000));
}

} // namespace
