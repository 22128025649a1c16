// The border refits of the step object, called as the border modifiers' change events call them.
#include "app/bases/virtualBaseComputation.h"

#include "tests/app/bases/baseArchPairFixture.h"
#include "tests/app/bases/baseModifierFixtures.h"

#include <gtest/gtest.h>

using RIR::MESH::EDITING::editMeshNode;
using RIR::ORTHOENGINE::virtualBaseBorderModifier;
using RIR::ORTHOENGINE::virtualBaseComputation;
using roveze_test::P3;

namespace
{
// A Parallel base built on each arch of the pair.
struct builtPair : roveze_test::archPair
{
    builtPair() { c.buildBase(virtualBaseComputation::PARALLEL, false, true); }
};

// One arch's side as the refit sees it.
struct refitSide
{
    virtualBaseBorderModifier& border;
    std::vector<int>& flags;
    editMeshNode& work;
    unsigned firstRing, ringCount;
};

// The upper shape's second ring is its vertices 7 to 13; the lower base node of the rounded outline
// (13 points: 7 arc points and corners 1 to 6) has 26 vertices, its second ring 13 to 25.
refitSide sideOf(virtualBaseComputation& c, bool upper)
{
    if (upper)
        return {*c.currentUpperBorder, c.upperBorderFlags, *c.currentUpperWork, 7, 7};
    return {*c.currentLowerBorder, c.lowerBorderFlags, *c.currentLowerWork, 13, 13};
}

void refit(virtualBaseComputation& c, bool upper) { upper ? c.onUpperBorderRefit() : c.onLowerBorderRefit(); }
} // namespace

TEST(virtualBaseBorderRefit, reloadsOnlyWhileAPickedPointMovesOrAfterAWallDrag)
{
    const struct
    {
        int pickCount, editState;
        bool reloads;
    } cases[] = {
        {0, 0, false}, {1, 0, false}, {1, 1, false}, {2, 0, true}, {3, 1, true}, {0, -1, true}, {1, -1, true},
    };
    for (bool upper : {true, false})
        for (const auto& k : cases)
        {
            SCOPED_TRACE(testing::Message() << "upper " << upper << " count " << k.pickCount << " state "
                                            << k.editState);
            builtPair s;
            refitSide side = sideOf(s.c, upper);
            ASSERT_FALSE(side.border.heightOnly.empty());
            ASSERT_EQ(s.c.lowerBase.vn(), 26u);
            // Flags a reload cannot leave, and no arrows shown.
            side.flags = {7};
            side.border.setArrows({});
            side.border.dragStepCount.V() = k.pickCount;
            side.border.borderEditState.V() = k.editState;
            refit(s.c, upper);
            if (k.reloads)
            {
                ASSERT_EQ(side.flags.size(), side.border.heightOnly.size());
                for (size_t i = 0; i < side.flags.size(); ++i)
                    EXPECT_EQ(side.flags[i], side.border.isHeightOnly(unsigned(i)) ? 1 : 0);
            }
            else
                EXPECT_EQ(side.flags, std::vector<int>{7});

            // The arrows stand on the shape's rim corners after every run.
            ASSERT_GT(side.ringCount, 0u);
            ASSERT_LE(side.firstRing + side.ringCount, side.work.vn());
            for (unsigned i = 0; i < side.ringCount; ++i)
            {
                SCOPED_TRACE(i);
                ASSERT_TRUE(side.border.arrows[i]->visible.cV());
                const P3 expected = side.work.getEditMesh().vPos(side.firstRing + i) * s.c.baseFrame;
                EXPECT_LT((side.border.arrows[i]->getOrigin() - expected).length(), 1e-3f);
            }
            EXPECT_FALSE(side.border.arrows[side.ringCount]->visible.cV());
        }
}

TEST(virtualBaseBorderRefit, theReloadKeepsTheCurrentPointWhereItsRimVertexIs)
{
    for (bool upper : {true, false})
        for (int current : {0, 2, 3, -1})
        {
            SCOPED_TRACE(testing::Message() << "upper " << upper << " current " << current);
            builtPair s;
            refitSide side = sideOf(s.c, upper);
            RIR::MESH::EDITING::MODIFIER::polylineDescriptor& outline =
                upper ? *s.c.currentUpperOutline : *s.c.currentLowerOutline;
            // A first reload makes the outline the rim loop itself, one control point per rim point.
            side.border.dragStepCount.V() = 2;
            refit(s.c, upper);
            const unsigned count = unsigned(outline.controlPoints.size());
            ASSERT_GT(count, 4u);
            // -1: no current point (an index past the last).
            const unsigned picked = current < 0 ? count + 3 : unsigned(current);
            outline.currentControlPoint.V() = picked;
            const P3 at = current < 0 ? P3(0, 0, 0) : outline.controlPoints[picked].position;
            refit(s.c, upper);
            const unsigned now = outline.currentControlPoint.cV();
            if (current < 0)
                EXPECT_EQ(now, 0u);
            else
            {
                // The rim loop may start elsewhere; the current point is the one at the picked point's vertex.
                ASSERT_LT(now, outline.controlPoints.size());
                EXPECT_LT((outline.controlPoints[now].position - at).length(), 1e-3f);
            }
        }
}

TEST(virtualBaseBorderRefit, aPointAddedOrRemovedAfterAWallDragReloadsTheBorder)
{
    const struct
    {
        int editState;
        bool reloads;
    } cases[] = {{-1, true}, {0, false}, {1, false}};
    for (bool upper : {true, false})
        for (const auto& k : cases)
        {
            SCOPED_TRACE(testing::Message() << "upper " << upper << " state " << k.editState);
            builtPair s;
            s.c.registerCallbacks(nullptr);
            refitSide side = sideOf(s.c, upper);
            side.border.dragStepCount.V() = 1;
            side.border.borderEditState.V() = k.editState;
            side.flags = {7};
            // A double click tells the point count it had before.
            side.border.pointCountChanged = int(side.border.heightOnly.size()) + 1;
            if (k.reloads)
                EXPECT_EQ(side.flags.size(), side.border.heightOnly.size());
            else
                EXPECT_EQ(side.flags, std::vector<int>{7});
        }
}
