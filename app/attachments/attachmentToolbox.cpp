// The rules of the editors' widgets and the deletion of the selected item.
#include "app/attachments/attachmentModifier.h"
#include "app/attachments/label3dModifier.h"

#include "app/setup/gVsTree.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "app/setup/virtualSetupModifier.h"
#include "app/setup/vsLayerDescriptor.h"
#include "engine/gui/item.h"

namespace
{
// Removes and destroys the element that is item; false when the list does not hold it.
template <class T> bool eraseItem(std::list<T>& list, const attachmentDescriptor* item)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (static_cast<const attachmentDescriptor*>(&*it) == item)
        {
            list.erase(it);
            return true;
        }
    return false;
}
} // namespace

bool attachmentModifierInterface::isLastLayerSelected(unsigned arch) const
{
    if (!layerTree || arch >= layerTree->archModifiers.size() || !layerTree->archModifiers[arch])
        return false;
    const std::uint64_t count = layerTree->archModifiers[arch]->getLayerCount();
    return count > 1 && layerTree->selectedLayer[arch].cV() == count - 1;
}

bool attachmentModifierInterface::isValueEditEnabled(bool busy) const
{
    return !busy && manipulator.visible.cV() && manipulator.enabled.cV();
}

bool attachmentModifierInterface::isAddEnabled(bool busy) const
{
    // Without the upper arch's modifier nothing is set up yet.
    if (busy || !layerTree || !layerTree->archModifiers[0])
        return false;
    return isLastLayerSelected(0) || isLastLayerSelected(1);
}

bool attachmentModifierInterface::isDeleteEnabled(bool busy) const
{
    return isValueEditEnabled(busy) && isAddEnabled(busy);
}

void attachmentModifierInterface::deleteSelected()
{
    if (deleteButton && !deleteButton->enabled.cV())
        return;
    attachmentDescriptor* item = firstSelected();
    if (!item)
        return;
    deselect();
    // An item no list holds is only emptied, as before.
    if (!removeFromItsList(item))
        item->reset();
}

bool attachmentModifierInterface::removeFromItsList(const attachmentDescriptor* item)
{
    for (unsigned arch = 0; arch < 2; ++arch)
        if (vsLayerDescriptor* layer = currentLayer(arch))
            if (eraseItem(layer->attachments, item))
                return true;
    return false;
}

bool bracketModifier::removeFromItsList(const attachmentDescriptor* item)
{
    for (unsigned arch = 0; arch < 2; ++arch)
        if (vsLayerDescriptor* layer = currentLayer(arch))
            if (eraseItem(layer->brackets, item))
                return true;
    return false;
}

bool label3dModifier::removeFromItsList(const attachmentDescriptor* item)
{
    for (unsigned arch = 0; arch < 2; ++arch)
        if (virtualSetupDescriptor* setup = setupOf(arch))
            if (eraseItem(setup->labels, item))
                return true;
    return false;
}
