// The set-up's export worker: one job at a time with "BUSY" raised, the previous worker waited for
// before it is replaced or the set-up goes.
#include "app/setup/gSetup.h"
#include "app/shell/applicationStateManager.h"
#include "common/frame/applicationInterface.h"
#include "engine/system/delegate.h"
#include "tests/support/stepSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace
{

// A job that says it started, then holds its worker until it is let go, then ends as every export
// job ends.
struct heldJob
{
    void run()
    {
        started.raise();
        release.reaches(1);
        finished = true;
        if (setup)
            setup->endExportJob();
    }
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> delegate()
    {
        return RIR::SYSTEM::makeSharedDelegate<&heldJob::run>(this);
    }

    gSetup* setup = nullptr;
    roveze_test::stepSignal started;
    roveze_test::stepSignal release;
    std::atomic<bool> finished{false};
};

struct setupWithStates
{
    setupWithStates()
    {
        states.owner = &app;
        app.stateManager = &states;
        setup->setApplication(&app);
    }
    ~setupWithStates() { app.stateManager = nullptr; }

    applicationInterface app{"", L"Roveze"};
    applicationStateManager states;
    std::unique_ptr<gSetup> setup{new gSetup()};
};

// Raised at each change of the field it listens to.
struct changeSignal
{
    void changed() { signal.raise(); }
    roveze_test::stepSignal signal;
};

// Lets the job go once it has started, from a thread of its own, while the main thread waits.
std::thread releaseWhenStarted(heldJob& job)
{
    return std::thread([&job] {
        job.started.reaches(1);
        job.release.raise();
    });
}

} // namespace

TEST(gSetupWorker, aJobRunsWithBusyRaisedAndEndsWithProgress100AndBusyCleared)
{
    setupWithStates s;
    heldJob job;
    job.setup = s.setup.get();
    s.states.progress.setValue(0.0f);
    ASSERT_TRUE(s.setup->startExportJob(job.delegate()));
    ASSERT_TRUE(job.started.reaches(1));
    EXPECT_TRUE(s.states.busy.cV());
    job.release.raise();
    s.setup->waitForExportJob();
    EXPECT_TRUE(job.finished);
    EXPECT_FALSE(s.states.busy.cV());
    EXPECT_FLOAT_EQ(s.states.progress.value.cV(), 100.0f);
}

TEST(gSetupWorker, aNewJobWaitsForThePreviousWorkerBeforeReplacingIt)
{
    setupWithStates s;
    heldJob first, second;
    second.release.raise();
    ASSERT_TRUE(s.setup->startExportJob(first.delegate()));
    ASSERT_TRUE(first.started.reaches(1));
    // The second start raises "BUSY" again before anything else; from then on the first job is held a
    // while longer, in which the second must not start.
    s.states.setBusy(false);
    changeSignal secondStarting;
    auto onBusy = RIR::SYSTEM::makeSharedDelegate<&changeSignal::changed>(&secondStarting);
    s.states.busy.registerEventOnChangeValue(onBusy);
    bool secondRanBesideFirst = false;
    std::thread letGo([&] {
        secondStarting.signal.reaches(1);
        secondRanBesideFirst = !second.started.staysBelow(1, 200);
        first.release.raise();
    });
    ASSERT_TRUE(s.setup->startExportJob(second.delegate()));
    EXPECT_TRUE(first.finished);
    s.setup->waitForExportJob();
    letGo.join();
    s.states.busy.removeEventOnChangeValue(onBusy);
    EXPECT_FALSE(secondRanBesideFirst);
    EXPECT_TRUE(second.finished);
}

TEST(gSetupWorker, theSetUpWaitsForARunningJobBeforeItGoes)
{
    setupWithStates s;
    heldJob job;
    job.setup = s.setup.get();
    ASSERT_TRUE(s.setup->startExportJob(job.delegate()));
    std::thread letGo = releaseWhenStarted(job);
    s.setup.reset();
    EXPECT_TRUE(job.finished);
    letGo.join();
}
