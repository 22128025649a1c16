// What an enable rule reads of its engine's named inputs, shared by the main window's rules and the
// set-up toolbar's: the state, "BUSY", a playing set-up animation, the arches shown and the model set
// shown. An input the engine does not have reads as 0 or false.
#pragma once

#include "engine/system/engine.h"
#include "engine/system/field.h"

namespace RULE_INPUTS
{

constexpr const char* CURRENT_STATE = "CURRENT_STATE";
constexpr const char* BUSY = "BUSY";
constexpr const char* SHOW_MODEL_MODE = "SHOW_MODEL_MODE";
constexpr const char* CURRENT_MODEL_SET = "CURRENT_MODEL_SET";
constexpr const char* PLAY_ANIMATION_STARTED = "PLAY_ANIMATION_STARTED";

struct ruleInputs
{
    unsigned long state = 0;
    bool busy = false;
    bool animating = false;
    unsigned long archSelection = 0;
    unsigned modelSet = 0;
};

template <class T> T inputValue(const RIR::SYSTEM::engine<bool>& e, const char* name)
{
    const auto* input =
        e.isValid(name) ? dynamic_cast<const RIR::SYSTEM::field<T>*>(e.getEntry(name)) : nullptr;
    return input ? input->cV() : T();
}

inline ruleInputs readInputs(const RIR::SYSTEM::engine<bool>& e)
{
    ruleInputs in;
    in.state = inputValue<unsigned long>(e, CURRENT_STATE);
    in.busy = inputValue<bool>(e, BUSY);
    in.animating = inputValue<bool>(e, PLAY_ANIMATION_STARTED);
    in.archSelection = inputValue<unsigned long>(e, SHOW_MODEL_MODE);
    in.modelSet = inputValue<unsigned int>(e, CURRENT_MODEL_SET);
    return in;
}

} // namespace RULE_INPUTS
