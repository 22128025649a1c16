#include "app/setup/stagingJob.h"
#include "engine/system/delegate.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"
#include "platform/messageBox.h"
#include "tests/app/setup/stagingJobFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace staging_test;

// The staging job on a worker as the time-line window runs it: the save question is shown by the main
// loop while the worker waits, and the worker is waited for before it is deleted.
const toothStep::KIND TURN = toothStep::TURN, MOVE = toothStep::MOVE;

struct stagingWorker
{
    stagingJob job;
    STAGING_RESULT result = STAGING_NOTHING_TO_STAGE;

    void run() { result = stageSetup(job); }
};

TEST(stagingJobThreads, theWorkerStagesWhileTheMainThreadAnswersTheSaveQuestion)
{
    stagedArch f(2, 2);
    f.arch.setLayer(1, 0, {{toothStep::MOVE, 0, 0.5f}});
    f.arch.setLayer(2, 0, {{toothStep::MOVE, 0, 0.5f}, {toothStep::TURN, 2, 8.0f}});
    f.storeWorking();
    f.arch.working.layers.back().stageToothMovement[2] = 4.0f;
    stagingWorker worker;
    worker.job = f.job();
    worker.job.answerer = [&f](unsigned text, unsigned type) { return f.app.askMessageBox(text, type); };
    RIR::PLATFORM::takeRecordedMessageBoxes();
    RIR::PLATFORM::queueMessageBoxAnswers({RIR::PLATFORM::IDNO});

    RIR::SYSTEM::thread* thread =
        new RIR::SYSTEM::thread(RIR::SYSTEM::makeSharedDelegate<&stagingWorker::run>(&worker), true);
    ASSERT_TRUE(thread->resume());
    // Between its looks at the posted jobs this thread waits on the worker's end, a millisecond at most.
    while (RIR::PLATFORM::waitForSingleObject(thread->getHandleThread(), 1) != RIR::PLATFORM::WAIT_OBJECT_0)
        f.app.runPostedJobs();
    delete thread;

    EXPECT_EQ(worker.result, STAGING_DONE);
    // 1 base stage, 2 stages to layer 1, 2 stages of 4 degrees to layer 2.
    EXPECT_EQ(f.setup.timeLine.stages.size(), 5u);
    EXPECT_EQ(f.saves, 0);
    const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, unsigned(RIR::PLATFORM::MB_YESNO | RIR::PLATFORM::MB_ICONQUESTION |
                                      RIR::PLATFORM::MB_DEFBUTTON2));
    EXPECT_EQ(f.setup.virtualSetup.layers.back().stageToothMovement[2].cV(), 4.0f);
}

// The three layers with the gum prepared by its editor: the plug-in deforms the free gum vertices, the fixed
// ones never move and the bound ones move with their tooth.
TEST(stagingJobThreads, eachLayerPairGetsItsStagesInOrderEachWithAWrittenModelThatTheResetDeletes)
{
    threeLayers f(true);
    ASSERT_TRUE(f.arch.modifier.gingivaEditor.surface != nullptr);
    const auto& fixed = f.arch.modifier.gingivaEditor.surface->fixedVertices;
    ASSERT_FALSE(fixed.empty());
    std::size_t freeMoved = 0;
    std::vector<std::int32_t> numbers;
    std::vector<bool> prefixes;
    stagingJob job = f.job();
    job.labelEditor = [&](timeLineStage&, const std::list<label3dDescriptor>& labels, std::int32_t number,
                          bool withPrefix) {
        EXPECT_EQ(labels.size(), 1u);
        numbers.push_back(number);
        prefixes.push_back(withPrefix);
    };
    ASSERT_EQ(stageSetup(job), STAGING_DONE);

    const std::vector<std::unique_ptr<timeLineStage>>& stages = f.setup.timeLine.stages;
    struct record
    {
        std::int32_t kind;
        std::uint64_t layer;
        std::wstring caption;
    };
    const std::wstring lower = f.app.getTranslation(virtualSetupModifier::TEXT_LOWER_ARCH);
    const record expected[] = {{0, 0, lower}, {2, 1, L""}, {2, 1, L""}, {2, 1, L""}, {0, 1, L"L1"},
                               {2, 2, L""},   {2, 2, L""}, {0, 2, L"L2"}, {0, 3, L"L3"}};
    ASSERT_EQ(stages.size(), sizeof(expected) / sizeof(expected[0]));
    const std::string folder = f.scratchFolder();
    for (std::size_t r = 0; r < stages.size(); ++r)
    {
        SCOPED_TRACE(r);
        const timeLineStage& stage = *stages[r];
        EXPECT_EQ(stage.kind, expected[r].kind);
        EXPECT_EQ(stage.layer, expected[r].layer);
        EXPECT_EQ(stage.caption, expected[r].caption);
        EXPECT_EQ(stage.modelFile.compare(0, folder.size() + 5, folder + "/tlm_"), 0) << stage.modelFile;
        // The model is the gum: fixed vertices stay bit for bit, bound ones follow their tooth.
        RIR::MESH::EDITING::editMeshNode model;
        ASSERT_TRUE(model.readEm2FromFile(stage.modelFile, nullptr));
        ASSERT_EQ(model.vn(), f.gum.vn());
        for (const unsigned v : fixed)
        {
            float x = 0, y = 0, z = 0, gx = 0, gy = 0, gz = 0;
            model.getvPos(v, x, y, z);
            f.gum.getvPos(v, gx, gy, gz);
            ASSERT_TRUE(sameBits(x, gx) && sameBits(y, gy) && sameBits(z, gz)) << v;
        }
        for (unsigned t = 0; t < gIle::TOOTH_COUNT; ++t)
            for (const gIle::binding& b : f.arch.modifier.gingivaEditor.bindings[t])
            {
                float x = 0, y = 0, z = 0;
                model.getvPos(b.vertex, x, y, z);
                const point3 moved = b.reference * stage.toothMatrices[t];
                ASSERT_NEAR(x, moved.x, 1e-4f) << b.vertex;
                ASSERT_NEAR(y, moved.y, 1e-4f) << b.vertex;
                ASSERT_NEAR(z, moved.z, 1e-4f) << b.vertex;
            }
        for (unsigned v = 0; v < model.vn(); ++v)
        {
            float x = 0, y = 0, z = 0, gx = 0, gy = 0, gz = 0;
            model.getvPos(v, x, y, z);
            f.gum.getvPos(v, gx, gy, gz);
            if (f.carrier(v) == gIle::TOOTH_COUNT && (x != gx || y != gy || z != gz))
                ++freeMoved;
        }
        // Positions without a crown keep the identity.
        EXPECT_EQ(stage.toothMatrices[5], matrix4::IDENTITY());
    }
    // A pair's last stage places the teeth as its target layer does.
    EXPECT_NEAR((point3(0, 0, 0) * stages[4]->toothMatrices[0]).x,
                (point3(0, 0, 0) * f.arch.modifier.getLayer(1)->getToothMatrix(0)).x, 1e-5f);
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(prefixes, std::vector<bool>(8, false));
    EXPECT_EQ(f.arch.modifier.currentLayer, 3u);
    EXPECT_EQ(stageFilesIn(folder), stages.size());
    EXPECT_TRUE(f.answered.empty());
    EXPECT_GT(freeMoved, 0u);

    f.setup.timeLine.reset();
    EXPECT_FALSE(f.setup.timeLine.isComputed());
    EXPECT_EQ(stageFilesIn(folder), 0u);
}

} // namespace
