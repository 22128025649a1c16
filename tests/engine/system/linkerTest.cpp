#include "engine/system/linker.h"

#include <gtest/gtest.h>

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
