#include "app/shell/applicationStateManager.h"

#include "engine/gui/guiController.h"
#include "platform/sdlWindow.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/stepSignal.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

const unsigned long START = 1000ul;
const unsigned long NONE = 0x7FFFFFFFul;

// A GUI that counts, per thread, how often each thread holds its mutex.
class holdCountingController : public RIR::GUI::guiController
{
public:
    using guiController::guiController;
    unsigned long waitGuiMutex(unsigned long timeoutMs) override
    {
        const unsigned long answer = guiController::waitGuiMutex(timeoutMs);
        if (answer == 0 || answer == 0x80)
            count(+1);
        return answer;
    }
    bool releaseGuiMutex() override
    {
        const bool released = guiController::releaseGuiMutex();
        if (released)
            count(-1);
        return released;
    }
    bool heldByThisThread()
    {
        std::lock_guard<std::mutex> hold(lock);
        return depth[std::this_thread::get_id()] > 0;
    }

private:
    void count(int by)
    {
        std::lock_guard<std::mutex> hold(lock);
        depth[std::this_thread::get_id()] += by;
    }
    std::mutex lock;
    std::map<std::thread::id, int> depth;
};

// The main window of the program's tests, with the counting GUI.
class countingMainWindow : public roveze_test::hostMainWindow
{
public:
    countingMainWindow(applicationInterface* app, std::array<int, 3> background)
        : hostMainWindow(app, background)
    {
        delete gui;
        gui = controller = new holdCountingController(this);
    }
    holdCountingController* controller = nullptr;
};

// At every change of the fields it watches, whether the thread that changes it holds the GUI mutex.
class mutexProbe
{
public:
    explicit mutexProbe(holdCountingController* gui) : gui(gui) {}
    void watch(RIR::SYSTEM::fieldBase& f)
    {
        f.registerEventOnChangeValue(RIR::SYSTEM::makeSharedDelegate<&mutexProbe::probe>(this));
    }
    void probe() { heldByWriter.push_back(gui->heldByThisThread()); }
    std::vector<bool> heldByWriter;

private:
    holdCountingController* gui;
};

} // namespace

TEST(applicationStateManager, startChangeAndReset)
{
    applicationStateManager states;
    EXPECT_EQ(states.getCurrentStateToDword(), START);
    EXPECT_EQ(states.previousState.cV(), NONE);
    EXPECT_FALSE(states.PLAY_ANIMATION_STARTED.cV());
    EXPECT_FALSE(states.busy.cV());
    struct step
    {
        unsigned long to; // NONE: reset
        unsigned long current, previous;
    };
    const step steps[] = {{103, 103, START}, {104, 104, 103}, {0, 0, 104}, {NONE, START, NONE}, {NONE, START, NONE}};
    std::vector<unsigned long> seen;
    for (const step& s : steps)
    {
        if (s.to == NONE)
            states.reset();
        else
            states.changeTo(s.to, nullptr);
        EXPECT_EQ(states.getCurrentStateToDword(), s.current) << s.to;
        EXPECT_EQ(states.currentState.cV(), s.current) << s.to;
        EXPECT_EQ(states.previousState.cV(), s.previous) << s.to;
    }
    // Without an owner a worker's change takes no lock and still holds.
    std::thread worker([&] {
        states.changeTo(5, nullptr);
        states.setBusy(true);
    });
    worker.join();
    EXPECT_EQ(states.currentState.cV(), 5ul);
    EXPECT_TRUE(states.busy.cV());
}

// A worker switches the state and raises and clears "BUSY" while the main thread updates and draws the
// main window, whose rules read them: each write holds the window's GUI mutex.
TEST(applicationStateManager, aWorkersChangesHoldTheMainWindowsGuiMutex)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    const int width = 640, height = 400;
    roveze_test::frameApplication app;
    applicationStateManager states;
    states.owner = &app;
    app.stateManager = &states;
    countingMainWindow main(&app, {70, 90, 110});
    app.main = &main;
    ASSERT_TRUE(main.openIn(app, width, height));

    mutexProbe probe(main.controller);
    probe.watch(states.currentState);
    probe.watch(states.busy);
    roveze_test::stepSignal done;
    std::thread worker([&] {
        states.changeTo(103, nullptr);
        states.setBusy(true);
        states.setBusy(false);
        states.changeTo(104, nullptr);
        done.raise();
    });
    while (done.get() == 0)
    {
        main.tick();
        app.pass();
    }
    worker.join();
    main.tick();
    app.pass();
    const std::vector<std::uint8_t> pixels = main.rgba(width, height);
    EXPECT_FALSE(pixels.empty());
    roveze_test::writePngArtefact("stateManagerWorker", width, height, pixels);

    EXPECT_EQ(probe.heldByWriter, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(states.currentState.cV(), 104ul);
    EXPECT_EQ(states.previousState.cV(), 103ul);
    EXPECT_FALSE(states.busy.cV());

    // The main thread's own changes take no lock of their own.
    probe.heldByWriter.clear();
    states.changeTo(0, nullptr);
    states.setBusy(true);
    EXPECT_EQ(probe.heldByWriter, (std::vector<bool>{false, false}));
}
