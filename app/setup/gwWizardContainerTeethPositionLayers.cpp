// The teeth-position step's layers: showing a layer of an arch, storing the moved teeth into a layer,
// what follows every movement, the resets to the previous layer and the two collision paths.
#include "app/setup/gwWizardContainerTeethPosition.h"

#include "app/segmentation/toothSegmentationDescriptor.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/guiMutex.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "common/wizard/gToolboxTeeth.h"
#include "csg/Velkar.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/treeview.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/timer.h"

#include <cmath>
#include <set>
#include <iostream>
#include <sstream>

using namespace RIR;
using MESH::EDITING::editMeshNode;

namespace
{
// The tested and obstacle flags of a tooth model (both: every tooth is tested against the others).
const int TOOTH_MODEL_FLAGS = objPositionData::FIRST_OF_PAIR | objPositionData::SECOND_OF_PAIR;
const unsigned NORMAL_SMOOTHING_PASSES = 40;
const unsigned FACE_TREE_LEAF = 40;
// Teeth a little transparent once collisions are coloured, so both sides of a contact show.
const float COLLISION_TEETH_ALPHA = 210.0f;
// Below this a tooth counts as on its segmented place (single-precision noise of the states).
const float DISTANCE_SHOWN_AS_ZERO = 1e-4f;
// passes of editMesh::smooth(false) in one call: the live edges and vertices gathered once.
void smoothLive(MESH::editMesh& m, unsigned passes)
{
    m.computeEdges(true);
    std::vector<unsigned> live[2];
    for (unsigned e = 0; e < m.en(); ++e)
        if (!m.isEdgeDeleted(e))
            live[0].push_back(e);
    for (unsigned v = 0; v < m.vn(); ++v)
        if (!m.isVertDeleted(v))
            live[1].push_back(v);
    std::vector<MATH::point3<float>> sums;
    std::vector<unsigned> counts;
    std::vector<unsigned char> pins;
    m.smooth(live[0], live[1], sums, counts, pins, false, passes);
}
} // namespace

std::wstring gwWizardContainerTeethPosition::distanceTooltip(float d)
{
    std::wostringstream text;
    text << (std::fabs(d) <= DISTANCE_SHOWN_AS_ZERO ? 0.0f : d) << L" mm";
    return text.str();
}

// ---------------------------------------------------------------- activation

bool gwWizardContainerTeethPosition::stepBusy() const
{
    return appInterface && appInterface->stateManager && appInterface->stateManager->busy.cV();
}

const editMeshNode* gwWizardContainerTeethPosition::layerToothMesh(std::uint64_t n, unsigned arch, unsigned p) const
{
    static const editMeshNode empty;
    const virtualSetupModifier& modifier = *archModifiers[arch];
    const toothSegmentationDescriptor& segmentation = *modifier.currentSegmentation();
    const editMeshNode* segmented = segmentation.teeth.getModel(p);
    const bool layered = modifier.descriptor && !modifier.descriptor->layers.empty();
    const vsLayerDescriptor* layer = n > 0 && layered ? modifier.getLayer(n) : nullptr;
    if (!layer)
        return segmented ? segmented : &empty;
    if (layer->isExtracted(unsigned(segmentation.toothIds[p])))
        return &empty;
    // The reduced crown says whether the tooth is reduced; the model is the reduced tooth with its root.
    // The size is tested before the store is read.
    const modelDataBase& crowns = layer->ipr.teeth;
    if (crowns.modelCount() < p + 1)
        return &empty;
    if (crowns.getModel(p)->fn() == 0)
        return segmented ? segmented : &empty;
    const editMeshNode* reduced = layer->ipr.rootedTeeth.getModel(p);
    return reduced ? reduced : &empty;
}

bool gwWizardContainerTeethPosition::addToothModel(const editMeshNode& mesh, unsigned arch, unsigned p)
{
    const virtualSetupModifier& modifier = *archModifiers[arch];
    const toothSegmentationDescriptor& segmentation = *modifier.currentSegmentation();
    if (!addModelFromMesh(const_cast<editMeshNode*>(&mesh), appInterface, arch, TOOTH_MODEL_FLAGS, arch, false))
        return false;
    auto* record = static_cast<toothPositionData*>(models[arch].back());
    editMeshNode& node = *record->mesh;
    node.getEditMesh().computeEdges(false);
    node.getEditMesh().computeVE(true);
    // The tooth is shaded by the normals of a smoothed copy, which hide the facets of the cut.
    MESH::editMesh smoothed;
    smoothed.clone(node.getEditMesh());
    smoothLive(smoothed, NORMAL_SMOOTHING_PASSES);
    smoothed.computeNormalizedNormals();
    record->normals.resize(smoothed.vn());
    for (unsigned v = 0; v < smoothed.vn(); ++v)
        record->normals[v] = smoothed.vNor(v);
    node.computeFABBTree(FACE_TREE_LEAF);
    node.renderData.setValue(1);
    record->index = p;
    record->group = arch;
    const unsigned slot = unsigned(segmentation.toothIds[p]);
    if (slot < segmentation.localOrigoStates.size())
        record->localOrigoState = segmentation.localOrigoStates[slot];
    record->localOrigoState.referenceShape = record->localOrigoState.manipShape;
    if (const editMeshNode* reference = segmentation.rootedTeeth.getModel(p))
        record->localBox = const_cast<editMeshNode*>(reference)->computedBoundingBoxRef(false);
    node.visible.registerEventOnChangeValue(SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
        SYSTEM::delegate1::create<&gwWizardContainerTeethPosition::onToothVisibilityChanged>(
            this, static_cast<void*>(record)))));
    if (slot < virtualSetupDescriptor::TOOTH_COUNT)
        record->maxDistance = workingSetups[arch].toothMaxMovement[slot].cV();
    record->userFlags.setFlag(objPositionData::PLACEMENT_CHANGED);
    record->outOfRange = true;
    record->selected = true;
    return true;
}

bool gwWizardContainerTeethPosition::activateLayer(std::uint64_t n, unsigned arch)
{
    virtualSetupModifier* modifier = arch < ARCHES ? archModifiers[arch].get() : nullptr;
    if (!modifier || arch >= getGroupCount() || !modifier->getLayer(n))
        return false;
    deselectAll();
    modifier->setCurrentLayer(n);
    clearModelsData(arch);
    const toothSegmentationDescriptor* segmentation = modifier->currentSegmentation();
    const std::size_t teeth = segmentation ? std::min<std::size_t>(segmentation->toothIds.size(),
                                                                   vsLayerDescriptor::TOOTH_COUNT)
                                           : 0;
    for (unsigned p = 0; p < teeth; ++p)
        addToothModel(*layerToothMesh(n, arch, p), arch, p);
    // The shown layer, which is the modifier's current layer.
    const vsLayerDescriptor& layer = *modifier->getLayer(modifier->currentLayer);
    for (modelData* m : models[arch])
    {
        const auto* record = static_cast<const toothPositionData*>(m);
        m->placement = layer.toothManipulatorState[record->index];
    }
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        if (main->toolboxColorRamp)
            main->toolboxColorRamp->needsUpdate.setValue(true);
    replaceLabels(arch, true);
    SYSTEM::timer watch;
    initDistanceComputation();
    watch.stop();
    std::cout << "initDistanceComputation in " << watch.elapsed() << std::endl;
    applyShowModelMode();
    updateSelection();
    finishMovement();
    refresh();
    return true;
}

bool gwWizardContainerTeethPosition::activateLayerOfItem(const GUI::item* entry, unsigned arch)
{
    const GUI::item* root = arch < ARCHES ? tree.rootItems[arch] : nullptr;
    unsigned n = root ? root->getItemCount() : 0;
    tree.childIndexOf(arch, entry, n);
    return activateLayer(n, arch);
}

void gwWizardContainerTeethPosition::onUpperLayerSelected(const SYSTEM::INPUT::inputEvent*)
{
    const GUI::treeview* view = tree.treeviews[0];
    if (view && !view->getSelectedItems().empty())
        activateLayerOfItem(view->getSelectedItems().front(), 0);
}

void gwWizardContainerTeethPosition::onLowerLayerSelected(const SYSTEM::INPUT::inputEvent*)
{
    const GUI::treeview* view = tree.treeviews[1];
    if (view && !view->getSelectedItems().empty())
        activateLayerOfItem(view->getSelectedItems().front(), 1);
}

void gwWizardContainerTeethPosition::bindTreeHandlers()
{
    tree.setUpperSelectHandler(TOOL_STATE,
                               SYSTEM::makeSharedDelegate<&gwWizardContainerTeethPosition::onUpperLayerSelected>(this));
    tree.setLowerSelectHandler(TOOL_STATE,
                               SYSTEM::makeSharedDelegate<&gwWizardContainerTeethPosition::onLowerLayerSelected>(this));
    tree.setUpperDeselectHandler(
        TOOL_STATE, SYSTEM::makeSharedDelegate<&gwWizardContainerTeethPosition::storeUpperTeethInLayer>(this));
    tree.setLowerDeselectHandler(
        TOOL_STATE, SYSTEM::makeSharedDelegate<&gwWizardContainerTeethPosition::storeLowerTeethInLayer>(this));
    tree.addVisibleState(TOOL_STATE);
}

// ---------------------------------------------------------------- storing and resetting

void gwWizardContainerTeethPosition::storeTeethInLayer(const GUI::item* entry, unsigned arch)
{
    unsigned i = 0;
    virtualSetupModifier* modifier = arch < ARCHES ? archModifiers[arch].get() : nullptr;
    if (!modifier || arch >= getGroupCount() || !tree.childIndexOf(arch, entry, i) || i == 0)
        return;
    vsLayerDescriptor* layer = modifier->getLayer(i);
    if (!layer)
        return;
    for (const modelData* m : models[arch])
    {
        const auto* record = static_cast<const toothPositionData*>(m);
        if (record->index < vsLayerDescriptor::TOOTH_COUNT)
            layer->toothManipulatorState[record->index] = m->placement;
    }
}

void gwWizardContainerTeethPosition::storeUpperTeethInLayer(GUI::item* entry)
{
    storeTeethInLayer(entry, 0);
}

void gwWizardContainerTeethPosition::storeLowerTeethInLayer(GUI::item* entry)
{
    storeTeethInLayer(entry, 1);
}

void gwWizardContainerTeethPosition::withLayerReselected(unsigned arch, const std::function<void()>& f)
{
    GUI::treeview* view = arch < ARCHES ? tree.treeviews[arch] : nullptr;
    const unsigned selected = tree.getSelectedLayerIndex(arch);
    if (view)
        view->deSelectAll();
    f();
    if (GUI::item* entry = view ? tree.layerEntry(arch, selected) : nullptr)
        view->setItemSelect(entry);
}

gwWizardContainerTeethPosition::globalManipulatorState gwWizardContainerTeethPosition::resetTooth(unsigned position,
                                                                                                  unsigned arch)
{
    globalManipulatorState before;
    virtualSetupModifier* modifier = arch < ARCHES ? archModifiers[arch].get() : nullptr;
    if (stepBusy() || !modifier)
        return before;
    withLayerReselected(arch, [&] { before = modifier->resetToothToPreviousLayer(position); });
    workDoneDelegate();
    manipulator.updateManipulatorMatrixFromObj();
    return before;
}

void gwWizardContainerTeethPosition::resetArch(unsigned arch)
{
    virtualSetupModifier* modifier = arch < ARCHES ? archModifiers[arch].get() : nullptr;
    if (stepBusy() || !modifier)
        return;
    withLayerReselected(arch, [modifier] { modifier->resetLayerToPreviousLayer(); });
    workDoneDelegate();
    manipulator.updateManipulatorMatrixFromObj();
}

void gwWizardContainerTeethPosition::onResetPosition()
{
    if (stepBusy())
        return;
    workSheet* sheet = caseSheet();
    const unsigned long mode = sheet ? sheet->showModelMode.cV() : workSheet::CROWN_SET_BOTH;
    const bool reset[ARCHES] = {mode == 0 || mode == 2, mode == 1 || mode == 2};
    for (unsigned arch = 0; arch < ARCHES; ++arch)
        if (reset[arch] && archModifiers[arch])
            withLayerReselected(arch, [this, arch] { archModifiers[arch]->resetLayerToPreviousLayer(); });
    workDoneDelegate();
    manipulator.updateManipulatorMatrixFromObj();
}

std::vector<gwWizardContainerTeethPosition::globalManipulatorState>
gwWizardContainerTeethPosition::getTeethManipulatorStates(const std::vector<unsigned>& positions, unsigned arch)
{
    std::vector<globalManipulatorState> before;
    virtualSetupModifier* modifier = arch < ARCHES ? archModifiers[arch].get() : nullptr;
    if (stepBusy() || !modifier)
        return before;
    withLayerReselected(arch, [&] {
        for (unsigned p : positions)
            before.push_back(modifier->resetToothToPreviousLayer(p));
    });
    workDoneDelegate();
    manipulator.updateManipulatorMatrixFromObj();
    return before;
}

void gwWizardContainerTeethPosition::onToothVisibilityChanged(void* model)
{
    const auto* record = static_cast<const toothPositionData*>(model);
    if (!record || !record->mesh || record->mesh->visible.cV())
        return;
    // A hidden tooth's selected attachment or bracket is let go: the gizmo would move an item nobody sees.
    for (attachmentModifierInterface* editor : {static_cast<attachmentModifierInterface*>(&attachmentEditor),
                                                static_cast<attachmentModifierInterface*>(&bracketEditor)})
    {
        std::set<attachmentDescriptor*> items;
        editor->getSelectedItems(items);
        for (const attachmentDescriptor* item : items)
            if (item->group == record->group && item->index == record->index)
            {
                editor->deselect();
                break;
            }
    }
}

// ---------------------------------------------------------------- movement

float gwWizardContainerTeethPosition::computeDistanceFromResetPosition(std::uint64_t index, std::uint64_t group,
                                                                      const matrix4& placement)
{
    const virtualSetupModifier* modifier = group < ARCHES ? archModifiers[group].get() : nullptr;
    const toothSegmentationDescriptor* segmentation = modifier ? modifier->currentSegmentation() : nullptr;
    if (!segmentation || index >= getModelsCount(group) || index >= segmentation->toothIds.size())
        return 0.0f;
    editMeshNode* segmented = segmentation->teeth.getModel(unsigned(index));
    editMeshNode* own = getModel(index, group);
    if (!segmented || !own)
        return 0.0f;
    const point3 from = segmented->computedBoundingBoxRef(false).getCenter();
    const point3 to = own->computedBoundingBoxRef(false).getCenter() * placement;
    return (to - from).norm();
}

void gwWizardContainerTeethPosition::followTeeth(unsigned arch)
{
    virtualSetupModifier* modifier = archModifiers[arch].get();
    const toothSegmentationDescriptor* segmentation = modifier ? modifier->currentSegmentation() : nullptr;
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    gToolboxTeeth* chart = main ? main->toolboxTeeth : nullptr;
    if (chart)
        for (unsigned slot = 0; slot < vsLayerDescriptor::TOOTH_COUNT; ++slot)
            chart->setToothToolTip(arch, slot, std::wstring());
    if (!modifier || arch >= getGroupCount())
        return;
    for (std::size_t p = 0; p < getModelsCount(arch); ++p)
    {
        const matrix4 m = models[arch][p]->placement.getCurrentMatrix();
        const float d = computeDistanceFromResetPosition(p, arch, m);
        // Only the gum vertices bound to a tooth whose matrix changed move.
        modifier->gingivaEditor.setToothMatrix(unsigned(p), m, false);
        if (chart && segmentation && p < segmentation->toothIds.size())
            chart->setToothToolTip(arch, std::size_t(segmentation->toothIds[p]), distanceTooltip(d));
    }
    modifier->gingivaEditor.applyChanges(modifier->treeFlag.cV());
    replaceLabels(arch, false);
}

void gwWizardContainerTeethPosition::replaceLabels(unsigned arch, bool onTheNewModels)
{
    for (label3dDescriptor& label : workingSetups[arch].labels)
    {
        // A movement changes only the gingiva under a label: the teeth carry theirs unchanged.
        if (!onTheNewModels && label.sceneObjectType == label3dDescriptor::MAIN_MODEL)
            continue;
        if (onTheNewModels)
        {
            label.numberText = "123";
            label.group = arch;
        }
        const point3 at = point3(0, 0, 0) * (label.placement.getCurrentMatrix() * label.rotMatrix * label.traMatrix);
        labelEditor.placeLabel(true, &label, label.sceneObjectType, unsigned(label.index), unsigned(label.group), at);
    }
}

void gwWizardContainerTeethPosition::finishMovement()
{
    for (unsigned arch = 0; arch < ARCHES; ++arch)
        followTeeth(arch);
    toothToolbox.refresh();
}

// ---------------------------------------------------------------- collisions

void gwWizardContainerTeethPosition::finishIntersection()
{
    underGuiMutex(getGuiController(), [this] {
        for (unsigned arch = 0; arch < ARCHES; ++arch)
            if (GUI::slider* teeth = getSlider(arch, false))
                if (teeth->value.cV() > COLLISION_TEETH_ALPHA)
                    teeth->value.setValue(COLLISION_TEETH_ALPHA);
        // The toolbox refreshes only while nothing is busy; the test's "BUSY" comes back at once.
        // (The check of the toolbox runs it on the main thread without "BUSY".)
        applicationStateManagerInterface* states = appInterface ? appInterface->stateManager : nullptr;
        const bool busy = states && states->busy.cV();
        if (states)
            states->setBusy(false);
        toothToolbox.refresh();
        if (states)
            states->setBusy(busy);
    });
}

void gwWizardContainerTeethPosition::checkChosenToothCollision()
{
    std::size_t position = 0;
    unsigned arch = 0, slot = 0;
    const bool chosen = toothToolbox.getSelectedTooth(position, arch, slot);
    const virtualSetupModifier* modifier = chosen && arch < ARCHES ? archModifiers[arch].get() : nullptr;
    const vsLayerDescriptor* layer = modifier ? modifier->getLayer(modifier->currentLayer) : nullptr;
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    gToolboxColorRamp* ramp = main ? main->toolboxColorRamp : nullptr;
    if (!layer || layer->isExtracted(slot) || arch >= getGroupCount() || position >= getModelsCount(arch) || !ramp)
    {
        if (appInterface)
            appInterface->postMessageBox(gwToothToolbox::TEXT_NO_TOOTH, PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
        return;
    }
    objPositionColoring::pairList pairs;
    objPositionColoring::recordList moved;
    findPair(pairs, moved);
    MESH::ALGO::MEASUREMENT::distance& map = ramp->distanceMap;
    map.resetDistance();
    for (objPositionData* record : moved)
        map.updateModel(record->mesh, record->getTra());
    ramp->shown.setValue(false);
    ramp->onShowHide(nullptr);
    ramp->onIntersection(nullptr);
    // The depths are the booleans' intersections, as for the worker's test.
    MESH::EDITING::MODIFIER::Velkar::installSolidIntersectionBoolean();
    map.computeSolidIntersection(getModel(position, arch), nullptr, nullptr);
    postIntersection();
}
