// The time-line window's value boxes, which set or derive the selected pair's per-stage limits, and the
// time-line tree's selection, which chooses the pair and fills the previews.
#include "app/setup/gwTimeLine.h"

#include "app/attachments/attachmentLibrary.h"
#include "app/segmentation/toothSegmentationDescriptor.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxTeeth.h"
#include "common/wizard/gwPreview.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/treeview.h"

#include <cmath>

using RIR::GUI::item;

namespace
{
const RIR::CORE::color WHITE(255, 255, 255, 255);
const RIR::CORE::color SELECTED_TOOTH(128, 200, 255, 155);
} // namespace

void gwTimeLine::setBox(unsigned i, float value)
{
    boxes[i].setValue(value, false);
    windowValues[i] = boxes[i].getValue();
}

bool gwTimeLine::changedByWindow(unsigned first, unsigned end) const
{
    for (unsigned i = first; i < end; ++i)
        if (boxes[i].getValue() != windowValues[i])
            return false;
    return true;
}

bool gwTimeLine::pairSelected() const
{
    return modifier && from != NO_PAIR && to != NO_PAIR && modifier->getLayer(to) != nullptr;
}

void gwTimeLine::setModelsCaption(bool itemsDiffer)
{
    std::wstring caption = text(TEXT_STAGES);
    if (itemsDiffer)
        caption += L" + 1 " + text(TEXT_ITEM_STAGE);
    boxes[BOX_MODELS].setCaption(caption);
}

float gwTimeLine::applyTransition(std::uint64_t n, const toothSegmentationDescriptor& teeth)
{
    point3 rotation(0, 0, 0), translation(0, 0, 0);
    float largest = 0.0f;
    modifier->computeLayerTransition(from, to, n, teeth, rotation, translation, largest);
    vsLayerDescriptor& layer = *modifier->getLayer(to);
    for (unsigned i = 0; i < 6; ++i)
    {
        const float value = i < 3 ? rotation[i] : translation[i - 3];
        layer.stageToothMovement[i] = value;
        setBox(i, value);
    }
    return largest;
}

// A box's slider reports the values the window itself set a frame later: only the person's changes count.
void gwTimeLine::onStageLimitChanged()
{
    if (!changedByWindow(0, 6))
        showStageLimits();
}

void gwTimeLine::showStageLimits()
{
    const toothSegmentationDescriptor* teeth = segmentation();
    if (!inToolState() || !pairSelected() || !teeth)
        return;
    vsLayerDescriptor& layer = *modifier->getLayer(to);
    point3 rotation(0, 0, 0), translation(0, 0, 0);
    for (unsigned i = 0; i < 6; ++i)
    {
        const float v = boxes[i].getValue();
        layer.stageToothMovement[i] = v;
        if (i < 3)
            rotation[i] = v;
        else
            translation[i - 3] = v;
    }
    const bool differ = modifier->layerItemsDiffer(from, to, *teeth);
    const std::uint64_t n = modifier->findStageCount(from, to, rotation, translation, *teeth);
    float movement = 0.0f;
    if (n < virtualSetupModifier::MAX_STAGE_COUNT)
    {
        point3 r(0, 0, 0), t(0, 0, 0);
        modifier->computeLayerTransition(from, to, n, *teeth, r, t, movement);
        movement = movement > 0.0f ? movement : 0.0f;
    }
    setBox(BOX_MODELS, float(n));
    setModelsCaption(differ);
    setBox(BOX_MAX_MOVEMENT, movement);
    refresh();
}

void gwTimeLine::onNumberOfModelsChanged()
{
    const toothSegmentationDescriptor* teeth = segmentation();
    if (!inToolState() || !pairSelected() || !teeth)
        return;
    const float v = boxes[BOX_MODELS].getValue();
    if (changedByWindow(BOX_MODELS, BOX_MODELS + 1))
        return;
    // A count is whole and at least 1; the corrected value comes back through this handler.
    if (v < 1.0f)
    {
        boxes[BOX_MODELS].setValue(1.0f, true);
        return;
    }
    if (std::floor(v) != v)
    {
        boxes[BOX_MODELS].setValue(std::floor(v) + 1.0f, true);
        return;
    }
    const bool differ = modifier->layerItemsDiffer(from, to, *teeth);
    const float movement = applyTransition(std::uint64_t(v), *teeth);
    setModelsCaption(differ);
    setBox(BOX_MAX_MOVEMENT, movement);
    refresh();
}

void gwTimeLine::onToothMaxMovementChanged()
{
    const toothSegmentationDescriptor* teeth = segmentation();
    if (!inToolState() || !pairSelected() || !teeth)
        return;
    const float v = boxes[BOX_MAX_MOVEMENT].getValue();
    if (changedByWindow(BOX_MAX_MOVEMENT, BOX_MAX_MOVEMENT + 1))
        return;
    const bool differ = modifier->layerItemsDiffer(from, to, *teeth);
    std::array<float, vsLayerDescriptor::TOOTH_COUNT> distances{};
    float average = 0.0f, largest = 0.0f;
    modifier->computeLayerMovement(from, to, *teeth, distances, average, largest);
    const float ratio = v > 0.0f ? largest / v : 0.0f;
    float f = std::floor(ratio);
    if (ratio > f)
        f += 1.0f;
    if (f < 1.0f)
        f = 1.0f;
    applyTransition(std::uint64_t(f), *teeth);
    setModelsCaption(differ);
    setBox(BOX_MODELS, f);
    refresh();
}

void gwTimeLine::onTimeLineItemSelected()
{
    if (busy() || !tree.treeviews[0])
        return;
    const std::vector<item*>& selected = tree.treeviews[0]->getSelectedItems();
    item* entry = selected.empty() ? nullptr : selected.front();
    if (transitionPanel)
        transitionPanel->visible.setValue(false);
    for (editMeshNode& model : previewModels)
        model.clear();
    shownStages = {{nullptr, nullptr}};
    const unsigned arch = owner.arch.cV();
    currentStages = {{nullptr, nullptr}};
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    gToolboxTeeth* chart = main ? main->toolboxTeeth : nullptr;
    if (chart)
        chart->setToothColor(arch, WHITE);
    if (titleLabel)
        titleLabel->setCaption(std::wstring(), true);

    item* parent = entry ? entry->getParentItem() : nullptr;
    if (entry && entry->userPointer)
    {
        shownStages[0] = static_cast<const timeLineStage*>(entry->userPointer);
        previewModels[0].readEm2FromFile(narrowed(entry->getUserString()), nullptr);
    }
    else if (parent)
    {
        unsigned index = 0;
        while (index < parent->getItemCount() && parent->getChildItemAtIndex(index) != entry)
            ++index;
        item* prev = index >= 1 ? parent->getChildItemAtIndex(index - 1) : nullptr;
        item* next = index + 1 < parent->getItemCount() ? parent->getChildItemAtIndex(index + 1) : nullptr;
        if (prev && next)
        {
            if (transitionPanel)
                transitionPanel->visible.setValue(true);
            if (titleLabel)
                titleLabel->setCaption(prev->getCaption() + L" - " + next->getCaption() + L"\n", true);
            from = std::uint64_t(prev->userDouble);
            to = std::uint64_t(next->userDouble);
            item* ends[PREVIEWS] = {prev, next};
            for (unsigned k = 0; k < PREVIEWS; ++k)
            {
                shownStages[k] = static_cast<const timeLineStage*>(ends[k]->userPointer);
                previewModels[k].readEm2FromFile(narrowed(ends[k]->getUserString()), nullptr);
                if (previews[k])
                {
                    previews[k]->loadEditMeshNodeModel(&previewModels[k]);
                    previews[k]->setCommonMeshShadingRenderFlags();
                }
            }
            if (const vsLayerDescriptor* layer = modifier ? modifier->getLayer(to) : nullptr)
                for (unsigned i = 0; i < 6; ++i)
                    setBox(i, layer->stageToothMovement[i].cV());
            showStageLimits();
        }
    }

    // The window shows the selected stage, or the stage a transition leads to.
    const unsigned shown = shownStages[1] ? 1u : 0u;
    if (arch < 2 && shownStages[shown])
    {
        currentStages[arch] = shownStages[shown];
        gingivaModels[arch].clone(&previewModels[shown]);
    }

    if (const toothSegmentationDescriptor* teeth = segmentation(); teeth && chart)
    {
        const RIR::CORE::color painted =
            appInterface->settings ? appInterface->settings->FaceMaterialSelectedTooth.frontAmbient.cV() : SELECTED_TOOTH;
        for (int crown : teeth->toothIds)
        {
            chart->setToothColor(arch, std::size_t(crown), painted);
            chart->setToothToolTip(arch, std::size_t(crown), std::wstring());
        }
    }
}
