#include "app/shell/win1.h"

#include "common/frame/winAbout.h"
#include "common/frame/winSettings.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/support/fakeTools.h"
#include "tests/support/loopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

using RIR::PLATFORM::messageBoxRecord;
using roveze_test::loopbackServer;
using shell_test::choose;
using shell_test::click;
using shell_test::openCase;

namespace
{

// The case with its jobs recorded on the job thread instead of writing anything.
class jobRecordingCase : public orthoWorkSheet
{
public:
    // The jobs run so far, once there are count of them; what there is after a while otherwise.
    std::vector<JOB> jobsOnceThere(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(guard);
        ran.wait_for(lock, std::chrono::seconds(20), [this, count] { return jobs.size() >= count; });
        return jobs;
    }

protected:
    void runJob(JOB job) override
    {
        {
            std::lock_guard<std::mutex> lock(guard);
            jobs.push_back(job);
        }
        ran.notify_all();
        orthoWorkSheet::runJob(job);
    }

private:
    std::mutex guard;
    std::condition_variable ran;
    std::vector<JOB> jobs;
};

// The update address the window asks, for the life of the object.
struct updateServer
{
    explicit updateServer(const std::string& address) { winMainInterface::updateServerAddress = address; }
    ~updateServer() { winMainInterface::updateServerAddress.clear(); }
};

std::string httpAnswer(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

// Save tells what became of the case: saved, or not saved when its file cannot be written.
TEST(win1Commands, saveReportsWhetherTheCaseWasWritten)
{
    for (const bool writable : {true, false})
    {
        SCOPED_TRACE(writable ? "writable" : "no cases folder");
        openCase p(true);
        ASSERT_TRUE(p.opened);
        std::string data, cases;
        p.app.getSettings()->getZelvarFolderData(data);
        p.app.getSettings()->getOrthoFolderData(cases);
        const std::string root = data + "/" + cases;
        if (!writable)
        {
            // A file where the cases folder belongs: no case folder can be made in it.
            std::filesystem::remove_all(root);
            ASSERT_TRUE(roveze_test::writeBytes(root, "x"));
        }
        click(p.window.gItemSave);
        const std::vector<messageBoxRecord> boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, p.text(writable ? 11 : 59));
        EXPECT_EQ(boxes[0].caption, "Roveze");
        EXPECT_EQ(boxes[0].type, unsigned(RIR::PLATFORM::MB_OK | (writable ? RIR::PLATFORM::MB_ICONINFORMATION
                                                                            : RIR::PLATFORM::MB_ICONERROR)));
        EXPECT_EQ(std::filesystem::is_regular_file(p.sheet().buildOrthoCasePathFilenameFrom(
                      p.sheet().getWorkSheetFilename())),
                  writable);
    }
}

// Each export entry starts its own job; the entries that need the local origin start theirs once it is
// done.
TEST(win1Commands, eachExportEntryStartsItsJob)
{
    jobRecordingCase recording;
    openCase p(true, &recording);
    ASSERT_TRUE(p.opened);
    const orthoWorkSheet::JOB expected[] = {orthoWorkSheet::JOB_EXPORT_STL, orthoWorkSheet::JOB_SAVE,
                                            orthoWorkSheet::JOB_EXPORT_ORTHO_IPAD};
    for (int entry = 0; entry < 3; ++entry)
        choose(p.window.gButtongroupExport, entry);
    EXPECT_EQ(recording.jobsOnceThere(3), std::vector<orthoWorkSheet::JOB>(std::begin(expected), std::end(expected)));
    EXPECT_TRUE(shell_test::boxTexts().empty());
}

// The update check asks the configured server for the version document and tells its answer; without a
// server, or one that does not answer, it says that the server could not be reached.
TEST(win1Commands, theUpdateCheckTellsTheServersAnswer)
{
    roveze_test::environmentSetting noProxy("no_proxy", "127.0.0.1,localhost");
    openCase p(true);
    ASSERT_TRUE(p.opened);
    struct updateCase
    {
        const char* server; // "version", "closed" or "none"
        int version;
        std::vector<unsigned> texts;
        unsigned icon;
    };
    const updateCase cases[] = {
        {"version", 4314, {574}, RIR::PLATFORM::MB_ICONINFORMATION},
        {"version", 4315, {575, 576}, RIR::PLATFORM::MB_ICONINFORMATION},
        {"closed", 0, {577}, RIR::PLATFORM::MB_ICONERROR},
        {"none", 0, {577}, RIR::PLATFORM::MB_ICONERROR},
    };
    for (const updateCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.server) + " " + std::to_string(c.version));
        std::mutex guard;
        std::string request;
        loopbackServer server([&](int socketId) {
            const std::string asked = loopbackServer::readRequest(socketId);
            {
                std::lock_guard<std::mutex> lock(guard);
                request = asked;
            }
            loopbackServer::sendAll(socketId,
                                    httpAnswer("<settings version=\"" + std::to_string(c.version) + "\"/>"));
        });
        const std::string port = std::to_string(c.server == std::string("closed") ? loopbackServer::closedPort()
                                                                                  : server.port());
        updateServer address(c.server == std::string("none") ? "" : "http://127.0.0.1:" + port);
        click(p.window.gItemCheckUpdate);
        const std::vector<messageBoxRecord> boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        std::string expected;
        for (unsigned id : c.texts)
            expected += (expected.empty() ? "" : "\n") + p.text(id);
        EXPECT_EQ(boxes[0].text, expected);
        EXPECT_EQ(boxes[0].type, unsigned(RIR::PLATFORM::MB_OK | c.icon));
        std::lock_guard<std::mutex> lock(guard);
        EXPECT_EQ(request.rfind("GET /sw/Roveze/Win64/version.xml ", 0) == 0, c.server == std::string("version"))
            << request;
    }
}

// The about box and the settings dialog are the application's one dialog, each replacing the one before;
// the about box names the build, the settings dialog starts from the settings.
TEST(win1Commands, theDialogsReplaceOneAnother)
{
    openCase p(true);
    ASSERT_TRUE(p.opened);
    p.app.getSettings()->COLOR_BK0.setValue(RIR::CORE::color(1, 2, 3, 255));
    click(p.window.gItemAbout);
    auto* about = dynamic_cast<winAbout*>(p.app.dialogWindow);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->version, L"Build 2.914.246.4314");
    EXPECT_EQ(about->getParentHwnd(), p.window.getHWnd());
    click(p.window.gItemSettings);
    auto* settings = dynamic_cast<winSettings*>(p.app.dialogWindow);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->colorBk0.cV(), RIR::CORE::color(1, 2, 3, 255));
    EXPECT_EQ(settings->getParentHwnd(), p.window.getHWnd());
    click(p.window.gItemAbout);
    EXPECT_NE(dynamic_cast<winAbout*>(p.app.dialogWindow), nullptr);
    EXPECT_TRUE(shell_test::boxTexts().empty());
}

// Help opens the settings' help file with the desktop's opener, or says that there is none.
TEST(win1Commands, helpOpensTheHelpFileOrSaysItIsMissing)
{
    roveze_test::fakeTools tools({"xdg-open"});
    openCase p(true);
    ASSERT_TRUE(p.opened);
    const std::string help = p.folders.program.file("help.pdf");
    ASSERT_TRUE(roveze_test::writeBytes(help, "%PDF"));
    for (const bool present : {false, true})
    {
        SCOPED_TRACE(present ? "present" : "missing");
        p.app.getSettings()->HelpFilename.setValue(present ? help : p.folders.program.file("gone.pdf"));
        click(p.window.gItemHelp);
        EXPECT_EQ(shell_test::boxTexts(), present ? std::vector<std::string>{} : std::vector<std::string>{p.text(343)});
    }
    // The opener runs without being waited for.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (tools.arguments("xdg-open") != help + "\n" && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    EXPECT_EQ(tools.arguments("xdg-open"), help + "\n");
}

// In a set-up state the set-up is stored first; when that fails the case is not saved, and the set-up
// tools have told why.
TEST(win1Commands, saveInASetupStateStoresTheSetupFirst)
{
    struct storingTools : shell_test::recordingSetupTools
    {
        bool storeSetup() override
        {
            ++stores;
            return stored;
        }
        bool stored = true;
        int stores = 0;
    };
    for (const bool stored : {false, true})
    {
        SCOPED_TRACE(stored ? "stored" : "not stored");
        openCase p(true);
        ASSERT_TRUE(p.opened);
        storingTools tools;
        tools.stored = stored;
        p.window.setup.attach(&tools);
        p.enter(110);
        click(p.window.gItemSave);
        EXPECT_EQ(tools.stores, 1);
        EXPECT_EQ(shell_test::boxTexts(), stored ? std::vector<std::string>{p.text(11)} : std::vector<std::string>{});
        EXPECT_EQ(p.sheet().getWorkSheetFilename().empty(), !stored);
        p.enter(0);
        click(p.window.gItemSave);
        EXPECT_EQ(tools.stores, 1);
        p.window.setup.attach(&p.setupTools);
    }
}
