#include "app/shell/applicationStateManager.h"

applicationStateManager::applicationStateManager()
{
    currentState.setValue(START_STATE);
    previousState.setValue(NO_STATE);
}

applicationStateManager::~applicationStateManager() = default;

unsigned long applicationStateManager::getCurrentStateToDword() const
{
    return currentState.cV();
}

void applicationStateManager::changeTo(unsigned long state, void*)
{
    underMainGuiMutex([this, state] { setStates(state, currentState.cV()); });
}

void applicationStateManager::reset()
{
    underMainGuiMutex([this] { setStates(START_STATE, NO_STATE); });
}

void applicationStateManager::setStates(unsigned long current, unsigned long previous)
{
    previousState.setValue(previous);
    currentState.setValue(current);
}
