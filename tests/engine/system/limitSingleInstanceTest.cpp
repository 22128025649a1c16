#include "engine/system/limitSingleInstance.h"
#include "tests/support/childProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

using namespace RIR::SYSTEM;
using roveze_test::childRole;

namespace
{

std::string uniqueName(const std::string& what)
{
    return "roveze-test-" + std::to_string(getpid()) + "-" + what;
}

// Exit code 1 when another instance holds the name, 0 when this child is the first.
int probe(const std::string& name)
{
    limitSingleInstance guard;
    guard.setOn(name);
    return guard.isAnotherInstanceRunning() ? 1 : 0;
}
childRole probeRole("singleInstance.probe", probe);

} // namespace

TEST(limitSingleInstance, nothingRunsBeforeSetOn)
{
    limitSingleInstance guard;
    EXPECT_FALSE(guard.isAnotherInstanceRunning());
    guard.setOff();
    EXPECT_FALSE(guard.isAnotherInstanceRunning());
}

TEST(limitSingleInstance, aSecondGuardSeesTheFirst)
{
    std::string name = uniqueName("inProcess");
    limitSingleInstance first, second;
    first.setOn(name);
    EXPECT_FALSE(first.isAnotherInstanceRunning());
    second.setOn(name);
    EXPECT_TRUE(second.isAnotherInstanceRunning());
    second.setOff();
    EXPECT_TRUE(second.isAnotherInstanceRunning()); // the recorded answer stays
    first.setOff();
    second.setOn(name);
    EXPECT_FALSE(second.isAnotherInstanceRunning());
}

TEST(limitSingleInstance, worksAcrossProcesses)
{
    std::string name = uniqueName("acrossProcesses");
    // A child that ended let go of the name however it ended.
    EXPECT_EQ(roveze_test::runChild("singleInstance.probe", name), 0);
    limitSingleInstance guard;
    guard.setOn(name);
    EXPECT_FALSE(guard.isAnotherInstanceRunning());
    EXPECT_EQ(roveze_test::runChild("singleInstance.probe", name), 1);
    guard.setOff();
    EXPECT_EQ(roveze_test::runChild("singleInstance.probe", name), 0);
}
