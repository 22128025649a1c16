#include "app/shell/gwLoadOrthoModels.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/shell/win1.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/separator.h"
#include "engine/gui/treeview.h"
#include "engine/gui/widgetgroup.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"
#include "platform/threads.h"

using namespace RIR;
using GUI::layout;
using MESH::EDITING::editMeshNode;

namespace
{

const float ROW_HEIGHT = 32.0f;
const int ICON_SIZE = 32;
// The base's texts in its order: nothing loaded, slot 0 required, slots 0 and 1 required, one file in
// two slots, the Open and Remove tooltips, the three slot titles, Next, Cancel, Prev.
const unsigned BASE_TEXTS[] = {34, 34, 34, 35, 33, 225, 106, 107, 107, 1, 2, 0};

editMeshNode* archWithFaces(modelSet* set, unsigned arch)
{
    editMeshNode* node = set ? set->getMesh(arch, true) : nullptr;
    return node && node->fn() > 0 ? node : nullptr;
}

} // namespace

gwLoadOrthoModels::gwLoadOrthoModels(SYSTEM::winBase* parent) : gwLoadModels(parent, OPTIONS, NEXT_STATE) {}

gwLoadOrthoModels::~gwLoadOrthoModels()
{
    rowHandlers.clear();
    waitForLoadJob();
    delete jobThread;
}

orthoWorkSheet* gwLoadOrthoModels::openCase() const
{
    return openOrthoCase(appInterface);
}

win1* gwLoadOrthoModels::mainWindow() const
{
    return appInterface ? dynamic_cast<win1*>(appInterface->getWinMainInterface()) : nullptr;
}

bool gwLoadOrthoModels::makeRow(unsigned arch)
{
    GUI::guiController* gui = GUI::window::getGuiController();
    applicationStateManagerInterface* states = appInterface ? appInterface->stateManager : nullptr;
    GUI::item* scan = gui->addItem();
    GUI::item* openCase = gui->addItem();
    GUI::separator* between = gui->addSeparator();
    GUI::widgetgroup* row = gui->addWidgetgroup();
    if (!scan || !openCase || !between || !row)
        return false;
    for (const auto& [button, icon] : {std::pair{scan, "RES_SCAN_PLAY32"}, std::pair{openCase, "RES_ORTHO_OPEN"}})
    {
        button->setCaption(std::wstring(), false);
        button->setItemIcon(std::string(icon));
        button->setItemSizeIcon(ICON_SIZE);
        if (states && states->idleEngine)
            button->enabled.connect(states->idleEngine, true);
    }
    row->getMargin() = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    row->setOrientation(GUI::widgetgroup::HORIZONTAL);
    row->setShadow(GUI::WIDGET_SHADOW(3));
    row->setHeight(ROW_HEIGHT);
    row->setAutoResizeWidget(false);
    row->addWidget(scan);
    row->addWidget(between);
    row->addWidget(openCase);
    row->autosize();
    scanItems[arch] = scan;
    openCaseItems[arch] = openCase;
    rowSeparators[arch] = between;
    rowGroups[arch] = row;
    return true;
}

bool gwLoadOrthoModels::widgetsInit()
{
    GUI::guiController* gui = GUI::window::getGuiController();
    if (!gui)
        return false;
    for (unsigned arch = 0; arch < ARCH_SLOTS; ++arch)
        if (!makeRow(arch))
            return false;
    // Gingiva, wax-ups, stumps and the other scanner objects are no arch scans.
    for (lmTree& tree : trees)
    {
        tree.showArch.setValue(true);
        for (SYSTEM::field<bool>* other : {&tree.showGingiva, &tree.showWaxup, &tree.showStump, &tree.showAntagonists,
                                           &tree.showCustom, &tree.showRangeMap, &tree.showRangeMapPart,
                                           &tree.showScanBody})
            other->setValue(false);
    }
    sheet = openCase();
    if (!gwLoadModels::widgetsInit())
        return false;
    for (unsigned arch = 0; arch < ARCH_SLOTS; ++arch)
    {
        rowGroups[arch]->connect(slotPanels[arch], true);
        rowGroups[arch]->layout.place(layout::HA_CENTER, 0.0f, layout::VA_TOP, 0.0f);
        rowHandlers.bind<&gwLoadOrthoModels::onOpenCaseFile>(openCaseItems[arch], SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK,
                                                             this);
        rowHandlers.bind<&gwLoadOrthoModels::onScanItem>(scanItems[arch], SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    }
    nextDelegate = SYSTEM::makeSharedDelegate<&gwLoadOrthoModels::startLoadJob>(this);
    setGuiLanguage();
    return true;
}

void gwLoadOrthoModels::setGuiLanguage()
{
    if (appInterface)
    {
        std::wstring* texts[] = {&messageNothingLoaded, &messageSlot0Required, &messageSlots01Required,
                                 &messageSameFile, &toolTipOpen, &toolTipRemove, &slotTitles[0], &slotTitles[1],
                                 &slotTitles[2], &captionNext, &captionCancel, &captionPrev};
        static_assert(sizeof texts / sizeof *texts == sizeof BASE_TEXTS / sizeof *BASE_TEXTS, "one id per text");
        for (std::size_t i = 0; i < sizeof BASE_TEXTS / sizeof *BASE_TEXTS; ++i)
            *texts[i] = appInterface->getTranslation(BASE_TEXTS[i]);
        for (unsigned arch = 0; arch < ARCH_SLOTS; ++arch)
            if (scanItems[arch] && openCaseItems[arch])
            {
                scanItems[arch]->setToolTip(appInterface->getTranslation(TEXT_SCANNER));
                openCaseItems[arch]->setToolTip(appInterface->getTranslation(TEXT_OPEN_CASE));
            }
    }
    gwLoadModels::setGuiLanguage();
}

bool gwLoadOrthoModels::scannerInstalled()
{
    std::string ignored;
    return appInterface && appInterface->getApplicationPathFromRegistryOfNembra(ignored);
}

void gwLoadOrthoModels::show()
{
    GUI::window::visible.setValue(true);
    sheet = openCase();
    const bool installed = scannerInstalled();
    for (unsigned arch = 0; arch < ARCH_SLOTS; ++arch)
    {
        if (!rowGroups[arch])
            continue;
        scanItems[arch]->visible.setValue(installed);
        rowSeparators[arch]->visible.setValue(installed);
        rowGroups[arch]->autosize();
    }
    updateTree();
}

void gwLoadOrthoModels::onNew()
{
    gwLoadModels::onNew();
    caseFile.clear();
    // The job ends in the work state, whose screen resets this step on the job's own thread: that
    // thread is not waited for by itself, and its object goes with the next job or this step.
    if (jobThread && jobThread->getIdThread() == PLATFORM::getCurrentThreadId())
        return;
    waitForLoadJob();
    delete jobThread;
    jobThread = nullptr;
}

void gwLoadOrthoModels::resize(int, int)
{
    gwLoadModels::resize(int(getWidth()), int(getHeight()));
}

void gwLoadOrthoModels::modelChange()
{
    caseFile.clear();
}

void gwLoadOrthoModels::onScanItem(const SYSTEM::INPUT::inputEvent*)
{
    launchScannerProgram();
}

void gwLoadOrthoModels::onOpenCaseFile(const SYSTEM::INPUT::inputEvent*)
{
    orthoWorkSheet chosen;
    chosen.setParentHwnd(getParentHwnd());
    chosen.setApplication(appInterface);
    std::string path;
    chosen.openCaseDialog(path, LOAD_MODELS_STATE);
    modelSet* set = chosen.getCurrentModelSet();
    editMeshNode* upper = archWithFaces(set, 0);
    editMeshNode* lower = archWithFaces(set, 1);
    if (path.empty() || !upper || !lower || !previews[0] || !previews[1])
    {
        caseFile.clear();
        return;
    }
    previews[0]->loadEditMeshNodeModel(upper);
    if (trees[0].treeView)
        trees[0].treeView->deSelectAll();
    if (trees[1].treeView)
        trees[1].treeView->deSelectAll();
    previews[1]->loadEditMeshNodeModel(lower);
    // Last: dropping the trees' selections counts as a change of the slots.
    caseFile = path;
}

void gwLoadOrthoModels::waitForLoadJob() const
{
    if (jobThread && jobThread->isCreate() && !jobThread->isSuspend())
        PLATFORM::waitForSingleObject(jobThread->getHandleThread(), PLATFORM::INFINITE);
}

bool gwLoadOrthoModels::loadJobRunning() const
{
    return jobThread && jobThread->isCreate() && !jobThread->isSuspend() &&
           PLATFORM::waitForSingleObject(jobThread->getHandleThread(), 0) != PLATFORM::WAIT_OBJECT_0;
}

void gwLoadOrthoModels::startLoadJob()
{
    waitForLoadJob();
    delete jobThread;
    jobThread = new SYSTEM::thread(SYSTEM::makeSharedDelegate<&gwLoadOrthoModels::loadCaseFileJob>(this), true);
    applicationStateManagerInterface* states = appInterface ? appInterface->stateManager : nullptr;
    if (states)
        states->setBusy(true);
    if (!jobThread->resume() && states)
        // No worker could be started: nothing would clear the flag.
        states->setBusy(false);
}
