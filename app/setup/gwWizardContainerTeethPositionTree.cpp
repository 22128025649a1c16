// The teeth-position step's tree worker: the view prepared, each arch made ready on a thread of its own,
// the tooth list, the limits and the position tree; and storing the set-up.
#include "app/setup/gwWizardContainerTeethPosition.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/segmentation/toothRoots.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/guiMutex.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxPlane.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/thread.h"
#include "engine/system/timer.h"
#include "platform/events.h"
#include "platform/kernelObjects.h"
#include "platform/messageBox.h"

#include <array>
#include <iostream>

using namespace RIR;

namespace
{
// The clean-up of the gum and of the rooted teeth before they are shown.
void cleanUp(MESH::EDITING::editMeshNode* node)
{
    if (node && node->fn() > 0)
        modelSet::applyALotOfFilter(node, 4294967295u, true, false, 40, 80, 8, 1000, 5, nullptr);
}

// The direction the teeth of an arch grow in, which the reductions' planes are turned by.
MATH::point3<float> archDirection(unsigned arch)
{
    return MATH::point3<float>(0.0f, arch == 0 ? 1.0f : -1.0f, 0.0f);
}

CORE::color gumColour(const applicationInterface* app)
{
    return app && app->settings ? app->settings->FaceMaterialGengiva.frontAmbient.cV() : CORE::color();
}
} // namespace

void gwWizardContainerTeethPosition::setProgress(float percent)
{
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->progress.setValue(percent);
}

void gwWizardContainerTeethPosition::addProgress(float percent)
{
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->progress.incrementOf(percent);
}

void gwWizardContainerTeethPosition::underWorkMutex(const std::function<void()>& f)
{
    workMutex.wait(0xFFFFFFFFul);
    f();
    workMutex.release();
}

void gwWizardContainerTeethPosition::buildTree()
{
    setProgress(1.0f);
    SYSTEM::timer stopwatch;
    stopwatch.start();
    workSheet* sheet = caseSheet();
    MATH::axisAlignedBox3<float> box;
    if (modelSet* scans = sheet ? sheet->getModelSet(0) : nullptr)
        for (unsigned arch = 0; arch < ARCHES; ++arch)
            scans->computedBoundingBoxRef(arch, box);
    underGuiMutex(getGuiController(), [&] { prepareTreeView(box); });
    if (sheet)
        underGuiMutex(getGuiController(), [&] { sheet->showModelMode.setValue(workSheet::CROWN_SET_BOTH); });
    setProgress(5.0f);
    archMatrices.clear();
    runArchJobs();
    setProgress(96.0f);
    fillToothChooser();
    clampMaxMovements();

    stopwatch.start();
    underGuiMutex(getGuiController(),
                  [this]
                  {
                      applyOpenMouth();
                      tree.build(archModifiers[0].get(), archModifiers[1].get());
                  });
    std::cout << "buildTree in " << stopwatch.elapsed() << std::endl;
    setProgress(98.0f);
    underGuiMutex(getGuiController(),
                  [this]
                  {
                      getUndoStack().clear();
                      workDoneDelegate();
                  });
    setProgress(99.0f);
    setBusy(false);
    underGuiMutex(getGuiController(),
                  [this]
                  {
                      if (toothToolbox.teethCombo)
                          toothToolbox.teethCombo->setItemSelect(0, true);
                  });
    setProgress(100.0f);
    underGuiMutex(getGuiController(), [this] { working.setValue(false); });
    std::cout << "END" << std::endl;
}

void gwWizardContainerTeethPosition::prepareTreeView(const MATH::axisAlignedBox3<float>& box)
{
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (main && main->toolboxColorRamp)
    {
        CORE::color colour = gumColour(appInterface);
        colour.a = 0;
        main->toolboxColorRamp->baseColor.setValue(colour);
    }
    if (main && main->toolboxPlane)
    {
        main->toolboxPlane->set(box, MATH::point3<float>(0.0f, 1.0f, 0.0f));
        if (main->toolboxPlane->toolbox)
            main->toolboxPlane->toolbox->close();
    }
    if (bracketEditor.toolbox)
        bracketEditor.toolbox->close();
    setProgress(2.0f);
    tree.showAddItems.setValue(true);
    tree.showDeleteItems.setValue(true);
    tree.showExportItems.setValue(false);
    if (main && main->toolboxHelp && appInterface)
    {
        main->toolboxHelp->showPicKey(false);
        main->toolboxHelp->showPicSample(false);
        main->toolboxHelp->setGuiLanguage(140.0f, appInterface->getTranslation(TEXT_HELP_CAPTION),
                                          appInterface->getTranslation(TEXT_HELP_MOVE) + L" " +
                                              appInterface->getTranslation(TEXT_HELP_TEETH),
                                          true);
    }
    setProgress(3.0f);
    toothToolbox.reset();
    ipr.reset();
}

void gwWizardContainerTeethPosition::runArchJobs()
{
    // The arches share the case's data and the editors: the lower arch starts once the upper one has
    // signalled, then both are waited for, one event after the other. An arch whose thread does not
    // start is made ready here.
    auto start = [this](unsigned arch) -> SYSTEM::thread*
    {
        PLATFORM::resetEvent(workEvents[arch]);
        auto* job = new SYSTEM::thread(
            arch == 0 ? SYSTEM::makeSharedDelegate<&gwWizardContainerTeethPosition::showUpperArch>(this)
                      : SYSTEM::makeSharedDelegate<&gwWizardContainerTeethPosition::showLowerArch>(this),
            true);
        if (job->resume())
            return job;
        delete job;
        showDelegate(arch);
        return nullptr;
    };
    SYSTEM::thread* upper = start(0);
    PLATFORM::waitForSingleObject(workEvents[0], PLATFORM::INFINITE);
    SYSTEM::thread* lower = start(1);
    for (PLATFORM::HANDLE event : workEvents)
        PLATFORM::waitForSingleObject(event, PLATFORM::INFINITE);
    // A thread object is deleted only once its job has returned.
    for (SYSTEM::thread* job : {upper, lower})
        if (job)
        {
            PLATFORM::waitForSingleObject(job->getHandleThread(), PLATFORM::INFINITE);
            delete job;
        }
}

void gwWizardContainerTeethPosition::showDelegate(unsigned arch)
{
    PLATFORM::resetEvent(workEvents[arch]);
    orthoModelSet* set = openOrthoModelSet(appInterface);
    virtualSetupModifier* modifier = archModifiers[arch].get();
    if (!set || !modifier || !appInterface)
    {
        PLATFORM::setEvent(workEvents[arch]);
        return;
    }
    SYSTEM::timer stopwatch;
    stopwatch.start();
    setupDescriptor& archData = set->setups[arch];
    toothSegmentationDescriptor& segmentation = archData.segmentation;
    const std::string& folder = set->getCasePath();

    underWorkMutex([&] { segmentation.teeth.loadModels(appInterface, folder, nullptr, false); });
    addProgress(5.0f);
    if (!segmentation.rootedTeeth.hasModels())
        buildToothRoots(*appInterface, segmentation, arch);
    addProgress(5.0f);
    underWorkMutex(
        [&]
        {
            segmentation.gingiva.loadModels(appInterface, folder, nullptr, false);
            cleanUp(segmentation.gingiva.getModel(0));
        });
    addProgress(5.0f);
    underWorkMutex(
        [&]
        {
            segmentation.plugs.loadModels(appInterface, folder, nullptr, false);
            for (unsigned k = 0; k < segmentation.plugs.modelCount(); ++k)
                segmentation.plugs.getModel(k)->setVertexColor(gumColour(appInterface));
        });
    addProgress(5.0f);
    for (unsigned k = 0; k < segmentation.rootedTeeth.modelCount(); ++k)
        cleanUp(segmentation.rootedTeeth.getModel(k));
    addProgress(5.0f);
    std::cout << arch << " - showDelegate() - load data in " << stopwatch.elapsed() << std::endl;

    takeSetupFromSource(arch);
    std::cout << arch << " - showDelegate() - start vsModifier[j]->init() " << std::endl;
    stopwatch.start();
    bool prepared = true;
    underWorkMutex([&] { prepared = modifier->init(); });
    if (!prepared)
        appInterface->postMessageBox(TEXT_GINGIVA_FAILED, PLATFORM::MB_OK | PLATFORM::MB_ICONERROR);
    addProgress(5.0f);
    std::cout << arch << " - showDelegate() - ILE init " << stopwatch.elapsed() << std::endl;

    stopwatch.start();
    underWorkMutex([&] { addArchAuxModel(&modifier->workMesh, arch); });
    addProgress(5.0f);
    std::cout << arch << " - showDelegate() - add aux " << stopwatch.elapsed() << std::endl;
    if (segmentation.isComputed() && !segmentation.toothIds.empty())
    {
        for (unsigned p = 0; p < segmentation.toothIds.size(); ++p)
            underWorkMutex([&] { addArchAuxModel(segmentation.plugs.getModel(p), arch); });
        addProgress(5.0f);
        std::cout << arch << " - showDelegate() - add all models " << stopwatch.elapsed() << std::endl;
    }
    archMatrices.push_back(set->getOpenMouthTransform(arch));
    ipr.reapplyAllLayerReductions(archDirection(arch), workingSetups[arch], segmentation);
    addProgress(5.0f);
    attachmentEditor.rebindLayerAttachments(*modifier, segmentation, workingSetups[arch]);
    underWorkMutex([&] { bracketEditor.rebindLayerBrackets(*modifier, segmentation, workingSetups[arch]); });
    PLATFORM::setEvent(workEvents[arch]);
}

void gwWizardContainerTeethPosition::takeSetupFromSource(unsigned arch)
{
    orthoModelSet* set = openOrthoModelSet(appInterface);
    if (!set)
        return;
    const virtualSetupDescriptor& stored = set->setups[arch].virtualSetup;
    if (setupSource == SOURCE_CASE && stored.isComputed())
    {
        std::vector<std::string> none;
        stored.copyTo(workingSetups[arch], none);
    }
    else if (setupSource == SOURCE_EMPTY)
        workingSetups[arch].reset();
}

void gwWizardContainerTeethPosition::addArchAuxModel(editMeshNode* mesh, unsigned arch)
{
    if (!mesh)
        return;
    // The drawing loop reads the auxiliary models under the GUI mutex.
    underGuiMutex(getGuiController(),
                  [&]
                  {
                      if (!addAuxModelFromMesh(mesh, appInterface, arch, 0, arch, true))
                          return;
                      auto* added = static_cast<objManipulatorPositionData*>(
                          getAuxModelData(getAuxModelsCount(arch) - 1, arch));
                      added->index = objManipulatorPositionData::NONE;
                      added->group = arch;
                      winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
                      CORE::color colour = gumColour(appInterface);
                      if (main && main->toolboxColorRamp)
                          colour = main->toolboxColorRamp->baseColor.cV();
                      mesh->setVertexColor(colour);
                  });
}

void gwWizardContainerTeethPosition::fillToothChooser()
{
    orthoModelSet* set = openOrthoModelSet(appInterface);
    if (!set || !appInterface)
        return;
    const unsigned long numeration =
        appInterface->settings ? appInterface->settings->CrownNumeration.cV() : 0ul;
    for (unsigned arch = 0; arch < ARCHES; ++arch)
        for (int slot : set->setups[arch].segmentation.toothIds)
        {
            const std::wstring text =
                std::to_wstring(workSheet::getCrownNumber(arch, numeration, unsigned(slot)));
            underGuiMutex(getGuiController(),
                          [&]
                          {
                              if (toothToolbox.teethCombo)
                                  toothToolbox.teethCombo->addItem(std::string("RES_TOOTH_1_16"), text, 16,
                                                                   true);
                          });
        }
}

void gwWizardContainerTeethPosition::clampMaxMovements()
{
    const float lowest = gwToothToolbox::MAX_MOVEMENT_MINIMUM;
    const float highest = toothToolbox.maxMovementMaximum();
    for (virtualSetupDescriptor& setup : workingSetups)
        for (SYSTEM::field<float>& limit : setup.toothMaxMovement)
        {
            float v = limit.cV();
            if (v < lowest)
                v = lowest;
            if (v > highest)
                v = highest;
            limit = v;
        }
}

bool gwWizardContainerTeethPosition::storeSetup()
{
    // Deselecting a layer stores the shown teeth in it; the same layers are selected again afterwards.
    std::array<GUI::item*, ARCHES> remembered{};
    for (unsigned arch = 0; arch < ARCHES; ++arch)
        if (GUI::treeview* view = tree.treeviews[arch])
        {
            if (!view->getSelectedItems().empty())
                remembered[arch] = view->getSelectedItems().front();
            view->deSelectAll();
        }
    auto reselect = [&]
    {
        for (unsigned arch = 0; arch < ARCHES; ++arch)
            if (remembered[arch] && tree.treeviews[arch])
                tree.treeviews[arch]->setItemSelect(remembered[arch]);
    };
    std::wstring message;
    if (!checkSetup(message))
    {
        reselect();
        return false;
    }
    workSheet* sheet = caseSheet();
    if (orthoModelSet* set = openOrthoModelSet(appInterface))
    {
        std::vector<std::string> obsolete;
        for (unsigned arch = 0; arch < ARCHES; ++arch)
        {
            int code = virtualSetupDescriptor::NO_LAYER;
            std::uint64_t position = virtualSetupDescriptor::NO_POSITION;
            if (workingSetups[arch].isValid(code, position))
                workingSetups[arch].copyTo(set->setups[arch].virtualSetup, obsolete);
        }
        if (modelSet* first = sheet ? sheet->getModelSet(0) : nullptr)
            first->addFilenameToDeleteAfterSave(obsolete);
    }
    reselect();
    return true;
}
