#include "engine/gui/application.h"
#include "engine/gui/guiControllerInterface.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/inputContext.h"
#include "platform/fileFindData.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"

namespace RIR
{
namespace SYSTEM
{

using namespace PLATFORM;
using namespace INPUT;

namespace
{

const unsigned long INFINITE_WAIT = 0xFFFFFFFFul;

enum BUTTON
{
    LEFT = 0,
    MIDDLE = 1,
    RIGHT = 2
};

// The events of one mouse button.
struct buttonEvents
{
    EVENT_TYPE down, up, click, doubleClick, dragBegin, drag, dragEnd;
};

const buttonEvents BUTTONS[3] = {
    {EVENT_MOUSE_LEFT_DOWN, EVENT_MOUSE_LEFT_UP, EVENT_MOUSE_LEFT_CLICK, EVENT_MOUSE_LEFT_DOUBLE_CLICK,
     EVENT_MOUSE_LEFT_DRAG_BEGIN, EVENT_MOUSE_LEFT_DRAG, EVENT_MOUSE_LEFT_DRAG_END},
    {EVENT_MOUSE_MIDDLE_DOWN, EVENT_MOUSE_MIDDLE_UP, EVENT_MOUSE_MIDDLE_CLICK,
     EVENT_MOUSE_MIDDLE_DOUBLE_CLICK, EVENT_MOUSE_MIDDLE_DRAG_BEGIN, EVENT_MOUSE_MIDDLE_DRAG,
     EVENT_MOUSE_MIDDLE_DRAG_END},
    {EVENT_MOUSE_RIGHT_DOWN, EVENT_MOUSE_RIGHT_UP, EVENT_MOUSE_RIGHT_CLICK, EVENT_MOUSE_RIGHT_DOUBLE_CLICK,
     EVENT_MOUSE_RIGHT_DRAG_BEGIN, EVENT_MOUSE_RIGHT_DRAG, EVENT_MOUSE_RIGHT_DRAG_END},
};

void queue(inputContext* input, EVENT_TYPE type, GUI::widget* w, float x, float y, float dx = 0.0f,
           float dy = 0.0f, float wheel = 0.0f)
{
    input->events.emplace_back(
        type, sharedPointer<inputEvent>(new inputEvent(type, w, nullptr, x, y, dx, dy, wheel)));
}

void queueKey(inputContext* input, EVENT_TYPE type, GUI::widget* w, int key, int character)
{
    input->events.emplace_back(type,
                               sharedPointer<inputEvent>(new inputEvent(type, w, nullptr, key, character)));
}

// The move, or the leave of the widget the mouse was over and the enter of the one it is over now; the
// pressed forms while a button is held.
void queueHover(inputContext* in, GUI::widget*& hovered, GUI::widget* w, float x, float y, bool pressed)
{
    if (w == hovered)
    {
        queue(in, pressed ? EVENT_MOUSE_MOVE_PRESSED : EVENT_MOUSE_MOVE, w, x, y);
        return;
    }
    if (hovered)
        queue(in, pressed ? EVENT_MOUSE_MOVE_LEAVE_PRESSED : EVENT_MOUSE_MOVE_LEAVE, hovered, x, y);
    if (w)
        queue(in, pressed ? EVENT_MOUSE_MOVE_ENTER_PRESSED : EVENT_MOUSE_MOVE_ENTER, w, x, y);
    hovered = w;
}

// Holds the GUI mutex of a window for one handler.
class guiLock
{
public:
    explicit guiLock(GUI::guiControllerInterface* g) : gui(g)
    {
        if (gui)
            gui->waitGuiMutex(INFINITE_WAIT);
    }
    ~guiLock()
    {
        if (gui)
            gui->releaseGuiMutex();
    }
    guiLock(const guiLock&) = delete;
    guiLock& operator=(const guiLock&) = delete;

private:
    GUI::guiControllerInterface* gui;
};

GUI::widget* widgetBelow(GUI::guiControllerInterface* gui, float x, float y)
{
    return gui ? gui->getWidgetBelowMouse(x, y) : nullptr;
}

} // namespace

LRESULT application::windowProc(winMain* win, HWND hwnd, unsigned int msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_MOUSEMOVE:
        onMouseMove(win, lParam);
        break;
    case WM_LBUTTONDOWN:
        onButtonDown(win, LEFT);
        break;
    case WM_LBUTTONUP:
        onButtonUp(win, LEFT);
        break;
    case WM_LBUTTONDBLCLK:
        onDoubleClick(win, LEFT);
        break;
    case WM_RBUTTONDOWN:
        onButtonDown(win, RIGHT);
        break;
    case WM_RBUTTONUP:
        onButtonUp(win, RIGHT);
        break;
    case WM_RBUTTONDBLCLK:
        onDoubleClick(win, RIGHT);
        break;
    case WM_MBUTTONDOWN:
        onButtonDown(win, MIDDLE);
        break;
    case WM_MBUTTONUP:
        onButtonUp(win, MIDDLE);
        break;
    case WM_MBUTTONDBLCLK:
        onDoubleClick(win, MIDDLE);
        break;
    case WM_MOUSEWHEEL:
        onWheel(win, wParam);
        break;
    case WM_MOUSELEAVE:
        onMouseLeave(win);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        onKey(win, msg, wParam);
        break;
    case WM_DEADCHAR:
    case WM_SETCURSOR:
    case WM_NOTIFY:
    case WM_ENGINE_UPDATE_TICK:
    case WM_ENGINE_FRAME_TICK:
        break;
    case WM_DROPFILES:
        onDropFiles(win, reinterpret_cast<HDROP>(wParam));
        break;
    case WM_SIZE:
        onSize(win, wParam, lParam);
        break;
    case WM_CLOSE:
        // The main loop erases the window; the native window stays until then.
        win->closeWindow();
        return 0;
    case WM_COPYDATA:
        onCopyData(lParam);
        break;
    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE)
            win->startScreenSaver();
        else if (wParam == SC_MONITORPOWER)
            win->startMonitorPower();
        win->refresh();
        break;
    case WM_CREATE:
    case WM_ACTIVATE:
    case WM_ENABLE:
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_SHOWWINDOW:
    case WM_SETTINGCHANGE:
    case WM_PAINTICON:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_DISPLAYCHANGE:
    case WM_SIZING:
    case WM_ENTERSIZEMOVE:
        win->refresh();
        break;
    default:
        win->wndProcMsg(msg, wParam, lParam);
        break;
    }
    return defWindowProc(hwnd, msg, wParam, lParam);
}

void application::onMouseMove(winMain* win, LPARAM lParam)
{
    if (!win->mouseTracked)
    {
        win->mouseTracked = true;
        trackMouseLeave(win->hwnd);
    }
    inputContext* in = win->inputCtx;
    float x = static_cast<float>(loWord(static_cast<std::uintptr_t>(lParam)));
    float y = static_cast<float>(win->renderCtx->height.cV()) -
              static_cast<float>(hiWord(static_cast<std::uintptr_t>(lParam)));
    {
        guiLock lock(win->gui);
        if (x == in->mouseX && y == in->mouseY)
        {
            win->refresh();
            return;
        }
        in->mouseX = x;
        in->mouseY = y;
        GUI::widget* w = widgetBelow(win->gui, x, y);
        bool* const drags[3] = {&in->leftDrag, &in->middleDrag, &in->rightDrag};
        bool* const downs[3] = {&in->leftDown, &in->middleDown, &in->rightDown};
        int dragging = -1, held = -1;
        for (int b = 0; b < 3 && dragging < 0; ++b)
            if (*drags[b])
                dragging = b;
        for (int b = 0; b < 3 && held < 0; ++b)
            if (*downs[b])
                held = b;
        if (dragging >= 0)
        {
            queue(in, BUTTONS[dragging].drag, in->dragWidget, x, y, x - in->lastDragX, y - in->lastDragY);
            in->lastDragX = x;
            in->lastDragY = y;
        }
        else if (held >= 0)
        {
            in->dragWidget = w;
            queue(in, BUTTONS[held].dragBegin, w, x, y);
            in->lastDragX = x;
            in->lastDragY = y;
            *drags[held] = true;
        }
        queueHover(in, in->hovered, w, x, y, dragging >= 0 || held >= 0);
    }
    win->refresh();
}

void application::onMouseLeave(winMain* win)
{
    win->mouseTracked = false;
    inputContext* in = win->inputCtx;
    guiLock lock(win->gui);
    GUI::widget* desktop = win->gui ? win->gui->getDesktopWidget() : nullptr;
    queue(in, EVENT_MOUSE_MOVE_LEAVE, desktop, 0.0f, 0.0f);
    if (in->hovered && in->hovered != desktop)
        queue(in, EVENT_MOUSE_MOVE_LEAVE, in->hovered, 0.0f, 0.0f);
    in->hovered = desktop;
    // A drag that leaves the window ends with its drag-end and up events.
    if (in->leftDown)
        postMessage(win->hwnd, WM_LBUTTONUP, 0, 0);
    if (in->rightDown)
        postMessage(win->hwnd, WM_RBUTTONUP, 0, 0);
    if (in->middleDown)
        postMessage(win->hwnd, WM_MBUTTONUP, 0, 0);
    win->refresh();
}

void application::onButtonDown(winMain* win, int button)
{
    inputContext* in = win->inputCtx;
    ++in->presses;
    bool* const downs[3] = {&in->leftDown, &in->middleDown, &in->rightDown};
    if (!*downs[button])
    {
        *downs[button] = true;
        if (button == LEFT)
            in->pressed = in->hovered;
        queue(in, BUTTONS[button].down, in->hovered, in->mouseX, in->mouseY);
    }
    else if (button == LEFT)
        in->lastLeftPress = {in->presses, "held", in->hovered};
    win->refresh();
}

void application::onButtonUp(winMain* win, int button)
{
    inputContext* in = win->inputCtx;
    bool* const downs[3] = {&in->leftDown, &in->middleDown, &in->rightDown};
    bool* const drags[3] = {&in->leftDrag, &in->middleDrag, &in->rightDrag};
    if (*downs[button])
    {
        const buttonEvents& e = BUTTONS[button];
        float x = in->mouseX, y = in->mouseY;
        if (*drags[button])
        {
            *drags[button] = false;
            queue(in, e.dragEnd, in->dragWidget, x, y);
            queue(in, e.up, in->hovered, x, y);
            // Only a left drag that ends over the widget it started on is a click.
            if (button == LEFT)
            {
                GUI::widget* now = widgetBelow(win->gui, x, y);
                if (now == in->pressed)
                    queue(in, e.click, now, x, y);
                in->lastLeftPress = {in->presses, now == in->pressed ? "click" : "dragged", now};
            }
        }
        else
        {
            queue(in, e.up, in->hovered, x, y);
            queue(in, e.click, in->hovered, x, y);
            if (button == LEFT)
                in->lastLeftPress = {in->presses, "click", in->hovered};
        }
        *downs[button] = false;
    }
    win->refresh();
}

void application::onDoubleClick(winMain* win, int button)
{
    inputContext* in = win->inputCtx;
    ++in->presses;
    queue(in, BUTTONS[button].doubleClick, in->hovered, in->mouseX, in->mouseY);
    if (button == LEFT)
        in->lastLeftPress = {in->presses, "double", in->hovered};
    win->refresh();
}

void application::onWheel(winMain* win, WPARAM wParam)
{
    inputContext* in = win->inputCtx;
    {
        guiLock lock(win->gui);
        // Whole notches of 120, truncated toward zero.
        float steps = static_cast<float>(signedHiWord(wParam) / 120);
        queue(in, EVENT_MOUSE_WHEEL, in->hovered, in->mouseX, in->mouseY, 0.0f, 0.0f, steps);
    }
    win->refresh();
}

void application::onKey(winMain* win, unsigned int msg, WPARAM wParam)
{
    inputContext* in = win->inputCtx;
    {
        guiLock lock(win->gui);
        GUI::widget* focused = win->gui ? win->gui->getFocusedWidget() : nullptr;
        GUI::widget* target = focused ? focused : in->hovered;
        int code = static_cast<int>(wParam);
        // Virtual-key codes index the key table; anything larger is no key.
        bool isKey = wParam < 256;
        if (msg == WM_KEYDOWN)
        {
            if (isKey)
                in->keys[wParam].setValue(true);
            queueKey(in, EVENT_KEY_DOWN, target, code, 0);
        }
        else if (msg == WM_KEYUP)
        {
            if (isKey)
                in->keys[wParam].setValue(false);
            queueKey(in, EVENT_KEY_UP, target, code, 0);
            // Alt Gr comes as Control and Alt: releasing Alt releases Control too.
            if (wParam == VK_MENU)
            {
                in->keys[VK_CONTROL].setValue(false);
                queueKey(in, EVENT_KEY_UP, target, VK_CONTROL, 0);
            }
        }
        else
            queueKey(in, EVENT_KEY_CHAR, target, 0, code);
    }
    win->refresh();
}

void application::onDropFiles(winMain* win, HDROP drop)
{
    POINT cursor;
    getCursorPos(cursor);
    screenToClient(win->hwnd, cursor);
    float x = static_cast<float>(cursor.x);
    float y = static_cast<float>(win->renderCtx->height.cV() - cursor.y);
    GUI::widget* target;
    {
        guiLock lock(win->gui);
        target = widgetBelow(win->gui, x, y);
    }
    if (!target)
    {
        dragFinish(drop);
        return;
    }
    unsigned int count = dragQueryFile(drop, 0xFFFFFFFFu, nullptr);
    for (unsigned int i = 0; i < count; ++i)
    {
        std::string path;
        dragQueryFile(drop, i, &path);
        WIN32_FIND_DATAA findData;
        bool found = findDataOfPath(path, findData);
        bool folder = found && (findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        std::string extension;
        winBase::getExtension(path, extension);
        sharedPointer<dropFileEvent> event(
            new dropFileEvent(target, nullptr, x, y, path, extension, folder, nullptr, findData));
        win->gui->invokeDropFileEventDelegate(target, event);
    }
    dragFinish(drop);
    win->refresh();
}

void application::onSize(winMain* win, WPARAM kind, LPARAM lParam)
{
    int width = static_cast<int>(loWord(static_cast<std::uintptr_t>(lParam)));
    int height = static_cast<int>(hiWord(static_cast<std::uintptr_t>(lParam)));
    RENDERING::renderingContext* context = win->renderCtx;
    if (kind == SIZE_RESTORED || kind == SIZE_MAXIMIZED)
    {
        context->width.setValue(width);
        context->height.setValue(height);
        // A client area without height would make the projection degenerate.
        if (context->height.cV() == 0)
            context->height.setValue(1);
        context->takeDrawingArea();
        if (kind == SIZE_RESTORED)
            win->restored();
        else
            win->maximized();
        win->resize(width, height);
    }
    else if (kind == SIZE_MINIMIZED)
        win->minimized();
    win->refresh();
}

void application::onCopyData(LPARAM lParam)
{
    // A copy: a handler may add or remove handlers.
    std::list<sharedPointer<delegate>> handlers = copyDataHandlers;
    for (sharedPointer<delegate>& handler : handlers)
        if (handler)
            handler->invoke(reinterpret_cast<const void*>(lParam));
}

} // namespace SYSTEM
} // namespace RIR
