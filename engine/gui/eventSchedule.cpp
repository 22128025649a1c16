#include "engine/gui/eventSchedule.h"

#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/menu.h"
#include "engine/gui/winMain.h"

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

// Own value true and the parent, with all its ancestors, enabled.
bool enabledHere(const widget* w)
{
    const widget* parent = w->getParent();
    return w->enabled.cV() && (!parent || parent->isEnabled());
}

} // namespace

void eventSchedule::doSchedule()
{
    SYSTEM::winMain* win = owner->getEngineWindow();
    inputContext* input = win ? win->getInputContext() : nullptr;
    if (!input)
        return;
    inPass.clear();
    orphaned.clear();
    inPass.swap(input->events);
    evaluatedTypes.clear();
    for (auto& entry : inPass)
    {
        inputEvent* event = entry.second.get();
        const EVENT_TYPE type = entry.first;
        sendAbsoluteEvent(type, event);
        // The window background: events addressed to no other widget reach the desktop's delegates.
        widget* desktop = owner->getDesktopWidget();
        const bool background = event && !orphaned.count(event) && desktop &&
                                (!event->widget || (event->widget == desktop && (type > EVENT_KEY_UP ||
                                                                                 type == EVENT_FOCUS_ENTER ||
                                                                                 type == EVENT_FOCUS_LEAVE)));
        if (background)
            desktop->invokeDelegate(type, event);
        else if (event && !orphaned.count(event) && event->widget && type <= EVENT_KEY_UP)
            dispatch(type, event);
        evaluatedTypes.push_back(type);
    }
    inPass.clear();
    orphaned.clear();
}

void eventSchedule::dispatch(EVENT_TYPE type, inputEvent* event)
{
    // Every step of a rule starts at the target the event had when the rule began.
    widget* const target = event->widget;
    auto evInput = [&](EVENT_TYPE t, inputEvent* e) { e->widget = target, this->evInput(t, e); };
    auto closePopup = [&](inputEvent* e) { e->widget = target, this->closePopup(e); };
    auto openPopup = [&](inputEvent* e) { e->widget = target, this->openPopup(e); };
    switch (type)
    {
    case EVENT_MOUSE_MOVE_ENTER:
    case EVENT_MOUSE_MOVE_ENTER_PRESSED:
        mouseMoveEnter(event);
        evInputHighlighted(type, event);
        break;
    case EVENT_MOUSE_MOVE_LEAVE:
    case EVENT_MOUSE_MOVE_LEAVE_PRESSED:
        mouseMoveLeave(event);
        evInputNormal(type, event);
        break;
    case EVENT_MOUSE_LEFT_DRAG_END:
    case EVENT_MOUSE_MIDDLE_DRAG_END:
    case EVENT_MOUSE_RIGHT_DRAG_END:
        evInput(type, event);
        closePopup(event);
        break;
    case EVENT_MOUSE_LEFT_DOWN:
        changeFocus(event->widget);
        closePopup(event);
        evInputDown(type, event);
        break;
    case EVENT_MOUSE_LEFT_UP:
        evInputNormal(type, event);
        break;
    case EVENT_MOUSE_LEFT_CLICK:
    case EVENT_MOUSE_LEFT_DOUBLE_CLICK:
    case EVENT_MOUSE_RIGHT_DOWN:
    case EVENT_MOUSE_RIGHT_DOUBLE_CLICK:
    case EVENT_MOUSE_MIDDLE_DOWN:
    case EVENT_MOUSE_MIDDLE_CLICK:
    case EVENT_MOUSE_MIDDLE_DOUBLE_CLICK:
        changeFocus(event->widget);
        closePopup(event);
        evInput(type, event);
        break;
    case EVENT_MOUSE_RIGHT_CLICK:
        changeFocus(event->widget);
        closePopup(event);
        evInput(type, event);
        openPopup(event);
        break;
    case EVENT_FOCUS_ENTER:
    case EVENT_FOCUS_LEAVE:
        break;
    default:
        evInput(type, event);
        break;
    }
}

void eventSchedule::sendAbsoluteEvent(EVENT_TYPE type, inputEvent* event)
{
    SYSTEM::winMain* win = owner->getEngineWindow();
    if (!win)
        return;
    // A copy: a delegate may register or remove delegates while it runs; one removed before its turn
    // is not called.
    const std::list<inputEventDelegate>& listed = win->getAbsoluteInputEventCallBacks(type);
    std::list<inputEventDelegate> delegates = listed;
    for (inputEventDelegate& d : delegates)
        if (std::any_of(listed.begin(), listed.end(), [&](const inputEventDelegate& l) { return l.equals(d); }))
            d.invoke(event);
}

void eventSchedule::alongChain(inputEvent* event, const std::function<void(widget*)>& turn)
{
    widget* current = event->widget;
    std::vector<widget*> visited;
    while (current && !orphaned.count(event))
    {
        visited.push_back(current);
        std::weak_ptr<char> alive = current->getAliveToken();
        turn(current);
        if (alive.expired())
            return;
        widget* next = current->getRedirect();
        if (!next || std::find(visited.begin(), visited.end(), next) != visited.end())
            return;
        event->secondWidget = current;
        event->widget = next;
        current = next;
    }
}

void eventSchedule::evInput(EVENT_TYPE type, inputEvent* event)
{
    alongChain(event, [&](widget* w) { w->invokeDelegate(type, event); });
}

void eventSchedule::evInputNormal(EVENT_TYPE type, inputEvent* event)
{
    deliverWithLook(type, event, &widget::doNormal);
}

void eventSchedule::evInputHighlighted(EVENT_TYPE type, inputEvent* event)
{
    if (enabledHere(event->widget))
        deliverWithLook(type, event, &widget::doHighlighted);
}

void eventSchedule::evInputDown(EVENT_TYPE type, inputEvent* event)
{
    if (enabledHere(event->widget))
        deliverWithLook(type, event, &widget::doDown);
}

void eventSchedule::deliverWithLook(EVENT_TYPE type, inputEvent* event, void (widget::*look)())
{
    alongChain(event, [&](widget* w) {
        std::weak_ptr<char> alive = w->getAliveToken();
        w->invokeDelegate(type, event);
        if (!alive.expired())
            (w->*look)();
    });
}

void eventSchedule::changeFocus(widget* w)
{
    if (w == focusedWidget || (w && focusedWidget && w->isChildOf(focusedWidget)))
        return;
    std::weak_ptr<char> alive = w ? w->getAliveToken() : std::weak_ptr<char>();
    if (widget* old = focusedWidget)
    {
        inputEvent lost(EVENT_FOCUS_LEAVE, old, nullptr);
        old->invokeDelegate(EVENT_FOCUS_LEAVE, &lost);
    }
    // The old holder's delegate may have destroyed w.
    focusedWidget = w;
    if (!w || alive.expired())
    {
        focusedWidget = nullptr;
        return;
    }
    w->gotoInFirstPlane();
    if (!w->hasFlag(WFLAGS_FOCUS_ON_CLICK))
    {
        focusedWidget = nullptr;
        return;
    }
    inputEvent gained(EVENT_FOCUS_ENTER, w, nullptr);
    w->invokeDelegate(EVENT_FOCUS_ENTER, &gained);
}

void eventSchedule::closePopup(inputEvent* event)
{
    widget* popup = openPopupWidget;
    widget* target = event->widget;
    if (!popup || !target || target->getClass() == WC_MENU || target->getClass() == WC_SCROLLBAR)
        return;
    std::weak_ptr<char> alive = target->getAliveToken();
    target->searchPopToClose();
    if (alive.expired() || openPopupWidget != popup)
        return;
    if (target->isChildOfClassId(WC_MENU) || target->isChildOf(popup))
        return;
    // An entry of a drop-down list (the target itself or the item it lies in) whose list sits in a menu
    // or in the open pop-up.
    widget* entry = target->getClass() == WC_ITEM ? target : target->isChildOfClassId(WC_ITEM);
    if (const item* it = entry ? static_cast<const item*>(entry) : nullptr)
        if (it->isAComboboxItem())
        {
            const widget* list = it->getItemOf();
            if (list->isChildOfClassId(WC_MENU) || list->isChildOf(popup))
                return;
        }
    if (target->isChildOfClassId(WC_SCROLLBAR))
        return;
    popup->close();
    openPopupWidget = nullptr;
}

void eventSchedule::openPopup(inputEvent* event)
{
    alongChain(event, [&](widget* w) {
        menu* m = w->getPopUpMenuPointer();
        if (m && !w->hasFlag(WFLAGS_SKIP_POPUP))
        {
            closePopup(event);
            openPopupWidget = m;
            w->showPopUpMenu(event->x, event->y);
        }
        w->setFlag(WFLAGS_SKIP_POPUP, false);
    });
}

namespace
{

// The first widget of the chain with a tooltip, or the last of the chain when none has one.
widget* toolTipWidgetOf(widget* target)
{
    std::vector<widget*> visited;
    widget* w = target;
    while (w && w->getToolTip().empty() && w->getRedirect() &&
           std::find(visited.begin(), visited.end(), w->getRedirect()) == visited.end())
    {
        visited.push_back(w);
        w = w->getRedirect();
    }
    return w;
}

} // namespace

void eventSchedule::mouseMoveEnter(inputEvent* event)
{
    widget* o = toolTipWidgetOf(event->widget);
    if (!o || o->getToolTip().empty())
        owner->hideToolTip();
    else
        owner->startToolTip(o);
}

void eventSchedule::mouseMoveLeave(inputEvent* event)
{
    widget* o = toolTipWidgetOf(event->widget);
    if (o && o == owner->getToolTipOwner())
        owner->startToolTip(nullptr);
}

void eventSchedule::forgetWidget(widget* gone)
{
    for (auto& entry : inPass)
        if (inputEvent* e = entry.second.get())
        {
            if (e->widget == gone)
                orphaned.insert(e);
            if (e->secondWidget == gone)
                e->secondWidget = nullptr;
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
