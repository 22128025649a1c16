#include "platform/threads.h"

#include "platform/kernelObjectTable.h"
#include "platform/sdlMessages.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace RIR
{
namespace PLATFORM
{

namespace
{

// State guarded by KERNEL::graphLock(); paused and stopping are also read without it at pause points.
class threadObject : public KERNEL::object
{
public:
    std::uint32_t wait(std::uint32_t milliseconds) override;
    std::uint32_t holder() const override { return finished ? 0 : id; }
    void handleClosed() override;

    std::function<void()> job;
    std::condition_variable changed;
    std::uint32_t id = 0;
    bool running = false; // the native thread has reported its id
    bool started = false;
    bool finished = false;
    std::atomic<bool> paused{false};
    std::atomic<bool> stopping{false};
};

thread_local threadObject* current = nullptr;

std::uint32_t threadObject::wait(std::uint32_t milliseconds)
{
    std::unique_lock<std::mutex> lock(KERNEL::graphLock());
    if (finished)
        return WAIT_OBJECT_0;
    if (milliseconds == 0)
        return WAIT_TIMEOUT;
    lock.unlock();
    KERNEL::setBlockedOn(this);
    lock.lock();
    auto done = [this] { return finished; };
    if (milliseconds == INFINITE)
        changed.wait(lock, done);
    else
        changed.wait_for(lock, std::chrono::milliseconds(milliseconds), done);
    bool ended = finished;
    lock.unlock();
    KERNEL::setBlockedOn(nullptr);
    return ended ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

void threadObject::handleClosed()
{
    // Nobody can start the job any more.
    std::lock_guard<std::mutex> guard(KERNEL::graphLock());
    if (!started)
    {
        stopping = true;
        changed.notify_all();
    }
}

void threadMain(std::shared_ptr<threadObject> self)
{
    current = self.get();
    std::function<void()> job;
    bool run = false;
    {
        std::unique_lock<std::mutex> lock(KERNEL::graphLock());
        self->id = KERNEL::currentThreadId();
        self->running = true;
        self->changed.notify_all();
        self->changed.wait(lock, [&] { return self->started || self->stopping; });
        run = !self->stopping;
        job.swap(self->job);
    }
    if (run)
    {
        // A job that throws ends only itself, never the process.
        try
        {
            job();
        }
        catch (...)
        {
        }
    }
    job = nullptr;
    std::lock_guard<std::mutex> guard(KERNEL::graphLock());
    self->finished = true;
    self->changed.notify_all();
    KERNEL::graphChanged().notify_all();
    current = nullptr;
}

// Nice offsets of the levels; the extreme ones are absolute.
bool niceOf(int level, int base, int& nice)
{
    switch (level)
    {
    case THREAD_PRIORITY_IDLE:
        nice = 19;
        return true;
    case THREAD_PRIORITY_LOWEST:
        nice = base + 10;
        break;
    case THREAD_PRIORITY_BELOW_NORMAL:
        nice = base + 5;
        break;
    case THREAD_PRIORITY_NORMAL:
        nice = base;
        break;
    case THREAD_PRIORITY_ABOVE_NORMAL:
        nice = base - 5;
        break;
    case THREAD_PRIORITY_HIGHEST:
        nice = base - 10;
        break;
    case THREAD_PRIORITY_TIME_CRITICAL:
        nice = -20;
        return true;
    default:
        return false;
    }
    nice = nice < -20 ? -20 : (nice > 19 ? 19 : nice);
    return true;
}

std::shared_ptr<threadObject> threadOf(HANDLE thread)
{
    std::shared_ptr<threadObject> t = KERNEL::findAs<threadObject>(thread);
    if (!t)
        setLastError(ERROR_INVALID_HANDLE);
    return t;
}

} // namespace

HANDLE createSuspendedThread(std::function<void()> job, std::uint32_t& id)
{
    auto t = std::make_shared<threadObject>();
    t->job = std::move(job);
    try
    {
        std::thread(threadMain, t).detach();
    }
    catch (...)
    {
        setLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    {
        std::unique_lock<std::mutex> lock(KERNEL::graphLock());
        t->changed.wait(lock, [&] { return t->running; });
        id = t->id;
    }
    return KERNEL::add(t);
}

bool resumeThread(HANDLE thread)
{
    std::shared_ptr<threadObject> t = threadOf(thread);
    if (!t)
        return false;
    std::lock_guard<std::mutex> guard(KERNEL::graphLock());
    t->started = true;
    t->paused = false;
    t->changed.notify_all();
    return true;
}

bool suspendThread(HANDLE thread)
{
    std::shared_ptr<threadObject> t = threadOf(thread);
    if (!t)
        return false;
    std::lock_guard<std::mutex> guard(KERNEL::graphLock());
    t->paused = true;
    return true;
}

bool requestThreadStop(HANDLE thread)
{
    std::shared_ptr<threadObject> t = threadOf(thread);
    if (!t)
        return false;
    std::lock_guard<std::mutex> guard(KERNEL::graphLock());
    t->stopping = true;
    t->changed.notify_all();
    return true;
}

bool setThreadPriority(HANDLE thread, int level)
{
    std::shared_ptr<threadObject> t = threadOf(thread);
    if (!t)
        return false;
    errno = 0;
    int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    int nice = 0;
    if ((base == -1 && errno != 0) || !niceOf(level, base, nice))
    {
        setLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::lock_guard<std::mutex> guard(KERNEL::graphLock());
    if (t->finished)
    {
        setLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(t->id), nice) != 0)
    {
        setLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

bool joinUnlessWaitingForCaller(HANDLE thread)
{
    std::shared_ptr<threadObject> t = threadOf(thread);
    if (!t)
        return false;
    std::uint32_t me = KERNEL::currentThreadId();
    std::unique_lock<std::mutex> lock(KERNEL::graphLock());
    if (t->id == me)
        return t->finished;
    KERNEL::graphChanged().wait(lock, [&] { return t->finished || KERNEL::waitsFor(t->id, me); });
    return t->finished;
}

bool threadPausePoint()
{
    threadObject* t = current;
    if (!t)
        return true;
    if (!t->paused && !t->stopping)
        return true;
    std::unique_lock<std::mutex> lock(KERNEL::graphLock());
    t->changed.wait(lock, [&] { return !t->paused || t->stopping; });
    return !t->stopping;
}

bool threadSleep(long milliseconds)
{
    threadObject* t = current;
    if (!t)
    {
        sleepMilliseconds(milliseconds);
        return true;
    }
    if (milliseconds <= 0)
    {
        std::this_thread::yield();
        return !t->stopping;
    }
    std::unique_lock<std::mutex> lock(KERNEL::graphLock());
    t->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return t->stopping.load(); });
    return !t->stopping;
}

void sleepMilliseconds(long milliseconds)
{
    if (milliseconds <= 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::uint32_t getCurrentThreadId()
{
    return KERNEL::currentThreadId();
}

std::uint32_t getMainThreadId()
{
    // The kernel gives the first thread of a process the process's id.
    return static_cast<std::uint32_t>(getpid());
}

bool isMainThread()
{
    return getCurrentThreadId() == getMainThreadId();
}

bool postThreadMessage(std::uint32_t threadId, unsigned int msg, WPARAM wParam, LPARAM lParam)
{
    if (threadId != getMainThreadId())
    {
        setLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return postMessage(nullptr, msg, wParam, lParam);
}

} // namespace PLATFORM
} // namespace RIR
