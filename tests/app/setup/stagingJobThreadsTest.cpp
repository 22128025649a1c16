#include "app/setup/stagingJob.h"
#include "engine/system/delegate.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"
#include "platform/messageBox.h"
#include "tests/app/setup/stagingJobFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using namespace staging_test;

// The staging job on a worker as the time-line window runs it: the save question is shown by the main
// loop while the worker waits, and the worker is waited for before it is deleted.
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
    while (RIR::PLATFORM::waitForSingleObject(thread->getHandleThread(), 0) != RIR::PLATFORM::WAIT_OBJECT_0)
    {
        f.app.runPostedJobs();
        std::this_thread::yield();
    }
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

} // namespace
