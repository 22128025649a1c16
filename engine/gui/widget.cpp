#include "engine/gui/widget.h"

#include "engine/gui/guiController.h"
#include "engine/gui/menu.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/inputContext.h"
#include "engine/system/winBase.h"

#include <algorithm>

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;

namespace
{

bool isEventType(EVENT_TYPE type)
{
    return type >= EVENT_MOUSE_MOVE_ENTER && type < EVENT_NONE;
}

template <class D> void removeFirstEqual(std::list<D>& list, const D& d)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->equals(d))
        {
            list.erase(it);
            return;
        }
}

// Calls over a copy, so that a delegate may register or remove delegates of the list it runs from;
// one removed before its turn is not called (its object may be gone). A delegate that destroys the
// widget ends the walk (the list went with it).
template <class D, class E> void invokeAll(const std::weak_ptr<char>& alive, const std::list<D>& list, E* event)
{
    std::list<D> turn = list;
    for (D& d : turn)
    {
        if (alive.expired())
            return;
        if (std::any_of(list.begin(), list.end(), [&](const D& listed) { return listed.equals(d); }))
            d.invoke(event);
    }
}

CORE::fontStorage* fontsOf(SYSTEM::winBase* window)
{
    RENDERING::renderingContext* ctx = window ? window->getRenderingContext() : nullptr;
    return ctx ? ctx->fontStorage.get() : nullptr;
}

} // namespace

widget::widget() : text(nullptr) {}

widget::widget(SYSTEM::winBase* owner)
    : layout(this), position(0.0f, 0.0f, 0.0f), size(50.0f, 50.0f, 1.0f), currentColor(255, 255, 255, 255),
      margin(5.0f, 5.0f, 5.0f, 5.0f), colorNormal(255, 255, 255, 255), colorDisabled(150, 150, 150, 200),
      colorHighlighted(255, 255, 255, 255), colorDown(160, 160, 160, 255), textColorNormal(0, 0, 0, 255),
      textColorDisabled(100, 100, 100, 255), textColorHighlighted(100, 100, 255, 255),
      textColorDown(80, 80, 80, 255), window(owner), absolutePosition(0.0f, 0.0f, 0.0f),
      contentOffset(0.0f, 0.0f, 0.0f), minSize(16.0f, 16.0f, 0.0f), maxSize(65536.0f, 65536.0f, 0.0f),
      flags(static_cast<int>(WFLAGS_INITIAL)), clipPosition(0.0f, 0.0f, 0.0f), clipSize(0.0f, 0.0f, 0.0f),
      text(fontsOf(owner))
{
    colorFrom = colorTo = currentColor = colorNormal;
    textColorFrom = textColorTo = textColorNormal;
    text.color.setValue(textColorNormal);
    enabled.V() = true;
    visible.V() = true;
    checked.V() = false;
    value.V() = 0.0f;
    valueMin.V() = 0.0f;
    valueMax.V() = 100.0f;
    gradient.V() = 0;
    for (SYSTEM::fieldBase* f : std::initializer_list<SYSTEM::fieldBase*>{&enabled, &visible, &checked, &value,
                                                                           &valueMin, &valueMax, &gradient})
        f->touch();
    registerChangeHooks();
}

void widget::registerChangeHooks()
{
    checked.registerEventOnChangeValue(SYSTEM::makeSharedDelegate<&widget::onCheckedChange>(this));
    value.registerEventOnChangeValue(SYSTEM::makeSharedDelegate<&widget::onValueChange>(this));
    valueMin.registerEventOnChangeValue(SYSTEM::makeSharedDelegate<&widget::onValueMinChange>(this));
    valueMax.registerEventOnChangeValue(SYSTEM::makeSharedDelegate<&widget::onValueMaxChange>(this));
    enabled.registerEventOnChangeValue(SYSTEM::makeSharedDelegate<&widget::onEnabledChange>(this));
    gradient.registerEventOnChangeValue(SYSTEM::makeSharedDelegate<&widget::onGradientChange>(this));
}

widget::~widget()
{
    guiController* gui = getGuiController();
    if (!isPrivate() && window)
        notify(EVENT_WIDGET_DESTROY);
    if (gui)
        gui->forgetWidget(this);
    if (window && gui)
    {
        forEachSlaveListedNow([gui](SYSTEM::linker* child) {
            if (widget* w = dynamic_cast<widget*>(child))
                gui->eraseAfter(w->getId());
            return true;
        });
        discardQuad();
        window->refresh();
    }
}

guiController* widget::getGuiController() const
{
    return window ? dynamic_cast<guiController*>(window->getGuiController()) : nullptr;
}

bool widget::hasFlag(std::uint32_t bits) const
{
    return flags.isFlagSet(static_cast<int>(bits));
}

void widget::setFlag(std::uint32_t bits, bool on)
{
    flags.setFlag(static_cast<int>(bits), on);
}

void widget::forgetReferencesTo(widget* gone)
{
    forgetAmong(gone, popUpMenu, redirect, captionWidget);
    textColorFollowers.remove(gone);
    fontFollowers.remove(gone);
}

void widget::noteHolder(widget* holder)
{
    if (!holders.empty() && holders.back().first == holder && !holders.back().second.expired())
        return;
    holders.emplace_back(holder, holder->getAliveToken());
    if (holders.size() < 2 * holdersAfterTidy + 16)
        return;
    // Expired holders go, then repeated ones (a widget that took this one several times).
    holders.erase(std::remove_if(holders.begin(), holders.end(), [](const auto& h) { return h.second.expired(); }),
                  holders.end());
    std::stable_sort(holders.begin(), holders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    holders.erase(std::unique(holders.begin(), holders.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  holders.end());
    holdersAfterTidy = holders.size();
}

std::vector<widget*> widget::holdersNow() const
{
    std::vector<widget*> alive;
    for (const auto& h : holders)
        if (!h.second.expired() && std::find(alive.begin(), alive.end(), h.first) == alive.end())
            alive.push_back(h.first);
    return alive;
}

void widget::close()
{
    if (guiController* gui = getGuiController())
        gui->forgetOpenPopup(this);
    visible.V() = false;
    visible.touch();
}

// Delegates ------------------------------------------------------------------------------------------

void widget::registerInputEventCallBack(EVENT_TYPE type, inputEventDelegate& d)
{
    if (isEventType(type))
        inputEventDelegates[type].push_back(d);
}

void widget::unRegisterInputEventCallBack(EVENT_TYPE type, inputEventDelegate& d)
{
    if (isEventType(type))
        removeFirstEqual(inputEventDelegates[type], d);
}

void widget::unRegisterAllInputEventCallBack()
{
    for (auto& list : inputEventDelegates)
        list.clear();
}

void widget::unRegisterAllInputEventCallBack(EVENT_TYPE type)
{
    if (isEventType(type))
        inputEventDelegates[type].clear();
}

void widget::registerDropFileEventCallBack(dropFileEventDelegate& d)
{
    dropFileEventDelegates.push_back(d);
}

void widget::unRegisterDropFileEventCallBack(dropFileEventDelegate& d)
{
    removeFirstEqual(dropFileEventDelegates, d);
}

void widget::unRegisterAllDropFileEventCallBack()
{
    dropFileEventDelegates.clear();
}

void widget::invokeDelegate(EVENT_TYPE type, inputEvent* event)
{
    if (!event || !isEventType(type) || (type != EVENT_WIDGET_DESTROY && !isEnabled()))
        return;
    event->type = type;
    if (hasFlag(WFLAGS_LOCAL_EVENT_COORDS))
    {
        MATH::point3<float> at = getAbsolutePos();
        event->x -= at.x;
        event->y -= at.y;
    }
    invokeAll(getAliveToken(), inputEventDelegates[type], event);
}

void widget::invokeDelegateAndRedirect(EVENT_TYPE type, inputEvent* event)
{
    if (!event)
        return;
    std::weak_ptr<char> alive = getAliveToken();
    invokeDelegate(type, event);
    if (alive.expired())
        return;
    // Each member of the chain gets its own copy of the event as the earlier turns left it.
    forEachRedirect([&](widget* current, widget* next) {
        event->secondWidget = current;
        event->widget = next;
        inputEvent copy(*event);
        next->invokeDelegate(type, &copy);
    });
}

void widget::forEachRedirect(const std::function<void(widget*, widget*)>& turn)
{
    std::vector<widget*> visited{this};
    for (widget* current = this; current->redirect;)
    {
        widget* next = current->redirect;
        if (std::find(visited.begin(), visited.end(), next) != visited.end())
            return;
        visited.push_back(next);
        std::weak_ptr<char> alive = next->getAliveToken();
        turn(current, next);
        if (alive.expired())
            return;
        current = next;
    }
}

const std::list<inputEventDelegate>& widget::getInputEventCallBacks(EVENT_TYPE type) const
{
    static const std::list<inputEventDelegate> none;
    return isEventType(type) ? inputEventDelegates[type] : none;
}

void widget::invokeDropFileEventDelegate(dropFileEvent* event)
{
    if (!event)
        return;
    auto deliver = [event](widget* w) {
        if (w->hasFlag(WFLAGS_LOCAL_EVENT_COORDS))
        {
            MATH::point3<float> at = w->getAbsolutePos();
            event->x -= at.x;
            event->y -= at.y;
        }
        invokeAll(w->getAliveToken(), w->dropFileEventDelegates, event);
    };
    std::weak_ptr<char> alive = getAliveToken();
    deliver(this);
    if (alive.expired())
        return;
    forEachRedirect([&](widget* current, widget* next) {
        event->secondWidget = current;
        event->widget = next;
        deliver(next);
    });
}

} // namespace GUI
} // namespace RIR
