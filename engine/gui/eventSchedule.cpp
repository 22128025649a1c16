#include "engine/gui/eventSchedule.h"

#include "engine/gui/guiController.h"
#include "engine/gui/winMain.h"
#include "engine/system/inputContext.h"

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
        // A copy: a delegate may register or remove delegates while it runs.
        std::list<inputEventDelegate> delegates = win->getAbsoluteInputEventCallBacks(entry.first);
        for (inputEventDelegate& d : delegates)
            d.invoke(entry.second.get());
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
