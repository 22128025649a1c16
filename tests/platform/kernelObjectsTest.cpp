#include "platform/kernelObjects.h"
#include "platform/mutexes.h"
#include "platform/threads.h"
#include "tests/support/stepSignal.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

using namespace RIR::PLATFORM;
using roveze_test::stepSignal;

namespace
{

// Raises its signal when destroyed.
struct dropSignal
{
    explicit dropSignal(stepSignal& s) : signal(&s) {}
    dropSignal(const dropSignal&) = delete;
    ~dropSignal() { signal->raise(); }
    stepSignal* signal;
};

std::string uniqueName(const std::string& what)
{
    return "roveze-test-" + std::to_string(getpid()) + "-" + what;
}

} // namespace

TEST(kernelObjects, closedAndUnknownHandlesFail)
{
    EXPECT_EQ(waitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_EQ(getLastError(), ERROR_INVALID_HANDLE);
    HANDLE m = createMutex("");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(closeHandle(m));
    EXPECT_FALSE(closeHandle(m));
    EXPECT_EQ(waitForSingleObject(m, 0), WAIT_FAILED);
    EXPECT_FALSE(releaseMutex(m));
    HANDLE again = createMutex("");
    EXPECT_NE(again, m); // handles are not reused
    closeHandle(again);
}

TEST(kernelObjects, aThreadClosedBeforeResumeDropsItsJobUnrun)
{
    stepSignal ran, dropped;
    std::uint32_t id = 0;
    auto guard = std::make_shared<dropSignal>(dropped);
    HANDLE t = createSuspendedThread([&ran, guard] { ran.raise(); }, id);
    guard.reset();
    ASSERT_NE(t, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, getCurrentThreadId());
    EXPECT_EQ(waitForSingleObject(t, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(closeHandle(t));
    EXPECT_TRUE(dropped.reaches(1));
    EXPECT_EQ(ran.get(), 0);
}

TEST(kernelObjects, aStopRequestEndsSleepsAndPauses)
{
    stepSignal asleep, result;
    std::uint32_t id = 0;
    std::atomic<bool> sleepResult{true};
    HANDLE t = createSuspendedThread(
        [&]
        {
            asleep.raise();
            sleepResult = threadSleep(3600 * 1000L);
        },
        id);
    ASSERT_TRUE(resumeThread(t));
    ASSERT_TRUE(asleep.reaches(1));
    ASSERT_TRUE(requestThreadStop(t));
    EXPECT_EQ(waitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    EXPECT_FALSE(sleepResult);

    std::atomic<bool> pauseResult{true};
    HANDLE p = createSuspendedThread(
        [&]
        {
            asleep.raise();
            result.reaches(1);
            pauseResult = threadPausePoint();
        },
        id);
    ASSERT_TRUE(resumeThread(p));
    ASSERT_TRUE(asleep.reaches(2));
    ASSERT_TRUE(suspendThread(p));
    result.raise();
    EXPECT_EQ(waitForSingleObject(p, 30), WAIT_TIMEOUT); // paused
    ASSERT_TRUE(requestThreadStop(p));
    EXPECT_EQ(waitForSingleObject(p, INFINITE), WAIT_OBJECT_0);
    EXPECT_FALSE(pauseResult);
    closeHandle(t);
    closeHandle(p);
    // Threads of other origins never pause.
    EXPECT_TRUE(threadPausePoint());
    EXPECT_TRUE(threadSleep(0));
}

TEST(kernelObjects, joiningRefusesAThreadThatWaitsForTheCaller)
{
    HANDLE m = createMutex("");
    ASSERT_EQ(waitForSingleObject(m, INFINITE), WAIT_OBJECT_0);
    std::uint32_t id = 0;
    std::atomic<std::uint32_t> got{WAIT_FAILED};
    HANDLE t = createSuspendedThread(
        [&]
        {
            got = waitForSingleObject(m, INFINITE);
            releaseMutex(m);
        },
        id);
    ASSERT_TRUE(resumeThread(t));
    EXPECT_FALSE(joinUnlessWaitingForCaller(t));
    EXPECT_TRUE(releaseMutex(m));
    EXPECT_TRUE(joinUnlessWaitingForCaller(t));
    EXPECT_EQ(got.load(), WAIT_OBJECT_0);
    closeHandle(t);
    closeHandle(m);
}

TEST(kernelObjects, joiningRefusesTheThreadItself)
{
    std::atomic<HANDLE> self{nullptr};
    std::atomic<int> result{-1};
    stepSignal handed;
    std::uint32_t id = 0;
    HANDLE t = createSuspendedThread(
        [&]
        {
            handed.reaches(1);
            result = joinUnlessWaitingForCaller(self.load()) ? 1 : 0;
        },
        id);
    self = t;
    handed.raise();
    ASSERT_TRUE(resumeThread(t));
    EXPECT_TRUE(joinUnlessWaitingForCaller(t));
    EXPECT_EQ(result.load(), 0);
    closeHandle(t);
}

TEST(kernelObjects, namedMutexesExistWhileAHandleIsOpen)
{
    std::string name = uniqueName("exists");
    EXPECT_EQ(openMutex(name), nullptr);
    EXPECT_EQ(getLastError(), ERROR_FILE_NOT_FOUND);
    HANDLE a = createMutex(name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(getLastError(), ERROR_SUCCESS);
    HANDLE b = createMutex(name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(getLastError(), ERROR_ALREADY_EXISTS);
    HANDLE c = openMutex(name);
    EXPECT_NE(c, nullptr);
    closeHandle(a);
    closeHandle(b);
    closeHandle(c);
    EXPECT_EQ(openMutex(name), nullptr);
    HANDLE fresh = createMutex(name);
    EXPECT_EQ(getLastError(), ERROR_SUCCESS);
    closeHandle(fresh);
}

TEST(kernelObjects, namesStandForThemselves)
{
    const std::string names[] = {uniqueName("a/b"),
                                 uniqueName("a_b"),
                                 uniqueName("a%2Fb"),
                                 uniqueName(".."),
                                 uniqueName(std::string(300, 'x')),
                                 uniqueName(std::string(300, 'x') + "y")};
    HANDLE handles[6];
    for (int i = 0; i < 6; ++i)
    {
        handles[i] = createMutex(names[i]);
        ASSERT_NE(handles[i], nullptr) << names[i];
        EXPECT_EQ(getLastError(), ERROR_SUCCESS) << names[i];
    }
    for (HANDLE h : handles)
        closeHandle(h);
}

TEST(kernelObjects, aMutexWaitTimesOut)
{
    HANDLE m = createMutex("");
    ASSERT_EQ(waitForSingleObject(m, 0), WAIT_OBJECT_0);
    std::atomic<std::uint32_t> zero{0}, some{0};
    std::thread(
        [&]
        {
            zero = waitForSingleObject(m, 0);
            some = waitForSingleObject(m, 15);
        })
        .join();
    EXPECT_EQ(zero.load(), WAIT_TIMEOUT);
    EXPECT_EQ(some.load(), WAIT_TIMEOUT);
    EXPECT_TRUE(releaseMutex(m));
    EXPECT_FALSE(releaseMutex(m));
    EXPECT_EQ(getLastError(), ERROR_NOT_OWNER);
    closeHandle(m);
}
