#include "app/documents/orthoWorkSheet.h"

#include "app/documents/orthoIpadFile.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"
#include "tests/app/documents/documentsFixtures.h"
#include "tests/support/languageTables.h"
#include "tests/support/fakeTools.h"
#include "tests/support/stepSignal.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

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

// Without an application the documents' jobs write nothing; every job gives the window back.
TEST_F(orthoWorkSheetJobs, theCasesOwnJobsGiveTheWindowBack)
{
    roveze_test::fakeTools tools({"zenity"});
    tools.answer("zenity", "", 1);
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

// A case whose jobs tell when they have ended.
class signallingCase : public orthoWorkSheet
{
public:
    roveze_test::stepSignal ended;

protected:
    void runJob(JOB job) override
    {
        orthoWorkSheet::runJob(job);
        ended.raise();
    }
};

using namespace documents_test;

enum CHOOSER
{
    NO_CHOOSER,
    CANCELLED,
    CHOSEN,
};

class orthoWorkSheetJobsWithFiles : public orthoWorkSheetJobs
{
protected:
    void SetUp() override
    {
        orthoWorkSheetJobs::SetUp();
        documents.setApplication(&c.app);
        documents.setParentHwnd(parent);
        fillCase(documents, 0);
        fs::create_directories(c.dir.path() + "/out");
    }
    // Runs the job to its end while this thread, the main thread, answers what the job hands it;
    // the boxes shown meanwhile.
    std::vector<messageBoxRecord> run(orthoWorkSheet::JOB job)
    {
        const int before = documents.ended.get();
        if (job == orthoWorkSheet::JOB_SAVE)
            documents.startSaveJob();
        else
            documents.startExportOrthoIpadJob();
        while (documents.ended.get() == before)
        {
            c.app.runPostedJobs();
            std::this_thread::yield();
        }
        return postedBoxes(c.app);
    }
    std::string text(unsigned id) const { return translationText(c.app, id); }

    caseRoot c;
    signallingCase documents;
};

const unsigned NOTICE = MB_OK | MB_ICONINFORMATION;
const unsigned QUESTION = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

// Every way through both jobs ends with the parent window enabled and the message of that way:
// no chooser is told, a cancel says nothing, a written file is named, a file that cannot be written
// is reported and not there.
TEST_F(orthoWorkSheetJobsWithFiles, everyPathOfTheDocumentJobsGivesTheWindowBack)
{
    struct row
    {
        const char* what;
        orthoWorkSheet::JOB job;
        CHOOSER chooser;
        const char* chosen;
        unsigned teeth;
        int answer;
        std::vector<unsigned> messages;
        std::size_t members; // of the written archive; 0 for none
    };
    const orthoWorkSheet::JOB SAVE = orthoWorkSheet::JOB_SAVE, TABLET = orthoWorkSheet::JOB_EXPORT_ORTHO_IPAD;
    const row rows[] = {
        {"save without a chooser", SAVE, NO_CHOOSER, "", 0, 0, {orthoWorkSheet::MESSAGE_NO_FILE_CHOOSER}, 0},
        {"save cancelled", SAVE, CANCELLED, "", 0, 0, {}, 0},
        {"save", SAVE, CHOSEN, "out/Rossi.ortho", 0, 0, {10}, 4},
        {"save with the set-up", SAVE, CHOSEN, "out/Rossi.ortho", 1, IDYES, {499, 10}, 7},
        {"save without the set-up", SAVE, CHOSEN, "out/Rossi.ortho", 1, IDNO, {499, 10}, 4},
        {"save into a missing folder", SAVE, CHOSEN, "missing/Rossi.ortho", 0, 0, {59}, 0},
        {"tablet file without a chooser", TABLET, NO_CHOOSER, "", 0, 0, {orthoWorkSheet::MESSAGE_NO_FILE_CHOOSER}, 0},
        {"tablet file cancelled", TABLET, CANCELLED, "", 0, 0, {}, 0},
        {"tablet file", TABLET, CHOSEN, "out/Rossi.orthoipad", 1, 0, {10}, 0},
        {"tablet file into a missing folder", TABLET, CHOSEN, "missing/Rossi.orthoipad", 0, 0, {59}, 0},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        fillCase(documents, r.teeth);
        const std::string target = c.dir.file(r.chosen);
        if (*r.chosen)
            fs::remove(target);
        roveze_test::fakeTools tools({"zenity"});
        tools.answer("zenity", target + "\n", r.chooser == CANCELLED ? 1 : 0);
        roveze_test::tempFolder empty;
        std::unique_ptr<roveze_test::environmentSetting> noChooser;
        if (r.chooser == NO_CHOOSER)
            noChooser.reset(new roveze_test::environmentSetting("PATH", empty.path().c_str()));
        if (r.answer)
            queueMessageBoxAnswers({r.answer});

        const std::vector<messageBoxRecord> boxes = run(r.job);
        EXPECT_TRUE(isWindowEnabled(parent));
        ASSERT_EQ(boxes.size(), r.messages.size());
        for (std::size_t i = 0; i < boxes.size(); ++i)
        {
            const unsigned id = r.messages[i];
            EXPECT_EQ(boxes[i].text, text(id) + (id == 10 ? target : std::string())) << id;
            EXPECT_EQ(boxes[i].type, id == 499 ? QUESTION : NOTICE) << id;
        }
        const bool written = !r.messages.empty() && r.messages.back() == 10;
        EXPECT_EQ(*r.chosen && fs::exists(target), written);
        EXPECT_FALSE(fs::exists(c.dir.file("missing")));
        if (r.chooser == NO_CHOOSER)
            continue;
        const bool archive = r.job == SAVE;
        EXPECT_NE(tools.arguments("zenity").find(archive ? "--filename=Rossi_Anna_Bianchi_2013_04_07.ortho\n"
                                                         : "--filename=Rossi_Anna_Bianchi_2013_04_07.orthoipad\n"),
                  std::string::npos);
        if (archive && written)
        {
            bool ended0 = false;
            const std::string names = roveze_test::commandOutput("zipinfo -1 '" + target + "'", &ended0);
            EXPECT_TRUE(ended0);
            EXPECT_EQ(std::size_t(std::count(names.begin(), names.end(), '\n')), r.members);
        }
        else if (written)
        {
            const std::string bytes = roveze_test::readBytes(target);
            orthoIpadFile::record read;
            EXPECT_TRUE(orthoIpadFile::readTabletFile(std::vector<char>(bytes.begin(), bytes.end()), read));
            EXPECT_EQ(read.models[1].triangles.size(), 120u);
        }
    }
    clearMessageBoxAnswers();
}

// The open dialog opens an archive or a tablet file by its extension in any letter case, and nothing
// for another one; no chooser is told.
TEST_F(orthoWorkSheetJobsWithFiles, theOpenDialogOpensByTheExtension)
{
    ASSERT_TRUE(documents.writeOrthoFile(c.dir.file("out/a.Ortho"), false));
    ASSERT_TRUE(documents.writeOrthoIpadFile(c.dir.file("out/a.ORTHOIPAD")));
    ASSERT_TRUE(roveze_test::writeBytes(c.dir.file("out/a.orthox"), roveze_test::readBytes(c.dir.file("out/a.Ortho"))));
    struct row
    {
        const char* what;
        CHOOSER chooser;
        const char* chosen;
        unsigned answer;
    };
    const row rows[] = {
        {"an archive", CHOSEN, "out/a.Ortho", 60},
        {"a tablet file", CHOSEN, "out/a.ORTHOIPAD", 60},
        {"another extension", CHOSEN, "out/a.orthox", 0},
        {"cancelled", CANCELLED, "", 0},
        {"no chooser", NO_CHOOSER, "", orthoWorkSheet::MESSAGE_NO_FILE_CHOOSER},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        roveze_test::fakeTools tools({"zenity"});
        tools.answer("zenity", c.dir.file(r.chosen) + "\n", r.chooser == CANCELLED ? 1 : 0);
        roveze_test::tempFolder empty;
        std::unique_ptr<roveze_test::environmentSetting> noChooser;
        if (r.chooser == NO_CHOOSER)
            noChooser.reset(new roveze_test::environmentSetting("PATH", empty.path().c_str()));
        orthoWorkSheet opened;
        opened.setApplication(&c.app);
        opened.setParentHwnd(parent);
        std::string path = "untouched";
        EXPECT_EQ(opened.openCaseDialog(path, 1098), r.answer);
        EXPECT_EQ(path, r.chooser == CHOSEN ? c.dir.file(r.chosen) : "untouched");
        EXPECT_EQ(opened.getMesh(1)->fn(), r.answer == 60 ? 120u : 0u);
        EXPECT_TRUE(isWindowEnabled(parent));
        const std::vector<messageBoxRecord> boxes = postedBoxes(c.app);
        ASSERT_EQ(boxes.size(), r.answer ? 1u : 0u);
        if (r.answer)
        {
            EXPECT_EQ(boxes[0].text, text(r.answer));
        }
    }
}

// The documents' messages have a text in every language table.
TEST(caseDocumentTexts, standInEveryLanguageTable)
{
    roveze_test::expectTextsInEveryLanguageTable({3u, 10u, 59u, 60u, 173u, 405u, 499u, 1205u});
}

} // namespace
