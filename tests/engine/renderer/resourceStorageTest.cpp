#include "engine/renderer/resourceStorage.h"

#include "sharedResourceFixture.h"
#include "tests/support/recordingRenderer.h"
#include "tests/support/reusedSlot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace roveze_test;
using events = std::vector<std::string>;

namespace
{

struct storageFixture : ::testing::Test
{
    resourceLog log;
    recordingRenderer render;
    testStorage textures{&log, &render};

    void SetUp() override
    {
        ASSERT_TRUE(textures.load("a", server::SRS_MANUAL));
        ASSERT_TRUE(textures.load("b", server::SRS_MANUAL));
        log.events.clear();
    }
};

// A client whose rename delegate runs a test's action, to reach back into the storage while it is told.
struct reachingClient
{
    explicit reachingClient(server* s) : link(s, true)
    {
        d->bind<&reachingClient::onRename>(this);
        link.setRenameDelegate(d);
    }
    void onRename(void* id)
    {
        told.push_back(*static_cast<const std::string*>(id));
        if (action)
            action();
    }
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> d{new RIR::SYSTEM::delegate};
    client link;
    std::vector<std::string> told;
    std::function<void()> action;
};

} // namespace

TEST_F(storageFixture, resourceOperationsByIdAnswerForHeldIdsOnly)
{
    ASSERT_TRUE(textures.addEntry("no server", serverPtr()));
    ASSERT_TRUE(textures.addEntry("no resource", serverPtr(new server)));
    for (const std::string id : {"", "missing", "no server", "no resource"})
    {
        EXPECT_FALSE(textures.cache(id)) << id;
        EXPECT_FALSE(textures.isCached(id)) << id;
        EXPECT_FALSE(textures.discard(id)) << id;
    }
    EXPECT_FALSE(textures.erase(""));
    EXPECT_FALSE(textures.erase("missing"));
    EXPECT_TRUE(log.events.empty());

    EXPECT_TRUE(textures.discard("a"));
    EXPECT_FALSE(textures.isCached("a"));
    EXPECT_TRUE(textures.cache("a"));
    EXPECT_TRUE(textures.isCached("a"));
    EXPECT_TRUE(textures.discard("a"));
    EXPECT_FALSE(static_cast<const testStorage&>(textures).isCached("a"));
    EXPECT_EQ(log.events, (events{"discard:a", "cache:a", "discard:a"}));

    textures.resource("b")->hasData = false;
    EXPECT_FALSE(textures.cache("b"));
}

TEST_F(storageFixture, knowsItsRenderer)
{
    EXPECT_EQ(textures.getRender(), &render);
    EXPECT_EQ(static_cast<const testStorage&>(textures).getRender(), &render);
}

TEST_F(storageFixture, eraseEmptiesTheIdsOfItsInstancesAndDeletesTheResource)
{
    instance first(&textures), second(&textures), onB(&textures);
    ASSERT_TRUE(first.connectToResourceStorage("a"));
    ASSERT_TRUE(second.connectToResourceStorage("a"));
    ASSERT_TRUE(onB.connectToResourceStorage("b"));

    EXPECT_TRUE(textures.erase("a"));
    EXPECT_EQ(log.events, (events{"clear:a", "delete:a"}));
    for (instance* i : {&first, &second})
    {
        EXPECT_EQ(i->getResourceId(), "");
        EXPECT_TRUE(i->isNull());
    }
    EXPECT_FALSE(textures.isValid("a"));
    EXPECT_EQ(textures.getName(0), "b");
    EXPECT_EQ(onB.getResourceId(), "b");
    EXPECT_FALSE(onB.isNull());
    EXPECT_FALSE(first.connectToResourceStorage("a"));
}

TEST_F(storageFixture, eraseUnlinksClientsEvenWhenSomebodyElseKeepsTheServer)
{
    instance user(&textures);
    ASSERT_TRUE(user.connectToResourceStorage("a"));
    serverPtr kept = textures.getEntry("a");
    EXPECT_TRUE(textures.erase("a"));
    EXPECT_TRUE(user.isNull());
    EXPECT_EQ(user.getResourceId(), "");
    EXPECT_EQ(log.events, (events{"clear:a"}));
    kept = serverPtr();
    EXPECT_EQ(log.count("delete:a"), 1);
}

TEST_F(storageFixture, clearReleasesInIdOrderAndLeavesIdsUntold)
{
    ASSERT_TRUE(textures.load("0", server::SRS_MANUAL));
    log.events.clear();
    instance onA(&textures), onB(&textures);
    ASSERT_TRUE(onB.connectToResourceStorage("b"));
    ASSERT_TRUE(onA.connectToResourceStorage("a"));

    textures.clear();
    EXPECT_EQ(log.events, (events{"clear:0", "delete:0", "clear:a", "delete:a", "clear:b", "delete:b"}));
    EXPECT_EQ(textures.getEntryCount(), 0);
    EXPECT_EQ(textures.getName(0), "");
    EXPECT_TRUE(onA.isNull());
    EXPECT_TRUE(onB.isNull());
    EXPECT_EQ(onA.getResourceId(), "a");
    EXPECT_EQ(onB.getResourceId(), "b");
    // The storage itself is still there and takes new entries.
    EXPECT_TRUE(textures.load("a"));
    EXPECT_TRUE(onA.connectToResourceStorage("a"));
}

TEST_F(storageFixture, renameTellsEveryInstanceAndKeepsThePosition)
{
    instance first(&textures), second(&textures), onB(&textures);
    ASSERT_TRUE(first.connectToResourceStorage("a"));
    ASSERT_TRUE(second.connectToResourceStorage(0u));
    ASSERT_TRUE(onB.connectToResourceStorage("b"));
    const auto shared = first.getSharedResource();

    EXPECT_TRUE(textures.renameEntry("a", "c"));
    EXPECT_EQ(first.getResourceId(), "c");
    EXPECT_EQ(second.getResourceId(), "c");
    EXPECT_EQ(onB.getResourceId(), "b");
    EXPECT_EQ(textures.getName(0), "c");
    EXPECT_EQ(first.getSharedResource(), shared);
    // The storage's server and this copy; instances hold no share of their own.
    EXPECT_EQ(shared.getCount(), 2);

    struct refusal
    {
        const char* from;
        const char* to;
    };
    for (const refusal r : {refusal{"c", "b"}, refusal{"c", ""}, refusal{"c", "c"}, refusal{"a", "d"}})
    {
        EXPECT_FALSE(textures.renameEntry(r.from, r.to)) << r.from << " -> " << r.to;
        EXPECT_EQ(textures.getName(0), "c");
        EXPECT_EQ(textures.getName(1), "b");
        EXPECT_EQ(first.getResourceId(), "c");
        EXPECT_EQ(onB.getResourceId(), "b");
    }
    EXPECT_TRUE(log.events.empty());
}

TEST_F(storageFixture, idsHeldByTheStorageItselfAreSafeArguments)
{
    instance user(&textures);
    ASSERT_TRUE(user.connectToResourceStorage(textures.getName(1)));
    EXPECT_TRUE(textures.renameEntry(textures.getName(1), "c"));
    EXPECT_EQ(user.getResourceId(), "c");
    EXPECT_TRUE(textures.erase(textures.getName(1)));
    EXPECT_EQ(user.getResourceId(), "");
    EXPECT_EQ(textures.getName(0), "a");
    EXPECT_EQ(textures.getEntryCount(), 1);
}

TEST_F(storageFixture, storageDestroyedBeforeItsInstances)
{
    auto owned = std::make_unique<testStorage>(&log);
    ASSERT_TRUE(owned->load("a"));
    instance connected(owned.get()), idle(owned.get());
    ASSERT_TRUE(connected.connectToResourceStorage("a"));
    ASSERT_TRUE(owned->cache("a"));
    // While the storage is going, releases that reach for it find it gone already.
    owned->resource("a")->onClear = [&]
    {
        EXPECT_EQ(idle.getResourceStorage(), nullptr);
        EXPECT_FALSE(idle.connectToResourceStorage("a"));
    };

    owned.reset();
    EXPECT_EQ(log.count("clear:a"), 1);
    EXPECT_EQ(log.count("delete:a"), 1);
    for (instance* i : {&connected, &idle})
    {
        EXPECT_TRUE(i->isNull());
        EXPECT_EQ(i->getResourceStorage(), nullptr);
        EXPECT_FALSE(i->connectToResourceStorage("a"));
        EXPECT_FALSE(i->connectToResourceStorage(0u));
    }
    EXPECT_EQ(connected.getResourceId(), "a");
    EXPECT_TRUE(connected.disconnectToResourceStorage());
    EXPECT_EQ(connected.getResourceId(), "");
}

TEST_F(storageFixture, instancesDestroyedBeforeTheirStorage)
{
    auto owned = std::make_unique<testStorage>(&log);
    ASSERT_TRUE(owned->load("a"));
    log.events.clear();
    {
        instance first(owned.get()), second(owned.get());
        ASSERT_TRUE(first.connectToResourceStorage("a"));
        ASSERT_TRUE(second.connectToResourceStorage("a"));
        ASSERT_TRUE(owned->cache("a"));
    }
    EXPECT_EQ(log.events, (events{"cache:a", "discard:a"}));
    EXPECT_FALSE(owned->isCached("a"));
    owned.reset();
    EXPECT_EQ(log.events, (events{"cache:a", "discard:a", "clear:a", "delete:a"}));
}

TEST_F(storageFixture, delegateThatErasesTheSameEntryAgain)
{
    reachingClient first(textures.getEntry("a").get()), second(textures.getEntry("a").get());
    first.action = [&] { EXPECT_FALSE(textures.erase("a")); };
    EXPECT_TRUE(textures.erase("a"));
    EXPECT_EQ(first.told, (events{""}));
    EXPECT_EQ(second.told, (events{""}));
    EXPECT_EQ(log.events, (events{"clear:a", "delete:a"}));
}

TEST_F(storageFixture, delegateThatDestroysTheNextClient)
{
    server* a = textures.getEntry("a").get();
    reachingClient first(a);
    auto doomed = std::make_unique<reachingClient>(a);
    reachingClient last(a);
    first.action = [&] { doomed.reset(); };
    EXPECT_TRUE(textures.renameEntry("a", "c"));
    EXPECT_EQ(first.told, (events{"c"}));
    EXPECT_EQ(last.told, (events{"c"}));
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(a->getSlavesCount(), 2);
}

TEST_F(storageFixture, aClientMadeWhereADestroyedOneLivedIsToldFromTheNextChangeOn)
{
    server* a = textures.getEntry("a").get();
    reachingClient first(a);
    reusedSlot<reachingClient> slot;
    slot.make(a);
    reachingClient last(a);
    reachingClient* reborn = nullptr;
    first.action = [&]
    {
        reborn = slot.make(a);
        first.action = nullptr;
    };
    EXPECT_TRUE(textures.renameEntry("a", "c"));
    ASSERT_EQ(static_cast<const void*>(reborn), slot.address());
    EXPECT_EQ(reborn->told, events{});
    EXPECT_EQ(last.told, (events{"c"}));
    EXPECT_EQ(a->getSlavesCount(), 3);

    EXPECT_TRUE(textures.renameEntry("c", "d"));
    EXPECT_EQ(reborn->told, (events{"d"}));
    EXPECT_EQ(first.told, (events{"c", "d"}));
}

TEST_F(storageFixture, nestedRenameFromADelegateWins)
{
    reachingClient first(textures.getEntry("a").get()), second(textures.getEntry("a").get());
    first.action = [&]
    {
        first.action = nullptr;
        EXPECT_TRUE(textures.renameEntry("c", "d"));
    };
    EXPECT_TRUE(textures.renameEntry("a", "c"));
    EXPECT_EQ(first.told, (events{"c", "d"}));
    EXPECT_EQ(second.told, (events{"d"}));
    EXPECT_EQ(textures.getName(0), "d");
}

TEST_F(storageFixture, delegateThatConnectsToTheErasedIdIsRefused)
{
    instance fallback(&textures);
    reachingClient user(textures.getEntry("a").get());
    bool connected = true;
    user.action = [&] { connected = fallback.connectToResourceStorage("a"); };
    EXPECT_TRUE(textures.erase("a"));
    EXPECT_FALSE(connected);
    EXPECT_TRUE(fallback.isNull());
    EXPECT_EQ(fallback.getResourceId(), "");
}

TEST_F(storageFixture, resourceThatErasesItsOwnEntryWhenItsLastUserLeaves)
{
    ASSERT_TRUE(textures.load("self"));
    textures.resource("self")->onDiscard = [&] { textures.erase("self"); };
    log.events.clear();
    {
        instance user(&textures);
        ASSERT_TRUE(user.connectToResourceStorage("self"));
    }
    EXPECT_EQ(log.events, (events{"discard:self", "clear:self", "delete:self"}));
    EXPECT_FALSE(textures.isValid("self"));
}

TEST_F(storageFixture, resourceThatErasesItsOwnEntryFromCacheOrDiscardById)
{
    countingResource* a = textures.resource("a");
    a->onCache = [&] { textures.erase("a"); };
    // Erasing cleared its data under it, so nothing could be cached.
    EXPECT_FALSE(textures.cache("a"));
    countingResource* b = textures.resource("b");
    b->onDiscard = [&] { textures.erase("b"); };
    EXPECT_TRUE(textures.discard("b"));
    EXPECT_EQ(log.events, (events{"cache:a", "clear:a", "delete:a", "discard:b", "clear:b", "delete:b"}));
    EXPECT_EQ(textures.getEntryCount(), 0);
}

TEST_F(storageFixture, resourceThatErasesAnotherEntryWhileBeingCleared)
{
    textures.resource("a")->onClear = [&] { EXPECT_TRUE(textures.erase("b")); };
    instance onB(&textures);
    ASSERT_TRUE(onB.connectToResourceStorage("b"));
    textures.clear();
    EXPECT_EQ(log.events, (events{"clear:a", "clear:b", "delete:b", "delete:a"}));
    EXPECT_EQ(textures.getEntryCount(), 0);
    EXPECT_EQ(onB.getResourceId(), "");
}

TEST_F(storageFixture, switchingEntriesFromADiscardThatErasesTheTarget)
{
    // Leaving a releases it, and its discard takes b away while the instance is linking to b.
    ASSERT_TRUE(textures.load("auto"));
    textures.resource("auto")->onDiscard = [&] { textures.erase("b"); };
    instance user(&textures);
    ASSERT_TRUE(user.connectToResourceStorage("auto"));
    log.events.clear();
    EXPECT_FALSE(user.connectToResourceStorage("b"));
    EXPECT_TRUE(user.isNull());
    EXPECT_EQ(user.getResourceId(), "");
    EXPECT_FALSE(textures.isValid("b"));
    EXPECT_EQ(log.events, (events{"discard:auto", "clear:b", "delete:b"}));
}
