#include "engine/gui/combobox.h"

#include "engine/gui/button.h"
#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/io/xmlNode.h"
#include "engine/renderer/font.h"

#include <algorithm>

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;

namespace
{

const float ARROW = 16.0f;
const float ICON_GAP = 5.0f;
const float HALVING_LIMIT = 120.0f;
const float SCROLL_ROOM = 21.0f;

} // namespace

combobox::combobox(SYSTEM::winBase* window) : widget(window), itemSelect(-1)
{
    widgetClass = WC_COMBOBOX;
    size = MATH::point3<float>(100.0f, 20.0f, 1.0f);
    minSize = MATH::point3<float>(32.0f, 16.0f, 1.0f);
    margin = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
}

combobox::~combobox()
{
    guiController* gui = getGuiController();
    if (gui && dropList)
        gui->erase(dropList->getId());
}

void combobox::forgetReferencesTo(widget* gone)
{
    widget::forgetReferencesTo(gone);
    forgetListOwner(gone);
    forgetAmong(gone, dropList, facePanel, arrowButton, faceIcon, faceLabel);
}

bool combobox::config()
{
    guiController* gui = getGuiController();
    if (!gui)
        return false;
    facePanel = hold(gui->addPanel());
    if (!facePanel)
        return false;
    facePanel->setFlag(WFLAGS_PRIVATE, true);
    facePanel->setFlag(WFLAGS_SHADOW_ENABLED, false);
    facePanel->getMargin() = MATH::point4<float>(5.0f, 5.0f, 5.0f, 5.0f);
    facePanel->setjustColor(WCC_INPUT_AREA);
    facePanel->adjustUV(96.0f, 0.0f);
    facePanel->setRedirect(this);
    facePanel->connect(this, true);

    arrowButton = hold(gui->addButton());
    if (!arrowButton)
        return false;
    arrowButton->setFlag(WFLAGS_PRIVATE, true);
    arrowButton->setjustColor(WCC_BUTTON_ARROW);
    arrowButton->setCaption(std::wstring(), false);
    arrowButton->setStateCells({0.0f, 48.0f}, {0.0f, 64.0f}, {0.0f, 80.0f});
    arrowButton->addLayer(48.0f, 80.0f, WCC_CUSTOM_WIDGET);
    arrowButton->setSize(ARROW, ARROW);
    arrowButton->setRedirect(this);
    arrowButton->connect(this, true);

    faceIcon = hold(gui->addPicturebox());
    if (!faceIcon)
        return false;
    faceIcon->setjustColor(WCC_ICON);
    faceIcon->setFlag(WFLAGS_PRIVATE, true);
    faceIcon->showTexture("GUI_NULL_ICON");
    faceIcon->setSize(16.0f, 16.0f);
    faceIcon->connect(facePanel, true);
    faceIcon->setRedirect(facePanel);
    faceIcon->layout.setWidthSizeLayout(layout::WSL_FIXED, 0.0f, false);
    faceIcon->layout.setHeightSizeLayout(layout::HSL_FIXED, 0.0f, false);
    faceIcon->layout.setHorizontalAlignment(layout::HA_LEFT, 0.0f, false);
    faceIcon->layout.setVerticalAlignment(layout::VA_CENTER, 0.0f, false);

    faceLabel = hold(gui->addLabel());
    if (!faceLabel)
        return false;
    faceLabel->setFlag(WFLAGS_PRIVATE, true);
    faceLabel->setjustColor(WCC_INPUT_AREA);
    faceLabel->getMargin() = MATH::point4<float>(5.0f, 5.0f, 5.0f, 5.0f);
    faceLabel->setIdFont(getIdFont(), false);
    faceLabel->setCaptionAutosize(std::wstring(), false);
    faceLabel->setTextHorizontalAlign(font::TAH_LEFT);
    faceLabel->setTextVerticalAlign(font::TAV_CENTER);
    faceLabel->connect(facePanel, true);
    faceLabel->setRedirect(facePanel);
    faceLabel->layout.setWidthSizeLayout(layout::WSL_FIXED, 0.0f, false);
    faceLabel->layout.setHeightSizeLayout(layout::HSL_FIXED, 0.0f, false);
    faceLabel->layout.setHorizontalAlignment(layout::HA_LEFT, faceIcon->getHeight() + ICON_GAP, false);
    faceLabel->layout.setVerticalAlignment(layout::VA_CENTER, 0.0f, false);
    facePanel->setSize(faceIcon->getHeight() + ICON_GAP + faceLabel->getWidth(),
                       std::max(faceLabel->getHeight(), faceIcon->getHeight()) + 10.0f);

    dropList = hold(gui->addWidgetgroup());
    if (!dropList)
        return false;
    listOwner = hold(dropList->getSlavePanel());
    dropList->setFlag(WFLAGS_PRIVATE, true);
    dropList->setUserString(std::wstring(id.begin(), id.end()));
    dropList->widgetSpace.setValue(0.0f);
    dropList->setWidth(getWidth());
    dropList->setHeight(65.0f);
    dropList->visible.setValue(false);
    dropList->setOrientation(widgetgroup::VERTICAL);
    dropList->refresh();

    setShadow(shadow);
    arrangeStyle();
    registerOwnHandler<&combobox::onMouseLeftButtonClick>(this, EVENT_MOUSE_LEFT_CLICK, this);
    return true;
}

void combobox::arrangeStyle()
{
    facePanel->layout.setWidthSizeLayout(layout::WSL_FILL, -SCROLL_ROOM, false);
    facePanel->layout.setHeightSizeLayout(layout::HSL_FILL, 0.0f, false);
    facePanel->layout.setHorizontalAlignment(layout::HA_LEFT, 0.0f, false);
    facePanel->layout.setVerticalAlignment(layout::VA_TOP, 0.0f, false);
    arrowButton->layout.setWidthSizeLayout(layout::WSL_FIXED, 0.0f, false);
    arrowButton->layout.setHeightSizeLayout(layout::HSL_FIXED, 0.0f, false);
    arrowButton->layout.setHorizontalAlignment(layout::HA_RIGHT, -2.0f, false);
    arrowButton->layout.setVerticalAlignment(layout::VA_TOP, -((facePanel->getHeight() - ARROW) * 0.5f), false);
}

// Selection ----------------------------------------------------------------------------------------

void combobox::select(int index)
{
    if (!faceIcon || !faceLabel || !facePanel || !arrowButton)
        return;
    if (index < 0)
    {
        faceIcon->showTexture("GUI_NULL_ICON");
        faceLabel->setCaption(std::wstring(), false);
    }
    else
    {
        faceIcon->showTexture(getItemIcon(index));
        if (const item* it = asItem(getWidget(index)))
            faceIcon->setColorNormal(it->getIconColorNormal());
        const float s = static_cast<float>(getItemSizeIcon(index));
        if (s > 0.0f)
            faceIcon->setSize(s, s);
        faceLabel->setIdFont(getWidgetIdFont(index), false);
        if (const widget* entry = getWidget(index))
        {
            faceLabel->setTextColorNormal(entry->getTextColorNormal());
            faceLabel->setTextColorHighlighted(entry->getTextColorHighlighted());
            faceLabel->setTextColorDisabled(entry->getTextColorDisabled());
            faceLabel->setTextHorizontalAlign(entry->getTextHorizontalAlign());
            faceLabel->setTextVerticalAlign(entry->getTextVerticalAlign());
        }
        faceLabel->setCaptionAutosize(getWidgetCaption(index), false);
    }
    faceLabel->layout.setHorizontalAlignment(layout::HA_LEFT, faceIcon->getHeight() + ICON_GAP, false);
    setHeight(std::max(faceLabel->getHeight(), faceIcon->getHeight()) + 4.0f);
    arrowButton->layout.setVerticalAlignment(layout::VA_TOP, -((facePanel->getHeight() - ARROW) * 0.5f), false);
}

void combobox::hideDropList()
{
    if (!dropList)
        return;
    dropList->visible.setValue(false);
    guiController* gui = getGuiController();
    if (gui && gui->getInputSchedule().openPopupWidget == dropList)
    {
        dropList->close();
        gui->getInputSchedule().openPopupWidget = nullptr;
    }
}

bool combobox::setItemSelect(widget* entry, bool notify)
{
    if (!entry && notify)
    {
        onItemClick(nullptr);
        return false;
    }
    const int i = getWidgetIndex(entry);
    if (i == itemSelect.cV())
    {
        select(i);
        return true;
    }
    if (notify)
        if (widget* old = getWidget(itemSelect.cV()))
            old->onItemDeSelect(nullptr);
    itemSelect.setValue(i);
    select(i);
    if (notify)
    {
        onItemSelect(nullptr);
        if (widget* now = getWidget(i))
            now->onItemSelect(nullptr);
    }
    hideDropList();
    return true;
}

bool combobox::setItemSelect(int index, bool notify)
{
    return setItemSelect(getWidget(index), notify);
}

bool combobox::setItemSelect(const std::wstring& caption, bool notify)
{
    return setItemSelect(getWidget(getWidgetIndex(caption)), notify);
}

bool combobox::setLastItemSelect(bool notify)
{
    return setItemSelect(getWidget(getWidgetsCount() - 1), notify);
}

void combobox::onItemClick(const inputEvent* e)
{
    hideDropList();
    if (widget* old = getWidget(itemSelect.cV()))
        old->onItemDeSelect(nullptr);
    if (!e)
    {
        itemSelect.setValue(-1);
        if (faceIcon && faceLabel)
        {
            faceIcon->showTexture("GUI_NULL_ICON");
            faceLabel->setCaption(std::wstring(), false);
        }
        return;
    }
    const int i = getWidgetIndex(e->widget);
    itemSelect.setValue(i);
    select(i);
    onItemSelect(nullptr);
    if (widget* now = getWidget(i))
        now->onItemSelect(nullptr);
}

// Opening ------------------------------------------------------------------------------------------

void openDropList(widget& owner, widgetgroup& list)
{
    widget* ownCanvas = owner.isChildOfClassId(WC_CANVAS);
    if (!ownCanvas)
        return;
    if (list.isChildOfClassId(WC_CANVAS) != ownCanvas)
        list.connect(ownCanvas, true);
    const MATH::point4<float>& m = list.getMargin();
    float h = list.computeSlavesHeight() + m.z + m.w;
    const float wl = list.computeSlavesMaxWidth() + m.x + m.y;
    const bool halved = h * 0.5f > HALVING_LIMIT;
    if (halved)
        h *= 0.5f;
    const float canvasHeight = ownCanvas->getHeight();
    h = std::min(h, canvasHeight);
    const MATH::point3<float> origin = ownCanvas->getAbsolutePos();
    const MATH::point3<float> at = owner.getAbsolutePos();
    const float x = at.x - origin.x, y = at.y - origin.y;
    if (y - h >= 0.0f)
    {
        list.setHeight(h);
        list.setPositionY(y - h);
    }
    else
    {
        const float top = y + owner.getHeight();
        if (top + h > canvasHeight)
            h = canvasHeight - top;
        if (y > h)
        {
            list.setHeight(y);
            list.setPositionY(0.0f);
        }
        else
        {
            list.setHeight(h);
            list.setPositionY(top);
        }
    }
    list.setPositionX(x);
    list.setWidth(std::max(owner.getWidth(), halved ? wl + SCROLL_ROOM : wl));

    if (guiController* gui = owner.getGuiController())
    {
        widget*& open = gui->getInputSchedule().openPopupWidget;
        if (!open || open == &list)
            open = &list;
        else if (!owner.isChildOf(open) && !owner.isChildOfClassId(WC_MENU))
        {
            open->close();
            open = &list;
        }
    }
    list.visible.setValue(true);
    list.gotoInFirstPlane();
}

void combobox::onMouseLeftButtonClick(const inputEvent* e)
{
    if (!e || !dropList || (e->secondWidget != arrowButton && e->secondWidget != facePanel))
        return;
    if (dropList->visible.cV())
    {
        close();
        return;
    }
    openDropList(*this, *dropList);
}

void combobox::open()
{
    if (!dropList || dropList->visible.cV())
        return;
    inputEvent click(EVENT_MOUSE_LEFT_CLICK, nullptr, arrowButton);
    onMouseLeftButtonClick(&click);
}

void combobox::close()
{
    if (dropList)
        dropList->visible.setValue(false);
}

// Entries ------------------------------------------------------------------------------------------

int combobox::addItem(item* entry, bool notify)
{
    if (!entry || !dropList || !listOwner)
        return -1;
    entry->visible.setValue(true);
    entry->setItemOf(this);
    entry->setRedirect(dropList->getScrollBar());
    registerOwnHandler<&combobox::onItemClick>(entry, EVENT_MOUSE_LEFT_CLICK, this);
    entry->setCaptionAutosize(entry->getCaption(), true);
    entry->refresh();
    entry->connect(listOwner, true);
    if (getWidgetsCount() == 1)
        setItemSelect(getWidget(0), notify);
    computeAutoSize();
    refreshWindow();
    return getWidgetIndex(entry);
}

namespace
{

void unregisterClick(widget* w, combobox* owner)
{
    SYSTEM::INPUT::inputEventDelegate d =
        SYSTEM::INPUT::inputEventDelegate::create<&combobox::onItemClick>(owner, nullptr);
    w->unRegisterInputEventCallBack(EVENT_MOUSE_LEFT_CLICK, d);
}

} // namespace

void combobox::onRemove(widget* w, bool)
{
    if (item* it = asItem(w))
        it->setItemOf(nullptr);
    w->setRedirect(nullptr);
    unregisterClick(w, this);
    w->refresh();
    if (getWidgetsCount() == 0)
    {
        onItemClick(nullptr);
        return;
    }
    if (itemSelect.cV() == 0)
    {
        select(itemSelect.cV());
        return;
    }
    if (widget* old = getWidget(itemSelect.cV()))
        old->onItemDeSelect(nullptr);
    itemSelect.setValue(0);
    select(0);
    onItemSelect(nullptr);
    if (widget* first = getWidget(0))
        first->onItemSelect(nullptr);
    hideDropList();
}

bool combobox::disconnectAllChild()
{
    while (widget* first = getWidget(0))
    {
        unregisterClick(first, this);
        first->setFlag(WFLAGS_RAISABLE, true);
        first->disconnect(listOwner);
        first->layout.setHorizontalAlignment(layout::HA_FREE, 0.0f, false);
        first->layout.setVerticalAlignment(layout::VA_FREE, 0.0f, false);
        first->layout.setWidthSizeLayout(layout::WSL_FIXED, 0.0f, false);
        first->layout.setHeightSizeLayout(layout::HSL_FIXED, 0.0f, false);
        if (item* it = asItem(first))
            it->setItemOf(nullptr);
        first->setRedirect(nullptr);
        first->visible.setValue(false);
        first->refresh();
    }
    computeAutoSize();
    refresh();
    return true;
}

bool combobox::clear()
{
    if (!listwidget::clear())
        return false;
    refresh();
    return true;
}

void combobox::refresh()
{
    widget::refresh();
    setItemSelect(getWidget(itemSelect.cV()), false);
}

void combobox::computeAutoSize()
{
    refreshOwnerWindow();
}

void combobox::onWidgetChange(widget* w)
{
    if (getWidgetIndex(w) == itemSelect.cV())
        select(itemSelect.cV());
}


// Descriptor ----------------------------------------------------------------------------------------

bool combobox::openAttrib(IO::XML::xmlElement& e)
{
    widget::openAttrib(e);
    int v = 0;
    itemSelect.V() = e.queryIntValue("ITEM_SELECT", v) ? v : 0;
    itemSelect.touch();
    return true;
}

bool combobox::saveAttrib(IO::XML::xmlElement* e) const
{
    widget::saveAttrib(e);
    e->setAttribute("ITEM_SELECT", itemSelect.cV());
    return true;
}

bool combobox::saveChilds(IO::XML::xmlNode* parent) const
{
    return listwidget::saveChilds(parent);
}

void combobox::attachDescriptorChild(widget* child, bool nested)
{
    if (!nested || !child || child->getClass() != WC_ITEM)
    {
        widget::attachDescriptorChild(child, nested);
        return;
    }
    // The index read names an entry among those the element's children add.
    const int kept = itemSelect.cV();
    addItem(static_cast<item*>(child), true);
    setItemSelect(kept, true);
    itemSelect.V() = kept;
    itemSelect.touch();
}

} // namespace GUI
} // namespace RIR
