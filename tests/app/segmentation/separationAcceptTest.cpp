#include "tests/app/segmentation/separationFixture.h"

#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "platform/messageBox.h"

#include <gtest/gtest.h>

namespace
{

using namespace separation_test;

// S holds the drawn outlines of slots 6 and 7 round crowns 1 and 2, as the drawing step leaves them.
void drawnOutlines(separationCase& c)
{
    c.S().toothIds = {6, 7};
    for (unsigned slot : {6u, 7u})
        c.S().userPolylines[slot] = c.outline(slot - FIRST_SLOT, 1.3f, 16);
}

// The drawn outlines merged by the step's first show, the worker waited for.
bool mergeDrawn(separationCase& c)
{
    drawnOutlines(c);
    c.show(104);
    const bool ended = c.until([&] { return c.idle(); });
    c.acceptance()->waitForWorker();
    return ended;
}

std::vector<std::vector<P3>> networkPoints(const toothSegmentationDescriptor& d)
{
    std::vector<std::vector<P3>> out;
    for (std::size_t i = 0; i < d.trimLineManager.polylineCount(); ++i)
    {
        out.emplace_back();
        for (const auto& p : d.trimLineManager.getScheme(i).descriptor->controlPoints)
            out.back().push_back(p.position);
    }
    return out;
}

TEST(separationAcceptance, noOutlineGivesAnEmptyNetwork)
{
    separationCase c;
    ASSERT_TRUE(c.opened);
    c.show(104);
    ASSERT_NE(c.acceptance()->worker, nullptr) << "S holds no network: a merge starts";
    ASSERT_TRUE(c.until([&] { return c.idle(); }));
    c.acceptance()->waitForWorker();
    EXPECT_EQ(c.W().trimLineManager.polylineCount(), 0u);
    EXPECT_TRUE(c.W().cycles.empty());
    EXPECT_TRUE(c.W().trimLineManager.enabled.cV());
}

TEST(separationAcceptance, aStoredNetworkIsShownWithoutMerging)
{
    separationCase c;
    ASSERT_TRUE(c.opened);
    drawnOutlines(c);
    polylineDescriptor piece = c.outline(1, 1.3f, 6);
    c.S().trimLineManager.addPolyline(piece);
    c.S().cycles.resize(1);
    c.S().cycles[0].polylineIndex = {0};
    c.show(104);
    EXPECT_EQ(c.acceptance()->worker, nullptr);
    EXPECT_TRUE(c.idle());
    ASSERT_EQ(c.W().trimLineManager.polylineCount(), 1u);
    EXPECT_EQ(c.W().trimLineManager.getScheme(0).descriptor->controlPoints.size(), 6u);
    EXPECT_FALSE(c.W().trimLineManager.getScheme(0).modifier->closed.cV()) << "only a merge closes a piece";
    EXPECT_EQ(c.W().cycles.size(), 1u);
    EXPECT_EQ(c.W().toothIds, (std::vector<int>{6, 7}));
    EXPECT_TRUE(c.W().trimLineManager.enabled.cV());
}

TEST(separationAcceptance, applyAfterMovingPointsMergesTheDrawnOutlinesAgain)
{
    separationCase c;
    ASSERT_TRUE(c.opened);
    ASSERT_TRUE(mergeDrawn(c));
    const auto merged = networkPoints(c.W());
    ASSERT_FALSE(merged.empty());
    ASSERT_EQ(c.W().cycles.size(), 2u) << "one cycle per tooth";
    c.screenshot("separationAcceptance");

    auto& moved = c.W().trimLineManager.getScheme(0).descriptor->controlPoints[0].position;
    moved = moved + P3(0.3f, 0.2f, 0);
    ASSERT_NE(networkPoints(c.W()), merged);
    shell_test::click(c.acceptance()->applyItem);
    ASSERT_TRUE(c.until([&] { return c.idle(); }));
    c.acceptance()->waitForWorker();
    EXPECT_EQ(networkPoints(c.W()), merged) << "the moves are discarded";
    EXPECT_EQ(c.S().trimLineManager.polylineCount(), 0u) << "S keeps no network until the job";
}

TEST(separationAcceptance, theValueBoxRunsFromTwoTenthsToOneAndStartsAtAHalf)
{
    separationCase c;
    ASSERT_TRUE(c.opened);
    c.show(104);
    ASSERT_TRUE(c.until([&] { return c.idle(); }));
    gSetValue& box = c.acceptance()->mergeValueBox;
    EXPECT_FLOAT_EQ(box.getValue(), 0.5f);
    struct row
    {
        float typed, kept;
    } rows[] = {{0.8f, 0.8f}, {5.0f, 1.0f}, {0.0f, 0.2f}};
    for (const row& r : rows)
    {
        box.setValue(r.typed, true);
        EXPECT_NEAR(box.getValue(), r.kept, 1e-5f) << r.typed;
    }
    EXPECT_FLOAT_EQ(box.valueStep.cV(), 0.1f);
    box.setValue(0.9f, true);
    c.acceptance()->waitForWorker();
    c.show(0);
    c.show(104);
    ASSERT_TRUE(c.until([&] { return c.idle(); }));
    EXPECT_FLOAT_EQ(box.getValue(), 0.5f) << "after every show";
}

TEST(separationAcceptance, applyAndTheValueBoxWaitWhileBusy)
{
    separationCase c;
    ASSERT_TRUE(c.opened);
    c.show(104);
    ASSERT_TRUE(c.until([&] { return c.idle(); }));
    c.acceptance()->waitForWorker();
    c.frames(1);
    EXPECT_TRUE(c.acceptance()->applyItem->enabled.cV());
    EXPECT_TRUE(c.acceptance()->mergeValueBox.enabled.cV());
    c.states().setBusy(true);
    c.frames(1);
    EXPECT_FALSE(c.acceptance()->applyItem->enabled.cV());
    EXPECT_FALSE(c.acceptance()->mergeValueBox.enabled.cV());
    c.states().setBusy(false);
}

TEST(separationAcceptance, nextCutsTheArchOnTheWorkerAndTheWizardGoesOnToTheLocalOrigins)
{
    separationCase c;
    ASSERT_TRUE(c.opened);
    ASSERT_TRUE(mergeDrawn(c));
    ASSERT_EQ(c.W().cycles.size(), 2u);
    c.frames(2);
    // The save question at the end of the cut: No.
    RIR::PLATFORM::queueMessageBoxAnswers({RIR::PLATFORM::IDNO});
    shell_test::click(c.wizard()->getNext());
    EXPECT_TRUE(c.states().busy.cV()) << "the job runs with BUSY raised";
    EXPECT_FALSE(c.W().trimLineManager.enabled.cV()) << "and the editor off";
    ASSERT_TRUE(c.until([&] { return c.idle(); }));
    c.acceptance()->waitForWorker();
    c.frames(3);
    const std::vector<std::string> boxes = shell_test::boxTexts();
    ASSERT_EQ(c.state(), 106u) << (boxes.empty() ? std::string() : boxes.front());
    EXPECT_EQ(c.S().toothIds, (std::vector<int>{6, 7}));
    EXPECT_GT(c.S().teeth.getModel(0)->fn(), 0u);
    EXPECT_GT(c.S().teeth.getModel(1)->fn(), 0u);
    EXPECT_GT(c.S().gingiva.getModel(0)->fn(), 0u);
    EXPECT_TRUE(c.localOrigo()->visible.cV()) << "the local-origin step shows the cut teeth";
    EXPECT_EQ(c.localOrigo()->toothCombo->getItemCount(), 3);
    c.screenshot("separationCut");
}

} // namespace
