#include "engine/system/linker.h"
#include "tests/support/reusedSlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <list>
#include <random>
#include <thread>
#include <vector>

using RIR::SYSTEM::linker;

namespace
{

// Opens the protected parts that derived classes use, and counts removeSlave calls.
struct node : linker
{
    node() = default;
    node(linker* master, bool byValue) : linker(master, byValue) {}
    using linker::addSlave;
    using linker::addSlaveAfter;
    using linker::addSlaveBefore;
    using linker::clearSlaves;
    using linker::connectTo;
    using linker::connectToAfter;
    using linker::connectToBefore;
    using linker::disconnect;
    using linker::getMasterFrontFirst;
    using linker::removeSlave;
    void singleSlave() { allowManySlaves = false; }
    void singleMaster() { allowManyMasters = false; }
    bool flagsAre(bool value, bool many, bool manyMasters) const
    {
        return linkValue == value && allowManySlaves == many && allowManyMasters == manyMasters;
    }
    void removeSlave(linker* s) override
    {
        ++removeCalls;
        linker::removeSlave(s);
    }
    int removeCalls = 0;
};

std::vector<const linker*> slavesOf(const linker& l)
{
    std::vector<const linker*> out;
    for (int i = 0; i < l.getSlavesCount(); ++i)
        out.push_back(l.getSlaveAtIndex(i));
    return out;
}
std::vector<const linker*> mastersOf(const linker& l)
{
    std::vector<const linker*> out;
    for (int i = 0; i < l.getMastersCount(); ++i)
        out.push_back(l.getMasterAtIndex(i));
    return out;
}

} // namespace

TEST(linker, repeatedConnectionIsRefused)
{
    node m, s;
    EXPECT_EQ(s.connect(&m, true), &s);
    EXPECT_EQ(s.connect(&m, false), nullptr);
    EXPECT_EQ(slavesOf(m), std::vector<const linker*>{&s});
    EXPECT_EQ(mastersOf(s), std::vector<const linker*>{&m});
    EXPECT_TRUE(s.isConnectionEnabled()); // the first call's flag stays
    EXPECT_EQ(s.connect(nullptr, true), nullptr);
    EXPECT_EQ(s.getMasterFrontFirst(), &m);
    node lonely;
    EXPECT_EQ(lonely.getMasterFrontFirst(), nullptr);
}

TEST(linker, linksThatWouldCloseACycleAreRefused)
{
    node a, b, c;
    EXPECT_EQ(a.connect(&a, false), nullptr);
    b.connect(&a, false);
    c.connect(&b, false);
    EXPECT_EQ(a.connect(&c, false), nullptr);
    EXPECT_EQ(a.connect(&b, false), nullptr);
    EXPECT_EQ(a.getMastersCount(), 0);
    EXPECT_EQ(slavesOf(c), std::vector<const linker*>{});
    EXPECT_TRUE(c.isChildOf(&a));
    EXPECT_FALSE(a.isChildOf(&c));
}

TEST(linker, singleMasterRule)
{
    node first, second, s;
    s.singleMaster();
    s.connect(&first, false);
    EXPECT_EQ(s.connect(&second, true), &s);
    EXPECT_EQ(mastersOf(s), std::vector<const linker*>{&second});
    EXPECT_TRUE(first.isLeaf());
    EXPECT_EQ(slavesOf(second), std::vector<const linker*>{&s});
}

TEST(linker, singleSlaveRule)
{
    node m, first, second;
    m.singleSlave();
    first.connect(&m, false);
    second.connect(&m, false);
    EXPECT_EQ(slavesOf(m), std::vector<const linker*>{&second});
    EXPECT_FALSE(first.isConnected());

    // Placing relative to the only slave detaches it first, then cannot find it.
    node third;
    EXPECT_EQ(third.connectToBefore(&m, &second, false), nullptr);
    EXPECT_TRUE(m.isLeaf());
    EXPECT_FALSE(second.isConnected());
    EXPECT_FALSE(third.isConnected());
}

TEST(linker, placementBeforeAndAfter)
{
    node m, a, b, c, d, stranger;
    a.connect(&m, false);
    d.connect(&m, false);
    EXPECT_EQ(b.connectAfter(&m, &a, false), &b);
    EXPECT_EQ(c.connectBefore(&m, &d, false), &c);
    EXPECT_EQ(slavesOf(m), (std::vector<const linker*>{&a, &b, &c, &d}));

    node other;
    EXPECT_EQ(other.connectToBefore(&m, &stranger, true), nullptr);
    EXPECT_EQ(other.connectToAfter(&m, nullptr, true), nullptr);
    EXPECT_EQ(m.getSlavesCount(), 4);
    EXPECT_FALSE(other.isConnected());
    EXPECT_FALSE(other.isConnectionEnabled());

    // A slave's own master list only grows at its end.
    node m2;
    b.connectBefore(&m2, &m2, false); // reference is not a slave of m2
    b.connect(&m2, false);
    EXPECT_EQ(mastersOf(b), (std::vector<const linker*>{&m, &m2}));
}

TEST(linker, disconnectForms)
{
    node m1, m2, m3, s;
    s.connect(&m1, false);
    s.connect(&m2, false);
    s.connect(&m3, false);
    s.disconnect();
    EXPECT_EQ(mastersOf(s), (std::vector<const linker*>{&m2, &m3}));
    EXPECT_TRUE(m1.isLeaf());

    // Not a master: nothing happens and nobody is told.
    node stranger;
    s.disconnect(&stranger, true);
    EXPECT_EQ(stranger.removeCalls, 0);
    EXPECT_EQ(s.getMastersCount(), 2);

    // Without telling, only this side changes.
    s.disconnect(&m3, false);
    EXPECT_EQ(m3.getIndexOfSlave(&s), 0);
    m3.removeSlave(&s);

    s.connect(&m3, false);
    s.disconnectFromAllMaster();
    EXPECT_FALSE(s.isConnected());
    EXPECT_TRUE(m2.isLeaf() && m3.isLeaf());
}

TEST(linker, removeSlaveRemovesEveryEqualEntry)
{
    node m, s, t;
    m.addSlave(&s);
    t.connect(&m, false);
    // Placement has no duplicate test, so the master side can list s twice.
    EXPECT_TRUE(m.addSlaveAfter(&s, &t));
    EXPECT_EQ(slavesOf(m), (std::vector<const linker*>{&s, &t, &s}));
    m.removeSlave(&s);
    EXPECT_EQ(slavesOf(m), std::vector<const linker*>{&t});
}

TEST(linker, indexAccessBounds)
{
    node m, a, b, stranger;
    a.connect(&m, false);
    b.connect(&m, false);
    EXPECT_EQ(m.getSlaveAtIndex(-1), nullptr);
    EXPECT_EQ(m.getSlaveAtIndex(2), nullptr);
    EXPECT_EQ(m.getSlaveAtIndex(1), &b);
    EXPECT_EQ(m.getIndexOfSlave(&stranger), -1);
    EXPECT_EQ(m.getIndexOfSlave(&b), 1);
    EXPECT_EQ(a.getIndexOfMaster(&m), 0);
    EXPECT_EQ(m.getFrontSlave(), &a);
    EXPECT_EQ(m.getBackSlave(), &b);
    EXPECT_EQ(a.getFrontMaster(), &m);
    EXPECT_EQ(a.getBackMaster(), &m);
    EXPECT_EQ(stranger.getFrontMaster(), nullptr);
    EXPECT_EQ(stranger.getBackSlave(), nullptr);
    EXPECT_TRUE(a.isConnectTo(&m));
    EXPECT_FALSE(a.isConnectTo(&b));
}

TEST(linker, destructionCleansBothSides)
{
    node s1, s2, top;
    {
        node m(&top, true);
        s1.connect(&m, false);
        s2.connect(&m, false);
        s2.connect(&top, false);
        EXPECT_EQ(top.getSlavesCount(), 2);
    }
    EXPECT_FALSE(s1.isConnected());
    EXPECT_EQ(mastersOf(s2), std::vector<const linker*>{&top});
    EXPECT_EQ(slavesOf(top), std::vector<const linker*>{&s2});

    {
        node slave(&top, false);
        slave.connect(&s1, false);
    }
    EXPECT_EQ(slavesOf(top), std::vector<const linker*>{&s2});
    EXPECT_TRUE(s1.isLeaf());
}

TEST(linker, assignmentAndCopyTakeFlagsNotLinks)
{
    node m, s, target, peerMaster, peerSlave;
    s.singleSlave();
    s.connect(&m, true);
    target.connect(&peerMaster, false);
    peerSlave.connect(&target, false);

    target = s;
    EXPECT_TRUE(target.flagsAre(true, false, true));
    EXPECT_FALSE(target.isConnected());
    EXPECT_TRUE(target.isLeaf());
    EXPECT_TRUE(peerMaster.isLeaf());
    EXPECT_FALSE(peerSlave.isConnected());
    EXPECT_EQ(m.getSlavesCount(), 1);

    target = target;
    EXPECT_TRUE(target.flagsAre(true, false, true));

    node copy(s);
    EXPECT_TRUE(copy.flagsAre(true, false, true));
    EXPECT_FALSE(copy.isConnected());
    EXPECT_EQ(m.getSlavesCount(), 1);
}

TEST(linker, isChildOfFollowsEveryMaster)
{
    node root, left, right, leaf, stranger;
    left.connect(&root, false);
    right.connect(&root, false);
    leaf.connect(&left, false);
    leaf.connect(&right, false);
    EXPECT_TRUE(leaf.isChildOf(&root));
    EXPECT_TRUE(leaf.isChildOf(&right));
    EXPECT_FALSE(leaf.isChildOf(&stranger));
    EXPECT_FALSE(root.isChildOf(&leaf));
}

TEST(linker, everyEditOfTheSlaveListIsCounted)
{
    node m, a, b, c, top;
    const struct
    {
        const char* edit;
        void (*apply)(node& m, node& a, node& b, node& c);
    } edits[] = {
        {"connect", [](node& m, node& a, node&, node&) { a.connect(&m, false); }},
        {"connect before", [](node& m, node& a, node& b, node&) { b.connectToBefore(&m, &a, false); }},
        {"connect after", [](node& m, node& a, node&, node& c) { c.connectToAfter(&m, &a, false); }},
        {"slave leaves", [](node& m, node& a, node&, node&) { a.disconnect(&m); }},
        {"slave destroyed", [](node& m, node&, node&, node&) { node gone(&m, false); }},
        {"slaves released", [](node& m, node&, node&, node&) { m.disconnectSlaves(); }},
        {"list cleared", [](node& m, node&, node&, node&) { m.clearSlaves(); }},
        {"assigned",
         [](node& m, node& a, node&, node&)
         {
             a.connect(&m, false);
             m = node();
         }},
    };
    for (const auto& e : edits)
    {
        const unsigned before = m.getSlaveListChanges();
        e.apply(m, a, b, c);
        EXPECT_NE(m.getSlaveListChanges(), before) << e.edit;
    }

    // Reading the list, or changing this linker's masters, is no edit of its slaves.
    a.connect(&m, false);
    const unsigned settled = m.getSlaveListChanges();
    EXPECT_EQ(m.getSlavesCount(), 1);
    EXPECT_EQ(m.getSlaveAtIndex(0), &a);
    m.connect(&top, false);
    m.disconnect(&top);
    EXPECT_EQ(m.getSlaveListChanges(), settled);
    EXPECT_FALSE(a.connect(&m, false)); // refused before the master is asked
    EXPECT_EQ(m.getSlaveListChanges(), settled);
}

TEST(linker, longListsKeepOrderAndDuplicateRules)
{
    // Past a few dozen slaves the master's list answers from its index; the rules stay those of the
    // short list above, duplicates included.
    node m;
    std::vector<node> many(40);
    for (node& n : many)
        n.connect(&m, false);
    EXPECT_EQ(many[7].connect(&m, false), nullptr);
    EXPECT_EQ(m.getSlavesCount(), 40);
    EXPECT_TRUE(m.addSlaveAfter(&many[3], &many[30]));
    EXPECT_TRUE(m.addSlaveBefore(&many[3], &many[1]));
    EXPECT_EQ(m.getIndexOfSlave(&many[3]), 1); // the entry placed before the first is now the first
    EXPECT_EQ(m.getSlaveAtIndex(0), &many[0]);
    EXPECT_EQ(m.getSlaveAtIndex(4), &many[3]);
    EXPECT_EQ(m.getSlaveAtIndex(32), &many[3]);
    node extra;
    EXPECT_EQ(extra.connectToBefore(&m, &many[3], false), &extra);
    EXPECT_EQ(m.getIndexOfSlave(&extra), 1);
    m.removeSlave(&many[3]);
    EXPECT_EQ(m.getSlavesCount(), 40);
    EXPECT_EQ(m.getIndexOfSlave(&many[3]), -1);
    EXPECT_EQ(m.getIndexOfSlave(&many[4]), 4);

    // Reading every index forwards, backwards and after an edit meets the same order.
    std::vector<const linker*> expected{&many[0], &extra, &many[1], &many[2]};
    for (int i = 4; i < 40; ++i)
        expected.push_back(&many[i]);
    EXPECT_EQ(slavesOf(m), expected);
    std::vector<const linker*> backwards;
    for (int i = m.getSlavesCount() - 1; i >= 0; --i)
        backwards.push_back(m.getSlaveAtIndex(i));
    EXPECT_EQ(std::vector<const linker*>(backwards.rbegin(), backwards.rend()), expected);
    EXPECT_EQ(m.getSlaveAtIndex(20), expected[20]);
    many[19].disconnect(&m);
    expected.erase(expected.begin() + 19);
    EXPECT_EQ(m.getSlaveAtIndex(20), expected[20]);
    EXPECT_EQ(m.getSlaveAtIndex(19), expected[19]);
    EXPECT_EQ(slavesOf(m), expected);
}

TEST(linker, aLinkerMadeWhereADestroyedOneLivedIsANewOne)
{
    node m, before;
    before.connect(&m, false);
    roveze_test::reusedSlot<node> slot;
    node* first = slot.make(&m, false);
    const std::uint64_t firstSerial = first->getSerial();
    node copy(*first);
    EXPECT_NE(copy.getSerial(), firstSerial);
    const std::uint64_t copySerial = copy.getSerial();
    copy = *first;
    EXPECT_EQ(copy.getSerial(), copySerial);

    bool sawFirst = false, sawReborn = false;
    int visited = 0;
    node* reborn = nullptr;
    m.forEachSlaveListedNow(
        [&](linker* s)
        {
            ++visited;
            if (s == &before)
            {
                reborn = slot.make(&m, false);
                EXPECT_EQ(static_cast<linker*>(reborn), static_cast<linker*>(first));
            }
            else if (s->getSerial() == firstSerial)
                sawFirst = true;
            else
                sawReborn = true;
            return true;
        });
    EXPECT_EQ(visited, 1);
    EXPECT_FALSE(sawFirst || sawReborn);
    EXPECT_NE(reborn->getSerial(), firstSerial);
    EXPECT_EQ(slavesOf(m), (std::vector<const linker*>{&before, reborn}));

    // Answering false ends the walk at once.
    visited = 0;
    m.forEachSlaveListedNow([&](linker*) { return ++visited < 1; });
    EXPECT_EQ(visited, 1);
}

TEST(linker, longListsMatchAPlainListUnderRandomEdits)
{
    // The reference is the list rules written out on a std::list: append unless present, place
    // before or after the first entry of a reference, remove every equal entry.
    std::vector<node> pool(600);
    node m;
    std::list<const linker*> model;
    std::mt19937 random(19);
    auto pick = [&] { return &pool[random() % pool.size()]; };
    for (int step = 0; step < 20000; ++step)
    {
        node* s = pick();
        node* reference = pick();
        const auto at = std::find(model.begin(), model.end(), reference);
        switch (random() % 4)
        {
        case 0:
            m.addSlave(s);
            if (std::find(model.begin(), model.end(), s) == model.end())
                model.push_back(s);
            break;
        case 1:
            ASSERT_EQ(m.addSlaveBefore(s, reference), at != model.end());
            if (at != model.end())
                model.insert(at, s);
            break;
        case 2:
            ASSERT_EQ(m.addSlaveAfter(s, reference), at != model.end());
            if (at != model.end())
                model.insert(std::next(at), s);
            break;
        default:
            m.removeSlave(s);
            model.remove(s);
            break;
        }
        if (step % 500 == 0 || step > 19900)
        {
            ASSERT_EQ(slavesOf(m), std::vector<const linker*>(model.begin(), model.end())) << step;
            const auto first = std::find(model.begin(), model.end(), reference);
            ASSERT_EQ(m.getIndexOfSlave(reference),
                      first == model.end() ? -1 : static_cast<int>(std::distance(model.begin(), first)));
        }
    }
}

// Two threads walk one long slave list by index at once, one from the front and one from the back,
// as the render thread and a tool's worker read one scene: every read gives the entry at its index.
TEST(linkerConcurrency, twoThreadsReadingOneLongListByIndexEachReadEveryEntry)
{
    const int count = 2000;
    node parent;
    std::vector<node> children(count);
    for (node& child : children)
        child.connect(&parent, false);
    const node& reader = parent;
    std::atomic<int> ready{0};
    auto walk = [&](bool forward) {
        ++ready;
        while (ready.load() < 2)
        {
        }
        int wrong = 0;
        for (int pass = 0; pass < 100; ++pass)
            for (int k = 0; k < count; ++k)
            {
                const int i = forward ? k : count - 1 - k;
                wrong += reader.getSlaveAtIndex(i) != &children[std::size_t(i)] ? 1 : 0;
            }
        return wrong;
    };
    int wrongForward = 0, wrongBackward = 0;
    std::thread other([&] { wrongBackward = walk(false); });
    wrongForward = walk(true);
    other.join();
    EXPECT_EQ(wrongForward, 0);
    EXPECT_EQ(wrongBackward, 0);
}
