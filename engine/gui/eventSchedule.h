// Hands the window's queued input events out, once per GUI update on the main thread: each event goes to
// the window's absolute delegates of its type, in queue order, then by a rule of its type to the widget
// it concerns and along that widget's redirect chain (focus, tooltips, looks, pop-ups). The types handed
// out in the pass are remembered. It also keeps the widget holding the keyboard focus and the open pop-up.
#pragma once

#include "engine/system/inputContext.h"
#include "engine/system/inputEvent.h"

#include <functional>
#include <set>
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

protected:
    friend class guiController;

    void sendAbsoluteEvent(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEvent* event);
    // The focus moves to w unless w is the focused widget or lies below it; 29 to the old holder, 28
    // to w when it takes the focus on a click (WFLAGS_FOCUS_ON_CLICK), otherwise nothing holds it.
    void changeFocus(widget* w);
    void evInput(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEvent* event);
    void evInputNormal(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEvent* event);
    void evInputHighlighted(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEvent* event);
    void evInputDown(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEvent* event);
    void openPopup(SYSTEM::INPUT::inputEvent* event);
    void closePopup(SYSTEM::INPUT::inputEvent* event);
    void mouseMoveEnter(SYSTEM::INPUT::inputEvent* event);
    void mouseMoveLeave(SYSTEM::INPUT::inputEvent* event);

private:
    // turn(w) for the event's target, then for each widget of its redirect chain, the same event
    // object travelling on (source := the widget passing it on, target := the next one). Ends at a
    // widget already visited and when a turn destroyed its widget.
    void alongChain(SYSTEM::INPUT::inputEvent* event, const std::function<void(widget*)>& turn);
    // Delivery, then the look, to the target and along the chain.
    void deliverWithLook(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEvent* event, void (widget::*look)());
    // The per-type rule for an event with a target.
    void dispatch(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEvent* event);
    // A widget being destroyed: events of the running pass that concern it are handed to nobody.
    void forgetWidget(widget* gone);

    guiController* owner;
    std::vector<SYSTEM::INPUT::EVENT_TYPE> evaluatedTypes;
    SYSTEM::INPUT::inputEventQueue inPass;
    std::set<const SYSTEM::INPUT::inputEvent*> orphaned;
};

} // namespace GUI
} // namespace RIR
