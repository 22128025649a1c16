#include "engine/gui/eventSchedule.h"

#include "engine/gui/guiController.h"
#include "engine/gui/winMain.h"
#include "engine/system/inputContext.h"

#include <algorithm>
#include <list>

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;

namespace
{
const EVENT_TYPE NO_EVENT = static_cast<EVENT_TYPE>(0x7FFFFFFF);
}

void eventSchedule::doSchedule()
{
    SYSTEM::winMain* win = owner->getEngineWindow();
    inputContext* input = win ? win->getInputContext() : nullptr;
    if (!input)
        return;
    inputEventQueue taken;
    taken.swap(input->events);
    evaluatedTypes.clear();
    for (auto& entry : taken)
    {
        inputEvent* event = entry.second.get();
        // A copy: a delegate may register or remove delegates while it runs; one removed before its
        // turn is not called.
        const std::list<inputEventDelegate>& listed = win->getAbsoluteInputEventCallBacks(entry.first);
        std::list<inputEventDelegate> delegates = listed;
        for (inputEventDelegate& d : delegates)
            if (std::any_of(listed.begin(), listed.end(), [&](const inputEventDelegate& l) { return l.equals(d); }))
                d.invoke(event);
        // The window background: events addressed to no other widget reach the desktop's delegates.
        widget* desktop = owner->getDesktopWidget();
        if (event && desktop && (!event->widget || event->widget == desktop))
            desktop->invokeDelegate(entry.first, event);
        evaluatedTypes.push_back(entry.first);
    }
}

EVENT_TYPE eventSchedule::getLastEvaluateEventype() const
{
    return evaluatedTypes.empty() ? NO_EVENT : evaluatedTypes.back();
}

EVENT_TYPE eventSchedule::getSecondLastEvaluateEventype() const
{
    return evaluatedTypes.size() < 2 ? NO_EVENT : evaluatedTypes[evaluatedTypes.size() - 2];
}

} // namespace GUI
} // namespace RIR
