// The operations every list-like widget offers on its entries: the ordered children of one widget, the
// list owner, that the derived class chooses. An entry index counts every child, items and other
// widgets alike; only the item forms (getItemCount, getIndexOfItem, getItemAtIndex) count items alone.
// Every per-index operation accepts any index: one that names no entry answers false, -1, null or an
// empty value. The interface is the first base of each list-like class; convert with static_cast or
// dynamic_cast only.
#pragma once

#include "engine/gui/widget.h"

#include <functional>
#include <string>

namespace RIR
{
namespace GUI
{

class item;
class label;
class picturebox;

class listwidget
{
public:
    listwidget() = default;
    virtual ~listwidget() = default;
    listwidget(const listwidget&) = delete;
    listwidget& operator=(const listwidget&) = delete;

    // Attaches the item as the last entry; answers its entry index (-1 without an owner or item).
    virtual int addItem(item* entry, bool notify);
    virtual int addItem(widget::GUI_ICON icon, const std::wstring& caption, int iconSize, bool enabled);
    // A new item of the owner's controller with that icon, icon size, caption and enabled state.
    virtual int addItem(const std::string& iconId, const std::wstring& caption, int iconSize, bool enabled);
    virtual int addItem(const std::wstring& caption);
    // Makes the entry open the widget of that name as its sub-menu; lists without sub-menus refuse.
    virtual bool convertItemToSubmenu(item*, const std::string&) { return false; }
    // Detaches, hides and queues the entry for erasing at a later render.
    virtual bool removeAndDeleteWidget(widget* w);
    virtual bool removeAndDeleteWidget(const std::wstring& caption);
    virtual bool removeAndDeleteWidget(int index);
    // Detaches the entry; it keeps its position and size and lives on.
    virtual bool removeWidget(widget* w, bool notify);
    virtual bool removeWidget(const std::wstring& caption);
    virtual bool removeWidget(int index);
    virtual void moveBefore(widget* w, widget* reference);
    virtual void moveAfter(widget* w, widget* reference);
    virtual bool clear();
    virtual bool disconnectAllChild();
    virtual bool setWidgetCaption(int index, int value);
    virtual bool setWidgetCaption(int index, float value);
    virtual bool setWidgetCaption(int index, const std::wstring& caption);
    virtual const std::wstring& getWidgetCaption(int index) const;
    virtual bool setWidgetToolTip(int index, const std::wstring& tip);
    virtual const std::wstring& getWidgetToolTip(int index) const;
    virtual void setWidgetIdFont(int index, const std::string& fontId);
    virtual const std::string& getWidgetIdFont(int index) const;
    virtual int getWidgetsCount() const;
    virtual int getItemCount() const;
    virtual int getIndexOfItem(const item* entry) const;
    virtual item* getItemAtIndex(size_t index);
    virtual const item* getItemAtIndex(size_t index) const;
    virtual bool isWidgetEnabled(int index) const;
    virtual bool setWidgetEnabled(int index, bool on);
    virtual bool isWidgetVisible(int index) const;
    virtual bool setWidgetVisible(int index, bool on);
    virtual const std::string& getItemIcon(int index);
    virtual bool setItemIcon(int index, const std::string& iconId);
    virtual bool setItemIcon(int index, widget::GUI_ICON icon);
    virtual int getItemSizeIcon(int index);
    virtual bool setItemSizeIcon(int index, int size);
    // The first entry whose caption equals the text exactly (never the id), or -1.
    virtual int getWidgetIndex(const std::wstring& caption) const;
    virtual int getWidgetIndex(const widget* w) const;
    virtual bool setWidgetUserPointer(int index, void* p);
    virtual const void* getWidgetUserPointer(int index) const;
    virtual void* getWidgetUserPointer(int index);
    virtual bool setWidgetUserString(int index, const std::wstring& s);
    virtual const std::wstring& getWidgetUserString(int index) const;
    virtual SYSTEM::flags<int>& getWidgetUserFlags(int index);
    virtual const SYSTEM::flags<int>& getWidgetUserFlags(int index) const;
    virtual void showAll();
    virtual void hideAll();
    virtual widget* getWidget(int index);
    virtual const widget* getWidget(int index) const;
    virtual void registerItemInputEventCallBack(int index, SYSTEM::INPUT::EVENT_TYPE type,
                                                SYSTEM::INPUT::inputEventDelegate& d);
    virtual void unRegisterItemInputEventCallBack(int index, SYSTEM::INPUT::EVENT_TYPE type,
                                                  SYSTEM::INPUT::inputEventDelegate& d);

    widget* getListOwner() const { return listOwner; }

protected:
    friend class item;

    // Hooks of the derived classes: entries changed in number or size, one entry changed.
    virtual void computeAutoSize() {}
    virtual picturebox* getPictureBoxItem(const widget* w);
    virtual const picturebox* getPictureBoxItem(const widget* w) const;
    virtual label* getLabelItem(const widget* w);
    virtual const label* getLabelItem(const widget* w) const;
    virtual void onWidgetChange(widget*) {}
    virtual void onRemove(widget* w, bool notify);
    virtual void onRemoveAndDelete(widget* w);
    // The entries into a descriptor under parent.
    virtual bool saveChilds(IO::XML::xmlNode* parent) const;

    // The entry as an item, or null.
    static item* asItem(widget* w);
    static const item* asItem(const widget* w);
    void refreshOwnerWindow();
    // A destroyed owner leaves the list without entries.
    void forgetListOwner(const widget* gone)
    {
        if (listOwner == gone)
            listOwner = nullptr;
    }
    // A caption setter's work on the entry at index, then the hooks; false for no entry.
    bool applyCaption(int index, const std::function<void(widget*)>& set);

    SYSTEM::flags<int> emptyUserFlags;
    std::wstring emptyWideString;
    std::string emptyNarrowString;
    widget* listOwner = nullptr;
};

} // namespace GUI
} // namespace RIR
