// Notifications a widget raises itself and the normal, highlighted and pressed looks.
#include "engine/gui/widget.h"

#include "engine/gui/guiController.h"
#include "engine/system/inputContext.h"
#include "engine/system/winBase.h"

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;

namespace
{

// Own value true and the parent, with all its ancestors, enabled.
bool enabledHere(const widget* w)
{
    const widget* parent = w->getParent();
    return w->enabled.cV() && (!parent || parent->isEnabled());
}

} // namespace

void widget::notify(EVENT_TYPE type)
{
    inputContext* input = window && getGuiController() ? window->getInputContext() : nullptr;
    const float x = input ? input->getMouseX() : 0.0f, y = input ? input->getMouseY() : 0.0f;
    std::weak_ptr<char> alive = getAliveToken();
    inputEvent own(type, this, nullptr, x, y, 0.0f, 0.0f, 0.0f);
    invokeDelegate(type, &own);
    if (alive.expired())
        return;
    forEachRedirect([&](widget* current, widget* next) {
        inputEvent passed(type, next, current, x, y, 0.0f, 0.0f, 0.0f);
        if (type == EVENT_WIDGET_DESTROY || enabledHere(next))
            next->invokeDelegate(type, &passed);
    });
}

void widget::onCaptionChange()
{
    notify(EVENT_CAPTION_CHANGE);
}

void widget::onIdFontChange()
{
    notify(EVENT_FONT_CHANGE);
}

void widget::onCheckedChange()
{
    notify(checked.cV() ? EVENT_CHECKED : EVENT_UNCHECKED);
}

void widget::onValueChange()
{
    setFlag(WFLAGS_VALUE_DIRTY, true);
    notify(EVENT_VALUE_CHANGE);
}

void widget::onItemSelect(const inputEvent*)
{
    if (widgetClass == WC_ITEM)
        setFlag(WFLAGS_ITEM_SELECTED, true);
    notify(EVENT_ITEM_SELECT);
}

void widget::onItemDeSelect(const inputEvent*)
{
    if (widgetClass == WC_ITEM)
        setFlag(WFLAGS_ITEM_SELECTED, false);
    notify(EVENT_ITEM_DESELECT);
}

void widget::onBeforeMenuShow(const inputEvent*)
{
    notify(EVENT_MENU_BEFORE_SHOW);
}

// Looks -----------------------------------------------------------------------------------------------

void widget::doHighlighted()
{
    if (!enabledHere(this))
        return;
    if (hasFlag(WFLAGS_STATE_TO_CHILDREN))
        for (widget* child : getChildrenNow())
            child->doHighlighted();
    if (hasFlag(WFLAGS_HIGHLIGHTABLE))
        startColorTransition(colorHighlighted, textColorHighlighted);
}

void widget::doNormal()
{
    if (hasFlag(WFLAGS_STATE_TO_CHILDREN))
        for (widget* child : getChildrenNow())
            child->doNormal();
    if (!enabledHere(this) || hasFlag(WFLAGS_FORCE_HIGHLIGHTED) ||
        !(hasFlag(WFLAGS_HIGHLIGHTABLE) || hasFlag(WFLAGS_PRESSABLE)))
        return;
    startColorTransition(colorNormal, textColorNormal);
}

void widget::doDown()
{
    if (!enabledHere(this) || hasFlag(WFLAGS_FORCE_HIGHLIGHTED) || !hasFlag(WFLAGS_PRESSABLE))
        return;
    startColorTransition(colorDown, textColorDown);
}

void widget::onEnabledChange()
{
    if (enabledHere(this))
        startColorTransition(colorNormal, textColorNormal);
    else
        startColorTransition(colorDisabled, textColorDisabled);
    for (widget* child : getChildrenNow())
        child->onEnabledChange();
}

void widget::setContentOffset(float x, float y)
{
    contentOffset = MATH::point3<float>(x, y, 0.0f);
    setFlag(WFLAGS_VERTEX_DIRTY, true);
}

} // namespace GUI
} // namespace RIR
