#include "engine/gui/application.h"

#include "engine/gui/guiController.h"
#include "engine/gui/guiControllerInterface.h"
#include "engine/gui/splashScreen.h"
#include "engine/gui/widgetMap.h"
#include "engine/renderer/drawnViews.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/audioRenderer.h"
#include "engine/renderer/fontStorage.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "engine/system/textEncoding.h"
#include "engine/system/updateContext.h"
#include "platform/messageBox.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"

namespace RIR
{
namespace SYSTEM
{

using namespace PLATFORM;

namespace
{

const unsigned long INFINITE_WAIT = 0xFFFFFFFFul;

// Numbers the generated window classes of the process: "ZEBCLASS0", "ZEBCLASS1", ...
unsigned int classCounter = 0;

// The procedure of every engine window class: forwards to the window's application once the window
// knows its engine window (messages sent while it is being made get the default handling).
LRESULT engineWindowProc(HWND hwnd, unsigned int msg, WPARAM wParam, LPARAM lParam)
{
    winMain* win = reinterpret_cast<winMain*>(getWindowUserData(hwnd));
    if (!win || !win->getApplication())
        return defWindowProc(hwnd, msg, wParam, lParam);
    return win->getApplication()->windowProc(win, hwnd, msg, wParam, lParam);
}

// The window's input line once its GUI's update has handled the input, before the frame is drawn
// (engine/gui/widgetMap.h).
void writeHandledInput(winMain& win, const std::string& path)
{
    GUI::guiController* gui = dynamic_cast<GUI::guiController*>(win.getGuiController());
    if (!gui)
        return;
    gui->waitGuiMutex(INFINITE_WAIT);
    (void)GUI::writeInputLineFile(win, win.getRenderingContext()->height.cV(), path);
    gui->releaseGuiMutex();
}

} // namespace

// Sleeps and timers here already have millisecond resolution: there is no timer resolution to raise.
application::application() : applicationMutex(true) {}

application::application(const std::string& mutexName) : applicationMutex(true)
{
    if (mutexName.empty())
        return;
    // A second instance is refused by mainLoop, which then returns at once.
    singleInstance.setOn(mutexName);
}

application::~application()
{
    delete splash;
    singleInstance.setOff();
    createdThisPass.clear();
    windows.clear();
    pending.clear();
    copyDataHandlers.clear();
}

bool application::isAnotherInstanceRunning()
{
    return singleInstance.isAnotherInstanceRunning();
}

void application::setLimitInstanceOn(const std::string& name)
{
    singleInstance.setOn(name);
}

void application::setLimitInstanceOff()
{
    singleInstance.setOff();
}

bool application::addWin(winMain* win)
{
    applicationMutex.wait(INFINITE_WAIT);
    pending.push_back(win);
    applicationMutex.release();
    return true;
}

winMain* application::getWindowByHWnd(HWND hwnd)
{
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second;
}

void application::forgetWindow(winMain* win)
{
    applicationMutex.wait(INFINITE_WAIT);
    pending.remove(win);
    applicationMutex.release();
    createdThisPass.remove(win);
    if (mappedWindow == win)
        mappedWindow = nullptr;
    for (auto it = windows.begin(); it != windows.end();)
        it = it->second == win ? windows.erase(it) : std::next(it);
}

void application::addCopyDataDelegate(sharedPointer<delegate>& handler)
{
    copyDataHandlers.push_back(handler);
}

void application::removeCopyDataDelegate(sharedPointer<delegate>& handler)
{
    for (auto it = copyDataHandlers.begin(); it != copyDataHandlers.end();)
    {
        if (*it == handler && !handler.isNull())
            it = copyDataHandlers.erase(it);
        else
            ++it;
    }
}

// The main loop -----------------------------------------------------------------------------------------

int application::mainLoop()
{
    if (singleInstance.isAnotherInstanceRunning())
        return 0;
    while (!runPass())
    {
    }
    const int code = ending ? endCode : 1;
    ending = false;
    return code;
}

void application::endLoop(int code)
{
    if (ending)
        return;
    ending = true;
    endCode = code;
}

bool application::runPass(bool wait)
{
    passes++;
    dispatchPending();
    runPostedJobs();
    createPendingWindows();
    if (!ending)
        for (auto& entry : windows)
            updateAndDraw(entry.second);
    closeSplashScreen();
    eraseClosedWindows();
    mergeCreatedWindows();
    if (ending)
        eraseEveryWindow();
    if (windows.empty())
        return true;
    applicationMutex.wait(INFINITE_WAIT);
    bool queued = !pending.empty();
    applicationMutex.release();
    if (queued || !wait)
        return false;
    // Blocks until a message comes: input, a tick of a window's timers, or anything posted.
    MSG msg;
    getMessage(msg);
    dispatchMessage(msg);
    return false;
}

void application::postToMainLoop(const sharedPointer<delegate>& job)
{
    if (job)
        queuePostedJob([&] { postedJobs.push_back(job); });
}

void application::postToMainLoop(delegate* job)
{
    if (job)
        queuePostedJob([&] { postedJobs.push_back(sharedPointer<delegate>(job)); });
}

void application::queuePostedJob(const std::function<void()>& append)
{
    applicationMutex.wait(INFINITE_WAIT);
    append();
    applicationMutex.release();
    postMessage(nullptr, WM_NULL, 0, 0);
}

void application::runPostedJobs()
{
    applicationMutex.wait(INFINITE_WAIT);
    std::list<sharedPointer<delegate>> jobs;
    jobs.swap(postedJobs);
    applicationMutex.release();
    for (sharedPointer<delegate>& job : jobs)
        job->invoke();
}

void application::dispatchPending()
{
    MSG msg;
    while (peekMessage(msg, true))
        dispatchMessage(msg);
}

void application::createPendingWindows()
{
    applicationMutex.wait(INFINITE_WAIT);
    // Windows queued while these are made (from their init, say) wait for the next pass.
    std::list<winMain*> queued;
    queued.swap(pending);
    for (auto it = queued.begin(); it != queued.end(); ++it)
    {
        winMain* win = *it;
        win->app = this;
        if (!createRIRWindow(win, engineWindowProc))
        {
            // The windows not made yet stay queued, in their order, for their owners to delete.
            pending.splice(pending.begin(), queued, std::next(it), queued.end());
            endLoop(EXIT_WINDOW_NOT_CREATED);
            break;
        }
        if (win->updateTimer)
            win->updateTimer->startTicking();
        if (win->frameTimer)
            win->frameTimer->startTicking();
    }
    applicationMutex.release();
}

void application::updateAndDraw(winMain* win)
{
    if (win->updateRequested && winMain::isNewer(win->updateTicks, win->lastUpdateTick))
    {
        win->updateRequested = false;
        win->lastUpdateTick = win->updateTicks.load();
        win->updateCtx->updateUPSTime();
        win->update();
        if (win->guiUpdateEnabled && win->gui)
            win->gui->update();
        if (!widgetMapFile.empty() && win == mappedWindow)
            writeHandledInput(*win, widgetMapFile + ".input");
    }
    if (win->renderRequested && winMain::isNewer(win->frameTicks, win->lastFrameTick))
    {
        win->renderRequested = false;
        win->lastFrameTick = win->frameTicks.load();
        win->updateCtx->updateFPSTime();
        RENDERING::renderer* r = win->renderCtx->renderer;
        r->makeCurrentContext();
        r->emptyDiscardList();
        win->draw();
        if (win->guiRenderEnabled && win->gui)
            win->gui->render();
        r->swapBuffers();
        if (!widgetMapFile.empty() && win == mappedWindow)
            writeMap(win);
    }
}

void application::setWidgetMapFile(const std::string& path, winMain* mapped)
{
    widgetMapFile = path;
    mappedWindow = mapped;
    RENDERING::recordDrawnViews(!path.empty());
}

void application::writeMap(winMain* win)
{
    GUI::guiController* gui = dynamic_cast<GUI::guiController*>(win->gui);
    if (!gui)
        return;
    gui->waitGuiMutex(INFINITE_WAIT);
    // A map that cannot be written is missed by its reader, which waits for the next one.
    std::vector<winMain*> dialogs;
    for (const auto& entry : windows)
        if (entry.second != win)
            dialogs.push_back(entry.second);
    (void)GUI::writeWidgetMapFile(*gui, win->renderCtx->width.cV(), win->renderCtx->height.cV(), widgetMapFile,
                                  dialogs);
    gui->releaseGuiMutex();
}

void application::eraseClosedWindows()
{
    bool erased = true;
    while (erased)
    {
        erased = false;
        for (auto& entry : windows)
        {
            winMain* win = entry.second;
            if (!win->closeRequested)
                continue;
            // The main window's close ends the program: the loop erases every window and returns.
            if (win->mainWindow)
            {
                endLoop(0);
                return;
            }
            eraseAndTell(win);
            erased = true;
            break;
        }
    }
}

void application::eraseEveryWindow()
{
    while (!windows.empty())
        eraseAndTell(windows.begin()->second);
}

void application::eraseAndTell(winMain* win)
{
    eraseWin(win);
    // The handler may delete the window: nothing of it is touched afterwards.
    sharedPointer<delegate> onErased = win->erasedDelegate;
    if (onErased)
        onErased->invoke();
}

void application::mergeCreatedWindows()
{
    for (winMain* win : createdThisPass)
        if (win->hwnd && !windows.count(win->hwnd))
            windows[win->hwnd] = win;
    createdThisPass.clear();
}

// Native side of the windows -------------------------------------------------------------------------

bool application::createRIRWindow(winMain* win, WNDPROC procedure)
{
    RENDERING::renderingContext* context = win->renderCtx;
    int screenWidth = getScreenWidth() & 0xFFFF;
    int screenHeight = getScreenHeight() & 0xFFFF;
    int width = context->width.cV();
    int height = context->height.cV();
    int x = (screenWidth - width) / 2;
    int y = (screenHeight - height) / 2;

    std::uint32_t style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
    if (win->isResizable())
        style |= WS_THICKFRAME;
    if (win->buttonRestore)
        style |= WS_MAXIMIZEBOX;
    if (win->buttonMinimize)
        style |= WS_MINIMIZEBOX;
    std::uint32_t exStyle =
        win->toolWindow ? WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE : WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    std::uint32_t classStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;
    if (!win->buttonClose)
        classStyle |= CS_NOCLOSE;

    win->closeRequested = false;
    win->instance = getModuleHandle();
    if (win->className.empty())
        win->className = "ZEBCLASS" + std::to_string(classCounter);
    WNDCLASS windowClass;
    windowClass.style = classStyle;
    windowClass.procedure = procedure;
    windowClass.instance = win->instance;
    windowClass.icon = win->icon;
    windowClass.cursor = loadCursor(IDC_ARROW);
    windowClass.className = win->className;
    if (!registerClass(windowClass))
        return false;

    std::string caption;
    GUI::convertUnicodeToUtf8(win->caption, caption);
    win->hwnd = createWindow(exStyle, win->className, caption, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x,
                             y, width, height);
    if (!win->hwnd)
    {
        eraseWin(win);
        return false;
    }
    showWindow(win->hwnd, SW_HIDE);
    enableWindow(win->hwnd, win->inputEnabled);
    setWindowUserData(win->hwnd, reinterpret_cast<LPARAM>(win));
    win->hdc = getDC(win->hwnd);
    if (!win->hdc)
    {
        eraseWin(win);
        return false;
    }

    RENDERING::renderer* render = context->renderer;
    bool recreate = false;
    if (!render || !render->createContext(win->hdc, win->hwnd, recreate) || !render->makeCurrentContext())
    {
        eraseWin(win);
        return false;
    }
    if (recreate)
    {
        // The new pixel format needs a new native window.
        eraseWin(win);
        return createRIRWindow(win, procedure);
    }
    render->makeCurrentContext();
    dragAcceptFiles(win->hwnd, win->dropFiles);
    createdThisPass.push_back(win);

    render->init();
    // The built-in skins and icons, then the fonts of fonts/fonts.xml; a window starts without them
    // when they cannot be read.
    context->textureStorage->loadDefaultTexture();
    context->fontStorage->openFromXml();
    if (!context->audioRenderer || !context->audioRenderer->createContext())
    {
        eraseWin(win);
        return false;
    }
    if (win->gui)
        win->gui->init();
    if (!win->init())
    {
        eraseWin(win);
        messageBox(nullptr, "Initialization Failed.", "RIR", MB_ICONEXCLAMATION);
        return false;
    }

    win->changeRect();
    win->setWindowShowMode(win->getWindowShowMode());
    setForegroundWindow(win->hwnd);
    setFocus(win->hwnd);
    // The client size the window has now, told to its listeners as a size message would.
    RECT client;
    if (getClientRect(win->hwnd, client))
    {
        context->width.setValue(client.right - client.left);
        context->height.setValue(client.bottom - client.top);
    }
    context->takeDrawingArea();
    win->resize(context->width.cV(), context->height.cV());
    win->tickTarget = win->hwnd;
    classCounter++;
    return true;
}

void application::eraseWin(winMain* win)
{
    if (win->hwnd)
        showWindow(win->hwnd, SW_HIDE);
    win->tickTarget = nullptr;
    win->deInit();
    RENDERING::renderer* render = win->renderCtx ? win->renderCtx->renderer : nullptr;
    if (render)
    {
        render->makeCurrentContext();
        render->deleteContext();
    }
    if (win->hdc)
        releaseDC(win->hwnd, win->hdc);
    if (win->hwnd)
        destroyWindow(win->hwnd);
    unregisterClass(win->className, win->instance);
    windows.erase(win->hwnd);
    win->hdc = nullptr;
    win->hwnd = nullptr;
}

} // namespace SYSTEM
} // namespace RIR
