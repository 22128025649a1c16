#include "app/shell/localOrigoSteps.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/shell/renderArchModels.h"
#include "app/shell/win1.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/frame/winPlugin.h"
#include "common/tools/gwToolContainer.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"
#include "engine/editing/modifiers/polylineUndoRedoRecord.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformState.h"

#include <utility>

using namespace RIR;

void frameShownArches(gwAppWindowInterface& step, applicationInterface* application)
{
    orthoWorkSheet* sheet = openOrthoCase(application);
    modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    frameArchPair(step, application, set ? set->getMesh(0, true) : nullptr, set ? set->getMesh(1, true) : nullptr);
}

void frameArchPair(gwAppWindowInterface& step, applicationInterface* application, MESH::EDITING::editMeshNode* upper,
                   MESH::EDITING::editMeshNode* lower)
{
    if (win1* main = application ? dynamic_cast<win1*>(application->getWinMainInterface()) : nullptr)
        step.setProjection(main->getProjection());
    orthoWorkSheet* sheet = openOrthoCase(application);
    modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    if (!set)
        return;
    MATH::axisAlignedBox3<float> box;
    const bool open = sheet->openMouth.cV();
    getArchBoundingBox(box, upper, lower, set->getOpenMouthUpperTransform(), set->getOpenMouthLowerTransform(),
                       sheet->showModelMode.cV(), open);
    // With the mouth open the arches lie apart around the origin, which stays the view's centre.
    winPlugin::frameView(step.transformState, open ? MATH::point3<float>(0, 0, 0) : box.getCenter(), box.diag());
}

bool drawShownArches(gwAppWindowInterface& step, applicationInterface* application,
                     const MATH::matrix4<float>& world)
{
    orthoWorkSheet* sheet = openOrthoCase(application);
    modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    RENDERING::renderingContext* context = step.getRenderingContext();
    if (!set || !context)
        return false;
    MESH::EDITING::editMeshNode* upper = set->getMesh(0, true);
    MESH::EDITING::editMeshNode* lower = set->getMesh(1, true);
    for (MESH::EDITING::editMeshNode* mesh : {upper, lower})
        if (mesh && application)
            application->changeMeshRenderingToNormal(mesh);
    renderArchModels(context, upper, lower, set->getOpenMouthUpperTransform(),
                     set->getOpenMouthLowerTransform(), sheet->showModelMode.cV(), sheet->openMouth.cV(),
                     world);
    return true;
}

gToolboxHelp* showStepPanels(gwAppWindowInterface& step, GUI::widget* toolbox,
                             applicationInterface* application, const char* sample)
{
    winMainInterface* main = application ? application->getWinMainInterface() : nullptr;
    gToolboxHelp* help = main ? main->toolboxHelp : nullptr;
    step.guiToolbox.assign(1, toolbox);
    if (help && help->toolbox)
        step.guiToolbox.push_back(help->toolbox);
    if (help)
    {
        if (help->picSample)
            help->picSample->showTexture(sample);
        help->showPicSample(true);
        help->showPicKey(false);
    }
    if (application && application->settings)
        application->settings->trackballVisible.setValue(false);
    return help;
}

void setUpArchLineEditor(MESH::EDITING::MODIFIER::polylineControlPointPositionModifier& editor,
                         gwAppWindowInterface& step, unsigned maxPoints)
{
    using editorType = MESH::EDITING::MODIFIER::polylineControlPointPositionModifier;
    editor.displayFlags.setFlag(editorType::DRAW_CURVE);
    editor.displayFlags.setFlag(editorType::DRAW_MARKERS);
    editor.markerRadius.setValue(1.0f);
    editor.minDistance.setValue(5.0f);
    editor.extendAtStart.setValue(false);
    editor.extendAtEnd.setValue(true);
    editor.testOcclusion.setValue(false);
    editor.maxControlPoints.setValue(maxPoints);
    editor.addOnSingleClick.setValue(true);
    editor.freehandDrawing.setValue(false);
    editor.closed.setValue(false);
    editor.clearManipWith();
    editor.manipWith(MESH::EDITING::MANIPULATOR::MANIP_SHIFT_LEFT);
    editor.manipWith(MESH::EDITING::MANIPULATOR::MANIP_LEFT);
    editor.enabled.setValue(true);
    editor.registerCallbacks(&step);
}

bool recordLineSnapshot(SYSTEM::undoRedoStack& stack, const MESH::EDITING::MODIFIER::polylineDescriptor* line,
                        const SYSTEM::sharedPointer<SYSTEM::delegate>& apply)
{
    using MESH::EDITING::MODIFIER::polylineUndoRedoRecord;
    if (!line)
        return false;
    if (const auto* top = dynamic_cast<const polylineUndoRedoRecord*>(stack.top()))
    {
        const auto& before = top->getPolyline().controlPoints;
        if (before.size() == line->controlPoints.size())
        {
            bool same = true;
            for (std::size_t i = 0; i < before.size() && same; ++i)
                same = before[i].position == line->controlPoints[i].position;
            if (same)
                return false;
        }
    }
    stack.push(new polylineUndoRedoRecord(*line, apply, apply));
    return true;
}

void drawArchesAndLine(gwAppWindowInterface& step, applicationInterface* application,
                       MESH::EDITING::MODIFIER::polylineControlPointPositionModifier& editor)
{
    if (step.transformState && drawShownArches(step, application, step.transformState->world().cV()))
        editor.render(step.getRenderingContext());
}

void reattachLine(MESH::EDITING::MODIFIER::polylineControlPointPositionModifier& editor,
                  MESH::EDITING::MODIFIER::polylineDescriptor& line)
{
    editor.clear();
    editor.set(&line);
}

void restoreLine(MESH::EDITING::MODIFIER::polylineControlPointPositionModifier& editor,
                 MESH::EDITING::MODIFIER::polylineDescriptor& line, const void* snapshot)
{
    if (!snapshot)
        return;
    editor.clear();
    line = *static_cast<const MESH::EDITING::MODIFIER::polylineDescriptor*>(snapshot);
    editor.set(&line);
}

void holdViewWhilePicked(gwAppWindowInterface& step,
                         const MESH::EDITING::MODIFIER::polylineControlPointPositionModifier& editor)
{
    if (step.trackball)
        step.trackball->enabled.setValue(!(editor.highlighted.cV() && editor.markerCount() > 0));
}

bool localOrigoStepRules::bind(applicationStateManagerInterface* states, unsigned long state,
                               SYSTEM::field<bool>* visible, SYSTEM::field<bool>* undo,
                               SYSTEM::field<bool>* redo, SYSTEM::undoRedoStack& stack)
{
    if (!states)
        return false;
    manager = states;
    undoStack = &stack;
    ownState = state;
    visibleRule = make(nullptr, nullptr);
    undoRule = make("UNDO_SIZE", &stack.undoSize);
    redoRule = make("REDO_SIZE", &stack.redoSize);
    // Connected once all three are known, so that a first read computes the right rule.
    const std::pair<SYSTEM::field<bool>*, SYSTEM::engine<bool>*> targets[] = {
        {visible, visibleRule.get()}, {undo, undoRule.get()}, {redo, redoRule.get()}};
    for (const auto& [target, rule] : targets)
        if (target)
            target->connect(rule, true);
    return true;
}

std::unique_ptr<SYSTEM::engine<bool>> localOrigoStepRules::make(const char* sizeName,
                                                                SYSTEM::field<unsigned int>* size)
{
    std::unique_ptr<SYSTEM::engine<bool>> made(new SYSTEM::engine<bool>());
    made->addEntry("CURRENT_STATE", &manager->currentState);
    if (sizeName)
    {
        made->addEntry("BUSY", &manager->busy);
        made->addEntry(sizeName, size);
    }
    made->computeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
        SYSTEM::delegate1::create<&localOrigoStepRules::compute>(this, static_cast<void*>(made.get()))));
    return made;
}

void localOrigoStepRules::compute(void* computed)
{
    auto* rule = static_cast<SYSTEM::engine<bool>*>(computed);
    gwToolContainer::ruleInputs in;
    in.currentState = manager->currentState.cV();
    in.busy = manager->busy.cV();
    in.undoSize = undoStack->getUndoSize();
    in.redoSize = undoStack->getRedoSize();
    const gwToolContainer::TOOL_RULE kind = rule == visibleRule.get() ? gwToolContainer::RULE_VISIBLE
                                            : rule == undoRule.get()  ? gwToolContainer::RULE_UNDO
                                                                      : gwToolContainer::RULE_REDO;
    rule->setValue(gwToolContainer::ruleValue(kind, std::uint32_t(ownState), in));
}
