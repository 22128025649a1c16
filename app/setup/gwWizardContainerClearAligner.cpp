#include "app/setup/gwWizardContainerClearAligner.h"

#include "app/setup/gwTrim.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/guiMutex.h"
#include "common/case/modelSet.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxWorkflow.h"
#include "common/wizard/panelLook.h"
#include "engine/algo/alignerShell.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/system/thread.h"
#include "engine/system/undoRedoStack.h"

using namespace RIR;

namespace
{
const char* const descriptor = "gwWizardContainerClearAligner.zui";
const unsigned TEXT_ALIGNER = 383, TEXT_APPLY_LINE = 384, TEXT_THICKNESS = 385;
// Where a trim line starts: this far from the crowns on the gum, a point this far apart along it.
const float START_OFFSET = 1.0f, START_SPACING = 2.5f;
} // namespace

gwWizardContainerClearAligner::gwWizardContainerClearAligner(SYSTEM::winBase* window, CAM::trackballNode* trackball)
    : gwToolContainer(window, "gwWizardContainerClearAligner_", trackball, TOOL_STATE, CANCEL_TO_ZERO)
{
}

gwWizardContainerClearAligner::~gwWizardContainerClearAligner()
{
    itemHandlers.clear();
    treeHandlers.clear();
    cancelRule.reset();
    waitForWorker();
    if (!trimEditorAlive.expired())
        trimEditor->forgetContainer();
}

bool gwWizardContainerClearAligner::widgetsInit()
{
    if (!loadWidgets())
        return false;
    if (!trimEditor)
    {
        trimEditor = new gwTrimMain(static_cast<GUI::window*>(this), nullptr, this);
        steps.push_back(trimEditor);
    }
    if (!gwWizardContainer::widgetsInit())
    {
        // The base deleted the steps it could not hand to the GUI.
        trimEditor = nullptr;
        return false;
    }
    trimEditorAlive = trimEditor->getAliveToken();
    itemHandlers.bind<&gwWizardContainerClearAligner::onApplyLine>(applyLine, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK,
                                                                    this);
    bindRules();
    commonSetUp();
    return true;
}

bool gwWizardContainerClearAligner::loadWidgets()
{
    GUI::guiController* gui = getGuiController();
    if (!gui || !gui->openFromResource(descriptor, "zui", static_cast<GUI::window*>(this), prefix, true))
        return false;
    toolbox = gui->getToolbox(prefix + "gToolbox");
    tree = gui->getTreeview(prefix + "gTree");
    applyLine = gui->getItem(prefix + "gApplyLine");
    thicknessLabel = gui->getLabel(prefix + "gLabelTickness");
    thicknessBox = gui->getTextedit(prefix + "gTexteditTickness");
    if (!toolbox || !tree || !applyLine || !thicknessLabel || !thicknessBox)
        return false;
    toolbox->gradient.setValue(45);
    toolbox->visible.connect(&visible, true);
    return true;
}

void gwWizardContainerClearAligner::bindRules()
{
    bindRule(RULE_VISIBLE, &visible);
    bindRule(RULE_NEXT, nextItem ? &nextItem->enabled : nullptr);
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    if (manager && cancelItem && trimEditor)
    {
        cancelRule.reset(new SYSTEM::engine<bool>());
        cancelRule->addEntry("BUSY", &manager->busy);
        cancelRule->addEntry("ALIGNERS_RUNNING", &trimEditor->alignersRunning);
        cancelRule->computeDelegate = SYSTEM::makeSharedDelegate<&gwWizardContainerClearAligner::computeCancel>(this);
        cancelItem->enabled.connect(cancelRule.get(), true);
    }
    if (manager && manager->idleEngine)
        for (GUI::widget* w : {static_cast<GUI::widget*>(tree), static_cast<GUI::widget*>(applyLine),
                               static_cast<GUI::widget*>(thicknessBox)})
            w->enabled.connect(manager->idleEngine, true);
}

void gwWizardContainerClearAligner::computeCancel()
{
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    cancelRule->setValue((manager && !manager->busy.cV()) ||
                         (!trimEditorAlive.expired() && trimEditor->alignersRunning.cV()));
}

void gwWizardContainerClearAligner::onCancel(const SYSTEM::INPUT::inputEvent* event)
{
    if (!trimEditorAlive.expired() && trimEditor->alignersRunning.cV())
    {
        trimEditor->requestStop();
        return;
    }
    gwToolContainer::onCancel(event);
}

void gwWizardContainerClearAligner::onApplyLine(const SYSTEM::INPUT::inputEvent* event)
{
    if (trimEditor)
        trimEditor->onApplyTrimLine(event);
}

void gwWizardContainerClearAligner::setGuiLanguage()
{
    gwToolContainer::setGuiLanguage();
    if (!appInterface || !toolbox)
        return;
    toolbox->setCaption(appInterface->getTranslation(TEXT_ALIGNER), true);
    applyLine->setCaption(appInterface->getTranslation(TEXT_APPLY_LINE), true);
    thicknessLabel->setCaption(appInterface->getTranslation(TEXT_THICKNESS), true);
    treeItems.caption(appInterface);
    panelLook::autosize(toolbox);
    refreshGui();
}

void gwWizardContainerClearAligner::show()
{
    gwWizardContainer::show();
    onNew();
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
    if (!stageSources)
        return;
    for (unsigned a = 0; a < ARCHES; ++a)
        pendingStages[a] = stageSources(a);
    startWorker(SYSTEM::makeSharedDelegate<&gwWizardContainerClearAligner::loadStages>(this));
    workThread->resume();
}

void gwWizardContainerClearAligner::loadStages()
{
    GUI::guiControllerInterface* gui = getGuiController();
    for (unsigned a = 0; a < ARCHES; ++a)
        for (const stagePieces& pieces : pendingStages[a])
        {
            std::unique_ptr<MESH::EDITING::editMeshNode> model(new MESH::EDITING::editMeshNode());
            gwTrim::polylineDescriptor line;
            MESH::ALGO::triangleWorkMesh work;
            std::vector<MESH::ALGO::alignerShellRequest::point> points;
            buildStageMesh(pieces, *model);
            model->computeVertexFaceNormalizedNormals(false);
            if (MESH::ALGO::loadGeometryFromMeshInterface(model.get(), &work) &&
                MESH::ALGO::startingTrimLine(work, START_OFFSET, START_SPACING, points))
                for (const auto& p : points)
                {
                    MESH::ALGO::alignerShellRequest::point onModel = p;
                    unsigned face = gwTrim::polylineDescriptor::polylineControlPoint::NO_FACE;
                    float distance = 0.0f;
                    gwTrim::polylineDescriptor::snapToSurface(*model, p, onModel, face, distance);
                    line.controlPoints.emplace_back(onModel, face, 0u);
                }
            line.meshes.push_back(model.get());
            underGuiMutex(gui,
                          [&]
                          {
                              modelSet::linkToApplication(model.get(), appInterface);
                              setups[a].clearAligner.trimLines.push_back(line);
                              setups[a].clearAligner.undoStacks.emplace_back(new SYSTEM::undoRedoStack());
                              stageModels[a].push_back(std::move(model));
                          });
        }
    underGuiMutex(gui,
                  [this]
                  {
                      if (!trimEditorAlive.expired())
                          for (unsigned a = 0; a < ARCHES; ++a)
                              if (gwTrim* page = trimEditor->page(a))
                                  page->selectStage(setups[a].clearAligner.trimLines.empty() ? -1 : 0);
                      fillTree();
                      setBusy(false);
                  });
}

void gwWizardContainerClearAligner::fillTree()
{
    std::size_t stages[ARCHES];
    for (unsigned a = 0; a < ARCHES; ++a)
        stages[a] = setups[a].clearAligner.trimLines.size();
    for (GUI::item* entry : treeItems.fill(getGuiController(), tree, stages, appInterface))
        treeHandlers.bind<&gwWizardContainerClearAligner::onStageItemSelected>(entry, SYSTEM::INPUT::EVENT_ITEM_SELECT,
                                                                                this);
}

void gwWizardContainerClearAligner::onStageItemSelected(const SYSTEM::INPUT::inputEvent* event)
{
    unsigned a = 0;
    std::size_t k = 0;
    if (event && treeItems.find(event->widget, a, k) && !trimEditorAlive.expired())
        if (gwTrim* page = trimEditor->page(a))
        {
            page->selectStage(std::int32_t(k));
            page->refresh();
        }
}

void gwWizardContainerClearAligner::onNew()
{
    // The last job's worker reads the working set-ups until it returns.
    waitForWorker();
    delete workThread;
    workThread = nullptr;
    gwToolContainer::onNew();
    if (trimEditor)
        trimEditor->onNew();
    for (setupDescriptor& s : setups)
        s.reset();
    // The trim lines that lay on them are gone.
    for (auto& models : stageModels)
        models.clear();
    // The tree's items go with it.
    treeHandlers.clear();
    treeItems.forget();
    if (tree)
        tree->clear();
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        if (main->toolboxWorkflow)
            main->toolboxWorkflow->onNew();
}
