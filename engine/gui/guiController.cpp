#include "engine/gui/guiController.h"

#include "engine/gui/winMain.h"
#include "engine/system/inputContext.h"

namespace RIR
{
namespace GUI
{

guiController::guiController(SYSTEM::winMain* window) : guiMutex(true), engineWindow(window) {}

guiController::~guiController()
{
    discard();
}

void guiController::init() {}

void guiController::update()
{
    SYSTEM::INPUT::inputContext* input = engineWindow ? engineWindow->getInputContext() : nullptr;
    if (!input)
        return;
    waitGuiMutex(0xFFFFFFFFul);
    SYSTEM::INPUT::inputEventQueue taken;
    taken.swap(input->events);
    for (auto& entry : taken)
    {
        // A copy: a delegate may register or remove delegates while it runs.
        std::list<SYSTEM::INPUT::inputEventDelegate> delegates =
            engineWindow->getAbsoluteInputEventCallBacks(entry.first);
        for (SYSTEM::INPUT::inputEventDelegate& d : delegates)
            d.invoke(entry.second.get());
    }
    releaseGuiMutex();
}

void guiController::render() {}

bool guiController::discard()
{
    return true;
}

PLATFORM::HANDLE guiController::getGuiMutexHandle() const
{
    return guiMutex.getMutexHandle();
}

unsigned long guiController::waitGuiMutex(unsigned long timeoutMs)
{
    return guiMutex.wait(timeoutMs);
}

bool guiController::releaseGuiMutex()
{
    return guiMutex.release();
}

guiControllerInterface::GUI_SKIN guiController::getSkin() const
{
    return currentSkin >= GUI_DEFAULT_SKIN && currentSkin <= GUI_IBRID_SKIN ? currentSkin : GUI_DEFAULT_SKIN;
}

} // namespace GUI
} // namespace RIR
