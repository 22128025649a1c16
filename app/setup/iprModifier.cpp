#include "app/setup/iprModifier.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/programFolder.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/treeview.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformStack.h"
#include "engine/system/pathUtilities.h"
#include "platform/winTypes.h"

#include <string>
#include <vector>

const char* const iprModifier::BLADE_FILE = "blade/blade.em";
const wchar_t* const iprModifier::NO_TOOTH = L"-";

namespace
{

// The heading of the failure ("IPR") and what it says.
const unsigned TEXT_IPR = 598, TEXT_NOT_REDUCED = 599;

RIR::MATH::point3<float> archUp(unsigned arch)
{
    return RIR::MATH::point3<float>(0.0f, arch == 0 ? 1.0f : -1.0f, 0.0f);
}

} // namespace

iprModifier::matrix4 iprModifier::archMatrix() const
{
    orthoWorkSheet* sheet = openOrthoCase(application);
    const modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    if (!set || !sheet->openMouth.cV())
        return matrix4::IDENTITY();
    return arch == 0 ? set->getOpenMouthUpperTransform() : set->getOpenMouthLowerTransform();
}

void iprModifier::draw(RIR::RENDERING::renderingContext* context, const matrix4& world)
{
    if (!iprMode.cV() || !context)
        return;
    matrix4 turn;
    turn.setRotateDeg(bladeAngle, 0.0f, 0.0f, 1.0f);
    RIR::RENDERING::transformState state;
    state.initWorldMatrix(turn * work.bladeMatrix * archMatrix() * world);
    context->transformStack->pushTransformState(state, true);
    work.blade.render(context);
    context->transformStack->popTransformState(true);
    if (winMainInterface* main = application ? application->getWinMainInterface() : nullptr)
        main->refresh();
}

bool iprModifier::selectedArch(virtualSetupModifier*& modifier, toothSegmentationDescriptor*& segmentation) const
{
    orthoWorkSheet* sheet = openOrthoCase(application);
    orthoModelSet* set = sheet ? dynamic_cast<orthoModelSet*>(sheet->getCurrentModelSet()) : nullptr;
    virtualSetupModifier* found = wizard && arch < wizard->archModifiers.size() && arch < orthoModelSet::ARCHES
                                      ? wizard->archModifiers[arch].get()
                                      : nullptr;
    if (!found || !set)
        return false;
    modifier = found;
    segmentation = &set->setups[arch].segmentation;
    return true;
}

void iprModifier::setBusy(bool busy) const
{
    if (application && application->stateManager)
        application->stateManager->setBusy(busy);
}

void iprModifier::enableTrees(bool enabled) const
{
    if (!wizard)
        return;
    for (RIR::GUI::treeview* view : wizard->tree.treeviews)
        if (view)
            view->enabled.setValue(enabled);
}

std::wstring iprModifier::crownCaption(unsigned tooth) const
{
    const unsigned long numeration =
        application && application->settings ? application->settings->CrownNumeration.cV() : 0ul;
    return std::to_wstring(workSheet::getCrownNumber(arch, numeration, tooth));
}

void iprModifier::reset()
{
    captionA = captionB = NO_TOOTH;
    work.blade.clear();
    work.bladeMatrix.setIdentity();
    work.matrixA.setIdentity();
    work.matrixB.setIdentity();
    work.outlineA.clear();
    work.outlineB.clear();
    work.plane = RIR::MATH::plane3<float>();
    if (application)
    {
        std::string program;
        getProgramFolder(program);
        work.bladeFile = RIR::SYSTEM::joinPath(program, BLADE_FILE);
    }
    iprMode.setValue(false);
    canDoUndo.setValue(false);
    thickness = DEFAULT_THICKNESS;
    // Outside the mode the box's own change leaves the tool alone.
    thicknessBox.setValue(DEFAULT_THICKNESS, true);
    showCaptions();
}

void iprModifier::endIprMode()
{
    if (iprMode.cV())
    {
        setBusy(false);
        enableTrees(true);
    }
    reset();
}

bool iprModifier::selectToothPairAt(unsigned archIndex, unsigned positionA, unsigned positionB)
{
    const virtualSetupModifier* modifier =
        wizard && archIndex < wizard->archModifiers.size() ? wizard->archModifiers[archIndex].get() : nullptr;
    const toothSegmentationDescriptor* segmentation = modifier ? modifier->currentSegmentation() : nullptr;
    if (!segmentation || positionA >= segmentation->toothIds.size() || positionB >= segmentation->toothIds.size())
        return false;
    return selectToothPair(archIndex, unsigned(segmentation->toothIds[positionA]),
                           unsigned(segmentation->toothIds[positionB]));
}

bool iprModifier::selectToothPair(unsigned archIndex, unsigned a, unsigned b)
{
    virtualSetupModifier* modifier =
        wizard && archIndex < wizard->archModifiers.size() ? wizard->archModifiers[archIndex].get() : nullptr;
    const toothSegmentationDescriptor* segmentation = modifier ? modifier->currentSegmentation() : nullptr;
    applicationStateManagerInterface* states = application ? application->stateManager : nullptr;
    if (!segmentation || !states)
        return false;
    arch = archIndex;
    toothA = a;
    toothB = b;
    // A tooth not in the list stands at position 0.
    const std::size_t foundA = toothPosition(*segmentation, a), foundB = toothPosition(*segmentation, b);
    const unsigned pA = foundA == NOT_LISTED ? 0u : unsigned(foundA);
    const unsigned pB = foundB == NOT_LISTED ? 0u : unsigned(foundB);
    // The reduction is computed where the teeth stood before this layer's move: both go back to the
    // previous layer; their moves stay on the undo stack.
    // A pair chosen while the mode is on (and "BUSY" up) replaces the one before.
    const bool wasBusy = states->busy.cV();
    setBusy(false);
    const std::vector<globalManipulatorState> before = wizard->getTeethManipulatorStates({pA, pB}, arch);
    setBusy(wasBusy);
    if (before.size() == 2)
    {
        stateA = before[0];
        stateB = before[1];
    }
    bool recorded = false;
    if (const vsLayerDescriptor* layer = modifier->getLayer(modifier->currentLayer))
        for (const iprRecord& record : layer->ipr.records)
            recorded = recorded || (record.toothAbsIndex0 == a && record.toothAbsIndex1 == b) ||
                       (record.toothAbsIndex0 == b && record.toothAbsIndex1 == a);
    canDoUndo.setValue(recorded);
    captionA = crownCaption(a);
    captionB = crownCaption(b);
    showCaptions();

    work.outlineA = a < segmentation->cutPolylines.size() ? segmentation->cutPolylines[a] : iprWorkRecord::polylineDescriptor();
    work.outlineB = b < segmentation->cutPolylines.size() ? segmentation->cutPolylines[b] : iprWorkRecord::polylineDescriptor();
    work.matrixA = pA < wizard->getModelsCount(arch) ? wizard->getModelData(pA, arch)->getTra() : matrix4();
    work.matrixB = pB < wizard->getModelsCount(arch) ? wizard->getModelData(pB, arch)->getTra() : matrix4();
    if (thicknessBox.panelMain)
        thickness = thicknessBox.getValue();
    work.thickness = thickness;
    work.debugPrefix.clear();
    computeToothPairPlane(work);
    if (winMainInterface* main = application->getWinMainInterface())
        if (RIR::RENDERING::renderingContext* context = main->getRenderingContext())
            work.blade.setRender(context->renderer);
    application->changeMeshRenderingToBracket(&work.blade);

    enableTrees(false);
    setBusy(true);
    iprMode.setValue(true);
    return true;
}

bool iprModifier::onApply(const RIR::SYSTEM::INPUT::inputEvent* event)
{
    virtualSetupModifier* modifier = nullptr;
    toothSegmentationDescriptor* segmentation = nullptr;
    if (!iprMode.cV() || !selectedArch(modifier, segmentation))
        return false;
    vsLayerDescriptor* layer = modifier->getLayer(modifier->currentLayer);
    work.thickness = thickness;
    const bool reduced = layer && computeIpr(archUp(arch), *segmentation, *layer,
                                             wizard->workingSetups[arch], modifier->currentLayer, toothA, toothB,
                                             thickness);
    if (!reduced)
    {
        application->postMessageBoxText(application->getTranslation(TEXT_IPR) + L"  " + crownCaption(toothA) +
                                            L" - " + crownCaption(toothB) + L"\n" +
                                            application->getTranslation(TEXT_NOT_REDUCED),
                                        RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONERROR);
        return false;
    }
    if (event)
    {
        const unsigned shownArch = arch;
        endIprMode();
        wizard->activateLayer(modifier->currentLayer, shownArch);
    }
    return true;
}

void iprModifier::onUndo(const RIR::SYSTEM::INPUT::inputEvent*)
{
    virtualSetupModifier* modifier = nullptr;
    toothSegmentationDescriptor* segmentation = nullptr;
    if (!iprMode.cV() || !selectedArch(modifier, segmentation))
        return;
    const std::uint64_t n = modifier->currentLayer;
    vsLayerDescriptor* target = modifier->getLayer(n);
    const vsLayerDescriptor empty;
    const vsLayerDescriptor* source = n >= 1 ? modifier->getLayer(n - 1) : &empty;
    if (target && source)
    {
        for (auto record = target->ipr.records.begin(); record != target->ipr.records.end(); ++record)
            if ((record->toothAbsIndex0 == toothA && record->toothAbsIndex1 == toothB) ||
                (record->toothAbsIndex0 == toothB && record->toothAbsIndex1 == toothA))
            {
                target->ipr.records.erase(record);
                break;
            }
        reapplyLayerReductions(archUp(arch), wizard->workingSetups[arch], *segmentation, *source, *target, n);
    }
    const unsigned shownArch = arch;
    endIprMode();
    wizard->activateLayer(modifier->currentLayer, shownArch);
}
