// Notifications a widget raises itself and the normal, highlighted and pressed looks.
#include "engine/gui/widget.h"

#include "engine/gui/guiController.h"
#include "engine/gui/menu.h"
#include "engine/system/inputContext.h"
#include "engine/system/winBase.h"

#include <algorithm>
#include <vector>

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
    forEachChildListedNow([](widget* child) { child->onEnabledChange(); });
}

void widget::setContentOffset(float x, float y)
{
    contentOffset = MATH::point3<float>(x, y, 0.0f);
    setFlag(WFLAGS_VERTEX_DIRTY, true);
}

// Pop-up menu -----------------------------------------------------------------------------------------

bool widget::setPopUpMenu(menu* m, bool atWidget)
{
    if (!m)
        return false;
    popUpMenu = hold(m);
    setFlag(WFLAGS_POPUP_AT_WIDGET, atWidget);
    return true;
}

bool widget::setPopUpMenu(const std::string& name, bool atWidget)
{
    guiController* gui = getGuiController();
    return gui && setPopUpMenu(gui->getMenu(name), atWidget);
}

const std::string& widget::getPopUpMenu() const
{
    const menu* m = getPopUpMenuPointer();
    return m ? m->getId() : popUpMenuName;
}

menu* widget::showPopUpMenu(float x, float y)
{
    return showMenuFrom(getPopUpMenuPointer(), x, y);
}

menu* widget::showMenuFrom(menu* m, float x, float y)
{
    if (!m)
        return nullptr;
    m->activatedFrom = m->hold(this);
    m->gotoInFirstPlane();
    if (hasFlag(WFLAGS_POPUP_AT_WIDGET))
    {
        const MATH::point3<float> at = getAbsolutePos();
        m->show(at.x + getWidth(), at.y + getHeight());
    }
    else
        m->show(x, y);
    return m;
}

void widget::closePopUpMenu()
{
    for (widget* child : getChildrenNow())
        child->closePopUpMenu();
    if (menu* m = getPopUpMenuPointer())
        m->close();
}

void widget::searchPopToClose()
{
    if (widgetClass == WC_COMBOBOX || widgetClass == WC_BUTTONGROUP)
        close();
    for (widget* child : getChildrenNow())
        child->searchPopToClose();
    // Menus being searched now: a menu reached again through its own sub-menus is not searched twice.
    static std::vector<const widget*> searching;
    menu* self = dynamic_cast<menu*>(this);
    if (!self || std::find(searching.begin(), searching.end(), this) != searching.end())
        return;
    searching.push_back(this);
    for (widget* entry : self->entries())
        if (entry->hasFlag(WFLAGS_SUBMENU))
            if (menu* sub = entry->getPopUpMenuPointer())
                sub->searchPopToClose();
    searching.pop_back();
}

} // namespace GUI
} // namespace RIR
