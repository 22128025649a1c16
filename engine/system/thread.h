// Worker threads that run a delegate job (or an overridden run), and the periodic tick thread.
#pragma once

#include "engine/system/delegate.h"
#include "engine/system/sharedPointer.h"
#include "platform/winTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace RIR
{
namespace SYSTEM
{

class mutex;

// The native thread starts suspended and reaches run only after resume, when a subclass is complete.
// Suspending is cooperative: a running job stops at its next pausePoint (a thread timer between two
// ticks), never in the middle of its work.
// The object may be deleted while a delegate job runs: the native thread keeps its own share of the job
// until the job returns. (A caller that keeps a copy of the job must not drop it while the job may be
// ending; handing the job over without keeping a copy is always safe.) A subclass with its own run must
// outlive that run: the destructor neither ends nor joins the native thread.
class thread
{
public:
    // The operating system's levels (the normal level is 0).
    enum THREAD_PRIORITY
    {
        PRIORITY_IDLE = -15,
        PRIORITY_LOWEST = -2,
        PRIORITY_BELOW_NORMAL = -1,
        PRIORITY_NORMAL = 0,
        PRIORITY_ABOVE_NORMAL = 1,
        PRIORITY_HIGHEST = 2,
        PRIORITY_TIME_CRITICAL = 15,
    };

    // With createNow the native thread is started at once, suspended.
    explicit thread(bool createNow = true);
    thread(const sharedPointer<delegate>& job, bool createNow);
    virtual ~thread();
    thread(const thread&) = delete;
    thread& operator=(const thread&) = delete;

    // Invokes the job; subclasses put their work here.
    virtual void run();

    // Starts the native thread, suspended, and applies the stored priority; false when one exists
    // already (also after its job has ended) or it cannot be started.
    bool create();
    // Refused (false) when not suspended or without a native thread; the first resume starts run.
    bool resume();
    // Refused (false) when suspended already or without a native thread.
    bool suspend();
    bool isSuspend() const { return suspended; }
    bool isCreate() const { return handle != nullptr; }
    // Wait on it with PLATFORM::waitForSingleObject: it is signalled when the job has ended.
    PLATFORM::HANDLE getHandleThread() const { return handle; }
    unsigned int getIdThread() const { return id; }
    // False without a native thread (the priority is then not remembered) or when the system refuses.
    bool setPriority(THREAD_PRIORITY level);
    // Only the main thread has a message queue; for other threads this fails.
    bool postThreadMessage(unsigned int msg, std::uint64_t wParam, std::int64_t lParam);

    // The calling thread sleeps; 0 yields.
    static void sleep(long milliseconds);
    // True only when the mutex was acquired (an abandoned mutex, a time-out or a failure give false);
    // a negative time-out waits without limit.
    static bool wait(const mutex& m, long milliseconds);
    static bool release(const mutex& m);
    // The same through the existing mutex of that name; false at once when none exists. The handle
    // opened for a wait stays open on this thread until the matching release by name.
    static bool wait(const std::string& name, long milliseconds);
    static bool release(const std::string& name);
    // Called by a running job between two steps: waits here while its thread is suspended.
    static void pausePoint();

private:
    friend class threadTimer;
    struct launch;
    // Keeps a share alive until the running job returns (for a timer destroyed inside its tick).
    void keepWhileRunning(const sharedPointer<delegate>& share);

    sharedPointer<delegate> job;
    PLATFORM::HANDLE handle = nullptr;
    std::uint32_t id = 0;
    THREAD_PRIORITY priority = PRIORITY_NORMAL;
    bool suspended = true;
    bool launched = false; // resumed at least once
    std::shared_ptr<launch> native;
};

// Invokes its delegate, sleeps the time-out, and again, until it is destroyed; pausing takes effect
// between two ticks. The destructor ends the tick thread: a tick in progress completes first, except
// when the destructor runs inside the tick itself or while it holds a mutex that the tick waits for;
// then the tick thread ends as soon as that tick returns. No tick starts after destruction.
class threadTimer
{
public:
    threadTimer();
    explicit threadTimer(sharedPointer<delegate> onTick);
    virtual ~threadTimer();
    threadTimer(const threadTimer&) = delete;
    threadTimer& operator=(const threadTimer&) = delete;

    // Milliseconds slept after each tick; a change applies from the next sleep.
    void setTimeout(long milliseconds) { timeout = milliseconds; }
    long getTimeout() const { return timeout; }
    void startTicking();
    void stopTicking();

protected:
    // The tick loop, on the tick thread. A subclass that replaces it must end it before its own
    // members are destroyed.
    virtual void tick();

private:
    sharedPointer<delegate> onTickDelegate;
    std::atomic<long> timeout{10};
    thread tickThread;
};

} // namespace SYSTEM
} // namespace RIR
