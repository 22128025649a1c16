// The entry of every list-like widget: a panel with an icon picture box, a caption label, an optional
// check box, and the places of a tree expander and a sub-menu arrow (made by the tree view and the
// menu), holding child items of its own for tree levels. Child items are not owned: the controller's
// name table owns every widget.
#pragma once

#include "engine/gui/panel.h"

#include <string>
#include <vector>

namespace RIR
{
namespace GUI
{

class label;
class picturebox;
class textedit;

class item : public panel
{
public:
    // Class 22.
    explicit item(SYSTEM::winBase* window);
    const std::type_info& holdingClass() const override { return typeid(item); }
    // A tree view that holds the item forgets it first; the children are not destroyed.
    ~item() override;

    virtual const std::string& getItemIcon() const;
    // The icon shows the skin cell (u, v).
    virtual bool setItemIcon(float u, float v);
    // The icon shows that texture of the window's storage.
    virtual bool setItemIcon(const std::string& iconId);
    virtual bool setItemIcon(GUI_ICON icon);
    virtual int getItemSizeIcon();
    virtual bool setItemSizeIcon(int size);
    // Each child (recursively) queued for erasing on the controller; the list is emptied.
    virtual bool removeAndDeleteAllChilds();
    // The children leave the list (in a tree view they become its top-level items again).
    virtual bool removeAllChilds();
    // A child or, depth first, a descendant of a child.
    virtual bool isMyItemChild(const item* x) const;
    virtual bool isATreeviewItem() const { return isItemOfClass(WC_TREEVIEW); }
    virtual bool isAComboboxItem() const { return isItemOfClass(WC_COMBOBOX); }
    virtual bool isAButtongroupItem() const { return isItemOfClass(WC_BUTTONGROUP); }
    virtual bool isAWidgetgroupItem() const { return isItemOfClass(WC_WIDGETGROUP); }
    virtual bool isAToolboxItem() const { return isItemOfClass(WC_TOOLBOX); }
    virtual bool isAMenuItem() const { return isItemOfClass(WC_MENU); }
    virtual widget* getItemOf() { return itemOf; }
    virtual const widget* getItemOf() const { return itemOf; }
    // a placed just before (after) ref among the children; false, nothing changed, when ref is no
    // child or a is ref.
    virtual bool moveChildItemBefore(const item* a, const item* ref);
    virtual bool moveChildItemAfter(const item* a, const item* ref);
    virtual void setIconColorNormal(const CORE::color& c);
    virtual const CORE::color& getIconColorNormal() const;
    // Stable sorts of the children (recursively when deep); captions compare code unit by code unit.
    virtual void sortChildsByUserDoubleAscending(bool deep);
    virtual void sortChildsByCaptionAscending(bool deep);
    virtual void sortChildsByCaptionDescending(bool deep);
    virtual void setCheckable(bool on);
    virtual bool getCheckable() const { return checkable; }
    // Every descendant shown or hidden.
    virtual void setChildVisible(bool on);
    // The children forget their owner; the list is emptied.
    virtual bool disconnectAllChild();

    // Brings a pending refresh, geometry and natural size up to date first.
    float getWidth() override;
    void render(RENDERING::renderingContext* ctx) override;
    // Places the parts inside the item, then every child item.
    void doRefresh() override;
    bool config() override;
    // Descriptor keys of the entry (itemXml.cpp).
    bool openAttrib(IO::XML::xmlElement& element) override;
    bool saveAttrib(IO::XML::xmlElement* element) const override;
    void onCaptionAutosize(bool notify) override;
    void onEnabledChange() override;
    // A sub-menu entry binds its sub-menu; any other item the widget's pop-up menu.
    bool setPopUpMenu(menu* m, bool atWidget) override;
    menu* getPopUpMenuPointer() override;
    const menu* getPopUpMenuPointer() const override;
    // Clears both the sub-menu and the pop-up menu.
    void removePopUpMenu() override;

    // Hangs child under this item (the tree view's way to build levels).
    void appendChildItem(item* child);
    item* getParentItem() const { return parentItem; }
    item* getChildItemAtIndex(unsigned index) const;
    unsigned getItemCount() const { return static_cast<unsigned>(childItems.size()); }
    bool isSelected() const { return hasFlag(WFLAGS_ITEM_SELECTED); }
    void setItemSelect();
    // Nothing while force-highlighted.
    void setItemDeSelect();
    void setItemForceHighlighted(bool on);
    bool isTreeOpen() const;
    bool isTreeClose() const;
    void setTreeOpen();
    void setTreeClose();
    void setItemOf(widget* owner) { itemOf = hold(owner); }

    picturebox* getIconPictureBox() const { return iconPictureBox; }
    label* getCaptionLabel() const { return captionLabel; }
    panel* getCheckIcon() const { return checkIcon; }

    SYSTEM::field<bool> editableCaption;

protected:
    friend class listwidget;
    friend class treeview;

    // The rows of the children of an open tree item, from row y down, one indent right of column x;
    // right grows to the widest row. The child being renamed gives its row to the rename edit.
    void adjustDirty(float& y, float& x, float& right, const float& indent, const float& spacing,
                     textedit* renameEdit);
    bool isBeingRenamed(const item* child) const;
    friend class menu;

    void forgetReferencesTo(widget* gone) override;
    bool isItemOfClass(WIDGET_CLASS cls) const { return itemOf && itemOf->getClass() == cls; }
    void onIconCheckMouseEnter(const SYSTEM::INPUT::inputEvent* e);
    void onIconCheckMouseLeave(const SYSTEM::INPUT::inputEvent* e);
    void onIconCheckMouseLeftButtonClick(const SYSTEM::INPUT::inputEvent* e);
    void onItemCaption(const SYSTEM::INPUT::inputEvent* e);
    // The label follows the item's text and the natural size is computed again.
    void computeCaptionDirty();
    void showCheckCell(bool underMouse);
    template <class Less> void sortChilds(bool deep, Less less);
    bool moveChildItem(const item* a, const item* ref, bool after);

    bool forceHighlighted = false;
    bool checkable = false;
    picturebox* iconPictureBox = nullptr;
    widget* treeExpander = nullptr;
    widget* subMenuArrow = nullptr;
    panel* checkIcon = nullptr;
    label* captionLabel = nullptr;
    menu* subMenu = nullptr;
    std::vector<item*> childItems;
    item* parentItem = nullptr;
    widget* itemOf = nullptr;
    std::string iconTexture;
};

} // namespace GUI
} // namespace RIR
