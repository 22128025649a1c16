// Hands the window's queued input events out, once per GUI update on the main thread: each event goes to
// the window's absolute delegates of its type, in queue order; the types handed out in the pass are
// remembered. It also keeps the widget holding the keyboard focus and the open pop-up.
#pragma once

#include "engine/system/inputEvent.h"

#include <vector>

namespace RIR
{
namespace GUI
{

class guiController;
class widget;

class eventSchedule
{
public:
    explicit eventSchedule(guiController* owner) : owner(owner) {}
    virtual ~eventSchedule() = default;

    // Takes the whole queue; events queued meanwhile wait for the next pass.
    void doSchedule();
    // 0x7FFFFFFF when the pass had no such event.
    SYSTEM::INPUT::EVENT_TYPE getLastEvaluateEventype() const;
    SYSTEM::INPUT::EVENT_TYPE getSecondLastEvaluateEventype() const;

    widget* focusedWidget = nullptr;
    widget* openPopupWidget = nullptr;

private:
    guiController* owner;
    std::vector<SYSTEM::INPUT::EVENT_TYPE> evaluatedTypes;
};

} // namespace GUI
} // namespace RIR
