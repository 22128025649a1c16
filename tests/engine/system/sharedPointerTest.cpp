#include "engine/system/sharedPointer.h"

#include <gtest/gtest.h>

using RIR::SYSTEM::sharedPointer;

namespace
{

struct counted
{
    explicit counted(int* alive_) : alive(alive_) { ++*alive; }
    virtual ~counted() { --*alive; }
    int* alive;
};
struct derivedCounted : counted
{
    derivedCounted(int* alive_, int* derivedAlive_) : counted(alive_), derivedAlive(derivedAlive_)
    {
        ++*derivedAlive;
    }
    ~derivedCounted() override { --*derivedAlive; }
    int* derivedAlive;
};

// An object that holds the only share of another.
struct holder
{
    sharedPointer<holder> next;
    int* alive;
    explicit holder(int* a) : alive(a) { ++*alive; }
    ~holder() { --*alive; }
};

} // namespace

TEST(sharedPointer, emptyPointers)
{
    sharedPointer<counted> a;
    sharedPointer<counted> b(nullptr);
    sharedPointer<counted> c(b);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(c.isNull());
    EXPECT_EQ(c.getCount(), 0);
    EXPECT_EQ(c.get(), nullptr);
    c.release();
    EXPECT_TRUE(a == c);
}

TEST(sharedPointer, lastShareDeletesTheObject)
{
    int alive = 0;
    sharedPointer<counted> first(new counted(&alive));
    sharedPointer<counted> second(first);
    EXPECT_EQ(first.getCount(), 2);
    EXPECT_TRUE(first == second);

    first.release();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(second.getCount(), 1);

    second.release();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(second.isNull());
}

TEST(sharedPointer, deletesThroughTheVirtualDestructor)
{
    int alive = 0, derivedAlive = 0;
    {
        sharedPointer<counted> p(new derivedCounted(&alive, &derivedAlive));
        EXPECT_EQ(derivedAlive, 1);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(derivedAlive, 0);
}

// p and q end sharing one count block of two. GCC sees that block made here but not its count, so it
// takes q's release for the last one and warns of p's release that follows.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
TEST(sharedPointer, attachAndAssignment)
{
    int alive = 0;
    sharedPointer<counted> p(new counted(&alive));
    counted* held = p.get();
    p.attach(nullptr);
    EXPECT_EQ(p.get(), held);
    EXPECT_EQ(p.getCount(), 1);
    p.attach(held); // the object already held: no second count block
    EXPECT_EQ(p.getCount(), 1);

    p = p;
    EXPECT_EQ(p.get(), held);
    EXPECT_EQ(p.getCount(), 1);

    sharedPointer<counted> q(new counted(&alive));
    EXPECT_EQ(alive, 2);
    q = p; // q's old object loses its last share
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(p.getCount(), 2);

    // Attaching to a holding pointer gives up the old share instead of leaking it.
    q.attach(new counted(&alive));
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(p.getCount(), 1);
    q.share(p);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(p.getCount(), 2);
}
#pragma GCC diagnostic pop

TEST(sharedPointer, assignmentFromAPointerOwnedByTheReleasedObject)
{
    int alive = 0;
    sharedPointer<holder> head(new holder(&alive));
    head->next = sharedPointer<holder>(new holder(&alive));
    head->next->next = sharedPointer<holder>(new holder(&alive));
    EXPECT_EQ(alive, 3);
    // The source lives inside the object that the assignment releases.
    head = head->next;
    EXPECT_EQ(alive, 2);
    head = head->next;
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(head.getCount(), 1);
}
