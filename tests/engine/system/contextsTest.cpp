#include "engine/geometry/sphere3.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/inputContext.h"
#include "engine/system/updateContext.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::SYSTEM;

namespace
{

struct counter
{
    int calls = 0;
    void onChange() { calls++; }
    sharedPointer<delegate> listener()
    {
        return sharedPointer<delegate>(new delegate(delegate::create<&counter::onChange>(this)));
    }
};

} // namespace

TEST(updateContext, startsAtZeroWithAnEmptyVolumeStack)
{
    updateContext context;
    EXPECT_EQ(context.framesPerSecond.cV(), 0.0f);
    EXPECT_EQ(context.updatesPerSecond.cV(), 0.0f);
    EXPECT_EQ(context.updateTotalTime.cV(), 0u);
    EXPECT_EQ(context.updateElapsedTime.cV(), 0u);
    EXPECT_EQ(context.frameElapsedTime.cV(), 0u);
    EXPECT_FALSE(context.paused.cV());
    EXPECT_EQ(context.topBoundingVolume(), nullptr);
    context.popBoundingVolume();
    EXPECT_EQ(context.topBoundingVolume(), nullptr);

    MATH::sphere3<float> a, b;
    context.pushBoundingVolume(&a);
    context.pushBoundingVolume(&b);
    EXPECT_EQ(context.topBoundingVolume(), &b);
    context.popBoundingVolume();
    EXPECT_EQ(context.topBoundingVolume(), &a);
    // A copy has its own stack.
    updateContext copy(context);
    copy.popBoundingVolume();
    EXPECT_EQ(context.topBoundingVolume(), &a);
    EXPECT_EQ(copy.topBoundingVolume(), nullptr);
}

TEST(inputContext, clearForgetsEverythingAndTellsTheKeyListeners)
{
    INPUT::inputContext input;
    EXPECT_EQ(input.getKeyDownCount(), 0u);
    counter shift;
    input.keys[0x10].registerEventOnChangeValue(shift.listener());
    input.keys[0x10].setValue(true);
    input.keys['A'].setValue(true);
    EXPECT_EQ(input.getKeyDownCount(), 2u);
    input.events.emplace_back(INPUT::EVENT_KEY_DOWN, sharedPointer<INPUT::inputEvent>(new INPUT::inputEvent(
                                                         INPUT::EVENT_KEY_DOWN, nullptr, nullptr, 65, 0)));
    shift.calls = 0;
    input.clear();
    EXPECT_EQ(input.getKeyDownCount(), 0u);
    EXPECT_TRUE(input.events.empty());
    EXPECT_EQ(shift.calls, 1);
    EXPECT_FALSE(input.isMouseLeftButtonDown());
    EXPECT_FALSE(input.isMouseRightButtonDrag());
    EXPECT_EQ(input.getMouseX(), 0.0f);
}

TEST(renderingContext, positionStartsAtZeroAndDiscardResetsItWithNotification)
{
    RENDERING::renderingContext context(nullptr, nullptr);
    EXPECT_EQ(context.x.cV(), 0);
    EXPECT_EQ(context.y.cV(), 0);
    context.x.setValue(12);
    context.y.setValue(7);
    counter x, y;
    context.x.registerEventOnChangeValue(x.listener());
    context.y.registerEventOnChangeValue(y.listener());
    context.discard();
    EXPECT_EQ(context.x.cV(), 0);
    EXPECT_EQ(context.y.cV(), 0);
    EXPECT_EQ(x.calls, 1);
    EXPECT_EQ(y.calls, 1);
}
