#include "engine/renderer/sharedResource.h"

#include "sharedResourceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using RIR::CORE::resourceBase;
using RIR::SYSTEM::linker;
using namespace roveze_test;

namespace
{

struct openBase : resourceBase
{
    using resourceBase::render;
    using resourceBase::resourceBase;
    using resourceBase::stateFlags;
};

// One resource in one server, with the log of what happened to it.
struct serverFixture : ::testing::Test
{
    resourceLog log;
    resourcePtr resource{new countingResource(&log, "a")};
    server holder{resource};

    int discards() const { return log.count("discard:a"); }
};

} // namespace

TEST(resourceBase, doesNothingByItselfAndIsNotPrivate)
{
    int someRenderer = 0;
    auto* render = reinterpret_cast<RIR::RENDERING::renderer*>(&someRenderer);
    openBase base(render);
    EXPECT_FALSE(base.cache());
    EXPECT_FALSE(base.isCached());
    EXPECT_FALSE(base.discard());
    EXPECT_FALSE(base.clear());
    EXPECT_FALSE(base.isPrivate());
    EXPECT_EQ(base.render, render);
    EXPECT_EQ(base.stateFlags.getMask(), 0);

    base.setPrivate(true);
    base.stateFlags.setFlag(4);
    openBase copy(base);
    EXPECT_TRUE(copy.isPrivate());
    EXPECT_EQ(copy.render, render);
    EXPECT_EQ(copy.stateFlags.getMask(), 4);

    openBase assigned(nullptr);
    assigned = base;
    EXPECT_TRUE(assigned.isPrivate());
    EXPECT_EQ(assigned.render, render);
}

TEST_F(serverFixture, holdsOneShareAndCopiesShareItWithTheMode)
{
    EXPECT_EQ(resource.getCount(), 2);
    EXPECT_EQ(holder.getSharedResource(), resource);
    EXPECT_FALSE(holder.isNull());
    holder.setMemoryManagement(server::SRS_MANUAL);

    client user;
    ASSERT_TRUE(user.connect(&holder, true));
    server copy(holder);
    EXPECT_EQ(resource.getCount(), 3);
    EXPECT_EQ(copy.getMemoryManagement(), server::SRS_MANUAL);
    EXPECT_EQ(copy.getSharedResource(), resource);
    EXPECT_EQ(copy.getSlavesCount(), 0);
    EXPECT_EQ(holder.getSlavesCount(), 1);

    EXPECT_TRUE(server().isNull());
    EXPECT_EQ(server().getMemoryManagement(), server::SRS_AUTOMATIC);
}

TEST_F(serverFixture, clientSeesTheServersResourceOnlyWhileLinkedByValue)
{
    client user;
    EXPECT_TRUE(user.isNull());
    ASSERT_TRUE(user.connect(&holder, true));
    EXPECT_FALSE(user.isNull());
    EXPECT_EQ(user.getSharedResource(), resource);
    const client& constUser = user;
    EXPECT_EQ(constUser.getSharedResource(), resource);

    client notByValue(&holder, false);
    EXPECT_EQ(notByValue.getMastersCount(), 1);
    EXPECT_TRUE(notByValue.isNull());

    user.disconnect();
    EXPECT_TRUE(user.isNull());
}

TEST_F(serverFixture, writesThroughAnUnlinkedClientDoNotStick)
{
    client user;
    user.getSharedResource() = resource;
    EXPECT_TRUE(user.isNull());
    EXPECT_TRUE(user.getSharedResource().isNull());
    EXPECT_EQ(resource.getCount(), 2);
}

TEST_F(serverFixture, lastClientLeavingReleasesTheGpuCopyOnlyInAutomaticMode)
{
    struct modeCase
    {
        server::SRS_MEMORY_MANAGEMENT mode;
        int discardsAfterLast;
    };
    const modeCase cases[] = {
        {server::SRS_AUTOMATIC, 1},
        {server::SRS_MANUAL, 0},
        {static_cast<server::SRS_MEMORY_MANAGEMENT>(7), 0},
    };
    for (const modeCase& c : cases)
    {
        log.events.clear();
        auto first = std::make_unique<client>(&holder, true);
        client second(&holder, true);
        holder.setMemoryManagement(c.mode);
        EXPECT_EQ(holder.getMemoryManagement(), c.mode);
        first.reset();
        EXPECT_EQ(discards(), 0) << c.mode;
        second.disconnect();
        EXPECT_EQ(discards(), c.discardsAfterLast) << c.mode;
        EXPECT_EQ(log.count("clear:a"), 0);
    }
}

TEST_F(serverFixture, automaticModeReleasesAtOnceOnlyWithoutClients)
{
    holder.setMemoryManagement(server::SRS_MANUAL);
    EXPECT_EQ(discards(), 0);
    {
        client user(&holder, true);
        holder.setMemoryManagement(server::SRS_AUTOMATIC);
        EXPECT_EQ(discards(), 0);
    }
    EXPECT_EQ(discards(), 1);
    holder.setMemoryManagement(server::SRS_AUTOMATIC);
    EXPECT_EQ(discards(), 2);

    server empty;
    empty.setMemoryManagement(server::SRS_AUTOMATIC);
    EXPECT_EQ(empty.getMemoryManagement(), server::SRS_AUTOMATIC);
}

TEST_F(serverFixture, aClientBelongsToOneServerAtATime)
{
    resourcePtr other(new countingResource(&log, "b"));
    server second(other);
    client user(&holder, true);
    ASSERT_TRUE(user.connect(&second, true));
    EXPECT_EQ(user.getMastersCount(), 1);
    EXPECT_EQ(holder.getSlavesCount(), 0);
    EXPECT_EQ(discards(), 1);
    EXPECT_EQ(user.getSharedResource(), other);
    EXPECT_EQ(user.connect(&second, true), nullptr);
    EXPECT_EQ(log.count("discard:b"), 0);
}

TEST_F(serverFixture, equalityComparesWhatBothSidesSee)
{
    client user(&holder, true);
    client unlinked;
    server sameResource(resource);
    server otherResource(resourcePtr(new countingResource(&log, "b")));

    EXPECT_TRUE(holder == resource);
    EXPECT_TRUE(user == resource);
    EXPECT_TRUE(user == holder);
    EXPECT_TRUE(holder == user);
    EXPECT_TRUE(holder == sameResource);
    EXPECT_TRUE(holder != otherResource);
    EXPECT_TRUE(unlinked == resourcePtr());
    EXPECT_TRUE(unlinked != holder);
    EXPECT_TRUE(unlinked == server());
}

TEST_F(serverFixture, serverDestroyedBeforeItsClientsLeavesThemEmpty)
{
    auto owned = std::make_unique<server>(resource);
    client first(owned.get(), true);
    client second(owned.get(), true);
    resource = resourcePtr();
    owned.reset();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_FALSE(first.isConnected());
    EXPECT_EQ(log.count("delete:a"), 0);
    EXPECT_EQ(discards(), 0);
}

TEST_F(serverFixture, clientLinkedToAnotherKindOfLinkerSeesNothing)
{
    linker plain;
    client user(nullptr, true);
    ASSERT_TRUE(user.connect(&plain, true));
    EXPECT_TRUE(user.isNull());
}

TEST_F(serverFixture, discardThatEndsTheServerLeavesNothingDangling)
{
    resourcePtr own(new countingResource(&log, "b"));
    auto owned = std::make_unique<serverPtr>(new server(own));
    own->onDiscard = [&] { owned.reset(); };
    own = resourcePtr();
    {
        client user(owned->get(), true);
    }
    EXPECT_EQ(owned, nullptr);
    // The resource outlived its own discard, then went with its last share.
    EXPECT_EQ(log.events, (std::vector<std::string>{"discard:b", "delete:b"}));
}

TEST_F(serverFixture, copiedClientIsUnlinkedAndSharesTheRenameDelegate)
{
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> d(new RIR::SYSTEM::delegate);
    client user(&holder, true);
    user.setRenameDelegate(d);
    client copy(user);
    EXPECT_FALSE(copy.isConnected());
    EXPECT_TRUE(copy.isConnectionEnabled());
    EXPECT_EQ(copy.getRenameDelegate(), d);
    EXPECT_EQ(d.getCount(), 3);
    ASSERT_TRUE(copy.connect(&holder, true));
    EXPECT_EQ(holder.getSlavesCount(), 2);
}
