// Independent tasks run on a few threads at once, each one's outcome taken up in task order on the
// calling thread (which keeps progress reporters, lists and output files on one thread).
#pragma once

#include <cstddef>
#include <functional>

namespace RIR
{
namespace SYSTEM
{

// The threads worth starting for work that wants at most `most`: the processors there are, within 1 to most.
unsigned taskThreads(unsigned most);
// Tasks worth running at once when each needs about bytesEach of memory at its peak: taskThreads(most),
// fewer when half the memory the system has available (MemAvailable) holds fewer such peaks, at least 1.
unsigned tasksWithinMemory(unsigned most, std::size_t bytesEach);

// Runs work(i) for every i below count on up to `threads` threads of its own, and done(i) on the calling
// thread in the order of i, each once work(i) has returned; returns when the last done has. A task starts
// only while fewer than 2 * threads tasks wait for their done, so the outcomes held at once stay few. With
// one thread, or one task, everything runs on the calling thread, each work followed by its done, as a plain
// loop would; threads that cannot be started leave their share to the others (to the calling thread when none
// starts). Works of different tasks run at the same time; whatever work(i) wrote is seen by done(i).
void runTasksInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                     const std::function<void(std::size_t)>& done);

// As runTasksInOrder, with a way to stop early. A work that returns false lets no later task start; its own
// done is still called, and none after it. A done that returns false ends the run: no later done is called
// and no later task starts. Works already running finish before the return either way. Returns how many
// dones were called.
std::size_t runTasksInOrderUntil(std::size_t count, unsigned threads, const std::function<bool(std::size_t)>& work,
                                 const std::function<bool(std::size_t)>& done);

} // namespace SYSTEM
} // namespace RIR
