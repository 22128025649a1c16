// A tree of items with open and close buttons, a selection under one of four modes, an in-place rename
// box and scroll bars that show only when the rows do not fit. Every item, at any depth, is a direct
// child of one inner item panel (the list owner); the tree shape lives in the items' parent and child
// links, and the tree view lays the rows out itself: top-level items one under the other, the children
// of an open item indented below it. The rename edit is the item panel's first child, so list entry 0
// is the edit and the first item is entry 1.
#pragma once

#include "engine/gui/listwidget.h"
#include "engine/gui/panel.h"

#include <functional>
#include <list>
#include <vector>

namespace RIR
{
namespace GUI
{

class item;
class scrollbar;
class textedit;

class treeview : public listwidget, public panel
{
public:
    enum SELECTION_MODE : std::int32_t
    {
        SM_SINGLE = 0,
        // As single, but clicks on items with children do nothing.
        SM_SINGLE_LEAF = 1,
        // Several items; an item comes with its whole subtree; Ctrl toggles, Shift takes a range of siblings.
        SM_MULTIPLE_SUBTREE = 2,
        // Several items, Ctrl and Shift as above, no subtrees.
        SM_MULTIPLE = 3,
    };

    // Class 20.
    explicit treeview(SYSTEM::winBase* window);
    // The items leave the item panel alive and without their list.
    ~treeview() override;

    // Hangs child under parent (top level for a null parent), adding it to the tree first when needed;
    // answers its entry index, -1 when child is null or parent, or parent lies in child's subtree.
    virtual int attachItem(item* parent, item* child);
    virtual int attachItem(item* parent, GUI_ICON icon, const std::wstring& caption, int iconSize, bool enabled);
    virtual int attachItem(item* parent, const std::string& iconId, const std::wstring& caption, int iconSize,
                           bool enabled);
    virtual int attachItem(item* parent, const std::wstring& caption);
    // child becomes ref's sibling, just after (before) it.
    virtual int attachItemAfter(item* ref, item* child);
    virtual int attachItemBefore(item* ref, item* child);
    virtual void setSelectionMode(SELECTION_MODE mode) { selectionMode = mode; }
    virtual SELECTION_MODE getSelectionMode() const { return selectionMode; }
    // The selected look; true (and event 37 on the item) only when it was not selected yet.
    virtual bool setItemSelect(item* it);
    // The item at that position among the items only.
    virtual bool setItemSelect(int itemIndex);
    virtual bool setItemDeSelect(item* it);
    // The entry at that index (0 is the rename edit, which is no item).
    virtual bool setItemDeSelect(int entryIndex);
    virtual bool deSelectAll();
    virtual bool itemIsSelected(const item* it) const;
    // In the order of selection.
    virtual const std::vector<item*>& getSelectedItems() const { return selectedItems; }
    virtual bool isVisibleTextEditRename() const;
    // The menu a right click on one of two or more selected items opens (instead of the item's own);
    // the bool goes into the tree view's WFLAGS_POPUP_AT_WIDGET. False for a null or unknown menu.
    virtual bool setPopUpMenuMultipleSelection(const menu* m, bool atWidget);
    virtual bool setPopUpMenuMultipleSelection(const std::string& menuName, bool atWidget);
    // The menu's name, or popUpMenuName without one.
    virtual const std::string& getPopUpMenuMultipleSelection() const;
    virtual menu* getPopUpMenuPointerMultipleSelection() { return popUpMenuMultipleSelection; }
    virtual const menu* getPopUpMenuPointerMultipleSelection() const { return popUpMenuMultipleSelection; }
    virtual void removePopUpMenuMultipleSelection() { popUpMenuMultipleSelection = nullptr; }

    using listwidget::addItem;
    int addItem(item* entry, bool notify) override;
    // The rename edit stays.
    bool clear() override;
    bool disconnectAllChild() override;
    void refresh() override;
    void render(RENDERING::renderingContext* ctx) override;
    bool config() override;
    void sizePositionChanged() override;
    bool saveAttrib(IO::XML::xmlElement* element) const override;
    bool openAttrib(IO::XML::xmlElement& element) override;
    // Every item, nested ones too; a child item names its parent.
    bool saveChilds(IO::XML::xmlNode* parent) const override;
    void attachDescriptorChild(widget* child, bool nested) override;

    // Starts renaming the item in place (event 43 on it).
    void openCaptionChangeWindows(item* it);
    // Shows the multiple-selection menu as the open pop-up; answers it, null without one.
    menu* showPopUpMenuMultipleSelection(float x, float y);
    // Closes the pop-up menus of every widget below the tree view, then the multiple-selection menu.
    void closePopUpMenuMultipleSelection();
    panel* getClientArea() const { return clientArea; }
    panel* getItemPanel() const { return itemPanel; }
    scrollbar* getHScrollBar() const { return hScrollBar; }
    scrollbar* getVScrollBar() const { return vScrollBar; }
    textedit* getRenameEdit() const { return renameEdit; }
    float getIndent() const { return indent; }

    SYSTEM::field<bool> vScrollVisible;

protected:
    // Takes an item out of the tree: its children become top-level items, its expander goes.
    void onRemove(widget* w, bool notify) override;
    void onRemoveAndDelete(widget* w) override;
    void computeAutoSize() override;
    const std::type_info& holdingClass() const override { return typeid(treeview); }
    void forgetReferencesTo(widget* gone) override;

private:
    // The row layout, the content size and the scroll bars.
    void adjustDirty(RENDERING::renderingContext* ctx);
    void placeScrollBars(float contentWidth, float contentHeight);
    void onWheel(const SYSTEM::INPUT::inputEvent* e);
    void onHScrollChange(const SYSTEM::INPUT::inputEvent* e);
    void onVScrollChange(const SYSTEM::INPUT::inputEvent* e);
    void onMouseLeftClickItem(const SYSTEM::INPUT::inputEvent* e);
    void onMouseRightClickItem(const SYSTEM::INPUT::inputEvent* e);
    void onMouseLeftClickIco(const SYSTEM::INPUT::inputEvent* e);
    void onTextEditRenameCaptionChange(const SYSTEM::INPUT::inputEvent* e);
    // Every descendant of x selected, depth first.
    void multipleSelection(item* x);
    // x deselected with its selected ancestors, and with down its whole subtree.
    void multipleDeSelection(item* x, bool down);
    // The children of parent from the first of a and b met up to the other; false when one end is missing.
    bool getSubListItem(const item* parent, const item* a, const item* b, std::list<item*>& out) const;
    bool findItemFromList(const std::list<item*>& l, const item* it) const;
    // The delegates the tree registers on an item and its expander, each once.
    void bindItem(item* it, bool on);
    // The part of an attach common to the three forms: the checks and the tree view's own entry.
    bool prepareAttach(item* anchor, item* child);
    int finishAttach(item* child);
    int attachItemBeside(item* ref, item* child, bool after);
    // The list operation run while the rename edit is off the item panel.
    bool withoutRenameEdit(const std::function<bool()>& operation);
    bool holdsKey(int key) const;
    void deselectAllBut(const item* keep, bool keepSubtree);
    static item* clickedItem(const SYSTEM::INPUT::inputEvent* e);

    float indent = 10.0f;
    float spacing = 4.0f;
    SELECTION_MODE selectionMode = SM_SINGLE;
    panel* itemPanel = nullptr;
    panel* clientArea = nullptr;
    scrollbar* vScrollBar = nullptr;
    scrollbar* hScrollBar = nullptr;
    textedit* renameEdit = nullptr;
    std::vector<item*> selectedItems;
    menu* popUpMenuMultipleSelection = nullptr;
};

} // namespace GUI
} // namespace RIR
