// The base step object: construction, arch input, reset, snapshot, the border-arrow drags and the
// base matrices. The base frame maps a model point (x, y, z) to (-x, z, y).
#include "app/bases/virtualBaseComputation.h"

#include "tests/app/bases/baseModifierFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>

using RIR::MESH::EDITING::editMeshNode;
using RIR::ORTHOENGINE::virtualBaseComputation;
using roveze_test::P3;
using M4 = RIR::MATH::matrix4<float>;

namespace
{
// A model point whose base-frame image is b.
P3 modelOf(const P3& b)
{
    return P3(-b.x, b.z, b.y);
}

// The eight limits through their accessors, minimum before maximum: overall height, back width,
// heel length, side length.
std::array<float, 8> limitsOf(const virtualBaseComputation& c)
{
    return {c.getOverallHeightMinimum(), c.getOverallHeightMaximum(), c.getBackWidthMinimum(),
            c.getBackWidthMaximum(),     c.getHeelLengthMinimum(),    c.getHeelLengthMaximum(),
            c.getSideLengthMinimum(),    c.getSideLengthMaximum()};
}

// An arch node whose vertices map to the given base-frame points, and the list of all of them.
std::vector<unsigned> archWithBasePoints(editMeshNode& arch, const std::vector<P3>& basePoints)
{
    std::vector<unsigned> outline;
    for (const P3& b : basePoints)
        outline.push_back(arch.addVertex(modelOf(b)));
    return outline;
}
} // namespace

TEST(virtualBaseComputation, aFreshObjectIsInertWithItsStartValues)
{
    virtualBaseComputation c;
    EXPECT_TRUE(c.enabled.cV());
    EXPECT_EQ(c.upperArch, nullptr);
    EXPECT_EQ(c.lowerArch, nullptr);
    EXPECT_FALSE(c.baseInitialised);
    EXPECT_EQ(c.currManip, nullptr);
    EXPECT_EQ(c.currManipID, 666u);
    EXPECT_EQ(c.curveResolution, 7);
    EXPECT_FLOAT_EQ(c.overallHeight.cV(), 70.0f);
    EXPECT_EQ(c.upperBorderModifier->borderDirection, P3(0, -1, 0));
    EXPECT_EQ(c.lowerBorderModifier->borderDirection, P3(0, 1, 0));
    EXPECT_FALSE(c.upperBorderModifier->locked);
    EXPECT_TRUE(c.upperHeightArrow->enabled.cV() && c.lowerHeightArrow->enabled.cV());
    EXPECT_FLOAT_EQ(c.upperDescriptor.backWidth, 100.0f);
    EXPECT_FLOAT_EQ(c.lowerDescriptor.sideLength, 60.0f);
    EXPECT_EQ(c.upperWorkPtr, &c.upperWork);
    const std::array<float, 8> limits = limitsOf(c);
    const float expected[8] = {50, 150, 30, 80, 5, 40, 10, 70};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(limits[i], expected[i]) << i;
    EXPECT_EQ(c.baseLimits.referenceLevel, FLT_MAX);
    EXPECT_FLOAT_EQ(c.baseLimits.heightReference, 70.0f);
}

TEST(virtualBaseComputation, theBaseFrameTurnsModelPointsAndIsItsOwnTranspose)
{
    virtualBaseComputation c;
    EXPECT_NEAR((P3(1, 2, 3) * c.baseFrame - P3(-1, 3, 2)).length(), 0.0f, 1e-6f);
    const M4 product = c.baseFrame * c.baseFrame.getTranspose();
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(product(r, k), r == k ? 1.0f : 0.0f, 1e-6f);
}

TEST(virtualBaseComputation, theSixWidgetsComeInTheirDragOrder)
{
    virtualBaseComputation c;
    const RIR::SYSTEM::linker* expected[6] = {c.upperShapeModifier.get(), c.lowerShapeModifier.get(),
                                              c.upperHeightArrow.get(),   c.lowerHeightArrow.get(),
                                              c.upperBorderModifier.get(), c.lowerBorderModifier.get()};
    std::vector<const RIR::SYSTEM::linker*> widgets;
    c.forEachSlaveListedNow([&widgets](RIR::SYSTEM::linker* w) {
        widgets.push_back(w);
        return true;
    });
    ASSERT_EQ(widgets.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(widgets[i], expected[i]) << i;
}

TEST(virtualBaseComputation, setArchesMapsTheOutlineAndGivesTheHullInWalkingOrder)
{
    virtualBaseComputation c;
    editMeshNode upper, lower;
    const std::vector<P3> square = {P3(0, 0, 4), P3(10, 0, 4), P3(10, 10, 4), P3(0, 10, 4), P3(5, 5, 4)};
    const std::vector<unsigned> outline = archWithBasePoints(upper, square);
    c.setArches(&upper, outline, nullptr, {});
    EXPECT_EQ(c.upperArch, &upper);
    EXPECT_EQ(c.lowerArch, nullptr);
    ASSERT_EQ(c.upperArchPoints.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR((c.upperArchPoints[i] - square[i]).length(), 0.0f, 1e-5f) << i;
    const std::vector<P3> hull = {square[0], square[3], square[2], square[1]};
    ASSERT_EQ(c.upperHull.size(), hull.size());
    for (std::size_t i = 0; i < hull.size(); ++i)
        EXPECT_NEAR((c.upperHull[i] - hull[i]).length(), 0.0f, 1e-5f) << i;
    EXPECT_NEAR((c.upperArchBox.min - P3(-10, 4, 0)).length(), 0.0f, 1e-6f);
    EXPECT_NEAR((c.upperArchBox.max - P3(0, 4, 10)).length(), 0.0f, 1e-6f);
    EXPECT_TRUE(c.lowerHull.empty());
}

TEST(virtualBaseComputation, aNullLowerArchKeepsTheLowerHullAndASecondCallReplacesEverything)
{
    virtualBaseComputation c;
    editMeshNode upperA, lowerA, upperB;
    const std::vector<unsigned> a =
        archWithBasePoints(upperA, {P3(0, 0, 0), P3(10, 0, 0), P3(10, 10, 0), P3(0, 10, 0)});
    const std::vector<unsigned> l = archWithBasePoints(lowerA, {P3(0, 0, 0), P3(4, 0, 0), P3(0, 4, 0)});
    c.setArches(&upperA, a, &lowerA, l);
    const std::vector<P3> lowerHull = c.lowerHull;
    ASSERT_EQ(lowerHull.size(), 3u);
    const std::vector<unsigned> b = archWithBasePoints(upperB, {P3(20, 20, 0), P3(30, 20, 0), P3(25, 30, 0)});
    c.setArches(&upperB, b, nullptr, {});
    EXPECT_EQ(c.upperArch, &upperB);
    EXPECT_EQ(c.lowerArch, &lowerA);
    EXPECT_EQ(c.upperArchPoints.size(), 3u);
    EXPECT_EQ(c.upperHull.size(), 3u);
    EXPECT_EQ(c.upperArchBox.min, P3(-30, 0, 20));
    EXPECT_EQ(c.upperArchBox.max, P3(-20, 0, 30));
    EXPECT_EQ(c.lowerHull, lowerHull);
}

TEST(virtualBaseComputation, resetForgetsTheArchesAndWidensTheOutlineLimitsWithoutTellingTheHeight)
{
    virtualBaseComputation c;
    editMeshNode upper, lower;
    roveze_test::addFourWallBox(c.upperBase);
    c.setArches(&upper, archWithBasePoints(upper, {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}), &lower,
                archWithBasePoints(lower, {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}));
    c.baseInitialised = true;
    c.overallHeight.V() = 90;
    c.upperBorderModifier->borderDirection = P3(1, 0, 0);
    c.baseFrame = M4();
    c.upperHeightArrow->enabled = false;
    roveze_test::baseFieldWatch<float> told(c.overallHeight);
    c.reset();
    EXPECT_EQ(told.count, 0);
    EXPECT_FLOAT_EQ(c.overallHeight.cV(), 70.0f);
    EXPECT_EQ(c.upperArch, nullptr);
    EXPECT_EQ(c.lowerArch, nullptr);
    EXPECT_EQ(c.upperBase.fn(), 0u);
    EXPECT_FALSE(c.baseInitialised);
    EXPECT_EQ(c.upperBorderModifier->borderDirection, P3(0, -1, 0));
    EXPECT_EQ(c.baseFrame, virtualBaseComputation::defaultBaseFrame());
    EXPECT_TRUE(c.upperHeightArrow->enabled.cV());
    const std::array<float, 8> limits = limitsOf(c);
    const float expected[8] = {50, 150, 30, 150, 5, 70, 5, 150};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(limits[i], expected[i]) << i;
}

TEST(virtualBaseComputation, theSnapshotCopiesTypeHeightParametersHullsAndBothOutlines)
{
    virtualBaseComputation c;
    c.currentType = virtualBaseComputation::RICKETTS;
    c.overallHeight.V() = 81;
    c.upperParameters.param0.V() = 1;
    c.upperParameters.param1.V() = 2;
    c.upperParameters.param2.V() = 3;
    c.upperParameters.param3.V() = 4;
    c.lowerParameters.param0.V() = 5;
    c.upperHull = {P3(1, 1, 0)};
    c.lowerHull = {P3(2, 2, 0), P3(3, 3, 0)};
    c.upperOutline.controlPoints.emplace_back(P3(7, 8, 9), 12u, 0u);
    c.currentUpperOutline = &c.upperOutline;
    virtualBaseComputation::virtualBaseComputationCurrentState s;
    s.lowerOutlinePoints = {P3(9, 9, 9)};
    c.getCurrentState(s);
    EXPECT_EQ(s.type, 3);
    EXPECT_FLOAT_EQ(s.overallHeight, 81);
    EXPECT_FLOAT_EQ(s.upperParam0, 1);
    EXPECT_FLOAT_EQ(s.param1, 2);
    EXPECT_FLOAT_EQ(s.param2, 3);
    EXPECT_FLOAT_EQ(s.param3, 4);
    EXPECT_FLOAT_EQ(s.lowerParam0, 5);
    EXPECT_EQ(s.upperHull, c.upperHull);
    EXPECT_EQ(s.lowerHull, c.lowerHull);
    EXPECT_EQ(s.upperOutlinePoints, std::vector<P3>{P3(7, 8, 9)});
    EXPECT_EQ(s.upperOutlineIndices, std::vector<unsigned>{12u});
    EXPECT_TRUE(s.lowerOutlinePoints.empty()) << "no lower outline built yet";
    EXPECT_TRUE(s.lowerOutlineIndices.empty());
}

namespace
{
// Both arches' border on a four-wall box at height y, upper at +y, lower at -y, with one arrow each.
struct arrowScene
{
    arrowScene()
    {
        roveze_test::addFourWallBox(c.upperBase);
        roveze_test::addFourWallBox(c.lowerBase);
        roveze_test::setOnePointPerWall(c.upperOutline, c.upperBase, 20);
        roveze_test::setOnePointPerWall(c.lowerOutline, c.lowerBase, -20);
        c.upperBorderModifier->set(&c.upperOutline);
        c.lowerBorderModifier->set(&c.lowerOutline);
        c.upperBorderModifier->setArrows({P3(0, 20, 10), P3(10, 20, 0)});
        c.lowerBorderModifier->setArrows({P3(0, -20, 10)});
    }
    // What one drag step of upper arrow 0 by d leaves the handler to read.
    void stepUpperArrow(const P3& d)
    {
        auto& a = *c.upperBorderModifier->arrows[0];
        a.init(a.getOrigin() + d, a.getNormalizedDirection(), a.getLength());
        a.lastTranslation.V() = d;
        c.upperBorderModifier->currentArrow.V() = 0;
        c.onUpperArrowDrag();
    }
    static float boundaryZ(editMeshNode& base) { return base.vPos(4).z; }
    virtualBaseComputation c;
};
} // namespace

TEST(virtualBaseComputation, aBorderArrowStepMovesItsArchAndWithSymmetryTheOtherTheOppositeWay)
{
    const struct
    {
        bool symmetrical;
        float step;
        bool allowed;
    } cases[] = {{false, -3, true}, {true, -3, true}, {false, 12, false}, {true, 12, false}};
    for (const auto& k : cases)
    {
        arrowScene s;
        s.c.symmetrical = k.symmetrical;
        const P3 d(0, k.step, 0);
        const P3 otherArrow = s.c.upperBorderModifier->arrows[1]->getOrigin();
        const P3 arrowRest = s.c.upperBorderModifier->arrows[0]->getOrigin();
        const float upperZ = arrowScene::boundaryZ(s.c.upperBase), lowerZ = arrowScene::boundaryZ(s.c.lowerBase);
        s.stepUpperArrow(d);
        const float moved = k.allowed ? k.step : 0.0f;
        const float mirrored = k.allowed && k.symmetrical ? -k.step : 0.0f;
        const std::string name = std::to_string(k.symmetrical) + " " + std::to_string(k.step);
        EXPECT_NEAR(s.c.upperOutline.controlPoints[1].position.y, 20 + moved, 1e-5f) << name;
        EXPECT_NEAR(s.c.lowerOutline.controlPoints[1].position.y, -20 + mirrored, 1e-5f) << name;
        EXPECT_NEAR(s.c.upperBorderModifier->arrows[1]->getOrigin().y, otherArrow.y + moved, 1e-5f) << name;
        EXPECT_NEAR(s.c.lowerBorderModifier->arrows[0]->getOrigin().y, -20 + mirrored, 1e-5f) << name;
        EXPECT_NEAR(arrowScene::boundaryZ(s.c.upperBase), upperZ + moved, 1e-5f) << name;
        EXPECT_NEAR(arrowScene::boundaryZ(s.c.lowerBase), lowerZ + mirrored, 1e-5f) << name;
        if (!k.allowed)
        {
            EXPECT_NEAR((s.c.upperBorderModifier->arrows[0]->getOrigin() - arrowRest).length(), 0.0f, 1e-5f) << name;
        }
    }
}

TEST(virtualBaseComputation, aBorderArrowStepTheOtherArchCannotTakeMovesNothing)
{
    arrowScene s;
    s.c.symmetrical = true;
    for (auto& cp : s.c.lowerOutline.controlPoints)
        cp.position.y = -29;
    // Upper 20 + 4 stays below 30; the lower arch would go to -33.
    s.stepUpperArrow(P3(0, 4, 0));
    EXPECT_FLOAT_EQ(s.c.upperOutline.controlPoints[0].position.y, 20.0f);
    EXPECT_FLOAT_EQ(s.c.lowerOutline.controlPoints[0].position.y, -29.0f);
}

TEST(virtualBaseComputation, noDraggedArrowMeansNoChange)
{
    arrowScene s;
    s.c.upperBorderModifier->arrows[0]->lastTranslation.V() = P3(0, -3, 0);
    s.c.upperBorderModifier->currentArrow.V() = -1;
    s.c.onUpperArrowDrag();
    EXPECT_FLOAT_EQ(s.c.upperOutline.controlPoints[0].position.y, 20.0f);
}

TEST(virtualBaseComputation, theBaseMatricesPlaceBothBasesFromDepthAndHeights)
{
    M4 upper, lower;
    virtualBaseComputation::computeBaseMatrices(2, 3, 4, upper, lower);
    const struct
    {
        const M4& m;
        P3 in, out;
    } cases[] = {{upper, P3(0, 0, 0), P3(0, 3, -8)},
                 {upper, P3(1, 0, 0), P3(1, 3, -8)},
                 {lower, P3(0, 0, 0), P3(0, -4, 8)},
                 {lower, P3(1, 1, 1), P3(1, -3, 9)}};
    for (const auto& c : cases)
        EXPECT_NEAR((c.in * c.m - c.out).length(), 0.0f, 1e-5f) << c.in.x << " " << c.in.y;
}

TEST(virtualBaseComputation, destroyingALoadedObjectFreesEveryWidgetOnce)
{
    arrowScene s;
    ASSERT_TRUE(s.c.upperBorderModifier->arrows[0]->visible.cV());
    RIR::ORTHOENGINE::ParallelUpDescriptor d;
    s.c.upperShapeModifier->setFromDescriptor(d, 0);
    auto* scoped = new virtualBaseComputation();
    scoped->upperShapeModifier->setFromDescriptor(d, 3);
    scoped->upperBorderModifier->set(&scoped->upperOutline);
    delete scoped;
}
