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
    for (bool onUpper : {true, false})
    {
        SCOPED_TRACE(onUpper);
        builtPair s(virtualBaseComputation::PARALLEL);
        virtualBaseShapeModifier& shape = onUpper ? *s.c.currentUpperShape : *s.c.currentLowerShape;
        const baseParameterSet& edited = onUpper ? s.c.upperParameters : s.c.lowerParameters;
        const dimensions upper = of(s.c.upperParameters), lower = of(s.c.lowerParameters);
        const P3 before = shape.shape.controlPoints[2].position;
        // Corner 2 forward: the heel grows and the side shrinks by the same step.
        const float side = edited.param0.cV(), heel = edited.param1.cV();
        const float step = (0.7f * side - heel) / 1.7f + 1.0f;
        dragCorner(s.c, shape, 2, 0, step);
        EXPECT_TRUE(of(s.c.upperParameters) == upper);
        EXPECT_TRUE(of(s.c.lowerParameters) == lower);
        EXPECT_LT((shape.shape.controlPoints[2].position - before).length(), 1e-3f);

        // Short of the bound the same corner is taken.
        dragCorner(s.c, shape, 2, 0, 0.5f * (step - 1.0f));
        EXPECT_NEAR(edited.param1.cV(), heel + 0.5f * (step - 1.0f), 1e-3f);
    }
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
    for (bool onUpper : {true, false})
        for (bool containment : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "upper " << onUpper << " containment " << containment);
            builtPair s(virtualBaseComputation::PARALLEL);
            // A hull point far beside every outline.
            (onUpper ? s.c.upperHull : s.c.lowerHull).push_back(P3(500, 0, 0));
            s.c.checkContainment = containment;
            const baseParameterSet& edited = onUpper ? s.c.upperParameters : s.c.lowerParameters;
            const float side = edited.param0.cV();
            dragCorner(s.c, onUpper ? *s.c.currentUpperShape : *s.c.currentLowerShape, 1, 0, 2);
            EXPECT_EQ(edited.param0.cV() != side, !containment);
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

namespace
{
// One arch's outline edit members, as the upper and the lower twin see them.
struct editSide
{
    virtualBaseShapeModifier& shape;
    RIR::ORTHOENGINE::baseDescriptor& descriptor;
    baseParameterSet& set;
};

editSide editSideOf(virtualBaseComputation& c, bool upper)
{
    if (upper)
        return {*c.currentUpperShape, *c.currentUpperDescriptor, c.upperParameters};
    return {*c.currentLowerShape, *c.currentLowerDescriptor, c.lowerParameters};
}

// The seven corners the descriptor's dimensions describe, with these changes to them.
struct outlineChange
{
    float backWidth = 0, heel = 0, side = 0, backY = 0;
};

std::vector<P3> cornersWith(const RIR::ORTHOENGINE::baseDescriptor& d, const outlineChange& change)
{
    RIR::ORTHOENGINE::baseDescriptor changed(d);
    changed.backWidth += change.backWidth;
    changed.heelLength += change.heel;
    changed.sideLength += change.side;
    changed.backY += change.backY;
    std::vector<P3> corners;
    changed.computeProfile(corners);
    return corners;
}

// Puts the shape's corners at the outline of the arch's own dimensions, corner k at the changed one.
void placeCorners(virtualBaseShapeModifier& shape, const std::vector<P3>& own, const std::vector<P3>& changed,
                  unsigned k)
{
    for (unsigned i = 0; i < 7; ++i)
    {
        const P3 inBase = shape.shape.controlPoints[i].position * shape.baseFrame.getTranspose();
        const P3& to = i == k ? changed[i] : own[i];
        shape.shape.controlPoints[i].position = P3(to.x, to.y, inBase.z) * shape.baseFrame;
    }
}

P3 outwardBisector(const P3& previous, const P3& at, const P3& next)
{
    P3 a = previous - at, b = next - at;
    a.normalize();
    b.normalize();
    P3 sum = a + b;
    sum.normalize();
    return sum * -1.0f;
}

// The dimensions of an outline whose corners all moved d along their outward bisectors.
dimensions grownOutline(const std::vector<P3>& p, float d)
{
    std::vector<P3> moved(7);
    for (unsigned i = 0; i < 7; ++i)
        moved[i] = p[i] + outwardBisector(p[(i + 6) % 7], p[i], p[(i + 1) % 7]) * d;
    return {std::fabs(moved[2].y - moved[1].y), std::fabs(moved[3].y - moved[2].y), moved[3].y,
            2 * std::fabs(moved[3].x)};
}

// A corner move and the dimensions the fit derives from it, relative to the arch's own
// (side, heel, back y, back width).
struct cornerCase
{
    unsigned corner;
    outlineChange change;
    dimensions expected;
};

// Front and widest corners keep the style's angles, so moving one to where an outline of other
// dimensions has it gives back those dimensions; the back corners carry the back edge and width.
const cornerCase cornerCases[] = {
    {1, {4, 0, 3, 0}, {3, 0, 0, 4}},  {6, {4, 0, 3, 0}, {3, 0, 0, 4}},  {2, {4, 2, 0, 0}, {-2, 2, 0, 4}},
    {5, {4, 2, 0, 0}, {-2, 2, 0, 4}}, {3, {4, 0, 0, -3}, {0, 0, -3, 4}}, {4, {-6, 0, 0, 2}, {0, 0, 2, -6}},
};

dimensions plus(const dimensions& a, const dimensions& b) { return {a.p0 + b.p0, a.p1 + b.p1, a.p2 + b.p2, a.p3 + b.p3}; }

void expectDimensions(const baseParameterSet& s, const dimensions& e)
{
    EXPECT_NEAR(s.param0.cV(), e.p0, 2e-3f);
    EXPECT_NEAR(s.param1.cV(), e.p1, 2e-3f);
    EXPECT_NEAR(s.param2.cV(), e.p2, 2e-3f);
    EXPECT_NEAR(s.param3.cV(), e.p3, 2e-3f);
}

// The arch's own dimensions and outline, read from its parameter set.
struct ownOutline
{
    dimensions own;
    std::vector<P3> corners;
    RIR::ORTHOENGINE::upBaseDescriptor described;
};

void describe(virtualBaseComputation& c, bool upper, ownOutline& out)
{
    editSide side = editSideOf(c, upper);
    static_cast<RIR::ORTHOENGINE::baseDescriptor&>(out.described) = side.descriptor;
    upper ? c.copyUpperParameters(side.set, out.described) : c.copyLowerParameters(side.set, out.described);
    out.own = of(side.set);
    out.described.computeProfile(out.corners);
    out.described.profile = out.corners;
}

// A Parallel pair with one arch's edit members and own outline at hand.
struct editScene
{
    explicit editScene(bool upper) : pair(virtualBaseComputation::PARALLEL), side(editSideOf(pair.c, upper))
    {
        describe(pair.c, upper, own);
    }
    builtPair pair;
    editSide side;
    ownOutline own;
};

// A dry run of the arch's point fit.
bool fitPoint(virtualBaseComputation& c, bool upper, RIR::ORTHOENGINE::baseDescriptor& d, baseParameterSet& s,
              bool adjustProfile = false)
{
    return upper ? c.fitUpperOutlinePoint(c.upperHull, d, *c.currentUpperOutline, *c.currentUpperBorder,
                                          *c.currentUpperWork, s, *c.currentUpperShape, true, adjustProfile)
                 : c.fitLowerOutlinePoint(c.lowerHull, d, *c.currentLowerOutline, *c.currentLowerBorder,
                                          *c.currentLowerWork, s, *c.currentLowerShape, true, adjustProfile);
}

bool fitArrow(virtualBaseComputation& c, bool upper, RIR::ORTHOENGINE::baseDescriptor& d, baseParameterSet& s)
{
    return upper ? c.fitUpperOutlineArrow(c.upperHull, d, *c.currentUpperOutline, *c.currentUpperBorder,
                                          *c.currentUpperWork, s, *c.currentUpperShape, true, false)
                 : c.fitLowerOutlineArrow(c.lowerHull, d, *c.currentLowerOutline, *c.currentLowerBorder,
                                          *c.currentLowerWork, s, *c.currentLowerShape, true, false);
}
} // namespace

TEST(virtualBaseOutlineEdit, eachCornerGivesTheDimensionsOfTheOutlineItWasMovedTo)
{
    for (bool upper : {true, false})
        for (const cornerCase& k : cornerCases)
        {
            SCOPED_TRACE(testing::Message() << "upper " << upper << " corner " << k.corner);
            editScene scene(upper);
            auto& s = scene.pair;
            ownOutline& own = scene.own;
            editSide& side = scene.side;
            placeCorners(side.shape, own.corners, cornersWith(own.described, k.change), k.corner);
            side.shape.shape.currentControlPoint.V() = k.corner;
            baseParameterSet trial;
            copyParameterValues(side.set, trial);
            ASSERT_TRUE(fitPoint(s.c, upper, own.described, trial));
            expectDimensions(trial, plus(own.own, k.expected));
            EXPECT_FLOAT_EQ(trial.param4.cV(), side.set.param4.cV());
        }
}

TEST(virtualBaseOutlineEdit, theApexGrowsTheOutlineAlongItsCornerBisectors)
{
    for (bool upper : {true, false})
        for (float forward : {0.0f, 3.0f, -2.0f})
        {
            SCOPED_TRACE(testing::Message() << "upper " << upper << " forward " << forward);
            editScene scene(upper);
            auto& s = scene.pair;
            ownOutline& own = scene.own;
            editSide& side = scene.side;
            std::vector<P3> moved(own.corners);
            moved[0].y += forward;
            placeCorners(side.shape, own.corners, moved, 0);
            side.shape.shape.currentControlPoint.V() = 0;
            baseParameterSet trial;
            copyParameterValues(side.set, trial);
            ASSERT_TRUE(fitPoint(s.c, upper, own.described, trial));
            expectDimensions(trial, grownOutline(own.corners, forward));
            if (forward > 0)
            {
                EXPECT_GT(trial.param3.cV(), own.own.p3 + 1) << "the back widens as the apex goes forward";
            }
        }
}

TEST(virtualBaseOutlineEdit, eachHandleFitsTheCornerItGovernsAndADryRunPutsItBack)
{
    const struct
    {
        int handle;
        unsigned corner;
    } handles[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 3}, {7, 4}};
    for (bool upper : {true, false})
        for (const auto& h : handles)
        {
            SCOPED_TRACE(testing::Message() << "upper " << upper << " handle " << h.handle);
            const cornerCase* k = nullptr;
            for (const cornerCase& candidate : cornerCases)
                if (candidate.corner == h.corner)
                    k = &candidate;
            ASSERT_TRUE(k);
            editScene scene(upper);
            auto& s = scene.pair;
            ownOutline& own = scene.own;
            editSide& side = scene.side;
            placeCorners(side.shape, own.corners, own.corners, 7);
            const P3 cornerBefore = side.shape.shape.controlPoints[h.corner].position;
            side.shape.shape.currentControlPoint.V() = 0;
            const P3 to = cornersWith(own.described, k->change)[h.corner];
            const P3 inBase = cornerBefore * side.shape.baseFrame.getTranspose();
            auto& handle = *side.shape.handles[h.handle];
            handle.init(P3(to.x, to.y, inBase.z) * side.shape.baseFrame, handle.getDirection(), handle.getLength());
            side.shape.currentHandle.V() = h.handle;
            baseParameterSet trial;
            copyParameterValues(side.set, trial);
            ASSERT_TRUE(fitArrow(s.c, upper, own.described, trial));
            expectDimensions(trial, plus(own.own, k->expected));
            EXPECT_EQ(side.shape.shape.currentControlPoint.cV(), 0u);
            EXPECT_EQ(side.shape.shape.controlPoints[h.corner].position, cornerBefore);
        }
    for (int unknown : {-1, 8})
    {
        builtPair s(virtualBaseComputation::PARALLEL);
        ownOutline own;
        describe(s.c, true, own);
        s.c.currentUpperShape->currentHandle.V() = unknown;
        baseParameterSet trial;
        copyParameterValues(s.c.upperParameters, trial);
        EXPECT_FALSE(fitArrow(s.c, true, own.described, trial)) << unknown;
        EXPECT_TRUE(of(trial) == own.own) << unknown;
    }
}

TEST(virtualBaseOutlineEdit, theLowerTwinsCarryTheirEditToTheUpperArch)
{
    for (bool symmetric : {false, true})
    {
        SCOPED_TRACE(symmetric);
        builtPair s(virtualBaseComputation::PARALLEL);
        s.c.symmetrical.V() = symmetric;
        const dimensions upper = of(s.c.upperParameters), lower = of(s.c.lowerParameters);
        // Lower corner 3 back by 2 and corner 6 forward by 3: a new back edge, then a longer side.
        dragCorner(s.c, *s.c.currentLowerShape, 3, 0, -2);
        EXPECT_NEAR(s.c.lowerParameters.param2.cV(), lower.p2 - 2, 1e-3f);
        dragCorner(s.c, *s.c.currentLowerShape, 6, 0, 3);
        const dimensions edited = of(s.c.lowerParameters);
        EXPECT_NEAR(edited.p0, lower.p0 + 3, 1e-2f);
        EXPECT_FLOAT_EQ(s.c.upperParameters.param2.cV(), edited.p2);
        EXPECT_FLOAT_EQ(s.c.upperParameters.param3.cV(), edited.p3);
        EXPECT_FLOAT_EQ(s.c.upperParameters.param1.cV(), edited.p1);
        EXPECT_FLOAT_EQ(s.c.upperParameters.param0.cV(), symmetric ? edited.p0 : upper.p0);
        // The upper outline follows the carried dimensions.
        EXPECT_NEAR(s.c.currentUpperDescriptor->backWidth, edited.p3, 1e-3f);
    }
    for (auto type : {virtualBaseComputation::ABO, virtualBaseComputation::ABO2013})
        for (unsigned k : {2u, 5u})
        {
            SCOPED_TRACE(testing::Message() << "lower, type " << type << " corner " << k);
            builtPair s(type);
            const dimensions upper = of(s.c.upperParameters), lower = of(s.c.lowerParameters);
            dragCorner(s.c, *s.c.currentLowerShape, k, 0, 5);
            EXPECT_TRUE(of(s.c.upperParameters) == upper);
            EXPECT_TRUE(of(s.c.lowerParameters) == lower);
        }
}

TEST(virtualBaseOutlineEdit, aRefusedHandleStepPutsTheHandleBackAndChangesNothing)
{
    for (bool upper : {true, false})
    {
        SCOPED_TRACE(upper);
        builtPair s(virtualBaseComputation::PARALLEL);
        editSide side = editSideOf(s.c, upper);
        const dimensions upperBefore = of(s.c.upperParameters), lowerBefore = of(s.c.lowerParameters);
        // Handle 1 governs corner 2: far enough forward, the heel reaches 0.7 of the side.
        auto& handle = *side.shape.handles[1];
        const P3 origin = handle.getOrigin();
        const P3 at = origin * side.shape.baseFrame.getTranspose();
        side.shape.handleDisplacements.assign(virtualBaseShapeModifier::HANDLE_COUNT, P3(0, 0, 0));
        handle.init(P3(at.x, at.y + 0.5f * side.set.param0.cV(), at.z) * side.shape.baseFrame, handle.getDirection(),
                    handle.getLength());
        side.shape.currentHandle.V() = 1;
        upper ? s.c.onUpperOutlineArrowDrag() : s.c.onLowerOutlineArrowDrag();
        EXPECT_TRUE(of(s.c.upperParameters) == upperBefore);
        EXPECT_TRUE(of(s.c.lowerParameters) == lowerBefore);
        EXPECT_LT((handle.getOrigin() - origin).length(), 1e-3f);
    }
}

TEST(virtualBaseOutlineEdit, anAcceptedFitMovesTheStoredBackEdgeAndCentresTheApex)
{
    const struct
    {
        unsigned corner;
        outlineChange change;
    } cases[] = {{3, {0, 0, 0, -3}}, {4, {0, 0, 0, 2}}, {1, {0, 0, 3, 0}}, {0, {}}, {7, {}}};
    for (bool upper : {true, false})
        for (const auto& k : cases)
        {
            SCOPED_TRACE(testing::Message() << "upper " << upper << " corner " << k.corner);
            editScene scene(upper);
            auto& s = scene.pair;
            ownOutline& own = scene.own;
            editSide& side = scene.side;
            std::vector<P3> moved = cornersWith(own.described, k.change);
            if (k.corner == 0)
                moved[0].y += 1;
            placeCorners(side.shape, own.corners, moved, k.corner);
            // An apex off the middle line in the stored profile.
            own.described.profile[0].x = 1;
            own.described.profile[0].z = 2;
            const std::vector<P3> stored = own.described.profile;
            side.shape.shape.currentControlPoint.V() = k.corner;
            baseParameterSet trial;
            copyParameterValues(side.set, trial);
            const bool fitted = fitPoint(s.c, upper, own.described, trial, true);
            ASSERT_EQ(fitted, k.corner <= 6);
            std::vector<P3> expected = stored;
            if (k.corner == 3 || k.corner == 4)
                expected[3].y = trial.param2.cV();
            if (k.corner == 0)
                expected[0].x = expected[0].z = 0;
            EXPECT_EQ(own.described.profile, expected);
            if (k.corner > 6)
            {
                EXPECT_TRUE(of(trial) == own.own);
            }
        }
}
