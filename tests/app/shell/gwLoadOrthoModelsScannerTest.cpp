#include "app/shell/gwLoadOrthoModels.h"

#include "engine/system/textEncoding.h"
#include "platform/fileSystem.h"
#include "platform/messageBox.h"
#include "platform/processes.h"
#include "platform/registry.h"
#include "tests/support/environmentSetting.h"
#include "tests/support/panelHost.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using RIR::PLATFORM::processEntry;

namespace
{

const char* const SCANNER_KEY = "Software\\Korvalis\\Zelvar Nembra\\Path";

// The stand-in program built beside the test programs.
std::string standIn()
{
    const std::string exe = RIR::PLATFORM::executablePath();
    return exe.substr(0, exe.rfind('/')) + "/scannerStandIn";
}

bool copyProgram(const std::string& to)
{
    std::error_code failed;
    fs::create_directories(fs::path(to).parent_path(), failed);
    return fs::copy_file(standIn(), to, fs::copy_options::overwrite_existing, failed) && !failed;
}

bool listed(int id, const std::string& name)
{
    std::vector<processEntry> all;
    RIR::PLATFORM::listProcesses(all);
    for (const processEntry& p : all)
        if (p.id == id && p.name == name)
            return true;
    return false;
}

// The stand-in running under a file of that name until the object goes.
class runningStandIn
{
public:
    runningStandIn(const std::string& folder, const std::string& name)
    {
        const std::string path = folder + "/" + name;
        if (!copyProgram(path) || !RIR::PLATFORM::startProcess(path, {path, "--wait"}, "", id))
            return;
        // The list shows the program once its start is through.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!(running = listed(id, name)) && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
    }
    ~runningStandIn()
    {
        if (id <= 0)
            return;
        RIR::PLATFORM::endProcess(id);
        int code = 0;
        RIR::PLATFORM::waitProcess(id, 0xFFFFFFFFu, code);
    }
    int id = 0;
    bool running = false;
};

// The file's contents once it exists (the stand-in renames it into place whole); empty when it does not
// appear within the time a start can take.
std::string recordOnceWritten(const std::string& path)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(path) && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    return roveze_test::readBytes(path);
}

std::string utf8(const std::wstring& text)
{
    std::string out;
    RIR::GUI::convertUnicodeToUtf8(text, out);
    return out;
}

} // namespace

// The scanner program starts once, from its own folder and without a shell, told which program started
// it; a program of the same name running already, or no program at the registered path, is told in a box
// instead. Process names are compared as the scanner's own system shows them: exactly.
TEST(gwLoadOrthoModelsScanner, startsTheRegisteredProgramUnlessItRunsOrIsMissing)
{
    enum REGISTERED
    {
        NO_VALUE,
        MISSING_FILE,
        NOT_A_PROGRAM,
        PROGRAM,
    };
    struct scannerCase
    {
        const char* running; // the file name of a program running meanwhile, or null
        REGISTERED registered;
        unsigned message; // 0: no box
        bool started;
    };
    const scannerCase cases[] = {
        {"Nembra.exe", PROGRAM, 1204, false},
        {"nembra.exe", PROGRAM, 0, true},
        {"Nembra.exe.old", PROGRAM, 0, true},
        {nullptr, NO_VALUE, 411, false},
        {nullptr, MISSING_FILE, 411, false},
        // A file that cannot be run: the failure named with the file, the host window left as it is.
        {nullptr, NOT_A_PROGRAM, 1265, false},
    };
    roveze_test::environmentSetting quiet{"ROVEZE_NONINTERACTIVE", "1"};
    for (const scannerCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.running ? c.running : "nothing running") + ", registered " +
                     std::to_string(int(c.registered)));
        roveze_test::tempFolder folder;
        roveze_test::environmentSetting configuration{"XDG_CONFIG_HOME", folder.file("config").c_str()};
        roveze_test::environmentSetting record{"ROVEZE_STAND_IN_RECORD", folder.file("record.txt").c_str()};
        // A blank in the folder: the path must reach the program as one word.
        const std::string scanner = folder.file("Zelvar Nembra/NembraScan.exe");
        ASSERT_TRUE(copyProgram(scanner));
        const std::string notProgram = folder.file("Zelvar Nembra/Nembra.txt");
        ASSERT_TRUE(roveze_test::writeBytes(notProgram, "not a program"));
        const std::string registered = c.registered == PROGRAM         ? scanner
                                       : c.registered == NOT_A_PROGRAM ? notProgram
                                                                       : folder.file("gone/Nembra.exe");
        ASSERT_TRUE(c.registered == NO_VALUE ||
                    RIR::PLATFORM::registrySetString(RIR::PLATFORM::registryHive::LOCAL_MACHINE, SCANNER_KEY, "",
                                                     registered));
        std::unique_ptr<runningStandIn> other;
        if (c.running)
        {
            other.reset(new runningStandIn(folder.file("running"), c.running));
            ASSERT_TRUE(other->running);
        }

        roveze_test::panelHost host(800, 600);
        gwLoadOrthoModels* step = new gwLoadOrthoModels(&host.harness.win);
        step->appInterface = &host.app;
        ASSERT_EQ(host.gui().addWidget("gwLoadOrthoModels", step), step);
        RIR::PLATFORM::takeRecordedMessageBoxes();
        step->launchScannerProgram();

        const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
        if (c.message != 0)
        {
            ASSERT_EQ(boxes.size(), 1u);
            const bool failed = c.registered == NOT_A_PROGRAM;
            EXPECT_FALSE(host.app.getTranslation(c.message).empty());
            EXPECT_EQ(boxes[0].text, utf8(host.app.getTranslation(c.message)) + (failed ? notProgram : ""));
            EXPECT_EQ(boxes[0].caption, utf8(host.app.getCaption()));
            EXPECT_EQ(boxes[0].type, unsigned(RIR::PLATFORM::MB_OK | (failed ? RIR::PLATFORM::MB_ICONERROR
                                                                             : RIR::PLATFORM::MB_ICONINFORMATION)));
        }
        else
        {
            EXPECT_TRUE(boxes.empty());
        }
        // The host window makes room for the scanner program only once it has been started.
        EXPECT_EQ(host.harness.win.getWindowShowMode() == RIR::SYSTEM::WINDOW_SHOW_MINIMIZED, c.started);
        if (c.started)
        {
            EXPECT_EQ(recordOnceWritten(folder.file("record.txt")),
                      scanner + "\nRoveze.exe\ncwd=" + folder.file("Zelvar Nembra") + "\n");
        }
        else
        {
            EXPECT_FALSE(fs::exists(folder.file("record.txt")));
        }
        host.harness.win.setWindowShowMode(RIR::SYSTEM::WINDOW_SHOW_NORMAL);
    }
}
