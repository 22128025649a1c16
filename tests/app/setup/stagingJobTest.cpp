#include "app/setup/stagingJob.h"
#include "engine/system/callBack.h"
#include "platform/fileSystem.h"
#include "platform/winTypes.h"
#include "tests/app/setup/setupFixtures.h"
#include "tests/app/setup/stagingJobFixture.h"

#include <gtest/gtest.h>


namespace
{

using namespace staging_test;

const toothStep::KIND TURN = toothStep::TURN, MOVE = toothStep::MOVE;

// Layer 1 moves tooth 1 within one stage; the pair (1, 2) is the case.
TEST(stagingJob, aPairWhoseItemsDifferStartsWithAnItemStageThatKeepsTheTeethWhereTheFirstLayerHasThem)
{
    struct itemPair
    {
        const char* name;
        bool attachmentAdded;
        std::vector<toothStep> turn;
        std::vector<std::int32_t> addedKinds;
        // The stage numbers of the pair's labels; the item stage's carry the prefix.
        std::vector<std::int32_t> labelNumbers;
        std::vector<bool> prefixes;
    };
    const itemPair pairs[] = {
        {"equal layers", false, {}, {0}, {2}, {false}},
        {"an attachment added", true, {}, {1, 0}, {2, 2}, {true, false}},
        {"a 3-stage pair with an attachment added", true, {{TURN, 2, 12.0f}}, {1, 2, 2, 0}, {2, 2, 3, 4},
         {true, false, false, false}},
        {"a 3-stage pair", false, {{TURN, 2, 12.0f}}, {2, 2, 0}, {2, 3, 4}, {false, false, false}},
    };
    for (const itemPair& pair : pairs)
    {
        SCOPED_TRACE(pair.name);
        stagedArch f(2, 2);
        f.arch.setLayer(1, 1, {{MOVE, 0, 0.2f}});
        f.arch.setLayer(2, 1, {{MOVE, 0, 0.2f}});
        f.arch.setLayer(2, 0, pair.turn);
        if (pair.attachmentAdded)
        {
            f.arch.working.layers.back().attachments.emplace_back();
            setup_test::place(f.arch.working.layers.back().attachments.back(), "a.am", 0, 0.0f);
        }
        f.arch.working.labels.emplace_back();
        std::vector<std::int32_t> numbers;
        std::vector<bool> prefixes;
        stagingJob job = f.job();
        job.labelEditor = [&](timeLineStage&, const std::list<label3dDescriptor>&, std::int32_t number,
                              bool withPrefix) {
            numbers.push_back(number);
            prefixes.push_back(withPrefix);
        };
        ASSERT_EQ(stageSetup(job), STAGING_DONE);
        // The first pair's one stage is numbered 1.
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(numbers[0], 1);
        EXPECT_EQ(std::vector<std::int32_t>(numbers.begin() + 1, numbers.end()), pair.labelNumbers);
        EXPECT_EQ(std::vector<bool>(prefixes.begin() + 1, prefixes.end()), pair.prefixes);
        const auto& stages = f.setup.timeLine.stages;
        ASSERT_EQ(stages.size(), 2 + pair.addedKinds.size());
        for (std::size_t r = 0; r < pair.addedKinds.size(); ++r)
        {
            const timeLineStage& stage = *stages[2 + r];
            EXPECT_EQ(stage.kind, pair.addedKinds[r]) << r;
            EXPECT_EQ(stage.layer, 2u);
            if (stage.kind == timeLineStage::ITEM_STAGE)
            {
                for (unsigned t = 0; t < 16; ++t)
                    EXPECT_EQ(stage.toothMatrices[t], f.arch.modifier.getLayer(1)->getToothMatrix(t)) << t;
            }
        }
        EXPECT_EQ(f.setup.timeLine.layerAttachments.size(), 3u);
        EXPECT_EQ(f.setup.timeLine.layerAttachments[2].size(), pair.attachmentAdded ? 1u : 0u);
    }
}

TEST(stagingJob, theItemNodesOfEveryLayerArePlacedAsTheItemIsDrawn)
{
    stagedArch f(2, 1);
    std::list<attachmentDescriptor>& attachments = f.arch.working.layers.back().attachments;
    attachments.emplace_back();
    setup_test::place(attachments.back(), "a.am", 1, 0.5f);
    attachments.back().bestFitMatrix.setTranslate(0.0f, 2.0f, 0.0f);
    ASSERT_EQ(stageSetup(f.job()), STAGING_DONE);
    const timeLineDescriptor& line = f.setup.timeLine;
    ASSERT_EQ(line.layerAttachments.size(), 2u);
    ASSERT_EQ(line.layerBrackets.size(), 2u);
    ASSERT_EQ(line.layerDerivedBrackets.size(), 2u);
    EXPECT_TRUE(line.layerAttachments[0].empty());
    ASSERT_EQ(line.layerAttachments[1].size(), 1u);
    const stageItemNode& node = *line.layerAttachments[1][0];
    EXPECT_EQ(node.toothPosition, 1u);
    const point3 p = point3(0, 0, 0) * node.matrix;
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_TRUE(line.layerBrackets[1].empty());
}

TEST(stagingJob, anArchWithoutACompleteSegmentationGetsAnEmptyTimeLine)
{
    stagedArch f(2, 1);
    f.arch.setLayer(1, 0, {{MOVE, 0, 1.0f}});
    f.setup.segmentation.gingiva.getModel(0)->clear();
    f.storeWorking();
    ASSERT_EQ(stageSetup(f.job()), STAGING_DONE);
    EXPECT_FALSE(f.setup.timeLine.isComputed());
    EXPECT_TRUE(f.setup.timeLine.stages.empty());
    EXPECT_EQ(f.setup.timeLine.layerAttachments.size(), 1u);
    EXPECT_TRUE(f.answered.empty());
}

// A progress reporter that takes the gum's work mesh away at its n-th step, so that no model can be
// written from then on.
class failingAt : public RIR::SYSTEM::callBack
{
public:
    failingAt(gIle& editor, int step) : editor(editor), step(step) {}
    bool incrementOf(float percent) override
    {
        if (--step == 0)
            editor.gingivaMesh = nullptr;
        return callBack::incrementOf(percent);
    }

private:
    gIle& editor;
    int step;
};

TEST(stagingJob, aModelThatCannotBeWrittenStopsTheStagingResetsTheTimeLineAndSaysSo)
{
    for (const int step : {1, 5, 7})
    {
        SCOPED_TRACE(step);
        threeLayers f;
        failingAt progress(f.arch.modifier.gingivaEditor, step);
        stagingJob job = f.job();
        job.progress = &progress;
        f.app.ownStates.setBusy(true);
        EXPECT_EQ(stageSetup(job), STAGING_WRITE_FAILED);
        EXPECT_TRUE(f.setup.timeLine.stages.empty());
        EXPECT_EQ(stageFilesIn(f.scratchFolder()), 0u);
        EXPECT_EQ(f.answered, std::vector<unsigned>{stagingJob::TEXT_WRITE_FAILED});
        EXPECT_FALSE(f.app.ownStates.busy.cV());
    }
}

TEST(stagingJob, changedLimitsGoBackToTheStoredSetUpAndTheCaseIsSavedOnYes)
{
    struct limitCase
    {
        bool changed;
        int answer;
        bool asked;
        int saves;
    };
    const limitCase cases[] = {
        {false, RIR::PLATFORM::IDYES, false, 0},
        {true, RIR::PLATFORM::IDNO, true, 0},
        {true, RIR::PLATFORM::IDYES, true, 1},
    };
    for (const limitCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.changed << " " << c.answer);
        stagedArch f(2, 2);
        f.storeWorking();
        f.answer = c.answer;
        if (c.changed)
            f.arch.working.layers.back().stageToothMovement[4] = 0.25f;
        ASSERT_EQ(stageSetup(f.job()), STAGING_DONE);
        EXPECT_EQ(f.answered, c.asked ? std::vector<unsigned>{stagingJob::TEXT_SAVE_CASE} : std::vector<unsigned>{});
        EXPECT_EQ(f.saves, c.saves);
        EXPECT_EQ(f.setup.virtualSetup.layers.back().stageToothMovement[4].cV(), c.changed ? 0.25f : 0.3f);
    }
}

} // namespace
