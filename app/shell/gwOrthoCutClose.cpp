#include "app/shell/gwOrthoCutClose.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gSetup.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/pathUtilities.h"
#include "platform/messageBox.h"

using namespace RIR;

namespace
{

// "The file could not be read".
const unsigned TEXT_NOT_READ = 3;
const unsigned long ARCH_UPPER = 0;

} // namespace

gwOrthoCutClose::gwOrthoCutClose(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwCutClose(parent, trackball)
{
}

gSetup* gwOrthoCutClose::setupTools() const
{
    auto* holder = dynamic_cast<gwWizardContainerOrthoCutClose*>(container);
    return holder ? holder->setup : nullptr;
}

orthoWorkSheet* gwOrthoCutClose::sheet() const
{
    return openOrthoCase(appInterface);
}

gwOrthoCutClose::caseView gwOrthoCutClose::readCaseView() const
{
    caseView view;
    orthoWorkSheet* openCase = sheet();
    if (!openCase)
        return view;
    view.showMode = openCase->showModelMode.cV();
    view.currentSet = openCase->currentModelSet.cV();
    gSetup* tools = setupTools();
    if (tools && view.showMode < 2)
    {
        const unsigned arch = unsigned(view.showMode);
        view.layer = tools->getSelectedLayer(arch);
        // A layer that names no stage of the time line has nothing to cut as a stage.
        if (view.layer != -1 && !tools->getStage(arch, std::size_t(view.layer)))
            view.layer = -1;
    }
    return view;
}

std::string gwOrthoCutClose::stagePath(const std::string& name) const
{
    orthoWorkSheet* openCase = sheet();
    modelSet* scans = openCase && openCase->getModelSetCount() > 0 ? openCase->getModelSet(0) : nullptr;
    if (!scans || !SYSTEM::isConfinedName(scans->getCasePath(), name))
        return std::string();
    return SYSTEM::joinPath(scans->getCasePath(), name);
}

void gwOrthoCutClose::show()
{
    const bool upper = readCaseView().showMode == ARCH_UPPER;
    planeNormal = upper ? point3(0.0f, 1.0f, 0.0f) : point3(0.0f, -1.0f, 0.0f);
    planeOrientation =
        upper ? matrix4::IDENTITY() : matrix4::IDENTITY().getRotateDeg(180.0f, 1.0f, 0.0f, 0.0f);
    gwCutClose::show();
    underGuiMutex([&] {
        setView(upper ? CAM_VIEW_MODE(1) : CAM_VIEW_MODE(0), false);
        onResetManipulator(nullptr);
    });
}

// ---------------------------------------------------------------- filling the container

gwOrthoCutClose::editMeshNode* gwOrthoCutClose::addReference(const editMeshNode* node,
                                                             const matrix4& placement)
{
    if (!node || !modelHolder)
        return nullptr;
    const std::size_t before = modelHolder->getAuxModelsCount(0);
    // The holder copies the mesh, so the placement and looks set here leave the case's mesh alone.
    if (!modelHolder->addAuxModelFromMesh(const_cast<editMeshNode*>(node), appInterface, 0, 0, 0, false) ||
        modelHolder->getAuxModelsCount(0) == before)
        return nullptr;
    editMeshNode* added = modelHolder->getAuxModel(before, 0);
    added->transform(placement);
    return added;
}

void gwOrthoCutClose::addStageReferences(const caseView& view, const setupStageRecord& stage)
{
    gSetup* tools = setupTools();
    const unsigned arch = unsigned(view.showMode);
    const std::int32_t layer = stage.layerIndex;
    const CORE::color extractedColor = appInterface && appInterface->settings
                                           ? appInterface->settings->FaceMaterialGengiva.frontAmbient.cV()
                                           : CORE::color(202, 144, 144, 255);
    // Teeth take the stage's matrices in the order they are found, whatever the gaps in their numbers.
    std::size_t found = 0;
    for (unsigned tooth = 0; tooth < setupStageRecord::TOOTH_COUNT; ++tooth)
    {
        bool extracted = false;
        editMeshNode* node = tools->getToothNode(arch, layer, tooth, false, extracted);
        if (!node)
            continue;
        editMeshNode* added = addReference(node, stage.toothMatrices[found++]);
        if (!added || !appInterface)
            continue;
        if (extracted)
        {
            added->setVertexColor(extractedColor);
            appInterface->changeMeshRenderingToToothWithVertexColor(added);
        }
        else
            appInterface->changeMeshRenderingToTooth(added);
    }
    for (const setupPlacedMesh& label : stage.labels)
        if (label.mesh && label.mesh->fn() > 0)
            if (editMeshNode* added = addReference(label.mesh, label.placement))
                if (appInterface)
                    appInterface->changeMeshRenderingToLabel3D(added);
    // Attachments and brackets sit on their tooth as the stage moves it.
    auto addOnTeeth = [&](const std::vector<setupPlacedMesh>* list,
                          void (applicationInterface::*look)(MESH::meshInterface*) const)
    {
        for (std::size_t i = 0; list && i < list->size(); ++i)
        {
            const setupPlacedMesh& item = (*list)[i];
            if (!item.mesh || item.mesh->fn() == 0 || item.toothIndex >= setupStageRecord::TOOTH_COUNT)
                continue;
            if (editMeshNode* added =
                    addReference(item.mesh, item.placement * stage.toothMatrices[item.toothIndex]))
                if (appInterface)
                    (appInterface->*look)(added);
        }
    };
    addOnTeeth(tools->getAttachments(arch, layer), &applicationInterface::changeMeshRenderingToAttachment);
    addOnTeeth(tools->getBrackets(arch, layer), &applicationInterface::changeMeshRenderingToBracket);
}

bool gwOrthoCutClose::prepareModels()
{
    orthoWorkSheet* openCase = sheet();
    auto* holder = dynamic_cast<gwModelToolContainer*>(container);
    if (!openCase || !holder || openCase->getModelSetCount() == 0)
        return false;
    const caseView view = readCaseView();
    if (view.showMode > 1)
        return false;
    const unsigned arch = unsigned(view.showMode);
    const int derived = openCase->getWorkingSetIndex();
    openCase->currentModelSet.setValue(view.currentSet == 0 || derived < 0 ? 0u : unsigned(derived));
    holder->onNew();
    if (view.stageMode())
    {
        const setupStageRecord* stage = setupTools()->getStage(arch, std::size_t(view.layer));
        const std::string path = stagePath(stage->modelFile);
        if (path.empty() || !holder->addModelFromEm2File(path, appInterface, true, 0, 0, 0))
        {
            if (appInterface)
                appInterface->postMessageBox(TEXT_NOT_READ, PLATFORM::MB_OK | PLATFORM::MB_ICONERROR);
            return false;
        }
        // The stage model keeps its own vertex colours.
        if (appInterface)
            appInterface->changeMeshRenderingToToothWithVertexColor(holder->getModel(0, 0));
        addStageReferences(view, *stage);
    }
    else
    {
        editMeshNode* mesh = openCase->getModelSet(0)->getMesh(arch, true);
        if (!mesh || !holder->addModelFromMesh(mesh, appInterface, 0, 0, 0, false))
            return false;
        editMeshNode* added = holder->getModel(0, 0);
        if (appInterface && appInterface->settings)
            added->setVertexColor(appInterface->settings->FaceMaterial.frontAmbient.cV());
        if (appInterface)
            appInterface->changeMeshRenderingToToothWithVertexColor(added);
    }
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(gwWizardContainerCutClose::TOOL_STATE, nullptr);
    return true;
}

// ---------------------------------------------------------------- the container

gwWizardContainerOrthoCutClose::gwWizardContainerOrthoCutClose(SYSTEM::winBase* parent,
                                                               CAM::trackballNode* trackball)
    : gwWizardContainerCutClose(parent, trackball)
{
}

gwToolStep* gwWizardContainerOrthoCutClose::makeStep()
{
    // The step shares the main window's camera.
    return new gwOrthoCutClose(static_cast<GUI::window*>(this), stepTrackball);
}
