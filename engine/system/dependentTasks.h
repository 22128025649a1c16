// Tasks that may run side by side except where one has to wait for others: each task starts only
// once every task it comes after has ended, so that the tasks touching the same data keep their order.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace RIR
{
namespace SYSTEM
{

// Runs work(i) for every i below after.size(), on the calling thread and up to threads - 1 more,
// task i only after every task that after[i] names (all below i) has returned; among the tasks that
// may start, the lowest goes first. One thread, or threads that cannot be started, run the tasks in
// order on the calling thread. Returns when all have ended.
void runDependentTasks(const std::vector<std::vector<std::size_t>>& after, unsigned threads,
                       const std::function<void(std::size_t)>& work);

} // namespace SYSTEM
} // namespace RIR
