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

namespace
{

using delegateList = std::list<SYSTEM::INPUT::inputEventDelegate>;

bool isEventType(SYSTEM::INPUT::EVENT_TYPE type)
{
    return type >= SYSTEM::INPUT::EVENT_MOUSE_MOVE_ENTER && type < SYSTEM::INPUT::EVENT_NONE;
}

bool isListed(const delegateList& list, const SYSTEM::INPUT::inputEventDelegate& d)
{
    for (const SYSTEM::INPUT::inputEventDelegate& listed : list)
        if (listed.equals(d))
            return true;
    return false;
}

// Walks a copy of the list, so that delegates may change it, and calls only those still listed.
void invokeListed(const delegateList& list, const SYSTEM::INPUT::inputEvent* event)
{
    delegateList walk = list;
    for (SYSTEM::INPUT::inputEventDelegate& d : walk)
        if (isListed(list, d))
            d.invoke(event);
}

} // namespace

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
        const SYSTEM::INPUT::inputEvent* event = entry.second.get();
        invokeListed(engineWindow->getAbsoluteInputEventCallBacks(entry.first), event);
        if (event && !event->widget)
            invokeListed(getInputEventCallBacks(entry.first), event);
    }
    releaseGuiMutex();
}

void guiController::registerInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type,
                                               SYSTEM::INPUT::inputEventDelegate& d)
{
    if (isEventType(type))
        desktopDelegates[type].push_back(d);
}

void guiController::unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type,
                                                 SYSTEM::INPUT::inputEventDelegate& d)
{
    if (!isEventType(type))
        return;
    delegateList& list = desktopDelegates[type];
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->equals(d))
        {
            list.erase(it);
            return;
        }
}

const std::list<SYSTEM::INPUT::inputEventDelegate>&
guiController::getInputEventCallBacks(SYSTEM::INPUT::EVENT_TYPE type) const
{
    static const delegateList none;
    return isEventType(type) ? desktopDelegates[type] : none;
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
