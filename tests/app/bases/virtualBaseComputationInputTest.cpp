// The step object's mouse sharing among its six widgets, its value-change bindings and the shape
// modifiers' adaptation to the style.
#include "app/bases/virtualBaseComputation.h"

#include "tests/app/bases/baseModifierFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using RIR::MESH::EDITING::editMeshNode;
using RIR::ORTHOENGINE::virtualBaseComputation;
using roveze_test::P3;
using roveze_test::rayAt;

namespace
{
const P3 UP(0, 0, 1), FRONT(0, 0, 1);

// The upper border on a four-wall box with one point per wall at y = 5, optionally the upper shape
// modifier's corners, and a border arrow standing across the shape's corner 2.
struct dragScene
{
    explicit dragScene(bool shapeLoaded)
    {
        roveze_test::addFourWallBox(c.upperBase);
        roveze_test::setOnePointPerWall(c.upperOutline, c.upperBase, 5);
        c.upperBorderModifier->set(&c.upperOutline);
        RIR::ORTHOENGINE::ParallelUpDescriptor d;
        d.computeProfile(d.profile);
        c.upperShapeModifier->markerRadius = 3.0f;
        c.upperShapeModifier->setFromDescriptor(d, 0);
        for (auto* h : c.upperShapeModifier->handles)
            roveze_test::shapeArrowsAsDrawn(*h);
        corner = c.upperShapeModifier->shape.controlPoints[2].position;
        if (!shapeLoaded)
            c.upperShapeModifier->clear();
        c.upperBorderModifier->setArrows({corner + P3(0, 5, 0)});
        roveze_test::shapeArrowsAsDrawn(*c.upperBorderModifier->arrows[0]);
    }
    P3 corner;
    virtualBaseComputation c;
};

// Records which of the bindings' hooks ran, in order.
struct recordingStep : virtualBaseComputation
{
    void onBorderEditStateChanged() override { told += "edit "; }
    void onUpperBorderRefit() override { told += "upperRefit "; }
    void onLowerBorderRefit() override { told += "lowerRefit "; }
    void onUpperOutlineDrag() override { told += "upperDrag "; }
    void onUpperOutlineArrowDrag() override { told += "upperHandle "; }
    void onLowerOutlineDrag() override { told += "lowerDrag "; }
    void onLowerOutlineArrowDrag() override { told += "lowerHandle "; }
    std::string told;
};

// Two arches spanning x -30 .. 30 and y -25 .. 20 in the base frame.
struct builtPair
{
    explicit builtPair(virtualBaseComputation::baseType type)
    {
        const P3 base[] = {P3(-30, -25, 0), P3(30, -25, 0), P3(30, 20, 0), P3(-30, 20, 0)};
        std::vector<unsigned> outline;
        for (const P3& b : base)
        {
            outline.push_back(upper.addVertex(P3(-b.x, b.z, b.y)));
            lower.addVertex(P3(-b.x, b.z, b.y));
        }
        c.setArches(&upper, outline, &lower, outline);
        c.registerCallbacks(nullptr);
        c.buildBase(type, false, false);
    }
    editMeshNode upper, lower;
    virtualBaseComputation c;
};
} // namespace

TEST(virtualBaseComputationInput, aDragOverACornerAndABorderArrowGoesToTheShapeModifier)
{
    for (bool shapeLoaded : {true, false})
    {
        dragScene s(shapeLoaded);
        auto press = rayAt(s.corner, UP);
        s.c.onMouseDragEnter(0, 0, press);
        EXPECT_EQ(s.c.currManipID, shapeLoaded ? 0u : 4u) << shapeLoaded;
        EXPECT_EQ(s.c.currManip, shapeLoaded ? static_cast<RIR::MESH::EDITING::MANIPULATOR::manipulatorWidget*>(
                                                   s.c.upperShapeModifier.get())
                                             : s.c.upperBorderModifier.get());
        EXPECT_EQ(s.c.upperBorderModifier->currentArrow.cV(), shapeLoaded ? -1 : 0)
            << "the border modifier sees the press only when no shape corner took it";
    }
}

TEST(virtualBaseComputationInput, aDragHittingNothingTakesNoWidgetAndEveryWidgetFollowsIt)
{
    dragScene s(false);
    auto press = rayAt(P3(5, 6, 10), FRONT);
    s.c.onMouseDragEnter(0, 0, press);
    EXPECT_EQ(s.c.currManip, nullptr);
    EXPECT_EQ(s.c.currManipID, 666u);
    EXPECT_EQ(s.c.upperOutline.controlPoints.size(), 5u) << "the border modifier still took the press on its wall";
    auto drag = rayAt(P3(-5, 6, 10), FRONT);
    s.c.onMouseDrag(0, 0, drag);
    bool reached = false;
    for (const auto& cp : s.c.upperOutline.controlPoints)
        reached = reached || (cp.position - P3(-5, 6, 10)).length() < 1e-3f;
    EXPECT_TRUE(reached) << "the drag step reached the border modifier";
}

TEST(virtualBaseComputationInput, aDoubleClickIsADragEnterAndADragLeave)
{
    dragScene s(false);
    auto press = rayAt(P3(5, 6, 10), FRONT);
    s.c.onMouseDoubleClick(0, 0, press);
    EXPECT_EQ(s.c.currManipID, 666u);
    EXPECT_EQ(s.c.upperOutline.controlPoints.size(), 5u);
    EXPECT_EQ(s.c.upperBorderModifier->borderEditState.cV(), -1) << "the drag ended";
}

TEST(virtualBaseComputationInput, theBindingsReachTheirHandlersInTheTablesOrderAndOnce)
{
    recordingStep c;
    c.registerCallbacks(nullptr);
    c.registerCallbacks(nullptr);
    const struct
    {
        std::function<void()> change;
        const char* told;
    } cases[] = {
        {[&] { c.upperShapeModifier->dragStepCount = 1; }, "upperDrag "},
        {[&] { c.upperShapeModifier->currentHandle = 2; }, "upperHandle "},
        {[&] { c.lowerShapeModifier->dragStepCount = 1; }, "lowerDrag "},
        {[&] { c.lowerShapeModifier->currentHandle = 2; }, "lowerHandle "},
        {[&] { c.upperBorderModifier->borderEditState = 1; }, "edit upperRefit "},
        {[&] { c.lowerBorderModifier->borderEditState = 1; }, "edit lowerRefit "},
        {[&] { c.upperBorderModifier->pointCountChanged = 3; }, "upperRefit "},
        {[&] { c.lowerBorderModifier->dragStepCount = 2; }, "lowerRefit "},
    };
    for (const auto& k : cases)
    {
        c.told.clear();
        k.change();
        EXPECT_EQ(c.told, k.told);
    }
}

TEST(virtualBaseComputationInput, aZeroArrowDisplacementChangesNothingAndAMovedArrowSetsTheHeight)
{
    virtualBaseComputation c;
    c.registerCallbacks(nullptr);
    c.overallHeight.V() = 90;
    // Every init tells a zero displacement.
    c.upperHeightArrow->init(P3(0, 100, 0), P3(0, 1, 0), 30);
    EXPECT_FLOAT_EQ(c.overallHeight.cV(), 90.0f);
    EXPECT_FALSE(c.upperArrowMoved || c.lowerArrowMoved);

    c.upperHeightArrow->init(P3(0, 40, 0), P3(0, 1, 0), 30);
    c.upperHeightArrow->lastTranslation = P3(0, 1, 0);
    EXPECT_FLOAT_EQ(c.overallHeight.cV(), 80.0f);
    EXPECT_NEAR((c.upperHeightArrow->getOrigin() - P3(0, 40, 0)).length(), 0.0f, 1e-5f) << "a moved arrow stays";
    EXPECT_FALSE(c.upperArrowMoved || c.lowerArrowMoved);

    c.lowerHeightArrow->init(P3(0, -30, 0), P3(0, -1, 0), 30);
    c.lowerHeightArrow->lastTranslation = P3(0, -1, 0);
    EXPECT_FLOAT_EQ(c.overallHeight.cV(), 70.0f) << "the height fit keeps the height reference";
    EXPECT_TRUE(c.upperArrowMoved && c.lowerArrowMoved) << "the lower arrow's change refreshes no arrow";
}

TEST(virtualBaseComputationInput, withAnABOStyleAChangedOverallHeightRebuildsNothing)
{
    for (auto type : {virtualBaseComputation::ABO, virtualBaseComputation::PARALLEL})
    {
        builtPair s(type);
        s.c.upperShapeModifier->markerRadius.V() = 5;
        s.c.overallHeight = 96.0f;
        const bool rebuilt = type == virtualBaseComputation::PARALLEL;
        EXPECT_FLOAT_EQ(s.c.upperShapeModifier->markerRadius.cV(), rebuilt ? 2.0f : 5.0f) << type;
    }
}

TEST(virtualBaseComputationInput, theABOStylesFixAndHideTheirCornersAndHandlesAndTheOthersEmptyTheLists)
{
    const struct
    {
        virtualBaseComputation::baseType type;
        std::vector<int> fixed, hidden;
    } cases[] = {{virtualBaseComputation::ABO, {2, 5}, {1, 4}},
                 {virtualBaseComputation::ABO2013, {2, 5}, {1, 4}},
                 {virtualBaseComputation::TWEED, {}, {}}};
    for (const auto& k : cases)
    {
        virtualBaseComputation c;
        RIR::ORTHOENGINE::ParallelUpDescriptor d;
        for (auto* s : {c.upperShapeModifier.get(), c.lowerShapeModifier.get()})
        {
            s->setFromDescriptor(d, 0);
            s->fixedCorners = {6};
            s->hiddenHandles = {7};
        }
        c.checkBaseModifierGUI(k.type);
        for (auto* s : {c.upperShapeModifier.get(), c.lowerShapeModifier.get()})
        {
            EXPECT_EQ(s->fixedCorners, k.fixed) << k.type;
            EXPECT_EQ(s->hiddenHandles, k.hidden) << k.type;
            EXPECT_EQ(s->handles[1]->visible.cV(), k.hidden.empty()) << k.type;
            EXPECT_EQ(s->handles[4]->enabled.cV(), k.hidden.empty()) << k.type;
        }
    }
}

TEST(virtualBaseComputationInput, theBordersLockOnlyWhileAShapeIsWorkedOn)
{
    for (int step : {0, 2})
    {
        virtualBaseComputation c;
        c.lowerShapeModifier->dragStepCount.V() = step;
        c.lockBordersWhileShaping();
        EXPECT_EQ(c.upperBorderModifier->locked, step > 0);
        EXPECT_EQ(c.lowerBorderModifier->locked, step > 0);
    }
}
