#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/applicationUpdateInterface.h"

#include "tests/support/environmentSetting.h"
#include "tests/support/loopbackServer.h"

#include <gtest/gtest.h>

#include <string>

using roveze_test::environmentSetting;
using roveze_test::loopbackServer;

namespace
{

// The state changes as the main program makes them.
class programStateManager : public applicationStateManagerInterface
{
public:
    unsigned long getCurrentStateToDword() const override { return currentState.cV(); }
    void changeTo(unsigned long state, void*) override
    {
        previousState.setValue(currentState.cV());
        currentState.setValue(state);
    }
    void reset() override
    {
        currentState.setValue(MAIN_STATE);
        previousState.setValue(2147483647ul);
    }
};

std::string httpAnswer(const std::string& status, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace

TEST(applicationStateManager, baseStartsAtZeroAndDoesNothing)
{
    applicationStateManagerInterface base;
    EXPECT_EQ(base.owner, nullptr);
    EXPECT_EQ(base.currentState.cV(), 0ul);
    EXPECT_EQ(base.previousState.cV(), 0ul);
    base.changeTo(1090, nullptr);
    base.reset();
    EXPECT_EQ(base.getCurrentStateToDword(), 0ul);
    EXPECT_EQ(base.currentState.cV(), 0ul);
    EXPECT_FALSE(base.busy.cV());
}

TEST(applicationStateManager, idleEngineFollowsBusyAtTheNextRead)
{
    applicationStateManagerInterface manager;
    ASSERT_NE(manager.idleEngine, nullptr);
    RIR::SYSTEM::field<bool> enabled(false, manager.idleEngine, true);
    EXPECT_TRUE(enabled.cV());
    manager.busy.setValue(true);
    EXPECT_TRUE(manager.idleEngine->isDirty());
    EXPECT_FALSE(manager.idleEngine->cV());
    EXPECT_FALSE(enabled.cV());
    manager.busy.setValue(false);
    EXPECT_TRUE(enabled.cV());
    EXPECT_EQ(manager.idleEngine->getEntry("BUSY"), &manager.busy);
}

TEST(applicationStateManager, derivedChangesKeepThePreviousState)
{
    programStateManager manager;
    manager.reset();
    EXPECT_EQ(manager.getCurrentStateToDword(), 1000ul);
    EXPECT_EQ(manager.previousState.cV(), 2147483647ul);
    manager.changeTo(applicationStateManagerInterface::CUT_CLOSE_STATE, nullptr);
    EXPECT_EQ(manager.currentState.cV(), 1090ul);
    EXPECT_EQ(manager.previousState.cV(), 1000ul);
}

TEST(applicationUpdate, answersOfTheVersionDocument)
{
    environmentSetting noProxy("no_proxy", "127.0.0.1,localhost");
    struct answerCase
    {
        std::string reply;
        int expected;
    };
    const answerCase cases[] = {
        {httpAnswer("200 OK", "<settings version=\"4315\"/>"), 2},
        {httpAnswer("200 OK", "<settings version=\"4314\"/>"), 1},
        {httpAnswer("200 OK", "<?xml version=\"1.0\"?><settings version=\"100\" other=\"x\"/>"), 1},
        // Answers that cannot be read as a version: the check failed.
        {httpAnswer("200 OK", "<config version=\"5000\"/>"), 0},
        {httpAnswer("200 OK", "<root><settings version=\"5000\"/></root>"), 0},
        {httpAnswer("200 OK", "<settings version=\"new\"/>"), 0},
        {httpAnswer("200 OK", "<settings/>"), 0},
        {httpAnswer("200 OK", "this is no XML <"), 0},
        {httpAnswer("200 OK", ""), 0},
        {httpAnswer("404 Not Found", "<settings version=\"5000\"/>"), 0},
    };
    for (const answerCase& c : cases)
    {
        loopbackServer server([&c](int socketId) {
            if (!loopbackServer::readRequest(socketId).empty())
                loopbackServer::sendAll(socketId, c.reply);
        });
        applicationUpdateInterface update;
        const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/sw/Roveze/Win64/version.xml";
        EXPECT_EQ(update.checkUpdate(url, 4314), c.expected) << c.reply;
    }
    applicationUpdateInterface update;
    EXPECT_EQ(update.checkUpdate("http://127.0.0.1:" + std::to_string(loopbackServer::closedPort()) + "/v.xml", 4314),
              applicationUpdateInterface::CHECK_FAILED);
    EXPECT_EQ(update.checkUpdate("", 4314), applicationUpdateInterface::CHECK_FAILED);
}

TEST(applicationUpdate, storesNothing)
{
    applicationUpdateInterface update;
    update.value.setValue(7);
    update.setDefaultValue();
    EXPECT_EQ(update.value.cV(), 1);
    EXPECT_TRUE(update.saveToXML(nullptr));
    EXPECT_TRUE(update.text.empty());
}
