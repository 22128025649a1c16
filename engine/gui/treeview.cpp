#include "engine/gui/treeview.h"

#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/menu.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/textedit.h"
#include "engine/io/xmlNode.h"
#include "engine/system/inputContext.h"
#include "engine/system/winBase.h"
#include "platform/winTypes.h"

#include <algorithm>
#include <functional>

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;

namespace
{

std::vector<widget*> childrenOf(widget* w)
{
    std::vector<widget*> out;
    for (int i = 0; i < w->getSlavesCount(); ++i)
        if (widget* c = dynamic_cast<widget*>(w->getSlaveAtIndex(i)))
            out.push_back(c);
    return out;
}

// Settings are applied only when they change: each setter marks the widget's whole subtree, which for
// the item panel is every row.
void placeIfChanged(widget* w, layout::HORIZONTAL_ALIGNMENT h, float hOffset, layout::VERTICAL_ALIGNMENT v,
                    float vOffset)
{
    layout::HORIZONTAL_ALIGNMENT h0;
    layout::VERTICAL_ALIGNMENT v0;
    float ho0 = 0.0f, vo0 = 0.0f;
    bool hp = false, vp = false;
    w->layout.getHorizontalAlignment(h0, ho0, hp);
    w->layout.getVerticalAlignment(v0, vo0, vp);
    if (h0 != h || ho0 != hOffset || hp)
        w->layout.setHorizontalAlignment(h, hOffset, false);
    if (v0 != v || vo0 != vOffset || vp)
        w->layout.setVerticalAlignment(v, vOffset, false);
}

void sizeIfChanged(widget* w, layout::WIDTH_SIZE_LAYOUT ws, float wOffset, layout::HEIGHT_SIZE_LAYOUT hs,
                   float hOffset)
{
    layout::WIDTH_SIZE_LAYOUT w0;
    layout::HEIGHT_SIZE_LAYOUT h0;
    float wo0 = 0.0f, ho0 = 0.0f;
    bool wp = false, hp = false;
    w->layout.getWidthSizeLayout(w0, wo0, wp);
    w->layout.getHeightSizeLayout(h0, ho0, hp);
    if (w0 != ws || wo0 != wOffset || wp)
        w->layout.setWidthSizeLayout(ws, wOffset, false);
    if (h0 != hs || ho0 != hOffset || hp)
        w->layout.setHeightSizeLayout(hs, hOffset, false);
}

const float EXPANDER_SIZE = 16.0f;
const float BAR_THICKNESS = 16.0f;
const float BAR_ROOM = 20.0f;
const float EXPANDER_V = 224.0f;

template <auto M> void bindOnce(widget* w, EVENT_TYPE type, treeview* tree, bool on)
{
    inputEventDelegate d = inputEventDelegate::create<M>(tree, nullptr);
    w->unRegisterInputEventCallBack(type, d);
    if (on)
        w->registerInputEventCallBack(type, d);
}

void dropFrom(std::vector<item*>& list, const item* it)
{
    list.erase(std::remove(list.begin(), list.end(), it), list.end());
}

} // namespace

treeview::treeview(SYSTEM::winBase* window) : panel(window), vScrollVisible(false)
{
    widgetClass = WC_TREEVIEW;
    // Without margins the rows fill the whole view and a bar shows at the first pixel that does not fit.
    margin = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
}

treeview::~treeview()
{
    guiController* gui = getGuiController();
    if (!gui || !gui->getDesktopWidget() || !itemPanel)
        return;
    for (widget* w : childrenOf(itemPanel))
        if (w != renameEdit && w->getParent() == itemPanel)
            removeWidget(w, false);
}

void treeview::forgetReferencesTo(widget* gone)
{
    panel::forgetReferencesTo(gone);
    if (itemPanel == gone)
        itemPanel = nullptr;
    if (clientArea == gone)
        clientArea = nullptr;
    if (vScrollBar == gone)
        vScrollBar = nullptr;
    if (hScrollBar == gone)
        hScrollBar = nullptr;
    if (renameEdit == gone)
        renameEdit = nullptr;
    else if (renameEdit && renameEdit->userPointer == gone)
        renameEdit->userPointer = nullptr;
    selectedItems.erase(std::remove_if(selectedItems.begin(), selectedItems.end(),
                                       [gone](const item* it) { return static_cast<const widget*>(it) == gone; }),
                        selectedItems.end());
    forgetListOwner(gone);
    forgetAmong(gone, popUpMenuMultipleSelection);
}

bool treeview::config()
{
    guiController* gui = getGuiController();
    if (!gui)
        return false;
    setShadow(shadow);
    setShadow(static_cast<WIDGET_SHADOW>(1));
    setFlag(WFLAGS_CLASS_DIRTY, true);

    for (panel** part : {&itemPanel, &clientArea})
    {
        panel* p = gui->addPanel();
        if (!p)
            return false;
        p->setFlag(WFLAGS_PRIVATE, true);
        p->setjustColor(WCC_CUSTOM_WIDGET);
        const CORE::color clear(0, 0, 0, 0);
        p->setColorNormal(clear);
        p->setColorHighlighted(clear);
        p->setColorDisabled(clear);
        p->setColorDown(clear);
        p->setRedirect(this);
        p->getMargin() = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
        p->adjustUV(176.0f, 0.0f);
        *part = hold(p);
    }
    listOwner = itemPanel;
    clientArea->connect(this, true);
    itemPanel->connect(clientArea, true);

    for (scrollbar** bar : {&hScrollBar, &vScrollBar})
    {
        scrollbar* b = gui->addScrollbar();
        if (!b)
            return false;
        const bool vertical = bar == &vScrollBar;
        b->connect(this, true);
        b->setFlag(WFLAGS_PRIVATE, true);
        b->setOrientation(static_cast<WIDGET_ORIENTATION>(vertical ? 1 : 0));
        b->value.V() = vertical ? 1.0f : 0.0f;
        b->valueMin.V() = 0.0f;
        b->valueMax.V() = 1.0f;
        if (vertical)
            b->setWidth(BAR_THICKNESS);
        else
            b->setHeight(BAR_THICKNESS);
        *bar = hold(b);
    }
    vScrollVisible.connect(&vScrollBar->visible, true);
    registerOwnHandler<&treeview::onHScrollChange>(hScrollBar, EVENT_VALUE_CHANGE, this);
    registerOwnHandler<&treeview::onVScrollChange>(vScrollBar, EVENT_VALUE_CHANGE, this);
    registerOwnHandler<&treeview::onWheel>(this, EVENT_MOUSE_WHEEL, this);

    renameEdit = hold(gui->addTextedit());
    if (!renameEdit)
        return false;
    renameEdit->connect(itemPanel, true);
    renameEdit->visible.setValue(false);
    renameEdit->setIdFont(std::string(renameEdit->getIdFont()), true);
    registerOwnHandler<&treeview::onTextEditRenameCaptionChange>(renameEdit, EVENT_CAPTION_CHANGE, this);
    return true;
}

// Entries ------------------------------------------------------------------------------------------

void treeview::bindItem(item* it, bool on)
{
    if (it->treeExpander)
        bindOnce<&treeview::onMouseLeftClickIco>(it->treeExpander, EVENT_MOUSE_LEFT_CLICK, this, on);
    bindOnce<&treeview::onMouseLeftClickItem>(it, EVENT_MOUSE_LEFT_CLICK, this, on);
    bindOnce<&treeview::onMouseRightClickItem>(it, EVENT_MOUSE_RIGHT_CLICK, this, on);
}

int treeview::addItem(item* it, bool)
{
    if (!it || !itemPanel)
        return -1;
    it->connect(itemPanel, true);
    it->setItemOf(this);
    // An item hung under another leaves that parent's children, so it is never listed twice.
    if (it->parentItem)
        dropFrom(it->parentItem->childItems, it);
    it->parentItem = nullptr;
    if (!it->treeExpander)
    {
        guiController* gui = getGuiController();
        panel* expander = gui ? gui->addPanel(it->getId() + "_PLUS_MENOS") : nullptr;
        if (!expander)
            return -1;
        expander->setjustColor(WCC_ICON);
        expander->setFlag(WFLAGS_PRIVATE | WFLAGS_FIXED_WIDTH | WFLAGS_FIXED_HEIGHT, true);
        expander->setFlag(WFLAGS_SHADOW_ENABLED, false);
        expander->setSizeBounds(MATH::point3<float>(EXPANDER_SIZE, EXPANDER_SIZE, 1.0f),
                                MATH::point3<float>(EXPANDER_SIZE, EXPANDER_SIZE, 1.0f));
        expander->setSize(EXPANDER_SIZE, EXPANDER_SIZE);
        expander->adjustUV(0.0f, EXPANDER_V);
        expander->connect(it, true);
        it->treeExpander = expander;
    }
    it->setFlag(WFLAGS_RAISABLE, false);
    bindItem(it, true);
    it->setCaptionAutosize(std::wstring(it->getCaption()), true);
    it->refresh();
    computeAutoSize();
    refreshWindow();
    return getWidgetIndex(it);
}

bool treeview::prepareAttach(item* anchor, item* child)
{
    if (!anchor)
        return addItem(child, true) >= 0;
    if (!child->treeExpander && addItem(child, true) < 0)
        return false;
    if (child->isMyItemChild(anchor))
        return false;
    if (child->parentItem)
        dropFrom(child->parentItem->childItems, child);
    child->parentItem = nullptr;
    return true;
}

int treeview::finishAttach(item* child)
{
    setFlag(WFLAGS_CLASS_DIRTY, true);
    refreshWindow();
    return getWidgetIndex(child);
}

int treeview::attachItem(item* parent, item* child)
{
    if (!child || child == parent || !prepareAttach(parent, child))
        return -1;
    if (parent)
        parent->appendChildItem(child);
    return finishAttach(child);
}

int treeview::attachItem(item* parent, GUI_ICON icon, const std::wstring& caption, int iconSize, bool enabled)
{
    std::string id = iconToIdTexture(icon);
    if (id.empty())
        id = "GUI_NULL_ICON";
    return attachItem(parent, id, caption, iconSize, enabled);
}

int treeview::attachItem(item* parent, const std::string& iconId, const std::wstring& caption, int iconSize,
                         bool enabled)
{
    const int index = listwidget::addItem(iconId, caption, iconSize, enabled);
    return index < 0 ? -1 : attachItem(parent, asItem(getWidget(index)));
}

int treeview::attachItem(item* parent, const std::wstring& caption)
{
    return attachItem(parent, GUI_NULL_ICON, caption, 16, true);
}

int treeview::attachItemBeside(item* ref, item* child, bool after)
{
    if (!child || child == ref || !prepareAttach(ref, child))
        return -1;
    item* parent = ref ? ref->parentItem : nullptr;
    if (parent)
    {
        parent->appendChildItem(child);
        if (after)
            parent->moveChildItemAfter(child, ref);
        else
            parent->moveChildItemBefore(child, ref);
    }
    else if (ref && after)
        moveAfter(child, ref);
    else if (ref)
        moveBefore(child, ref);
    return finishAttach(child);
}

int treeview::attachItemAfter(item* ref, item* child)
{
    return attachItemBeside(ref, child, true);
}

int treeview::attachItemBefore(item* ref, item* child)
{
    return attachItemBeside(ref, child, false);
}

void treeview::onRemove(widget* w, bool)
{
    item* it = asItem(w);
    if (!it || it->getItemOf() != this)
        return;
    bindItem(it, false);
    it->setFlag(WFLAGS_TREEVIEWITEM_OPEN, false);
    if (it->parentItem)
        dropFrom(it->parentItem->childItems, it);
    setItemDeSelect(it);
    it->setFlag(WFLAGS_RAISABLE, false);
    it->removeAllChilds();
    it->parentItem = nullptr;
    if (it->treeExpander)
    {
        const std::string expanderId = it->treeExpander->getId();
        it->treeExpander = nullptr;
        if (guiController* gui = getGuiController())
            gui->erase(expanderId);
    }
    it->setItemOf(nullptr);
    it->setCaptionAutosize(std::wstring(it->getCaption()), true);
    it->refresh();
    setFlag(WFLAGS_CLASS_DIRTY, true);
    refreshWindow();
}

void treeview::onRemoveAndDelete(widget* w)
{
    if (item* it = asItem(w))
    {
        setItemDeSelect(it);
        // The subtree waits hidden for its erasing.
        it->setChildVisible(false);
        listwidget::onRemoveAndDelete(w);
    }
    setFlag(WFLAGS_CLASS_DIRTY, true);
    refreshWindow();
}

bool treeview::withoutRenameEdit(const std::function<bool()>& operation)
{
    if (renameEdit && itemPanel)
        renameEdit->disconnect(itemPanel);
    const bool result = operation();
    if (renameEdit && itemPanel)
        renameEdit->connect(itemPanel, true);
    refresh();
    return result;
}

bool treeview::clear()
{
    return withoutRenameEdit([this] { return listwidget::clear(); });
}

bool treeview::disconnectAllChild()
{
    return withoutRenameEdit([this] { return listwidget::disconnectAllChild(); });
}

// Selection ----------------------------------------------------------------------------------------

bool treeview::itemIsSelected(const item* it) const
{
    return std::find(selectedItems.begin(), selectedItems.end(), it) != selectedItems.end();
}

bool treeview::setItemSelect(item* it)
{
    if (!it || it->getClass() != WC_ITEM)
        return false;
    it->setItemSelect();
    if (itemIsSelected(it))
        return false;
    selectedItems.push_back(hold(it));
    it->onItemSelect(nullptr);
    return true;
}

bool treeview::setItemSelect(int itemIndex)
{
    return itemIndex >= 0 && setItemSelect(getItemAtIndex(static_cast<size_t>(itemIndex)));
}

bool treeview::setItemDeSelect(item* it)
{
    if (!it || it->getClass() != WC_ITEM)
        return false;
    it->setItemDeSelect();
    if (!itemIsSelected(it))
        return false;
    dropFrom(selectedItems, it);
    it->onItemDeSelect(nullptr);
    return true;
}

bool treeview::setItemDeSelect(int entryIndex)
{
    return setItemDeSelect(asItem(getWidget(entryIndex)));
}

bool treeview::deSelectAll()
{
    for (item* it : std::vector<item*>(selectedItems))
    {
        it->setItemDeSelect();
        it->onItemDeSelect(nullptr);
    }
    selectedItems.clear();
    return true;
}

void treeview::multipleSelection(item* x)
{
    for (item* child : std::vector<item*>(x->childItems))
    {
        setItemSelect(child);
        multipleSelection(child);
    }
}

void treeview::multipleDeSelection(item* x, bool down)
{
    setItemDeSelect(x);
    if (x->parentItem && itemIsSelected(x->parentItem))
        multipleDeSelection(x->parentItem, false);
    if (down)
        for (item* child : std::vector<item*>(x->childItems))
            multipleDeSelection(child, true);
}

bool treeview::getSubListItem(const item* parent, const item* a, const item* b, std::list<item*>& out) const
{
    if (!parent || !a || !b || parent->childItems.empty())
        return false;
    std::list<item*> found;
    const item* end = nullptr;
    for (item* child : parent->childItems)
    {
        if (!end && (child == a || child == b))
        {
            found.push_back(child);
            end = child == a ? b : a;
            if (a == b)
                break;
            continue;
        }
        if (end)
        {
            found.push_back(child);
            if (child == end)
            {
                end = nullptr;
                break;
            }
        }
    }
    if (found.empty() || (end && a != b))
        return false;
    out = found;
    return true;
}

bool treeview::findItemFromList(const std::list<item*>& l, const item* it) const
{
    return std::find(l.begin(), l.end(), it) != l.end();
}

bool treeview::holdsKey(int key) const
{
    SYSTEM::INPUT::inputContext* input = window ? window->getInputContext() : nullptr;
    return input && input->keys[key].cV();
}

void treeview::deselectAllBut(const item* keep, bool keepSubtree)
{
    for (item* s : std::vector<item*>(selectedItems))
        if (s != keep && !(keepSubtree && keep->isMyItemChild(s)))
            setItemDeSelect(s);
}

item* treeview::clickedItem(const inputEvent* e)
{
    return e ? asItem(e->widget) : nullptr;
}

void treeview::onMouseLeftClickItem(const inputEvent* e)
{
    item* it = clickedItem(e);
    if (!it || it->getItemOf() != this)
        return;
    const bool sel = itemIsSelected(it);
    const bool ctrl = holdsKey(PLATFORM::VK_CONTROL), shift = holdsKey(PLATFORM::VK_SHIFT);
    const bool renames = sel && it->editableCaption.cV() && !ctrl && !shift;
    if (selectionMode == SM_SINGLE || selectionMode == SM_SINGLE_LEAF)
    {
        if (selectionMode == SM_SINGLE_LEAF && it->getItemCount() > 0)
            return;
        if (renames)
        {
            openCaptionChangeWindows(it);
            return;
        }
        deselectAllBut(it, false);
        setItemSelect(it);
    }
    else
    {
        if (renames && selectedItems.size() == 1)
        {
            openCaptionChangeWindows(it);
            return;
        }
        const bool subtree = selectionMode == SM_MULTIPLE_SUBTREE;
        auto take = [&](item* x) {
            setItemSelect(x);
            if (subtree)
                multipleSelection(x);
        };
        if (shift && !selectedItems.empty())
        {
            item* last = selectedItems.back();
            if (last->parentItem == it->parentItem)
            {
                std::list<item*> span;
                getSubListItem(it->parentItem, last, it, span);
                for (item* s : std::vector<item*>(selectedItems))
                    if (!findItemFromList(span, s))
                        setItemDeSelect(s);
                for (item* s : span)
                    if (s != it)
                        take(s);
                take(it);
            }
        }
        else
        {
            if (!ctrl)
                deselectAllBut(it, subtree);
            const auto others = std::count_if(selectedItems.begin(), selectedItems.end(),
                                              [it](const item* s) { return s != it && !it->isMyItemChild(s); });
            if (!sel || others == 0)
                take(it);
            else
                multipleDeSelection(it, true);
        }
    }
    if (!sel)
        notify(EVENT_ITEM_SELECT);
}

void treeview::onMouseRightClickItem(const inputEvent* e)
{
    if (selectionMode == SM_SINGLE || selectionMode == SM_SINGLE_LEAF)
    {
        onMouseLeftClickItem(e);
        return;
    }
    item* it = clickedItem(e);
    if (!it || it->getItemOf() != this)
        return;
    if (itemIsSelected(it))
    {
        // On a selection of several items the selection's menu opens instead of the item's own.
        if (selectedItems.size() >= 2 && popUpMenuMultipleSelection)
        {
            showPopUpMenuMultipleSelection(e->x, e->y);
            it->setFlag(WFLAGS_SKIP_POPUP, true);
        }
        return;
    }
    deselectAllBut(it, true);
    setItemSelect(it);
    if (selectionMode == SM_MULTIPLE_SUBTREE)
        multipleSelection(it);
    notify(EVENT_ITEM_SELECT);
}

void treeview::onMouseLeftClickIco(const inputEvent* e)
{
    widget* expander = e ? e->widget : nullptr;
    item* it = expander ? asItem(expander->getParent()) : nullptr;
    if (!it)
        return;
    setFlag(WFLAGS_CLASS_DIRTY, true);
    it->setFlag(WFLAGS_TREEVIEWITEM_OPEN, !it->hasFlag(WFLAGS_TREEVIEWITEM_OPEN));
    refreshWindow();
}

// Renaming -----------------------------------------------------------------------------------------

void treeview::openCaptionChangeWindows(item* it)
{
    if (!renameEdit || !it)
        return;
    renameEdit->userPointer = hold(it);
    refresh();
    it->notify(EVENT_ITEM_RENAME_BEGIN);
}

void treeview::onTextEditRenameCaptionChange(const inputEvent*)
{
    if (!renameEdit)
        return;
    if (item* it = static_cast<item*>(renameEdit->userPointer))
    {
        renameEdit->userPointer = nullptr;
        it->setCaptionAutosize(std::wstring(renameEdit->getCaption()), true);
        it->notify(EVENT_ITEM_RENAME);
    }
    renameEdit->visible.setValue(false);
    refresh();
}

bool treeview::isVisibleTextEditRename() const
{
    if (!renameEdit || !renameEdit->visible.cV())
        return false;
    const widget* parent = renameEdit->getParent();
    return !parent || parent->isVisible();
}

// Layout -------------------------------------------------------------------------------------------

void treeview::computeAutoSize()
{
    setFlag(WFLAGS_CLASS_DIRTY, true);
    refreshWindow();
}

void treeview::refresh()
{
    panel::refresh();
    setFlag(WFLAGS_CLASS_DIRTY, true);
    refreshWindow();
}

void treeview::sizePositionChanged()
{
    panel::sizePositionChanged();
    setFlag(WFLAGS_CLASS_DIRTY, true);
    refreshWindow();
}

void treeview::render(RENDERING::renderingContext* ctx)
{
    if (hasFlag(WFLAGS_CLASS_DIRTY))
        adjustDirty(ctx);
    panel::render(ctx);
}

void treeview::adjustDirty(RENDERING::renderingContext*)
{
    setFlag(WFLAGS_CLASS_DIRTY, false);
    if (!itemPanel || !clientArea || !hScrollBar || !vScrollBar)
        return;
    float y = 0.0f, x = 0.0f, right = 0.0f;
    for (widget* w : childrenOf(itemPanel))
    {
        item* it = asItem(w);
        if (!it)
            continue;
        it->refresh();
        if (it->parentItem || !it->visible.cV())
            continue;
        it->layout.place(layout::HA_LEFT, x, layout::VA_TOP, y);
        if (it->treeExpander)
            it->treeExpander->visible.setValue(!it->childItems.empty());
        right = std::max(right, it->getWidth());
        y -= it->getHeight();
        const bool open = it->hasFlag(WFLAGS_TREEVIEWITEM_OPEN);
        if (it->treeExpander)
            it->treeExpander->adjustUV(open ? 16.0f : 0.0f, EXPANDER_V);
        it->setChildVisible(open);
        if (open)
            it->adjustDirty(y, x, right, indent, spacing, renameEdit);
    }
    placeIfChanged(itemPanel, layout::HA_LEFT, 0.0f, layout::VA_TOP, 0.0f);
    sizeIfChanged(itemPanel, layout::WSL_FIXED, 0.0f, layout::HSL_FIXED, 0.0f);
    if (itemPanel->getWidth() != right || itemPanel->getHeight() != -y)
        itemPanel->setSize(right, -y);
    placeScrollBars(right, -y);
    onHScrollChange(nullptr);
    onVScrollChange(nullptr);
}

void treeview::placeScrollBars(float cw, float ch)
{
    const bool needH = cw > getWidth(), needV = ch > getHeight();
    auto show = [](scrollbar* bar, bool on, float start) {
        if (on && !bar->visible.cV())
        {
            bar->visible.setValue(true);
            bar->value.setValue(start);
        }
        else if (!on && bar->visible.cV())
            bar->visible.setValue(false);
    };
    show(vScrollBar, needV, 1.0f);
    show(hScrollBar, needH, 0.0f);
    if (needH && needV)
    {
        placeIfChanged(hScrollBar, layout::HA_LEFT, 0.0f, layout::VA_BOTTOM, 0.0f);
        sizeIfChanged(hScrollBar, layout::WSL_FILL, -BAR_THICKNESS, layout::HSL_FIXED, 0.0f);
        placeIfChanged(vScrollBar, layout::HA_RIGHT, 0.0f, layout::VA_TOP, 0.0f);
        sizeIfChanged(vScrollBar, layout::WSL_FIXED, 0.0f, layout::HSL_FILL, -BAR_THICKNESS);
    }
    else if (needV)
    {
        placeIfChanged(vScrollBar, layout::HA_RIGHT, 0.0f, layout::VA_CENTER, 0.0f);
        sizeIfChanged(vScrollBar, layout::WSL_FIXED, 0.0f, layout::HSL_FILL, 0.0f);
    }
    else if (needH)
    {
        placeIfChanged(hScrollBar, layout::HA_CENTER, 0.0f, layout::VA_BOTTOM, 0.0f);
        sizeIfChanged(hScrollBar, layout::WSL_FILL, 0.0f, layout::HSL_FIXED, 0.0f);
    }
    placeIfChanged(clientArea, layout::HA_LEFT, 0.0f, layout::VA_TOP, 0.0f);
    sizeIfChanged(clientArea, layout::WSL_FILL, needV ? -BAR_ROOM : 0.0f, layout::HSL_FILL, needH ? -BAR_ROOM : 0.0f);
}

void treeview::onHScrollChange(const inputEvent*)
{
    if (!clientArea || !itemPanel || !hScrollBar)
        return;
    const float d = clientArea->getWidth() - itemPanel->getWidth();
    if (d >= 0.0f)
        return;
    hScrollBar->setScrollbarRatio(clientArea->getWidth() / itemPanel->getWidth());
    float top = 0.0f;
    layout::VERTICAL_ALIGNMENT v = layout::VA_TOP;
    bool percent = false;
    itemPanel->layout.getVerticalAlignment(v, top, percent);
    placeIfChanged(itemPanel, layout::HA_LEFT, d * hScrollBar->value.cV(), v, top);
}

void treeview::onVScrollChange(const inputEvent*)
{
    if (!clientArea || !itemPanel || !vScrollBar)
        return;
    const float d = clientArea->getHeight() - itemPanel->getHeight();
    if (d >= 0.0f)
        return;
    vScrollBar->setScrollbarRatio(clientArea->getHeight() / itemPanel->getHeight());
    float left = 0.0f;
    layout::HORIZONTAL_ALIGNMENT h = layout::HA_LEFT;
    bool percent = false;
    itemPanel->layout.getHorizontalAlignment(h, left, percent);
    placeIfChanged(itemPanel, h, left, layout::VA_TOP, -(1.0f - vScrollBar->value.cV()) * d);
}

void treeview::onWheel(const inputEvent* e)
{
    if (vScrollBar && vScrollBar->visible.cV())
        vScrollBar->onMouseWheel(e);
    else if (hScrollBar && hScrollBar->visible.cV())
        hScrollBar->onMouseWheel(e);
}

// Pop-up menu of a multiple selection ---------------------------------------------------------------

bool treeview::setPopUpMenuMultipleSelection(const menu* m, bool atWidget)
{
    if (!m)
        return false;
    popUpMenuMultipleSelection = hold(const_cast<menu*>(m));
    setFlag(WFLAGS_POPUP_AT_WIDGET, atWidget);
    return true;
}

bool treeview::setPopUpMenuMultipleSelection(const std::string& menuName, bool atWidget)
{
    guiController* gui = getGuiController();
    return gui && setPopUpMenuMultipleSelection(gui->getMenu(menuName), atWidget);
}

const std::string& treeview::getPopUpMenuMultipleSelection() const
{
    return popUpMenuMultipleSelection ? popUpMenuMultipleSelection->getId() : popUpMenuName;
}

menu* treeview::showPopUpMenuMultipleSelection(float x, float y)
{
    menu* m = popUpMenuMultipleSelection;
    if (!m)
        return nullptr;
    // It becomes the open pop-up, so that the next click elsewhere closes it.
    if (guiController* gui = getGuiController())
    {
        widget*& open = gui->getInputSchedule().openPopupWidget;
        if (open && open != m)
            open->close();
        open = m;
    }
    return showMenuFrom(m, x, y);
}

void treeview::closePopUpMenuMultipleSelection()
{
    for (widget* child : getChildrenNow())
        child->closePopUpMenu();
    if (popUpMenuMultipleSelection)
        popUpMenuMultipleSelection->close();
}

// Descriptors --------------------------------------------------------------------------------------

bool treeview::openAttrib(IO::XML::xmlElement& e)
{
    panel::openAttrib(e);
    int v = 0;
    // A value that names no mode counts as absent.
    if (!e.queryIntValue("SELECTION_MODE", v) || v < SM_SINGLE || v > SM_MULTIPLE)
        v = SM_SINGLE;
    setSelectionMode(static_cast<SELECTION_MODE>(v));
    return true;
}

bool treeview::saveAttrib(IO::XML::xmlElement* e) const
{
    panel::saveAttrib(e);
    e->setAttribute("SELECTION_MODE", static_cast<int>(selectionMode));
    return true;
}

bool treeview::saveChilds(IO::XML::xmlNode* parent) const
{
    if (!itemPanel)
        return true;
    // Items go in tree order, every parent before its children, so that reading resolves each
    // parent name; the other entries (the rename edit) first.
    std::function<void(const item*)> write = [&](const item* it) {
        it->saveToXML(parent);
        for (const item* child : it->childItems)
            write(child);
    };
    const std::vector<widget*> entries = childrenOf(itemPanel);
    for (widget* w : entries)
        if (!asItem(w))
            w->saveToXML(parent);
    for (widget* w : entries)
        if (const item* it = asItem(w))
            if (!it->parentItem)
                write(it);
    return true;
}

void treeview::attachDescriptorChild(widget* child, bool nested)
{
    item* it = asItem(child);
    if (!nested || !it)
    {
        panel::attachDescriptorChild(child, nested);
        return;
    }
    const std::string parentName = it->iconTextureId;
    it->iconTextureId.clear();
    guiController* gui = getGuiController();
    if (parentName.empty())
        addItem(it, true);
    else if (widget* parent = gui ? gui->getWidget(parentName) : nullptr)
        attachItem(asItem(parent), it);
}

} // namespace GUI
} // namespace RIR
