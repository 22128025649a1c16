#include "engine/system/field.h"
#include "tests/support/reusedSlot.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace RIR::SYSTEM;

namespace
{

using eventLog = std::vector<std::string>;

// A change delegate that writes its name into a shared log.
struct listener
{
    listener(eventLog* log_, std::string name_) : log(log_), name(std::move(name_)) {}
    void onChange() { log->push_back(name); }
    sharedPointer<delegate> handle() { return makeSharedDelegate<&listener::onChange>(this); }
    eventLog* log;
    std::string name;
};

// Registers a logging delegate on f and keeps it alive with the test.
struct listeners
{
    eventLog log;
    std::vector<std::unique_ptr<listener>> all;
    sharedPointer<delegate> on(fieldBase& f, const std::string& name)
    {
        all.push_back(std::make_unique<listener>(&log, name));
        sharedPointer<delegate> d = all.back()->handle();
        f.registerEventOnChangeValue(d);
        return d;
    }
};

// Counts its own destruction, to see who releases a delegate last.
struct countedDelegate : delegate
{
    explicit countedDelegate(int* gone_) : gone(gone_) {}
    ~countedDelegate() override { ++*gone; }
    int* gone;
};

} // namespace

TEST(field, everySetNotifiesEvenWithoutChange)
{
    listeners l;
    field<int> master(5), slave(&master, false);
    l.on(master, "master");
    l.on(slave, "slave");
    master.setValue(5);
    master = 5;
    EXPECT_EQ(l.log, (eventLog{"master", "slave", "master", "slave"}));
}

TEST(field, ownDelegatesRunBeforeAnySlaveInSlaveOrder)
{
    listeners l;
    field<int> master, first(&master, false), second(&master, false), below(&first, false);
    l.on(master, "master 1");
    l.on(first, "first");
    l.on(second, "second");
    l.on(below, "below");
    l.on(master, "master 2");
    master.setValue(1);
    EXPECT_EQ(l.log, (eventLog{"master 1", "master 2", "first", "below", "second"}));
}

TEST(field, slavesLinkedByValueShowTheMasterValueWhenTold)
{
    field<int> master(1), byValue(7, &master, true), own(9, &master, false);
    struct reader
    {
        const field<int>* f;
        std::vector<int> seen;
        void read() { seen.push_back(f->cV()); }
    } readByValue{&byValue, {}}, readOwn{&own, {}};
    byValue.registerEventOnChangeValue(makeSharedDelegate<&reader::read>(&readByValue));
    own.registerEventOnChangeValue(makeSharedDelegate<&reader::read>(&readOwn));

    EXPECT_EQ(byValue.cV(), 1);
    master.setValue(3);
    EXPECT_EQ(readByValue.seen, std::vector<int>{3});
    EXPECT_EQ(readOwn.seen, std::vector<int>{9});
    EXPECT_EQ(int(byValue), 3);

    // Its own value is stored but hidden until the master is gone.
    byValue.setValue(4);
    EXPECT_EQ(byValue.cV(), 3);
    EXPECT_EQ(byValue.V(), 4);
    byValue.disconnect(&master);
    EXPECT_EQ(byValue.cV(), 4);
}

TEST(field, valuesArePulledThroughChains)
{
    field<int> top(1), middle(2, &top, true), bottom(3, &middle, true);
    field<int> ownMiddle(20, &top, false), belowOwn(30, &ownMiddle, true);
    top.setValue(10);
    EXPECT_EQ(bottom.cV(), 10);
    EXPECT_EQ(belowOwn.cV(), 20); // the chain stops at a slave that keeps its own value
    middle.disconnect(&top);
    EXPECT_EQ(bottom.cV(), 2);

    // With its first master gone, a slave reads from the next one.
    field<int> second(99);
    auto* first = new field<int>(5);
    field<int> s(6, first, true);
    s.connect(&second, true);
    EXPECT_EQ(s.cV(), 5);
    delete first;
    EXPECT_EQ(s.cV(), 99);

    // A master of another value type is not read.
    field<float> wrongType(1.5f);
    field<int> strange(8, &wrongType, true);
    EXPECT_EQ(strange.cV(), 8);
}

TEST(field, aDiamondIsToldOncePerPath)
{
    listeners l;
    field<int> top, left(&top, false), right(&top, false), bottom(&left, false);
    bottom.connect(&right, false);
    l.on(bottom, "bottom");
    top.setValue(1);
    EXPECT_EQ(l.log, (eventLog{"bottom", "bottom"}));
}

TEST(field, theNotificationSwitchCutsABranch)
{
    listeners l;
    field<int> master, cut(&master, true), kept(&master, true), belowCut(&cut, true);
    l.on(master, "master");
    l.on(cut, "cut");
    l.on(kept, "kept");
    l.on(belowCut, "below cut");
    EXPECT_TRUE(cut.isNotificationEnabled());

    cut.setNotificationEnabled(false);
    master.setValue(2);
    EXPECT_EQ(l.log, (eventLog{"master", "kept"}));
    EXPECT_EQ(belowCut.cV(), 2); // values are still pulled

    l.log.clear();
    master.setNotificationEnabled(false);
    master.setValue(3);
    master.touch();
    EXPECT_TRUE(l.log.empty());
    EXPECT_EQ(master.cV(), 3);

    master.setNotificationEnabled(true);
    cut.setNotificationEnabled(true);
    master.setValue(4);
    EXPECT_EQ(l.log, (eventLog{"master", "cut", "below cut", "kept"}));
}

TEST(field, registrationsCountAndRemovalComparesTheBinding)
{
    listeners l;
    field<int> f;
    sharedPointer<delegate> twice = l.on(f, "twice");
    f.registerEventOnChangeValue(twice);
    f.registerEventOnChangeValue(sharedPointer<delegate>()); // empty: not registered
    EXPECT_EQ(f.getChangeDelegatesCount(), 2);
    f.setValue(1);
    EXPECT_EQ(l.log, (eventLog{"twice", "twice"}));

    // Removal with an equal delegate of its own: the first equal entry goes.
    sharedPointer<delegate> equal(new delegate(delegate::create<&listener::onChange>(l.all[0].get())));
    f.removeEventOnChangeValue(equal);
    EXPECT_EQ(f.getChangeDelegatesCount(), 1);
    f.removeEventOnChangeValue(sharedPointer<delegate>());
    l.log.clear();
    f.setValue(2);
    EXPECT_EQ(l.log, eventLog{"twice"});

    // Derived delegates with stored arguments are told apart by those arguments.
    struct taker
    {
        std::vector<int> got;
        void take(int i) { got.push_back(i); }
    } t;
    field<int> g;
    sharedPointer<delegate> one(new delegate1(delegate1::create<&taker::take>(&t, 1)));
    sharedPointer<delegate> two(new delegate1(delegate1::create<&taker::take>(&t, 2)));
    g.registerEventOnChangeValue(one);
    g.registerEventOnChangeValue(two);
    g.removeEventOnChangeValue(
        sharedPointer<delegate>(new delegate1(delegate1::create<&taker::take>(&t, 2))));
    g.touch();
    EXPECT_EQ(t.got, std::vector<int>{1});
}

TEST(field, writingThroughVIsSilentUntilTouched)
{
    listeners l;
    field<int> f(1), slave(&f, true);
    l.on(f, "f");
    l.on(slave, "slave");
    f.V() = 8;
    EXPECT_TRUE(l.log.empty());
    EXPECT_EQ(slave.cV(), 8);
    f.touch();
    EXPECT_EQ(l.log, (eventLog{"f", "slave"}));
}

TEST(field, copiesTakeTheCurrentValueButNoLinksOrListeners)
{
    listeners l;
    field<int> master(5), slave(1, &master, true);
    l.on(slave, "slave");
    field<int> copy(slave);
    EXPECT_EQ(copy.cV(), 5);
    EXPECT_FALSE(copy.isConnected());
    EXPECT_FALSE(copy.isConnectionEnabled());
    EXPECT_EQ(copy.getChangeDelegatesCount(), 0);

    // Assignment stores the source's current value and notifies the target,
    // which keeps its own links and listeners.
    field<int> targetMaster(0), target(2, &targetMaster, false), belowTarget(&target, false);
    l.on(target, "target");
    l.on(belowTarget, "below target");
    l.log.clear();
    target = slave;
    EXPECT_EQ(target.V(), 5);
    EXPECT_EQ(l.log, (eventLog{"target", "below target"}));
    EXPECT_TRUE(target.isConnectTo(&targetMaster));
    EXPECT_FALSE(target.isConnectionEnabled());

    // Set from itself: stores its current value and notifies.
    l.log.clear();
    slave.setValue(slave);
    EXPECT_EQ(slave.V(), 5);
    EXPECT_EQ(l.log, eventLog{"slave"});
}

TEST(field, destructionNotifiesNobodyAndReleasesRegistrations)
{
    listeners l;
    int gone = 0;
    field<int> slave(3, nullptr, true);
    sharedPointer<delegate> kept(new countedDelegate(&gone));
    {
        field<int> master(7);
        slave.connect(&master, true);
        l.on(slave, "slave");
        master.registerEventOnChangeValue(sharedPointer<delegate>(new countedDelegate(&gone)));
        master.registerEventOnChangeValue(kept);
        EXPECT_EQ(kept.getCount(), 2);
        EXPECT_EQ(slave.cV(), 7);
    }
    EXPECT_EQ(gone, 1); // the field held the last share of one of them
    EXPECT_EQ(kept.getCount(), 1);
    EXPECT_TRUE(l.log.empty());
    EXPECT_FALSE(slave.isConnected());
    EXPECT_EQ(slave.cV(), 3);
}

TEST(field, slavesThatAreNoFieldsAreSkipped)
{
    listeners l;
    field<int> master;
    linker plain(&master, false);
    field<int> after(&master, false);
    l.on(after, "after");
    master.touch();
    EXPECT_EQ(l.log, eventLog{"after"});
}

// Delegates that change the field, its listeners or its slaves while a
// notification runs.
namespace
{

struct meddler
{
    listeners* l = nullptr;
    field<int>* f = nullptr;
    std::function<void()> act;
    void onChange() { act(); }
};

sharedPointer<delegate> meddle(field<int>& f, meddler& m)
{
    sharedPointer<delegate> d = makeSharedDelegate<&meddler::onChange>(&m);
    f.registerEventOnChangeValue(d);
    return d;
}

// The logs of two notifications from f, the meddler acting during the first only.
std::pair<eventLog, eventLog> notifyTwice(fieldBase& f, meddler& m, listeners& l)
{
    l.log.clear();
    f.touch();
    const eventLog during = l.log;
    m.act = [] {};
    l.log.clear();
    f.touch();
    return {during, l.log};
}

} // namespace

TEST(fieldReentrancy, delegatesAddedMeanwhileRunFromTheNextNotification)
{
    listeners l;
    field<int> f;
    meddler m;
    m.act = [&] { l.on(f, "added"); };
    meddle(f, m);
    f.touch();
    EXPECT_TRUE(l.log.empty());
    m.act = [] {};
    f.touch();
    EXPECT_EQ(l.log, eventLog{"added"});
}

TEST(fieldReentrancy, delegatesRemovedMeanwhileDoNotRunAnyMore)
{
    listeners l;
    field<int> f, slave(&f, false);
    meddler self, earlier;
    sharedPointer<delegate> first = l.on(f, "first");
    sharedPointer<delegate> selfHandle = meddle(f, self);
    sharedPointer<delegate> later = l.on(f, "later");
    l.on(f, "last");
    l.on(slave, "slave");
    // Removes itself (its last share goes) and a delegate that has not run yet.
    self.act = [&]
    {
        f.removeEventOnChangeValue(later);
        f.removeEventOnChangeValue(first);
        selfHandle.release();
        f.removeEventOnChangeValue(makeSharedDelegate<&meddler::onChange>(&self));
    };
    f.touch();
    EXPECT_EQ(l.log, (eventLog{"first", "last", "slave"}));
    EXPECT_EQ(f.getChangeDelegatesCount(), 1);
    l.log.clear();
    f.touch();
    EXPECT_EQ(l.log, (eventLog{"last", "slave"}));
}

TEST(fieldReentrancy, slavesDisconnectedOrDestroyedMeanwhileAreNotTold)
{
    listeners l;
    field<int> master, first(&master, false);
    auto* doomed = new field<int>(&master, false);
    field<int> leaving(&master, false), staying(&master, false), below(&staying, false);
    field<int>* added = nullptr;
    l.on(*doomed, "doomed");
    l.on(leaving, "leaving");
    l.on(staying, "staying");
    l.on(below, "below");
    // Runs inside the first slave: disconnects one later slave, destroys
    // another, connects a new one and disconnects a slave of a slave.
    meddler m;
    m.act = [&]
    {
        leaving.disconnect(&master);
        delete doomed;
        doomed = nullptr;
        added = new field<int>(&master, false);
        l.on(*added, "added");
        below.disconnect(&staying);
    };
    meddle(first, m);
    const auto logs = notifyTwice(master, m, l);
    EXPECT_EQ(logs.first, eventLog{"staying"});
    EXPECT_EQ(logs.second, (eventLog{"staying", "added"}));
    delete added;
}

TEST(fieldReentrancy, aSlaveMadeWhereADestroyedOneLivedWaitsForTheNextNotification)
{
    listeners l;
    field<int> master, first(&master, false);
    roveze_test::reusedSlot<field<int>> slot;
    l.on(*slot.make(&master, false), "doomed");
    field<int> last(&master, false);
    l.on(last, "last");
    meddler m;
    m.act = [&]
    {
        // The new slave takes the destroyed one's address and its place in the live list.
        field<int>* reborn = slot.make(&master, false);
        ASSERT_EQ(static_cast<const void*>(reborn), slot.address());
        l.on(*reborn, "reborn");
    };
    meddle(first, m);
    const auto logs = notifyTwice(master, m, l);
    EXPECT_EQ(logs.first, eventLog{"last"});
    EXPECT_EQ(logs.second, (eventLog{"last", "reborn"}));
}

namespace
{

// A change delegate that always lives in one slot of storage, so that the next one made takes the
// address of the one released before.
struct slotDelegate : delegate
{
    explicit slotDelegate(const delegate& d) : delegate(d) {}
    static void* operator new(std::size_t size)
    {
        EXPECT_LE(size, sizeof storage);
        return storage;
    }
    static void operator delete(void*) {}
    alignas(std::max_align_t) static unsigned char storage[256];
};
alignas(std::max_align_t) unsigned char slotDelegate::storage[256];

} // namespace

TEST(fieldReentrancy, aDelegateMadeWhereARemovedOneLivedWaitsForTheNextNotification)
{
    listeners l;
    field<int> f;
    meddler m;
    meddle(f, m);
    listener victim(&l.log, "victim"), newcomer(&l.log, "newcomer");
    sharedPointer<delegate> doomed(new slotDelegate(delegate::create<&listener::onChange>(&victim)));
    f.registerEventOnChangeValue(doomed);
    l.on(f, "last");
    m.act = [&]
    {
        // The last share goes, then a new delegate is made in the same place.
        f.removeEventOnChangeValue(doomed);
        doomed.release();
        sharedPointer<delegate> next(new slotDelegate(delegate::create<&listener::onChange>(&newcomer)));
        f.registerEventOnChangeValue(next);
    };
    const auto logs = notifyTwice(f, m, l);
    EXPECT_EQ(logs.first, eventLog{"last"});
    EXPECT_EQ(logs.second, (eventLog{"last", "newcomer"}));
}

TEST(fieldReentrancy, aFieldDestroyedByItsOwnDelegateStopsSafely)
{
    listeners l;
    field<int> master;
    auto* victim = new field<int>(&master, false);
    field<int> after(&master, false);
    l.on(after, "after");
    meddler m;
    m.act = [&]
    {
        delete victim;
        victim = nullptr;
    };
    meddle(*victim, m);
    l.on(*victim, "never");
    master.setValue(1);
    EXPECT_EQ(l.log, eventLog{"after"});
    EXPECT_EQ(master.getSlavesCount(), 1);
}

TEST(fieldReentrancy, nestedNotificationsOfOneField)
{
    listeners l;
    field<int> f;
    meddler m;
    sharedPointer<delegate> handle = meddle(f, m);
    l.on(f, "after");
    int depth = 0;
    m.act = [&]
    {
        // The nested walk removes the meddler; the outer walk then ends and
        // drops the emptied entry.
        if (depth++ == 0)
            f.setValue(2);
        else
            f.removeEventOnChangeValue(handle);
    };
    f.setValue(1);
    EXPECT_EQ(l.log, (eventLog{"after", "after"}));
    EXPECT_EQ(f.getChangeDelegatesCount(), 1);
    EXPECT_EQ(handle.getCount(), 1);
}

TEST(fieldReentrancy, aMasterDestroyedByASlaveStopsTheCascade)
{
    listeners l;
    auto* master = new field<int>;
    field<int> first(master, true), second(master, true);
    meddler m;
    m.act = [&]
    {
        delete master;
        master = nullptr;
    };
    meddle(first, m);
    l.on(second, "second");
    master->setValue(1);
    EXPECT_EQ(master, nullptr);
    EXPECT_TRUE(l.log.empty());
    EXPECT_FALSE(first.isConnected());
    EXPECT_FALSE(second.isConnected());
}
