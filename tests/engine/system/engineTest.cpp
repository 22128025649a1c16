#include "engine/system/engine.h"

#include "tests/engine/system/valueSamples.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace RIR::SYSTEM;

namespace
{

// A compute delegate that counts its runs and stores twice the input "in".
struct doubler
{
    engine<int>* e = nullptr;
    int runs = 0;
    int seenOwn = 0;
    void run()
    {
        ++runs;
        seenOwn = e->cV(); // the value stored before this run
        const linker* in = e->getEntry("in");
        const int v = in ? static_cast<const field<int>*>(in)->cV() : 0;
        e->setValue(2 * v);
    }
    void bind(engine<int>& target)
    {
        e = &target;
        target.computeDelegate = makeSharedDelegate<&doubler::run>(this);
    }
};

struct counter
{
    int calls = 0;
    void hit() { ++calls; }
};

// Runs any action, for delegates that change things while a notification runs.
struct action
{
    std::function<void()> act;
    void run() { act(); }
};

} // namespace

TEST(engine, aNewEngineIsCleanUntilMarked)
{
    engine<int> e;
    doubler d;
    d.bind(e);
    EXPECT_FALSE(e.isDirty());
    EXPECT_EQ(e.cV(), 0);
    EXPECT_EQ(d.runs, 0);
    e.setDirty();
    e.cV();
    EXPECT_EQ(d.runs, 1);
}

TEST(engine, manyInputChangesGiveOneComputationAtTheNextRead)
{
    field<int> in(1);
    engine<int> e;
    doubler d;
    d.bind(e);
    counter told;
    e.registerEventOnChangeValue(makeSharedDelegate<&counter::hit>(&told));

    EXPECT_TRUE(e.addEntry("in", &in));
    EXPECT_TRUE(e.isDirty());
    EXPECT_EQ(d.runs, 0);
    EXPECT_EQ(e.cV(), 2);
    EXPECT_EQ(int(e), 2);
    EXPECT_EQ(d.runs, 1);

    in.setValue(3);
    in.setValue(4);
    in.touch();
    EXPECT_EQ(d.runs, 1);
    const int toldBeforeRead = told.calls;
    EXPECT_EQ(e.cV(), 8);
    EXPECT_EQ(d.runs, 2);
    // Told by the delegate's setValue and once more after the recomputation.
    EXPECT_EQ(told.calls, toldBeforeRead + 2);
    EXPECT_EQ(e.cV(), 8);
    EXPECT_EQ(d.runs, 2);
}

TEST(engine, aReadWithoutDelegateStillNotifies)
{
    engine<int> e;
    field<int> slave(&e, false);
    counter told;
    slave.registerEventOnChangeValue(makeSharedDelegate<&counter::hit>(&told));
    e.V() = 5;
    e.setDirty();
    EXPECT_EQ(e.cV(), 5);
    EXPECT_FALSE(e.isDirty());
    EXPECT_EQ(told.calls, 1);
}

TEST(engine, theDelegateReadsTheOldValueAndDoesNotRecurse)
{
    field<int> in(3);
    engine<int> e;
    e.V() = 11;
    doubler d;
    d.bind(e);
    e.addEntry("in", &in);
    EXPECT_EQ(e.cV(), 6);
    EXPECT_EQ(d.seenOwn, 11);
    EXPECT_EQ(d.runs, 1);
}

TEST(engine, aMasterLinkedEngineNeverComputes)
{
    field<int> master(42), in(1);
    engine<int> e;
    doubler d;
    d.bind(e);
    e.addEntry("in", &in);
    e.connect(&master, true);
    EXPECT_EQ(e.cV(), 42);
    EXPECT_EQ(d.runs, 0);
    EXPECT_TRUE(e.isDirty());

    // Linked but not by value: the engine computes again.
    e.setEnableConnection(false);
    EXPECT_EQ(e.cV(), 2);
    EXPECT_EQ(d.runs, 1);
}

TEST(engine, slavesLinkedByValuePullTheComputedValue)
{
    // An enable rule: the control is enabled while "BUSY" is false.
    struct rule
    {
        void compute(engine<bool>* e)
        {
            const auto* busy = static_cast<const field<bool>*>(e->getEntry("BUSY"));
            e->setValue(!busy->cV());
        }
    } r;
    field<bool> busy(false);
    engine<bool> idle;
    idle.computeDelegate =
        sharedPointer<delegate>(new delegate1(delegate1::create<&rule::compute>(&r, &idle)));
    idle.addEntry("BUSY", &busy);
    field<bool> enabled(false, &idle, true);
    EXPECT_TRUE(enabled.cV());
    busy.setValue(true);
    EXPECT_FALSE(enabled.cV());
    busy.setValue(false);
    EXPECT_TRUE(bool(enabled));
}

TEST(engine, namedInputsAndTheirRegistrations)
{
    field<int> in, other;
    engine<int> e;
    EXPECT_TRUE(e.addEntry("a", &in));
    EXPECT_FALSE(e.addEntry("a", &other));
    EXPECT_FALSE(e.addEntry("", &other));
    EXPECT_EQ(other.getChangeDelegatesCount(), 0);
    EXPECT_TRUE(e.addEntry("b", &in));
    EXPECT_EQ(in.getChangeDelegatesCount(), 2);

    // Only live fields can be inputs.
    linker plain;
    EXPECT_FALSE(e.addEntry("plain", &plain));
    EXPECT_FALSE(e.addEntry("null", nullptr));
    EXPECT_FALSE(e.addEntry(nullptr));
    EXPECT_EQ(e.getEntryCount(), 2);

    e.cV();
    EXPECT_TRUE(e.erase("a"));
    EXPECT_TRUE(e.isDirty());
    EXPECT_FALSE(e.erase("a"));
    EXPECT_EQ(in.getChangeDelegatesCount(), 1);
    e.cV();
    in.touch();
    EXPECT_TRUE(e.isDirty()); // still an input under "b"

    // A rename keeps the registration and the position.
    e.addEntry("c", &other);
    e.cV();
    EXPECT_TRUE(e.renameEntry("b", "z"));
    EXPECT_FALSE(e.isDirty());
    EXPECT_EQ(e.getName(0), "z");
    in.touch();
    EXPECT_TRUE(e.isDirty());
    EXPECT_EQ(in.getChangeDelegatesCount(), 1);

    // After erase, changes no longer reach the engine.
    EXPECT_TRUE(e.erase("z"));
    e.cV();
    in.touch();
    EXPECT_FALSE(e.isDirty());
    EXPECT_EQ(in.getChangeDelegatesCount(), 0);
}

TEST(engine, unnamedInputsGetGeneratedNames)
{
    field<int> a, b, c;
    engine<int> e;
    EXPECT_TRUE(e.addEntry("RESOURCE1", &b));
    EXPECT_TRUE(e.addEntry(&a));
    EXPECT_TRUE(e.addEntry(&c));
    EXPECT_EQ(e.getEntry("RESOURCE0"), &a);
    EXPECT_EQ(e.getEntry("RESOURCE2"), &c);
}

TEST(engine, setValueWhileDirtyNotifiesAndStaysDirty)
{
    field<int> in(5);
    engine<int> e;
    doubler d;
    d.bind(e);
    e.addEntry("in", &in);
    counter told;
    e.registerEventOnChangeValue(makeSharedDelegate<&counter::hit>(&told));
    e.setValue(1);
    EXPECT_EQ(told.calls, 1);
    EXPECT_TRUE(e.isDirty());
    EXPECT_EQ(e.cV(), 10);
    EXPECT_EQ(d.runs, 1);
}

TEST(engine, changingAnInputAfterClearOrDestructionIsSafe)
{
    field<int> in(1);
    {
        engine<int> e;
        e.addEntry("in", &in);
        e.addEntry("again", &in);
        e.cV();
        e.clear();
        EXPECT_EQ(in.getChangeDelegatesCount(), 0);
        in.setValue(2);
        EXPECT_FALSE(e.isDirty());
        EXPECT_EQ(e.getEntryCount(), 0);
        e.addEntry("in", &in);
    }
    EXPECT_EQ(in.getChangeDelegatesCount(), 0);
    in.setValue(3); // nothing left to call
}

TEST(engine, inputsMayGoFirst)
{
    auto* in = new field<int>(1);
    auto* alsoGone = new field<int>(2);
    field<int> live(3);
    {
        engine<int> e;
        doubler d;
        d.bind(e);
        e.addEntry("in", in);
        e.addEntry("gone", alsoGone);
        e.addEntry("live", &live);
        e.cV();
        delete in;
        delete alsoGone;
        // The table still names the dead inputs; the engine never touches them.
        EXPECT_TRUE(e.erase("gone"));
        EXPECT_EQ(live.getChangeDelegatesCount(), 1);
        e.setDirty();
        e.getEntry("in") = nullptr; // the owner forgets the dead input before a read
        EXPECT_EQ(e.cV(), 0);
    }
    EXPECT_EQ(live.getChangeDelegatesCount(), 0);
    live.touch();

    auto* lateInput = new field<int>(4);
    engine<int> e;
    e.addEntry("late", lateInput);
    delete lateInput;
    e.clear();
    EXPECT_EQ(e.getEntryCount(), 0);
}

TEST(engine, anEngineDestroyedDuringItsInputsNotification)
{
    field<int> in;
    auto* e = new engine<int>;
    action killer;
    killer.act = [&]
    {
        delete e;
        e = nullptr;
    };
    in.registerEventOnChangeValue(makeSharedDelegate<&action::run>(&killer));
    e->addEntry("in", &in); // its delegate comes after the killer's
    auto* second = new engine<int>;
    second->addEntry("in", &in);
    in.setValue(1);
    EXPECT_EQ(e, nullptr);
    EXPECT_TRUE(second->isDirty());
    EXPECT_EQ(in.getChangeDelegatesCount(), 2);
    delete second;
    in.setValue(2);
    EXPECT_EQ(in.getChangeDelegatesCount(), 1);
}

TEST(engine, copiesShareTheDelegateButRegisterNothing)
{
    field<int> in(2);
    engine<int> source;
    doubler d;
    d.bind(source);
    source.addEntry("in", &in);

    engine<int> copy(source); // reads the source first
    EXPECT_EQ(d.runs, 1);
    EXPECT_EQ(copy.V(), 4);
    EXPECT_FALSE(copy.isDirty());
    EXPECT_EQ(copy.getEntry("in"), &in);
    EXPECT_TRUE(copy.computeDelegate == source.computeDelegate);
    EXPECT_EQ(in.getChangeDelegatesCount(), 1);
    in.touch();
    EXPECT_FALSE(copy.isDirty());
    EXPECT_TRUE(source.isDirty());
    EXPECT_FALSE(copy.erase("nothing"));
    EXPECT_TRUE(copy.erase("in"));
    EXPECT_EQ(in.getChangeDelegatesCount(), 1);

    // Assignment unregisters the target's former inputs and notifies the target.
    field<int> former(7);
    engine<int> target;
    target.addEntry("former", &former);
    counter told;
    target.registerEventOnChangeValue(makeSharedDelegate<&counter::hit>(&told));
    target = source;
    EXPECT_EQ(d.runs, 2);
    EXPECT_EQ(target.V(), 4);
    EXPECT_EQ(told.calls, 1);
    EXPECT_EQ(former.getChangeDelegatesCount(), 0);
    EXPECT_FALSE(target.isValid("former"));
    EXPECT_TRUE(target.isValid("in"));
    EXPECT_EQ(target.getChangeDelegatesCount(), 1);

    target = target;
    EXPECT_EQ(told.calls, 2);
    EXPECT_TRUE(target.isValid("in"));
}

template <class T> class engineOf : public ::testing::Test
{
};

namespace
{

// Stores the sample value of its engine's type when it runs.
template <class T> struct sampler
{
    engine<T>* e;
    int runs = 0;
    void run()
    {
        ++runs;
        e->setValue(roveze_test::sample(roveze_test::tag<T>()));
    }
};

} // namespace

using engineTypes = ::testing::Types<
    char, unsigned char, bool, short, unsigned short, int, unsigned int, unsigned long, float, double,
    RIR::MATH::point2<float>, RIR::MATH::point2<double>, RIR::MATH::point2<int>, RIR::MATH::point3<float>,
    RIR::MATH::point3<double>, RIR::MATH::point3<int>, RIR::MATH::point4<float>, RIR::MATH::point4<double>,
    RIR::MATH::point4<int>, RIR::MATH::matrix3<float>, RIR::MATH::matrix3<double>, RIR::MATH::matrix4<float>,
    RIR::MATH::matrix4<double>, RIR::MATH::axisAlignedBox3<float>, RIR::MATH::axisAlignedBox3<double>,
    RIR::MATH::orientedBox3<float>, RIR::MATH::orientedBox3<double>, RIR::MATH::sphere3<float>,
    RIR::MATH::sphere3<double>, std::string, RIR::CORE::color>;
TYPED_TEST_SUITE(engineOf, engineTypes);

TYPED_TEST(engineOf, computesOnTheReadAfterAnInputChange)
{
    field<int> in;
    engine<TypeParam> e;
    sampler<TypeParam> s{&e};
    e.computeDelegate = makeSharedDelegate<&sampler<TypeParam>::run>(&s);
    e.addEntry(&in);
    field<TypeParam> slave(&e, true);
    EXPECT_TRUE(roveze_test::isDefault(e.V()));
    EXPECT_TRUE(roveze_test::same(slave.cV(), roveze_test::sample(roveze_test::tag<TypeParam>())));
    in.touch();
    engine<TypeParam> copy(e);
    EXPECT_EQ(s.runs, 2);
    EXPECT_TRUE(roveze_test::same(copy.cV(), roveze_test::sample(roveze_test::tag<TypeParam>())));
}
