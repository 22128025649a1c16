#include "engine/gui/winMain.h"

#include "engine/gui/application.h"
#include "engine/gui/guiController.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/sgController.h"
#include "engine/system/inputContext.h"
#include "engine/system/textEncoding.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"

namespace RIR
{
namespace SYSTEM
{

using namespace PLATFORM;

namespace
{

const char* const FULL_SCREEN_TITLE_BAR = "GUICONTROLLER_WIDGET_FULLSCREENTITLEBAR";

sharedPointer<delegate> shared(const delegate& d)
{
    return sharedPointer<delegate>(new delegate(d));
}

bool isEventType(INPUT::EVENT_TYPE type)
{
    return type >= INPUT::EVENT_MOUSE_MOVE_ENTER && type < INPUT::EVENT_NONE;
}

} // namespace

winMain::winMain() : winBase(nullptr, nullptr) {}

winMain::winMain(RENDERING::renderer* render, RENDERING::audioRenderer* audio, bool full, bool tickAlways,
                 const std::string& name)
    : winBase(render, audio), className(name)
{
    if (render)
        render->setWindow(this);
    renderCtx = new RENDERING::renderingContext(render, audio);
    inputCtx = new INPUT::inputContext;
    gui = new GUI::guiController(this);
    sceneGraph = new SG::sgController(this);
    cursor = previousCursor = loadCursor(IDC_ARROW);
    fullScreen = full;
    icon = loadIcon(IDI_WINLOGO);
    size = MATH::point3<float>(0.0f, 0.0f, 0.0f);
    renderCtx->width.setValue(0);
    renderCtx->height.setValue(0);
    position =
        MATH::point3<float>(static_cast<float>(getScreenWidth() - renderCtx->width.cV()) * 0.5f,
                            static_cast<float>(getScreenHeight() - renderCtx->height.cV()) * 0.5f, 0.0f);
    caption = L"RIR Window";
    sharedPointer<delegate> onUPS = shared(delegate::create<&winMain::onPreferredUPSChange>(this));
    sharedPointer<delegate> onFPS = shared(delegate::create<&winMain::onPreferredFPSChange>(this));
    preferredUpdatesPerSecond.registerEventOnChangeValue(onUPS);
    preferredFramesPerSecond.registerEventOnChangeValue(onFPS);
    if (tickAlways)
    {
        updateTimer = new threadTimer(shared(delegate::create<&winMain::tickUPS>(this)));
        frameTimer = new threadTimer(shared(delegate::create<&winMain::tickFPS>(this)));
    }
    else
    {
        updateTimer = new threadTimer(shared(delegate::create<&winMain::tickUPSLessMsg>(this)));
        frameTimer = new threadTimer(shared(delegate::create<&winMain::tickFPSLessMsg>(this)));
    }
    preferredUpdatesPerSecond.setValue(25);
    preferredFramesPerSecond.setValue(25);
}

winMain::~winMain()
{
    // A window deleted before it was erased takes its native side with it, so that no message reaches
    // the deleted object.
    if (app)
        app->forgetWindow(this);
    if (hwnd)
    {
        tickTarget = nullptr;
        setWindowUserData(hwnd, 0);
        if (hdc)
            releaseDC(hwnd, hdc);
        destroyWindow(hwnd);
        unregisterClass(className, instance);
        hwnd = nullptr;
        hdc = nullptr;
    }
    // First: its nodes unregister their input handlers from this window.
    delete sceneGraph;
    sceneGraph = nullptr;
    delete gui;
    gui = nullptr;
    delete renderCtx;
    renderCtx = nullptr;
    delete inputCtx;
    inputCtx = nullptr;
    delete updateTimer;
    updateTimer = nullptr;
    delete frameTimer;
    frameTimer = nullptr;
}

bool winMain::update()
{
    if (sceneGraph)
        sceneGraph->update();
    return true;
}

void winMain::draw()
{
    if (sceneGraph)
        sceneGraph->render();
}

bool winMain::deInit()
{
    if (renderCtx)
        renderCtx->discard();
    if (gui)
        gui->discard();
    if (inputCtx)
        inputCtx->clear();
    return true;
}

// Style ---------------------------------------------------------------------------------------------

void winMain::showButtonClose(bool shown)
{
    buttonClose = shown;
    updateStyle();
}

void winMain::showButtonRestore(bool shown)
{
    buttonRestore = shown;
    updateStyle();
}

void winMain::showButtonMinimized(bool shown)
{
    buttonMinimize = shown;
    updateStyle();
}

void winMain::showToolWindow(bool tool)
{
    toolWindow = tool;
    updateStyle();
}

void winMain::setResizable(bool r)
{
    resizable = r;
    updateStyle();
}

void winMain::updateStyle()
{
    if (!hwnd || fullScreen)
        return;
    std::uint32_t classStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;
    if (!buttonClose)
        classStyle |= CS_NOCLOSE;
    std::uint32_t style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
    if (resizable)
        style |= WS_THICKFRAME;
    if (buttonRestore)
        style |= WS_MAXIMIZEBOX;
    if (buttonMinimize)
        style |= WS_MINIMIZEBOX;
    if (!isInputEnabled())
        style |= WS_DISABLED;
    std::uint32_t exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    if (toolWindow)
        exStyle |= WS_EX_TOOLWINDOW;
    setClassStyle(hwnd, classStyle);
    setWindowStyle(hwnd, style);
    setWindowExStyle(hwnd, exStyle);
    RECT r;
    if (getWindowRect(hwnd, r))
        setWindowPos(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_FRAMECHANGED |
                         (showMode == WINDOW_SHOW_HIDDEN ? static_cast<unsigned int>(SWP_HIDEWINDOW) : 0u));
    if (gui)
        gui->refreshWidget(FULL_SCREEN_TITLE_BAR);
}

void winMain::setInputEnabled(bool enabled)
{
    inputEnabled = enabled;
    if (hwnd)
        enableWindow(hwnd, enabled);
}

bool winMain::isInputEnabled() const
{
    return hwnd ? isWindowEnabled(hwnd) : inputEnabled;
}

bool winMain::bringToForeground()
{
    return hwnd && setForegroundWindow(hwnd);
}

void winMain::setCaption(const std::wstring& text)
{
    caption = text;
    if (gui)
        gui->refreshWidget(FULL_SCREEN_TITLE_BAR);
    if (!hwnd)
        return;
    std::string utf8;
    GUI::convertUnicodeToUtf8(caption, utf8);
    setWindowText(hwnd, utf8);
}

// Geometry: y from the bottom of the screen ------------------------------------------------------------

void winMain::updateRect()
{
    RECT r;
    if (!hwnd || !getWindowRect(hwnd, r))
        return;
    float height = static_cast<float>(r.bottom - r.top);
    position.x = static_cast<float>(r.left);
    position.y = static_cast<float>(getScreenHeight() - r.top) - height;
    size.x = static_cast<float>(r.right - r.left);
    size.y = height;
}

void winMain::changeRect()
{
    if (!hwnd || fullScreen)
        return;
    int x = static_cast<int>(position.x);
    int width = static_cast<int>(size.x);
    int height = static_cast<int>(size.y);
    int top = getScreenHeight() - static_cast<int>(position.y) - height;
    setWindowPos(hwnd, x, top, width, height, SWP_FRAMECHANGED);
}

float winMain::getPositionX()
{
    updateRect();
    return position.x;
}

float winMain::getPositionY()
{
    updateRect();
    return position.y;
}

float winMain::getWidth()
{
    updateRect();
    return size.x;
}

float winMain::getHeight()
{
    updateRect();
    return size.y;
}

void winMain::setPosition(float x, float y)
{
    updateRect();
    position = MATH::point3<float>(x, y, 0.0f);
    changeRect();
}

void winMain::setSize(float width, float height)
{
    updateRect();
    size = MATH::point3<float>(width, height, 1.0f);
    changeRect();
}

void winMain::setPositionX(float x)
{
    updateRect();
    position.x = x;
    changeRect();
}

void winMain::setPositionY(float y)
{
    updateRect();
    position.y = y;
    changeRect();
}

void winMain::setWidth(float width)
{
    updateRect();
    size.x = width;
    changeRect();
}

void winMain::setHeight(float height)
{
    updateRect();
    size.y = height;
    changeRect();
}

void winMain::setRect2D(float x, float y, float width, float height)
{
    setPosition(x, y);
    setSize(width, height);
}

MATH::point2<float> winMain::getAbsoluteBaricenter()
{
    float x = getPositionX();
    float y = getPositionY();
    return MATH::point2<float>(x + getWidth() * 0.5f, y + getHeight() * 0.5f);
}

void winMain::setFullScreen(bool full, bool showTitleBar)
{
    if (full == fullScreen || !hwnd)
        return;
    fullScreen = full;
    if (full)
    {
        updateRect();
        savedPosition = position;
        savedSize = size;
        int sw = getScreenWidth();
        int sh = getScreenHeight();
        renderCtx->width.setValue(sw);
        renderCtx->height.setValue(sh);
        setWindowStyle(hwnd, getWindowStyle(hwnd) & ~(WS_DLGFRAME | WS_THICKFRAME));
        setWindowPos(hwnd, 0, 0, sw, sh, SWP_FRAMECHANGED);
        showWindow(hwnd, SW_MAXIMIZE);
        if (showTitleBar && gui)
            gui->setFullScreenTitleBar(true);
    }
    else
    {
        setWindowStyle(hwnd, getWindowStyle(hwnd) | WS_DLGFRAME | WS_THICKFRAME);
        if (gui)
            gui->setFullScreenTitleBar(false);
        setSize(savedSize.x, savedSize.y);
        setPosition(savedPosition.x, savedPosition.y);
        changeRect();
        updateStyle();
    }
    renderCtx->takeDrawingArea();
}

// Mouse ----------------------------------------------------------------------------------------------

void winMain::setMouseCursor(HCURSOR c)
{
    if (c == cursor)
        return;
    if (hwnd)
        setClassCursor(hwnd, c);
    previousCursor = cursor;
    cursor = c;
}

void winMain::setPreviousMouseCursor()
{
    if (cursor == previousCursor)
        return;
    if (hwnd)
        setClassCursor(hwnd, previousCursor);
    cursor = previousCursor;
}

void winMain::setMousePosition(float x, float y)
{
    int sx = static_cast<int>(getPositionX() + x);
    int sy = getScreenHeight() - static_cast<int>(getPositionY() + y);
    setCursorPos(sx, sy);
}

void winMain::setMousePosition(const MATH::point2<float>& p)
{
    setMousePosition(p.x, p.y);
}

// Input delegates ------------------------------------------------------------------------------------

void winMain::registerAbsoluteInputEventCallBack(INPUT::EVENT_TYPE type, INPUT::inputEventDelegate& d)
{
    if (isEventType(type))
        absoluteDelegates[type].push_back(d);
}

void winMain::unRegisterAbsoluteInputEventCallBack(INPUT::EVENT_TYPE type, INPUT::inputEventDelegate& d)
{
    if (!isEventType(type))
        return;
    std::list<INPUT::inputEventDelegate>& list = absoluteDelegates[type];
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->equals(d))
        {
            list.erase(it);
            return;
        }
}

const std::list<INPUT::inputEventDelegate>&
winMain::getAbsoluteInputEventCallBacks(INPUT::EVENT_TYPE type) const
{
    static const std::list<INPUT::inputEventDelegate> none;
    return isEventType(type) ? absoluteDelegates[type] : none;
}

void winMain::registerInputEventCallBack(INPUT::EVENT_TYPE type, INPUT::inputEventDelegate& d)
{
    if (gui)
        gui->registerInputEventCallBack(type, d);
}

void winMain::unRegisterInputEventCallBack(INPUT::EVENT_TYPE type, INPUT::inputEventDelegate& d)
{
    if (gui)
        gui->unRegisterInputEventCallBack(type, d);
}

void winMain::registerDropFileEventCallBack(INPUT::dropFileEventDelegate& d)
{
    if (gui)
        gui->registerDropFileEventCallBack(d);
}

void winMain::unRegisterDropFileEventCallBack(INPUT::dropFileEventDelegate& d)
{
    if (gui)
        gui->unRegisterDropFileEventCallBack(d);
}

// Ticks: on the timer threads -------------------------------------------------------------------------

void winMain::postTick(unsigned int message)
{
    HWND target = tickTarget.load();
    if (target)
        postMessage(target, message, 0, 0);
}

void winMain::tickUPS()
{
    updateTicks++;
    postTick(WM_ENGINE_UPDATE_TICK);
}

void winMain::tickFPS()
{
    frameTicks++;
    postTick(WM_ENGINE_FRAME_TICK);
}

void winMain::tickUPSLessMsg()
{
    updateTicks++;
    if (updateRequested)
        postTick(WM_ENGINE_UPDATE_TICK);
}

void winMain::tickFPSLessMsg()
{
    frameTicks++;
    if (renderRequested)
        postTick(WM_ENGINE_FRAME_TICK);
}

void winMain::onPreferredUPSChange()
{
    int rate = preferredUpdatesPerSecond.cV();
    // A rate of 0 or less has no period: the timer keeps the one it has.
    if (updateTimer && rate > 0)
        updateTimer->setTimeout(1000 / rate);
}

void winMain::onPreferredFPSChange()
{
    int rate = preferredFramesPerSecond.cV();
    if (frameTimer && rate > 0)
        frameTimer->setTimeout(1000 / rate);
}

} // namespace SYSTEM
} // namespace RIR
