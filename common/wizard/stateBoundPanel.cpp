#include "common/wizard/stateBoundPanel.h"

#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/widget.h"
#include "engine/system/delegate.h"

using namespace RIR::SYSTEM;

namespace
{
const char* const currentStateInput = "CURRENT_STATE";
}

stateBoundPanel::~stateBoundPanel()
{
    visibleStates.clear();
}

void stateBoundPanel::addVisibleState(uint32_t state)
{
    visibleStates.insert(state);
}

bool stateBoundPanel::bindVisibility(RIR::GUI::widget* toolbox, applicationStateManagerInterface* states)
{
    if (!toolbox || !states)
        return false;
    std::unique_ptr<engine<bool>> made(new engine<bool>());
    made->computeDelegate = sharedPointer<delegate>(new delegate1(
        delegate1::create<&stateBoundPanel::computeEngineVisibleDelegate>(this, static_cast<void*>(made.get()))));
    if (!made->addEntry(currentStateInput, &states->currentState))
        return false;
    visibleEngine = std::move(made);
    toolbox->visible.connect(visibleEngine.get(), true);
    return true;
}

bool stateBoundPanel::computeVisible(void* computed)
{
    engine<bool>* target = static_cast<engine<bool>*>(computed);
    if (!target)
        return false;
    bool shown = false;
    if (target->isValid(currentStateInput))
    {
        const auto* state = dynamic_cast<const field<unsigned long>*>(target->getEntry(currentStateInput));
        shown = state && state->cV() <= UINT32_MAX && visibleStates.count(static_cast<uint32_t>(state->cV())) > 0;
    }
    target->setValue(shown);
    return shown;
}

void stateBoundPanel::computeEngineVisibleDelegate(void* computed)
{
    computeVisible(computed);
}
