#include "common/frame/applicationStateManagerInterface.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/guiMutex.h"
#include "common/frame/winMainInterface.h"
#include "engine/system/delegate.h"
#include "platform/threads.h"

using namespace RIR::SYSTEM;

applicationStateManagerInterface::applicationStateManagerInterface() : idleEngine(new engine<bool>())
{
    idleEngine->computeDelegate = sharedPointer<delegate>(
        new delegate1(delegate1::create<&applicationStateManagerInterface::computeEngineBusyDelegate>(
            this, static_cast<void*>(idleEngine))));
    idleEngine->addEntry("BUSY", &busy);
}

applicationStateManagerInterface::~applicationStateManagerInterface()
{
    delete idleEngine;
}

unsigned long applicationStateManagerInterface::getCurrentStateToDword() const
{
    return 0;
}

void applicationStateManagerInterface::changeTo(unsigned long, void*)
{
}

void applicationStateManagerInterface::reset()
{
}

void applicationStateManagerInterface::computeEngineBusyDelegate(void* computed)
{
    static_cast<engine<bool>*>(computed)->setValue(!busy.cV());
}

void applicationStateManagerInterface::setBusy(bool value)
{
    underMainGuiMutex([this, value] { busy.setValue(value); });
}

void applicationStateManagerInterface::underMainGuiMutex(const std::function<void()>& f) const
{
    // The main thread's own reads need no lock, and its handlers run holding the mutex already.
    underGuiMutex(RIR::PLATFORM::isMainThread() ? nullptr : getMainGui(), f);
}

RIR::GUI::guiControllerInterface* applicationStateManagerInterface::getMainGui() const
{
    winMainInterface* main = owner ? owner->getWinMainInterface() : nullptr;
    return main ? main->getGuiController() : nullptr;
}
