// The process-wide engine object: the single-instance guard, the windows waiting for creation and the
// created ones, the main loop, the window procedure of every engine window, the copy-data handlers and
// the splash screen.
//
// application.cpp: construction, windows and the main loop; applicationWindowProc.cpp: the window
// procedure and input events; splashScreen.cpp: the splash window.
#pragma once

#include "engine/system/delegate.h"
#include "engine/system/limitSingleInstance.h"
#include "engine/system/mutex.h"
#include "engine/system/sharedPointer.h"
#include "platform/winTypes.h"

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <string>

class skin;

namespace RIR
{
namespace SYSTEM
{

class winMain;

class application
{
public:
    // What mainLoop answers when a queued window cannot be created.
    static constexpr int EXIT_WINDOW_NOT_CREATED = 1;

    // With a name, takes it; when another process already holds it, isAnotherInstanceRunning tells and
    // mainLoop returns 0 at once.
    explicit application(const std::string& mutexName);
    virtual ~application();
    application(const application&) = delete;
    application& operator=(const application&) = delete;

    bool isAnotherInstanceRunning();
    // Takes the name anew; does not end the process.
    void setLimitInstanceOn(const std::string& name);
    void setLimitInstanceOff();

    // Queues the window for creation by the next pass of the main loop; any thread. The caller keeps
    // the window object and deletes it after it has been erased.
    bool addWin(winMain* win);
    // Queues a job for the main thread, which runs it at the start of the next pass of the main loop
    // (the loop is woken); any thread. The job is never run on the calling thread.
    void postToMainLoop(const sharedPointer<delegate>& job);
    // The same, taking job over: its one share is made and dropped only under the queue's lock and on
    // the main thread, so a worker never touches the count the main thread releases (the counts of
    // sharedPointer are plain integers).
    void postToMainLoop(delegate* job);
    // Runs the queued jobs, oldest first, on the calling thread (the main loop's); jobs queued
    // meanwhile wait for the next call.
    void runPostedJobs();
    // The created window with that native handle, or null.
    winMain* getWindowByHWnd(PLATFORM::HWND hwnd);
    // Drops every reference to a window object that is being deleted.
    void forgetWindow(winMain* win);
    // Runs until no window is left (returns 1). Closing the main window, or a window that cannot be
    // created, erases every window and returns 0 or EXIT_WINDOW_NOT_CREATED: the program's start
    // routine ends with that code. Returns 0 without creating any window when another instance holds
    // the single-instance name.
    int mainLoop();
    // Passes run so far.
    unsigned int getPassCount() const { return passes.load(); }

    // The message handler of all engine windows.
    PLATFORM::LRESULT windowProc(winMain* win, PLATFORM::HWND hwnd, unsigned int msg, PLATFORM::WPARAM wParam,
                                 PLATFORM::LPARAM lParam);

    // Every WM_COPYDATA of any engine window calls each handler with its COPYDATASTRUCT*.
    void addCopyDataDelegate(sharedPointer<delegate>& handler);
    // Removes the entries that are shares of this very pointer (not equal bindings).
    void removeCopyDataDelegate(sharedPointer<delegate>& handler);

    // Shows a splash window with the bitmap (a resource of the executable, or a file) until the end of
    // the first pass of the main loop; the colour of its top-left pixel is transparent.
    void addSplashScreen(int resourceId);
    void addSplashScreen(const std::string& fileName);

    // After each frame of that window, the map of the widgets it shows is written to this file
    // (engine/gui/widgetMap.h), for a driver outside the process that clicks and types as a person would;
    // an empty path (the default) writes no map. The map also lists the views its picking clients drew
    // with (engine/renderer/drawnViews.h).
    void setWidgetMapFile(const std::string& path, winMain* mapped);

protected:
    // One pass of the loop; true when the loop has to return (no window left, or the loop ends). Without
    // wait the pass does not block for the next message at its end.
    bool runPass(bool wait = true);

private:
    application();

    // Runs append (which adds to the posted jobs) under the lock, then wakes the loop.
    void queuePostedJob(const std::function<void()>& append);

    void dispatchPending();
    void createPendingWindows();
    void updateAndDraw(winMain* win);
    void writeMap(winMain* win);
    void closeSplashScreen();
    void eraseClosedWindows();
    // The loop returns code at the end of this pass, after every window was erased.
    void endLoop(int code);
    void eraseEveryWindow();
    // Erases the window and runs its erased delegate.
    void eraseAndTell(winMain* win);
    void mergeCreatedWindows();
    bool createRIRWindow(winMain* win, PLATFORM::WNDPROC procedure);
    void eraseWin(winMain* win);
    void showSplash(skin* splash);

    // The window procedure's handlers.
    void onMouseMove(winMain* win, PLATFORM::LPARAM lParam);
    void onMouseLeave(winMain* win);
    void onButtonDown(winMain* win, int button);
    void onButtonUp(winMain* win, int button);
    void onDoubleClick(winMain* win, int button);
    void onWheel(winMain* win, PLATFORM::WPARAM wParam);
    void onKey(winMain* win, unsigned int msg, PLATFORM::WPARAM wParam);
    void onDropFiles(winMain* win, PLATFORM::HDROP drop);
    void onSize(winMain* win, PLATFORM::WPARAM kind, PLATFORM::LPARAM lParam);
    void onCopyData(PLATFORM::LPARAM lParam);

    skin* splash = nullptr;
    std::list<sharedPointer<delegate>> copyDataHandlers;
    std::list<winMain*> pending;
    std::list<sharedPointer<delegate>> postedJobs;
    mutex applicationMutex;
    std::map<PLATFORM::HWND, winMain*> windows;
    std::list<winMain*> createdThisPass;
    limitSingleInstance singleInstance;
    std::atomic<unsigned int> passes{0};
    bool ending = false;
    int endCode = 0;
    std::string widgetMapFile;
    winMain* mappedWindow = nullptr;
};

} // namespace SYSTEM
} // namespace RIR
