#include "app/bases/virtualBasePositionRecord.h"

#include "tests/app/bases/baseArchPairFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace RIR::ORTHOENGINE;
using RIR::SYSTEM::makeSharedDelegate;
using RIR::SYSTEM::undoRedoStack;
using P3 = RIR::MATH::point3<float>;

namespace
{

// Every position handed back, in order.
struct restorer
{
    std::vector<virtualBasePosition> restored;
    void restore(virtualBasePosition* state) { restored.push_back(*state); }
};

virtualBasePosition samplePosition()
{
    virtualBasePosition s;
    s.type = virtualBaseComputation::TWEED;
    s.upperHull = {P3(1, 2, 3), P3(4, 5, 6)};
    s.upperOutlinePoints = {P3(7, 8, 9)};
    s.lowerHull = {P3(-1, -2, -3)};
    s.lowerOutlinePoints = {P3(-7, -8, -9), P3(0, 1, 0)};
    s.upperOutlineIndices = {3, 4};
    s.lowerOutlineIndices = {5};
    s.overallHeight = 70;
    s.param2 = -20;
    s.param3 = 100;
    s.param1 = 20;
    s.upperParam0 = 60;
    s.lowerParam0 = 55;
    return s;
}

const float NaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(virtualBasePositionRecord, positionsDifferInEveryField)
{
    const struct
    {
        const char* name;
        std::function<void(virtualBasePosition&)> change;
    } cases[] = {
        {"type", [](virtualBasePosition& s) { s.type = virtualBaseComputation::ABO; }},
        {"overallHeight", [](virtualBasePosition& s) { s.overallHeight += 1; }},
        {"param2", [](virtualBasePosition& s) { s.param2 += 1; }},
        {"param3", [](virtualBasePosition& s) { s.param3 += 1; }},
        {"param1", [](virtualBasePosition& s) { s.param1 += 1; }},
        {"upperParam0", [](virtualBasePosition& s) { s.upperParam0 += 1; }},
        {"lowerParam0", [](virtualBasePosition& s) { s.lowerParam0 += 1; }},
        {"upperHull point", [](virtualBasePosition& s) { s.upperHull[1].y += 1; }},
        {"upperHull length", [](virtualBasePosition& s) { s.upperHull.pop_back(); }},
        {"upperOutlinePoints", [](virtualBasePosition& s) { s.upperOutlinePoints[0].z += 1; }},
        {"lowerHull", [](virtualBasePosition& s) { s.lowerHull.push_back(P3(0, 0, 0)); }},
        {"lowerOutlinePoints", [](virtualBasePosition& s) { s.lowerOutlinePoints[1].x += 1; }},
        {"upperOutlineIndices", [](virtualBasePosition& s) { s.upperOutlineIndices[0] = 9; }},
        {"lowerOutlineIndices", [](virtualBasePosition& s) { s.lowerOutlineIndices.clear(); }},
        {"NaN overallHeight", [](virtualBasePosition& s) { s.overallHeight = NaN; }},
        {"NaN param2", [](virtualBasePosition& s) { s.param2 = NaN; }},
        {"NaN param3", [](virtualBasePosition& s) { s.param3 = NaN; }},
        {"NaN param1", [](virtualBasePosition& s) { s.param1 = NaN; }},
        {"NaN upperParam0", [](virtualBasePosition& s) { s.upperParam0 = NaN; }},
        {"NaN lowerParam0", [](virtualBasePosition& s) { s.lowerParam0 = NaN; }},
    };
    const virtualBasePosition base = samplePosition();
    EXPECT_TRUE(base == samplePosition());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        virtualBasePosition changed = samplePosition();
        c.change(changed);
        EXPECT_FALSE(changed == base);
        EXPECT_FALSE(base == changed);
    }
    virtualBasePosition nan = samplePosition();
    nan.param3 = NaN;
    EXPECT_FALSE(nan == nan);
}

TEST(virtualBasePositionRecord, recordsEachDistinctPositionOnce)
{
    virtualBaseComputation step;
    restorer r;
    const auto restore = makeSharedDelegate<&restorer::restore>(&r);
    undoRedoStack stack;

    virtualBasePosition first;
    step.getCurrentState(first);
    EXPECT_TRUE(recordVirtualBasePosition(stack, first, restore));
    EXPECT_FALSE(recordVirtualBasePosition(stack, first, restore));
    ASSERT_EQ(stack.getUndoSize(), 1u);
    EXPECT_EQ(stack.top()->getNumBytes(), 224u);

    // Undo needs a position to go back to.
    EXPECT_FALSE(stack.undo());
    EXPECT_TRUE(r.restored.empty());

    // param4 and the flags are not part of a position.
    step.upperParameters.param4.V() = step.upperParameters.param4.cV() + 7;
    step.symmetrical.V() = !step.symmetrical.cV();
    virtualBasePosition same;
    step.getCurrentState(same);
    EXPECT_FALSE(recordVirtualBasePosition(stack, same, restore));
    EXPECT_EQ(stack.getUndoSize(), 1u);

    step.overallHeight.V() = step.overallHeight.cV() + 10;
    virtualBasePosition higher;
    step.getCurrentState(higher);
    EXPECT_TRUE(recordVirtualBasePosition(stack, higher, restore));
    EXPECT_EQ(stack.getUndoSize(), 2u);

    virtualBasePosition nan = higher;
    nan.overallHeight = NaN;
    EXPECT_TRUE(recordVirtualBasePosition(stack, nan, restore));
    EXPECT_TRUE(recordVirtualBasePosition(stack, nan, restore));
    EXPECT_EQ(stack.getUndoSize(), 4u);

    // Undo hands back the position before the newest, redo the newest again.
    stack.clear();
    r.restored.clear();
    recordVirtualBasePosition(stack, first, restore);
    recordVirtualBasePosition(stack, higher, restore);
    ASSERT_TRUE(stack.undo());
    ASSERT_EQ(r.restored.size(), 1u);
    EXPECT_TRUE(r.restored[0] == first);
    ASSERT_TRUE(stack.redo());
    ASSERT_EQ(r.restored.size(), 2u);
    EXPECT_TRUE(r.restored[1] == higher);
}

namespace
{
// The step's restore handler as far as the base computation goes: the position rebuilt.
struct restoringStep
{
    virtualBaseComputation* step;
    void restore(virtualBasePosition* state) { step->restoreState(*state); }
};

bool recordNow(virtualBaseComputation& step, undoRedoStack& stack,
               const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& restore)
{
    virtualBasePosition now;
    step.getCurrentState(now);
    return recordVirtualBasePosition(stack, now, restore);
}
} // namespace

TEST(virtualBasePositionRecord, theSameStyleAgainRecordsNothingAndUndoRebuildsTheOlderPosition)
{
    for (const bool flat : {true, false})
    {
        roveze_test::archPair s;
        restoringStep handler{&s.c};
        const auto restore = makeSharedDelegate<&restoringStep::restore>(&handler);
        undoRedoStack stack;
        const char* border = flat ? "flat border" : "automatic border";
        s.c.buildBase(virtualBaseComputation::PARALLEL, false, flat);
        ASSERT_TRUE(recordNow(s.c, stack, restore)) << border;
        virtualBasePosition parallel;
        s.c.getCurrentState(parallel);
        // Pressing the current style's button again.
        s.c.buildBase(virtualBaseComputation::PARALLEL, false, flat);
        EXPECT_FALSE(recordNow(s.c, stack, restore)) << border;
        EXPECT_FALSE(stack.undo()) << border << ": one position, nothing to go back to";
        EXPECT_TRUE(s.c.currentType == virtualBaseComputation::PARALLEL) << border;

        s.c.overallHeight.V() = parallel.overallHeight + 12;
        s.c.buildBase(virtualBaseComputation::TWEED, false, flat);
        ASSERT_TRUE(recordNow(s.c, stack, restore)) << border;
        ASSERT_EQ(stack.getUndoSize(), 2u) << border;
        ASSERT_TRUE(stack.undo()) << border;
        EXPECT_EQ(s.c.currentType, virtualBaseComputation::PARALLEL) << border;
        EXPECT_FLOAT_EQ(s.c.overallHeight.cV(), parallel.overallHeight) << border;
        virtualBasePosition restored;
        s.c.getCurrentState(restored);
        EXPECT_FLOAT_EQ(restored.param3, parallel.param3) << border;
        EXPECT_FLOAT_EQ(restored.upperParam0, parallel.upperParam0) << border;
    }
}
