// A split button: a face showing the selected entry (icon, caption, tool tip, enabled state) and a small
// arrow that opens a drop-down list of every entry. A click on the face raises the current selection
// again (the group's action); a click on an entry selects it. Face and arrow exist with the look of a
// button and with the look of an item; setSkinAsItem shows one pair. The entries are items of a
// widget group at the top of the window, placed like the combo box's list and erased with the group.
#pragma once

#include "engine/gui/button.h"
#include "engine/gui/listwidget.h"
#include "engine/gui/widget.h"

namespace RIR
{
namespace GUI
{

class widgetgroup;

class buttongroup : public listwidget, public widget
{
public:
    // Class 21, caption "buttongroup", no margins, 120 x 34, nothing selected.
    explicit buttongroup(SYSTEM::winBase* window);
    const std::type_info& holdingClass() const override { return typeid(buttongroup); }
    // Erases the drop-down list from the controller's name table.
    ~buttongroup() override;

    // Hides the list; an open pop-up that is the list is forgotten.
    void close() override;
    bool config() override;
    void forgetReferencesTo(widget* gone) override;

    int addItem(item* entry, bool notify) override;
    // Descriptor form: "ITEM_SELECT" (0 when absent, no notification), then "BUTTON_STYLE" (the style
    // kept when absent); the entries are the children written, and nested items are added keeping the
    // index read.
    bool openAttrib(IO::XML::xmlElement& element) override;
    bool saveAttrib(IO::XML::xmlElement* element) const override;
    bool saveChilds(IO::XML::xmlNode* parent) const override;
    void attachDescriptorChild(widget* child, bool nested) override;
    using listwidget::addItem;

    virtual void setButtonStyle(button::BUTTON_STYLE style);
    virtual button::BUTTON_STYLE getButtonStyle() const;
    // Shows entry index on both faces; without an entry or icon the faces are empty and follow the
    // group's enabled state.
    virtual void select(int index);

    int getItemSelect() const { return itemSelect; }
    // Any index; notify raises 38 on the old entry, then 37 on the group and 38 on the new entry.
    bool setItemSelect(int index, bool notify);
    bool setLastItemSelect(bool notify) { return setItemSelect(getWidgetsCount() - 1, notify); }
    void setSkinAsItem(bool asItem);

    button* getFaceButton() const { return faceButton; }
    button* getArrowButton() const { return arrowButton; }
    item* getFaceItem() const { return faceItem; }
    item* getArrowItem() const { return arrowItem; }
    widgetgroup* getDropList() const { return dropList; }

    SYSTEM::field<bool> notifyOnClick;

protected:
    void computeAutoSize() override { refreshOwnerWindow(); }
    void onRemove(widget* w, bool notify) override;
    void onArrowMouseLeftButtonClick(const SYSTEM::INPUT::inputEvent* e);
    void onFocusLeftButtonClick(const SYSTEM::INPUT::inputEvent* e);
    void onGroupMouseLeftButtonClick(const SYSTEM::INPUT::inputEvent* e);
    // The part laid out as a face (fills the group less the arrow's room) or as an arrow (at the right).
    void placeAsFace(widget* part);
    void placeAsArrow(widget* part);
    // The face's enabled state read from that field.
    static void followEnabled(widget* face, SYSTEM::field<bool>& source);

    button* faceButton = nullptr;
    button* arrowButton = nullptr;
    item* faceItem = nullptr;
    item* arrowItem = nullptr;
    widgetgroup* dropList = nullptr;
    int itemSelect = -1;
};

} // namespace GUI
} // namespace RIR
