#include "app/setup/gwTrim.h"

#include "app/setup/clearAlignerData.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/frame/winPlugin.h"
#include "engine/editing/modifiers/polylineUndoRedoRecord.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/undoRedoStack.h"

using namespace RIR;
using MESH::EDITING::MODIFIER::polylineUndoRedoRecord;

namespace
{
const char* const CURRENT_STATE = "CURRENT_STATE";
const char* const BUSY = "BUSY";
} // namespace

gwTrim::gwTrim(SYSTEM::winBase* parent, std::int32_t arch, clearAlignerData* data)
    : gwAppWindowInterface(parent, nullptr, CAM_MODE_TRACKBALL), arch(arch), data(data)
{
}

gwTrim::~gwTrim()
{
    forgetData();
    editor.onManipulationEnd.release();
    handlers.clear();
}

void gwTrim::forgetData()
{
    resetPage();
    // The rules read the fields linked to the data.
    for (auto& rule : rules)
        rule.reset();
    data = nullptr;
}

gwTrim::polylineDescriptor* gwTrim::stageLine(std::int32_t stage) const
{
    if (!data || stage < 0 || std::size_t(stage) >= data->trimLines.size())
        return nullptr;
    return &data->trimLines[std::size_t(stage)];
}

SYSTEM::undoRedoStack* gwTrim::stageHistory(std::int32_t stage) const
{
    if (!data || stage < 0 || std::size_t(stage) >= data->undoStacks.size())
        return nullptr;
    return data->undoStacks[std::size_t(stage)].get();
}

bool gwTrim::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    sceneController.getShellNode("customLogoNode")->target = nullptr;
    if (applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr)
        if (s->idleEngine)
            editor.enabled.connect(s->idleEngine, true);
    editor.minDistance.setValue(2.0f);
    editor.maxDistance.setValue(20.0f);
    editor.useSmartInsertion.setValue(true);
    editor.insertOnCurve.setValue(true);
    editor.displayFlags.setFlag(MESH::EDITING::MODIFIER::polylineControlPointPositionModifier::DRAW_CURVE);
    editor.displayFlags.setFlag(MESH::EDITING::MODIFIER::polylineControlPointPositionModifier::DRAW_MARKERS);
    editor.clearManipWith();
    editor.manipWith(MESH::EDITING::MANIPULATOR::MANIP_SHIFT_LEFT);
    editor.registerCallbacks(this);
    editor.onManipulationEnd = SYSTEM::makeSharedDelegate<&gwTrim::recordUndo>(this);
    return true;
}

bool gwTrim::widgetsInit()
{
    if (!gwAppWindowInterface::widgetsInit() ||
        !tools.load(static_cast<GUI::guiController*>(getGuiController()), this, "gwTrim.zui",
                    arch == 0 ? "gwTrimUp_" : "gwTrimDown_", arch != 0))
        return false;
    handlers.bind<&gwTrim::onClearEvent>(tools.clear, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwTrim::onUndoEvent>(tools.undo, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwTrim::onRedoEvent>(tools.redo, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    makeRules();
    setGuiLanguage();
    return true;
}

void gwTrim::makeRules()
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    if (!s)
        return;
    SYSTEM::field<bool>* targets[RULE_COUNT] = {&tools.clear->enabled, &tools.undo->enabled, &tools.redo->enabled};
    SYSTEM::field<unsigned>* inputs[RULE_COUNT] = {&currentControlPoint, &undoSize, &redoSize};
    const char* names[RULE_COUNT] = {"CURRENT_CP", "UNDO_SIZE", "REDO_SIZE"};
    for (int r = RULE_CLEAR; r < RULE_COUNT; ++r)
    {
        std::unique_ptr<SYSTEM::engine<bool>> made(new SYSTEM::engine<bool>());
        made->addEntry(CURRENT_STATE, &s->currentState);
        made->addEntry(BUSY, &s->busy);
        made->addEntry(names[r], inputs[r]);
        made->computeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(
            new SYSTEM::delegate1(SYSTEM::delegate1::create<&gwTrim::computeRule>(this, &rules[r])));
        targets[r]->connect(made.get(), true);
        rules[r] = std::move(made);
    }
}

void gwTrim::computeRule(void* rule)
{
    auto& engine = *static_cast<std::unique_ptr<SYSTEM::engine<bool>>*>(rule);
    if (!engine)
        return;
    const bool editing = editable();
    bool value = false;
    switch (int(&engine - &rules[0]))
    {
    case RULE_CLEAR:
        value = editing && currentControlPoint.cV() != NONE;
        break;
    case RULE_UNDO:
        value = editing && undoSize.cV() >= 2;
        break;
    default:
        value = editing && redoSize.cV() != 0;
        break;
    }
    engine->setValue(value);
}

MESH::EDITING::editMeshNode* gwTrim::stageModel() const
{
    const polylineDescriptor* line = stageLine(currentStage.cV());
    return line && !line->meshes.empty() ? dynamic_cast<MESH::EDITING::editMeshNode*>(line->meshes[0]) : nullptr;
}

void gwTrim::draw()
{
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        setProjection(main->getProjection());
    // A page is half the editor: the box is made small enough for the narrower side.
    const float width = getWidth(), height = getHeight();
    const float size = width > 0.0f && height > width ? 0.5f * width / height : 0.5f;
    if (stageModel())
        winPlugin::frameView(transformState, framedBox.getCenter(), framedBox.diag(), size);
    gwAppWindowInterface::draw();
}

void gwTrim::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    MESH::EDITING::editMeshNode* model = stageModel();
    if (!context || !model || !appInterface)
        return;
    appInterface->changeMeshRenderingToNormal(model);
    model->render(context);
    editor.render(context);
}

bool gwTrim::editable() const
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    return s && !s->busy.cV() && s->currentState.cV() == TOOL_STATE;
}

void gwTrim::setGuiLanguage()
{
    tools.setTexts(appInterface);
}

void gwTrim::onNew()
{
    resetPage();
    setTrackBallReset();
}

void gwTrim::resetPage()
{
    currentStage.setValue(-1);
    editor.clear();
    editor.set(nullptr);
    for (SYSTEM::field<unsigned>* f : {&undoSize, &redoSize, &currentControlPoint})
        f->disconnectFromAllMaster();
    undoSize.setValue(0u);
    redoSize.setValue(0u);
    currentControlPoint.setValue(NONE);
    currentUndoStack = nullptr;
}

bool gwTrim::selectStage(std::int32_t stage)
{
    resetPage();
    polylineDescriptor* line = stageLine(stage);
    SYSTEM::undoRedoStack* history = stageHistory(stage);
    if (stage == -1 || !line || !history)
        return stage == -1;
    currentStage.setValue(stage);
    if (MESH::EDITING::editMeshNode* model = stageModel())
        framedBox = model->computedBoundingBoxRef(true);
    editor.set(line);
    currentUndoStack = history;
    undoSize.connect(&history->undoSize, true);
    redoSize.connect(&history->redoSize, true);
    currentControlPoint.connect(&line->currentControlPoint, true);
    return true;
}

bool gwTrim::adaptTrimLine(std::int32_t j, const polylineDescriptor& source)
{
    if (j == -1 || !selectStage(j))
        return false;
    polylineDescriptor& line = *stageLine(j);
    editor.clear();
    line.controlPoints.clear();
    line.currentControlPoint.setValue(NONE);
    for (const polylineDescriptor::polylineControlPoint& p : source.controlPoints)
        line.controlPoints.emplace_back(p.position, 0u, 0u);
    // The copied points lie on the source's stage model; they move onto this stage's.
    line.updateControlPoint();
    editor.set(&line);
    recordUndo();
    return true;
}

void gwTrim::recordUndo()
{
    const polylineDescriptor* line = editor.get();
    if (!currentUndoStack || !line)
        return;
    const auto* top = dynamic_cast<const polylineUndoRedoRecord*>(currentUndoStack->top());
    if (top && top->holdsPositionsOf(*line))
        return;
    if (!restoreDelegate)
        restoreDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(
            new SYSTEM::delegate1(SYSTEM::delegate1::create<&gwTrim::restoreTrimLine>(this, nullptr)));
    currentUndoStack->push(new polylineUndoRedoRecord(*line, restoreDelegate, restoreDelegate));
}

void gwTrim::restoreTrimLine(void* snapshot)
{
    polylineDescriptor* line = stageLine(currentStage.cV());
    if (!snapshot || !line)
        return;
    *line = *static_cast<const polylineDescriptor*>(snapshot);
    editor.set(line);
}

void gwTrim::clearStage(const SYSTEM::INPUT::inputEvent*)
{
    polylineDescriptor* line = stageLine(currentStage.cV());
    if (!line)
        return;
    line->controlPoints.clear();
    line->currentControlPoint.setValue(NONE);
    editor.clear();
    editor.set(line);
    recordUndo();
}

void gwTrim::onUndo(const SYSTEM::INPUT::inputEvent*)
{
    // The keys reach here whatever the buttons show: nothing while a job changes the lines.
    if (currentUndoStack && editable())
        currentUndoStack->undo();
}

void gwTrim::onRedo(const SYSTEM::INPUT::inputEvent*)
{
    if (currentUndoStack && editable())
        currentUndoStack->redo();
}
