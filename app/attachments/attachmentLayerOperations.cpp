// The editors' operations on the items of an arch's layers: copying one item onto another, restoring
// items from the previous layer, setting them in every layer, and removing a tooth's items. The
// attachment and bracket twins share one body over their layer list.
#include "app/attachments/attachmentModifier.h"
#include "app/attachments/label3dModifier.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "app/setup/virtualSetupModifier.h"
#include "app/setup/vsLayerDescriptor.h"

namespace
{

template <class Item> using layerList = std::list<Item> vsLayerDescriptor::*;

void fullCopy(const attachmentDescriptor& source, attachmentDescriptor& target)
{
    source.copyTo(target);
}

void fullCopy(const bracketDescriptor& source, bracketDescriptor& target)
{
    source.copyAllTo(target);
}

bool sitsWhere(const attachmentDescriptor& item, const attachmentDescriptor& like)
{
    return item.group == like.group && item.index == like.index;
}

// The previous layer of the arch's current layer; null on the base layer.
vsLayerDescriptor* previousLayer(virtualSetupModifier* m)
{
    return m && m->currentLayer > 0 ? m->getLayer(m->currentLayer - 1) : nullptr;
}

// How many items of the list sit where like does; single is the last of them.
template <class Item> std::size_t matches(std::list<Item>& list, const attachmentDescriptor& like, Item*& single)
{
    std::size_t count = 0;
    for (Item& item : list)
        if (sitsWhere(item, like))
        {
            single = &item;
            ++count;
        }
    return count;
}

template <class Item> std::size_t previousMatches(virtualSetupModifier* m, layerList<Item> list,
                                                  const attachmentDescriptor& like)
{
    vsLayerDescriptor* previous = previousLayer(m);
    Item* single = nullptr;
    return previous ? matches(previous->*list, like, single) : 0;
}

template <class Item> void restoreItem(virtualSetupModifier* m, layerList<Item> list, Item& entry)
{
    vsLayerDescriptor* previous = previousLayer(m);
    Item* single = nullptr;
    if (previous && matches(previous->*list, entry, single) == 1 && single != &entry)
        fullCopy(*single, entry);
}

template <class Item> void restoreLayer(virtualSetupModifier* m, layerList<Item> list)
{
    vsLayerDescriptor* current = m ? m->getLayer(m->currentLayer) : nullptr;
    if (current)
        for (Item& entry : current->*list)
            restoreItem(m, list, entry);
}

template <class Item> void setInAllLayers(virtualSetupModifier* m, layerList<Item> list, const Item& entry)
{
    if (!m)
        return;
    const std::uint64_t count = m->getLayerCount();
    for (std::uint64_t k = 1; k < count; ++k)
    {
        vsLayerDescriptor* layer = k == m->currentLayer ? nullptr : m->getLayer(k);
        if (!layer)
            continue;
        Item* single = nullptr;
        const std::size_t found = matches(layer->*list, entry, single);
        if (found == 1)
            fullCopy(entry, *single);
        else if (found == 0)
        {
            (layer->*list).emplace_back();
            fullCopy(entry, (layer->*list).back());
        }
    }
}

template <class Item> void setLayerInAllLayers(virtualSetupModifier* m, layerList<Item> list)
{
    vsLayerDescriptor* current = m ? m->getLayer(m->currentLayer) : nullptr;
    if (current)
        for (const Item& entry : current->*list)
            setInAllLayers(m, list, entry);
}

// Removes the items that keep says no to, each let go by the editor first; how many went.
template <class Item, class Keep>
unsigned removeItems(attachmentModifierInterface& editor, std::list<Item>* items, Keep keep)
{
    unsigned removed = 0;
    if (!items)
        return removed;
    for (auto it = items->begin(); it != items->end();)
    {
        if (keep(*it))
        {
            ++it;
            continue;
        }
        editor.release(*it);
        it = items->erase(it);
        ++removed;
    }
    return removed;
}

template <class Item> std::list<Item>* currentList(virtualSetupModifier* m, layerList<Item> list)
{
    vsLayerDescriptor* current = m ? m->getLayer(m->currentLayer) : nullptr;
    return current ? &(current->*list) : nullptr;
}

} // namespace

// ---------------------------------------------------------------- attachments

void attachmentModifier::copyAttachment(const attachmentDescriptor& source, attachmentDescriptor& target)
{
    if (&source == &target)
        return;
    const bool placed = target.placement.isValid();
    const point3 centre = target.placement.getCenter();
    target.fileName = source.fileName;
    target.placement.referenceShape = source.placement.referenceShape;
    target.placement.manipShape = source.placement.manipShape;
    target.plane = source.plane;
    target.thickness = source.thickness.cV();
    target.rotMatrix = source.rotMatrix;
    if (placed && target.placement.isValid())
        target.placement.rigidTranslate(centre - target.placement.getCenter());
}

std::size_t attachmentModifier::previousLayerMatches(unsigned arch, const attachmentDescriptor& entry) const
{
    return previousMatches(archModifier(arch), &vsLayerDescriptor::attachments, entry);
}

void attachmentModifier::restoreAsPreviousLayer(unsigned arch, attachmentDescriptor& entry)
{
    restoreItem(archModifier(arch), &vsLayerDescriptor::attachments, entry);
}

void attachmentModifier::restoreLayerAsPreviousLayer(unsigned arch)
{
    restoreLayer(archModifier(arch), &vsLayerDescriptor::attachments);
}

void attachmentModifier::setForAllLayers(unsigned arch, const attachmentDescriptor& entry)
{
    setInAllLayers(archModifier(arch), &vsLayerDescriptor::attachments, entry);
}

void attachmentModifier::setAllForAllLayers(unsigned arch)
{
    setLayerInAllLayers(archModifier(arch), &vsLayerDescriptor::attachments);
}

unsigned attachmentModifierInterface::removeToothAttachments(unsigned arch, std::uint64_t tooth)
{
    return removeItems(*this, currentList(archModifier(arch), &vsLayerDescriptor::attachments),
                [tooth](const attachmentDescriptor& item) { return item.index != tooth; });
}

void attachmentModifier::deleteAllAttachments(unsigned arch)
{
    removeItems(*this, currentList(archModifier(arch), &vsLayerDescriptor::attachments),
                [](const attachmentDescriptor&) { return false; });
}

// ---------------------------------------------------------------- brackets

void bracketModifier::copyBracket(const bracketDescriptor& source, bracketDescriptor& target)
{
    attachmentModifier::copyAttachment(source, target);
    target.brand = source.brand;
    target.model = source.model;
}

std::size_t bracketModifier::previousLayerMatches(unsigned arch, const attachmentDescriptor& entry) const
{
    return previousMatches(archModifier(arch), &vsLayerDescriptor::brackets, entry);
}

void bracketModifier::restoreAsPreviousLayer(unsigned arch, bracketDescriptor& entry)
{
    restoreItem(archModifier(arch), &vsLayerDescriptor::brackets, entry);
}

void bracketModifier::restoreLayerAsPreviousLayer(unsigned arch)
{
    restoreLayer(archModifier(arch), &vsLayerDescriptor::brackets);
}

void bracketModifier::setForAllLayers(unsigned arch, const bracketDescriptor& entry)
{
    setInAllLayers(archModifier(arch), &vsLayerDescriptor::brackets, entry);
}

void bracketModifier::setAllForAllLayers(unsigned arch)
{
    setLayerInAllLayers(archModifier(arch), &vsLayerDescriptor::brackets);
}

unsigned bracketModifier::removeToothBrackets(unsigned arch, std::uint64_t tooth)
{
    return removeItems(*this, currentList(archModifier(arch), &vsLayerDescriptor::brackets),
                [tooth](const bracketDescriptor& item) { return item.index != tooth; });
}

void bracketModifier::deleteAllBrackets(unsigned arch)
{
    removeItems(*this, currentList(archModifier(arch), &vsLayerDescriptor::brackets),
                [](const bracketDescriptor&) { return false; });
}

// ---------------------------------------------------------------- labels

unsigned label3dModifier::removeToothLabels(unsigned arch, std::uint64_t tooth)
{
    virtualSetupDescriptor* setup = setupOf(arch);
    return removeItems(*this, setup ? &setup->labels : nullptr, [tooth](const label3dDescriptor& label) {
        return label.sceneObjectType != label3dDescriptor::MAIN_MODEL || label.index != tooth;
    });
}
