#include "engine/system/parallelTasks.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace RIR
{
namespace SYSTEM
{

namespace
{

// What the threads share: the next task to start, the tasks whose work returned, and how many of them the
// calling thread has taken up.
struct taskBoard
{
    std::mutex lock;
    std::condition_variable changed;
    std::size_t next = 0;
    std::size_t taken = 0;
    std::vector<char> finished;
};

void workOn(taskBoard& board, std::size_t count, std::size_t window,
            const std::function<void(std::size_t)>& work)
{
    std::unique_lock<std::mutex> hold(board.lock);
    for (;;)
    {
        board.changed.wait(hold, [&] { return board.next >= count || board.next < board.taken + window; });
        if (board.next >= count)
            return;
        const std::size_t task = board.next++;
        hold.unlock();
        work(task);
        hold.lock();
        board.finished[task] = 1;
        board.changed.notify_all();
    }
}

void runInLine(std::size_t count, const std::function<void(std::size_t)>& work,
               const std::function<void(std::size_t)>& done)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        work(i);
        done(i);
    }
}

} // namespace

unsigned taskThreads(unsigned most)
{
    const unsigned there = std::thread::hardware_concurrency();
    return std::max(1u, std::min(most, there == 0 ? 1u : there));
}

void runTasksInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                     const std::function<void(std::size_t)>& done)
{
    const std::size_t wanted = std::min<std::size_t>(threads, count);
    if (wanted <= 1)
    {
        runInLine(count, work, done);
        return;
    }
    taskBoard board;
    board.finished.assign(count, 0);
    const std::size_t window = 2 * wanted;
    std::vector<std::thread> workers;
    workers.reserve(wanted);
    try
    {
        while (workers.size() < wanted)
            workers.emplace_back(workOn, std::ref(board), count, window, std::cref(work));
    }
    catch (const std::system_error&)
    {
        // Fewer threads than asked: the ones running share all tasks.
    }
    if (workers.empty())
    {
        runInLine(count, work, done);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        {
            std::unique_lock<std::mutex> hold(board.lock);
            board.changed.wait(hold, [&] { return board.finished[i] != 0; });
        }
        done(i);
        std::lock_guard<std::mutex> hold(board.lock);
        board.taken = i + 1;
        board.changed.notify_all();
    }
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace SYSTEM
} // namespace RIR
