#include "engine/system/delegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RIR::SYSTEM;

namespace
{

// Records every call as text so a test can compare what arrived where.
struct recorder
{
    std::vector<std::string> calls;
    void none() { calls.push_back("none"); }
    void one(int* p) { calls.push_back("one " + std::to_string(p ? *p : -1)); }
    void two(int* a, int* b)
    {
        calls.push_back("two " + std::to_string(a ? *a : -1) + " " + std::to_string(b ? *b : -1));
    }
    void five(int* a, int* b, int* c, int* d, int* e)
    {
        int s = 0;
        for (int* p : {a, b, c, d, e})
            s = s * 10 + (p ? *p : 0);
        calls.push_back("five " + std::to_string(s));
    }
    void index(int i) { calls.push_back("index " + std::to_string(i)); }
    bool flag(bool on) const
    {
        const_cast<recorder*>(this)->calls.push_back(on ? "on" : "off");
        return on;
    }
};

struct shape
{
    virtual ~shape() = default;
    virtual void draw() { drawn = "shape"; }
    std::string drawn;
};
struct circle : shape
{
    void draw() override { drawn = "circle"; }
};

// The bound member lives in the second base, so the object pointer must be adjusted.
struct padding
{
    virtual ~padding() = default;
    long long filler[3] = {};
};
struct listener
{
    virtual ~listener() = default;
    void hear() { ++heard; }
    int heard = 0;
};
struct both : padding, listener
{
};

enum class mode
{
    A = 3,
    B = 7
};
struct modeTaker
{
    mode last = mode::A;
    void take(mode m) { last = m; }
};

} // namespace

TEST(delegate, unboundAndResetDelegatesDoNothing)
{
    recorder r;
    int a = 1;
    delegate d;
    d.invoke();
    d.invoke(&a);
    d.invoke(&a, &a);
    d.invoke(&a, &a, &a);
    d.invoke(&a, &a, &a, &a);
    d.invoke(&a, &a, &a, &a, &a);
    d.bind<&recorder::none>(&r);
    d.invoke();
    d.reset();
    d.invoke();
    EXPECT_EQ(r.calls, std::vector<std::string>{"none"});

    delegate1 d1 = delegate1::create<&recorder::one>(&r, &a);
    delegate2 d2 = delegate2::create<&recorder::two>(&r, &a, &a);
    d1.reset();
    d2.reset();
    for (delegate* x : std::vector<delegate*>{&d1, &d2})
    {
        x->invoke();
        x->invoke(&a);
        x->invoke(&a, &a, &a, &a, &a);
    }
    EXPECT_EQ(r.calls.size(), 1u);
}

TEST(delegate, callerArgumentsPassThroughUnchanged)
{
    recorder r;
    int v[5] = {1, 2, 3, 4, 5};
    delegate d5 = delegate::create<&recorder::five>(&r);
    d5.invoke(&v[0], &v[1], &v[2], &v[3], &v[4]);
    d5.invoke(&v[0], &v[1], &v[2]); // missing arguments arrive as null
    delegate d2 = delegate::create<&recorder::two>(&r);
    d2.invoke(&v[4], &v[3], &v[2], &v[1], &v[0]); // extra arguments are not passed on
    EXPECT_EQ(r.calls, (std::vector<std::string>{"five 12345", "five 12300", "two 5 4"}));
}

TEST(delegate, virtualMembersDispatchThroughTheObject)
{
    circle c;
    shape* s = &c;
    delegate d = delegate::create<&shape::draw>(s);
    d.invoke();
    EXPECT_EQ(c.drawn, "circle");

    both b;
    delegate h = delegate::create<&listener::hear>(&b);
    h.invoke();
    h.invoke();
    EXPECT_EQ(b.heard, 2);
}

TEST(delegate, storedArgumentsOfTheDerivedKinds)
{
    recorder r;
    int stored = 7, stored2 = 8, given = 9;

    delegate1 d1 = delegate1::create<&recorder::one>(&r, &stored);
    d1.invoke();       // stored argument
    d1.invoke(&given); // caller's argument
    delegate2 d2 = delegate2::create<&recorder::two>(&r, &stored, &stored2);
    d2.invoke();               // both stored
    d2.invoke(&given);         // caller's first, stored second
    d2.invoke(&given, &given); // caller's two

    delegate1 i = delegate1::create<&recorder::index>(&r, 42);
    i.invoke();
    delegate1 f = delegate1::create<&recorder::flag>(&r, true);
    f.invoke();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"one 7", "one 9", "two 7 8", "two 9 8", "two 9 9",
                                                 "index 42", "on"}));

    modeTaker m;
    delegate1 e = delegate1::create<&modeTaker::take>(&m, mode::B);
    e.invoke();
    EXPECT_EQ(m.last, mode::B);
}

TEST(delegate, derivedKindsCallThroughTheBaseInterface)
{
    recorder r;
    int stored = 4;
    delegate* d = new delegate1(delegate1::create<&recorder::one>(&r, &stored));
    d->invoke();
    delete d; // through the virtual destructor
    INPUT::inputEventDelegate in = INPUT::inputEventDelegate::create<&recorder::one>(&r, nullptr);
    int event = 11;
    static_cast<delegate&>(in).invoke(&event);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"one 4", "one 11"}));
}

TEST(delegate, equalityComparesKindAndOwnBinding)
{
    recorder r, other;
    int a = 1, b = 2;

    EXPECT_TRUE(delegate::create<&recorder::none>(&r).equals(delegate::create<&recorder::none>(&r)));
    EXPECT_FALSE(delegate::create<&recorder::none>(&r).equals(delegate::create<&recorder::none>(&other)));
    EXPECT_FALSE(delegate::create<&recorder::none>(&r).equals(delegate::create<&recorder::one>(&r)));

    const delegate1 x = delegate1::create<&recorder::one>(&r, &a);
    const delegate1 sameArg = delegate1::create<&recorder::one>(&r, &a);
    const delegate1 otherArg = delegate1::create<&recorder::one>(&r, &b);
    EXPECT_TRUE(x.equals(sameArg));
    EXPECT_FALSE(x.equals(otherArg));

    // Through the base form, as lists of shared delegates compare: the
    // derived binding decides, not the empty inherited pair.
    const delegate& bx = x;
    EXPECT_TRUE(bx.equals(static_cast<const delegate&>(sameArg)));
    EXPECT_FALSE(bx.equals(static_cast<const delegate&>(otherArg)));
    EXPECT_FALSE(bx.equals(delegate1::create<&recorder::one>(&other, &a)));
    EXPECT_FALSE(bx.equals(delegate()));
    EXPECT_FALSE(delegate().equals(bx));
    const INPUT::inputEventDelegate sameBindingOtherKind =
        INPUT::inputEventDelegate::create<&recorder::one>(&r, &a);
    EXPECT_FALSE(bx.equals(sameBindingOtherKind));
    EXPECT_FALSE(sameBindingOtherKind.equals(bx));

    EXPECT_TRUE(
        delegate2::create<&recorder::two>(&r, &a, &b).equals(delegate2::create<&recorder::two>(&r, &a, &b)));
    EXPECT_FALSE(
        delegate2::create<&recorder::two>(&r, &a, &b).equals(delegate2::create<&recorder::two>(&r, &a, &a)));
}

TEST(delegate, copiesCarryTheBinding)
{
    recorder r;
    int a = 5;
    delegate2 original = delegate2::create<&recorder::two>(&r, &a, &a);
    delegate2 copy = original;
    original.reset();
    copy.invoke();
    EXPECT_TRUE(copy.equals(delegate2::create<&recorder::two>(&r, &a, &a)));
    EXPECT_EQ(r.calls, std::vector<std::string>{"two 5 5"});

    sharedPointer<delegate> shared = makeSharedDelegate<&recorder::none>(&r);
    shared->invoke();
    EXPECT_EQ(r.calls.back(), "none");
}
