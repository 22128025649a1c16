// A tab control: a row of tab heads along its upper edge and one body panel per tab below them, of
// which only the current one shows. Each head is a panel holding the entry that shows the tab's caption
// and icon; a click on a head (or its entry) makes its tab current. Every change of the current tab,
// also to the same value, refreshes the control and raises event 42.
#pragma once

#include "engine/gui/widget.h"

#include <memory>
#include <vector>

namespace RIR
{
namespace GUI
{

class item;
class panel;

class tab : public widget
{
public:
    // Class 23, 200 x 200, no margins, colour class WCC_ITEM, no tab current.
    explicit tab(SYSTEM::winBase* window);

    // Refreshes on changes of bodyVisible.
    bool config() override;
    // The widget's step; then, while a tab is current, the heads in a row and the current body below.
    void doRefresh() override;
    // Take effect at the next refresh.
    virtual void setHeadShadowNormal(WIDGET_SHADOW s) { headShadowNormal = s; }
    virtual void setHeadShadowSelected(WIDGET_SHADOW s) { headShadowSelected = s; }

    // A head, its entry and a body; the new tab becomes current. False (nothing added) when one of
    // the three cannot be made.
    bool addTab(const std::wstring& caption, const std::string& iconId, const std::wstring& toolTip, int iconSize);
    bool addTab(const std::wstring& caption, GUI_ICON icon, const std::wstring& toolTip, int iconSize);
    unsigned getTabCount() const { return static_cast<unsigned>(tabHeads.size()); }
    // Index operations do nothing (or answer null) for an index out of range.
    panel* getPanelTab(unsigned index) const;
    panel* getHeadTab(unsigned index) const;
    item* getItemTab(unsigned index) const;
    void addWidgetToTab(unsigned index, widget* w);
    void hideItemTab(unsigned index, bool shown);
    void removeTabMargin(unsigned index);
    void setTabShadow(unsigned index, WIDGET_SHADOW s);

    SYSTEM::field<int> currentTab;
    SYSTEM::field<bool> bodyVisible;

protected:
    const std::type_info& holdingClass() const override { return typeid(tab); }

private:
    void onTabClick(const SYSTEM::INPUT::inputEvent* e);
    void showTab();
    void onTabChange();
    void onBodyVisibleChange() { refresh(); }

    std::vector<panel*> tabHeads;
    std::vector<panel*> tabPanels;
    // Expire when a head or body is erased from the name table; the index operations then skip it.
    std::vector<std::weak_ptr<char>> headsAlive;
    std::vector<std::weak_ptr<char>> panelsAlive;
    WIDGET_SHADOW headShadowNormal = WS_NO_SHADOW;
    WIDGET_SHADOW headShadowSelected = static_cast<WIDGET_SHADOW>(1);
};

} // namespace GUI
} // namespace RIR
