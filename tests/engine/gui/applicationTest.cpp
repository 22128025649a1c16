#include "engine/renderer/fontStorage.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "engine/system/updateContext.h"
#include "platform/messageBox.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"
#include "platform/threads.h"
#include "tests/engine/gui/engineWindowTest.h"
#include "tests/support/childProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace roveze_test;
using namespace RIR::PLATFORM;

namespace
{

std::vector<std::string> initOrder;
testWindow* lateWindow = nullptr;

struct counter
{
    int calls = 0;
    const COPYDATASTRUCT* last = nullptr;
    void onCall() { calls++; }
    void onCopyData(const COPYDATASTRUCT* data)
    {
        calls++;
        last = data;
    }
};

// The scheduling state of a thread of this process: 'S' while it sleeps in a wait.
char threadState(pid_t tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

std::string instanceName(const std::string& what)
{
    return "roveze-test-" + std::to_string(getpid()) + "-application-" + what;
}

// 0 only when the main loop refused to run (it returns 0 before its first pass); 3 when it ran.
int secondInstance(const std::string& name)
{
    application app(name);
    const int code = app.mainLoop();
    return code == 0 && app.getPassCount() == 0 ? 0 : 3;
}
roveze_test::childRole secondInstanceRole("application.secondInstance", secondInstance);

// Holds the name as the running instance: writes a byte to the ready pipe once it holds it, and lets
// go when the go pipe is closed. The argument is "name readyFd goFd".
int heldInstance(const std::string& argument)
{
    std::istringstream words(argument);
    std::string name;
    int ready = -1, go = -1;
    words >> name >> ready >> go;
    application app(name);
    char byte = 1;
    if (write(ready, &byte, 1) != 1)
        return 4;
    while (read(go, &byte, 1) > 0)
    {
    }
    return app.isAnotherInstanceRunning() ? 5 : 0;
}
roveze_test::childRole heldInstanceRole("application.heldInstance", heldInstance);

} // namespace

TEST(application, aSecondInstanceIsRefusedByItsMainLoop)
{
    std::string name = instanceName("second");
    EXPECT_EQ(roveze_test::runChild("application.secondInstance", name), 3);
    {
        application first(name);
        EXPECT_EQ(roveze_test::runChild("application.secondInstance", name), 0);
        EXPECT_FALSE(first.isAnotherInstanceRunning());
        first.setLimitInstanceOff();
        EXPECT_EQ(roveze_test::runChild("application.secondInstance", name), 3);
    }
    // Without a name nothing is guarded.
    testApplication unnamed;
    EXPECT_FALSE(unnamed.isAnotherInstanceRunning());
}

TEST(application, takingANameHeldByAnotherProcessOnlyReportsIt)
{
    std::string name = instanceName("held");
    // Only the child's ends of the two pipes reach the child.
    int ready[2], go[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(go, O_CLOEXEC), 0);
    ASSERT_EQ(fcntl(ready[1], F_SETFD, 0), 0);
    ASSERT_EQ(fcntl(go[0], F_SETFD, 0), 0);
    int child = roveze_test::startChild("application.heldInstance",
                                        name + " " + std::to_string(ready[1]) + " " + std::to_string(go[0]));
    ASSERT_GT(child, 0);
    close(ready[1]);
    close(go[0]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    testApplication app;
    app.setLimitInstanceOn(name);
    EXPECT_TRUE(app.isAnotherInstanceRunning());
    // This process holds the name too now; the child's own answer stays as it was.
    close(go[1]);
    EXPECT_EQ(roveze_test::waitChild(child), 0);
    close(ready[0]);
    app.setLimitInstanceOn(name);
    EXPECT_FALSE(app.isAnotherInstanceRunning());
    app.setLimitInstanceOff();
    EXPECT_EQ(roveze_test::runChild("application.secondInstance", name), 3);
}

namespace
{

// The generated class "ZEBCLASS<n>" that comes steps after the given one (the process numbers them).
std::string classAfter(const std::string& className, int steps)
{
    return "ZEBCLASS" + std::to_string(std::stoi(className.substr(8)) + steps);
}

} // namespace

TEST(application, windowsQueuedBeforeAPassAreCreatedInItInOrder)
{
    testApplication app;
    testWindow a, b, late;
    initOrder.clear();
    lateWindow = &late;
    a.onInit = [](testWindow& w)
    {
        initOrder.push_back(w.getClassName());
        w.getApplication()->addWin(lateWindow);
    };
    b.onInit = [](testWindow& w) { initOrder.push_back(w.getClassName()); };
    ASSERT_TRUE(app.addWin(&a));
    ASSERT_TRUE(app.addWin(&b));
    EXPECT_FALSE(app.pass());
    ASSERT_EQ(initOrder.size(), 2u);
    ASSERT_EQ(initOrder[0].rfind("ZEBCLASS", 0), 0u);
    EXPECT_EQ(initOrder[1], classAfter(initOrder[0], 1));
    EXPECT_EQ(a.initPass, 1u);
    EXPECT_EQ(b.initPass, 1u);
    EXPECT_EQ(app.getWindowByHWnd(a.getHWnd()), &a);
    EXPECT_EQ(app.getWindowByHWnd(b.getHWnd()), &b);
    EXPECT_TRUE(isWindowVisible(a.getHWnd()));
    // Queued during the first pass: made by the next one.
    EXPECT_EQ(late.getHWnd(), nullptr);
    app.pass();
    EXPECT_EQ(late.initPass, 2u);
    EXPECT_EQ(late.getClassName(), classAfter(initOrder[0], 2));
    // The creation steps in order.
    std::vector<std::string> expected = {"createContext", "makeCurrentContext", "makeCurrentContext",
                                         "init",          "window.init",        "resetDevice"};
    std::vector<std::string> made(a.calls.begin(), a.calls.begin() + expected.size());
    EXPECT_EQ(made, expected);
    EXPECT_EQ(a.recording->log.front(), "gui.init");
}

TEST(application, ticksBetweenPassesCollapseIntoOneUpdateAndOneFrame)
{
    testApplication app;
    testWindow w;
    unsigned int now = 1000;
    w.getUpdateContext()->setClock([&now] { return now; });
    // Never shown: no expose or pointer crossing of the display (other tests' windows come and go on it)
    // asks for an update the counts below do not expect.
    w.setWindowShowMode(RIR::SYSTEM::WINDOW_SHOW_HIDDEN);
    app.addWin(&w);
    app.pass();
    EXPECT_EQ(w.updates, 0); // no tick yet
    w.tick(5, 0);
    app.pass();
    EXPECT_EQ(w.updates, 1);
    // A request without a newer tick waits for the next tick.
    w.refresh();
    app.pass();
    app.pass();
    EXPECT_EQ(w.updates, 1);
    now += 40;
    w.tick(1, 0);
    app.pass();
    EXPECT_EQ(w.updates, 2);
    EXPECT_EQ(w.getUpdateContext()->updateElapsedTime.cV(), 40u);
    EXPECT_EQ(w.getUpdateContext()->updateTotalTime.cV(), 40u);
    // Ticks without a request run nothing.
    w.tick(3, 0);
    app.pass();
    EXPECT_EQ(w.updates, 2);

    // Those ticks are still newer than the last update when the next request comes.
    w.calls.clear();
    w.refresh();
    w.tick(0, 3);
    app.pass();
    EXPECT_EQ(w.calls, (std::vector<std::string>{"window.update", "makeCurrentContext", "emptyDiscardList",
                                                 "window.draw", "swapBuffers"}));
    EXPECT_EQ(w.recording->log.back(), "gui.render");
    w.setGuiRenderEnabled(false);
    w.refresh();
    w.tick(0, 1);
    app.pass();
    EXPECT_EQ(w.render.count("window.draw") + w.render.count("swapBuffers"), 4);
    EXPECT_EQ(std::count(w.recording->log.begin(), w.recording->log.end(), "gui.render"), 1);
}

TEST(application, theIdleLoopSleepsUntilAMessageComes)
{
    static std::atomic<int> acks;
    static std::atomic<bool> created;
    acks = 0;
    created = false;
    testApplication app;
    testWindow w;
    w.onInit = [](testWindow&) { created = true; };
    w.onMessage = [](testWindow& self, unsigned int msg)
    {
        if (msg == 0x0401)
            acks++;
        if (msg == 0x0402)
            self.closeWindow();
    };
    app.addWin(&w);
    pid_t mainThread = static_cast<pid_t>(syscall(SYS_gettid));
    std::vector<unsigned int> passesPerMessage;
    std::thread helper(
        [&]
        {
            while (!created)
                std::this_thread::yield();
            auto sleeping = [&]
            {
                while (threadState(mainThread) != 'S')
                    std::this_thread::yield();
            };
            for (int i = 0; i < 5; ++i)
            {
                sleeping();
                unsigned int before = app.getPassCount();
                postMessage(w.getHWnd(), 0x0401, 0, 0);
                while (acks <= i)
                    std::this_thread::yield();
                sleeping();
                passesPerMessage.push_back(app.getPassCount() - before);
            }
            postMessage(w.getHWnd(), 0x0402, 0, 0);
        });
    EXPECT_EQ(app.mainLoop(), 1);
    helper.join();
    ASSERT_EQ(passesPerMessage.size(), 5u);
    // One pass serves the message and one may follow for the update it requested; a late
    // display event (map, expose) can add a few more. A loop that polled would add thousands.
    for (unsigned int n : passesPerMessage)
        EXPECT_LE(n, 8u);
}

TEST(application, closingAWindowErasesItAndAVetoKeepsIt)
{
    testApplication app;
    testWindow w;
    counter erased;
    w.setErasedDelegate(sharedPointer<delegate>(new delegate(delegate::create<&counter::onCall>(&erased))));
    app.addWin(&w);
    app.pass();
    HWND hwnd = w.getHWnd();
    w.vetoClose = true;
    EXPECT_EQ(sendMessage(hwnd, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(app.pass());
    EXPECT_EQ(app.getWindowByHWnd(hwnd), &w);
    w.vetoClose = false;
    EXPECT_EQ(sendMessage(hwnd, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(isWindow(hwnd)); // until the loop erases it
    EXPECT_TRUE(app.pass());     // the last window is gone
    EXPECT_FALSE(isWindow(hwnd));
    EXPECT_EQ(w.getHWnd(), nullptr);
    EXPECT_EQ(erased.calls, 1);
    EXPECT_EQ(w.render.count("deleteContext"), 1);
    EXPECT_EQ(app.getWindowByHWnd(hwnd), nullptr);
}

TEST(application, aNewPixelFormatMakesTheWindowAgain)
{
    testApplication app;
    testWindow w;
    w.render.recreateCount = 1;
    app.addWin(&w);
    app.pass();
    EXPECT_EQ(w.render.count("createContext"), 2);
    EXPECT_EQ(w.render.count("deleteContext"), 1);
    EXPECT_EQ(w.render.count("init"), 1);
    EXPECT_TRUE(isWindow(w.getHWnd()));
    EXPECT_EQ(app.getWindowByHWnd(w.getHWnd()), &w);
}

TEST(application, copyDataGoesToEveryHandlerAndSharesAreRemovedByIdentity)
{
    testApplication app;
    testWindow w;
    app.addWin(&w);
    app.pass();
    counter c;
    sharedPointer<delegate> handler(new delegate(delegate::create<&counter::onCopyData>(&c)));
    app.addCopyDataDelegate(handler);
    COPYDATASTRUCT data;
    data.dwData = 7;
    sendMessage(w.getHWnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.last, &data);
    // The same binding in another delegate is not the registered handler.
    sharedPointer<delegate> lookalike(new delegate(delegate::create<&counter::onCopyData>(&c)));
    app.removeCopyDataDelegate(lookalike);
    sendMessage(w.getHWnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(c.calls, 2);
    sharedPointer<delegate> share = handler;
    app.removeCopyDataDelegate(share);
    sendMessage(w.getHWnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(c.calls, 2);
}

// The program's own end: the loop returns its code to the start routine, every window erased and
// told, instead of ending the process from inside the engine.
TEST(application, closingTheMainWindowReturnsZeroFromTheLoopWithEveryWindowErased)
{
    testApplication app;
    testWindow main, other;
    counter erased;
    other.setErasedDelegate(sharedPointer<delegate>(new delegate(delegate::create<&counter::onCall>(&erased))));
    main.setMainWindow(true);
    app.addWin(&main);
    app.addWin(&other);
    app.pass();
    ASSERT_NE(other.getHWnd(), nullptr);
    main.closeWindow();
    EXPECT_EQ(app.mainLoop(), 0);
    EXPECT_EQ(main.getHWnd(), nullptr);
    EXPECT_EQ(other.getHWnd(), nullptr);
    EXPECT_EQ(erased.calls, 1);
    EXPECT_EQ(other.render.count("deleteContext"), 1);
}

TEST(application, aWindowThatCannotBeMadeReturnsItsCodeFromTheLoop)
{
    const struct
    {
        const char* what;
        bool createResult, initResult;
        std::size_t boxes;
    } cases[] = {{"no rendering context", false, true, 0}, {"its init fails", true, false, 1}};
    for (const auto& c : cases)
    {
        takeRecordedMessageBoxes();
        testApplication app;
        testWindow made, failing, later;
        failing.render.createResult = c.createResult;
        failing.initResult = c.initResult;
        app.addWin(&made);
        app.addWin(&failing);
        app.addWin(&later);
        EXPECT_EQ(app.mainLoop(), application::EXIT_WINDOW_NOT_CREATED) << c.what;
        EXPECT_EQ(made.getHWnd(), nullptr) << c.what << ": the windows made before it are erased";
        EXPECT_EQ(made.render.count("deleteContext"), 1) << c.what;
        EXPECT_EQ(failing.getHWnd(), nullptr) << c.what;
        EXPECT_EQ(later.render.count("createContext"), 0) << c.what << ": the windows after it are not made";
        const std::vector<messageBoxRecord> boxes = takeRecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), c.boxes) << c.what;
        for (const messageBoxRecord& box : boxes)
            EXPECT_EQ(box.text, "Initialization Failed.");
    }
}

TEST(application, aNewWindowHasTheBuiltInPicturesAndTheFontsOfTheProgramFolder)
{
    testApplication app;
    testWindow w;
    app.addWin(&w);
    app.pass();
    RIR::RENDERING::renderingContext& context = *w.getRenderingContext();
    EXPECT_EQ(context.textureStorage->getEntryCount(), 33);
    for (const char* id : {"ID_FONT1", "ID_FONT1_BOLD", "ID_FONT_BIG_TEXT"})
        EXPECT_TRUE(context.fontStorage->isValid(id)) << id;
}

namespace
{

// A job that records where it ran and when it was deleted.
struct recordingJob : RIR::SYSTEM::delegate
{
    recordingJob(std::vector<std::string>& log, const std::string& name) : log(log), name(name) {}
    ~recordingJob() override { log.push_back(name + " deleted"); }
    using RIR::SYSTEM::delegate::invoke;
    void invoke() override { log.push_back(name + (isMainThread() ? " on the main thread" : " elsewhere")); }
    std::vector<std::string>& log;
    std::string name;
};

} // namespace

// Jobs a worker posts, shared or handed over, run on the main thread at its next call, in order, once;
// a job handed over is deleted there too.
TEST(application, postedJobsRunOnTheMainThreadInOrder)
{
    application app("");
    std::vector<std::string> log;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> kept(new recordingJob(log, "shared"));
    std::thread worker([&] {
        app.postToMainLoop(kept);
        app.postToMainLoop(new recordingJob(log, "handed over"));
    });
    worker.join();
    EXPECT_TRUE(log.empty());
    app.runPostedJobs();
    EXPECT_EQ(log, (std::vector<std::string>{"shared on the main thread", "handed over on the main thread",
                                             "handed over deleted"}));
    app.runPostedJobs();
    EXPECT_EQ(log.size(), 3u);
    app.postToMainLoop(static_cast<RIR::SYSTEM::delegate*>(nullptr));
    app.runPostedJobs();
    EXPECT_EQ(log.size(), 3u);
}
