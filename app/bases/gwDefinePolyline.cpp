#include "app/bases/gwDefinePolyline.h"

#include "app/bases/gwWizardContainerVB.h"
#include "common/case/modelSet.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/frame/winPlugin.h"
#include "common/wizard/polylinePageTools.h"
#include "engine/editing/modifiers/polylineUndoRedoRecord.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/inputEvent.h"

using namespace RIR;
using MESH::EDITING::MODIFIER::polylineUndoRedoRecord;

namespace
{
const char* const CURRENT_STATE = "CURRENT_STATE";
const char* const BUSY = "BUSY";
} // namespace

std::string gwDefinePolyline::nextInputName(std::int32_t index)
{
    return "gwDefinePolyline.CurrCP" + std::to_string(index);
}

gwDefinePolyline::gwDefinePolyline(SYSTEM::winBase* parent, std::int32_t index)
    : gwAppWindowInterface(parent, nullptr, CAM_MODE_TRACKBALL), index(index),
      owner(dynamic_cast<gwWizardContainerVB*>(parent))
{
}

gwDefinePolyline::~gwDefinePolyline()
{
    forgetContainer();
    modifier.onManipulationEnd.release();
    if (pickedListener)
        modifier.dragStepCount.removeEventOnChangeValue(pickedListener);
    undoStack.clear();
    handlers.clear();
    for (auto& rule : rules)
        rule.reset();
}

void gwDefinePolyline::forgetContainer()
{
    if (!owner)
        return;
    modifier.set(nullptr);
    // The Clear rule reads the outline's current point.
    for (auto& rule : rules)
        rule.reset();
    owner = nullptr;
}

virtualBaseData* gwDefinePolyline::data() const
{
    gwWizardContainerVB* vb = container();
    return vb ? &vb->data : nullptr;
}

gwDefinePolyline::polylineDescriptor* gwDefinePolyline::outline() const
{
    virtualBaseData* d = data();
    return d && appInterface ? &d->outline[index] : nullptr;
}

MESH::EDITING::editMeshNode* gwDefinePolyline::archMesh() const
{
    workSheet* sheet = appInterface ? appInterface->getWorkSheet() : nullptr;
    modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    return set ? set->getMesh(unsigned(index), true) : nullptr;
}

bool gwDefinePolyline::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    sceneController.getShellNode("customLogoNode")->target = nullptr;
    modifier.enabled.setValue(true);
    modifier.minDistance.setValue(3.0f);
    modifier.closed.setValue(true);
    modifier.addOnSingleClick.setValue(true);
    // Shift with the left button edits; the plain left drag stays the camera's.
    modifier.clearManipWith();
    modifier.manipWith(MESH::EDITING::MANIPULATOR::MANIP_SHIFT_LEFT);
    modifier.registerCallbacks(this);
    modifier.onManipulationEnd = SYSTEM::makeSharedDelegate<&gwDefinePolyline::recordPolyline>(this);
    pickedListener = SYSTEM::makeSharedDelegate<&gwDefinePolyline::onPointPicked>(this);
    modifier.dragStepCount.registerEventOnChangeValue(pickedListener);
    return true;
}

bool gwDefinePolyline::widgetsInit()
{
    polylinePageTools tools;
    if (!gwAppWindowInterface::widgetsInit() ||
        !tools.load(static_cast<GUI::guiController*>(getGuiController()), this, "gwDefinePolyline.zui",
                    index == 0 ? "gwDefinePolylineUp_" : "gwDefinePolylineDown_", index != 0))
        return false;
    toolsGroup = tools.group;
    buttonClear = tools.clear;
    buttonUndo = tools.undo;
    buttonRedo = tools.redo;
    handlers.bind<&gwDefinePolyline::onClearEvent>(buttonClear, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwDefinePolyline::onUndoEvent>(buttonUndo, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwDefinePolyline::onRedoEvent>(buttonRedo, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    widgetsEngineInit();
    setGuiLanguage();
    return true;
}

bool gwDefinePolyline::widgetsEngineInit()
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    polylineDescriptor* line = outline();
    if (!s || !line)
        return false;
    SYSTEM::field<bool>* targets[RULE_COUNT] = {&buttonClear->enabled, &buttonUndo->enabled, &buttonRedo->enabled};
    for (int r = RULE_CLEAR; r < RULE_COUNT; ++r)
    {
        std::unique_ptr<SYSTEM::engine<bool>> made(new SYSTEM::engine<bool>());
        made->addEntry(CURRENT_STATE, &s->currentState);
        made->addEntry(BUSY, &s->busy);
        if (r == RULE_CLEAR)
            made->addEntry("CURRENT_CP", &line->currentControlPoint);
        if (r == RULE_UNDO)
            made->addEntry("UNDO_SIZE", &undoStack.undoSize);
        if (r == RULE_REDO)
            made->addEntry("REDO_SIZE", &undoStack.redoSize);
        made->computeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
            SYSTEM::delegate1::create<&gwDefinePolyline::computeRule>(this, &rules[r])));
        targets[r]->connect(made.get(), true);
        rules[r] = std::move(made);
    }
    return true;
}

void gwDefinePolyline::computeRule(void* rule)
{
    auto& engine = *static_cast<std::unique_ptr<SYSTEM::engine<bool>>*>(rule);
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    polylineDescriptor* line = outline();
    if (!engine || !s || !line)
        return;
    const bool editing = editable();
    bool value = false;
    switch (int(&engine - &rules[0]))
    {
    case RULE_CLEAR:
        value = editing && line->currentControlPoint.cV() != polylineDescriptor::NONE;
        break;
    case RULE_UNDO:
        value = editing && undoStack.undoSize.cV() >= 2;
        break;
    default:
        value = editing && undoStack.redoSize.cV() != 0;
        break;
    }
    engine->setValue(value);
}

void gwDefinePolyline::addNextEngineParams(SYSTEM::engine<bool>* engine)
{
    if (polylineDescriptor* line = outline())
        engine->addEntry(nextInputName(index), &line->currentControlPoint);
}

void gwDefinePolyline::setGuiLanguage()
{
    polylinePageTools tools{toolsGroup, buttonClear, buttonUndo, buttonRedo};
    tools.setTexts(appInterface);
}

void gwDefinePolyline::draw()
{
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        setProjection(main->getProjection());
    if (MESH::EDITING::editMeshNode* arch = archMesh())
    {
        const MATH::axisAlignedBox3<float>& box = arch->computedBoundingBoxRef(true);
        winPlugin::frameView(transformState, box.getCenter(), box.diag(), 0.5f);
    }
    gwAppWindowInterface::draw();
}

void gwDefinePolyline::show()
{
    gwAppWindowInterface::show();
    polylineDescriptor* line = outline();
    MESH::EDITING::editMeshNode* arch = archMesh();
    if (!line || !line->meshes.empty())
        return;
    onNew();
    if (arch)
        line->meshes.push_back(arch);
    modifier.set(line);
    recordPolyline();
}

void gwDefinePolyline::onNew()
{
    invalidateStep();
    setTrackBallReset();
}

void gwDefinePolyline::invalidateStep()
{
    polylineDescriptor* line = outline();
    if (!line)
        return;
    modifier.clear();
    line->clear();
    modifier.set(line);
    undoStack.clear();
    outlinesChanged();
}

void gwDefinePolyline::outlinesChanged()
{
    gwWizardContainerVB* vb = appInterface ? container() : nullptr;
    if (!vb)
        return;
    vb->invalidateBaseStep();
    if (vb->definePolylineStep)
        vb->definePolylineStep->outlinesChanged = true;
}

void gwDefinePolyline::recordPolyline()
{
    polylineDescriptor* line = modifier.get();
    if (!line)
        return;
    const auto* top = dynamic_cast<const polylineUndoRedoRecord*>(undoStack.top());
    if (top && top->holdsPositionsOf(*line))
        return;
    if (!applyDelegate)
        applyDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(
            new SYSTEM::delegate1(SYSTEM::delegate1::create<&gwDefinePolyline::applyPolyline>(this, nullptr)));
    undoStack.push(new polylineUndoRedoRecord(*line, applyDelegate, applyDelegate));
    outlinesChanged();
}

void gwDefinePolyline::applyPolyline(void* snapshot)
{
    polylineDescriptor* line = outline();
    if (!line || !snapshot)
        return;
    *line = *static_cast<const polylineDescriptor*>(snapshot);
    modifier.set(line);
    outlinesChanged();
}

void gwDefinePolyline::onClear(const SYSTEM::INPUT::inputEvent*)
{
    polylineDescriptor* line = outline();
    if (!line)
        return;
    line->clear();
    modifier.clear();
    if (line->meshes.empty())
        if (MESH::EDITING::editMeshNode* arch = archMesh())
            line->meshes.push_back(arch);
    modifier.set(line);
    recordPolyline();
    outlinesChanged();
}

bool gwDefinePolyline::editable() const
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    return s && !s->busy.cV() && s->currentState.cV() == gwWizardContainerVB::STATE_OUTLINES;
}

void gwDefinePolyline::onUndo(const SYSTEM::INPUT::inputEvent*)
{
    // The keys reach here whatever the buttons show; the bottom snapshot stays.
    if (!editable() || undoStack.getUndoSize() < 2)
        return;
    undoStack.undo();
    outlinesChanged();
}

void gwDefinePolyline::onRedo(const SYSTEM::INPUT::inputEvent*)
{
    if (!editable() || undoStack.getRedoSize() == 0)
        return;
    undoStack.redo();
    outlinesChanged();
}

void gwDefinePolyline::onPointPicked()
{
    // While the editor drags a control point the camera does not turn or pan. A point under the mouse
    // alone does not hold the camera: a plain drag starting there turns it.
    if (trackball)
        trackball->enabled.setValue(!(modifier.dragStepCount.cV() >= 1 && modifier.visible.cV()));
}

void gwDefinePolyline::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    MESH::EDITING::editMeshNode* arch = archMesh();
    if (!context || !arch)
        return;
    appInterface->changeMeshRenderingToNormal(arch);
    arch->render(context);
    const bool busy = appInterface->stateManager && appInterface->stateManager->busy.cV();
    modifier.enabled.setValue(!busy);
    modifier.render(context);
}
