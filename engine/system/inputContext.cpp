#include "engine/system/inputContext.h"

#include "platform/sdlMessages.h"

namespace RIR
{
namespace SYSTEM
{
namespace INPUT
{

inputContext::inputContext()
{
    for (field<bool>& k : keys)
        k.V() = false;
    clear();
}

inputContext::~inputContext()
{
    events.clear();
}

void inputContext::clear()
{
    events.clear();
    leftDown = middleDown = rightDown = false;
    leftDrag = middleDrag = rightDrag = false;
    lastDragX = lastDragY = 0.0f;
    mouseX = mouseY = 0.0f;
    hovered = dragWidget = pressed = nullptr;
    for (field<bool>& k : keys)
        k.setValue(false);
}

void inputContext::forgetWidget(GUI::widget* gone)
{
    events.remove_if([gone](const std::pair<EVENT_TYPE, sharedPointer<inputEvent>>& e) {
        return e.second.get() && e.second->widget == gone;
    });
    for (auto& e : events)
        if (e.second.get() && e.second->secondWidget == gone)
            e.second->secondWidget = nullptr;
    if (hovered == gone)
        hovered = nullptr;
    if (pressed == gone)
        pressed = nullptr;
    if (dragWidget == gone)
        dragWidget = nullptr;
    if (lastLeftPress.widget == gone)
        lastLeftPress.widget = nullptr;
}

unsigned int inputContext::getKeyDownCount() const
{
    unsigned int n = 0;
    for (const field<bool>& k : keys)
        if (k.cV())
            n++;
    return n;
}

namespace
{

bool toggled(int virtualKey)
{
    unsigned char states[256] = {};
    return PLATFORM::getKeyboardState(states) && (states[virtualKey] & 1) != 0;
}

} // namespace

bool inputContext::isCapsLockOn()
{
    return toggled(PLATFORM::VK_CAPITAL);
}

bool inputContext::isNumLockOn()
{
    return toggled(PLATFORM::VK_NUMLOCK);
}

} // namespace INPUT
} // namespace SYSTEM
} // namespace RIR
