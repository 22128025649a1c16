// The style builders, the start dimensions, the height fit and arrows, and the build driver. The
// base frame maps a model point (x, y, z) to (-x, z, y).
#include "app/bases/virtualBaseComputation.h"

#include "tests/app/bases/baseArchPairFixture.h"
#include "tests/app/bases/baseModifierFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using RIR::MESH::EDITING::editMeshNode;
using RIR::ORTHOENGINE::virtualBaseComputation;
using roveze_test::P3;

namespace
{
using roveze_test::archPair;

std::vector<float> dimensionsOf(const baseParameterSet& s)
{
    return {s.param0.cV(), s.param1.cV(), s.param2.cV(), s.param3.cV()};
}

// The base frame's rotation leaves a few float steps on the mapped points.
bool near(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-4f)
            return false;
    return true;
}

const virtualBaseComputation::baseType styles[] = {virtualBaseComputation::PARALLEL, virtualBaseComputation::ABO,
                                                    virtualBaseComputation::TWEED, virtualBaseComputation::RICKETTS,
                                                    virtualBaseComputation::ABO2013};
} // namespace

TEST(virtualBaseComputationBuild, theFirstBuildTakesItsStartDimensionsFromTheHulls)
{
    for (auto type : styles)
    {
        archPair s;
        s.c.autoOutline = false;
        EXPECT_EQ(s.c.buildBase(type, false, false), 0);
        const std::vector<float> start = {33.75f, 11.25f, -27.0f, 60.0f};
        EXPECT_TRUE(near(dimensionsOf(s.c.upperParameters), start)) << type;
        EXPECT_TRUE(near(dimensionsOf(s.c.lowerParameters), start)) << type;
        EXPECT_NEAR(s.c.baseLimits.referenceLevel, -27.0f, 1e-4f) << type;
        EXPECT_TRUE(s.c.baseInitialised);
        EXPECT_EQ(s.c.currentType, type);
    }
}

TEST(virtualBaseComputationBuild, eachStyleSetsItsFlagsArrowsAndHeight)
{
    for (auto type : styles)
    {
        archPair s;
        s.c.overallHeight.V() = 90;
        s.c.buildBase(type, false, true);
        const bool abo = type == virtualBaseComputation::ABO || type == virtualBaseComputation::ABO2013;
        EXPECT_EQ(s.c.aboStyle, abo) << type;
        EXPECT_EQ(s.c.upperParameters.aboFlag.cV(), abo) << type;
        EXPECT_EQ(s.c.lowerParameters.aboFlag.cV(), abo) << type;
        for (auto* arrow : {s.c.upperHeightArrow.get(), s.c.lowerHeightArrow.get()})
        {
            EXPECT_EQ(arrow->visible.cV(), !abo) << type;
            EXPECT_EQ(arrow->enabled.cV(), !abo) << type;
        }
        EXPECT_FLOAT_EQ(s.c.overallHeight.cV(), abo ? 70.0f : 90.0f) << type;
        EXPECT_FALSE(s.c.flatBorder) << "the flag is the builder's only while the arches build";
        EXPECT_EQ(s.c.currentUpperDescriptor, &s.c.upperDescriptor);
        EXPECT_EQ(s.c.currentLowerWork, &s.c.lowerWork);
        EXPECT_EQ(s.c.upperShapeModifier->shape.controlPoints.size(), 7u) << type;
        EXPECT_EQ(s.c.upperWork.getEditMesh().vn(), 14u) << type;
        EXPECT_EQ(s.c.lowerWork.getEditMesh().vn(), 26u) << type;
    }
}

TEST(virtualBaseComputationBuild, ABO2013FitsWithItsHeelLimitsPinnedAndPutsThemBack)
{
    for (auto type : {virtualBaseComputation::ABO, virtualBaseComputation::ABO2013})
    {
        archPair s;
        s.c.setHeelLengthMinimum(5);
        s.c.setHeelLengthMaximum(70);
        s.c.buildBase(type, false, false);
        EXPECT_FLOAT_EQ(s.c.getHeelLengthMinimum(), 5.0f);
        EXPECT_FLOAT_EQ(s.c.getHeelLengthMaximum(), 70.0f);
        const bool pinned = s.c.upperParameters.param1.cV() == 11.78f && s.c.lowerParameters.param1.cV() == 11.78f;
        EXPECT_EQ(pinned, type == virtualBaseComputation::ABO2013) << s.c.upperParameters.param1.cV();
    }
}

TEST(virtualBaseComputationBuild, theParallelTweedAndRickettsLowerArchTakesTheUpperParameters)
{
    for (auto type : styles)
    {
        archPair s;
        s.c.autoOutline = false;
        s.c.buildBase(type, false, false);
        s.c.upperParameters.param4.V() = 3;
        s.c.lowerParameters.param4.V() = 7;
        s.c.lowerParameters.param0.V() = 20;
        s.c.lowerParameters.param3.V() = 70;
        s.c.buildBase(type, false, false);
        const bool takes = type != virtualBaseComputation::ABO && type != virtualBaseComputation::ABO2013;
        EXPECT_EQ(dimensionsOf(s.c.lowerParameters) == dimensionsOf(s.c.upperParameters), takes) << type;
        EXPECT_FLOAT_EQ(s.c.lowerParameters.param4.cV(), takes ? -3.0f : 7.0f) << type;
        EXPECT_NEAR(s.c.lowerDescriptor.backWidth, takes ? 60.0f : 70.0f, 1e-4f) << type;
    }
}

TEST(virtualBaseComputationBuild, aBuildWithoutArchesChangesNothing)
{
    virtualBaseComputation c;
    c.overallHeight.V() = 90;
    EXPECT_EQ(c.buildBase(virtualBaseComputation::ABO, true, false), 0);
    EXPECT_FALSE(c.baseInitialised);
    EXPECT_FALSE(c.aboStyle);
    EXPECT_FLOAT_EQ(c.overallHeight.cV(), 90.0f);
    EXPECT_EQ(c.currentUpperDescriptor, nullptr);
    EXPECT_FALSE(c.checkContainment);
}

TEST(virtualBaseComputationBuild, theHeightFitKeepsTheBoundsAndTheOutlinesClear)
{
    const struct
    {
        float reference;
        float outlineY; // 0: no control points
        float h;
        float fitted;
    } cases[] = {{40, 0, 10, 50}, {40, 0, 200, 150}, {60, 0, 10, 60}, {40, 40, 10, 85}, {40, -40, 120, 120},
                 {40, 80, 10, 150}};
    for (const auto& k : cases)
    {
        virtualBaseComputation c;
        RIR::MESH::EDITING::MODIFIER::polylineDescriptor outline;
        if (k.outlineY != 0)
            outline.controlPoints.emplace_back(P3(0, k.outlineY, 0), 0u, 0u);
        c.currentUpperOutline = &outline;
        c.baseLimits.heightReference = k.reference;
        float h = k.h;
        c.fitHeight(h);
        EXPECT_FLOAT_EQ(h, k.fitted) << k.reference << " " << k.outlineY << " " << k.h;
    }
}

TEST(virtualBaseComputationBuild, aMovedArrowIsNotPlacedAgainAndBothFlagsClear)
{
    for (bool moved : {false, true})
    {
        virtualBaseComputation c;
        c.overallHeight.V() = 80;
        const P3 away(5, 5, 5);
        c.upperHeightArrow->init(away, P3(1, 0, 0), 10);
        c.upperArrowMoved = moved;
        c.refreshHeightArrows();
        const RIR::MATH::matrix4<float> m = c.baseFrame.getTranspose();
        const P3 placed = m * P3(0, 0, 40);
        EXPECT_NEAR((c.upperHeightArrow->getOrigin() - (moved ? away : placed)).length(), 0.0f, 1e-4f) << moved;
        EXPECT_NEAR((c.lowerHeightArrow->getOrigin() - m * P3(0, 0, -40)).length(), 0.0f, 1e-4f);
        EXPECT_NEAR(c.lowerHeightArrow->getLength(), 30.0f, 1e-5f);
        EXPECT_FALSE(c.upperArrowMoved || c.lowerArrowMoved);
    }
}

TEST(virtualBaseComputationBuild, anUnknownTypeBuildsNothingButStillAdaptsTheModifiers)
{
    archPair s;
    s.c.upperShapeModifier->fixedCorners = {2, 5};
    s.c.lowerShapeModifier->hiddenHandles = {1, 4};
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.c.buildBase(virtualBaseComputation::baseType(5), true, false), 0);
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_NE(trace.find("void virtualBaseComputation::checkBaseModifierGUI(virtualBaseComputation::baseType bt)\n"),
              std::string::npos);
    EXPECT_FALSE(s.c.baseInitialised);
    EXPECT_EQ(s.c.currentUpperDescriptor, nullptr);
    EXPECT_TRUE(s.c.upperShapeModifier->fixedCorners.empty());
    EXPECT_TRUE(s.c.lowerShapeModifier->hiddenHandles.empty());
    EXPECT_FALSE(s.c.checkContainment);
}

TEST(virtualBaseComputationBuild, thePreviewStartsFromTheAutomaticValuesAndKeepsTheInitialisedFlag)
{
    archPair s;
    s.c.autoOutline = false;
    s.c.buildBase(virtualBaseComputation::TWEED, false, false);
    s.c.upperParameters.param3.V() = 99;
    s.c.rebuildBasePreview();
    EXPECT_TRUE(s.c.baseInitialised);
    EXPECT_NEAR(s.c.upperParameters.param3.cV(), 60.0f, 1e-4f);
    EXPECT_EQ(s.c.currentType, virtualBaseComputation::TWEED);
    s.c.upperParameters.param3.V() = 99;
    s.c.rebuildBase();
    EXPECT_FLOAT_EQ(s.c.upperParameters.param3.cV(), 99.0f) << "a rebuild keeps the user's dimensions";
}

TEST(virtualBaseComputationBuild, restoringASnapshotOfAnotherStyleBuildsThatStyleFromItsValues)
{
    archPair s;
    s.c.buildBase(virtualBaseComputation::PARALLEL, false, false);
    virtualBaseComputation::virtualBaseComputationCurrentState state;
    s.c.getCurrentState(state);
    state.type = virtualBaseComputation::RICKETTS;
    state.param1 = 12;
    state.param2 = -26;
    state.param3 = 64;
    state.upperParam0 = 30;
    state.lowerParam0 = 31;
    state.overallHeight = 84;
    s.c.lowerParameters.param1.V() = 1;
    EXPECT_TRUE(s.c.restoreState(state));
    EXPECT_EQ(s.c.currentType, virtualBaseComputation::RICKETTS);
    EXPECT_FLOAT_EQ(s.c.overallHeight.cV(), 84.0f);
    const std::vector<float> upper = dimensionsOf(s.c.upperParameters), lower = dimensionsOf(s.c.lowerParameters);
    EXPECT_EQ(std::vector<float>(lower.begin() + 1, lower.end()), std::vector<float>(upper.begin() + 1, upper.end()));
    EXPECT_FLOAT_EQ(s.c.upperParameters.param3.cV(), 64.0f) << "no outline fit while restoring";
    EXPECT_TRUE(s.c.autoOutline && s.c.autoProfile);
}

TEST(virtualBaseComputationBuild, computeBaseBeforeAnyBuildWorksOnEmptyShapes)
{
    virtualBaseComputation c;
    c.computeBase();
    EXPECT_TRUE(c.upperOutline.controlPoints.empty());
    EXPECT_TRUE(c.lowerOutline.controlPoints.empty());
    EXPECT_FALSE(c.baseInitialised);
    EXPECT_FALSE(c.checkContainment);
}

TEST(virtualBaseComputationBuild, rebuildingTheSameStyleWithAnAutomaticBorderKeepsTheBorderBitForBit)
{
    // One arch's border as a build leaves it.
    struct archBorder
    {
        std::vector<P3> points;
        std::vector<unsigned> faces;
        std::vector<int> flags;
    };
    const auto borderOf = [](const virtualBaseComputation& c, bool upper) {
        const auto& outline = upper ? c.upperOutline : c.lowerOutline;
        archBorder b;
        for (const auto& cp : outline.controlPoints)
        {
            b.points.push_back(cp.position);
            b.faces.push_back(cp.face);
        }
        b.flags = upper ? c.upperBorderFlags : c.lowerBorderFlags;
        return b;
    };
    for (const auto style : styles)
    {
        archPair s;
        s.c.buildBase(style, false, false);
        virtualBaseComputation::virtualBaseComputationCurrentState first;
        s.c.getCurrentState(first);
        const archBorder built[] = {borderOf(s.c, true), borderOf(s.c, false)};
        ASSERT_FALSE(built[0].points.empty()) << style;
        ASSERT_FALSE(built[1].points.empty()) << style;
        for (int rebuild = 1; rebuild <= 2; ++rebuild)
        {
            s.c.buildBase(style, false, false);
            virtualBaseComputation::virtualBaseComputationCurrentState now;
            s.c.getCurrentState(now);
            EXPECT_TRUE(now == first) << "style " << style << ", rebuild " << rebuild;
            for (const bool upper : {true, false})
            {
                const archBorder b = borderOf(s.c, upper);
                const archBorder& was = built[upper ? 0 : 1];
                const std::string where = std::string(upper ? "upper" : "lower") + ", style " +
                                          std::to_string(style) + ", rebuild " + std::to_string(rebuild);
                ASSERT_EQ(b.points.size(), was.points.size()) << where;
                for (std::size_t k = 0; k < b.points.size(); ++k)
                {
                    EXPECT_EQ(b.points[k].x, was.points[k].x) << where << ", point " << k;
                    EXPECT_EQ(b.points[k].y, was.points[k].y) << where << ", point " << k;
                    EXPECT_EQ(b.points[k].z, was.points[k].z) << where << ", point " << k;
                }
                EXPECT_EQ(b.faces, was.faces) << where;
                EXPECT_EQ(b.flags, was.flags) << where;
            }
        }
    }
}
