#include "engine/gui/splashScreen.h"

#include "engine/gui/application.h"
#include "platform/resources.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"

#include <string>

using namespace RIR::PLATFORM;

namespace
{

const char* const SPLASH_CLASS = "RIR_SPLASH_SCREEN";

// Paints the bitmap of the splash object the window is linked to.
LRESULT splashProc(HWND hwnd, unsigned int msg, WPARAM wParam, LPARAM lParam)
{
    skin* splash = reinterpret_cast<skin*>(getWindowUserData(hwnd));
    if (msg == WM_PAINT && splash)
        paintBitmap(hwnd, splash->bitmap);
    return defWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

skin::~skin()
{
    if (applied && isWindow(window))
        setWindowUserData(window, 0);
    applied = false;
    if (isWindow(window))
        destroyWindow(window);
}

bool skin::setBitmap(const bitmap24& image)
{
    if (image.width <= 0 || image.height <= 0)
        return false;
    bitmap = image;
    width = image.width;
    height = image.height;
    region = colourKeyRegionOf(bitmap);
    return true;
}

namespace RIR
{
namespace SYSTEM
{

void application::addSplashScreen(int resourceId)
{
    skin* s = new skin;
    HINSTANCE module = getModuleHandle();
    HRSRC found = findResource(module, std::to_string(resourceId), "BITMAP");
    bitmap24 image;
    if (found && loadBitmapData(loadResource(module, found), sizeofResource(module, found), image))
        s->setBitmap(image);
    showSplash(s);
}

void application::addSplashScreen(const std::string& fileName)
{
    skin* s = new skin;
    bitmap24 image;
    if (loadBitmapFile(fileName, image))
        s->setBitmap(image);
    showSplash(s);
}

void application::showSplash(skin* s)
{
    // A refused second instance shows nothing: its main loop returns at once.
    if (singleInstance.isAnotherInstanceRunning())
    {
        delete s;
        return;
    }
    // An earlier splash that is still shown goes first.
    closeSplashScreen();
    splash = s;
    WNDCLASS windowClass;
    windowClass.style = CS_OWNDC;
    windowClass.procedure = splashProc;
    windowClass.instance = getModuleHandle();
    windowClass.cursor = loadCursor(IDC_ARROW);
    windowClass.className = SPLASH_CLASS;
    if (!registerClass(windowClass))
        return;
    int x = (getScreenWidth() - s->width) / 2;
    int y = (getScreenHeight() - s->height) / 2;
    s->window = createWindow(0, SPLASH_CLASS, "", WS_POPUP, x, y, s->width, s->height);
    if (!s->window || s->width <= 0 || s->height <= 0)
        return;
    if (setWindowShape(s->window, s->region) && setWindowUserData(s->window, reinterpret_cast<LPARAM>(s)))
        s->applied = true;
    if (!s->applied)
        return;
    setTopmost(s->window);
    setWindowPos(s->window, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    paintBitmap(s->window, s->bitmap);
}

void application::closeSplashScreen()
{
    if (!splash)
        return;
    if (splash->window && isWindow(splash->window))
    {
        sendMessage(splash->window, WM_CLOSE, 0, 0);
        destroyWindow(splash->window);
    }
    delete splash;
    splash = nullptr;
    // The class goes with its window, so that a later splash can be shown again.
    unregisterClass(SPLASH_CLASS, getModuleHandle());
}

} // namespace SYSTEM
} // namespace RIR
