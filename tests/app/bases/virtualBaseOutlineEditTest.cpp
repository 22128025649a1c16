// The outline edits of the step object, called as the shape modifiers' change events call them.
#include "app/bases/virtualBaseComputation.h"

#include "tests/app/bases/baseArchPairFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::ORTHOENGINE::virtualBaseComputation;
using RIR::ORTHOENGINE::virtualBaseShapeModifier;
using P3 = RIR::MATH::point3<float>;

namespace
{
struct builtPair : roveze_test::archPair
{
    explicit builtPair(virtualBaseComputation::baseType type) { c.buildBase(type, false, true); }
};

struct dimensions
{
    float p0, p1, p2, p3;
    bool operator==(const dimensions& o) const { return p0 == o.p0 && p1 == o.p1 && p2 == o.p2 && p3 == o.p3; }
};

dimensions of(const baseParameterSet& s) { return {s.param0.cV(), s.param1.cV(), s.param2.cV(), s.param3.cV()}; }

// Corner k of the shape moved by (dx, dy) in the base frame, as one drag step past the pick leaves it.
void dragCorner(virtualBaseComputation& c, virtualBaseShapeModifier& shape, unsigned k, float dx, float dy)
{
    shape.cornerBackup.clear();
    for (const auto& cp : shape.shape.controlPoints)
        shape.cornerBackup.push_back(cp.position);
    const P3 inBase = shape.shape.controlPoints[k].position * shape.baseFrame.getTranspose();
    shape.shape.currentControlPoint.V() = k;
    shape.shape.controlPoints[k].position = P3(inBase.x + dx, inBase.y + dy, inBase.z) * shape.baseFrame;
    shape.dragStepCount.V() = 2;
    &shape == c.currentUpperShape ? c.onUpperOutlineDrag() : c.onLowerOutlineDrag();
}
} // namespace

TEST(virtualBaseOutlineEdit, fixedCornersAndAnEndedHandleDragChangeNothing)
{
    for (auto type : {virtualBaseComputation::ABO, virtualBaseComputation::ABO2013})
        for (unsigned k : {2u, 5u})
        {
            SCOPED_TRACE(testing::Message() << "type " << type << " corner " << k);
            builtPair s(type);
            ASSERT_TRUE(s.c.currentUpperShape);
            const dimensions upper = of(s.c.upperParameters), lower = of(s.c.lowerParameters);
            dragCorner(s.c, *s.c.currentUpperShape, k, 0, 5);
            EXPECT_TRUE(of(s.c.upperParameters) == upper);
            EXPECT_TRUE(of(s.c.lowerParameters) == lower);
            // A free corner of the same style does move the outline.
            dragCorner(s.c, *s.c.currentUpperShape, 1, 0, 2);
            EXPECT_NE(s.c.upperParameters.param0.cV(), upper.p0);
        }
    builtPair s(virtualBaseComputation::PARALLEL);
    const dimensions upper = of(s.c.upperParameters);
    s.c.currentUpperShape->currentHandle.V() = -1;
    s.c.onUpperOutlineArrowDrag();
    EXPECT_TRUE(of(s.c.upperParameters) == upper);
}

TEST(virtualBaseOutlineEdit, aHeelReachingSevenTenthsOfTheSideIsRefusedAndTheCornerSpringsBack)
{
    builtPair s(virtualBaseComputation::PARALLEL);
    virtualBaseShapeModifier& shape = *s.c.currentUpperShape;
    const dimensions upper = of(s.c.upperParameters), lower = of(s.c.lowerParameters);
    const P3 before = shape.shape.controlPoints[2].position;
    // Corner 2 forward: the heel grows and the side shrinks by the same step.
    const float side = upper.p0, heel = upper.p1;
    const float step = (0.7f * side - heel) / 1.7f + 1.0f;
    dragCorner(s.c, shape, 2, 0, step);
    EXPECT_TRUE(of(s.c.upperParameters) == upper);
    EXPECT_TRUE(of(s.c.lowerParameters) == lower);
    EXPECT_LT((shape.shape.controlPoints[2].position - before).length(), 1e-3f);

    // Short of the bound the same corner is taken.
    dragCorner(s.c, shape, 2, 0, 0.5f * (step - 1.0f));
    EXPECT_NEAR(s.c.upperParameters.param1.cV(), heel + 0.5f * (step - 1.0f), 1e-3f);
}

TEST(virtualBaseOutlineEdit, theSideLengthGoesOverOnlyWhenSymmetrical)
{
    for (bool symmetric : {false, true})
    {
        SCOPED_TRACE(symmetric);
        builtPair s(virtualBaseComputation::PARALLEL);
        s.c.symmetrical.V() = symmetric;
        const dimensions lower = of(s.c.lowerParameters);
        ASSERT_FLOAT_EQ(s.c.upperParameters.param0.cV(), lower.p0);
        const float heel = s.c.upperParameters.param1.cV();
        // Corner 1 forward by 2: a side 2 longer, the heel kept.
        dragCorner(s.c, *s.c.currentUpperShape, 1, 0, 2);
        const dimensions upper = of(s.c.upperParameters);
        EXPECT_NEAR(upper.p0, lower.p0 + 2, 1e-2f);
        EXPECT_FLOAT_EQ(upper.p1, heel);
        EXPECT_FLOAT_EQ(s.c.lowerParameters.param0.cV(), symmetric ? upper.p0 : lower.p0);
        EXPECT_FLOAT_EQ(s.c.lowerParameters.param3.cV(), upper.p3);
        EXPECT_FLOAT_EQ(s.c.lowerParameters.param2.cV(), upper.p2);
    }
}

TEST(virtualBaseOutlineEdit, onlyTheContainmentCheckMakesTheHullMatter)
{
    for (bool containment : {false, true})
    {
        SCOPED_TRACE(containment);
        builtPair s(virtualBaseComputation::PARALLEL);
        // A hull point far beside every outline.
        s.c.upperHull.push_back(P3(500, 0, 0));
        s.c.checkContainment = containment;
        const float side = s.c.upperParameters.param0.cV();
        dragCorner(s.c, *s.c.currentUpperShape, 1, 0, 2);
        EXPECT_EQ(s.c.upperParameters.param0.cV() != side, !containment);
    }
}

TEST(virtualBaseOutlineEdit, aHandleMovesTheCornerItGoverns)
{
    builtPair s(virtualBaseComputation::PARALLEL);
    virtualBaseShapeModifier& shape = *s.c.currentUpperShape;
    const float side = s.c.upperParameters.param0.cV();
    // Handle 0 stands at corner 1; put it 2 further forward in the base frame.
    auto& handle = *shape.handles[0];
    const P3 at = handle.getOrigin() * shape.baseFrame.getTranspose();
    handle.init(P3(at.x, at.y + 2, at.z) * shape.baseFrame, handle.getDirection(), handle.getLength());
    shape.currentHandle.V() = 0;
    s.c.onUpperOutlineArrowDrag();
    EXPECT_NEAR(s.c.upperParameters.param0.cV(), side + 2, 1e-2f);
}
