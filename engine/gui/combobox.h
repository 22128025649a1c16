// A face showing the selected entry (icon and caption) with a small arrow button; a click on either
// opens a drop-down list of the entries below (or above) it, and a click on an entry selects it, closes
// the list and raises the item-selected event (37) on the combo box. The entries are items held in a
// widget group at the top of the window, so that the open list floats over everything; the list
// interface addresses that group's entries. The list is erased with the combo box.
#pragma once

#include "engine/gui/listwidget.h"
#include "engine/gui/widget.h"

namespace RIR
{
namespace GUI
{

class button;
class label;
class panel;
class picturebox;
class widgetgroup;

class combobox : public listwidget, public widget
{
public:
    // Class 12, 100 x 20, at least 32 x 16, no margins, nothing selected.
    explicit combobox(SYSTEM::winBase* window);
    const std::type_info& holdingClass() const override { return typeid(combobox); }
    // Erases the drop-down list from the controller's name table.
    ~combobox() override;

    void refresh() override;
    void close() override;
    bool config() override;
    void forgetReferencesTo(widget* gone) override;

    int addItem(item* entry, bool notify) override;
    using listwidget::addItem;
    bool clear() override;
    bool disconnectAllChild() override;
    // Descriptor form: "ITEM_SELECT" after the common attributes (0 when absent); the entries are the
    // children written, and nested items are added keeping the index read.
    bool openAttrib(IO::XML::xmlElement& element) override;
    bool saveAttrib(IO::XML::xmlElement* element) const override;
    bool saveChilds(IO::XML::xmlNode* parent) const override;
    void attachDescriptorChild(widget* child, bool nested) override;

    // Opens the list as a click on the arrow does; nothing while it is open.
    virtual void open();
    // A click on the face or the arrow opens or closes the list.
    virtual void onMouseLeftButtonClick(const SYSTEM::INPUT::inputEvent* e);
    // A click on an entry selects it; null clears the selection.
    virtual void onItemClick(const SYSTEM::INPUT::inputEvent* e);
    // Shows entry index (none for -1) on the face.
    virtual void select(int index);

    // Selects the entry; notify raises 38 on the old entry, then 37 on the combo box and the new entry.
    // A null entry with notify clears the selection and answers false.
    bool setItemSelect(widget* entry, bool notify);
    bool setItemSelect(int index, bool notify);
    bool setItemSelect(const std::wstring& caption, bool notify);
    bool setLastItemSelect(bool notify);
    int getItemSelect() const { return itemSelect.cV(); }
    // The selection as a field, for rules that read it.
    SYSTEM::field<int>* getItemSelectField() { return &itemSelect; }
    const std::wstring& getItemCaptionSelect() const { return getWidgetCaption(itemSelect.cV()); }

    panel* getFacePanel() const { return facePanel; }
    button* getArrowButton() const { return arrowButton; }
    widgetgroup* getDropList() const { return dropList; }
    picturebox* getFaceIcon() const { return faceIcon; }
    label* getFaceLabel() const { return faceLabel; }

protected:
    void computeAutoSize() override;
    void onWidgetChange(widget* w) override;
    void onRemove(widget* w, bool notify) override;
    void arrangeStyle();
    // Hides the list and, when it is the open pop-up, closes that.
    void hideDropList();

    SYSTEM::field<int> itemSelect;
    panel* facePanel = nullptr;
    button* arrowButton = nullptr;
    widgetgroup* dropList = nullptr;
    picturebox* faceIcon = nullptr;
    label* faceLabel = nullptr;
};

// Places, sizes and shows a drop-down list for owner as the combo box and the button group do: below
// the owner, else above it or in all the room below, at least as wide as the owner, made the open
// pop-up unless the owner sits inside the open pop-up or inside a menu, and brought to the front.
void openDropList(widget& owner, widgetgroup& list);

} // namespace GUI
} // namespace RIR
