#include "engine/gui/listwidget.h"

#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/picturebox.h"
#include "engine/system/winBase.h"

#include <algorithm>

namespace RIR
{
namespace GUI
{

item* listwidget::asItem(widget* w)
{
    return w && w->getClass() == WC_ITEM ? static_cast<item*>(w) : nullptr;
}

const item* listwidget::asItem(const widget* w)
{
    return w && w->getClass() == WC_ITEM ? static_cast<const item*>(w) : nullptr;
}

void listwidget::refreshOwnerWindow()
{
    if (listOwner && listOwner->getWindow())
        listOwner->getWindow()->refresh();
}

int listwidget::addItem(item* entry, bool)
{
    if (!entry || !listOwner)
        return -1;
    entry->refresh();
    entry->connect(listOwner, true);
    entry->setFlag(WFLAGS_RAISABLE, false);
    computeAutoSize();
    refreshOwnerWindow();
    return getWidgetIndex(entry);
}

int listwidget::addItem(widget::GUI_ICON icon, const std::wstring& caption, int iconSize, bool enabled)
{
    std::string id = listOwner ? listOwner->iconToIdTexture(icon) : std::string();
    if (id.empty())
        id = "GUI_NULL_ICON";
    return addItem(id, caption, iconSize, enabled);
}

int listwidget::addItem(const std::string& iconId, const std::wstring& caption, int iconSize, bool enabled)
{
    guiController* gui = listOwner ? listOwner->getGuiController() : nullptr;
    item* entry = gui ? gui->addItem() : nullptr;
    if (!entry)
        return -1;
    entry->setItemIcon(iconId);
    entry->setItemSizeIcon(iconSize);
    entry->setCaptionAutosize(caption, true);
    entry->enabled.setValue(enabled);
    return addItem(entry, true);
}

int listwidget::addItem(const std::wstring& caption)
{
    return addItem(widget::GUI_NULL_ICON, caption, 16, true);
}

bool listwidget::removeAndDeleteWidget(widget* w)
{
    guiController* gui = w ? w->getGuiController() : nullptr;
    if (!w || !gui)
        return false;
    w->disconnect(listOwner);
    w->visible.setValue(false);
    onRemoveAndDelete(w);
    const bool queued = gui->eraseAfter(w->getId());
    computeAutoSize();
    refreshOwnerWindow();
    return queued;
}

bool listwidget::removeAndDeleteWidget(const std::wstring& caption)
{
    return removeAndDeleteWidget(getWidgetIndex(caption));
}

bool listwidget::removeAndDeleteWidget(int index)
{
    return removeAndDeleteWidget(getWidget(index));
}

bool listwidget::removeWidget(widget* w, bool notify)
{
    if (!w)
        return false;
    w->setFlag(WFLAGS_RAISABLE, true);
    w->disconnect(listOwner);
    w->layout.setHorizontalAlignment(layout::HA_FREE, 0.0f, false);
    w->layout.setVerticalAlignment(layout::VA_FREE, 0.0f, false);
    w->layout.setWidthSizeLayout(layout::WSL_FIXED, 0.0f, false);
    w->layout.setHeightSizeLayout(layout::HSL_FIXED, 0.0f, false);
    onRemove(w, notify);
    computeAutoSize();
    refreshOwnerWindow();
    return true;
}

bool listwidget::removeWidget(const std::wstring& caption)
{
    return removeWidget(getWidgetIndex(caption));
}

bool listwidget::removeWidget(int index)
{
    return removeWidget(getWidget(index), true);
}

void listwidget::moveBefore(widget* w, widget* reference)
{
    if (!w || !listOwner)
        return;
    w->disconnect(listOwner);
    w->connectBefore(listOwner, reference, true);
}

void listwidget::moveAfter(widget* w, widget* reference)
{
    if (!w || !listOwner)
        return;
    w->disconnect(listOwner);
    w->connectAfter(listOwner, reference, true);
}

bool listwidget::clear()
{
    while (widget* first = getWidget(0))
    {
        first->visible.setValue(false);
        if (!removeAndDeleteWidget(0))
            break;
    }
    computeAutoSize();
    return true;
}

bool listwidget::disconnectAllChild()
{
    while (widget* first = getWidget(0))
    {
        first->visible.setValue(false);
        removeWidget(first, true);
    }
    computeAutoSize();
    return true;
}

bool listwidget::applyCaption(int index, const std::function<void(widget*)>& set)
{
    widget* w = getWidget(index);
    if (!w)
        return false;
    set(w);
    if (asItem(w))
        w->refresh();
    onWidgetChange(w);
    computeAutoSize();
    refreshOwnerWindow();
    return true;
}

bool listwidget::setWidgetCaption(int index, int value)
{
    return applyCaption(index, [value](widget* e) { e->setCaptionAutosize(value, true); });
}

bool listwidget::setWidgetCaption(int index, float value)
{
    return applyCaption(index, [value](widget* e) { e->setCaptionAutosize(value, true); });
}

bool listwidget::setWidgetCaption(int index, const std::wstring& caption)
{
    return applyCaption(index, [&caption](widget* e) { e->setCaptionAutosize(caption, true); });
}

const std::wstring& listwidget::getWidgetCaption(int index) const
{
    const widget* w = getWidget(index);
    return w ? w->getCaption() : emptyWideString;
}

bool listwidget::setWidgetToolTip(int index, const std::wstring& tip)
{
    widget* w = getWidget(index);
    if (!w)
        return false;
    w->setToolTip(tip);
    if (asItem(w))
        w->refresh();
    return true;
}

const std::wstring& listwidget::getWidgetToolTip(int index) const
{
    const widget* w = getWidget(index);
    return w ? w->getToolTip() : emptyWideString;
}

void listwidget::setWidgetIdFont(int index, const std::string& fontId)
{
    widget* w = getWidget(index);
    if (!w)
        return;
    w->setIdFont(fontId, true);
    if (asItem(w))
        w->refresh();
    onWidgetChange(w);
    computeAutoSize();
    refreshOwnerWindow();
}

const std::string& listwidget::getWidgetIdFont(int index) const
{
    const widget* w = getWidget(index);
    return w ? w->getIdFont() : emptyNarrowString;
}

int listwidget::getWidgetsCount() const
{
    return listOwner ? listOwner->getSlavesCount() : 0;
}

int listwidget::getItemCount() const
{
    int count = 0;
    for (int i = 0; i < getWidgetsCount(); ++i)
        if (asItem(getWidget(i)))
            ++count;
    return count;
}

int listwidget::getIndexOfItem(const item* entry) const
{
    int position = 0;
    for (int i = 0; i < getWidgetsCount(); ++i)
        if (const item* it = asItem(getWidget(i)))
        {
            if (it == entry)
                return position;
            ++position;
        }
    return -1;
}

item* listwidget::getItemAtIndex(size_t index)
{
    return const_cast<item*>(static_cast<const listwidget*>(this)->getItemAtIndex(index));
}

const item* listwidget::getItemAtIndex(size_t index) const
{
    size_t position = 0;
    for (int i = 0; i < getWidgetsCount(); ++i)
        if (const item* it = asItem(getWidget(i)))
        {
            if (position == index)
                return it;
            ++position;
        }
    return nullptr;
}

bool listwidget::isWidgetEnabled(int index) const
{
    const widget* w = getWidget(index);
    return w && w->enabled.cV();
}

bool listwidget::setWidgetEnabled(int index, bool on)
{
    widget* w = getWidget(index);
    if (!w)
        return false;
    w->enabled.setValue(on);
    refreshOwnerWindow();
    onWidgetChange(w);
    return true;
}

bool listwidget::isWidgetVisible(int index) const
{
    const widget* w = getWidget(index);
    return w && w->visible.cV();
}

bool listwidget::setWidgetVisible(int index, bool on)
{
    widget* w = getWidget(index);
    if (!w)
        return false;
    w->visible.setValue(on);
    computeAutoSize();
    refreshOwnerWindow();
    onWidgetChange(w);
    return true;
}

const std::string& listwidget::getItemIcon(int index)
{
    const item* it = asItem(getWidget(index));
    return it ? it->getItemIcon() : emptyNarrowString;
}

bool listwidget::setItemIcon(int index, const std::string& iconId)
{
    item* it = asItem(getWidget(index));
    if (!it)
        return false;
    it->setItemIcon(iconId);
    onWidgetChange(it);
    computeAutoSize();
    return true;
}

bool listwidget::setItemIcon(int index, widget::GUI_ICON icon)
{
    item* it = asItem(getWidget(index));
    return it && setItemIcon(index, it->iconToIdTexture(icon));
}

int listwidget::getItemSizeIcon(int index)
{
    item* it = asItem(getWidget(index));
    return it ? it->getItemSizeIcon() : -1;
}

bool listwidget::setItemSizeIcon(int index, int size)
{
    item* it = asItem(getWidget(index));
    if (!it)
        return false;
    it->setItemSizeIcon(size);
    it->setCaptionAutosize(it->getCaption(), true);
    it->refresh();
    onWidgetChange(it);
    computeAutoSize();
    refreshOwnerWindow();
    return true;
}

int listwidget::getWidgetIndex(const std::wstring& caption) const
{
    for (int i = 0; i < getWidgetsCount(); ++i)
        if (getWidget(i)->getCaption() == caption)
            return i;
    return -1;
}

int listwidget::getWidgetIndex(const widget* w) const
{
    return listOwner && w ? listOwner->getIndexOfSlave(w) : -1;
}

bool listwidget::setWidgetUserPointer(int index, void* p)
{
    widget* w = getWidget(index);
    if (!w)
        return false;
    w->userPointer = p;
    return true;
}

const void* listwidget::getWidgetUserPointer(int index) const
{
    const widget* w = getWidget(index);
    return w ? w->userPointer : nullptr;
}

void* listwidget::getWidgetUserPointer(int index)
{
    widget* w = getWidget(index);
    return w ? w->userPointer : nullptr;
}

bool listwidget::setWidgetUserString(int index, const std::wstring& s)
{
    widget* w = getWidget(index);
    if (!w)
        return false;
    w->setUserString(s);
    return true;
}

const std::wstring& listwidget::getWidgetUserString(int index) const
{
    const widget* w = getWidget(index);
    return w ? w->getUserString() : emptyWideString;
}

SYSTEM::flags<int>& listwidget::getWidgetUserFlags(int index)
{
    widget* w = getWidget(index);
    return w ? w->userFlags : emptyUserFlags;
}

const SYSTEM::flags<int>& listwidget::getWidgetUserFlags(int index) const
{
    const widget* w = getWidget(index);
    return w ? w->userFlags : emptyUserFlags;
}

void listwidget::showAll()
{
    for (int i = 0; i < getWidgetsCount(); ++i)
        getWidget(i)->visible.setValue(true);
    computeAutoSize();
}

void listwidget::hideAll()
{
    for (int i = 0; i < getWidgetsCount(); ++i)
        getWidget(i)->visible.setValue(false);
    computeAutoSize();
}

widget* listwidget::getWidget(int index)
{
    return const_cast<widget*>(static_cast<const listwidget*>(this)->getWidget(index));
}

const widget* listwidget::getWidget(int index) const
{
    if (!listOwner || index < 0 || index >= listOwner->getSlavesCount())
        return nullptr;
    return dynamic_cast<const widget*>(listOwner->getSlaveAtIndex(index));
}

void listwidget::registerItemInputEventCallBack(int index, SYSTEM::INPUT::EVENT_TYPE type,
                                                SYSTEM::INPUT::inputEventDelegate& d)
{
    if (widget* w = getWidget(index))
        w->registerInputEventCallBack(type, d);
}

void listwidget::unRegisterItemInputEventCallBack(int index, SYSTEM::INPUT::EVENT_TYPE type,
                                                  SYSTEM::INPUT::inputEventDelegate& d)
{
    if (widget* w = getWidget(index))
        w->unRegisterInputEventCallBack(type, d);
}

picturebox* listwidget::getPictureBoxItem(const widget* w)
{
    const item* it = asItem(w);
    return it ? it->getIconPictureBox() : nullptr;
}

const picturebox* listwidget::getPictureBoxItem(const widget* w) const
{
    const item* it = asItem(w);
    return it ? it->getIconPictureBox() : nullptr;
}

label* listwidget::getLabelItem(const widget* w)
{
    const item* it = asItem(w);
    return it ? it->getCaptionLabel() : nullptr;
}

const label* listwidget::getLabelItem(const widget* w) const
{
    const item* it = asItem(w);
    return it ? it->getCaptionLabel() : nullptr;
}

void listwidget::onRemove(widget* w, bool)
{
    if (item* it = asItem(w))
        it->setItemOf(nullptr);
}

void listwidget::onRemoveAndDelete(widget* w)
{
    item* it = asItem(w);
    if (!it)
        return;
    it->removeAndDeleteAllChilds();
    if (item* parent = it->getParentItem())
    {
        std::vector<item*>& siblings = parent->childItems;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), it), siblings.end());
    }
}

bool listwidget::saveChilds(IO::XML::xmlNode* parent) const
{
    for (int i = 0; i < getWidgetsCount(); ++i)
        getWidget(i)->saveToXML(parent);
    return true;
}

} // namespace GUI
} // namespace RIR
