#include "app/bases/virtualBaseComputation.h"

#include <gtest/gtest.h>

using namespace RIR::ORTHOENGINE;
using P3 = RIR::MATH::point3<float>;

namespace
{

void setDimensions(baseParameterSet& set, float side, float heel, float backY, float width)
{
    set.param0.V() = side;
    set.param1.V() = heel;
    set.param2.V() = backY;
    set.param3.V() = width;
}

} // namespace

TEST(virtualBaseComputationFit, parameterCopyTakesHalfTheOverallHeightUnlessInABOMode)
{
    const struct
    {
        float overallHeight;
        bool abo;
        float plane;
    } cases[] = {{70, false, 35}, {120, true, 35}, {90, false, 45}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.overallHeight);
        virtualBaseComputation step;
        step.overallHeight.V() = c.overallHeight;
        step.upperParameters.aboFlag.V() = c.abo;
        step.lowerParameters.aboFlag.V() = c.abo;
        setDimensions(step.upperParameters, 61, 21, -19, 99);
        setDimensions(step.lowerParameters, 62, 22, -18, 98);
        step.copyUpperParameters(step.upperParameters, step.upperDescriptor);
        step.copyLowerParameters(step.lowerParameters, step.lowerDescriptor);
        EXPECT_EQ(step.upperDescriptor.planeOffset, c.plane);
        EXPECT_EQ(step.lowerDescriptor.planeOffset, -c.plane);
        EXPECT_EQ(step.upperDescriptor.sideLength, 61);
        EXPECT_EQ(step.lowerDescriptor.backWidth, 98);
    }
}

// Every style's fit runs on the step's limits, containment switch and hulls, and writes both sets.
TEST(virtualBaseComputationFit, styleFitsUseTheStepsLimitsSwitchAndHulls)
{
    using fit = bool (virtualBaseComputation::*)(baseDescriptor&, baseParameterSet&, baseParameterSet&) const;
    const fit fits[] = {&virtualBaseComputation::fitTweedOutline, &virtualBaseComputation::fitRickettsOutline,
                        &virtualBaseComputation::fitABOOutline, &virtualBaseComputation::fitParallelOutline};
    for (fit f : fits)
        for (bool containment : {false, true})
        {
            SCOPED_TRACE(containment);
            virtualBaseComputation step;
            step.baseLimits.referenceLevel = -20;
            step.setBackWidthMaximum(74);
            step.checkContainment = containment;
            step.upperHull = {P3(0, 0, 0), P3(500, 0, 0)}; // never inside
            setDimensions(step.lowerParameters, 60, 20, -20, 70);
            ParallelDownDescriptor working;
            testing::internal::CaptureStdout();
            EXPECT_TRUE((step.*f)(working, step.upperParameters, step.lowerParameters));
            testing::internal::GetCapturedStdout();
            // Without containment the start values pass at once; with it the outline grows to the
            // step's back width maximum and never takes the far hull point in.
            const float width = containment ? 74 : 70;
            EXPECT_EQ(step.upperParameters.param3.V(), width);
            EXPECT_EQ(step.lowerParameters.param3.V(), width);
        }
}

TEST(virtualBaseComputationFit, editedOutlinesAreTestedAsPointedAboveAndRoundedBelow)
{
    virtualBaseComputation step;
    step.baseLimits.referenceLevel = -20;
    step.checkContainment = true;
    ParallelDownDescriptor d;
    d.backWidth = 70;
    d.computeProfile(d.profile);
    std::vector<P3> pointed, rounded;
    step.offsetUpperOutline(d, -2, pointed);
    step.offsetLowerOutline(d, -2, rounded);
    ASSERT_EQ(pointed.size(), 7u);
    ASSERT_EQ(rounded.size(), 14u);
    // Just below the pointed outline's shrunk apex: inside the pointed outline, beyond the rounded front.
    const std::vector<P3> nearApex{P3(0, pointed[0].y - 0.5f, 0)};
    testing::internal::CaptureStdout();
    EXPECT_TRUE(step.isUpperOutlineAcceptable(d, nearApex));
    EXPECT_FALSE(step.isLowerOutlineAcceptable(d, nearApex));
    EXPECT_FALSE(step.isParallelOutlineAcceptable(d, nearApex));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " false0 0\n false0 0\n");
    std::vector<P3> styleOffset;
    step.offsetTweedOutline(d, -2, styleOffset);
    ASSERT_EQ(styleOffset.size(), rounded.size());
    EXPECT_EQ(styleOffset[0].y, rounded[0].y);
}
