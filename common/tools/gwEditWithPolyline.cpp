#include "common/tools/gwEditWithPolyline.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/inputContext.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"

using namespace RIR;
using GUI::layout;
using SYSTEM::INPUT::inputEvent;

namespace
{
const char* const prefix = "gwEditWithPolyline_";
const int shiftKey = 16;
} // namespace

gwEditWithPolyline::gwEditWithPolyline(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwToolStep(parent, trackball, gwWizardContainerEditWithPolyline::TOOL_STATE)
{
}

gwEditWithPolyline::~gwEditWithPolyline()
{
    waitForWorker();
    // The manager's own clear must not reach a tree the GUI may already have destroyed.
    polylines.onFarPoint = SYSTEM::sharedPointer<SYSTEM::delegate>();
    polylines.onPolylinesChanged = SYSTEM::sharedPointer<SYSTEM::delegate>();
    tree = nullptr;
    delete cutThread;
    delete jobThread;
    polylines.highlighted.removeEventOnChangeValue(highlightListener);
    itemHandlers.clear();
    handlers.clear();
}

gwEditWithPolyline::editMeshNode* gwEditWithPolyline::mainModel() const
{
    if (!modelHolder || modelHolder->getGroupCount() == 0 || modelHolder->getModelsCount(0) == 0)
        return nullptr;
    return modelHolder->getModel(0, 0);
}

GUI::widget* gwEditWithPolyline::getToolboxWidget() const
{
    return toolbox;
}

bool gwEditWithPolyline::init()
{
    if (!gwToolStep::init())
        return false;
    polylines.enabled.setValue(true);
    polylines.closed.setValue(true);
    polylines.allowAdd.setValue(true);
    polylines.allowNewPolylines.setValue(true);
    polylines.freehandDrawing.setValue(true);
    polylines.clearManipWith();
    polylines.manipWith(MESH::EDITING::MANIPULATOR::MANIP_SHIFT_LEFT);
    polylines.registerCallbacks(this);
    highlightListener = SYSTEM::makeSharedDelegate<&gwEditWithPolyline::delegateHighlightManipulator>(this);
    polylines.highlighted.registerEventOnChangeValue(highlightListener);
    return true;
}

bool gwEditWithPolyline::widgetsInit()
{
    if (!gwToolStep::widgetsInit())
        return false;
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    const std::string p = prefix;
    if (!gui || !gui->openFromResource("gwEditWithPolyline.zui", "zui", nullptr, p, true))
        return false;
    groupTools = gui->getWidgetgroup(p + "gWidgetgroupTools");
    buttonClear = gui->getItem(p + "gClear");
    buttonUndo = gui->getItem(p + "gUndo");
    buttonRedo = gui->getItem(p + "gRedo");
    toolbox = gui->getToolbox(p + "gToolbox");
    tree = gui->getTreeview(p + "gTree");
    panelAddRemove = gui->getPanel(p + "gPanelAddRemove");
    buttonAdd = gui->getItem(p + "gAdd");
    buttonDel = gui->getItem(p + "gDel");
    if (!groupTools || !buttonClear || !buttonUndo || !buttonRedo || !toolbox || !tree || !panelAddRemove ||
        !buttonAdd || !buttonDel)
        return false;
    addWidget(p + "gWidgetgroupTools");
    groupTools->layout.place(layout::HA_LEFT, 0.0f, layout::VA_TOP, 0.0f);
    groupTools->setShadow(GUI::WIDGET_SHADOW(3));
    groupTools->visible.connect(&visible, true);
    toolbox->visible.connect(&visible, true);
    toolbox->gradient.setValue(45);
    tree->setColorNormal(CORE::color(255, 255, 255, 255));
    tree->setSelectionMode(GUI::treeview::SM_SINGLE);
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (main && main->toolboxHelp)
        main->toolboxHelp->addVisibleState(toolState);
    handlers.bind<&gwEditWithPolyline::onRemove>(buttonDel, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwEditWithPolyline::onCut>(this, SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOUBLE_CLICK, this);
    widgetsEngineInit();
    setGuiLanguage();
    return true;
}

bool gwEditWithPolyline::widgetsEngineInit()
{
    gwToolStep::widgetsEngineInit();
    for (GUI::item* off : {buttonClear, buttonAdd, buttonUndo, buttonRedo})
        off->enabled.setValue(false);
    applicationStateManagerInterface* s = states();
    if (!s)
        return true;
    delEngine.reset(new SYSTEM::engine<bool>());
    delEngine->addEntry("CURRENT_STATE", &s->currentState);
    delEngine->addEntry("BUSY", &s->busy);
    delEngine->addEntry("SECTION_SELECT", &selectedPolyline);
    delEngine->computeDelegate = SYSTEM::makeSharedDelegate<&gwEditWithPolyline::computeEngineDelDelegate>(this);
    buttonDel->enabled.connect(delEngine.get(), true);
    return true;
}

void gwEditWithPolyline::computeEngineDelDelegate()
{
    applicationStateManagerInterface* s = states();
    delEngine->setValue(s && !s->busy.cV() && selectedPolyline.cV() >= 0 && s->currentState.cV() == toolState);
}

void gwEditWithPolyline::addNextEngineParams(SYSTEM::engine<bool>* e)
{
    e->addEntry("gwEditWithPolyline.canNext", &canNext);
}

bool gwEditWithPolyline::evaluateNextEngineParams(SYSTEM::engine<bool>*)
{
    const editMeshNode* node = mainModel();
    return canNext.cV() && node && node->fn() > 0;
}

void gwEditWithPolyline::setGuiLanguage()
{
    if (!groupTools || !appInterface)
        return;
    winMainInterface* main = appInterface->getWinMainInterface();
    if (main && main->toolboxHelp)
        main->toolboxHelp->setGuiLanguage(120.0f, appInterface->getTranslation(275),
                                          appInterface->getTranslation(327) + L" " + appInterface->getTranslation(361),
                                          true);
    // The program's common texts for Clear, Undo and Redo, and the polyline caption.
    buttonClear->setToolTip(appInterface->getTranslation(224));
    buttonUndo->setToolTip(appInterface->getTranslation(5));
    buttonRedo->setToolTip(appInterface->getTranslation(6));
    toolbox->setCaption(appInterface->getTranslation(421), true);
    panelLook::autosize(toolbox);
    groupTools->autosize();
}

void gwEditWithPolyline::preGuishow()
{
    gwAppWindowInterface::show();
    if (applicationStateManagerInterface* s = states())
        s->setBusy(true);
    polylines.enabled.setValue(false);
    underGuiMutex([this] {
        winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
        gToolboxHelp* help = main ? main->toolboxHelp : nullptr;
        guiToolbox.clear();
        if (toolbox)
            guiToolbox.push_back(toolbox);
        if (help && help->toolbox)
        {
            help->toolbox->setShadow(GUI::WS_NO_SHADOW);
            help->toolbox->showButtonMinimized(true);
            help->toolbox->showCaptionBar(true);
            help->showPicKey(true);
            help->showDescription(true);
            help->showPicSample(false);
            guiToolbox.push_back(help->toolbox);
        }
        setGuiLanguage();
    });
}

void gwEditWithPolyline::onNew()
{
    underGuiMutex([this] {
        itemHandlers.clear();
        treeItems.clear();
        if (tree)
            tree->clear();
        canNext.setValue(false);
        selectedPolyline.setValue(-1);
        polylines.set(nullptr);
        polylines.clear();
        polylines.meshes.clear();
    });
}

void gwEditWithPolyline::addTreeItem()
{
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    GUI::item* made = gui ? gui->addItem() : nullptr;
    if (!made)
        return;
    made->setItemIcon(std::string("RES_POLYLINE"));
    made->setCaptionAutosize(appInterface ? appInterface->getTranslation(421) : std::wstring(), false);
    itemHandlers.bind<&gwEditWithPolyline::onSelect>(made, SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
    itemHandlers.bind<&gwEditWithPolyline::onDeSelect>(made, SYSTEM::INPUT::EVENT_ITEM_DESELECT, this);
    tree->attachItem(nullptr, made);
    treeItems.push_back(made);
    tree->deSelectAll();
    tree->setItemSelect(made);
}

void gwEditWithPolyline::synchronizeTreeScheme()
{
    if (!tree)
        return;
    underGuiMutex([this] {
        itemHandlers.clear();
        treeItems.clear();
        tree->clear();
        selectedPolyline.setValue(-1);
        for (std::size_t i = 0; i < polylines.polylineCount(); ++i)
            addTreeItem();
    });
}

void gwEditWithPolyline::onAdd()
{
    if (tree)
        underGuiMutex([this] { addTreeItem(); });
}

void gwEditWithPolyline::onSelect(const inputEvent*)
{
    if (!tree || tree->getSelectedItems().size() != 1)
        return;
    const GUI::item* chosen = tree->getSelectedItems().front();
    for (std::size_t i = 0; i < treeItems.size(); ++i)
        if (treeItems[i] == chosen)
            selectedPolyline.setValue(int(i));
    refresh();
}

void gwEditWithPolyline::onDeSelect(const inputEvent*)
{
    selectedPolyline.setValue(-1);
}

void gwEditWithPolyline::onRemove(const inputEvent*)
{
    const int chosen = selectedPolyline.cV();
    if (chosen >= 0 && std::size_t(chosen) < polylines.polylineCount())
        polylines.deletePolyline(std::size_t(chosen));
}

void gwEditWithPolyline::delegateHighlightManipulator()
{
    if (trackball)
        trackball->enabled.setValue(!polylines.highlighted.cV());
}

bool gwEditWithPolyline::shiftHeld()
{
    SYSTEM::INPUT::inputContext* input = getInputContext();
    return input && input->keys[shiftKey].cV();
}

void gwEditWithPolyline::waitFor(SYSTEM::thread* worker)
{
    if (worker && worker->isCreate() && !worker->isSuspend())
        PLATFORM::waitForSingleObject(worker->getHandleThread(), PLATFORM::INFINITE);
}

void gwEditWithPolyline::waitForWorker()
{
    waitFor(cutThread);
    waitFor(jobThread);
}

void gwEditWithPolyline::startWorker(SYSTEM::thread*& worker, const SYSTEM::sharedPointer<SYSTEM::delegate>& job)
{
    waitFor(worker);
    delete worker;
    worker = new SYSTEM::thread(job, true);
    if (applicationStateManagerInterface* s = states())
        s->setBusy(true);
    polylines.enabled.setValue(false);
    worker->resume();
}

void gwEditWithPolyline::onCut(const inputEvent* event)
{
    editMeshNode* node = mainModel();
    if (!event || busy() || shiftHeld() || !node || node->fn() == 0)
        return;
    MATH::point3<float> hit;
    unsigned face = 0;
    if (!node->getRayIntersect(int(event->x), int(event->y), hit, face) || face >= node->fn())
        return;
    seedVertex = node->getEditMesh().F2V(face, 0);
    startWorker(cutThread, SYSTEM::makeSharedDelegate<&gwEditWithPolyline::delegateCut>(this));
}

void gwEditWithPolyline::onNext(const inputEvent*)
{
    startWorker(jobThread, SYSTEM::makeSharedDelegate<&gwEditWithPolyline::delegateSave>(this));
}

void gwEditWithPolyline::draw()
{
    if (!busy())
        frame(modelsBox());
    gwToolStep::draw();
}

void gwEditWithPolyline::renderTrimLine(RENDERING::renderingContext* context)
{
    polylines.render(context);
}

void gwEditWithPolyline::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!context || busy())
        return;
    if (modelHolder)
        modelHolder->drawData(appInterface, context, transformState);
    renderTrimLine(context);
}

// ---------------------------------------------------------------- the container

gwWizardContainerEditWithPolyline::gwWizardContainerEditWithPolyline(SYSTEM::winBase* parent,
                                                                     CAM::trackballNode* trackball)
    : gwModelToolContainer(parent, "gwWizardContainerEditWithPolyline", trackball, TOOL_STATE, 1,
                           CANCEL_TO_CANCEL_STATE)
{
}

gwToolStep* gwWizardContainerEditWithPolyline::makeStep()
{
    auto* made = new gwEditWithPolyline(static_cast<GUI::window*>(this), stepTrackball);
    made->editContainer = this;
    return made;
}

void gwWizardContainerEditWithPolyline::prepareStepShow()
{
    gwModelToolContainer::prepareStepShow();
    if (gwEditWithPolyline* step = getStep())
        step->preGuishow();
}
