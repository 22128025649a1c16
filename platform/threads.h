// Threads of the platform layer. A thread is created suspended: its job starts on the first resumeThread.
// Suspending is cooperative: a running thread stops at its next pause point (threadPausePoint, the
// sleeps of threadSleep) until it is resumed; it is never stopped in the middle of its work.
#pragma once

#include "platform/winTypes.h"

#include <cstdint>
#include <functional>

namespace RIR
{
namespace PLATFORM
{

// The Win32 thread priority levels; setThreadPriority maps them to the scheduler's nice values.
enum : int
{
    THREAD_PRIORITY_IDLE = -15,
    THREAD_PRIORITY_LOWEST = -2,
    THREAD_PRIORITY_BELOW_NORMAL = -1,
    THREAD_PRIORITY_NORMAL = 0,
    THREAD_PRIORITY_ABOVE_NORMAL = 1,
    THREAD_PRIORITY_HIGHEST = 2,
    THREAD_PRIORITY_TIME_CRITICAL = 15,
};

// Starts a native thread that waits for its first resume, then runs job once. The job (and whatever it
// holds) is destroyed on the new thread, after running or when the thread ends without having started:
// on requestThreadStop, or when its handle is closed before the first resume. id is the thread's id
// (the kernel's thread id). Null on failure, id untouched.
HANDLE createSuspendedThread(std::function<void()> job, std::uint32_t& id);
// The first call starts the job; later calls end a pause.
bool resumeThread(HANDLE thread);
// The thread pauses at its next pause point.
bool suspendThread(HANDLE thread);
// Asks the thread to end: a job that has not started never starts, pauses and sleeps end at once and
// report the request.
bool requestThreadStop(HANDLE thread);
// Sets one of the THREAD_PRIORITY_* levels relative to the process's nice value; false when the level
// is unknown, the thread has ended or the scheduler refuses (raising needs the right to).
bool setThreadPriority(HANDLE thread, int level);
// Waits until the thread's job has ended and returns true. Returns false at once on the thread itself,
// and as soon as the thread waits for a mutex that the caller holds (directly or through a chain of
// owners), since waiting would then never end.
bool joinUnlessWaitingForCaller(HANDLE thread);

// On the calling thread. On threads not made by createSuspendedThread pauses and stop requests never
// happen. A pause point waits while the thread is suspended; false when it is asked to end.
bool threadPausePoint();
// Sleeps (0 yields), cut short by a stop request; false when the thread is asked to end.
bool threadSleep(long milliseconds);
// Plain sleep of the calling thread; 0 yields.
void sleepMilliseconds(long milliseconds);
std::uint32_t getCurrentThreadId();
// The process's first thread, the one that runs the main loop and owns the message queue.
std::uint32_t getMainThreadId();
bool isMainThread();

// Posts a message to the queue of the thread with that id. Only the main thread owns a message
// queue (the one of platform/sdlMessages.h, once a display is open); other ids give false.
bool postThreadMessage(std::uint32_t threadId, unsigned int msg, WPARAM wParam, LPARAM lParam);

} // namespace PLATFORM
} // namespace RIR
