#include "engine/gui/button.h"
#include "engine/gui/canvas.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fullscreentitlebar.h"
#include "engine/gui/guiController.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "engine/gui/widgetgroup.h"
#include "engine/gui/label.h"
#include "engine/gui/menu.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/progressbar.h"
#include "engine/gui/richtextbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/separator.h"
#include "engine/gui/textedit.h"
#include "engine/gui/winMain.h"
#include "engine/gui/window.h"
#include "engine/gui/videobox.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/tab.h"
#include "engine/gui/treeview.h"
#include "engine/system/inputContext.h"

#include <algorithm>

namespace RIR
{
namespace GUI
{

// Factories -----------------------------------------------------------------------------------------

canvas* guiController::addCanvas(const std::string& name, window* parent)
{
    canvas* c = registerAndConfigure(name, new canvas(hostOf(parent)));
    if (c)
        canvasList.push_back(c);
    return c;
}

canvas* guiController::addCanvas(window* parent)
{
    return addCanvas(getUniqueId(), parent);
}

widget* guiController::addWidget(const std::string& given, widget* adopted, window* parent)
{
    // A copy: a generated name's text changes with the names the widget's configuration generates.
    const std::string name = given;
    if (!adopted)
        return nullptr;
    adopted->id = name;
    if (!widgetTable.addEntry(name, SYSTEM::sharedPointer<widget>(adopted)))
        return nullptr;
    enrol(adopted);
    if (adopted->getClass() == WC_WINDOW)
        wireWindow(adopted, parent);
    adopted->connect(attachPointOf(parent), true);
    if (!adopted->config())
    {
        erase(name);
        return nullptr;
    }
    return adopted;
}

widget* guiController::addWidget(widget* adopted, window* parent)
{
    return addWidget(getUniqueId(), adopted, parent);
}

button* guiController::addButton(const std::string& name, window* parent)
{
    return addInto<button>(name, parent);
}

button* guiController::addButton(window* parent)
{
    return addButton(getUniqueId(), parent);
}

checkbox* guiController::addCheckbox(const std::string& name, window* parent)
{
    return addInto<checkbox>(name, parent);
}

checkbox* guiController::addCheckbox(window* parent)
{
    return addCheckbox(getUniqueId(), parent);
}

radiobutton* guiController::addRadiobutton(const std::string& name, window* parent)
{
    return addInto<radiobutton>(name, parent);
}

radiobutton* guiController::addRadiobutton(window* parent)
{
    return addRadiobutton(getUniqueId(), parent);
}

button* guiController::getButton(const std::string& name)
{
    return static_cast<button*>(getWidgetOfClass(name, WC_BUTTON));
}

checkbox* guiController::getCheckbox(const std::string& name)
{
    return static_cast<checkbox*>(getWidgetOfClass(name, WC_CHECKBOX));
}

radiobutton* guiController::getRadiobutton(const std::string& name)
{
    return static_cast<radiobutton*>(getWidgetOfClass(name, WC_RADIOBUTTON));
}

widget* guiController::add(WIDGET_CLASS code, const std::string& name, window* parent)
{
    switch (code)
    {
    case WC_CANVAS:
        return addCanvas(name, parent);
    case WC_WIDGET:
        return addInto<widget>(name, parent);
    case WC_PANEL:
        return addPanel(name, parent);
    case WC_LABEL:
        return addLabel(name, parent);
    case WC_SEPARATOR:
        return addSeparator(name, parent);
    case WC_PICTUREBOX:
        return addPicturebox(name, parent);
    case WC_BUTTON:
        return addButton(name, parent);
    case WC_CHECKBOX:
        return addCheckbox(name, parent);
    case WC_RADIOBUTTON:
        return addRadiobutton(name, parent);
    case WC_TOOLBOX:
        return addToolbox(name, parent);
    case WC_TAB:
        return addTab(name, parent);
    case WC_TREEVIEW:
        return addTreeview(name, parent);
    case WC_PROGRESSBAR:
        return addProgressbar(name, parent);
    case WC_TEXTEDIT:
        return addTextedit(name, parent);
    case WC_SCROLLBAR:
        return addScrollbar(name, parent);
    case WC_SLIDER:
        return addSlider(name, parent);
    case WC_RICHTEXTBOX:
        return addRichtextbox(name, parent);
    case WC_ITEM:
        return addItem(name, parent);
    case WC_WIDGETGROUP:
        return addWidgetgroup(name, parent);
    case WC_COMBOBOX:
        return addCombobox(name, parent);
    case WC_BUTTONGROUP:
        return addButtongroup(name, parent);
    case WC_MENU:
        return addMenu(name, parent);
    case WC_WINDOW:
        return addWindow(name, parent);
    case WC_VIDEOBOX:
        return addVideobox(name, parent);
    default:
        return nullptr;
    }
}

widget* guiController::add(WIDGET_CLASS code, window* parent)
{
    return add(code, getUniqueId(), parent);
}

// Name table ----------------------------------------------------------------------------------------

widget* guiController::getWidget(const std::string& name)
{
    return widgetTable.getEntry(name).get();
}

const widget* guiController::getWidget(const std::string& name) const
{
    return widgetTable.getEntry(name).get();
}

widget* guiController::getWidget(int index)
{
    return widgetTable.getEntry(index).get();
}

const widget* guiController::getWidget(int index) const
{
    return widgetTable.getEntry(index).get();
}

widget* guiController::getWidgetOfClass(const std::string& name, WIDGET_CLASS code)
{
    widget* w = getWidget(name);
    return w && w->getClass() == code ? w : nullptr;
}

canvas* guiController::getCanvas(const std::string& name)
{
    return static_cast<canvas*>(getWidgetOfClass(name, WC_CANVAS));
}

int guiController::getWidgetsCount() const
{
    return widgetTable.getEntryCount();
}

bool guiController::isValid(const std::string& name) const
{
    return widgetTable.isValid(name);
}

const std::string& guiController::getUniqueId()
{
    return widgetTable.getUniqueId();
}

bool guiController::erase(const std::string& name)
{
    return widgetTable.erase(name);
}

bool guiController::eraseAfter(const std::string& name)
{
    pendingErase.push_back(name);
    return true;
}

bool guiController::renameWidget(const std::string& oldName, const std::string& newName)
{
    widget* w = getWidget(oldName);
    if (!w || !widgetTable.renameEntry(oldName, newName))
        return false;
    w->id = newName;
    return true;
}

bool guiController::refreshWidget(const std::string& name)
{
    widget* w = getWidget(name);
    if (w)
        w->invalidate();
    return w != nullptr;
}

// Hit tests -----------------------------------------------------------------------------------------

widget* guiController::getWidgetBelowMouse(canvas* c, float x, float y)
{
    if (!c->isInFocus(x, y))
        return nullptr;
    const std::set<widget*>& layer = c->topMost;
    for (auto it = layer.rbegin(); it != layer.rend(); ++it)
    {
        widget* top = *it;
        if (!top->isInFocus(x, y))
            continue;
        if (widget* inner = top->getChildBelowMouse(x, y))
            return inner;
        if (top->hasFlag(WFLAGS_MOUSE_TARGET))
            return top;
    }
    if (widget* inner = c->getChildBelowMouse(x, y))
        return inner;
    return c->hasFlag(WFLAGS_MOUSE_TARGET) ? c : nullptr;
}

widget* guiController::getWidgetBelowMouse(float x, float y)
{
    using RENDERING::INSTANCING::renderTargetInstance;
    widget* found = nullptr;
    for (canvas* c : canvasList)
        if (!found && c->renderTarget.getTarget() == renderTargetInstance::RT_SCREEN)
            found = getWidgetBelowMouse(c, x, y);
    if (found && found != desktop)
        return found;
    for (canvas* c : canvasList)
        if (c->renderTarget.getTarget() == renderTargetInstance::RT_TEXTURE)
        {
            SYSTEM::INPUT::transformMouseEvent moved(c, x, y);
            c->mouseTransform.invoke(&moved);
            if (widget* w = getWidgetBelowMouse(c, moved.x, moved.y))
                return w;
        }
    return found;
}

widget* guiController::getWidgetAt(float x, float y)
{
    if (!desktop || !desktop->isInFocus(x, y))
        return nullptr;
    if (widget* w = desktop->getChildAt(x, y))
        return w;
    return desktop->hasFlag(WFLAGS_MOUSE_TARGET) && !desktop->isPrivate() ? desktop : nullptr;
}

widget* guiController::getDesktopWidget()
{
    return desktop;
}

// Window-wide ---------------------------------------------------------------------------------------

bool guiController::setPopUpMenu(const std::string& menuName)
{
    return desktop && desktop->setPopUpMenu(menuName, false);
}

void guiController::removePopUpMenu()
{
    if (desktop)
        desktop->removePopUpMenu();
}

void guiController::setEnable(bool on)
{
    if (desktop)
        desktop->enabled.setValue(on);
}

bool guiController::getEnable() const
{
    return desktop && desktop->enabled.cV();
}

bool guiController::simulateInputEvent(SYSTEM::INPUT::EVENT_TYPE type,
                                       SYSTEM::sharedPointer<SYSTEM::INPUT::inputEvent> event)
{
    if (!inputCtx || type < SYSTEM::INPUT::EVENT_MOUSE_MOVE_ENTER || type >= SYSTEM::INPUT::EVENT_NONE)
        return false;
    if (event.get())
        event->widget = clientAreaOf(event->widget);
    inputCtx->events.emplace_back(type, event);
    return true;
}

void guiController::invokeDropFileEventDelegate(widget* target,
                                                SYSTEM::sharedPointer<SYSTEM::INPUT::dropFileEvent>& event)
{
    if (target)
        target->invokeDropFileEventDelegate(event.get());
}

void guiController::registerInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type, SYSTEM::INPUT::inputEventDelegate& d)
{
    if (desktop)
        desktop->registerInputEventCallBack(type, d);
}

void guiController::unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_TYPE type,
                                                 SYSTEM::INPUT::inputEventDelegate& d)
{
    if (desktop)
        desktop->unRegisterInputEventCallBack(type, d);
}

const std::list<SYSTEM::INPUT::inputEventDelegate>&
guiController::getInputEventCallBacks(SYSTEM::INPUT::EVENT_TYPE type) const
{
    static const std::list<SYSTEM::INPUT::inputEventDelegate> none;
    return desktop ? desktop->getInputEventCallBacks(type) : none;
}

void guiController::registerDropFileEventCallBack(SYSTEM::INPUT::dropFileEventDelegate& d)
{
    if (desktop)
        desktop->registerDropFileEventCallBack(d);
}

void guiController::unRegisterDropFileEventCallBack(SYSTEM::INPUT::dropFileEventDelegate& d)
{
    if (desktop)
        desktop->unRegisterDropFileEventCallBack(d);
}

// The sweep of a destroyed widget -------------------------------------------------------------------

void guiController::forgetWidget(widget* gone)
{
    if (toolTipOwner == gone)
        toolTipOwner = nullptr;
    if (toolTipWidget == gone)
        toolTipWidget = nullptr;
    if (desktop == gone)
        desktop = nullptr;
    if (fullScreenTitleBar == gone)
        fullScreenTitleBar = nullptr;
    if (inputSchedule.focusedWidget == gone)
        inputSchedule.focusedWidget = nullptr;
    forgetOpenPopup(gone);
    if (loadingSubMenus)
        loadingSubMenus->remove_if([gone](const std::pair<widget*, std::string>& p) { return p.first == gone; });
    inputSchedule.forgetWidget(gone);
    if (raiseListed.erase(gone))
        raiseList.remove(gone);
    for (canvas* c : canvasList)
        c->forgetTopMost(gone);
    if (inputCtx)
        inputCtx->forgetWidget(gone);
    // Those that said they hold it (still alive), then those whose class takes no part in holding.
    for (const auto& holder : gone->holders)
        if (!holder.second.expired())
            holder.first->forgetReferencesTo(gone);
    toldOfEveryDestruction.erase(gone);
    for (widget* w : toldOfEveryDestruction)
        w->forgetReferencesTo(gone);
}

void guiController::enrol(widget* w)
{
    if (typeid(*w) != w->holdingClass())
        toldOfEveryDestruction.insert(w);
}

void guiController::forgetCanvas(canvas* gone)
{
    canvasList.remove(gone);
}

void guiController::forgetOpenPopup(widget* closed)
{
    if (inputSchedule.openPopupWidget == closed)
        inputSchedule.openPopupWidget = nullptr;
}

} // namespace GUI
} // namespace RIR
