// A widget group of items that either act when clicked (plain entries) or open another menu when the
// mouse rests on them (sub-menu entries). A pop-up menu is hidden until shown at a point and closes after
// a choice; with notClosable it is a permanent menu bar whose entries open drop-down menus. Opening a
// sub-menu waits for the sub-menu clock; a chain of menus that the mouse has left for 4 seconds closes.
#pragma once

#include "engine/gui/widgetgroup.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace RIR
{
namespace GUI
{

class item;

class menu : public widgetgroup
{
public:
    // What times the opening of a sub-menu: started on the main thread when the mouse rests on a
    // sub-menu entry while it is stopped; it then calls tick once at once the first time, and the
    // timeout after every later start. tick (showSub) stops it.
    class subMenuClock
    {
    public:
        virtual ~subMenuClock() = default;
        virtual void start() = 0;
        virtual void stop() = 0;
        virtual bool isStopped() const = 0;
        std::function<void()> tick;
    };

    // Class 3, visible, widgetSpace 2, colour class WCC_MENU; the clock is a tick thread of 1000 ms.
    explicit menu(SYSTEM::winBase* window);
    const std::type_info& holdingClass() const override { return typeid(menu); }
    // Every sub-menu entry whose sub-menu is this menu becomes a plain entry again.
    ~menu() override;

    void updateWidget(RENDERING::renderingContext* ctx, SYSTEM::updateContext* update) override;
    void close() override;
    bool config() override;
    void computeOrientation() override;
    bool openAttrib(IO::XML::xmlElement& element) override;
    bool saveAttrib(IO::XML::xmlElement* element) const override;
    void attachDescriptorChild(widget* child, bool nested) override;

    // The item becomes the last plain entry; answers its index.
    int addItem(item* entry, bool notify) override;
    using listwidget::addItem;
    bool addWidget(widget* w) override;
    bool addWidget(const std::string& name) override;

    // Shows the menu with its lower left corner at (x, y) of its parent, kept inside the window.
    virtual void show(float x, float y);
    virtual bool convertItemToSubmenu(item* it, menu* sub);
    virtual bool convertItemToSubmenu(int index, menu* sub);
    virtual bool convertItemToSubmenu(item* it, const std::string& menuName);
    virtual bool convertItemToSubmenu(int index, const std::string& menuName);
    virtual bool convertSubmenuToItem(item* it);
    virtual bool convertSubmenuToItem(int index);

    // A new entry turned into a sub-menu entry: its index, -1 when no entry could be added, 0 when the
    // conversion failed.
    int addSubMenu(const std::string& iconId, const std::wstring& caption, menu* sub, int iconSize, bool enabled);
    int addSubMenu(const std::string& iconId, const std::wstring& caption, const std::string& subName, int iconSize,
                   bool enabled);
    int addSubMenu(GUI_ICON icon, const std::wstring& caption, menu* sub, int iconSize, bool enabled);
    int addSubMenu(GUI_ICON icon, const std::wstring& caption, const std::string& subName, int iconSize,
                   bool enabled);
    int addSubMenu(item* it, menu* sub);
    // 0 when the name is not that of a menu.
    int addSubMenu(item* it, const std::string& subName);
    // The entry of a parent menu that this menu belongs to for the sticky countdown.
    void setSticky(item* it);
    const widget* getActivatedFrom() const { return activatedFrom; }
    // m is the sub-menu of one of the sub-menu entries, or (recursively) of one of theirs.
    bool isMyMenu(const menu* m) const;
    unsigned int getSubMenusCount() const;
    // Replaces the clock (a null clock is refused); the old one is stopped and destroyed first.
    void setSubMenuClock(std::unique_ptr<subMenuClock> clock);
    bool isSubMenuPending() const { return showSubPending; }
    unsigned int getStickyElapsed() const { return stickyElapsed; }
    bool isStickyTimeEnabled() const { return stickyTimeEnabled; }

    SYSTEM::field<bool> notClosable;

protected:
    friend class widget;

    void forgetReferencesTo(widget* gone) override;
    void onRemove(widget* w, bool notify) override;
    void computeAutoSize() override;
    void closeAllSubMenu();
    // Runs on the clock's thread: marks the pending sub-menu due, asks for a refresh, stops the clock.
    void showSub();
    void enableTimeBySticky();
    void disableTimeBySticky();
    // The countdown switched on or off and restarted on this menu and up the chain of sticky items.
    void setStickyCountdown(bool on);
    void onMouseEnter(const SYSTEM::INPUT::inputEvent* e);
    void onMouseLeave(const SYSTEM::INPUT::inputEvent* e);
    void onSubMenuMouseEnter(const SYSTEM::INPUT::inputEvent* e);
    void onSubMenuMouseLeave(const SYSTEM::INPUT::inputEvent* e);
    void onSimpleTextClick(const SYSTEM::INPUT::inputEvent* e);
    // An entry of this menu that is a sub-menu entry, or null.
    item* subMenuEntry(widget* w) const;
    // The item's state as a plain entry or as a sub-menu entry (flags and the menu's delegates).
    void makePlainEntry(item* it);
    void dropSubMenuParts(item* it);
    void sizeToCaption(item* it);
    bool isMyMenu(const menu* m, std::vector<const menu*>& seen) const;
    // The width and height show must keep the menu inside of.
    MATH::point3<float> showLimits();

    float subMenuPosition[2] = {0.0f, 0.0f};
    widget* pendingSubMenuEntry = nullptr;
    std::atomic<bool> showSubPending{false};
    bool stickyTimeEnabled = false;
    unsigned int stickyElapsed = 0;
    item* stickyItem = nullptr;
    widget* activatedFrom = nullptr;
    // Last: destroyed first, so no tick reaches members already gone.
    std::unique_ptr<subMenuClock> subMenuTimer;
};

} // namespace GUI
} // namespace RIR
