#include "common/tools/gwWizardContainerSection.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/tools/gwSectionMain.h"
#include "common/tools/gwToolModelFiles.h"
#include "engine/gui/item.h"
#include "engine/gui/window.h"

using namespace RIR;
using MESH::POSTPROCESSING::triMesh;

gwWizardContainerSection::gwWizardContainerSection(SYSTEM::winBase* parent, CAM::trackballNode* trackball,
                                                   bool showOverBiteOverJet)
    : gwToolContainer(parent, "gwWizardContainerSection", trackball, TOOL_STATE, CANCEL_TO_ZERO),
      showOverBiteOverJet(showOverBiteOverJet)
{
}

gwWizardContainerSection::~gwWizardContainerSection() = default;

bool gwWizardContainerSection::widgetsInit()
{
    if (!mainPage)
    {
        mainPage = new gwSectionMain(static_cast<GUI::window*>(this), stepTrackball, this);
        steps.push_back(mainPage);
    }
    if (!gwWizardContainer::widgetsInit())
    {
        // The base deleted the steps it could not hand to the GUI.
        mainPage = nullptr;
        return false;
    }
    commonSetUp();
    bindRule(RULE_VISIBLE, &visible);
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    if (nextItem && manager && manager->idleEngine)
        nextItem->enabled.connect(manager->idleEngine, true);
    cancelFollowsIdle();
    return true;
}

void gwWizardContainerSection::setGuiLanguage()
{
    gwWizardContainer::setGuiLanguage();
    refreshGui();
}

void gwWizardContainerSection::show()
{
    gwWizardContainer::show();
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
    if (mainPage)
        mainPage->show();
    refreshGui();
}

void gwWizardContainerSection::onNew()
{
    gwWizardContainer::onNew();
    data.onNew();
    pendingLoad.clear();
    auxPendingLoad.clear();
    models.clear();
    auxModels.clear();
    modelFiles.clear();
    auxFiles.clear();
    modelColors.clear();
}

RENDERING::renderer* gwWizardContainerSection::modelRenderer()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    return context ? context->renderer : nullptr;
}

void gwWizardContainerSection::addModel(MESH::EDITING::editMeshNode* node, const CORE::color& colour)
{
    modelFiles.emplace_back();
    pendingLoad.push_back(false);
    meshPointer mesh(new triMesh(modelRenderer()));
    if (node)
        mesh->importFromMeshInterface(node);
    gwToolModelFiles::prepareReadModel(*mesh, appInterface, false);
    models.push_back(mesh);
    modelColors.push_back(colour);
}

void gwWizardContainerSection::addModel(const std::string& file, const CORE::color& colour)
{
    modelFiles.push_back(file);
    pendingLoad.push_back(true);
    models.push_back(meshPointer(new triMesh(modelRenderer())));
    modelColors.push_back(colour);
}

void gwWizardContainerSection::addAuxModel(const std::string& file)
{
    auxFiles.push_back(file);
    auxPendingLoad.push_back(true);
    auxModels.push_back(meshPointer(new triMesh(modelRenderer())));
}

void gwWizardContainerSection::load()
{
    for (std::size_t i = 0; i < models.size() && i < pendingLoad.size(); ++i)
        if (pendingLoad[i])
        {
            pendingLoad[i] = false;
            models[i]->readPlyFromFile(modelFiles[i], nullptr);
            gwToolModelFiles::prepareReadModel(*models[i], appInterface, false);
        }
    for (std::size_t i = 0; i < auxModels.size() && i < auxPendingLoad.size(); ++i)
        if (auxPendingLoad[i])
        {
            auxPendingLoad[i] = false;
            auxModels[i]->readPlyFromFile(auxFiles[i], nullptr);
            gwToolModelFiles::prepareReadModel(*auxModels[i], appInterface, true);
        }
}

MATH::axisAlignedBox3<float> gwWizardContainerSection::modelsBox(bool withAuxModels) const
{
    MATH::axisAlignedBox3<float> box;
    for (const meshPointer& m : models)
        if (m->vn() != 0)
            box.add(m->computedBoundingBoxRef(false));
    if (withAuxModels)
        for (const meshPointer& m : auxModels)
            if (m->vn() != 0)
                box.add(m->computedBoundingBoxRef(false));
    return box;
}
