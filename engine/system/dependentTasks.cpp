#include "engine/system/dependentTasks.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

namespace RIR
{
namespace SYSTEM
{

namespace
{

// What the threads share: per task how many of its predecessors are still to end and which tasks
// come after it; the tasks free to start, lowest first (a heap); how many have ended.
struct taskBoard
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::size_t> waitingFor;
    std::vector<std::vector<std::size_t>> followers;
    std::vector<std::size_t> free;
    std::size_t ended = 0;
};

void workOn(taskBoard& board, const std::function<void(std::size_t)>& work)
{
    const std::size_t count = board.waitingFor.size();
    std::unique_lock<std::mutex> hold(board.lock);
    for (;;)
    {
        board.changed.wait(hold, [&] { return !board.free.empty() || board.ended == count; });
        if (board.free.empty())
            return;
        std::pop_heap(board.free.begin(), board.free.end(), std::greater<std::size_t>());
        const std::size_t task = board.free.back();
        board.free.pop_back();
        hold.unlock();
        work(task);
        hold.lock();
        ++board.ended;
        for (std::size_t next : board.followers[task])
            if (--board.waitingFor[next] == 0)
            {
                board.free.push_back(next);
                std::push_heap(board.free.begin(), board.free.end(), std::greater<std::size_t>());
            }
        board.changed.notify_all();
    }
}

} // namespace

void runDependentTasks(const std::vector<std::vector<std::size_t>>& after, unsigned threads,
                       const std::function<void(std::size_t)>& work)
{
    const std::size_t count = after.size();
    if (threads <= 1 || count <= 1)
    {
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    taskBoard board;
    board.waitingFor.assign(count, 0);
    board.followers.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t before : after[i])
            if (before < i)
            {
                ++board.waitingFor[i];
                board.followers[before].push_back(i);
            }
    for (std::size_t i = 0; i < count; ++i)
        if (board.waitingFor[i] == 0)
            board.free.push_back(i);
    std::make_heap(board.free.begin(), board.free.end(), std::greater<std::size_t>());

    std::vector<std::thread> helpers;
    try
    {
        while (helpers.size() + 1 < threads)
            helpers.emplace_back(workOn, std::ref(board), std::cref(work));
    }
    catch (const std::system_error&)
    {
        // Fewer threads than asked: those there are share the tasks.
    }
    workOn(board, work);
    for (std::thread& t : helpers)
        t.join();
}

} // namespace SYSTEM
} // namespace RIR
