#include "app/setup/gSetup.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/segmentation/gwWizardContainerSeparation.h"
#include "app/shell/gwOrthoCutClose.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/system/thread.h"
#include "platform/messageBox.h"
#include "platform/kernelObjects.h"

namespace
{

const unsigned TEXT_LOCAL_ORIGO_QUESTION = 336;
const unsigned TEXT_ONE_ARCH_ONLY = 485;

} // namespace

gSetup::~gSetup()
{
    waitForExportJob();
    delete exportWorker;
}

void gSetup::attach(setupToolset* toolset)
{
    tools = toolset;
    if (tools && appInterface)
        tools->setApplication(appInterface);
}

void gSetup::setApplication(applicationInterface* app)
{
    appInterface = app;
    if (tools)
        tools->setApplication(app);
}

bool gSetup::init(const setupHost& host, RIR::GUI::guiController* gui, RIR::GUI::panel* mainPanel,
                  std::vector<gWinInterface*>& steps, RIR::CAM::trackballNode* trackball, RIR::GUI::tab* tabs)
{
    mainWindow = host;
    if (!cutClose && host.addStep)
    {
        auto* made = new gwWizardContainerOrthoCutClose(host.parent, trackball);
        made->setup = this;
        if (!host.addStep(made))
            return false;
        cutClose = made;
    }
    if (!separation && host.addStep)
    {
        auto* made = new gwWizardContainerSeparation(host.parent, trackball);
        if (!host.addStep(made))
            return false;
        separation = made;
    }
    return !tools || tools->init(gui, mainPanel, steps, trackball, tabs);
}

void gSetup::onNew()
{
    if (tools)
        tools->onNew();
}

void gSetup::setGuiLanguage()
{
    if (tools)
        tools->setGuiLanguage();
}

void gSetup::refreshLayerCombos()
{
    if (tools)
        tools->refreshLayerCombos();
}

int gSetup::getSelectedLayer0() const
{
    return tools ? tools->getSelectedLayer0() : -1;
}

int gSetup::getSelectedLayer1() const
{
    return tools ? tools->getSelectedLayer1() : -1;
}

void gSetup::resizeToolbar()
{
    if (tools)
        tools->resizeToolbar();
}

bool gSetup::storeSetup()
{
    return !tools || tools->storeSetup();
}

bool gSetup::getAnimationArchBoxes(RIR::MATH::axisAlignedBox3<float>& upper,
                                   RIR::MATH::axisAlignedBox3<float>& lower) const
{
    return tools && tools->getAnimationArchBoxes(upper, lower);
}

std::size_t gSetup::getStageCount(unsigned arch) const
{
    return tools ? tools->getStageCount(arch) : 0;
}

const setupStageRecord* gSetup::getStage(unsigned arch, std::size_t index) const
{
    return tools ? tools->getStage(arch, index) : nullptr;
}

const std::vector<setupPlacedMesh>* gSetup::getAttachments(unsigned arch, std::int32_t layer) const
{
    return tools ? tools->getAttachments(arch, layer) : nullptr;
}

const std::vector<setupPlacedMesh>* gSetup::getBrackets(unsigned arch, std::int32_t layer) const
{
    return tools ? tools->getBrackets(arch, layer) : nullptr;
}

RIR::MESH::EDITING::editMeshNode* gSetup::getToothNode(unsigned arch, std::int32_t layer, unsigned tooth,
                                                       bool withRoot, bool& extracted) const
{
    return tools ? tools->getToothNode(arch, layer, tooth, withRoot, extracted) : nullptr;
}

bool gSetup::getLayerGumFile(unsigned arch, std::int32_t layer, std::string& file) const
{
    return tools && tools->getLayerGumFile(arch, layer, file);
}

bool gSetup::getLayerToothMatrices(unsigned arch, std::int32_t layer,
                                   std::array<RIR::MATH::matrix4<float>, setupStageRecord::TOOTH_COUNT>& matrices) const
{
    return tools && tools->getLayerToothMatrices(arch, layer, matrices);
}

void gSetup::onCutAndClose(const RIR::SYSTEM::INPUT::inputEvent*)
{
    orthoWorkSheet* sheet = openOrthoCase(appInterface);
    const modelSet* scans = sheet && sheet->getModelSetCount() > 0 ? sheet->getModelSet(0) : nullptr;
    if (!sheet || !scans || !appInterface)
        return;
    if (!scans->isLocalOrigoDone())
    {
        const unsigned question =
            RIR::PLATFORM::MB_YESNO | RIR::PLATFORM::MB_ICONQUESTION | RIR::PLATFORM::MB_DEFBUTTON2;
        if (appInterface->askMessageBox(TEXT_LOCAL_ORIGO_QUESTION, question) == RIR::PLATFORM::IDYES &&
            mainWindow.startLocalOrigoGuess)
            mainWindow.startLocalOrigoGuess();
        return;
    }
    if (sheet->showModelMode.cV() == workSheet::CROWN_SET_BOTH)
    {
        appInterface->askMessageBox(TEXT_ONE_ARCH_ONLY,
                                    RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION);
        return;
    }
    if (cutClose && cutClose->getStep())
        cutClose->getStep()->prepareModels();
}

void gSetup::startSeparation(unsigned long state)
{
    if (!separation)
        return;
    separation->onNew();
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(state, nullptr);
}

void gSetup::fillLayerComboboxes()
{
    if (tools)
        tools->fillLayerComboboxes();
}

void gSetup::setBusy(bool busy)
{
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->setBusy(busy);
}

bool gSetup::startExportJob(const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& job)
{
    setBusy(true);
    waitForExportJob();
    delete exportWorker;
    exportWorker = new RIR::SYSTEM::thread(job, true);
    if (exportWorker->resume())
        return true;
    setBusy(false);
    return false;
}

void gSetup::endExportJob()
{
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->progress.setValue(100.0f);
    setBusy(false);
}

void gSetup::waitForExportJob()
{
    if (exportWorker && exportWorker->isCreate() && !exportWorker->isSuspend())
        RIR::PLATFORM::waitForSingleObject(exportWorker->getHandleThread(), RIR::PLATFORM::INFINITE);
}
