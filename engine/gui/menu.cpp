#include "engine/gui/menu.h"

#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/io/xmlNode.h"
#include "engine/system/thread.h"
#include "engine/system/updateContext.h"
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

const unsigned int STICKY_MS = 4000;
const long SUB_MENU_DELAY_MS = 1000;
const float ARROW_SIZE = 16.0f;

// The tick thread of the sub-menu delay: its first tick comes at once, later ones the delay after each
// start; after each tick it stops itself.
class threadClock : public menu::subMenuClock
{
public:
    threadClock() : timer(SYSTEM::makeSharedDelegate<&threadClock::fire>(this)) { timer.setTimeout(SUB_MENU_DELAY_MS); }
    void start() override
    {
        if (stopped.exchange(false))
            timer.startTicking();
    }
    void stop() override
    {
        if (!stopped.exchange(true))
            timer.stopTicking();
    }
    bool isStopped() const override { return stopped; }

private:
    void fire()
    {
        if (tick)
            tick();
        stop();
    }
    std::atomic<bool> stopped{true};
    // Last: its thread ends before the members above go.
    SYSTEM::threadTimer timer;
};

template <auto M> void unregisterOwnHandler(widget* w, EVENT_TYPE type, menu* obj)
{
    inputEventDelegate d = inputEventDelegate::create<M>(obj, nullptr);
    w->unRegisterInputEventCallBack(type, d);
}

} // namespace

menu::menu(SYSTEM::winBase* window)
    : widgetgroup(window), notClosable(false), subMenuTimer(std::make_unique<threadClock>())
{
    widgetClass = WC_MENU;
    visible.V() = true;
    widgetSpace.V() = 2.0f;
    setjustColor(WCC_MENU);
    subMenuTimer->tick = [this] { showSub(); };
}

menu::~menu()
{
    subMenuTimer.reset();
    for (widget* holder : holdersNow())
    {
        item* it = listwidget::asItem(holder);
        if (!it || it->subMenu != this)
            continue;
        if (menu* owner = dynamic_cast<menu*>(it->getItemOf()))
            owner->convertSubmenuToItem(it);
    }
}

void menu::setSubMenuClock(std::unique_ptr<subMenuClock> clock)
{
    if (!clock)
        return;
    subMenuTimer.reset();
    subMenuTimer = std::move(clock);
    subMenuTimer->tick = [this] { showSub(); };
}

bool menu::config()
{
    if (!widgetgroup::config())
        return false;
    registerOwnHandler<&menu::onMouseEnter>(this, EVENT_MOUSE_MOVE_ENTER, this);
    registerOwnHandler<&menu::onMouseLeave>(this, EVENT_MOUSE_MOVE_LEAVE, this);
    return true;
}

void menu::forgetReferencesTo(widget* gone)
{
    widgetgroup::forgetReferencesTo(gone);
    forgetAmong(gone, pendingSubMenuEntry, stickyItem, activatedFrom);
}

// Entries -------------------------------------------------------------------------------------------

item* menu::subMenuEntry(widget* w) const
{
    item* it = listwidget::asItem(w);
    return it && it->getItemOf() == this && it->hasFlag(WFLAGS_SUBMENU) ? it : nullptr;
}

void menu::makePlainEntry(item* it)
{
    it->setFlag(WFLAGS_MENU_ENTRY, true);
    unregisterOwnHandler<&menu::onSimpleTextClick>(it, EVENT_MOUSE_LEFT_CLICK, this);
    registerOwnHandler<&menu::onSimpleTextClick>(it, EVENT_MOUSE_LEFT_CLICK, this);
}

void menu::dropSubMenuParts(item* it)
{
    it->setFlag(WFLAGS_SUBMENU, false);
    unregisterOwnHandler<&menu::onSubMenuMouseEnter>(it, EVENT_MOUSE_MOVE_ENTER, this);
    unregisterOwnHandler<&menu::onSubMenuMouseLeave>(it, EVENT_MOUSE_MOVE_LEAVE, this);
    it->removePopUpMenu();
    if (pendingSubMenuEntry == it)
        pendingSubMenuEntry = nullptr;
    widget* arrow = it->subMenuArrow;
    it->subMenuArrow = nullptr;
    guiController* gui = getGuiController();
    if (arrow && gui)
        gui->erase(arrow->getId());
}

void menu::sizeToCaption(item* it)
{
    const std::wstring shown = it->getCaption();
    it->setCaptionAutosize(shown, false);
    it->refresh();
    computeAutoSize();
    refreshWindow();
}

int menu::addItem(item* entry, bool)
{
    if (!entry || !slavePanel)
        return -1;
    entry->connect(slavePanel, true);
    entry->setFlag(WFLAGS_RAISABLE, false);
    entry->setItemOf(this);
    entry->refresh();
    entry->setRedirect(this);
    makePlainEntry(entry);
    computeAutoSize();
    refreshWindow();
    return getWidgetIndex(entry);
}

bool menu::addWidget(widget* w)
{
    if (!widgetgroup::addWidget(w))
        return false;
    if (item* it = asItem(w))
        makePlainEntry(it);
    return true;
}

bool menu::addWidget(const std::string& name)
{
    if (!widgetgroup::addWidget(name))
        return false;
    widget* w = getGuiController()->getWidget(name);
    if (item* it = asItem(w))
        makePlainEntry(it);
    w->setRedirect(this);
    return true;
}

void menu::onRemove(widget* w, bool)
{
    if (item* it = asItem(w))
    {
        const bool sub = it->hasFlag(WFLAGS_SUBMENU);
        it->setItemOf(nullptr);
        if (sub)
        {
            dropSubMenuParts(it);
            const std::wstring shown = it->getCaption();
            it->setCaptionAutosize(shown, false);
            it->refresh();
        }
        else
        {
            it->setFlag(WFLAGS_MENU_ENTRY, false);
            unregisterOwnHandler<&menu::onSimpleTextClick>(it, EVENT_MOUSE_LEFT_CLICK, this);
        }
    }
    refreshWindow();
}

void menu::computeAutoSize()
{
    const std::vector<widget*> list = entries();
    if (list.empty())
        return;
    for (widget* e : list)
        if (item* it = asItem(e))
            it->refresh();
    const float w = isVertical() ? computeSlavesMaxWidth() : computeSlavesWidth();
    const float h = isVertical() ? computeSlavesHeight() : computeSlavesMaxHeight();
    setSize(w + margin.x + margin.y, h + margin.z + margin.w);
    setOrientation(orientation);
}

void menu::computeOrientation()
{
    widgetgroup::computeOrientation();
    for (widget* e : entries())
        if (item* it = subMenuEntry(e))
            if (it->subMenuArrow)
                it->subMenuArrow->adjustUV(isVertical() ? 32.0f : 48.0f, 48.0f);
}

bool menu::convertItemToSubmenu(item* it, menu* sub)
{
    if (!it || !sub || it->getItemOf() != this)
        return false;
    if (it->hasFlag(WFLAGS_SUBMENU))
        return it->setPopUpMenu(sub, false);
    it->setFlag(WFLAGS_MENU_ENTRY, false);
    it->setFlag(WFLAGS_SUBMENU, true);
    unregisterOwnHandler<&menu::onSimpleTextClick>(it, EVENT_MOUSE_LEFT_CLICK, this);
    registerOwnHandler<&menu::onSubMenuMouseEnter>(it, EVENT_MOUSE_MOVE_ENTER, this);
    registerOwnHandler<&menu::onSubMenuMouseLeave>(it, EVENT_MOUSE_MOVE_LEAVE, this);
    it->setPopUpMenu(sub, false);

    guiController* gui = getGuiController();
    panel* arrow = gui ? gui->addPanel() : nullptr;
    if (!arrow)
        return false;
    arrow->setFlag(WFLAGS_PRIVATE, true);
    arrow->setjustColor(WCC_ARROW);
    arrow->setFlag(WFLAGS_SHADOW_ENABLED | WFLAGS_HIGHLIGHTABLE, false);
    arrow->setFlag(WFLAGS_FIXED_WIDTH | WFLAGS_FIXED_HEIGHT, true);
    const MATH::point3<float> square(ARROW_SIZE, ARROW_SIZE, 1.0f);
    arrow->setSizeBounds(square, square);
    arrow->setSize(ARROW_SIZE, ARROW_SIZE);
    arrow->adjustUV(isVertical() ? 32.0f : 48.0f, 48.0f);
    arrow->connect(it, true);
    arrow->setRedirect(it);
    arrow->layout.setVerticalAlignment(layout::VA_CENTER, 0.0f, false);
    arrow->layout.setHorizontalAlignment(layout::HA_RIGHT, 0.0f, false);
    it->subMenuArrow = it->hold(arrow);
    sizeToCaption(it);
    return true;
}

bool menu::convertItemToSubmenu(int index, menu* sub)
{
    item* it = asItem(getWidget(index));
    return it && convertItemToSubmenu(it, sub);
}

bool menu::convertItemToSubmenu(item* it, const std::string& menuName)
{
    guiController* gui = getGuiController();
    return gui && convertItemToSubmenu(it, gui->getMenu(menuName));
}

bool menu::convertItemToSubmenu(int index, const std::string& menuName)
{
    item* it = asItem(getWidget(index));
    return it && convertItemToSubmenu(it, menuName);
}

bool menu::convertSubmenuToItem(item* it)
{
    if (!subMenuEntry(it))
        return false;
    dropSubMenuParts(it);
    it->setItemOf(this);
    makePlainEntry(it);
    sizeToCaption(it);
    return true;
}

bool menu::convertSubmenuToItem(int index)
{
    item* it = asItem(getWidget(index));
    return it && convertSubmenuToItem(it);
}

int menu::addSubMenu(const std::string& iconId, const std::wstring& caption, menu* sub, int iconSize, bool enabled)
{
    const int index = listwidget::addItem(iconId, caption, iconSize, enabled);
    if (index < 0)
        return -1;
    return convertItemToSubmenu(index, sub) ? index : 0;
}

int menu::addSubMenu(const std::string& iconId, const std::wstring& caption, const std::string& subName,
                     int iconSize, bool enabled)
{
    const int index = listwidget::addItem(iconId, caption, iconSize, enabled);
    if (index < 0)
        return -1;
    return convertItemToSubmenu(index, subName) ? index : 0;
}

namespace
{

std::string iconOrNull(widget& w, widget::GUI_ICON icon)
{
    const std::string id = w.iconToIdTexture(icon);
    return id.empty() ? std::string("GUI_NULL_ICON") : id;
}

} // namespace

int menu::addSubMenu(GUI_ICON icon, const std::wstring& caption, menu* sub, int iconSize, bool enabled)
{
    return addSubMenu(iconOrNull(*this, icon), caption, sub, iconSize, enabled);
}

int menu::addSubMenu(GUI_ICON icon, const std::wstring& caption, const std::string& subName, int iconSize,
                     bool enabled)
{
    return addSubMenu(iconOrNull(*this, icon), caption, subName, iconSize, enabled);
}

int menu::addSubMenu(item* it, menu* sub)
{
    const int index = addItem(it, true);
    if (index < 0)
        return -1;
    return convertItemToSubmenu(index, sub) ? index : 0;
}

int menu::addSubMenu(item* it, const std::string& subName)
{
    guiController* gui = getGuiController();
    menu* sub = gui ? gui->getMenu(subName) : nullptr;
    return sub ? addSubMenu(it, sub) : 0;
}

bool menu::isMyMenu(const menu* m) const
{
    std::vector<const menu*> seen;
    return isMyMenu(m, seen);
}

bool menu::isMyMenu(const menu* m, std::vector<const menu*>& seen) const
{
    seen.push_back(this);
    for (widget* e : const_cast<menu*>(this)->entries())
        if (item* it = subMenuEntry(e))
            if (const menu* sub = it->subMenu)
                if (sub == m || (std::find(seen.begin(), seen.end(), sub) == seen.end() && sub->isMyMenu(m, seen)))
                    return true;
    return false;
}

unsigned int menu::getSubMenusCount() const
{
    unsigned int n = 0;
    for (widget* e : const_cast<menu*>(this)->entries())
        if (e->hasFlag(WFLAGS_SUBMENU))
            ++n;
    return n;
}

// Showing and closing -------------------------------------------------------------------------------

MATH::point3<float> menu::showLimits()
{
    if (widget* win = isChildOfClassId(WC_WINDOW))
        return MATH::point3<float>(win->getWidth(), win->getHeight(), 0.0f);
    if (canvas* c = dynamic_cast<canvas*>(isChildOfClassId(WC_CANVAS)))
        return MATH::point3<float>(static_cast<float>(c->renderTarget.width.cV()),
                                   static_cast<float>(c->renderTarget.height.cV()), 0.0f);
    return MATH::point3<float>(0.0f, 0.0f, 0.0f);
}

void menu::show(float x, float y)
{
    closeAllSubMenu();
    visible.setValue(true);
    onBeforeMenuShow(nullptr);
    computeAutoSize();
    const MATH::point3<float> limits = showLimits();
    auto shifted = [&](float& px, float& py) {
        px = x + getWidth() > limits.x ? x - getWidth() : x;
        py = y + getHeight() > limits.y ? y - getHeight() : y;
    };
    float px = x, py = y;
    shifted(px, py);
    setPosition(px, py);
    computeAutoSize();
    shifted(px, py);
    if (py < 0.0f && limits.y >= getHeight())
        py = (limits.y - getHeight()) * 0.5f;
    if (px < 0.0f && limits.x >= getWidth())
        px = (limits.x - getWidth()) * 0.5f;
    setPosition(px, py);
    refreshWindow();

    guiController* gui = getGuiController();
    if (!gui)
        return;
    widget*& open = gui->getInputSchedule().openPopupWidget;
    if (open == this)
        return;
    if (open)
    {
        const menu* other = dynamic_cast<const menu*>(open);
        if (!other || !(other->isMyMenu(this) || isMyMenu(other)))
        {
            widget* closing = open;
            closing->close();
            if (open == closing)
                open = nullptr;
        }
    }
    if (!open)
        open = this;
    gotoInFirstPlane();
    enableTimeBySticky();
}

void menu::close()
{
    if (!notClosable.cV())
        widget::close();
    searchPopToClose();
    closeAllSubMenu();
    stickyElapsed = 0;
    stickyTimeEnabled = false;
    refreshWindow();
}

void menu::closeAllSubMenu()
{
    // A menu reached again through its own sub-menus is closed once.
    static std::vector<const menu*> closing;
    if (std::find(closing.begin(), closing.end(), this) != closing.end())
        return;
    closing.push_back(this);
    for (widget* e : entries())
    {
        if (item* it = subMenuEntry(e))
            if (menu* sub = it->subMenu)
                sub->closeAllSubMenu();
        for (widget* child : e->getChildrenNow())
            child->closePopUpMenu();
        if (menu* m = e->getPopUpMenuPointer())
            m->close();
    }
    closing.erase(std::find(closing.begin(), closing.end(), this));
}

// Hover, sub-menu delay and the sticky countdown ------------------------------------------------------

void menu::onSubMenuMouseEnter(const inputEvent* e)
{
    item* w = e ? subMenuEntry(e->widget) : nullptr;
    menu* sub = w ? w->subMenu : nullptr;
    if (!sub || sub->visible.cV())
        return;
    MATH::point3<float> p = w->getAbsolutePos();
    if (widget* win = w->isChildOfClassId(WC_WINDOW))
    {
        const MATH::point3<float> corner = win->getAbsolutePos();
        p.x -= corner.x;
        p.y -= corner.y;
    }
    canvas* c = dynamic_cast<canvas*>(isChildOfClassId(WC_CANVAS));
    const float kw = c ? static_cast<float>(c->renderTarget.width.cV()) : 0.0f;
    const float kh = c ? static_cast<float>(c->renderTarget.height.cV()) : 0.0f;
    float x, y;
    if (isVertical())
    {
        x = p.x + w->getWidth() + margin.y;
        if (x + sub->getWidth() > kw)
            x = p.x - sub->getWidth() - margin.x;
        y = p.y + w->getHeight();
        if (y + sub->getHeight() > kh)
            y = p.y - sub->getHeight();
    }
    else
    {
        x = p.x;
        if (x + sub->getWidth() > kw)
            x = p.x - sub->getWidth();
        const float barY = getAbsolutePos().y;
        y = barY - sub->getHeight();
        if (y < 0.0f)
            y = barY + getHeight();
    }
    subMenuPosition[0] = x;
    subMenuPosition[1] = y;
    pendingSubMenuEntry = hold(w);
    if (subMenuTimer->isStopped())
        subMenuTimer->start();
    disableTimeBySticky();
}

void menu::onSubMenuMouseLeave(const inputEvent*)
{
    pendingSubMenuEntry = nullptr;
}

void menu::showSub()
{
    // On the clock's thread: only the flag and the window's refresh request, which is two atomic
    // flags of the engine window (called without going through an override).
    showSubPending = true;
    if (window)
        window->SYSTEM::winBase::refresh();
}

void menu::updateWidget(RENDERING::renderingContext* ctx, SYSTEM::updateContext* update)
{
    widgetgroup::updateWidget(ctx, update);
    if (showSubPending && pendingSubMenuEntry)
    {
        closeAllSubMenu();
        widget* entry = pendingSubMenuEntry;
        pendingSubMenuEntry = nullptr;
        entry->showPopUpMenu(subMenuPosition[0], subMenuPosition[1]);
        showSubPending = false;
        refreshWindow();
    }
    if (stickyItem && stickyTimeEnabled)
    {
        stickyElapsed += update ? update->updateElapsedTime.cV() : 0u;
        if (stickyElapsed >= STICKY_MS)
            close();
        refreshWindow();
    }
}

void menu::setStickyCountdown(bool on)
{
    std::vector<menu*> chain;
    for (menu* m = this; m && std::find(chain.begin(), chain.end(), m) == chain.end();)
    {
        chain.push_back(m);
        m->stickyTimeEnabled = on;
        m->stickyElapsed = 0;
        item* sticky = m->stickyItem;
        m = sticky && sticky->isAMenuItem() ? dynamic_cast<menu*>(sticky->getItemOf()) : nullptr;
    }
}

void menu::enableTimeBySticky()
{
    setStickyCountdown(true);
}

void menu::disableTimeBySticky()
{
    setStickyCountdown(false);
}

void menu::setSticky(item* it)
{
    stickyItem = hold(it);
}

void menu::onMouseEnter(const inputEvent*)
{
    disableTimeBySticky();
}

void menu::onMouseLeave(const inputEvent*)
{
    if (stickyItem)
        enableTimeBySticky();
}

void menu::onSimpleTextClick(const inputEvent*)
{
    if (guiController* gui = getGuiController())
    {
        widget*& open = gui->getInputSchedule().openPopupWidget;
        if (widget* popup = open)
        {
            open = nullptr;
            popup->close();
        }
    }
    if (!notClosable.cV())
    {
        visible.setValue(false);
        visible.touch();
    }
    searchPopToClose();
    closeAllSubMenu();
    refreshWindow();
    close();
}

// Descriptor ----------------------------------------------------------------------------------------

bool menu::openAttrib(IO::XML::xmlElement& e)
{
    widgetgroup::openAttrib(e);
    int v = 0;
    notClosable.setValue(e.queryIntValue("NOTCLOSABLE", v) && v != 0);
    return true;
}

bool menu::saveAttrib(IO::XML::xmlElement* e) const
{
    widgetgroup::saveAttrib(e);
    e->setAttribute("NOTCLOSABLE", notClosable.cV() ? 1 : 0);
    return true;
}

void menu::attachDescriptorChild(widget* child, bool)
{
    addWidget(child->getId());
}

} // namespace GUI
} // namespace RIR
