#include "engine/system/thread.h"
#include "engine/system/mutex.h"
#include "platform/kernelObjects.h"
#include "tests/support/stepSignal.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace RIR::SYSTEM;
using roveze_test::stepSignal;
namespace PLATFORM = RIR::PLATFORM;

namespace
{

struct job
{
    stepSignal ran;
    stepSignal mayEnd;
    bool waitForPermission = false;
    void work()
    {
        ran.raise();
        if (waitForPermission)
            mayEnd.reaches(1);
    }
};

// A delegate that reports its own destruction.
struct trackedDelegate : delegate
{
    stepSignal* gone = nullptr;
    ~trackedDelegate() override { gone->raise(); }
};

bool finished(const thread& t)
{
    return PLATFORM::waitForSingleObject(t.getHandleThread(), PLATFORM::INFINITE) == PLATFORM::WAIT_OBJECT_0;
}

int niceOf(const thread& t)
{
    return getpriority(PRIO_PROCESS, static_cast<id_t>(t.getIdThread()));
}

class countingThread : public thread
{
public:
    countingThread() : thread(true) {}
    void run() override { ran.raise(); }
    stepSignal ran;
};

} // namespace

TEST(thread, jobRunsOnlyAfterTheFirstResume)
{
    job j;
    thread t(makeSharedDelegate<&job::work>(&j), true);
    ASSERT_TRUE(t.isCreate());
    EXPECT_TRUE(t.isSuspend());
    EXPECT_NE(t.getIdThread(), 0u);
    EXPECT_EQ(PLATFORM::waitForSingleObject(t.getHandleThread(), 20), PLATFORM::WAIT_TIMEOUT);
    EXPECT_EQ(j.ran.get(), 0);

    EXPECT_FALSE(t.suspend()); // suspended already
    EXPECT_TRUE(t.resume());
    EXPECT_FALSE(t.isSuspend());
    EXPECT_FALSE(t.resume()); // a flag, not a count
    ASSERT_TRUE(finished(t));
    EXPECT_EQ(j.ran.get(), 1);
    EXPECT_FALSE(t.create()); // the finished thread still counts as created
    EXPECT_TRUE(t.isCreate());
    EXPECT_TRUE(t.suspend());
    EXPECT_FALSE(t.suspend());
}

TEST(thread, subclassRunStartsAfterResume)
{
    countingThread t;
    EXPECT_EQ(t.ran.get(), 0);
    ASSERT_TRUE(t.resume());
    ASSERT_TRUE(finished(t));
    EXPECT_EQ(t.ran.get(), 1);
}

TEST(thread, destroyedBeforeResumeNeverRunsItsJob)
{
    job j;
    sharedPointer<delegate> work = makeSharedDelegate<&job::work>(&j);
    {
        thread t(work, true);
        EXPECT_EQ(work.getCount(), 3); // ours, the object's and the native thread's
    }
    EXPECT_EQ(work.getCount(), 1);
    {
        countingThread t;
    }
    EXPECT_EQ(j.ran.get(), 0);
}

TEST(thread, withoutNativeThreadEverythingIsRefused)
{
    job j;
    thread t(makeSharedDelegate<&job::work>(&j), false);
    EXPECT_FALSE(t.isCreate());
    EXPECT_EQ(t.getHandleThread(), nullptr);
    EXPECT_EQ(t.getIdThread(), 0u);
    EXPECT_FALSE(t.resume());
    EXPECT_FALSE(t.suspend());
    EXPECT_FALSE(t.setPriority(thread::PRIORITY_LOWEST)); // not remembered
    EXPECT_FALSE(t.postThreadMessage(1, 0, 0));

    ASSERT_TRUE(t.create());
    EXPECT_EQ(niceOf(t), getpriority(PRIO_PROCESS, static_cast<id_t>(getpid())));
    EXPECT_FALSE(t.create());
    ASSERT_TRUE(t.resume());
    ASSERT_TRUE(finished(t));
    EXPECT_EQ(j.ran.get(), 1);
}

TEST(thread, prioritiesBecomeNiceValues)
{
    int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    thread t(true);
    ASSERT_TRUE(t.setPriority(thread::PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(niceOf(t), std::min(base + 5, 19));
    ASSERT_TRUE(t.setPriority(thread::PRIORITY_IDLE));
    EXPECT_EQ(niceOf(t), 19);
    EXPECT_FALSE(t.setPriority(static_cast<thread::THREAD_PRIORITY>(7)));
    EXPECT_EQ(niceOf(t), 19);
    // Raising again needs the right to; the result says what happened.
    bool raised = t.setPriority(thread::PRIORITY_NORMAL);
    EXPECT_EQ(niceOf(t), raised ? base : 19);
}

TEST(thread, aRunningThreadObjectCanBeDeleted)
{
    job j;
    j.waitForPermission = true;
    stepSignal gone;
    auto* d = new trackedDelegate;
    d->bind<&job::work>(&j);
    d->gone = &gone;
    auto* t = new thread(sharedPointer<delegate>(d), true);
    PLATFORM::HANDLE h = t->getHandleThread();
    ASSERT_TRUE(t->resume());
    ASSERT_TRUE(j.ran.reaches(1));
    delete t;
    EXPECT_EQ(gone.get(), 0); // the running job keeps its delegate
    EXPECT_EQ(PLATFORM::waitForSingleObject(h, 0), PLATFORM::WAIT_FAILED); // the handle was closed
    j.mayEnd.raise();
    EXPECT_TRUE(gone.reaches(1));
}

TEST(thread, suspendTakesEffectAtThePausePoint)
{
    struct stepper
    {
        stepSignal step;
        stepSignal go;
        void work()
        {
            step.raise();
            go.reaches(1);
            thread::pausePoint();
            step.raise();
        }
    } s;
    thread t(makeSharedDelegate<&stepper::work>(&s), true);
    ASSERT_TRUE(t.resume());
    ASSERT_TRUE(s.step.reaches(1));
    ASSERT_TRUE(t.suspend());
    s.go.raise();
    EXPECT_TRUE(s.step.staysBelow(2, 50));
    ASSERT_TRUE(t.resume());
    EXPECT_TRUE(s.step.reaches(2));
    EXPECT_TRUE(finished(t));
}

TEST(thread, waitAndReleaseThroughMutexes)
{
    mutex none;
    EXPECT_FALSE(thread::wait(none, 0));
    EXPECT_FALSE(thread::release(none));

    mutex m(true);
    EXPECT_TRUE(thread::wait(m, -1));
    std::atomic<bool> otherGotIt{true};
    std::thread([&] { otherGotIt = thread::wait(m, 10); }).join();
    EXPECT_FALSE(otherGotIt);
    EXPECT_TRUE(thread::release(m));
    EXPECT_FALSE(thread::release(m));
}

TEST(thread, waitAndReleaseByName)
{
    std::string name = "roveze-test-" + std::to_string(getpid()) + "-byName";
    EXPECT_FALSE(thread::wait(name, 100000)); // no such mutex: at once
    EXPECT_FALSE(thread::release(name));

    mutex m(name);
    ASSERT_TRUE(thread::wait(name, 0));
    ASSERT_TRUE(thread::wait(name, 0)); // re-entrant
    EXPECT_EQ(m.wait(0), 0u);
    std::atomic<unsigned long> other{0};
    std::thread([&] { other = m.wait(0); }).join();
    EXPECT_EQ(other.load(), 0x102u);
    EXPECT_TRUE(m.release());
    EXPECT_TRUE(thread::release(name));
    EXPECT_TRUE(thread::release(name));
    EXPECT_FALSE(thread::release(name));
    std::thread(
        [&]
        {
            other = m.wait(0);
            m.release();
        })
        .join();
    EXPECT_EQ(other.load(), 0u);
}

TEST(thread, postingGoesOnlyToAThreadWithAQueue)
{
    thread t(true);
    EXPECT_FALSE(t.postThreadMessage(0x0400, 1, 2));
}
