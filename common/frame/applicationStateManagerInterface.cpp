#include "common/frame/applicationStateManagerInterface.h"

#include "engine/system/delegate.h"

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
