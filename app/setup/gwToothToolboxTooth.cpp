// The tooth toolbox's work on the chosen tooth: the panel's refresh, the movement and maximum-movement
// boxes, reset, extraction and the report export of the step's working set-ups.
#include "app/setup/gwToothToolbox.h"

#include "app/setup/gwWizardContainerTeethPosition.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/treeview.h"
#include "engine/system/inputEvent.h"
#include "engine/system/thread.h"
#include "platform/messageBox.h"

#include <set>
#include <string>

using namespace RIR;
using MESH::EDITING::MANIPULATOR::globalManipulatorState;

namespace
{
const unsigned TEXT_IPR = 598;
// Reductions are shown to a hundredth of a micrometre.
const int REDUCTION_DECIMALS = 4;
enum EXPORT_ENTRY : int
{
    EXPORT_PDF = 0,
    EXPORT_XLS = 1,
};
} // namespace

// ---------------------------------------------------------------- the tooth and its layer

vsLayerDescriptor* gwToothToolbox::currentLayer(unsigned arch) const
{
    virtualSetupModifier* modifier =
        wizard && arch < gwWizardContainerTeethPosition::ARCHES ? wizard->archModifiers[arch].get() : nullptr;
    return modifier ? modifier->getLayer(modifier->currentLayer) : nullptr;
}

bool gwToothToolbox::isBusy() const
{
    return application && application->stateManager && application->stateManager->busy.cV();
}

void gwToothToolbox::tell(unsigned text) const
{
    if (application)
        application->postMessageBox(text, PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
}

objPositionData* gwToothToolbox::editedTooth(const gSetValue* box, std::size_t& position, unsigned& arch,
                                             unsigned& tooth) const
{
    // A box written by the refresh, or by other code while the box is off, moves nothing.
    if (!box || isBusy() || !box->enabled.cV() || refreshing || !wizard || !getSelectedTooth(position, arch, tooth))
        return nullptr;
    std::set<objPositionData*> selected;
    wizard->getSelectedModels(selected);
    if (selected.size() != 1 || arch >= wizard->getGroupCount() || position >= wizard->getModelsCount(arch))
        return nullptr;
    return wizard->positionRecord(position, arch);
}

// ---------------------------------------------------------------- refresh

void gwToothToolbox::showMotion(const objPositionData& record)
{
    float values[2][3] = {};
    record.placement.getCurrentEulerTransform(MESH::EDITING::MANIPULATOR::EULER_XYZ, values[0][0], values[0][1],
                                              values[0][2], values[1][0], values[1][1], values[1][2], true, true);
    for (unsigned i = 0; i < MOVEMENT_BOXES; ++i)
        movementBoxes[i].setValue(shownValue(values[i / 3][i % 3]), true);
    maxMovementBox.setValue(record.maxDistance, true);
}

void gwToothToolbox::showReductions(const vsLayerDescriptor& layer, unsigned arch, unsigned tooth)
{
    const unsigned long numeration =
        application && application->settings ? application->settings->CrownNumeration.cV() : 0ul;
    const std::wstring heading = application ? application->getTranslation(TEXT_IPR) : std::wstring();
    bool first = true;
    for (const iprRecord& record : layer.ipr.records)
    {
        if (record.toothAbsIndex0 != tooth && record.toothAbsIndex1 != tooth)
            continue;
        const unsigned other = record.toothAbsIndex0 == tooth ? record.toothAbsIndex1 : record.toothAbsIndex0;
        // The first reduction has its row; every later one shares the second.
        valueRow& row = iprRows[first ? 0 : 1];
        first = false;
        row.caption->setCaption(heading + L" " + std::to_wstring(workSheet::getCrownNumber(arch, numeration, tooth)) +
                                    L" - " + std::to_wstring(workSheet::getCrownNumber(arch, numeration, other)),
                                true);
        row.value->setCaption(gSetValue::roundedText(record.thickness, REDUCTION_DECIMALS), true);
    }
}

void gwToothToolbox::refresh(const SYSTEM::INPUT::inputEvent*)
{
    if (!toolbox || !wizard || isBusy() || refreshing)
        return;
    refreshing = true;
    std::size_t position = 0;
    unsigned arch = 0, tooth = 0;
    const bool chosen = getSelectedTooth(position, arch, tooth);
    const std::wstring heading = application ? application->getTranslation(TEXT_IPR) : std::wstring();
    for (valueRow& row : iprRows)
    {
        row.caption->setCaption(heading, true);
        row.value->setCaption(std::wstring(L"0"), true);
    }
    if (!chosen)
    {
        for (gSetValue& box : movementBoxes)
            box.setValue(0.0f, true);
        maxMovementBox.setValue(MAX_MOVEMENT_START, true);
        // Several models on the gizmo show no tooth in the list; they stay selected.
        std::set<objPositionData*> selected;
        wizard->getSelectedModels(selected);
        if (selected.size() <= 1)
            wizard->deselectAll();
        collisionRow.value->setCaption(std::wstring(L"0"), true);
    }
    else if (arch >= wizard->getGroupCount() || position >= wizard->getModelsCount(arch))
        teethCombo->setItemSelect(0, true);
    else if (objPositionData* record = wizard->positionRecord(position, arch))
    {
        showMotion(*record);
        collisionRow.value->setCaption(gSetValue::roundedText(record->intersectionDepth, movementBoxes[0].decimals.cV()),
                                       true);
        if (const vsLayerDescriptor* layer = currentLayer(arch))
            showReductions(*layer, arch, tooth);
        // The tooth alone on the gizmo; a tooth already there alone stays as it is (connecting it again
        // would mark it moved for the collision map).
        std::set<objPositionData*> selected;
        wizard->getSelectedModels(selected);
        if (selected.size() != 1 || *selected.begin() != record)
        {
            wizard->deselectAll();
            wizard->connectToManipulator(unsigned(position), arch, false);
        }
    }
    markRulesDirty();
    refreshing = false;
}

// ---------------------------------------------------------------- the boxes

void gwToothToolbox::onMovementValueChanged(void* changed)
{
    auto* box = static_cast<gSetValue*>(changed);
    std::size_t position = 0;
    unsigned arch = 0, tooth = 0;
    objPositionData* record = editedTooth(box, position, arch, tooth);
    const std::ptrdiff_t axis = box - movementBoxes.data();
    if (!record || axis < 0 || axis >= std::ptrdiff_t(MOVEMENT_BOXES))
        return;
    const float delta = shownValue(box->getValue()) - shownValue(box->getPrevValue());
    if (delta == 0.0f)
        return;
    // The motion re-anchored on the tooth's own frame where it stands, then turned or moved along it.
    globalManipulatorState moved = record->placement;
    globalManipulatorState origin = record->localOrigoState;
    origin.referenceShape = origin.manipShape;
    moved.setNewLocalOrigoState(origin);
    switch (axis)
    {
    case 0:
        moved.rotateAboutXLocalAxis(delta, true);
        break;
    case 1:
        moved.rotateAboutYLocalAxis(delta, true);
        break;
    case 2:
        moved.rotateAboutZLocalAxis(delta, true);
        break;
    case 3:
        moved.translateWrtXLocalAxis(delta);
        break;
    case 4:
        moved.translateWrtYLocalAxis(delta);
        break;
    default:
        moved.translateWrtZLocalAxis(delta);
        break;
    }
    record->placement = moved;
    wizard->workDoneDelegate();
    wizard->getManipulator().updateManipulatorMatrixFromObj();
}

void gwToothToolbox::onMaxMovementChanged(void* changed)
{
    auto* box = static_cast<gSetValue*>(changed);
    std::size_t position = 0;
    unsigned arch = 0, tooth = 0;
    objPositionData* record = editedTooth(box, position, arch, tooth);
    if (!record || tooth >= virtualSetupDescriptor::TOOTH_COUNT)
        return;
    record->maxDistance = box->getValue();
    wizard->workingSetups[arch].toothMaxMovement[tooth].setValue(box->getValue());
    record->userFlags.setFlag(objPositionData::PLACEMENT_CHANGED);
    winMainInterface* main = application ? application->getWinMainInterface() : nullptr;
    if (main && main->toolboxColorRamp)
        main->toolboxColorRamp->needsUpdate.setValue(true);
    wizard->workDoneDelegate();
    wizard->getManipulator().updateManipulatorMatrixFromObj();
    const int entry = teethCombo->getItemSelect();
    teethCombo->setItemSelect(0, true);
    teethCombo->setItemSelect(entry, true);
}

// ---------------------------------------------------------------- reset and extraction

void gwToothToolbox::onResetTooth(const SYSTEM::INPUT::inputEvent*)
{
    std::size_t position = 0;
    unsigned arch = 0, tooth = 0;
    if (!wizard || !getSelectedTooth(position, arch, tooth))
        return tell(TEXT_NO_TOOTH);
    wizard->resetEditableTooth(unsigned(position), arch);
}

void gwToothToolbox::onToggleExtraction(const SYSTEM::INPUT::inputEvent*)
{
    std::size_t position = 0;
    unsigned arch = 0, tooth = 0;
    if (!wizard || !getSelectedTooth(position, arch, tooth))
        return tell(TEXT_NO_TOOTH);
    if (wizard->toggleToothExtraction(unsigned(position), arch))
        markRulesDirty();
}

// ---------------------------------------------------------------- the report

void gwToothToolbox::onExportReport(const SYSTEM::INPUT::inputEvent*)
{
    if (!wizard || !exportGroup)
        return;
    wizard->deselectAll();
    // Each arch's last layer shown: the moved teeth are stored in the layer they leave.
    for (unsigned arch = 0; arch < gwWizardContainerTeethPosition::ARCHES; ++arch)
    {
        GUI::treeview* view = wizard->tree.treeviews[arch];
        const GUI::item* root = wizard->tree.rootItems[arch];
        if (!view || !root)
            continue;
        view->deSelectAll();
        const unsigned count = root->getItemCount();
        if (GUI::item* last = count > 0 ? wizard->tree.layerEntry(arch, count - 1) : nullptr)
            view->setItemSelect(last);
    }
    const int entry = exportGroup->getItemSelect();
    if (entry != EXPORT_PDF && entry != EXPORT_XLS)
        return;
    wizard->startWorker(entry == EXPORT_PDF ? SYSTEM::makeSharedDelegate<&gwToothToolbox::stepPdfJob>(this)
                                            : SYSTEM::makeSharedDelegate<&gwToothToolbox::stepXlsJob>(this));
    if (wizard->workThread)
        wizard->workThread->resume();
}

void gwToothToolbox::stepPdfJob()
{
    runStepReportJob(&gwToothToolbox::exportSetupPdf);
}

void gwToothToolbox::stepXlsJob()
{
    runStepReportJob(&gwToothToolbox::exportSetupXls);
}

void gwToothToolbox::runStepReportJob(reportExport report)
{
    if (wizard)
        (this->*report)(wizard->workingSetups[0], wizard->workingSetups[1]);
    if (applicationStateManagerInterface* states = application ? application->stateManager : nullptr)
    {
        states->progress.setValue(100.0f);
        states->setBusy(false);
    }
}
