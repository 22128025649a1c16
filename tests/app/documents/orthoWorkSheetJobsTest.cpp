#include "app/documents/orthoWorkSheet.h"

#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace
{

using namespace RIR::PLATFORM;

// A case whose job body notes whether the parent window was disabled, gives it back and reports its end.
class fixtureJobCase : public orthoWorkSheet
{
public:
    // Until count jobs have ended.
    void waitForJobs(int count)
    {
        std::unique_lock<std::mutex> hold(lock);
        ended.wait(hold, [&] { return finished >= count; });
    }
    std::vector<JOB> jobs;
    std::vector<bool> disabledWhileRunning;
    int running = 0;
    int mostAtOnce = 0;

protected:
    void runJob(JOB job) override
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            mostAtOnce = std::max(mostAtOnce, ++running);
            jobs.push_back(job);
            disabledWhileRunning.push_back(!isWindowEnabled(getParentHwnd()));
        }
        enableWindow(getParentHwnd(), true);
        std::lock_guard<std::mutex> hold(lock);
        --running;
        ++finished;
        ended.notify_all();
    }

private:
    std::mutex lock;
    std::condition_variable ended;
    int finished = 0;
};

class orthoWorkSheetJobs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!isVideoAvailable())
            GTEST_SKIP() << "no display";
        WNDCLASS c;
        c.procedure = defWindowProc;
        c.instance = getModuleHandle();
        c.className = "ORTHOJOBTEST";
        registerClass(c);
        // Hidden: only its input-disabled flag is looked at.
        parent = createWindow(0, c.className, "jobs", WS_CAPTION, 0, 0, 100, 80);
        ASSERT_NE(parent, nullptr);
        sheet.setParentHwnd(parent);
    }
    void TearDown() override
    {
        if (parent)
            destroyWindow(parent);
    }
    HWND parent = nullptr;
    fixtureJobCase sheet;
};

TEST_F(orthoWorkSheetJobs, theParentWindowIsDisabledWhileAJobRuns)
{
    sheet.startSaveJob();
    sheet.waitForJobs(1);
    EXPECT_EQ(sheet.jobs, std::vector<orthoWorkSheet::JOB>{orthoWorkSheet::JOB_SAVE});
    EXPECT_EQ(sheet.disabledWhileRunning, std::vector<bool>{true});
    EXPECT_TRUE(isWindowEnabled(parent));
}

// Each start releases the previous job's thread once that job has ended; the jobs never overlap.
TEST_F(orthoWorkSheetJobs, eachStartReleasesThePreviousJob)
{
    sheet.startExportStlJob();
    sheet.startExportOrthoIpadJob();
    sheet.waitForJobs(2);
    sheet.startSaveJob();
    sheet.waitForJobs(3);
    EXPECT_EQ(sheet.jobs, (std::vector<orthoWorkSheet::JOB>{orthoWorkSheet::JOB_EXPORT_STL,
                                                            orthoWorkSheet::JOB_EXPORT_ORTHO_IPAD,
                                                            orthoWorkSheet::JOB_SAVE}));
    EXPECT_EQ(sheet.disabledWhileRunning, std::vector<bool>(3, true));
    EXPECT_EQ(sheet.mostAtOnce, 1);
    EXPECT_TRUE(isWindowEnabled(parent));
}

// The plain case writes no documents: its jobs only give the window back.
TEST_F(orthoWorkSheetJobs, theCasesOwnJobsGiveTheWindowBack)
{
    {
        orthoWorkSheet plain;
        plain.setParentHwnd(parent);
        plain.startExportStlJob();
        plain.startSaveJob();
        plain.startExportOrthoIpadJob();
        // The case's end waits for its last job.
    }
    EXPECT_TRUE(isWindowEnabled(parent));
}

} // namespace
