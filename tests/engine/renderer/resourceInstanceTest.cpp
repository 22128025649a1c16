#include "engine/renderer/resourceInstance.h"

#include "sharedResourceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace roveze_test;
using events = std::vector<std::string>;

namespace
{

// "a" and "b" in automatic mode, "m" in manual mode; the discards of loading are not logged.
struct instanceFixture : ::testing::Test
{
    resourceLog log;
    testStorage textures{&log};

    void SetUp() override
    {
        ASSERT_TRUE(textures.load("a"));
        ASSERT_TRUE(textures.load("b"));
        ASSERT_TRUE(textures.load("m", server::SRS_MANUAL));
        log.events.clear();
    }
};

} // namespace

TEST_F(instanceFixture, sharesTheEntryItIsConnectedTo)
{
    instance byId(&textures), byIndex(&textures);
    EXPECT_TRUE(byId.isNull());
    EXPECT_EQ(byId.getResourceId(), "");
    EXPECT_EQ(byId.getResourceStorage(), &textures);
    EXPECT_EQ(static_cast<const instance&>(byId).getResourceStorage(), &textures);

    EXPECT_TRUE(byId.connectToResourceStorage("b"));
    EXPECT_TRUE(byIndex.connectToResourceStorage(1u));
    EXPECT_EQ(byIndex.getResourceId(), "b");
    EXPECT_EQ(byId.getSharedResource(), textures.getEntry("b")->getSharedResource());
    EXPECT_EQ(byId.getSharedResource(), byIndex.getSharedResource());
    EXPECT_EQ(static_cast<const instance&>(byId).getSharedResource().get(), textures.resource("b"));
    EXPECT_FALSE(byId.isNull());
    EXPECT_EQ(textures.getEntry("b")->getSlavesCount(), 2);
}

TEST_F(instanceFixture, refusedConnectionsChangeNothing)
{
    instance user(&textures);
    ASSERT_TRUE(user.connectToResourceStorage("a"));
    struct refusal
    {
        const char* what;
        bool (*connect)(instance&);
    };
    const refusal refusals[] = {
        {"same id", [](instance& i) { return i.connectToResourceStorage("a"); }},
        {"unknown id", [](instance& i) { return i.connectToResourceStorage("z"); }},
        {"empty id", [](instance& i) { return i.connectToResourceStorage(""); }},
        {"index = count", [](instance& i) { return i.connectToResourceStorage(3u); }},
        {"huge index", [](instance& i) { return i.connectToResourceStorage(0xffffffffu); }},
    };
    for (const refusal& r : refusals)
    {
        EXPECT_FALSE(r.connect(user)) << r.what;
        EXPECT_EQ(user.getResourceId(), "a") << r.what;
        EXPECT_EQ(user.getSharedResource().get(), textures.resource("a")) << r.what;
        EXPECT_EQ(textures.getEntry("a")->getSlavesCount(), 1) << r.what;
    }
    EXPECT_TRUE(log.events.empty());
}

TEST_F(instanceFixture, withoutStorageNothingConnects)
{
    instance none(nullptr);
    EXPECT_FALSE(none.connectToResourceStorage("a"));
    EXPECT_FALSE(none.connectToResourceStorage(0u));
    EXPECT_FALSE(none.disconnectToResourceStorage());
    EXPECT_EQ(none.getResourceStorage(), nullptr);
    EXPECT_TRUE(none.isNull());
}

TEST_F(instanceFixture, automaticEntryReleasesItsGpuCopyWhenTheLastInstanceLeaves)
{
    instance first(&textures), second(&textures);
    ASSERT_TRUE(first.connectToResourceStorage("a"));
    ASSERT_TRUE(second.connectToResourceStorage("a"));
    ASSERT_TRUE(textures.cache("a"));

    EXPECT_TRUE(first.disconnectToResourceStorage());
    EXPECT_EQ(first.getResourceId(), "");
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(textures.isCached("a"));
    EXPECT_TRUE(second.disconnectToResourceStorage());
    EXPECT_FALSE(textures.isCached("a"));
    EXPECT_EQ(log.events, (events{"cache:a", "discard:a"}));

    // Drawing again caches again.
    ASSERT_TRUE(first.connectToResourceStorage("a"));
    EXPECT_TRUE(textures.cache("a"));
    EXPECT_EQ(log.count("cache:a"), 2);
}

TEST_F(instanceFixture, manualEntryKeepsItsGpuCopy)
{
    {
        instance first(&textures), second(&textures);
        ASSERT_TRUE(first.connectToResourceStorage("m"));
        ASSERT_TRUE(second.connectToResourceStorage("m"));
        ASSERT_TRUE(textures.cache("m"));
        EXPECT_TRUE(first.disconnectToResourceStorage());
    }
    EXPECT_TRUE(textures.isCached("m"));
    EXPECT_EQ(log.events, (events{"cache:m"}));
}

TEST_F(instanceFixture, connectingElsewhereLeavesTheFormerEntry)
{
    instance user(&textures);
    ASSERT_TRUE(user.connectToResourceStorage("a"));
    ASSERT_TRUE(textures.cache("a"));
    EXPECT_TRUE(user.connectToResourceStorage("b"));
    EXPECT_EQ(user.getResourceId(), "b");
    EXPECT_FALSE(textures.isCached("a"));
    EXPECT_EQ(textures.getEntry("a")->getSlavesCount(), 0);
    EXPECT_EQ(textures.getEntry("b")->getSlavesCount(), 1);
    EXPECT_EQ(log.events, (events{"cache:a", "discard:a"}));
}

TEST_F(instanceFixture, copyIsConnectedToTheSameEntryAndToldOnItsOwn)
{
    auto original = std::make_unique<instance>(&textures);
    ASSERT_TRUE(original->connectToResourceStorage("a"));
    instance copy(*original);
    EXPECT_EQ(copy.getResourceId(), "a");
    EXPECT_EQ(copy.getSharedResource(), original->getSharedResource());
    EXPECT_EQ(textures.getEntry("a")->getSlavesCount(), 2);

    EXPECT_TRUE(textures.renameEntry("a", "c"));
    EXPECT_EQ(copy.getResourceId(), "c");
    EXPECT_EQ(original->getResourceId(), "c");

    original.reset();
    EXPECT_TRUE(textures.renameEntry("c", "d"));
    EXPECT_EQ(copy.getResourceId(), "d");
    EXPECT_TRUE(log.events.empty());

    instance idle(&textures);
    instance idleCopy(idle);
    EXPECT_TRUE(idleCopy.isNull());
    EXPECT_EQ(idleCopy.getResourceId(), "");
}

TEST_F(instanceFixture, assignmentLeavesTheFormerEntryForTheOthers)
{
    instance onA(&textures), onB(&textures);
    ASSERT_TRUE(onA.connectToResourceStorage("a"));
    ASSERT_TRUE(onB.connectToResourceStorage("b"));
    onA = onB;
    EXPECT_EQ(onA.getResourceId(), "b");
    EXPECT_EQ(onA.getSharedResource(), onB.getSharedResource());
    EXPECT_EQ(log.events, (events{"discard:a"}));
    EXPECT_TRUE(textures.renameEntry("b", "c"));
    EXPECT_EQ(onA.getResourceId(), "c");
    EXPECT_EQ(onB.getResourceId(), "c");
    onA = onA;
    EXPECT_EQ(textures.getEntry("c")->getSlavesCount(), 2);
}

TEST_F(instanceFixture, aBareClientCopyCannotReachADestroyedInstance)
{
    auto original = std::make_unique<instance>(&textures);
    client stray(original->getClient());
    original.reset();
    ASSERT_TRUE(stray.connect(textures.getEntry("a").get(), true));
    EXPECT_TRUE(textures.renameEntry("a", "c"));
    EXPECT_TRUE(textures.erase("c"));
    EXPECT_TRUE(stray.isNull());
}
