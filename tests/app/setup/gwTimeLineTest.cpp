#include "app/setup/gwTimeLine.h"
#include "app/setup/setupDescriptor.h"
#include "common/wizard/gwPreview.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/system/callBack.h"
#include "engine/system/delegate.h"
#include "platform/messageBox.h"
#include "tests/app/setup/timeLineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace
{

using namespace time_line_test;

const float ROTATION_LIMIT = vsLayerDescriptor::DEFAULT_ROTATION_LIMIT;
const float TRANSLATION_LIMIT = vsLayerDescriptor::DEFAULT_TRANSLATION_LIMIT;

TEST(gwTimeLine, theShowJobBuildsTheTreeOfTheStoredLayersAndEndsIdleWithTheLastLayerSelected)
{
    timeLineHost h;
    ASSERT_NE(h.c, nullptr);
    h.show();
    EXPECT_FALSE(h.t.busy());
    EXPECT_FALSE(h.w().isJobRunning());
    ASSERT_NE(h.root(), nullptr);
    // The base layer, then per moving layer a transition and the layer.
    EXPECT_EQ(h.root()->getItemCount(), 7u);
    EXPECT_EQ(h.w().working.layers.size(), 3u);
    EXPECT_EQ(h.w().timeLine.stages.size(), 4u);
    ASSERT_EQ(h.w().tree.treeviews[0]->getSelectedItems().size(), 1u);
    EXPECT_EQ(h.w().tree.treeviews[0]->getSelectedItems().front(), h.root()->getChildItemAtIndex(6));
    EXPECT_EQ(h.t.host.gui().getWidget("gwTimeLine_Preiew0"), h.w().getPreview(0));
    EXPECT_EQ(h.t.host.gui().getWidget("gwTimeLine_Preiew1"), h.w().getPreview(1));
    EXPECT_EQ(h.w().box(gwTimeLine::BOX_MODELS).decimals.cV(), 0);
}

struct progressLog
{
    std::vector<float> values;
    RIR::SYSTEM::callBack* progress = nullptr;
    void record() { values.push_back(progress->value.cV()); }
};

// The job's own steps report in this order; the loads that report through the same reporter come between.
TEST(gwTimeLine, theShowJobReportsItsStepsInOrder)
{
    timeLineHost h;
    progressLog log;
    log.progress = &h.t.states.progress;
    log.progress->changeDelegate = RIR::SYSTEM::makeSharedDelegate<&progressLog::record>(&log);
    h.show();
    log.progress->changeDelegate.release();
    const float steps[] = {1, 10, 25, 40, 50, 60, 70, 80, 85, 90, 92, 94, 96, 98, 99, 100};
    std::size_t next = 0;
    for (float v : log.values)
        if (next < std::size(steps) && std::fabs(v - steps[next]) < 1e-3f)
            ++next;
    EXPECT_EQ(next, std::size(steps)) << ::testing::PrintToString(log.values);
    ASSERT_FALSE(log.values.empty());
    EXPECT_EQ(log.values.back(), 100.0f);
}

// The number-of-models box keeps whole counts of at least one; the movement box derives the count from
// the pair's largest tooth movement; the limit boxes find the fewest stages within them.
TEST(gwTimeLine, theValueBoxesDeriveThePairsStageCountAndLimits)
{
    struct row
    {
        const char* name;
        std::uint64_t into;   // the transition into this layer is selected
        unsigned box;         // the box given the value
        float value;
        float models;         // box 7 afterwards
        float countForLimits; // the limits are those of this many stages (0: not checked)
    };
    const row rows[] = {
        {"2.4 models become 3", 1, gwTimeLine::BOX_MODELS, 2.4f, 3.0f, 3.0f},
        {"0 models become 1", 1, gwTimeLine::BOX_MODELS, 0.0f, 1.0f, 1.0f},
        {"a movement of 1.0 at 0.3 per stage takes 4", 1, gwTimeLine::BOX_MAX_MOVEMENT, 0.3f, 4.0f, 4.0f},
        {"no centre moves: 1", 2, gwTimeLine::BOX_MAX_MOVEMENT, 0.3f, 1.0f, 1.0f},
        {"a translation limit of 0.25 takes 4", 1, 3, 0.25f, 4.0f, 0.0f},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        timeLineHost h;
        h.show();
        h.select(h.transitionInto(r.into));
        ASSERT_EQ(h.w().getTo(), r.into);
        h.w().box(r.box).setValue(r.value, true);
        EXPECT_EQ(h.w().box(gwTimeLine::BOX_MODELS).getValue(), r.models);
        if (r.countForLimits == 0.0f)
            continue;
        gwTimeLine::point3 rotation, translation;
        float movement = 0;
        h.w().getModifier()->computeLayerTransition(r.into - 1, r.into, std::uint64_t(r.countForLimits),
                                                    h.kase.segmentation(0), rotation, translation, movement);
        const vsLayerDescriptor& layer = *h.w().getModifier()->getLayer(r.into);
        for (unsigned i = 0; i < 6; ++i)
        {
            const float expected = i < 3 ? rotation[i] : translation[i - 3];
            EXPECT_EQ(layer.stageToothMovement[i].cV(), expected) << i;
            // A box shows no less than its least value.
            EXPECT_EQ(h.w().box(i).getValue(), std::max(expected, h.w().box(i).valueMin.cV())) << i;
        }
    }
}

TEST(gwTimeLine, aPairBeyond127StagesShows128AndNoMovement)
{
    timeLineHost h(false);
    h.kase.storeLayers(0, 1);
    h.kase.setLayer(0, 1, 0, {{toothStep::MOVE, 0, 10.0f}});
    h.show();
    h.select(h.transitionInto(1));
    h.w().box(3).setValue(0.05f, true);
    EXPECT_EQ(h.w().box(gwTimeLine::BOX_MODELS).getValue(), 128.0f);
    EXPECT_EQ(h.w().box(gwTimeLine::BOX_MAX_MOVEMENT).getValue(), 0.05f) << "the box's least value";
}

TEST(gwTimeLine, beforeAnyPairIsSelectedTheBoxesChangeNoLayer)
{
    timeLineHost h;
    h.show();
    ASSERT_EQ(h.w().getFrom(), gwTimeLine::NO_PAIR);
    for (unsigned box : {3u, unsigned(gwTimeLine::BOX_MAX_MOVEMENT), unsigned(gwTimeLine::BOX_MODELS)})
        h.w().box(box).setValue(2.4f, true);
    EXPECT_EQ(h.w().box(gwTimeLine::BOX_MODELS).getValue(), 2.4f) << "not made whole";
    for (std::uint64_t n = 1; n <= 3; ++n)
        for (unsigned i = 0; i < 6; ++i)
            EXPECT_EQ(h.w().getModifier()->getLayer(n)->stageToothMovement[i].cV(),
                      i < 3 ? ROTATION_LIMIT : TRANSLATION_LIMIT);
}

} // namespace
