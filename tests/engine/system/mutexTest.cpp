#include "engine/system/mutex.h"
#include "tests/support/childProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

using namespace RIR::SYSTEM;
using roveze_test::childRole;

namespace
{

const unsigned long acquired = 0, abandoned = 0x80, timedOut = 0x102, failed = 0xFFFFFFFFul;
const unsigned long forever = 0xFFFFFFFFul;

std::string uniqueName(const std::string& what)
{
    return "roveze-test-" + std::to_string(getpid()) + "-" + what;
}

unsigned long waitOnOtherThread(mutex& m, unsigned long ms)
{
    std::atomic<unsigned long> result{failed};
    std::thread(
        [&]
        {
            result = m.wait(ms);
            if (result == acquired || result == abandoned)
                m.release();
        })
        .join();
    return result;
}

// Child roles: each opens the named mutex given as argument.
int tryOnce(const std::string& name)
{
    mutex m(name);
    unsigned long r = m.wait(0);
    if (r == acquired)
        m.release();
    return r == acquired ? 0 : (r == timedOut ? 2 : 1);
}
int waitForever(const std::string& name)
{
    mutex m(name);
    unsigned long r = m.wait(forever);
    return r == acquired && m.release() ? 0 : 1;
}
int takeAndDie(const std::string& name)
{
    mutex m(name);
    return m.wait(forever) == acquired ? 0 : 1; // ends owning it
}
childRole tryOnceRole("mutex.tryOnce", tryOnce);
childRole waitForeverRole("mutex.waitForever", waitForever);
childRole takeAndDieRole("mutex.takeAndDie", takeAndDie);

} // namespace

TEST(mutex, withoutHandleEverythingFails)
{
    mutex m;
    EXPECT_EQ(m.getMutexHandle(), nullptr);
    EXPECT_EQ(m.wait(0), failed);
    EXPECT_EQ(m.wait(forever), failed);
    EXPECT_FALSE(m.release());
    EXPECT_TRUE(m.getName().empty());
}

TEST(mutex, isReentrantForItsOwnerOnly)
{
    mutex m(true);
    ASSERT_NE(m.getMutexHandle(), nullptr);
    EXPECT_EQ(m.wait(0), acquired);
    EXPECT_EQ(m.wait(forever), acquired);
    EXPECT_EQ(waitOnOtherThread(m, 0), timedOut);
    EXPECT_EQ(waitOnOtherThread(m, 20), timedOut);

    std::atomic<bool> releasedByOther{true};
    std::thread([&] { releasedByOther = m.release(); }).join();
    EXPECT_FALSE(releasedByOther);

    EXPECT_TRUE(m.release());
    EXPECT_EQ(waitOnOtherThread(m, 0), timedOut); // still held once
    EXPECT_TRUE(m.release());
    EXPECT_FALSE(m.release());
    EXPECT_EQ(waitOnOtherThread(m, 0), acquired);
}

TEST(mutex, anOwnerThreadThatEndsAbandonsIt)
{
    mutex m(true);
    std::thread([&] { m.wait(forever); }).join();
    EXPECT_EQ(m.wait(0), abandoned);
    EXPECT_EQ(m.wait(0), acquired);
    EXPECT_TRUE(m.release());
    EXPECT_TRUE(m.release());
    EXPECT_FALSE(m.release());
}

TEST(mutex, createReplacesTheHandle)
{
    std::string name = uniqueName("create");
    mutex m(name);
    EXPECT_EQ(m.getName(), name);
    ASSERT_NE(m.getMutexHandle(), nullptr);
    mutex literal("literal-name-" + std::to_string(getpid()));
    EXPECT_FALSE(literal.getName().empty());
    mutex fromCharPointer("x");
    EXPECT_EQ(fromCharPointer.getName(), "x");

    ASSERT_TRUE(m.create());
    EXPECT_TRUE(m.getName().empty());
    ASSERT_TRUE(m.create(name));
    EXPECT_EQ(m.getName(), name);
    m.destroy();
    EXPECT_EQ(m.getMutexHandle(), nullptr);
    EXPECT_TRUE(m.getName().empty());
}

TEST(mutex, twoObjectsOfOneNameAreOneMutex)
{
    std::string name = uniqueName("oneName");
    mutex a(name);
    mutex b(name);
    mutex other(uniqueName("oneName/"));
    ASSERT_EQ(a.wait(0), acquired);
    EXPECT_EQ(waitOnOtherThread(b, 0), timedOut);
    EXPECT_EQ(waitOnOtherThread(other, 0), acquired);
    EXPECT_TRUE(b.release()); // the same mutex, owned by this thread
    EXPECT_EQ(waitOnOtherThread(b, 0), acquired);
}

TEST(mutex, aNamedMutexIsSharedWithAnotherProcess)
{
    std::string name = uniqueName("shared");
    mutex m(name);
    ASSERT_EQ(m.wait(forever), acquired);
    EXPECT_EQ(roveze_test::runChild("mutex.tryOnce", name), 2);

    int waiting = roveze_test::startChild("mutex.waitForever", name);
    ASSERT_GT(waiting, 0);
    ASSERT_TRUE(m.release());
    EXPECT_EQ(roveze_test::waitChild(waiting), 0);
    EXPECT_EQ(roveze_test::runChild("mutex.tryOnce", name), 0);
}

TEST(mutex, anOwnerProcessThatDiesAbandonsIt)
{
    std::string name = uniqueName("abandoned");
    mutex m(name);
    ASSERT_EQ(roveze_test::runChild("mutex.takeAndDie", name), 0);
    EXPECT_EQ(m.wait(1000), abandoned);
    EXPECT_EQ(m.wait(0), acquired);
    EXPECT_TRUE(m.release());
    EXPECT_TRUE(m.release());
    EXPECT_EQ(roveze_test::runChild("mutex.tryOnce", name), 0);
}
