// The program's main window in a test: the program's application over a program folder of the test's
// own (the language tables and the patient-database module of the build linked into it), the user's
// data, scratch and registry folders of the test's own, and the window run one loop pass at a time,
// each finished frame (the GUI included) captured by the window's own snapshot. The set-up tools are a
// recording stand-in, so that a test sees what the window asks of them.
#pragma once

#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gSetup.h"
#include "app/shell/application.h"
#include "app/shell/win1.h"
#include "common/frame/programFolder.h"
#include "engine/gui/guiController.h"
#include "engine/renderer/renderingContext.h"
#include "platform/fileSystem.h"
#include "platform/messageBox.h"
#include "platform/processes.h"
#include "tests/support/environmentSetting.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/tempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace shell_test
{

// The set-up tools as the main window sees them, counting each call.
class recordingSetupTools : public setupToolset
{
public:
    void setApplication(applicationInterface* app) override { application = app; }
    bool init(RIR::GUI::guiController* gui, RIR::GUI::panel* mainPanel, std::vector<gWinInterface*>& steps,
              RIR::CAM::trackballNode* trackball, RIR::GUI::tab* tabs) override
    {
        ++inits;
        initGui = gui;
        initPanel = mainPanel;
        initSteps = steps;
        initTrackball = trackball;
        initTabs = tabs;
        return true;
    }
    void onNew() override { ++news; }
    void setGuiLanguage() override { ++languages; }
    void refreshLayerCombos() override { ++layerRefreshes; }
    int getSelectedLayer0() const override { return -1; }
    int getSelectedLayer1() const override { return -1; }
    void registerStateVariables() override { ++ruleBuilds; }
    void resizeToolbar() override { ++resizes; }
    void fillLayerComboboxes() override { ++layerFills; }

    applicationInterface* application = nullptr;
    int inits = 0, news = 0, languages = 0, layerRefreshes = 0, ruleBuilds = 0, resizes = 0, layerFills = 0;
    RIR::GUI::guiController* initGui = nullptr;
    RIR::GUI::panel* initPanel = nullptr;
    std::vector<gWinInterface*> initSteps;
    RIR::CAM::trackballNode* initTrackball = nullptr;
    RIR::GUI::tab* initTabs = nullptr;
};

// A program folder, data home, scratch parent and configuration home of the test's own.
struct programFolders
{
    programFolders()
    {
        const std::string exe = RIR::PLATFORM::executablePath();
        const std::string built = exe.substr(0, exe.rfind('/'));
        mkdir(program.file("config").c_str(), 0755);
        for (const char* language : {"en", "it", "es"})
        {
            const std::string table = std::string("config/") + language + ".xml";
            linked &= symlink((built + "/" + table).c_str(), program.file(table).c_str()) == 0;
        }
        linked &= symlink((built + "/db.so").c_str(), program.file("db.so").c_str()) == 0;
        setProgramFolder(program.path());
        RIR::PLATFORM::clearMessageBoxAnswers();
        RIR::PLATFORM::takeRecordedMessageBoxes();
    }
    ~programFolders()
    {
        setProgramFolder("");
        RIR::PLATFORM::clearMessageBoxAnswers();
    }

    roveze_test::tempFolder program, data, temp, config;
    roveze_test::environmentSetting dataHome{"XDG_DATA_HOME", data.path().c_str()};
    roveze_test::environmentSetting tmpdir{"TMPDIR", temp.path().c_str()};
    roveze_test::environmentSetting configHome{"XDG_CONFIG_HOME", config.path().c_str()};
    bool linked = true;
};

// The program's application, its main loop run one pass at a time; a case of the test's may stand in
// for the application's own.
class programLoop : public application
{
public:
    explicit programLoop(const std::wstring& caption) : application("", caption) {}
    bool pass() { return runPass(false); }
    workSheet* getWorkSheet() override { return replacement ? replacement : application::getWorkSheet(); }
    orthoWorkSheet* replacement = nullptr;
};

// The main window with ticks only from the test and each frame captured when asked.
class testedMainWindow : public roveze_test::steppedWindow<win1>
{
public:
    testedMainWindow(const std::string& argument, bool titleFromCaption, const std::string& descriptor = "gui.zui")
        : steppedWindow(argument, titleFromCaption)
    {
        guiDescriptor = descriptor;
    }
    bool init() override { return initialised = win1::init(); }
    void draw() override
    {
        RIR::SYSTEM::winMain::draw();
        renderGuiAndCapture();
    }
    int width() { return getRenderingContext()->width.cV(); }
    int height() { return getRenderingContext()->height.cV(); }
    std::size_t ruleCount() const { return enableRules.size(); }

    bool initialised = false;
};

// The application and its main window, opened as the start routine opens them.
struct mainWindowRun
{
    explicit mainWindowRun(bool titleFromCaption = false, const std::string& descriptor = "gui.zui",
                           const std::wstring& caption = L"Roveze")
        : app(caption), window("", titleFromCaption, descriptor)
    {
        window.appInterface = &app;
        app.setWinMainInterface(&window);
        window.setup.attach(&setupTools);
    }
    // A job the test left running ends before the window goes.
    ~mainWindowRun()
    {
        window.waitForWorker();
        app.setWinMainInterface(nullptr);
    }

    // Queues the window and runs the passes that create it; whether its initialisation succeeded.
    bool open()
    {
        app.addWin(&window);
        for (int i = 0; i < 3; ++i)
            app.pass();
        return window.initialised;
    }
    // Updates and frames as the timer threads would ask for them.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            window.tick();
            app.pass();
        }
    }
    // Frames until done() holds; false when it did not within patience.
    bool framesUntil(const std::function<bool()>& done, std::chrono::seconds patience)
    {
        const auto end = std::chrono::steady_clock::now() + patience;
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            frames(1);
        }
        return true;
    }
    void enter(unsigned long state) { app.getStateManager()->changeTo(state, nullptr); }

    programFolders folders;
    recordingSetupTools setupTools;
    programLoop app;
    testedMainWindow window;
};

} // namespace shell_test
