#include "app/setup/gwWizardContainerClearAlignerViewer.h"

#include "app/documents/exportFiles.h"
#include "app/documents/exportNames.h"
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gSetup.h"
#include "app/setup/winExportSetup.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/textEncoding.h"
#include "engine/system/winBase.h"
#include "platform/messageBox.h"

namespace
{

const unsigned TEXT_CHOOSE_FOLDER = 9;
const unsigned TEXT_WRITTEN = 10;
const unsigned TEXT_ALIGNER = 383;
const char* const descriptor = "gwWizardContainerClearAlignerViewer.zui";
// The sliders' value type: an integer value in a range.
const RIR::GUI::WIDGET_VALUE_TYPE INTEGER_VALUE = static_cast<RIR::GUI::WIDGET_VALUE_TYPE>(1);

} // namespace

bool gwCAView::widgetsInit()
{
    if (!gwAppWindowInterface::widgetsInit())
        return false;
    setGuiLanguage();
    return true;
}

bool gwWizardContainerClearAlignerViewer::playEnabled(unsigned long currentState, bool busy, int loopPlay)
{
    return currentState == TOOL_STATE && (!busy || loopPlay != LOOP_STOPPED);
}

gwWizardContainerClearAlignerViewer::gwWizardContainerClearAlignerViewer(RIR::SYSTEM::winBase* window,
                                                                         RIR::CAM::trackballNode* trackball)
    : gwToolContainer(window, "gwWizardContainerClearAlignerViewer_", trackball, TOOL_STATE, CANCEL_TO_ZERO)
{
}

gwWizardContainerClearAlignerViewer::~gwWizardContainerClearAlignerViewer()
{
    itemHandlers.clear();
    playRule.reset();
}

bool gwWizardContainerClearAlignerViewer::widgetsInit()
{
    if (!loadWidgets())
        return false;
    if (!view)
    {
        view = new gwCAView(static_cast<RIR::GUI::window*>(this), stepTrackball);
        steps.push_back(view);
    }
    if (!gwWizardContainer::widgetsInit())
    {
        // The base deleted the steps it could not hand to the GUI.
        view = nullptr;
        return false;
    }
    using RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
    itemHandlers.bind<&gwWizardContainerClearAlignerViewer::onExport>(exportItem, EVENT_MOUSE_LEFT_CLICK, this);
    itemHandlers.bind<&gwWizardContainerClearAlignerViewer::toggleLoopPlay>(playItem, EVENT_MOUSE_LEFT_CLICK, this);
    bindRules();
    commonSetUp();
    return true;
}

bool gwWizardContainerClearAlignerViewer::loadWidgets()
{
    RIR::GUI::guiController* gui = getGuiController();
    if (!gui || !gui->openFromResource(descriptor, "zui", static_cast<RIR::GUI::window*>(this), prefix, true))
        return false;
    toolbox = gui->getToolbox(prefix + "gToolbox");
    tree = gui->getTreeview(prefix + "gTree");
    sliders[0] = gui->getSlider(prefix + "gSlider0");
    sliders[1] = gui->getSlider(prefix + "gSlider1");
    playItem = gui->getItem(prefix + "gPlay");
    exportItem = gui->getItem(prefix + "gExport");
    if (!toolbox || !tree || !sliders[0] || !sliders[1] || !playItem || !exportItem)
        return false;
    toolbox->gradient.setValue(45);
    toolbox->visible.connect(&visible, true);
    guiToolbox.assign(1, toolbox);
    return true;
}

void gwWizardContainerClearAlignerViewer::bindRules()
{
    bindRule(RULE_VISIBLE, &visible);
    cancelFollowsIdle();
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    if (!manager)
        return;
    if (manager->idleEngine)
        for (RIR::GUI::widget* w : {static_cast<RIR::GUI::widget*>(tree), static_cast<RIR::GUI::widget*>(exportItem)})
            w->enabled.connect(manager->idleEngine, true);
    playRule.reset(new RIR::SYSTEM::engine<bool>());
    playRule->addEntry("CURRENT_STATE", &manager->currentState);
    playRule->addEntry("BUSY", &manager->busy);
    playRule->addEntry("LOOPPLAY", &loopPlay);
    playRule->computeDelegate =
        RIR::SYSTEM::makeSharedDelegate<&gwWizardContainerClearAlignerViewer::computePlayRule>(this);
    playItem->enabled.connect(playRule.get(), true);
}

void gwWizardContainerClearAlignerViewer::computePlayRule()
{
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    playRule->setValue(manager && playEnabled(manager->currentState.cV(), manager->busy.cV(), loopPlay.cV()));
}

bool gwWizardContainerClearAlignerViewer::update()
{
    if (playRule)
        playRule->cV();
    return gwToolContainer::update();
}

void gwWizardContainerClearAlignerViewer::setGuiLanguage()
{
    gwToolContainer::setGuiLanguage();
    if (!appInterface || !toolbox)
        return;
    toolbox->setCaption(appInterface->getTranslation(TEXT_ALIGNER), true);
    panelLook::autosize(toolbox);
    refreshGui();
}

void gwWizardContainerClearAlignerViewer::show()
{
    gwWizardContainer::show();
    onNew();
    if (view)
        view->show();
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
}

void gwWizardContainerClearAlignerViewer::onNew()
{
    gwToolContainer::onNew();
    if (tree)
        tree->clear();
    orthoWorkSheet* sheet = appInterface ? openOrthoCase(appInterface) : nullptr;
    if (auto* set = sheet ? dynamic_cast<orthoModelSet*>(sheet->getCurrentModelSet()) : nullptr)
        for (setupDescriptor& s : set->setups)
            s.clearAligner.models.dropLoadedModels();
    const float values[2] = {100.0f, 255.0f};
    for (unsigned i = 0; i < 2; ++i)
        if (sliders[i])
        {
            // The value is kept within the range in force when it is set: the range goes first.
            sliders[i]->setValues(INTEGER_VALUE, 0.0f, 0.0f, 255.0f);
            sliders[i]->setValues(INTEGER_VALUE, values[i], 0.0f, 255.0f);
        }
    loopPlay.setValue(LOOP_STOPPED);
    // Prev and Next have nothing to go to.
    for (RIR::GUI::item* i : {prevItem, nextItem})
        if (i)
            i->enabled.setValue(false);
}

void gwWizardContainerClearAlignerViewer::toggleLoopPlay(const RIR::SYSTEM::INPUT::inputEvent*)
{
    const bool start = loopPlay.cV() == LOOP_STOPPED;
    loopPlay.setValue(start ? 0 : LOOP_STOPPED);
    setBusy(start);
    refresh();
}

void gwWizardContainerClearAlignerViewer::onExport(const RIR::SYSTEM::INPUT::inputEvent*)
{
    if (exportSetup)
        (void)startExportAligners(*exportSetup);
}

bool gwWizardContainerClearAlignerViewer::startExportAligners(gSetup& setup)
{
    exportSetup = &setup;
    return setup.startExportJob(
        RIR::SYSTEM::makeSharedDelegate<&gwWizardContainerClearAlignerViewer::exportAlignersJob>(this));
}

void gwWizardContainerClearAlignerViewer::exportAlignersJob()
{
    exportAlignersStl();
    if (exportSetup)
        exportSetup->endExportJob();
}

void gwWizardContainerClearAlignerViewer::exportAlignersStl()
{
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    std::wstring chosen;
    if (!appInterface ||
        !RIR::SYSTEM::winBase::browseFoldersW(main ? main->getHWnd() : nullptr, chosen,
                                              appInterface->getTranslation(TEXT_CHOOSE_FOLDER).c_str()))
        return;
    std::string folder;
    RIR::GUI::convertUnicodeToUtf8(chosen, folder);
    RIR::SYSTEM::callBack* progress = appInterface->stateManager ? &appInterface->stateManager->progress : nullptr;
    if (progress)
        progress->setValue(1.0f);
    // The set-up's model set, whose set-ups the aligner job fills; named as the stage export names it.
    orthoModelSet* set = openOrthoModelSet(appInterface);
    const workSheet* sheet = appInterface->getWorkSheet();
    const std::wstring fileName =
        sheet ? winExportSetup::composeFileName(sheet->getPID(), sheet->getPatientFirstName(),
                                                sheet->getPatientSecondName(), true, false, false)
              : winExportSetup::composeFileName(L"", L"", L"", true, false, false);
    std::wstring message = appInterface->getTranslation(TEXT_WRITTEN);
    std::vector<std::string> notWritten;
    bool written = false;
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        if (arch == 1)
            message += L"\n";
        if (!set || !exportSetup)
            continue;
        modelDataBase& aligners = set->setups[arch].clearAligner.models;
        // Aligners read with the case stay on disk until they are needed.
        aligners.loadModels(appInterface, set->getCasePath(), nullptr, false);
        const std::wstring prefix = exportSetup->archPrefix(fileName, arch);
        const std::size_t count = aligners.modelCount();
        unsigned number = 0;
        for (std::size_t j = 0; j < count; ++j)
        {
            const setupStageRecord* stage = j > 0 ? exportSetup->getStage(arch, j) : nullptr;
            const bool itemStage = stage && stage->kind == gSetup::ITEM_STAGE_KIND;
            const std::wstring name =
                exportSetup->stageFileName(prefix, number, itemStage, appInterface->getTranslation(TEXT_ALIGNER));
            if (!itemStage)
                ++number;
            if (progress)
                progress->incrementOf(98.0f / float(2 * count));
            std::string path;
            if (!EXPORTS::filePath(folder, name + L".stl", path))
                continue;
            const EXPORTS::STL_FILE outcome = EXPORTS::writeStlFile(aligners.getModel(unsigned(j)), path, nullptr);
            if (outcome == EXPORTS::STL_NOT_WRITTEN)
                notWritten.push_back(path);
            if (outcome != EXPORTS::STL_WRITTEN)
                continue;
            std::wstring shown;
            RIR::GUI::convertUtf8ToUnicode(path, shown);
            message += shown + L"\n";
            written = true;
        }
    }
    EXPORTS::postExportNotices(*appInterface, message, written, notWritten);
}
