#include "engine/gui/item.h"

#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/listwidget.h"
#include "engine/gui/menu.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/textedit.h"
#include "engine/gui/treeview.h"

#include <algorithm>

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;

namespace
{

const float CHECK_SIZE = 16.0f;
const float GAP = 5.0f;
const float EXPANDER_COLUMN = 21.0f;
const float ARROW_ROOM = 21.0f;
const float PART_ROW = 16.0f;

// Code unit by code unit as unsigned 16-bit values; a proper prefix first.
bool captionLess(const std::wstring& a, const std::wstring& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
        return static_cast<std::uint16_t>(x) < static_cast<std::uint16_t>(y);
    });
}

void placeLeft(widget* w, float offset)
{
    w->layout.setHorizontalAlignment(layout::HA_LEFT, offset, false);
    w->layout.setVerticalAlignment(layout::VA_CENTER, 0.0f, false);
}

} // namespace

item::item(SYSTEM::winBase* window) : panel(window), editableCaption(false)
{
    widgetClass = WC_ITEM;
}

item::~item()
{
    guiController* gui = getGuiController();
    if (isATreeviewItem() && gui && gui->getDesktopWidget())
        if (listwidget* tree = dynamic_cast<listwidget*>(itemOf))
            tree->onRemove(this, true);
}

void item::forgetReferencesTo(widget* gone)
{
    panel::forgetReferencesTo(gone);
    childItems.erase(std::remove(childItems.begin(), childItems.end(), gone), childItems.end());
    forgetAmong(gone, itemOf, parentItem, iconPictureBox, checkIcon, captionLabel, treeExpander, subMenuArrow,
                subMenu);
}

bool item::setPopUpMenu(menu* m, bool atWidget)
{
    if (!m)
        return false;
    if (hasFlag(WFLAGS_SUBMENU))
        subMenu = hold(m);
    else
        popUpMenu = hold(m);
    setFlag(WFLAGS_POPUP_AT_WIDGET, atWidget);
    return true;
}

menu* item::getPopUpMenuPointer()
{
    return hasFlag(WFLAGS_SUBMENU) ? subMenu : popUpMenu;
}

const menu* item::getPopUpMenuPointer() const
{
    return hasFlag(WFLAGS_SUBMENU) ? subMenu : popUpMenu;
}

void item::removePopUpMenu()
{
    subMenu = nullptr;
    popUpMenu = nullptr;
}

bool item::config()
{
    guiController* gui = getGuiController();
    if (!gui)
        return false;
    setShadow(shadow);
    margin = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    setShadow(static_cast<WIDGET_SHADOW>(3));
    setFlag(WFLAGS_SHADOW_ENABLED, false);
    adjustUV(176.0f, 0.0f);
    setFlag(WFLAGS_STATE_TO_CHILDREN | WFLAGS_HIGHLIGHTABLE | WFLAGS_PRESSABLE, true);
    setjustColor(WCC_ITEM);

    iconPictureBox = hold(gui->addPicturebox(gui->getUniqueId()));
    if (!iconPictureBox)
        return false;
    iconPictureBox->setjustColor(WCC_ICON);
    iconPictureBox->setFlag(WFLAGS_PRIVATE, true);
    setItemIcon(std::string("GUI_NULL_ICON"));
    iconPictureBox->setSize(16.0f, 16.0f);
    iconPictureBox->connect(this, true);
    iconPictureBox->setRedirect(this);
    iconPictureBox->layout.setWidthSizeLayout(layout::WSL_FIXED, 0.0f, false);
    iconPictureBox->layout.setHeightSizeLayout(layout::HSL_FIXED, 0.0f, false);
    placeLeft(iconPictureBox, 0.0f);

    captionLabel = hold(gui->addLabel(gui->getUniqueId()));
    if (!captionLabel)
        return false;
    captionLabel->setFlag(WFLAGS_PRIVATE | WFLAGS_HIGHLIGHTABLE | WFLAGS_PRESSABLE, true);
    captionLabel->setjustColor(WCC_ITEM);
    captionLabel->getMargin() = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    captionLabel->setIdFont(getIdFont(), false);
    captionLabel->setCaptionAutosize(caption, false);
    captionLabel->setTextHorizontalAlign(font::TAH_LEFT);
    captionLabel->setTextVerticalAlign(font::TAV_CENTER);
    captionLabel->connect(this, true);
    captionLabel->setRedirect(this);
    captionLabel->layout.setWidthSizeLayout(layout::WSL_FIXED, 0.0f, false);
    captionLabel->layout.setHeightSizeLayout(layout::HSL_FIXED, 0.0f, false);
    captionLabel->layout.setVerticalAlignment(layout::VA_CENTER, 0.0f, false);
    captionWidget = hold(captionLabel);

    checkIcon = hold(gui->addPanel(gui->getUniqueId()));
    if (!checkIcon)
        return false;
    checkIcon->setjustColor(WCC_CHECK_RADIO);
    checkIcon->setFlag(WFLAGS_PRIVATE | WFLAGS_HIGHLIGHTABLE | WFLAGS_PRESSABLE | WFLAGS_FIXED_WIDTH |
                           WFLAGS_FIXED_HEIGHT,
                       true);
    checkIcon->setFlag(WFLAGS_SHADOW_ENABLED, false);
    checkIcon->setSizeBounds(MATH::point3<float>(CHECK_SIZE, CHECK_SIZE, 1.0f),
                             MATH::point3<float>(CHECK_SIZE, CHECK_SIZE, 1.0f));
    checkIcon->setSize(CHECK_SIZE, CHECK_SIZE);
    checkIcon->adjustUV(0.0f, 16.0f);
    checkIcon->visible.setValue(checkable);
    checkIcon->connect(this, true);
    checkIcon->setRedirect(this);
    registerOwnHandler<&item::onIconCheckMouseLeftButtonClick>(checkIcon, EVENT_MOUSE_LEFT_CLICK, this);
    registerOwnHandler<&item::onIconCheckMouseEnter>(checkIcon, EVENT_MOUSE_MOVE_ENTER, this);
    registerOwnHandler<&item::onIconCheckMouseLeave>(checkIcon, EVENT_MOUSE_MOVE_LEAVE, this);

    registerOwnHandler<&item::onItemCaption>(this, EVENT_CAPTION_CHANGE, this);
    registerOwnHandler<&item::onItemCaption>(this, EVENT_FONT_CHANGE, this);
    setIdFont("ID_FONT1", true);
    setCaption(std::wstring(L"item"), true);
    setTextHorizontalAlign(font::TAH_LEFT);
    setTextVerticalAlign(font::TAV_CENTER);
    refresh();
    return true;
}

// Icons --------------------------------------------------------------------------------------------

const std::string& item::getItemIcon() const
{
    return iconTexture;
}

bool item::setItemIcon(float u, float v)
{
    if (!iconPictureBox)
        return false;
    // The cell of the window's skin, drawn through the skin the controller binds: the box's own texture
    // (the null icon at first) would show that cell of a picture that is not the skin.
    iconPictureBox->skinMode = true;
    iconPictureBox->textured = false;
    iconPictureBox->adjustUV(u, v);
    refresh();
    return true;
}

bool item::setItemIcon(const std::string& iconId)
{
    if (!iconPictureBox || iconId.empty())
        return false;
    iconTexture = iconId;
    iconPictureBox->showTexture(iconId);
    refresh();
    return true;
}

bool item::setItemIcon(GUI_ICON icon)
{
    return setItemIcon(iconToIdTexture(icon));
}

int item::getItemSizeIcon()
{
    return iconPictureBox ? static_cast<int>(iconPictureBox->getWidth()) : -1;
}

bool item::setItemSizeIcon(int size)
{
    if (!iconPictureBox)
        return false;
    iconPictureBox->setSize(static_cast<float>(size), static_cast<float>(size));
    refresh();
    refreshWindow();
    return true;
}

void item::setIconColorNormal(const CORE::color& c)
{
    if (iconPictureBox)
        iconPictureBox->setColorNormal(c);
}

const CORE::color& item::getIconColorNormal() const
{
    return iconPictureBox ? iconPictureBox->getColorNormal() : getColorNormal();
}

// Selection, tree state, check box -------------------------------------------------------------------

void item::setItemSelect()
{
    setFlag(WFLAGS_ITEM_SELECTED | WFLAGS_FORCE_HIGHLIGHTED, true);
    doHighlighted();
    if (captionLabel)
    {
        captionLabel->setFlag(WFLAGS_FORCE_HIGHLIGHTED, true);
        captionLabel->doHighlighted();
    }
}

void item::setItemDeSelect()
{
    if (forceHighlighted)
        return;
    setFlag(WFLAGS_ITEM_SELECTED | WFLAGS_FORCE_HIGHLIGHTED, false);
    doNormal();
    if (captionLabel)
    {
        captionLabel->setFlag(WFLAGS_FORCE_HIGHLIGHTED, false);
        captionLabel->doNormal();
    }
}

void item::setItemForceHighlighted(bool on)
{
    forceHighlighted = on;
    if (on)
        setItemSelect();
    else
        setItemDeSelect();
}

bool item::isTreeOpen() const
{
    return isATreeviewItem() && hasFlag(WFLAGS_TREEVIEWITEM_OPEN);
}

bool item::isTreeClose() const
{
    return isATreeviewItem() && !hasFlag(WFLAGS_TREEVIEWITEM_OPEN);
}

void item::setTreeOpen()
{
    if (!isATreeviewItem())
        return;
    itemOf->setFlag(WFLAGS_CLASS_DIRTY, true);
    setFlag(WFLAGS_TREEVIEWITEM_OPEN, true);
    refreshWindow();
}

void item::setTreeClose()
{
    if (!isATreeviewItem())
        return;
    itemOf->setFlag(WFLAGS_CLASS_DIRTY, true);
    setFlag(WFLAGS_TREEVIEWITEM_OPEN, false);
    refreshWindow();
}

void item::setCheckable(bool on)
{
    checkable = on;
    if (!checkIcon)
        return;
    checkIcon->visible.setValue(on);
    onCheckedChange();
    refresh();
    checkIcon->refresh();
    refreshWindow();
}

void item::showCheckCell(bool underMouse)
{
    if (checkIcon)
        checkIcon->adjustUV((checked.cV() ? 32.0f : 0.0f) + (underMouse ? 16.0f : 0.0f), 16.0f);
}

void item::onIconCheckMouseEnter(const inputEvent*)
{
    showCheckCell(true);
}

void item::onIconCheckMouseLeave(const inputEvent*)
{
    showCheckCell(false);
}

void item::onIconCheckMouseLeftButtonClick(const inputEvent*)
{
    checked.setValue(!checked.cV());
    showCheckCell(true);
}

void item::onItemCaption(const inputEvent*)
{
    setFlag(WFLAGS_CLASS_DIRTY, true);
}

void item::onCaptionAutosize(bool notify)
{
    panel::onCaptionAutosize(notify);
    setFlag(WFLAGS_CLASS_DIRTY, true);
}

void item::onEnabledChange()
{
    panel::onEnabledChange();
    if (iconPictureBox && isSelected())
        setItemSelect();
    refresh();
}

// Children -----------------------------------------------------------------------------------------

void item::appendChildItem(item* child)
{
    if (!child || child == this)
        return;
    childItems.push_back(hold(child));
    child->parentItem = child->hold(this);
}

item* item::getChildItemAtIndex(unsigned index) const
{
    return index < childItems.size() ? childItems[index] : nullptr;
}

bool item::isMyItemChild(const item* x) const
{
    for (const item* child : childItems)
        if (child == x || child->isMyItemChild(x))
            return true;
    return false;
}

bool item::moveChildItem(const item* a, const item* ref, bool after)
{
    if (a == ref || std::find(childItems.begin(), childItems.end(), ref) == childItems.end())
        return false;
    std::vector<item*> order;
    for (item* child : childItems)
    {
        if (child == a)
            continue;
        if (child == ref && !after)
            order.push_back(hold(const_cast<item*>(a)));
        order.push_back(child);
        if (child == ref && after)
            order.push_back(hold(const_cast<item*>(a)));
    }
    childItems = order;
    return true;
}

bool item::moveChildItemBefore(const item* a, const item* ref)
{
    return moveChildItem(a, ref, false);
}

bool item::moveChildItemAfter(const item* a, const item* ref)
{
    return moveChildItem(a, ref, true);
}

template <class Less> void item::sortChilds(bool deep, Less less)
{
    if (childItems.empty())
        return;
    std::stable_sort(childItems.begin(), childItems.end(), less);
    if (deep)
        for (item* child : childItems)
            child->sortChilds(deep, less);
    refresh();
}

namespace
{

const std::wstring& shownCaption(const item* it)
{
    return it->getCaptionLabel() ? it->getCaptionLabel()->getCaption() : it->getCaption();
}

} // namespace

void item::sortChildsByUserDoubleAscending(bool deep)
{
    sortChilds(deep, [](const item* a, const item* b) { return a->userDouble < b->userDouble; });
}

void item::sortChildsByCaptionAscending(bool deep)
{
    sortChilds(deep, [](const item* a, const item* b) { return captionLess(shownCaption(a), shownCaption(b)); });
}

void item::sortChildsByCaptionDescending(bool deep)
{
    sortChilds(deep, [](const item* a, const item* b) { return captionLess(shownCaption(b), shownCaption(a)); });
}

bool item::isBeingRenamed(const item* child) const
{
    const treeview* tree = isATreeviewItem() ? static_cast<const treeview*>(itemOf) : nullptr;
    return tree && tree->getRenameEdit() && tree->getRenameEdit()->userPointer == child;
}

void item::setChildVisible(bool on)
{
    for (item* child : childItems)
    {
        child->visible.setValue(on && !isBeingRenamed(child));
        child->setChildVisible(on);
    }
}

bool item::removeAllChilds()
{
    guiController* gui = getGuiController();
    if (isATreeviewItem() && gui && gui->getDesktopWidget())
        if (listwidget* tree = dynamic_cast<listwidget*>(itemOf))
            for (item* child : std::vector<item*>(childItems))
                tree->addItem(child, true);
    for (item* child : childItems)
        if (child->parentItem == this)
            child->parentItem = nullptr;
    childItems.clear();
    return true;
}

bool item::removeAndDeleteAllChilds()
{
    guiController* gui = getGuiController();
    while (!childItems.empty())
    {
        item* first = childItems.front();
        if (isATreeviewItem())
            first->setItemDeSelect();
        first->removeAndDeleteAllChilds();
        if (gui)
            gui->eraseAfter(first->getId());
        childItems.erase(childItems.begin());
    }
    return true;
}

bool item::disconnectAllChild()
{
    for (item* child : childItems)
        child->itemOf = nullptr;
    childItems.clear();
    return true;
}

// Layout -------------------------------------------------------------------------------------------

void item::adjustDirty(float& y, float& x, float& right, const float& indent, const float& spacing,
                       textedit* renameEdit)
{
    (void)spacing;
    setCaption(std::wstring(caption), true);
    float cx = x + indent;
    for (item* child : childItems)
    {
        child->layout.place(layout::HA_LEFT, cx, layout::VA_TOP, y);
        if (child->treeExpander)
            child->treeExpander->visible.setValue(!child->childItems.empty());
        const float childWidth = child->getWidth();
        if (renameEdit && renameEdit->userPointer == child)
        {
            if (!renameEdit->visible.cV())
                renameEdit->setCaption(std::wstring(child->getCaption()), false);
            child->visible.setValue(false);
            renameEdit->visible.setValue(true);
            renameEdit->layout.place(layout::HA_LEFT, cx, layout::VA_TOP, y);
            renameEdit->setWidth(std::max(childWidth + 40.0f, 150.0f));
            if (!renameEdit->isInEditMode())
                renameEdit->showInEditMode();
            y -= renameEdit->getHeight();
            right = std::max(right, cx + renameEdit->getWidth());
        }
        else
        {
            y -= child->getHeight();
            right = std::max(right, cx + childWidth);
        }
        const bool open = child->hasFlag(WFLAGS_TREEVIEWITEM_OPEN);
        if (child->treeExpander)
            child->treeExpander->adjustUV(open ? 16.0f : 0.0f, 224.0f);
        child->setChildVisible(open);
        if (open)
            child->adjustDirty(y, cx, right, indent, spacing, renameEdit);
    }
}

float item::getWidth()
{
    if (hasFlag(WFLAGS_REFRESH))
        doRefresh();
    if (hasFlag(WFLAGS_SIZE_POSITION_DIRTY))
        computeSizePositionChanged();
    computeCaptionDirty();
    return panel::getWidth();
}

void item::render(RENDERING::renderingContext* ctx)
{
    panel::render(ctx);
    computeCaptionDirty();
}

void item::doRefresh()
{
    panel::doRefresh();
    if (!iconPictureBox || !captionLabel || !checkIcon)
        return;
    showCheckCell(false);
    int w = 0, h = 0;
    const CORE::fontPointer f = text.getSharedResource();
    if (f)
        f->getTextWidthHeight(text.getCaption(), w, h);
    const bool shown = !caption.empty();
    captionLabel->visible.setValue(shown);
    float tw = static_cast<float>(w), th = static_cast<float>(h);
    if (shown && tw == 0.0f)
        tw = captionLabel->getWidth();
    if (shown && th == 0.0f)
        th = captionLabel->getHeight();
    const float k = checkIcon->visible.cV() ? checkIcon->getWidth() + GAP : 0.0f;
    const float s = iconPictureBox->getWidth();
    float iconOffset = k;
    float height = std::max(th, s), width = s + k;
    if (treeExpander && subMenuArrow)
        return;
    if (treeExpander)
    {
        placeLeft(treeExpander, 0.0f);
        treeExpander->visible.setValue(!childItems.empty());
        placeLeft(checkIcon, EXPANDER_COLUMN);
        iconOffset = k + EXPANDER_COLUMN;
        height = std::max(height, PART_ROW);
        width += EXPANDER_COLUMN;
    }
    else
    {
        placeLeft(checkIcon, 0.0f);
        if (subMenuArrow)
        {
            height = std::max(height, PART_ROW);
            width += ARROW_ROOM;
        }
    }
    placeLeft(iconPictureBox, iconOffset);
    if (shown)
        width += GAP + tw;
    setSize(width, height);
    if (shown)
    {
        const float x = s + iconOffset + GAP;
        captionLabel->layout.setHorizontalAlignment(layout::HA_LEFT, x, false);
        captionLabel->layout.setWidthSizeLayout(layout::WSL_FILL, subMenuArrow ? -(x + ARROW_ROOM) : -x, false);
    }
    for (item* child : childItems)
        child->doRefresh();
}

void item::computeCaptionDirty()
{
    if (!hasFlag(WFLAGS_CLASS_DIRTY) || !captionLabel || !iconPictureBox || !checkIcon)
        return;
    captionLabel->setIdFont(getIdFont(), false);
    captionLabel->setTextHorizontalAlign(getTextHorizontalAlign());
    captionLabel->setTextVerticalAlign(getTextVerticalAlign());
    captionLabel->setCaption(caption, false);
    const CORE::fontPointer f = text.getSharedResource();
    const float k = checkIcon->visible.cV() ? checkIcon->getWidth() + GAP : 0.0f;
    const float s = iconPictureBox->getWidth();
    const float expander = treeExpander ? PART_ROW + GAP : 0.0f;
    if (f && !(treeExpander && subMenuArrow))
    {
        if (!caption.empty())
        {
            int w = 0, h = 0;
            if (!f->getTextWidthHeight(text.getCaption(), w, h))
                return;
            setSize(s + k + margin.x + GAP + static_cast<float>(w) + margin.y + (subMenuArrow ? ARROW_ROOM : 0.0f) +
                        expander,
                    margin.z + std::max(s, static_cast<float>(h)) + margin.w);
        }
        else
            setSize(s + k + margin.x + margin.y + expander, margin.z + s + margin.w);
    }
    setFlag(WFLAGS_CLASS_DIRTY, false);
}

} // namespace GUI
} // namespace RIR
