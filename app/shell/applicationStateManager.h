// The program's state machine: the current and previous application state (1000 and 0x7FFFFFFF at
// start), the switch every step makes, and whether a set-up animation plays. "BUSY" and the progress
// reporter are the framework's.
#pragma once

#include "common/frame/applicationStateManagerInterface.h"

class applicationStateManager : public applicationStateManagerInterface
{
public:
    // The state with no case open.
    static constexpr unsigned long START_STATE = MAIN_STATE;
    // The previous state before the first change.
    static constexpr unsigned long NO_STATE = 0x7FFFFFFFul;

    applicationStateManager();
    ~applicationStateManager() override;

    unsigned long getCurrentStateToDword() const override;
    // Previous := current, then current := state (its rules are told); data is ignored. Off the main thread
    // under the main window's GUI mutex, as the rules linked to the state change widgets.
    void changeTo(unsigned long state, void* data) override;
    // Current := START_STATE, previous := NO_STATE, the same way.
    void reset() override;

    RIR::SYSTEM::field<bool> PLAY_ANIMATION_STARTED{false};

private:
    void setStates(unsigned long current, unsigned long previous);
};
