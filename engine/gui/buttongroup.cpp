#include "engine/gui/buttongroup.h"

#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/widgetgroup.h"
#include "engine/io/xmlNode.h"

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;

buttongroup::buttongroup(SYSTEM::winBase* window) : widget(window), notifyOnClick(true)
{
    widgetClass = WC_BUTTONGROUP;
    caption = L"buttongroup";
    margin = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    position = MATH::point3<float>(0.0f, 0.0f, 0.0f);
    size = MATH::point3<float>(120.0f, 34.0f, 1.0f);
}

buttongroup::~buttongroup()
{
    guiController* gui = getGuiController();
    if (gui && dropList)
        gui->erase(dropList->getId());
}

void buttongroup::forgetReferencesTo(widget* gone)
{
    widget::forgetReferencesTo(gone);
    forgetListOwner(gone);
    forgetAmong(gone, dropList, faceButton, arrowButton, faceItem, arrowItem);
}

void buttongroup::placeAsFace(widget* part)
{
    part->layout.setHorizontalAlignment(layout::HA_LEFT, 0.0f, false);
    part->layout.setVerticalAlignment(layout::VA_CENTER, 0.0f, false);
    part->layout.setWidthSizeLayout(layout::WSL_FILL, -20.0f, false);
    part->layout.setHeightSizeLayout(layout::HSL_FILL, -4.0f, false);
}

void buttongroup::placeAsArrow(widget* part)
{
    part->layout.setHorizontalAlignment(layout::HA_RIGHT, -2.0f, false);
    part->layout.setVerticalAlignment(layout::VA_CENTER, 0.0f, false);
    part->layout.setWidthSizeLayout(layout::WSL_FIXED, 0.0f, false);
    part->layout.setHeightSizeLayout(layout::HSL_FILL, -4.0f, false);
}

bool buttongroup::config()
{
    guiController* gui = getGuiController();
    if (!gui)
        return false;
    margin = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    const MATH::point3<float> arrowMin(16.0f, 16.0f, 1.0f);

    faceButton = hold(gui->addButton());
    if (!faceButton)
        return false;
    faceButton->setFlag(WFLAGS_PRIVATE, true);
    placeAsFace(faceButton);
    faceButton->setSize(34.0f, 34.0f);
    faceButton->setCaption(std::wstring(), false);
    faceButton->setToolTip(std::wstring());
    faceButton->setIcon(GUI_NULL_ICON);
    faceButton->setButtonStyle(button::BS_ICON_LEFT);
    faceButton->connect(this, true);
    faceButton->setRedirect(this);
    faceButton->getMargin() = margin;

    faceItem = hold(gui->addItem());
    if (!faceItem)
        return false;
    faceItem->setFlag(WFLAGS_PRIVATE, true);
    placeAsFace(faceItem);
    faceItem->setSize(32.0f, 32.0f);
    faceItem->setCaption(std::wstring(), false);
    faceItem->setToolTip(std::wstring());
    faceItem->setItemIcon(GUI_NULL_ICON);
    faceItem->connect(this, true);
    faceItem->setRedirect(this);
    faceItem->getMargin() = margin;

    arrowButton = hold(gui->addButton());
    if (!arrowButton)
        return false;
    arrowButton->setFlag(WFLAGS_PRIVATE | WFLAGS_PRESSABLE, true);
    arrowButton->setFlag(WFLAGS_SHADOW_ENABLED, false);
    arrowButton->setSize(16.0f, 16.0f);
    arrowButton->setSizeBounds(arrowMin, MATH::point3<float>(1.0e9f, 1.0e9f, 1.0f));
    arrowButton->addLayer(48.0f, 48.0f, WCC_ARROW);
    placeAsArrow(arrowButton);
    arrowButton->connect(this, true);

    arrowItem = hold(gui->addItem());
    if (!arrowItem)
        return false;
    arrowItem->setFlag(WFLAGS_PRIVATE, true);
    arrowItem->setCaption(std::wstring(), false);
    arrowItem->setSize(16.0f, 16.0f);
    arrowItem->setSizeBounds(arrowMin, MATH::point3<float>(1.0e9f, 1.0e9f, 1.0f));
    arrowItem->setItemIcon(48.0f, 48.0f);
    arrowItem->setIconColorNormal(CORE::color(0, 0, 0, 255));
    placeAsArrow(arrowItem);
    arrowItem->connect(this, true);

    dropList = hold(gui->addWidgetgroup());
    if (!dropList)
        return false;
    dropList->setUserString(std::wstring(id.begin(), id.end()));
    dropList->setFlag(WFLAGS_PRIVATE, true);
    dropList->gradient.connect(&gradient, true);
    dropList->visible.setValue(false);
    for (widget* follower : {static_cast<widget*>(dropList), static_cast<widget*>(arrowButton),
                             static_cast<widget*>(arrowItem)})
        follower->enabled.connect(&enabled, true);
    listOwner = hold(dropList->getSlavePanel());

    registerOwnHandler<&buttongroup::onArrowMouseLeftButtonClick>(arrowButton, EVENT_MOUSE_LEFT_CLICK, this);
    registerOwnHandler<&buttongroup::onArrowMouseLeftButtonClick>(arrowItem, EVENT_MOUSE_LEFT_CLICK, this);
    registerOwnHandler<&buttongroup::onFocusLeftButtonClick>(faceButton, EVENT_MOUSE_LEFT_CLICK, this);
    registerOwnHandler<&buttongroup::onFocusLeftButtonClick>(faceItem, EVENT_MOUSE_LEFT_CLICK, this);
    setSkinAsItem(false);
    return true;
}

void buttongroup::setSkinAsItem(bool asItem)
{
    if (!faceButton || !arrowButton || !faceItem || !arrowItem)
        return;
    faceButton->visible.setValue(!asItem);
    arrowButton->visible.setValue(!asItem);
    faceItem->visible.setValue(asItem);
    arrowItem->visible.setValue(asItem);
}

void buttongroup::setButtonStyle(button::BUTTON_STYLE style)
{
    if (faceButton)
        faceButton->setButtonStyle(style);
    refreshWindow();
}

button::BUTTON_STYLE buttongroup::getButtonStyle() const
{
    return faceButton ? faceButton->getButtonStyle() : button::BS_TEXT_ONLY;
}

void buttongroup::close()
{
    if (!dropList)
        return;
    dropList->visible.setValue(false);
    guiController* gui = getGuiController();
    if (gui && gui->getInputSchedule().openPopupWidget == dropList)
        gui->getInputSchedule().openPopupWidget = nullptr;
}

// Selection ----------------------------------------------------------------------------------------

void buttongroup::followEnabled(widget* face, SYSTEM::field<bool>& source)
{
    face->enabled.disconnectFromAllMaster();
    face->enabled.connect(&source, true);
    face->enabled.touch();
}

void buttongroup::select(int index)
{
    if (!faceButton || !faceItem)
        return;
    const std::string icon = getItemIcon(index);
    widget* entry = getWidget(index);
    if (icon.empty())
    {
        for (widget* face : {static_cast<widget*>(faceButton), static_cast<widget*>(faceItem)})
        {
            face->setCaption(std::wstring(), false);
            face->setToolTip(std::wstring());
            followEnabled(face, enabled);
        }
        faceButton->setIcon(GUI_NULL_ICON);
        faceItem->setItemIcon(GUI_NULL_ICON);
        return;
    }
    faceButton->setIcon(icon);
    faceItem->setItemIcon(icon);
    if (!entry)
        return;
    const int iconSize = getItemSizeIcon(index);
    faceButton->setSizeIcon(iconSize);
    faceItem->setItemSizeIcon(iconSize);
    for (widget* face : {static_cast<widget*>(faceButton), static_cast<widget*>(faceItem)})
    {
        face->setIdFont(entry->getIdFont(), false);
        face->setCaption(entry->getCaption(), false);
        face->setToolTip(entry->getToolTip());
        face->setTextColorDisabled(entry->getTextColorDisabled());
        face->setTextColorHighlighted(entry->getTextColorHighlighted());
        face->setTextColorNormal(entry->getTextColorNormal());
        face->setTextHorizontalAlign(entry->getTextHorizontalAlign());
        face->setTextVerticalAlign(entry->getTextVerticalAlign());
        followEnabled(face, entry->enabled);
    }
}

bool buttongroup::setItemSelect(int index, bool notify)
{
    if (notify)
        if (widget* old = getWidget(itemSelect))
            old->onItemDeSelect(nullptr);
    itemSelect = index;
    select(index);
    if (notify)
    {
        onItemSelect(nullptr);
        if (widget* now = getWidget(itemSelect))
            now->onItemDeSelect(nullptr);
    }
    return true;
}

void buttongroup::onFocusLeftButtonClick(const inputEvent*)
{
    if (itemSelect < 0)
        return;
    widget* entry = getWidget(itemSelect);
    if (entry)
        entry->onItemDeSelect(nullptr);
    select(itemSelect);
    onItemSelect(nullptr);
    if ((entry = getWidget(itemSelect)))
        entry->onItemDeSelect(nullptr);
}

void buttongroup::onGroupMouseLeftButtonClick(const inputEvent* e)
{
    if (dropList)
        dropList->visible.setValue(false);
    setItemSelect(getWidgetIndex(e ? e->widget : nullptr), notifyOnClick.cV());
}

void buttongroup::onArrowMouseLeftButtonClick(const inputEvent* e)
{
    if (!e || !dropList)
        return;
    const widget* source = e->widget;
    if (source != arrowButton && source != faceButton && source != arrowItem && source != faceItem)
        return;
    if (dropList->visible.cV())
        close();
    else
        openDropList(*this, *dropList);
}

// Entries ------------------------------------------------------------------------------------------

int buttongroup::addItem(item* entry, bool notify)
{
    if (!entry || !dropList || !listOwner)
        return -1;
    entry->setItemOf(this);
    entry->setRedirect(dropList->getScrollBar());
    registerOwnHandler<&buttongroup::onGroupMouseLeftButtonClick>(entry, EVENT_MOUSE_LEFT_CLICK, this);
    entry->setCaptionAutosize(entry->getCaption(), true);
    entry->refresh();
    entry->connect(listOwner, true);
    if (getWidgetsCount() == 1)
        setItemSelect(0, notify);
    computeAutoSize();
    refreshWindow();
    return getWidgetIndex(entry);
}

void buttongroup::onRemove(widget* w, bool notify)
{
    if (item* it = asItem(w))
        it->setItemOf(nullptr);
    w->setRedirect(nullptr);
    SYSTEM::INPUT::inputEventDelegate d =
        SYSTEM::INPUT::inputEventDelegate::create<&buttongroup::onGroupMouseLeftButtonClick>(this, nullptr);
    w->unRegisterInputEventCallBack(EVENT_MOUSE_LEFT_CLICK, d);
    w->refresh();
    setItemSelect(0, notify);
}


// Descriptor ----------------------------------------------------------------------------------------

bool buttongroup::openAttrib(IO::XML::xmlElement& e)
{
    widget::openAttrib(e);
    int v = 0;
    itemSelect = e.queryIntValue("ITEM_SELECT", v) ? v : 0;
    setButtonStyle(e.queryIntValue("BUTTON_STYLE", v) ? static_cast<button::BUTTON_STYLE>(v) : getButtonStyle());
    return true;
}

bool buttongroup::saveAttrib(IO::XML::xmlElement* e) const
{
    widget::saveAttrib(e);
    e->setAttribute("ITEM_SELECT", itemSelect);
    e->setAttribute("BUTTON_STYLE", static_cast<int>(getButtonStyle()));
    return true;
}

bool buttongroup::saveChilds(IO::XML::xmlNode* parent) const
{
    return listwidget::saveChilds(parent);
}

void buttongroup::attachDescriptorChild(widget* child, bool nested)
{
    if (!nested || !child || child->getClass() != WC_ITEM)
    {
        widget::attachDescriptorChild(child, nested);
        return;
    }
    const int kept = itemSelect;
    addItem(static_cast<item*>(child), true);
    setItemSelect(kept, true);
    itemSelect = kept;
}

} // namespace GUI
} // namespace RIR
