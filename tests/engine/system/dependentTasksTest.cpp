#include "engine/system/dependentTasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

using RIR::SYSTEM::runDependentTasks;

namespace
{

// 200 tasks in three chains (i after i - 3) with every tenth also after the one before it: each task
// writes when it started and ended in one shared count.
struct chains
{
    chains()
    {
        for (std::size_t i = 0; i < after.size(); ++i)
        {
            if (i >= 3)
                after[i].push_back(i - 3);
            if (i % 10 == 0 && i > 0)
                after[i].push_back(i - 1);
        }
    }
    void run(std::size_t i)
    {
        started[i] = clock++;
        volatile unsigned spin = 0;
        for (unsigned k = 0; k < 2000; ++k)
            spin = spin + k;
        ended[i] = clock++;
    }
    std::vector<std::vector<std::size_t>> after = std::vector<std::vector<std::size_t>>(200);
    std::atomic<unsigned> clock{0};
    std::vector<unsigned> started = std::vector<unsigned>(200, 0), ended = std::vector<unsigned>(200, 0);
};

} // namespace

TEST(dependentTasks, eachTaskStartsAfterTheTasksItComesAfterHaveEnded)
{
    for (const unsigned threads : {1u, 4u})
    {
        chains c;
        runDependentTasks(c.after, threads, [&](std::size_t i) { c.run(i); });
        EXPECT_EQ(c.clock.load(), 400u) << threads;
        for (std::size_t i = 0; i < c.after.size(); ++i)
            for (std::size_t before : c.after[i])
                EXPECT_GT(c.started[i], c.ended[before]) << threads << ": " << i << " after " << before;
        if (threads == 1)
        {
            for (std::size_t i = 0; i < c.after.size(); ++i)
                EXPECT_EQ(c.started[i], 2 * i) << "one thread runs the tasks in order";
        }
    }
}

TEST(dependentTasks, noTasksRunNothing)
{
    unsigned runs = 0;
    runDependentTasks({}, 4, [&](std::size_t) { ++runs; });
    EXPECT_EQ(runs, 0u);
}
