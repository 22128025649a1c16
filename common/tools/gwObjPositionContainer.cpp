#include "common/tools/gwObjPositionContainer.h"

#include "common/tools/gwObjPosition.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/separator.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"

using namespace RIR;
using MESH::EDITING::MANIPULATOR::globalManipulatorState;
using placementRecord = SYSTEM::undoRedoRecord<gwWizardContainerObjPosition::placements>;

namespace
{
const char* const descriptor = "gwWizardContainerObjPosition.zui";
const GUI::WIDGET_SHADOW raisedShadow = static_cast<GUI::WIDGET_SHADOW>(3);
} // namespace

class gwWizardContainerObjPosition::toolColoring : public objPositionColoring
{
public:
    explicit toolColoring(gwWizardContainerObjPosition& owner) : objPositionColoring(owner), owner(owner) {}
    void postIntersection() override { owner.postIntersection(); }
    void finishIntersection() override { owner.finishIntersection(); }
    GUI::guiControllerInterface* gui() const override { return owner.getGuiController(); }
    void basePostIntersection() { objPositionColoring::postIntersection(); }

private:
    gwWizardContainerObjPosition& owner;
};

gwWizardContainerObjPosition::gwWizardContainerObjPosition(unsigned long toolState, const std::string& name,
                                                           SYSTEM::winBase* window, CAM::trackballNode* trackball,
                                                           unsigned groupCount)
    : gwModelToolContainer(window, name, trackball, static_cast<std::uint32_t>(toolState), groupCount),
      colouring(new toolColoring(*this))
{
    hidden.setValue(false);
}

gwWizardContainerObjPosition::~gwWizardContainerObjPosition()
{
    itemHandlers.clear();
    dropIntersectionThread();
    manipulator.disconnectFromAll();
}

winPlugin::modelData* gwWizardContainerObjPosition::buildModelData(bool external)
{
    return new objPositionData(external);
}

objPositionData* gwWizardContainerObjPosition::positionRecord(std::size_t index, std::size_t group)
{
    if (group >= models.size() || index >= models[group].size())
        return nullptr;
    return dynamic_cast<objPositionData*>(models[group][index]);
}

// ---------------------------------------------------------------- set-up

bool gwWizardContainerObjPosition::widgetsInit()
{
    if (!gwModelToolContainer::widgetsInit())
        return false;
    setUpManipulator();
    if (!loadWidgets())
        return false;
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
    if (gToolboxColorRamp* ramp = colourRamp())
        ramp->addVisibleState(getToolState());
    if (gToolboxHelp* help = helpToolbox())
        help->addVisibleState(getToolState());
    showWizardPanel(true);
    if (prevItem)
        prevItem->enabled.setValue(false);
    using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
    itemHandlers.bind<&gwWizardContainerObjPosition::onReset>(resetItem, EVENT_MOUSE_LEFT_CLICK, this);
    itemHandlers.bind<&gwWizardContainerObjPosition::onUndo>(undoItem, EVENT_MOUSE_LEFT_CLICK, this);
    itemHandlers.bind<&gwWizardContainerObjPosition::onRedo>(redoItem, EVENT_MOUSE_LEFT_CLICK, this);
    itemHandlers.bind<&gwWizardContainerObjPosition::onShowHideManip>(showHideManipItem, EVENT_MOUSE_LEFT_CLICK,
                                                                       this);
    itemHandlers.bind<&gwWizardContainerObjPosition::onSplit>(splitGroup, SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
    setGuiLanguage();
    onNew();
    return widgetsEngineInit();
}

void gwWizardContainerObjPosition::setUpManipulator()
{
    manipulator.clearManipWith();
    manipulator.manipWith(MESH::EDITING::MANIPULATOR::MANIP_LEFT);
    manipulator.onManipulationEnd = SYSTEM::makeSharedDelegate<&gwWizardContainerObjPosition::workDoneDelegate>(this);
    manipulator.enabled.setValue(false);
    manipulator.visible.setValue(false);
    SYSTEM::field<bool>* shown[DISPLAY_FLAGS] = {&manipulator.displayShape,          &manipulator.displayCorners,
                                                 &manipulator.displayScaleArrows,    &manipulator.displayTranslationArrows,
                                                 &manipulator.displayRotationCircles, &manipulator.displayCirclePlanes};
    for (std::size_t i = 0; i < DISPLAY_FLAGS; ++i)
        shown[i]->connect(&gizmoDisplayFlags[i], true);
    manipulator.displayCenterSphere.setValue(false);
    // Sizes in model units: arrow head length and radius, body length and radius; ring radius and thickness.
    manipulator.proportionalDisplay.setValue(false);
    const float arrowSizes[4] = {3.0f, 1.5f, 3.0f, 0.4f};
    for (int i = 0; i < 4; ++i)
        manipulator.translationArrowSizeFactors[i].setValue(arrowSizes[i]);
    manipulator.circleRadiusFactor.setValue(8.0f);
    manipulator.circleThicknessFactor.setValue(0.2f);
    manipulator.MESH::EDITING::MANIPULATOR::manipulator::transform.registerEventOnChangeValue(
        SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
            SYSTEM::delegate1::create<&gwWizardContainerObjPosition::manipulatorChangeMatrixDelegate>(
                this, static_cast<void*>(&manipulator)))));
}

bool gwWizardContainerObjPosition::loadWidgets()
{
    GUI::guiController* gui = getGuiController();
    if (!gui || !gui->openFromResource(descriptor, "zui", static_cast<GUI::window*>(this), prefix, true))
        return false;
    toolbox = gui->getToolbox(prefix + "gWcToolbox");
    commandGroup = gui->getWidgetgroup(prefix + "gWcWidgetgroupCommand");
    resetItem = gui->getItem(prefix + "gReset");
    separator = gui->getSeparator(prefix + "gSeparator");
    splitGroup = gui->getButtongroup(prefix + "gButtongroup");
    const char* const splits[3] = {"gWin1", "gWin2", "gWin4"};
    for (int i = 0; i < 3; ++i)
        splitItems[i] = gui->getItem(prefix + splits[i]);
    showHideManipItem = gui->getItem(prefix + "gShowHideManip");
    undoRedoGroup = gui->getWidgetgroup(prefix + "gWcWidgetgroupUndoRedo");
    undoItem = gui->getItem(prefix + "gUndo");
    redoItem = gui->getItem(prefix + "gRedo");
    if (!toolbox || !commandGroup || !resetItem || !separator || !splitGroup || !splitItems[0] || !splitItems[1] ||
        !splitItems[2] || !showHideManipItem || !undoRedoGroup || !undoItem || !redoItem)
        return false;
    splitGroup->setSkinAsItem(true);
    undoRedoGroup->setShadow(raisedShadow);
    undoRedoGroup->visible.connect(&visible, true);
    if (toolStep)
        undoRedoGroup->connect(toolStep, false);
    undoRedoGroup->gotoInFirstPlane();
    commandGroup->setShadow(raisedShadow);
    toolbox->gradient.setValue(45);
    guiToolbox.assign(1, toolbox);
    refreshGui();
    return true;
}

bool gwWizardContainerObjPosition::widgetsEngineInit()
{
    bindRule(RULE_TOOLS, resetItem ? &resetItem->enabled : nullptr);
    bindRule(RULE_UNDO, undoItem ? &undoItem->enabled : nullptr, &undoStack);
    bindRule(RULE_REDO, redoItem ? &redoItem->enabled : nullptr, &undoStack);
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    if (manager && manager->idleEngine)
        for (GUI::widget* w : {static_cast<GUI::widget*>(showHideManipItem), static_cast<GUI::widget*>(splitGroup)})
            if (w)
                w->enabled.connect(manager->idleEngine, true);
    return true;
}

void gwWizardContainerObjPosition::setGuiLanguage()
{
    gwModelToolContainer::setGuiLanguage();
    if (!appInterface || !toolbox)
        return;
    auto tr = [this](unsigned id) { return appInterface->getTranslation(id); };
    toolbox->setCaption(tr(345), true);
    resetItem->setCaption(tr(7), true);
    resetItem->setToolTip(tr(7));
    const unsigned splitTexts[3] = {391, 390, 389};
    for (int i = 0; i < 3; ++i)
    {
        splitItems[i]->setCaption(tr(splitTexts[i]), true);
        splitItems[i]->setToolTip(tr(splitTexts[i]));
    }
    showHideManipItem->setToolTip(tr(392));
    undoItem->setToolTip(tr(5));
    redoItem->setToolTip(tr(6));
    if (gToolboxColorRamp* ramp = colourRamp())
        ramp->setGuiLanguage();
    if (gToolboxHelp* help = helpToolbox())
        help->setGuiLanguage(64.0f, tr(55), tr(397), true);
    panelLook::autosize(toolbox);
    refreshGui();
}

// ---------------------------------------------------------------- show, new

void gwWizardContainerObjPosition::show()
{
    gwWizardContainer::show();
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
    if (gToolboxHelp* help = helpToolbox())
    {
        help->showPicKey(false);
        help->showPicSample(false);
        help->setGuiLanguage(64.0f, appInterface->getTranslation(55), appInterface->getTranslation(397), true);
    }
    if (toolStep)
        toolStep->show();
    refreshGui();
    if (splitGroup)
        splitGroup->setItemSelect(0, true);
    if (showHideManipItem && showHideManipItem->isSelected())
        onShowHideManip(nullptr);
    if (gToolboxColorRamp* ramp = colourRamp())
        ramp->onNew();
    updateSelection();
}

void gwWizardContainerObjPosition::onNew()
{
    // The records are about to go.
    manipulator.disconnectFromAll();
    gwModelToolContainer::onNew();
    undoStack.clear();
    gToolboxColorRamp* ramp = colourRamp();
    if (ramp)
        ramp->distanceMap.clear();
    if (splitGroup)
        splitGroup->setItemSelect(0, false);
    if (ramp)
        ramp->onNew();
    hidden.setValue(false);
    dropIntersectionThread();
}

void gwWizardContainerObjPosition::dropIntersectionThread()
{
    colouring->deleteWorker();
}

void gwWizardContainerObjPosition::draw()
{
    gToolboxColorRamp* ramp = colourRamp();
    if (ramp && !hidden.cV())
        colouring->onFrame(*ramp, appInterface ? appInterface->stateManager : nullptr);
    setProjection(getProjection());
    sceneController.render();
}

// ---------------------------------------------------------------- colouring

void gwWizardContainerObjPosition::initDistanceComputation()
{
    if (gToolboxColorRamp* ramp = colourRamp())
        colouring->initDistanceComputation(*ramp);
}

void gwWizardContainerObjPosition::findPair(objPositionColoring::pairList& pairs,
                                            objPositionColoring::recordList& changed)
{
    colouring->findPair(pairs, changed);
}

void gwWizardContainerObjPosition::computeCollision()
{
    if (gToolboxColorRamp* ramp = colourRamp())
        colouring->computeCollision(*ramp, appInterface ? appInterface->stateManager : nullptr);
}

void gwWizardContainerObjPosition::delegateIntersection()
{
    colouring->delegateIntersection();
}

void gwWizardContainerObjPosition::postIntersection()
{
    colouring->basePostIntersection();
}

// ---------------------------------------------------------------- hooks

bool gwWizardContainerObjPosition::isGroupEditable(std::uint64_t)
{
    return true;
}

void gwWizardContainerObjPosition::hideAndDisconnectAllToolbox()
{
    gwToolContainer::hideAndDisconnectAllToolbox();
}

bool gwWizardContainerObjPosition::pickSG(const point3&, int, int, unsigned&, unsigned&, point3&, unsigned&,
                                          unsigned&, unsigned&, unsigned long&, void*&)
{
    return false;
}

bool gwWizardContainerObjPosition::pickSG(const point3& eye, int x, int y, unsigned& index, unsigned& group,
                                          point3& hit, unsigned long& kind, void*& userData)
{
    unsigned v0 = 0, v1 = 0, v2 = 0;
    return pickSG(eye, x, y, index, group, hit, v0, v1, v2, kind, userData);
}

gwToolStep* gwWizardContainerObjPosition::makeStep()
{
    auto* step = new gwObjPosition(prefix + "gwObjPosition", static_cast<GUI::window*>(this), stepTrackball, true);
    step->container = this;
    return step;
}

SYSTEM::thread* gwWizardContainerObjPosition::getIntersectionThread() const
{
    return colouring->intersectionThread;
}

gwObjPosition* gwWizardContainerObjPosition::getStep() const
{
    return static_cast<gwObjPosition*>(toolStep);
}

void gwWizardContainerObjPosition::splitStep(int item, const SYSTEM::INPUT::inputEvent* event)
{
    gwObjPosition* step = getStep();
    if (!step)
        return;
    if (item == 1)
        step->onSplit2(event);
    else if (item == 2)
        step->onSplit4(event);
    else
        step->onSplit1(event);
}

void gwWizardContainerObjPosition::showStepManipulator(bool shown)
{
    if (gwObjPosition* step = getStep())
        step->manipulatorShown.setValue(shown);
}

// ---------------------------------------------------------------- selection

bool gwWizardContainerObjPosition::validModel(unsigned index, unsigned group) const
{
    return group < models.size() && index < models[group].size();
}

void gwWizardContainerObjPosition::setPlacementChanged(objPositionData* record)
{
    record->userFlags.setFlag(objPositionData::PLACEMENT_CHANGED);
}

void gwWizardContainerObjPosition::markSelectedChanged()
{
    for (objManipulatorPositionData* r : manipulator.getConnections())
        if (auto* p = dynamic_cast<objPositionData*>(r))
            setPlacementChanged(p);
}

void gwWizardContainerObjPosition::connectToManipulator(unsigned index, unsigned group, bool keepOthers)
{
    objPositionData* record = validModel(index, group) ? positionRecord(index, group) : nullptr;
    if (!record)
        return;
    if (!keepOthers)
        manipulator.disconnectFromAll();
    record->group = group;
    record->index = index;
    manipulator.connectToObj(record);
    markSelectedChanged();
    updateSelection();
}

void gwWizardContainerObjPosition::disconnecFromManipulator(unsigned index, unsigned group)
{
    objPositionData* record = validModel(index, group) ? positionRecord(index, group) : nullptr;
    if (!record)
        return;
    manipulator.disconnectFromObj(record);
    markSelectedChanged();
    updateSelection();
}

void gwWizardContainerObjPosition::getSelectedModels(std::set<objPositionData*>& out) const
{
    for (objManipulatorPositionData* r : manipulator.getConnections())
        if (auto* p = dynamic_cast<objPositionData*>(r))
            out.insert(p);
}

bool gwWizardContainerObjPosition::isModelSelected(objPositionData* record) const
{
    return manipulator.findObj(record);
}

void gwWizardContainerObjPosition::updateSelection()
{
    const bool recorded = undoStack.getUndoSize() != 0;
    for (std::size_t g = 0; g < models.size(); ++g)
        for (std::size_t i = 0; i < models[g].size(); ++i)
        {
            objPositionData* r = positionRecord(i, g);
            if (!r)
                continue;
            r->group = g;
            r->index = i;
            r->selected = manipulator.findObj(r);
            if (recorded)
                r->outOfRange = computeDistanceFromResetPosition(i, g, r->getTra()) > r->maxDistance;
        }
}

float gwWizardContainerObjPosition::computeDistanceFromResetPosition(std::uint64_t index, std::uint64_t group,
                                                                    const matrix4& placement)
{
    const auto* front = dynamic_cast<const placementRecord*>(undoStack.getUndoFront());
    if (!front)
        return 0.0f;
    const placements& start = front->getRecord();
    if (group >= start.size() || index >= start[group].size() || !validModel(index, group))
        return 0.0f;
    editMeshNode* mesh = getModel(index, group);
    const point3 q = mesh ? mesh->computedBoundingBoxRef(false).getCenter() : point3(0.0f, 0.0f, 0.0f);
    const matrix4 reset = start[group][index].getCurrentMatrix();
    return (q * reset - q * placement).norm();
}

// ---------------------------------------------------------------- movements and history

gwWizardContainerObjPosition::placements gwWizardContainerObjPosition::currentPlacements() const
{
    placements out(models.size());
    for (std::size_t g = 0; g < models.size(); ++g)
        for (const modelData* m : models[g])
            out[g].push_back(m->placement);
    return out;
}

void gwWizardContainerObjPosition::workDoneDelegate()
{
    placements now = currentPlacements();
    const auto* top = dynamic_cast<const placementRecord*>(undoStack.top());
    bool changed = false;
    for (std::size_t g = 0; g < now.size(); ++g)
        for (std::size_t i = 0; i < now[g].size(); ++i)
        {
            const placements* before = top ? &top->getRecord() : nullptr;
            const bool differs = !before || g >= before->size() || i >= (*before)[g].size() ||
                                 (*before)[g][i] != now[g][i];
            if (!differs)
                continue;
            changed = true;
            if (objPositionData* r = positionRecord(i, g))
                setPlacementChanged(r);
        }
    if (top && !changed)
        return;
    const SYSTEM::sharedPointer<SYSTEM::delegate> restore =
        SYSTEM::makeSharedDelegate<&gwWizardContainerObjPosition::delegateUndoRedo>(this);
    undoStack.push(new placementRecord(now, restore, restore));
    updateSelection();
    finishMovement();
    distancesDirty();
}

void gwWizardContainerObjPosition::delegateUndoRedo(void* data)
{
    const placements& stored = *static_cast<const placements*>(data);
    for (std::size_t g = 0; g < stored.size() && g < models.size(); ++g)
        for (std::size_t i = 0; i < stored[g].size() && i < models[g].size(); ++i)
        {
            modelData* m = models[g][i];
            if (m->placement != stored[g][i])
                if (objPositionData* r = positionRecord(i, g))
                    setPlacementChanged(r);
            m->placement.referenceShape = stored[g][i].referenceShape;
            m->placement.manipShape = stored[g][i].manipShape;
        }
    manipulator.updateManipulatorMatrixFromObj();
}

void gwWizardContainerObjPosition::manipulatorChangeMatrixDelegate(void* manipulatorObject)
{
    if (!manipulatorObject || matrixChangeGuard.count(manipulatorObject))
        return;
    matrixChangeGuard.insert(manipulatorObject);
    static_cast<objManipulator*>(manipulatorObject)->updateObjMatrixFromManipulator();
    matrixChangeGuard.erase(manipulatorObject);
}

// ---------------------------------------------------------------- commands

bool gwWizardContainerObjPosition::busy() const
{
    return appInterface && appInterface->stateManager && appInterface->stateManager->busy.cV();
}

gToolboxColorRamp* gwWizardContainerObjPosition::colourRamp() const
{
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    return main ? main->toolboxColorRamp : nullptr;
}

gToolboxHelp* gwWizardContainerObjPosition::helpToolbox() const
{
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    return main ? main->toolboxHelp : nullptr;
}

void gwWizardContainerObjPosition::distancesDirty()
{
    if (gToolboxColorRamp* ramp = colourRamp())
        ramp->needsUpdate.setValue(true);
}

void gwWizardContainerObjPosition::onReset(const SYSTEM::INPUT::inputEvent*)
{
    if (!busy())
        onResetPosition();
}

void gwWizardContainerObjPosition::onUndo(const SYSTEM::INPUT::inputEvent*)
{
    moveThroughHistory(true);
}

void gwWizardContainerObjPosition::onRedo(const SYSTEM::INPUT::inputEvent*)
{
    moveThroughHistory(false);
}

void gwWizardContainerObjPosition::moveThroughHistory(bool back)
{
    if (busy())
        return;
    if (back)
        undoStack.undo();
    else
        undoStack.redo();
    finishMovement();
    distancesDirty();
    refresh();
}

void gwWizardContainerObjPosition::onShowHideManip(const SYSTEM::INPUT::inputEvent*)
{
    if (!showHideManipItem)
        return;
    if (showHideManipItem->isSelected())
        showHideManipItem->setItemDeSelect();
    else
        showHideManipItem->setItemSelect();
    const bool shown = showHideManipItem->isSelected();
    showStepManipulator(shown);
    manipulator.visible.setValue(shown);
    manipulator.enabled.setValue(shown);
}

void gwWizardContainerObjPosition::onSplit(const SYSTEM::INPUT::inputEvent* event)
{
    if (splitGroup && !busy())
        splitStep(splitGroup->getItemSelect(), event);
}
