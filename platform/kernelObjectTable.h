// Internal to the kernel-object half of the platform layer: the handle table and the wait graph.
#pragma once

#include "platform/kernelObjects.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace RIR
{
namespace PLATFORM
{
namespace KERNEL
{

class object
{
public:
    virtual ~object() = default;
    // One of the WAIT_* results.
    virtual std::uint32_t wait(std::uint32_t milliseconds) = 0;
    // The thread that a waiter on this object waits for (a mutex's owner, a thread itself); 0 for none.
    virtual std::uint32_t holder() const = 0;
    // A handle to the object was closed.
    virtual void handleClosed() {}
};

HANDLE add(const std::shared_ptr<object>& o);
std::shared_ptr<object> find(HANDLE handle);
template <class T> std::shared_ptr<T> findAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(find(handle));
}

// The kernel id of the calling thread.
std::uint32_t currentThreadId();

// The wait graph records which object each blocked thread waits for, so that a thread can refuse to
// wait for another thread that (directly or through a chain of owners) waits for it. Every change of
// the graph and every thread end is announced through graphChanged, under graphLock.
std::mutex& graphLock();
std::condition_variable& graphChanged();
// Marks the calling thread as blocked on o (null: no longer blocked). Takes graphLock itself.
void setBlockedOn(const object* o);
// Under graphLock: whether thread waits, through a chain of blocked threads and holders, for target.
bool waitsFor(std::uint32_t thread, std::uint32_t target);

} // namespace KERNEL
} // namespace PLATFORM
} // namespace RIR
