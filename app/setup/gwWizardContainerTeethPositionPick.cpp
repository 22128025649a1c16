// Picking in the teeth-position step, the Shift double click that places a new item, and what a
// change of the selection shows.
#include "app/setup/gwWizardContainerTeethPosition.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/segmentation/toothSegmentationDescriptor.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/tools/gwObjPosition.h"
#include "common/wizard/gToolboxTeeth.h"
#include "engine/gui/combobox.h"
#include "engine/gui/label.h"
#include "engine/gui/toolbox.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/pickRayNode.h"
#include "engine/system/inputContext.h"
#include "engine/system/inputEvent.h"

#include <string>

using namespace RIR;
using SYSTEM::INPUT::inputEvent;
using MESH::EDITING::editMeshNode;

namespace
{
const int KEY_SHIFT = 0x10;
// The number text a new label shows until the stages number it.
const char newLabelNumber[] = "123";
// The hints of an attachment and of a bracket that could not be placed for want of their library entry.
const unsigned TEXT_NO_ATTACHMENT_ENTRY = 1267, TEXT_NO_BRACKET_ENTRY = 1269;

bool drawn(editMeshNode* node)
{
    return node && node->getMaterial().frontAmbient.cV().a != 0;
}
} // namespace

bool gwWizardContainerTeethPosition::isToothExtracted(unsigned arch, unsigned position) const
{
    const virtualSetupModifier* m = arch < ARCHES ? archModifiers[arch].get() : nullptr;
    const vsLayerDescriptor* layer = m ? m->getLayer(m->currentLayer) : nullptr;
    const toothSegmentationDescriptor* segmentation = m ? m->currentSegmentation() : nullptr;
    if (!layer || !segmentation || position >= segmentation->toothIds.size())
        return false;
    const int crown = segmentation->toothIds[position];
    return crown >= 0 && layer->isExtracted(unsigned(crown));
}

bool gwWizardContainerTeethPosition::toothPickable(unsigned arch, std::uint64_t position) const
{
    if (arch >= getGroupCount() || position >= getModelsCount(arch))
        return false;
    editMeshNode* tooth = models[arch][position]->mesh;
    return drawn(tooth) && tooth->isVisible() && !isToothExtracted(arch, unsigned(position));
}

bool gwWizardContainerTeethPosition::selectCrownNumber(GUI::combobox& teeth, unsigned arch, unsigned position)
{
    const virtualSetupModifier* m = arch < ARCHES ? archModifiers[arch].get() : nullptr;
    const toothSegmentationDescriptor* segmentation = m ? m->currentSegmentation() : nullptr;
    if (!segmentation || position >= segmentation->toothIds.size() || segmentation->toothIds[position] < 0)
        return false;
    const unsigned long numeration = appInterface && appInterface->settings ? appInterface->settings->CrownNumeration.cV() : 0;
    const unsigned number = workSheet::getCrownNumber(arch, numeration, unsigned(segmentation->toothIds[position]));
    return teeth.setItemSelect(std::to_wstring(number), true);
}

bool gwWizardContainerTeethPosition::findEditorModel(int table, unsigned arch, unsigned index, editMeshNode*& mesh,
                                                     const std::vector<point3>*& normals)
{
    if (arch >= getGroupCount())
        return false;
    if (table == attachmentModifierInterface::GINGIVA_TABLE)
    {
        if (index >= getAuxModelsCount(arch) || !auxModels[arch][index]->mesh)
            return false;
        mesh = auxModels[arch][index]->mesh;
        normals = nullptr;
        return true;
    }
    if (index >= getModelsCount(arch) || !models[arch][index]->mesh)
        return false;
    mesh = models[arch][index]->mesh;
    const auto* record = dynamic_cast<const toothPositionData*>(models[arch][index]);
    normals = record ? &record->normals : nullptr;
    return true;
}

std::vector<gwWizardContainerTeethPosition::pickCandidate> gwWizardContainerTeethPosition::pickCandidates()
{
    std::vector<pickCandidate> out;
    for (unsigned arch = 0; arch < ARCHES && arch < getGroupCount(); ++arch)
        for (label3dDescriptor& label : workingSetups[arch].labels)
        {
            const bool onTooth = label.sceneObjectType == label3dDescriptor::MAIN_MODEL;
            const bool onShown = onTooth ? toothPickable(arch, label.index)
                                         : label.index < getAuxModelsCount(arch) &&
                                               auxModels[arch][label.index]->mesh &&
                                               auxModels[arch][label.index]->mesh->isVisible();
            if (label.mesh && drawn(label.mesh) && onShown)
                out.push_back({label.mesh, &label});
        }
    for (std::int32_t kind : {KIND_ATTACHMENT, KIND_BRACKET})
        for (unsigned arch = 0; arch < ARCHES && arch < getGroupCount(); ++arch)
        {
            virtualSetupModifier* m = archModifiers[arch].get();
            vsLayerDescriptor* layer = m ? m->getLayer(m->currentLayer) : nullptr;
            if (!layer)
                continue;
            auto add = [&](attachmentDescriptor& item) {
                if (item.mesh && drawn(item.mesh) && toothPickable(arch, item.index))
                    out.push_back({item.mesh, &item});
            };
            if (kind == KIND_ATTACHMENT)
                for (attachmentDescriptor& item : layer->attachments)
                    add(item);
            else
                for (bracketDescriptor& item : layer->brackets)
                    add(item);
        }
    for (unsigned arch = 0; arch < ARCHES && arch < getGroupCount(); ++arch)
        for (std::size_t i = 0; i < getModelsCount(arch); ++i)
            if (toothPickable(arch, i))
                out.push_back({models[arch][i]->mesh, models[arch][i]});
    for (unsigned arch = 0; arch < ARCHES && arch < getGroupCount(); ++arch)
        for (std::size_t i = 0; i < getAuxModelsCount(arch); ++i)
        {
            editMeshNode* gingiva = auxModels[arch][i]->mesh;
            if (drawn(gingiva) && gingiva->isVisible())
                out.push_back({gingiva, auxModels[arch][i]});
        }
    return out;
}

bool gwWizardContainerTeethPosition::pickSG(const point3& eye, int x, int y, unsigned& index, unsigned& group,
                                            point3& hit, unsigned& vertex0, unsigned& vertex1, unsigned& vertex2,
                                            unsigned long& kind, void*& userData)
{
    const std::vector<pickCandidate> candidates = pickCandidates();
    std::vector<editMeshNode*> nodes;
    nodes.reserve(candidates.size());
    for (const pickCandidate& c : candidates)
        nodes.push_back(c.node);
    std::vector<workSheet::pickData> hits;
    if (nodes.empty() || !workSheet::pickAll(eye, hits, nodes, x, y) || hits.empty())
        return false;
    const workSheet::pickData& nearest = hits.front();
    if (nearest.mesh >= candidates.size())
        return false;
    std::int32_t found = KIND_NONE;
    std::uint32_t position = 0, arch = 0;
    if (!classifyPickedNode(candidates[nearest.mesh].node, found, position, arch))
        return false;
    index = position;
    group = arch;
    hit = nearest.hit;
    vertex0 = nearest.vertex[0];
    vertex1 = nearest.vertex[1];
    vertex2 = nearest.vertex[2];
    kind = static_cast<unsigned long>(found);
    userData = candidates[nearest.mesh].data;
    return true;
}

void gwWizardContainerTeethPosition::showHint(const std::wstring& text)
{
    for (gwObjPosition* window : stepWindows())
        if (window->infoLabel)
            window->infoLabel->setCaptionAutosize(text, true);
}

// ---------------------------------------------------------------- the double click

void gwWizardContainerTeethPosition::onWinMouseLeftButtonDoubleClick(gwObjPosition* step, const inputEvent* event)
{
    if (!step || !event || !step->pickRay)
        return;
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    SYSTEM::INPUT::inputContext* input = getInputContext();
    const bool shiftAlone = input && input->getKeyDownCount() == 1 && input->keys[KEY_SHIFT].cV();
    unsigned index = 0, group = 0;
    point3 hit;
    unsigned long kind = 0;
    void* userData = nullptr;
    const point3 eye = step->pickRay->rayOrigin.cV();
    if (manager && !manager->busy.cV() && shiftAlone && addingEditor() &&
        pickSG(eye, int(event->x), int(event->y), index, group, hit, kind, userData) && showsLastLayer(group))
    {
        placeOnHit(unsigned(kind), index, group, hit);
        return;
    }
    // Anything else centres the window on the point under the pointer.
    changeRotationCenter(appInterface, eye, int(event->x), int(event->y), step->transformState, step->trackball);
}

void gwWizardContainerTeethPosition::placeOnHit(unsigned kind, unsigned index, unsigned arch, const point3& hit)
{
    virtualSetupModifier* m = archModifiers[arch].get();
    vsLayerDescriptor* layer = m ? m->getLayer(m->currentLayer) : nullptr;
    const bool attachment = attachmentEditor.addMode.cV();
    if (kind == KIND_TOOTH && (attachment || bracketEditor.addMode.cV()))
    {
        if (!layer)
            return;
        // An item whose library entry is missing (none chosen, none for the tooth, or unreadable) is not
        // kept: the add mode stays for another try, and the hint says what is missing.
        const auto placeOnTooth = [&](attachmentModifierInterface& editor, auto& items, std::int32_t itemKind)
        {
            items.emplace_back();
            if (!editor.placeNewItem(true, &items.back(), index, arch, hit))
            {
                items.pop_back();
                return false;
            }
            editor.addMode.setValue(false);
            selectPlaced(itemKind, &items.back());
            return true;
        };
        const bool placed = attachment ? placeOnTooth(attachmentEditor, layer->attachments, KIND_ATTACHMENT)
                                       : placeOnTooth(bracketEditor, layer->brackets, KIND_BRACKET);
        if (!placed && appInterface)
            showHint(appInterface->getTranslation(attachment ? TEXT_NO_ATTACHMENT_ENTRY : TEXT_NO_BRACKET_ENTRY));
        return;
    }
    const toothSegmentationDescriptor* segmentation = m ? m->currentSegmentation() : nullptr;
    if ((kind == KIND_TOOTH || kind == KIND_GINGIVA) && labelEditor.addMode.cV() && segmentation &&
        segmentation->isComputed())
    {
        std::list<label3dDescriptor>& labels = workingSetups[arch].labels;
        labels.emplace_back();
        label3dDescriptor* label = &labels.back();
        label->numberText = newLabelNumber;
        labelEditor.placeLabel(true, label, std::int32_t(kind), index, arch, hit);
        labelEditor.addMode.setValue(false);
        selectPlaced(KIND_LABEL, label);
    }
}

void gwWizardContainerTeethPosition::selectPlaced(std::int32_t kind, void* item)
{
    // The placement made the item's group its arch.
    const std::uint64_t arch = static_cast<attachmentDescriptor*>(item)->group;
    selectObject(kind, arch < ARCHES ? unsigned(arch) : 0u, item);
    // The new attachment takes its template's defaults; a template without them says nothing here.
    if (kind == KIND_ATTACHMENT)
        attachmentEditor.applyDefaultParameters(false);
}

void gwWizardContainerTeethPosition::selectObject(std::int32_t kind, unsigned arch, void* item)
{
    if (!item || (kind != KIND_ATTACHMENT && kind != KIND_LABEL && kind != KIND_BRACKET))
        return;
    attachmentModifierInterface* chosen = kind == KIND_ATTACHMENT ? static_cast<attachmentModifierInterface*>(&attachmentEditor)
                                          : kind == KIND_BRACKET  ? static_cast<attachmentModifierInterface*>(&bracketEditor)
                                                                  : static_cast<attachmentModifierInterface*>(&labelEditor);
    deselectAll();
    if (!showsLastLayer(arch))
        return;
    chosen->selectItem(static_cast<attachmentDescriptor*>(item));
    chosen->active.setValue(true);
    chosen->selected.setValue(true);
}

void gwWizardContainerTeethPosition::onWinMouseLeftButtonClick(gwObjPosition*, const inputEvent*, unsigned&,
                                                               unsigned& group, point3&, unsigned long& kind,
                                                               void*& userData)
{
    if (kind == KIND_ATTACHMENT || kind == KIND_LABEL || kind == KIND_BRACKET)
        selectObject(std::int32_t(kind), group, userData);
}

// ---------------------------------------------------------------- selection feedback

void gwWizardContainerTeethPosition::updateSelection()
{
    gwWizardContainerObjPosition::updateSelection();
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    workSheet* sheet = caseSheet();
    if (gToolboxTeeth* chart = main ? main->toolboxTeeth : nullptr)
    {
        const toothSegmentationDescriptor* segmentation[ARCHES] = {
            archModifiers[0] ? archModifiers[0]->currentSegmentation() : nullptr,
            archModifiers[1] ? archModifiers[1]->currentSegmentation() : nullptr};
        const bool valid[ARCHES] = {segmentation[0] && segmentation[0]->isComputed(),
                                    segmentation[1] && segmentation[1]->isComputed()};
        const unsigned long set = valid[0] && valid[1] ? 2ul : valid[0] ? 0ul : 1ul;
        chart->visibleCrownSet.setValue(set);
        if (chart->toolbox)
            chart->toolbox->visible.setValue(true);
        chart->setToothColor(set, CORE::color(255, 255, 255, 255));
        const CORE::color painted = appInterface->settings
                                        ? appInterface->settings->FaceMaterialSelectedTooth.frontAmbient.cV()
                                        : CORE::color(128, 200, 255, 155);
        for (unsigned arch = 0; arch < ARCHES && arch < getGroupCount(); ++arch)
            for (std::size_t p = 0; p < getModelsCount(arch); ++p)
                if (segmentation[arch] && p < segmentation[arch]->toothIds.size() && segmentation[arch]->toothIds[p] >= 0)
                    chart->setToothColor(arch, std::size_t(segmentation[arch]->toothIds[p]), painted);
    }
    std::set<objPositionData*> chosen;
    getSelectedModels(chosen);
    if (!chosen.empty())
        for (unsigned i = 0; i < 3; ++i)
            editors(i)->manipulator.disconnectFromAll();
    GUI::combobox* teeth = toothToolbox.teethCombo;
    if (!teeth)
        return;
    bool shown = false;
    if (chosen.size() == 1 && sheet)
    {
        objPositionData* record = *chosen.begin();
        for (unsigned arch = 0; arch < ARCHES && arch < getGroupCount() && !shown; ++arch)
            for (std::size_t p = 0; p < getModelsCount(arch) && !shown; ++p)
                if (models[arch][p] == record)
                    shown = selectCrownNumber(*teeth, arch, unsigned(p));
    }
    if (!shown)
        teeth->setItemSelect(0, true);
}
