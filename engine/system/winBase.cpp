#include "engine/system/winBase.h"

#include "engine/system/updateContext.h"
#include "platform/fileSystem.h"
#include "platform/sdlWindow.h"

namespace RIR
{
namespace SYSTEM
{

winBase::winBase() = default;

winBase::winBase(RENDERING::renderer*, RENDERING::audioRenderer*) : updateCtx(new updateContext)
{
    applicationPathNameExtension = PLATFORM::executablePath();
    SYSTEM::getApplicationPath(applicationFolder);
    pathParts program = splitPath(applicationPathNameExtension);
    applicationPathName = applicationFolder + program.name;
    updateCtx->updateTotalTime.setValue(0u);
    updateCtx->updateElapsedTime.setValue(0u);
    updateCtx->frameElapsedTime.setValue(0u);
}

winBase::~winBase()
{
    delete updateCtx;
}

void winBase::closeWindow()
{
    closeRequested = true;
    windowIsClosing(closeRequested);
}

void winBase::refresh()
{
    updateRequested = true;
    renderRequested = true;
}

void winBase::setWindowShowMode(WINDOW_SHOW_MODE mode)
{
    showMode = mode;
    if (!hwnd)
        return;
    static const int commands[] = {PLATFORM::SW_SHOW, PLATFORM::SW_MAXIMIZE, PLATFORM::SW_SHOWMINIMIZED,
                                   PLATFORM::SW_HIDE};
    if (mode >= WINDOW_SHOW_NORMAL && mode <= WINDOW_SHOW_HIDDEN)
        PLATFORM::showWindow(hwnd, commands[mode]);
}

} // namespace SYSTEM
} // namespace RIR
