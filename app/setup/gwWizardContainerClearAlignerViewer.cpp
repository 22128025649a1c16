#include "app/setup/gwWizardContainerClearAlignerViewer.h"

#include "app/documents/exportFiles.h"
#include "app/documents/exportNames.h"
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gSetup.h"
#include "app/setup/setupRendering.h"
#include "app/setup/winExportSetup.h"
#include "common/case/modelSet.h"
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
#include "engine/renderer/transformState.h"
#include "engine/system/textEncoding.h"
#include "engine/system/winBase.h"
#include "platform/messageBox.h"

#include <algorithm>

namespace
{

const unsigned TEXT_CHOOSE_FOLDER = 9;
const unsigned TEXT_WRITTEN = 10;
const unsigned TEXT_ALIGNER = 383;
const char* const descriptor = "gwWizardContainerClearAlignerViewer.zui";
// The sliders' value type: an integer value in a range.
const RIR::GUI::WIDGET_VALUE_TYPE INTEGER_VALUE = static_cast<RIR::GUI::WIDGET_VALUE_TYPE>(1);

// A slider's value as an opacity.
unsigned char opacity(const RIR::GUI::slider* s, unsigned char without)
{
    return s ? static_cast<unsigned char>(std::min(255.0f, std::max(0.0f, s->value.cV()))) : without;
}

} // namespace

bool gwCAView::widgetsInit()
{
    if (!gwAppWindowInterface::widgetsInit())
        return false;
    setGuiLanguage();
    return true;
}

void gwCAView::onLastMileRender()
{
    RIR::RENDERING::renderingContext* context = RIR::GUI::window::getRenderingContext();
    if (owner && context && transformState)
        owner->drawShownStage(context, transformState->world().cV());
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
    treeHandlers.clear();
    playRule.reset();
}

bool gwWizardContainerClearAlignerViewer::widgetsInit()
{
    if (!loadWidgets())
        return false;
    if (!view)
    {
        view = new gwCAView(static_cast<RIR::GUI::window*>(this), stepTrackball, this);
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
    const std::size_t stages = stageCount();
    if (loopPlay.cV() != LOOP_STOPPED && stages > 0 && ++loopFrames >= LOOP_FRAMES)
    {
        loopFrames = 0;
        shownStage.setValue(int((std::size_t(shownStage.cV()) + 1) % stages));
        if (view)
            view->refresh();
    }
    return gwToolContainer::update();
}

modelDataBase* gwWizardContainerClearAlignerViewer::alignerStore(unsigned arch) const
{
    if (alignerStores)
        return alignerStores(arch);
    orthoModelSet* set = arch < 2 ? openOrthoModelSet(appInterface) : nullptr;
    return set ? &set->setups[arch].clearAligner.models : nullptr;
}

std::size_t gwWizardContainerClearAlignerViewer::stageCount() const
{
    std::size_t most = 0;
    for (unsigned a = 0; a < 2; ++a)
    {
        const modelDataBase* store = alignerStore(a);
        most = std::max({most, stageModels[a].size(), store ? store->modelCount() : 0});
    }
    return most;
}

RIR::MESH::EDITING::editMeshNode* gwWizardContainerClearAlignerViewer::stageModel(unsigned arch, std::size_t k) const
{
    return arch < 2 && k < stageModels[arch].size() ? stageModels[arch][k].get() : nullptr;
}

RIR::MESH::EDITING::editMeshNode* gwWizardContainerClearAlignerViewer::aligner(unsigned arch, std::size_t k) const
{
    const modelDataBase* store = alignerStore(arch);
    return store ? store->getModel(unsigned(k)) : nullptr;
}

void gwWizardContainerClearAlignerViewer::drawShownStage(RIR::RENDERING::renderingContext* context,
                                                         const RIR::MATH::matrix4<float>& world)
{
    if (!appInterface || !context || shownStage.cV() < 0)
        return;
    const std::size_t k = std::size_t(shownStage.cV());
    const unsigned char modelAlpha = opacity(sliders[1], 255), alignerAlpha = opacity(sliders[0], 100);
    // The models first, so that the see-through aligners blend over them.
    for (unsigned a = 0; a < 2; ++a)
        if (RIR::MESH::EDITING::editMeshNode* model = stageModel(a, k))
        {
            appInterface->changeMeshRenderingToNormalBlend(model, modelAlpha);
            renderAt(context, model, world, RIR::MATH::matrix4<float>::IDENTITY());
        }
    for (unsigned a = 0; a < 2; ++a)
    {
        RIR::MESH::EDITING::editMeshNode* shell = aligner(a, k);
        if (!shell || shell->fn() == 0)
            continue;
        appInterface->changeMeshRenderingToNormalBlend(shell, alignerAlpha);
        renderAt(context, shell, world, RIR::MATH::matrix4<float>::IDENTITY());
    }
}

void gwWizardContainerClearAlignerViewer::setGuiLanguage()
{
    gwToolContainer::setGuiLanguage();
    if (!appInterface || !toolbox)
        return;
    toolbox->setCaption(appInterface->getTranslation(TEXT_ALIGNER), true);
    treeItems.caption(appInterface);
    panelLook::autosize(toolbox);
    refreshGui();
}

void gwWizardContainerClearAlignerViewer::show()
{
    gwWizardContainer::show();
    onNew();
    for (unsigned a = 0; a < 2 && stageSources; ++a)
        for (const stagePieces& pieces : stageSources(a))
        {
            stageModels[a].emplace_back(new RIR::MESH::EDITING::editMeshNode());
            buildStageMesh(pieces, *stageModels[a].back());
            modelSet::linkToApplication(stageModels[a].back().get(), appInterface);
        }
    if (orthoModelSet* set = alignerStores ? nullptr : openOrthoModelSet(appInterface))
        for (setupDescriptor& s : set->setups)
            s.clearAligner.loadModels(appInterface, set->getCasePath(), nullptr);
    // The aligners the job made in memory are drawn with the application's looks too.
    for (unsigned a = 0; a < 2; ++a)
        if (modelDataBase* store = alignerStore(a))
            for (unsigned k = 0; k < store->modelCount(); ++k)
                modelSet::linkToApplication(store->getModel(k), appInterface);
    std::size_t stages[stageTree::ARCHES];
    for (unsigned a = 0; a < stageTree::ARCHES; ++a)
    {
        const modelDataBase* store = alignerStore(a);
        stages[a] = std::max(stageModels[a].size(), store ? std::size_t(store->modelCount()) : std::size_t(0));
    }
    for (RIR::GUI::item* entry : treeItems.fill(getGuiController(), tree, stages, appInterface))
        treeHandlers.bind<&gwWizardContainerClearAlignerViewer::onStageItemSelected>(
            entry, RIR::SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
    if (view)
        view->show();
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
}

void gwWizardContainerClearAlignerViewer::onNew()
{
    gwToolContainer::onNew();
    treeHandlers.clear();
    treeItems.forget();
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
    shownStage.setValue(0);
    loopFrames = 0;
    for (auto& models : stageModels)
        models.clear();
    // Prev and Next have nothing to go to.
    for (RIR::GUI::item* i : {prevItem, nextItem})
        if (i)
            i->enabled.setValue(false);
}

void gwWizardContainerClearAlignerViewer::onStageItemSelected(const RIR::SYSTEM::INPUT::inputEvent* event)
{
    unsigned arch = 0;
    std::size_t k = 0;
    if (!event || !treeItems.find(event->widget, arch, k))
        return;
    shownStage.setValue(int(k));
    if (view)
        view->refresh();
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
