#include "app/setup/gVsTree.h"
#include "app/setup/timeLineDescriptor.h"
#include "app/setup/virtualSetupModifier.h"
#include "common/frame/applicationInterface.h"
#include "engine/gui/item.h"
#include "engine/gui/treeview.h"
#include "engine/system/winBase.h"

using RIR::GUI::item;

namespace
{

const unsigned TEXT_UPPER_ARCH = 145;
const unsigned TEXT_LOWER_ARCH = 146;
const unsigned TEXT_TRANSITION = 477;
const char* const LAYER_ICON = "RES_SMILE16";
const char* const TRANSITION_ICON = "RES_GROUP_TOOLS16";
const float TREE_HEIGHT = 300.0f;

bool teethDiffer(const vsLayerDescriptor& a, const vsLayerDescriptor& b)
{
    for (unsigned p = 0; p < vsLayerDescriptor::TOOTH_COUNT; ++p)
        if (a.toothManipulatorState[p] != b.toothManipulatorState[p])
            return true;
    return false;
}

bool isLayerEntry(const item* entry)
{
    return entry && entry->userDouble != double(gVsTree::TRANSITION_ENTRY);
}

} // namespace

bool gVsTimeLineTree::init(RIR::GUI::guiController* controller, applicationInterface* app)
{
    if (!gVsTree::init(controller, app))
        return false;
    treeviews[0]->setHeight(TREE_HEIGHT);
    treeviews[0]->setSelectionMode(RIR::GUI::treeview::SM_SINGLE);
    treeviews[1]->visible.setValue(false);
    setGuiLanguage();
    return true;
}

bool gVsTimeLineTree::linkEnableRules()
{
    if (!gVsTree::linkEnableRules())
        return false;
    // The window hides the buttons: their engines only follow "BUSY" and compute nothing.
    linkButtonRules({nullptr, nullptr});
    return true;
}

// Entries of this tree carry their layer index, since transition entries sit between them.
void gVsTimeLineTree::setLayerCaption(item* entry, const std::wstring& caption)
{
    unsigned index = 0;
    vsLayerDescriptor* layer = archModifiers[0] && isLayerEntry(entry) && childIndexOf(0, entry, index)
                                   ? archModifiers[0]->getLayer(std::uint64_t(entry->userDouble))
                                   : nullptr;
    if (layer)
        layer->caption = caption;
}

void gVsTimeLineTree::onDeleteLayer(unsigned arch)
{
    const virtualSetupModifier* modifier = arch == 0 ? archModifiers[0] : nullptr;
    const item* root = rootItems[0];
    if (!modifier || !root)
        return;
    for (unsigned i = 0; i < root->getItemCount(); ++i)
    {
        item* entry = root->getChildItemAtIndex(i);
        if (isLayerEntry(entry) && std::uint64_t(entry->userDouble) == modifier->currentLayer)
        {
            deleteLayerEntry(0, entry);
            return;
        }
    }
}

bool gVsTimeLineTree::build(virtualSetupModifier* modifier, timeLineDescriptor* line,
                            const toothSegmentationDescriptor*, unsigned arch, bool renamable)
{
    clear();
    archModifiers = {modifier, nullptr};
    timeLine = line;
    for (RIR::GUI::treeview* view : treeviews)
        if (view)
            view->clear();
    item* root = makeRoot(0, arch);
    std::string folder;
    if (!root || !modifier || !timeLine || !application || !application->getScratchFolder(folder))
        return false;
    root->editableCaption.setValue(renamable);
    timeLine->reset();
    const std::uint64_t count = modifier->getLayerCount();
    timeLine->stages.reserve(std::size_t(count + 4));
    folder += "/";
    bool written = true;
    for (std::uint64_t n = 0; n < count; ++n)
    {
        const vsLayerDescriptor* layer = modifier->getLayer(n);
        if (!layer)
            break;
        const vsLayerDescriptor* previous = n >= 1 ? modifier->getLayer(n - 1) : nullptr;
        if (previous && teethDiffer(*previous, *layer))
            addLayerItem(0, false, renamable, text(TEXT_TRANSITION), TRANSITION_ICON, root, TRANSITION_ENTRY, nullptr,
                         std::string());

        timeLineStage* record = new timeLineStage();
        timeLine->stages.emplace_back(record);
        record->kind = timeLineStage::LAYER_STAGE;
        record->layer = n;
        for (unsigned p = 0; p < vsLayerDescriptor::TOOTH_COUNT; ++p)
            record->toothMatrices[p] = layer->getToothMatrix(p);
        RIR::SYSTEM::winBase::getUniqueFilename(record->modelFile, folder, "tlm_", ".tmp", true, false, true);
        modifier->setCurrentLayer(n);
        modifier->gingivaEditor.applyChanges(modifier->treeFlag.cV());
        written = !record->modelFile.empty() && modifier->writeStageModel(record->modelFile, n, false, false) &&
                  written;

        if (n == 0)
        {
            if (item* base = makeEntry(0, text(arch == 0 ? TEXT_UPPER_ARCH : TEXT_LOWER_ARCH), LAYER_ICON, 0, record,
                                       record->modelFile))
            {
                treeviews[0]->addItem(base, false);
                treeviews[0]->attachItem(root, base);
            }
            continue;
        }
        addLayerItem(0, false, renamable, layer->caption, LAYER_ICON, root, std::uint32_t(n), record,
                     record->modelFile);
    }
    selectLastLayer(0);
    return written;
}
