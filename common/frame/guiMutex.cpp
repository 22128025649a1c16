#include "common/frame/guiMutex.h"

#include "engine/gui/guiControllerInterface.h"
#include "platform/kernelObjects.h"

void underGuiMutex(RIR::GUI::guiControllerInterface* gui, const std::function<void()>& f)
{
    if (gui)
        gui->waitGuiMutex(RIR::PLATFORM::INFINITE);
    f();
    if (gui)
        gui->releaseGuiMutex();
}
