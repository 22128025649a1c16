// The sculpt panel's input: mouse buttons, keys and wheel on the step's window, the value boxes, the
// per-state descriptors and delegates, and the four rules over the application's state.
#include "common/wizard/gSculpt.h"

#include "common/frame/applicationInterface.h"
#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/item.h"
#include "engine/gui/toolbox.h"
#include "engine/system/inputContext.h"
#include "engine/system/winBase.h"

#include <cfloat>
#include <string>

using namespace RIR;
using RIR::SYSTEM::INPUT::inputEvent;

namespace
{

const int KEY_SHIFT = 16;
const int KEY_CONTROL = 17;
const char* const undoInput = "UNDO_SIZE_";
const char* const redoInput = "REDO_SIZE_";

template <void (gSculpt::*Compute)()>
std::unique_ptr<SYSTEM::engine<bool>> makeRule(gSculpt* panel)
{
    std::unique_ptr<SYSTEM::engine<bool>> rule(new SYSTEM::engine<bool>());
    rule->computeDelegate = SYSTEM::makeSharedDelegate<Compute>(panel);
    return rule;
}

} // namespace

bool gSculpt::shiftHeld() const
{
    SYSTEM::winBase* window = mainWindow();
    SYSTEM::INPUT::inputContext* input = window ? window->getInputContext() : nullptr;
    return input && input->keys[KEY_SHIFT].cV();
}

bool gSculpt::controlHeld() const
{
    SYSTEM::winBase* window = mainWindow();
    SYSTEM::INPUT::inputContext* input = window ? window->getInputContext() : nullptr;
    return input && input->keys[KEY_CONTROL].cV();
}

bool gSculpt::busy() const
{
    return application && application->stateManager && application->stateManager->busy.cV();
}

gSculpt::sculptDescriptor* gSculpt::currentDescriptor() const
{
    if (!application || !application->stateManager)
        return nullptr;
    const unsigned long state = application->stateManager->currentState.cV();
    const auto found = state <= UINT32_MAX ? sculptDescriptors.find(static_cast<std::uint32_t>(state))
                                           : sculptDescriptors.end();
    return found == sculptDescriptors.end() ? nullptr : found->second;
}

void gSculpt::registerCallbacks(SYSTEM::winBase* window)
{
    if (!window)
        return;
    brush.registerCallbacks(window);
    dropWindowHandlers();
    using namespace SYSTEM::INPUT;
    windowHandlers = {
        {EVENT_MOUSE_WHEEL, false, inputEventDelegate::create<&gSculpt::onWinMouseWheel>(this, nullptr)},
        {EVENT_KEY_DOWN, false, inputEventDelegate::create<&gSculpt::onWinKeyDown>(this, nullptr)},
        {EVENT_MOUSE_LEFT_DOWN, false, inputEventDelegate::create<&gSculpt::onWinMouseLeftDown>(this, nullptr)},
        {EVENT_MOUSE_RIGHT_DOWN, false, inputEventDelegate::create<&gSculpt::onWinMouseRightDown>(this, nullptr)},
        {EVENT_KEY_UP, true, inputEventDelegate::create<&gSculpt::onWinKeyUp>(this, nullptr)},
        {EVENT_KEY_DOWN, true, inputEventDelegate::create<&gSculpt::onAbsWinKeyDown>(this, nullptr)},
    };
    for (windowHandler& h : windowHandlers)
    {
        if (h.absolute)
            window->registerAbsoluteInputEventCallBack(h.type, h.handler);
        else
            window->registerInputEventCallBack(h.type, h.handler);
    }
    callbackWindow = window;
}

void gSculpt::dropWindowHandlers()
{
    for (windowHandler& h : windowHandlers)
    {
        if (!callbackWindow)
            break;
        if (h.absolute)
            callbackWindow->unRegisterAbsoluteInputEventCallBack(h.type, h.handler);
        else
            callbackWindow->unRegisterInputEventCallBack(h.type, h.handler);
    }
    windowHandlers.clear();
    callbackWindow = nullptr;
}

void gSculpt::setRender(RENDERING::renderer* r)
{
    brush.setRender(r);
}

void gSculpt::render(RENDERING::renderingContext* context)
{
    if (active.cV())
        brush.render(context);
}

void gSculpt::onWinMouseLeftDown(const inputEvent*)
{
    onMouseButtonDown(true);
}

void gSculpt::onWinMouseRightDown(const inputEvent*)
{
    onMouseButtonDown(false);
}

void gSculpt::onMouseButtonDown(bool left)
{
    if (!active.cV())
        return;
    if (addButton && addButton->checked.cV() && !(smoothButton && smoothButton->checked.cV()))
        brush.brushColor.setValue(left ? addColor.cV() : removeColor.cV());
    else if (getCurrentOP() == sculptModifier::SCULPT_SMOOTH)
        brush.brushColor.setValue(smoothColor.cV());
    else
        brush.brushColor.setValue(left ? selectColor.cV() : deselectColor.cV());
    if (shiftHeld())
    {
        brush.invertOperation = left ? 0 : 1;
        brush.directionMode.setValue(sculptModifier::SCULPT_DIRECTION_AREA_NORMAL);
    }
}

void gSculpt::onWinKeyDown(const inputEvent*)
{
    if (!active.cV())
        brush.enabled.setValue(false);
    else if (shiftHeld() && !busy())
        brush.enabled.setValue(true);
}

void gSculpt::onWinKeyUp(const inputEvent*)
{
    if (!shiftHeld())
        brush.enabled.setValue(false);
}

void gSculpt::onWinMouseWheel(const inputEvent* e)
{
    if (!e || !active.cV() || !shiftHeld())
        return;
    sizeBox.setValue(brush.brushRadius.cV() - e->wheel * 0.05f, true);
}

void gSculpt::onAbsWinKeyDown(const inputEvent* e)
{
    if (!e || !active.cV() || !currentDescriptor() || !controlHeld())
        return;
    GUI::item* target = e->key == 'Z' ? undoItem : e->key == 'Y' ? redoItem : nullptr;
    if (!target)
        return;
    const inputEvent click(SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, target, nullptr);
    onUndoRedo(&click);
}

void gSculpt::onUndoRedo(const inputEvent* e)
{
    sculptDescriptor* d = currentDescriptor();
    if (!d || !e)
        return;
    if (e->widget == undoItem)
        d->stack.undo();
    else
        d->stack.redo();
}

void gSculpt::onBrushSizeChange()
{
    brush.brushRadius.setValue(sizeBox.getValue());
}

void gSculpt::onAmplitudeChange()
{
    const float v = amplitudeBox.getValue();
    const float low = amplitudeBox.valueMin.cV(), high = amplitudeBox.valueMax.cV();
    brush.brushStep.setValue(v);
    brush.smoothFactor.setValue(brush.brushStep.cV() * smoothFactorScale);
    brush.arrowSize.setValue(high > low ? (v - low) * 100.0f / (high - low) / 50.0f : 0.0f);
}

void gSculpt::setUnlimitedOffsets()
{
    brush.maxOffset.setValue(FLT_MAX);
    brush.minOffset.setValue(-1000000.0f);
}

void gSculpt::onBrushMaxMaterialChange()
{
    const bool limited = minMaxCheckbox && minMaxCheckbox->checked.cV();
    maxMaterialBox.enabled.setValue(limited);
    if (!limited)
    {
        setUnlimitedOffsets();
        return;
    }
    brush.maxOffset.setValue(maxMaterialBox.getValue());
    brush.minOffset.setValue(0.0f);
}

void gSculpt::onAddMaterialMinMaxEnabled(const inputEvent*)
{
    if (!minMaxCheckbox)
        return;
    const bool limited = minMaxCheckbox->checked.cV();
    maxMaterialBox.enabled.setValue(limited);
    if (limited)
        maxMaterialBox.setValue(maxMaterialBox.getValue(), true);
    else
        setUnlimitedOffsets();
}

void gSculpt::invokeForState(const std::map<std::uint32_t, delegatePointer>& delegates) const
{
    if (!application || !application->stateManager)
        return;
    const unsigned long state = application->stateManager->currentState.cV();
    const auto found = state <= UINT32_MAX ? delegates.find(static_cast<std::uint32_t>(state)) : delegates.end();
    if (found != delegates.end() && found->second)
        found->second->invoke();
}

void gSculpt::workDoneSculpDelegate()
{
    invokeForState(workDoneDelegates);
}

void gSculpt::workPartialDoneSculpDelegate()
{
    invokeForState(workPartialDoneDelegates);
}

void gSculpt::undoRedoSculpDelegate()
{
    invokeForState(undoRedoDelegates);
}

void gSculpt::widgetsEngineInit()
{
    applicationStateManagerInterface* states = application->stateManager;
    visibleEngine = makeRule<&gSculpt::computeEngineVisibleDelegate>(this);
    visibleEngine->addEntry("CURRENT_STATE", &states->currentState);
    visibleEngine->addEntry("VisibleToolbox", &visibleToolbox);
    toolsEnabledEngine = makeRule<&gSculpt::computeEngineToolsEnabledDelegate>(this);
    undoEngine = makeRule<&gSculpt::computeEngineUndoDelegate>(this);
    redoEngine = makeRule<&gSculpt::computeEngineRedoDelegate>(this);
    for (SYSTEM::engine<bool>* rule : {toolsEnabledEngine.get(), undoEngine.get(), redoEngine.get()})
    {
        rule->addEntry("BUSY", &states->busy);
        rule->addEntry("CURRENT_STATE", &states->currentState);
    }
    for (const auto& [state, d] : sculptDescriptors)
    {
        undoEngine->addEntry(undoInput + std::to_string(state), &d->stack.undoSize);
        redoEngine->addEntry(redoInput + std::to_string(state), &d->stack.redoSize);
    }
    markRulesDirty();

    toolbox->visible.connect(visibleEngine.get(), true);
    for (GUI::widget* w : std::initializer_list<GUI::widget*>{addButton, selectButton, smoothButton, smoothStepCheckbox,
                                                              penetrativeCheckbox, minMaxCheckbox})
        w->enabled.connect(toolsEnabledEngine.get(), true);
    sizeBox.enabled.connect(toolsEnabledEngine.get(), true);
    amplitudeBox.enabled.connect(toolsEnabledEngine.get(), true);
    undoItem->enabled.connect(undoEngine.get(), true);
    redoItem->enabled.connect(redoEngine.get(), true);
}

void gSculpt::markRulesDirty()
{
    for (SYSTEM::engine<bool>* rule : {visibleEngine.get(), toolsEnabledEngine.get(), undoEngine.get(), redoEngine.get()})
        if (rule)
        {
            rule->setDirty();
            // The slaves read again: the toolbox, tool buttons, boxes and items follow at once.
            rule->cV();
        }
}

void gSculpt::computeEngineVisibleDelegate()
{
    sculptDescriptor* d = currentDescriptor();
    const bool shown = d && visibleToolbox.cV();
    visibleEngine->setValue(shown);
    if (shown)
        brush.setSculptDescriptor(d);
}

void gSculpt::computeEngineToolsEnabledDelegate()
{
    toolsEnabledEngine->setValue(!busy());
}

bool gSculpt::historyAllows(bool undo) const
{
    const sculptDescriptor* d = currentDescriptor();
    if (busy() || !d)
        return false;
    return undo ? d->stack.getUndoSize() >= 2 : d->stack.getRedoSize() != 0;
}

void gSculpt::computeEngineUndoDelegate()
{
    undoEngine->setValue(historyAllows(true));
}

void gSculpt::computeEngineRedoDelegate()
{
    redoEngine->setValue(historyAllows(false));
}

void gSculpt::setSculptDescriptor(std::uint32_t state, sculptDescriptor* descriptor)
{
    removeSculptDescriptor(state);
    if (!descriptor)
        return;
    sculptDescriptors[state] = descriptor;
    if (undoEngine)
    {
        undoEngine->addEntry(undoInput + std::to_string(state), &descriptor->stack.undoSize);
        redoEngine->addEntry(redoInput + std::to_string(state), &descriptor->stack.redoSize);
    }
    markRulesDirty();
}

void gSculpt::removeSculptDescriptor(std::uint32_t state)
{
    const auto found = sculptDescriptors.find(state);
    if (found == sculptDescriptors.end())
        return;
    // The brush must not keep sculpting a descriptor its owner may now delete.
    if (brush.getSculptDescriptor() == found->second)
        brush.setSculptDescriptor(nullptr);
    sculptDescriptors.erase(found);
    if (undoEngine)
    {
        undoEngine->erase(undoInput + std::to_string(state));
        redoEngine->erase(redoInput + std::to_string(state));
    }
    markRulesDirty();
}
