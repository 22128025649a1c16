#include "engine/system/parallelTasks.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace RIR
{
namespace SYSTEM
{

namespace
{

// What the threads share: the next task to start, the first task that may not start, the tasks whose work
// returned, and how many of them the calling thread has taken up.
struct taskBoard
{
    std::mutex lock;
    std::condition_variable changed;
    std::size_t next = 0;
    std::size_t end = 0;
    std::size_t taken = 0;
    std::vector<char> finished;

    void stopAfter(std::size_t task)
    {
        end = std::min(end, task + 1);
        changed.notify_all();
    }
};

void workOn(taskBoard& board, std::size_t window, const std::function<bool(std::size_t)>& work)
{
    std::unique_lock<std::mutex> hold(board.lock);
    for (;;)
    {
        board.changed.wait(hold, [&] { return board.next >= board.end || board.next < board.taken + window; });
        if (board.next >= board.end)
            return;
        const std::size_t task = board.next++;
        hold.unlock();
        const bool goOn = work(task);
        hold.lock();
        board.finished[task] = 1;
        if (!goOn)
            board.stopAfter(task);
        board.changed.notify_all();
    }
}

std::size_t runInLine(std::size_t count, const std::function<bool(std::size_t)>& work,
                      const std::function<bool(std::size_t)>& done)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const bool goOn = work(i);
        if (!done(i) || !goOn)
            return i + 1;
    }
    return count;
}

} // namespace

unsigned taskThreads(unsigned most)
{
    const unsigned there = std::thread::hardware_concurrency();
    return std::max(1u, std::min(most, there == 0 ? 1u : there));
}

unsigned tasksWithinMemory(unsigned most, std::size_t bytesEach)
{
    const unsigned threads = taskThreads(most);
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 13, "MemAvailable:") == 0)
        {
            // Half of it, so that the rest of the machine keeps room.
            const double available = double(std::atoll(line.c_str() + 13)) * 512.0;
            const double fit = bytesEach == 0 ? double(threads) : available / double(bytesEach);
            return std::max(1u, std::min(threads, unsigned(std::min(fit, double(threads)))));
        }
    return threads;
}

void runTasksInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                     const std::function<void(std::size_t)>& done)
{
    runTasksInOrderUntil(
        count, threads,
        [&](std::size_t i)
        {
            work(i);
            return true;
        },
        [&](std::size_t i)
        {
            done(i);
            return true;
        });
}

std::size_t runTasksInOrderUntil(std::size_t count, unsigned threads, const std::function<bool(std::size_t)>& work,
                                 const std::function<bool(std::size_t)>& done)
{
    const std::size_t wanted = std::min<std::size_t>(threads, count);
    if (wanted <= 1)
        return runInLine(count, work, done);
    taskBoard board;
    board.end = count;
    board.finished.assign(count, 0);
    const std::size_t window = 2 * wanted;
    std::vector<std::thread> workers;
    workers.reserve(wanted);
    try
    {
        while (workers.size() < wanted)
            workers.emplace_back(workOn, std::ref(board), window, std::cref(work));
    }
    catch (const std::system_error&)
    {
        // Fewer threads than asked: the ones running share all tasks.
    }
    if (workers.empty())
        return runInLine(count, work, done);
    std::size_t called = 0;
    for (;; ++called)
    {
        {
            std::unique_lock<std::mutex> hold(board.lock);
            board.changed.wait(hold, [&] { return called >= board.end || board.finished[called] != 0; });
            if (called >= board.end)
                break;
        }
        const bool goOn = done(called);
        std::lock_guard<std::mutex> hold(board.lock);
        board.taken = called + 1;
        if (!goOn)
        {
            board.stopAfter(called);
            ++called;
            break;
        }
        board.changed.notify_all();
    }
    for (std::thread& worker : workers)
        worker.join();
    return called;
}

} // namespace SYSTEM
} // namespace RIR
