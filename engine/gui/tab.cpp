#include "engine/gui/tab.h"

#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;

tab::tab(SYSTEM::winBase* window) : widget(window)
{
    widgetClass = WC_TAB;
    size = MATH::point3<float>(200.0f, 200.0f, 1.0f);
    margin = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    setjustColor(WCC_ITEM);
    currentTab.registerEventOnChangeValue(SYSTEM::makeSharedDelegate<&tab::showTab>(this));
    currentTab.setValue(-1);
    bodyVisible.setValue(true);
}

bool tab::config()
{
    bodyVisible.registerEventOnChangeValue(SYSTEM::makeSharedDelegate<&tab::onBodyVisibleChange>(this));
    return true;
}

bool tab::addTab(const std::wstring& text, const std::string& iconId, const std::wstring& tip, int iconSize)
{
    guiController* gui = getGuiController();
    if (!gui)
        return false;
    item* entry = gui->addItem();
    panel* head = entry ? gui->addPanel(gui->getUniqueId()) : nullptr;
    panel* body = head ? gui->addPanel(gui->getUniqueId()) : nullptr;
    if (!body)
    {
        for (widget* made : std::initializer_list<widget*>{head, entry})
            if (made)
                gui->erase(made->getId());
        return false;
    }
    entry->setCaptionAutosize(text, true);
    entry->setToolTip(tip);
    entry->setItemIcon(iconId);
    entry->setItemSizeIcon(iconSize);
    textColorFollowers.push_back(hold(entry));
    fontFollowers.push_back(entry);
    entry->setTextColorDisabled(textColorDisabled);
    entry->setTextColorDown(textColorDown);
    entry->setTextColorHighlighted(textColorHighlighted);
    entry->setTextColorNormal(textColorNormal);
    entry->setIdFont(getIdFont(), true);

    entry->connect(head, true);
    entry->setRedirect(head);
    entry->visible.connect(&head->visible, true);
    head->connect(this, true);
    tabHeads.push_back(head);
    headsAlive.push_back(head->getAliveToken());
    head->value.setValue(static_cast<float>(tabHeads.size() - 1));
    registerOwnHandler<&tab::onTabClick>(head, EVENT_MOUSE_LEFT_CLICK, this);

    body->connect(this, true);
    tabPanels.push_back(body);
    panelsAlive.push_back(body->getAliveToken());
    currentTab.setValue(static_cast<int>(tabPanels.size()) - 1);
    return true;
}

bool tab::addTab(const std::wstring& text, GUI_ICON icon, const std::wstring& tip, int iconSize)
{
    return addTab(text, iconToIdTexture(icon), tip, iconSize);
}

panel* tab::getPanelTab(unsigned index) const
{
    return index < tabPanels.size() && !panelsAlive[index].expired() ? tabPanels[index] : nullptr;
}

panel* tab::getHeadTab(unsigned index) const
{
    return index < tabHeads.size() && !headsAlive[index].expired() ? tabHeads[index] : nullptr;
}

item* tab::getItemTab(unsigned index) const
{
    panel* head = getHeadTab(index);
    if (!head || head->getSlavesCount() == 0)
        return nullptr;
    widget* first = dynamic_cast<widget*>(head->getSlaveAtIndex(0));
    return first && first->getClass() == WC_ITEM ? static_cast<item*>(first) : nullptr;
}

void tab::addWidgetToTab(unsigned index, widget* w)
{
    if (panel* body = getPanelTab(index))
        if (w)
            w->connect(body, true);
}

void tab::hideItemTab(unsigned index, bool shown)
{
    panel* head = getHeadTab(index);
    if (!head)
        return;
    head->visible.setValue(shown);
    if (item* entry = getItemTab(index))
        entry->visible.setValue(shown);
}

void tab::removeTabMargin(unsigned index)
{
    if (panel* body = getPanelTab(index))
        body->getMargin() = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
}

void tab::setTabShadow(unsigned index, WIDGET_SHADOW s)
{
    if (panel* body = getPanelTab(index))
        body->setShadow(s);
}

void tab::onTabClick(const inputEvent* e)
{
    if (e && e->widget)
        currentTab.setValue(static_cast<int>(e->widget->value.cV()));
}

void tab::showTab()
{
    refresh();
    onTabChange();
}

void tab::onTabChange()
{
    notify(EVENT_TAB_CHANGE);
}

void tab::doRefresh()
{
    widget::doRefresh();
    const int current = currentTab.cV();
    if (current < 0 || current >= static_cast<int>(tabPanels.size()))
        return;
    for (unsigned i = 0; i < tabPanels.size(); ++i)
        if (panel* body = getPanelTab(i))
            body->visible.setValue(false);
    panel* body = getPanelTab(static_cast<unsigned>(current));
    if (body && bodyVisible.cV())
        body->visible.setValue(true);

    float x = 0.0f;
    for (unsigned i = 0; i < tabHeads.size(); ++i)
    {
        panel* head = getHeadTab(i);
        item* entry = getItemTab(i);
        if (!head || !entry)
            continue;
        for (widget* w : std::initializer_list<widget*>{entry, entry->getCaptionLabel()})
            if (w)
            {
                w->setFlag(WFLAGS_FORCE_HIGHLIGHTED, false);
                w->doNormal();
            }
        entry->doRefresh();
        head->setSize(entry->getWidth() + 10.0f, entry->getHeight() + 10.0f);
        head->setShadow(headShadowNormal);
        entry->layout.setHorizontalAlignment(layout::HA_CENTER, 0.0f, false);
        entry->layout.setVerticalAlignment(layout::VA_CENTER, 0.0f, false);
        head->layout.setVerticalAlignment(layout::VA_TOP, 2.0f, false);
        head->layout.setHorizontalAlignment(layout::HA_LEFT, x, false);
        if (head->visible.cV())
            x += head->getWidth() + 2.0f;
    }

    // The current head stands 2 pixels lower than the others and stays highlighted.
    if (panel* head = getHeadTab(static_cast<unsigned>(current)))
    {
        head->layout.setVerticalAlignment(layout::VA_TOP, 0.0f, false);
        head->setShadow(headShadowSelected);
    }
    if (item* entry = getItemTab(static_cast<unsigned>(current)))
        for (widget* w : std::initializer_list<widget*>{entry, entry->getCaptionLabel()})
            if (w)
            {
                w->setFlag(WFLAGS_FORCE_HIGHLIGHTED, true);
                w->doHighlighted();
            }

    panel* first = getHeadTab(0);
    if (!body)
        return;
    body->layout.setHorizontalAlignment(layout::HA_CENTER, 0.0f, false);
    body->layout.setVerticalAlignment(layout::VA_BOTTOM, 0.0f, false);
    body->layout.setWidthSizeLayout(layout::WSL_FILL, 0.0f, false);
    body->layout.setHeightSizeLayout(layout::HSL_FILL, first ? -first->getHeight() : 0.0f, false);
}

} // namespace GUI
} // namespace RIR
