#include "engine/system/thread.h"

#include "engine/system/mutex.h"
#include "platform/kernelObjects.h"
#include "platform/mutexes.h"
#include "platform/threads.h"

#include <mutex>
#include <typeinfo>
#include <vector>

namespace RIR
{
namespace SYSTEM
{

namespace
{

// Every count change of a share that a native thread holds happens under this lock.
std::mutex shareLock;

std::uint32_t waitTime(long milliseconds)
{
    if (milliseconds < 0 || static_cast<unsigned long>(milliseconds) >= PLATFORM::INFINITE)
        return PLATFORM::INFINITE;
    return static_cast<std::uint32_t>(milliseconds);
}

// Mutexes this thread acquired by name, each with the handle opened for it.
struct mutexesByName
{
    struct entry
    {
        std::string name;
        PLATFORM::HANDLE handle;
    };
    std::vector<entry> entries;
    ~mutexesByName()
    {
        for (const entry& e : entries)
            PLATFORM::closeHandle(e.handle);
    }
};

mutexesByName& heldByName()
{
    thread_local mutexesByName held;
    return held;
}

} // namespace

// What the native thread runs. The owner fields are set before the first resume.
struct thread::launch
{
    ~launch()
    {
        std::lock_guard<std::mutex> guard(shareLock);
        job.release();
        keptAlive.release();
    }
    void runOnNativeThread()
    {
        if (callOwner)
            owner->run();
        else if (job)
            job->invoke();
        std::lock_guard<std::mutex> guard(shareLock);
        jobDone = true;
        if (ownerGone)
        {
            job.release();
            keptAlive.release();
        }
    }

    sharedPointer<delegate> job; // the native thread's own share
    sharedPointer<delegate> keptAlive;
    thread* owner = nullptr;
    bool callOwner = false; // a subclass: its run is called
    bool jobDone = false;   // under shareLock
    bool ownerGone = false; // under shareLock
};

thread::thread(bool createNow)
{
    if (createNow)
        create();
}

thread::thread(const sharedPointer<delegate>& job, bool createNow) : job(job)
{
    if (createNow)
        create();
}

thread::~thread()
{
    if (handle)
        PLATFORM::closeHandle(handle);
    handle = nullptr;
    std::shared_ptr<launch> l;
    l.swap(native);
    {
        std::lock_guard<std::mutex> guard(shareLock);
        if (l)
        {
            l->ownerGone = true;
            if (!launched || l->jobDone)
            {
                l->job.release();
                l->keptAlive.release();
            }
        }
        job.release();
    }
}

void thread::run()
{
    if (job)
        job->invoke();
}

bool thread::create()
{
    if (handle)
        return false;
    auto l = std::make_shared<launch>();
    {
        std::lock_guard<std::mutex> guard(shareLock);
        l->job = job;
    }
    std::uint32_t newId = 0;
    handle = PLATFORM::createSuspendedThread([l] { l->runOnNativeThread(); }, newId);
    if (!handle)
        return false;
    id = newId;
    native = l;
    return PLATFORM::setThreadPriority(handle, priority);
}

bool thread::resume()
{
    if (!suspended || !handle)
        return false;
    suspended = false;
    if (!launched)
    {
        native->owner = this;
        native->callOwner = typeid(*this) != typeid(thread);
        launched = true;
    }
    PLATFORM::resumeThread(handle);
    return true;
}

bool thread::suspend()
{
    if (suspended || !handle)
        return false;
    suspended = true;
    PLATFORM::suspendThread(handle);
    return true;
}

bool thread::setPriority(THREAD_PRIORITY level)
{
    if (!handle)
        return false;
    priority = level;
    return PLATFORM::setThreadPriority(handle, level);
}

bool thread::postThreadMessage(unsigned int msg, std::uint64_t wParam, std::int64_t lParam)
{
    return handle && PLATFORM::postThreadMessage(id, msg, static_cast<PLATFORM::WPARAM>(wParam),
                                                 static_cast<PLATFORM::LPARAM>(lParam));
}

void thread::keepWhileRunning(const sharedPointer<delegate>& share)
{
    std::lock_guard<std::mutex> guard(shareLock);
    if (native && launched && !native->jobDone)
        native->keptAlive = share;
}

void thread::sleep(long milliseconds)
{
    PLATFORM::sleepMilliseconds(milliseconds);
}

bool thread::wait(const mutex& m, long milliseconds)
{
    return m.getMutexHandle() && PLATFORM::waitForSingleObject(m.getMutexHandle(), waitTime(milliseconds)) ==
                                     PLATFORM::WAIT_OBJECT_0;
}

bool thread::release(const mutex& m)
{
    return m.getMutexHandle() && PLATFORM::releaseMutex(m.getMutexHandle());
}

bool thread::wait(const std::string& name, long milliseconds)
{
    PLATFORM::HANDLE h = PLATFORM::openMutex(name);
    if (!h)
        return false;
    std::uint32_t result = PLATFORM::waitForSingleObject(h, waitTime(milliseconds));
    // An abandoned mutex is owned all the same: its handle stays for the release.
    if (result == PLATFORM::WAIT_OBJECT_0 || result == PLATFORM::WAIT_ABANDONED)
        heldByName().entries.push_back({name, h});
    else
        PLATFORM::closeHandle(h);
    return result == PLATFORM::WAIT_OBJECT_0;
}

bool thread::release(const std::string& name)
{
    std::vector<mutexesByName::entry>& held = heldByName().entries;
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        if (it->name == name)
        {
            PLATFORM::HANDLE h = it->handle;
            held.erase(std::next(it).base());
            bool released = PLATFORM::releaseMutex(h);
            PLATFORM::closeHandle(h);
            return released;
        }
    PLATFORM::HANDLE h = PLATFORM::openMutex(name);
    if (!h)
        return false;
    bool released = PLATFORM::releaseMutex(h);
    PLATFORM::closeHandle(h);
    return released;
}

void thread::pausePoint()
{
    PLATFORM::threadPausePoint();
}

threadTimer::threadTimer() : tickThread(makeSharedDelegate<&threadTimer::tick>(this), true) {}

threadTimer::threadTimer(sharedPointer<delegate> onTick)
    : onTickDelegate(onTick), tickThread(makeSharedDelegate<&threadTimer::tick>(this), true)
{
}

threadTimer::~threadTimer()
{
    PLATFORM::HANDLE h = tickThread.getHandleThread();
    if (!h)
        return;
    PLATFORM::requestThreadStop(h);
    if (!PLATFORM::joinUnlessWaitingForCaller(h))
        tickThread.keepWhileRunning(onTickDelegate);
}

void threadTimer::startTicking()
{
    if (tickThread.isSuspend() && tickThread.isCreate())
        tickThread.resume();
}

void threadTimer::stopTicking()
{
    if (!tickThread.isSuspend() && tickThread.isCreate())
        tickThread.suspend();
}

void threadTimer::tick()
{
    // After a stop request nothing of this object is touched again: it may be gone.
    for (;;)
    {
        if (!PLATFORM::threadPausePoint())
            return;
        if (delegate* d = onTickDelegate.get())
            d->invoke();
        if (!PLATFORM::threadPausePoint())
            return;
        if (!PLATFORM::threadSleep(timeout.load()))
            return;
    }
}

} // namespace SYSTEM
} // namespace RIR
