// The shape modifier on an outline in the plane z = 0 (its frame the identity), driven by rays
// straight down the z axis.
#include "app/bases/virtualBaseShapeModifier.h"

#include "app/bases/baseDescriptor.h"
#include "tests/app/bases/baseModifierFixtures.h"

#include <gtest/gtest.h>

using RIR::ORTHOENGINE::ParallelUpDescriptor;
using RIR::ORTHOENGINE::virtualBaseShapeModifier;
using roveze_test::P3;
using roveze_test::rayAt;

namespace
{
const P3 UP(0, 0, 1);

std::vector<P3> cornersOf(const virtualBaseShapeModifier& m)
{
    return roveze_test::borderPositions(m.shape);
}

// The middle of handle k's arrow, where a press grabs it.
P3 handleMiddle(const virtualBaseShapeModifier& m, int k)
{
    return m.handles[k]->getOrigin() + m.handles[k]->getNormalizedDirection() * 6.0f;
}

struct loadedModifier
{
    loadedModifier()
    {
        modifier.enabled = true;
        modifier.setFromDescriptor(descriptor, 0);
        for (auto* h : modifier.handles)
            roveze_test::shapeArrowsAsDrawn(*h);
    }
    ParallelUpDescriptor descriptor;
    virtualBaseShapeModifier modifier{false};
};
} // namespace

TEST(virtualBaseShapeModifier, aProfileOfOtherThanSevenPointsLoadsTheSevenFallbackCornersOnThePlane)
{
    ParallelUpDescriptor d;
    d.planeOffset = 12;
    d.profile.assign(6, P3(1, 2, 0));
    virtualBaseShapeModifier m(false);
    m.setFromDescriptor(d, 2);
    const float dy[7] = {120, 80, 60, 0, 0, 60, 80};
    const float x[7] = {0, 30, 60, 50, -50, -60, -30};
    ASSERT_EQ(m.shape.controlPoints.size(), 7u);
    for (unsigned k = 0; k < 7; ++k)
    {
        EXPECT_EQ(m.shape.controlPoints[k].position, P3(x[k], d.backY + dy[k], 12)) << k;
        EXPECT_EQ(m.shape.controlPoints[k].face, 0u);
    }
    EXPECT_EQ(m.shape.currentControlPoint.cV(), 2u);
    EXPECT_EQ(m.shape.meshes.size(), 1u);
    EXPECT_EQ(m.workPlane.getTransformMatrix().getTranslateVector(), P3(0, 0, 12));
}

TEST(virtualBaseShapeModifier, theHandlesStandAtTheirCornersAlongTheTable)
{
    loadedModifier s;
    const std::vector<P3> c = cornersOf(s.modifier);
    const P3 back = (c[3] + c[4]) * 0.5f;
    const struct
    {
        int handle;
        P3 at, direction;
    } table[] = {{0, c[1], c[1] - c[2]}, {1, c[2], c[2] - c[3]}, {2, c[3], c[3] - c[4]}, {3, c[4], c[4] - c[3]},
                 {4, c[5], c[5] - c[4]}, {5, c[6], c[6] - c[5]}, {6, c[3], back - c[0]}, {7, c[4], back - c[0]}};
    for (const auto& row : table)
    {
        const auto& h = *s.modifier.handles[row.handle];
        P3 unit = row.direction;
        unit.normalize();
        EXPECT_EQ(h.getOrigin(), row.at) << row.handle;
        EXPECT_NEAR((h.getNormalizedDirection() - unit).length(), 0.0f, 1e-6f) << row.handle;
        EXPECT_FLOAT_EQ(h.getLength(), 10.0f);
        EXPECT_TRUE(h.visible.cV() && h.enabled.cV()) << row.handle;
    }
}

TEST(virtualBaseShapeModifier, aFreeCornerFollowsTheDragOnThePlaneAndAFixedCornerNeverMoves)
{
    const struct
    {
        std::vector<int> fixed;
        bool moves;
    } cases[] = {{{}, true}, {{2, 5}, false}};
    for (const auto& c : cases)
    {
        loadedModifier s;
        s.modifier.fixedCorners = c.fixed;
        const std::vector<P3> before = cornersOf(s.modifier);
        const P3 target = before[2] + P3(4, -3, 0);
        auto press = rayAt(before[2], UP), drag = rayAt(target, UP);
        s.modifier.onMouseDragEnter(0, 0, press);
        EXPECT_GT(s.modifier.dragStepCount.cV(), 0) << "the corner was picked";
        EXPECT_FALSE(s.modifier.handleDrag);
        s.modifier.onMouseDrag(0, 0, drag);
        s.modifier.onMouseDragLeave(0, 0, drag);
        std::vector<P3> expected = before;
        if (c.moves)
            expected[2] = target;
        const std::vector<P3> after = cornersOf(s.modifier);
        for (unsigned k = 0; k < 7; ++k)
            EXPECT_NEAR((after[k] - expected[k]).length(), 0.0f, 1e-3f) << "fixed " << c.fixed.size() << " corner " << k;
    }
}

TEST(virtualBaseShapeModifier, aPressOnNothingTakesNoHandleAndMovesNothing)
{
    loadedModifier s;
    const std::vector<P3> before = cornersOf(s.modifier);
    auto nowhere = rayAt(P3(400, 400, 0), UP);
    s.modifier.onMouseDragEnter(0, 0, nowhere);
    EXPECT_EQ(s.modifier.currentHandle.cV(), -1);
    EXPECT_TRUE(s.modifier.handleDrag);
    auto away = rayAt(P3(420, 380, 0), UP);
    s.modifier.onMouseDrag(0, 0, away);
    s.modifier.onMouseDragLeave(0, 0, away);
    EXPECT_EQ(cornersOf(s.modifier), before);
    EXPECT_EQ(s.modifier.currentHandle.cV(), -1);
}

TEST(virtualBaseShapeModifier, aPressOnAHandleDragsItTellsEachStepAndAHiddenHandleTakesNoPress)
{
    for (const bool hidden : {false, true})
    {
        loadedModifier s;
        if (hidden)
        {
            s.modifier.hiddenHandles = {0};
            s.modifier.hideHandles(s.modifier.hiddenHandles);
        }
        roveze_test::baseFieldWatch<int> told(s.modifier.currentHandle);
        const P3 grip = handleMiddle(s.modifier, 0);
        const P3 origin = s.modifier.handles[0]->getOrigin();
        auto press = rayAt(grip, UP);
        s.modifier.onMouseDragEnter(0, 0, press);
        EXPECT_EQ(s.modifier.currentHandle.cV(), hidden ? -1 : 0);
        told.count = 0;
        auto drag = rayAt(grip + s.modifier.handles[0]->getNormalizedDirection() * 5.0f, UP);
        s.modifier.onMouseDrag(0, 0, drag);
        EXPECT_EQ(told.count, hidden ? 0 : 1);
        const float moved = (s.modifier.handles[0]->getOrigin() - origin).length();
        if (hidden)
            EXPECT_EQ(moved, 0.0f);
        else
            EXPECT_NEAR(moved, 5.0f, 1e-3f);
        EXPECT_EQ(s.modifier.handleDisplacements.size(), hidden ? 0u : 8u);
        s.modifier.onMouseDragLeave(0, 0, drag);
        EXPECT_EQ(s.modifier.currentHandle.cV(), -1);
    }
}

TEST(virtualBaseShapeModifier, restoreTakesBackTheLatestStepAndIgnoresUnknownIndices)
{
    loadedModifier s;
    const std::vector<P3> before = cornersOf(s.modifier);
    auto press = rayAt(before[1], UP), drag = rayAt(before[1] + P3(2, 2, 0), UP);
    s.modifier.onMouseDragEnter(0, 0, press);
    s.modifier.onMouseDrag(0, 0, drag);
    const std::vector<P3> dragged = cornersOf(s.modifier);
    ASSERT_NE(dragged[1], before[1]);
    s.modifier.restoreCorner(-1);
    s.modifier.restoreCorner(7);
    s.modifier.restoreHandle(8);
    s.modifier.restoreHandle(-1);
    EXPECT_EQ(cornersOf(s.modifier), dragged);
    s.modifier.restoreCorner(1);
    EXPECT_NEAR((cornersOf(s.modifier)[1] - s.modifier.cornerBackup[1]).length(), 0.0f, 1e-5f);
    EXPECT_NE(cornersOf(s.modifier)[1], dragged[1]);
}

TEST(virtualBaseShapeModifier, clearHidesAndDisablesEveryHandle)
{
    loadedModifier s;
    s.modifier.clear();
    for (const auto* h : s.modifier.handles)
        EXPECT_FALSE(h->visible.cV() || h->enabled.cV());
    EXPECT_EQ(s.modifier.markerCount(), 0u);
}
