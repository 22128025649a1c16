#include "app/segmentation/toothSegmentationDescriptor.h"
#include "app/setup/gVsTree.h"
#include "app/setup/virtualSetupModifier.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/item.h"
#include "engine/gui/treeview.h"
#include "platform/winTypes.h"

using RIR::GUI::item;

namespace
{

const unsigned TEXT_UPPER_ARCH = 145;
const unsigned TEXT_LOWER_ARCH = 146;
const unsigned TEXT_NEW_LAYER = 465;
const unsigned TEXT_NOTHING_MOVED = 474;
const unsigned TEXT_LAYER_UNCHANGED = 475;
const char* const LAYER_ICON = "RES_SMILE16";

// The crown index of the tooth at a position of the arch's tooth list; false without one.
bool crownAt(const toothSegmentationDescriptor* segmentation, unsigned position, unsigned& crown)
{
    if (!segmentation || position >= segmentation->toothIds.size() || segmentation->toothIds[position] < 0)
        return false;
    crown = unsigned(segmentation->toothIds[position]);
    return true;
}

// target := a copy of the layer's items and tooth shapes; its reductions keep no record, so the new
// layer starts without interproximal reductions to apply.
void copyLayerContent(const vsLayerDescriptor& from, vsLayerDescriptor& target)
{
    target.attachments.clear();
    for (const attachmentDescriptor& a : from.attachments)
    {
        target.attachments.emplace_back();
        a.copyTo(target.attachments.back());
    }
    target.brackets.clear();
    for (const bracketDescriptor& b : from.brackets)
    {
        target.brackets.emplace_back();
        b.copyAllTo(target.brackets.back());
    }
    target.ipr.reset();
    std::vector<std::string> unused;
    from.ipr.copyTo(target.ipr, unused);
    target.ipr.records.clear();
    for (unsigned p = 0; p < vsLayerDescriptor::TOOTH_COUNT; ++p)
    {
        target.toothManipulatorState[p].referenceShape = from.toothManipulatorState[p].referenceShape;
        target.toothManipulatorState[p].manipShape = from.toothManipulatorState[p].manipShape;
    }
    target.toothExtracted = from.toothExtracted;
}

} // namespace

bool gVsPositionTree::linkEnableRules()
{
    if (!gVsTree::linkEnableRules())
        return false;
    linkButtonRules({&selectedLayer[0], &selectedLayer[1]});
    for (unsigned a = 0; a < ARCH_COUNT; ++a)
    {
        if (deleteRules[a])
            deleteRules[a]->computeDelegate = RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>(
                new RIR::SYSTEM::delegate1(RIR::SYSTEM::delegate1::create<&gVsPositionTree::computeDeleteRule>(
                    this, deleteRules[a].get())));
        if (addRules[a])
            addRules[a]->computeDelegate = RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>(
                new RIR::SYSTEM::delegate1(RIR::SYSTEM::delegate1::create<&gVsPositionTree::computeAddRule>(
                    this, addRules[a].get())));
    }
    return true;
}

unsigned gVsPositionTree::archOfRule(const RIR::SYSTEM::engine<bool>* rule, bool add) const
{
    for (unsigned a = 0; a < ARCH_COUNT; ++a)
        if ((add ? addRules[a] : deleteRules[a]).get() == rule)
            return a;
    return ARCH_COUNT;
}

void gVsPositionTree::computeDeleteRule(void* computed)
{
    auto* rule = static_cast<RIR::SYSTEM::engine<bool>*>(computed);
    const unsigned arch = archOfRule(rule, false);
    if (arch < ARCH_COUNT)
        rule->setValue(computeDeleteEnabled(arch));
}

void gVsPositionTree::computeAddRule(void* computed)
{
    auto* rule = static_cast<RIR::SYSTEM::engine<bool>*>(computed);
    const unsigned arch = archOfRule(rule, true);
    if (arch < ARCH_COUNT)
        rule->setValue(computeAddEnabled(arch));
}

bool gVsPositionTree::computeDeleteEnabled(unsigned arch) const
{
    const virtualSetupModifier* modifier = arch < ARCH_COUNT ? archModifiers[arch] : nullptr;
    const applicationStateManagerInterface* states = application ? application->stateManager : nullptr;
    if (!modifier)
        return false;
    return selectedLayer[arch].cV() != 0 && modifier->getLayerCount() >= 3 && !(states && states->busy.cV());
}

bool gVsPositionTree::computeAddEnabled(unsigned arch) const
{
    const virtualSetupModifier* modifier = arch < ARCH_COUNT ? archModifiers[arch] : nullptr;
    const applicationStateManagerInterface* states = application ? application->stateManager : nullptr;
    if (!modifier)
        return false;
    const toothSegmentationDescriptor* segmentation = modifier->currentSegmentation();
    return segmentation && segmentation->isComputed() && modifier->getLayerCount() >= 2 &&
           !(states && states->busy.cV());
}

void gVsPositionTree::setCurrentLayerFromItem(unsigned arch, item* entry)
{
    unsigned index = 0;
    if (arch < ARCH_COUNT && childIndexOf(arch, entry, index))
        selectedLayer[arch].setValue(index);
}

void gVsPositionTree::setLayerCaption(item* entry, const std::wstring& caption)
{
    for (unsigned a = 0; a < ARCH_COUNT; ++a)
    {
        unsigned index = 0;
        vsLayerDescriptor* layer =
            archModifiers[a] && childIndexOf(a, entry, index) ? archModifiers[a]->getLayer(index) : nullptr;
        if (layer)
            layer->caption = caption;
    }
}

void gVsPositionTree::build(virtualSetupModifier* upper, virtualSetupModifier* lower)
{
    clear();
    archModifiers = {upper, lower};
    for (unsigned a = 0; a < ARCH_COUNT; ++a)
    {
        RIR::GUI::treeview* view = treeviews[a];
        if (!view)
            continue;
        view->clear();
        item* root = makeRoot(a, a);
        virtualSetupModifier* modifier = archModifiers[a];
        const std::uint64_t count = modifier ? modifier->getLayerCount() : 1;
        for (std::uint64_t n = 0; n < count && root; ++n)
        {
            if (n == 0)
            {
                view->deSelectAll();
                if (item* base = makeEntry(a, text(a == 0 ? TEXT_UPPER_ARCH : TEXT_LOWER_ARCH), LAYER_ICON, 0,
                                           nullptr, std::string()))
                {
                    view->addItem(base, false);
                    view->attachItem(root, base);
                }
                continue;
            }
            const vsLayerDescriptor* layer = modifier->getLayer(n);
            addLayerItem(a, false, true, layer ? layer->caption : std::wstring(), LAYER_ICON, root, 0, nullptr,
                         std::string());
        }
        selectLastLayer(a);
    }
}

bool gVsPositionTree::lastLayerMoved(unsigned arch) const
{
    const virtualSetupModifier* modifier = arch < ARCH_COUNT ? archModifiers[arch] : nullptr;
    const std::uint64_t count = modifier ? modifier->getLayerCount() : 0;
    const vsLayerDescriptor* last = count >= 2 ? modifier->getLayer(count - 1) : nullptr;
    const vsLayerDescriptor* previous = count >= 2 ? modifier->getLayer(count - 2) : nullptr;
    if (!last || !previous)
        return false;
    const toothSegmentationDescriptor* segmentation = modifier->currentSegmentation();
    for (unsigned p = 0; p < vsLayerDescriptor::TOOTH_COUNT; ++p)
    {
        if (last->getToothMatrix(p) == previous->getToothMatrix(p))
            continue;
        // An extracted tooth's placement is not shown, so moving it changes nothing the user sees.
        unsigned crown = 0;
        if (crownAt(segmentation, p, crown) && (previous->isExtracted(crown) || last->isExtracted(crown)))
            continue;
        return true;
    }
    return false;
}

void gVsPositionTree::onAddLayer(unsigned arch)
{
    virtualSetupModifier* modifier = arch < ARCH_COUNT ? archModifiers[arch] : nullptr;
    RIR::GUI::treeview* view = arch < ARCH_COUNT ? treeviews[arch] : nullptr;
    const std::uint64_t count = modifier ? modifier->getLayerCount() : 0;
    if (!view || count < 2)
        return;
    view->deSelectAll();
    const vsLayerDescriptor* last = modifier->getLayer(count - 1);
    if (!last)
        return;
    if (!lastLayerMoved(arch))
    {
        if (application)
            application->askMessageBoxText(text(TEXT_NOTHING_MOVED) + L"\n" +
                                               withName(TEXT_LAYER_UNCHANGED, last->caption),
                                           RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION);
        selectLastLayer(arch);
        return;
    }
    const std::uint64_t added = modifier->addLayer(text(TEXT_NEW_LAYER));
    vsLayerDescriptor* made = added == virtualSetupModifier::NO_LAYER ? nullptr : modifier->getLayer(added + 1);
    if (!made)
        return;
    copyLayerContent(*last, *made);
    addLayerItem(arch, true, true, text(TEXT_NEW_LAYER), LAYER_ICON, rootItems[arch], 0, nullptr, std::string());
}

void gVsPositionTree::onDeleteLayer(unsigned arch)
{
    const virtualSetupModifier* modifier = arch < ARCH_COUNT ? archModifiers[arch] : nullptr;
    if (modifier)
        deleteLayerEntry(arch, layerEntry(arch, unsigned(modifier->currentLayer)));
}

bool gVsPositionTree::isLastLayerSelected(unsigned arch) const
{
    const RIR::GUI::treeview* view = arch < ARCH_COUNT ? treeviews[arch] : nullptr;
    const item* root = arch < ARCH_COUNT ? rootItems[arch] : nullptr;
    if (!view || !root || view->getSelectedItems().empty() || root->getItemCount() == 0)
        return false;
    return view->getSelectedItems().front() == root->getChildItemAtIndex(root->getItemCount() - 1);
}

unsigned gVsPositionTree::getSelectedLayerIndex(unsigned arch) const
{
    const RIR::GUI::treeview* view = arch < ARCH_COUNT ? treeviews[arch] : nullptr;
    unsigned index = 0;
    if (!view || view->getSelectedItems().empty() || !childIndexOf(arch, view->getSelectedItems().front(), index))
        return 0;
    return index;
}
