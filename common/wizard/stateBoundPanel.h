// The visibility rule of the tool panels: a panel lists the application states in which it is shown,
// and an engine over the state manager's current state drives its toolbox's visible field, so the
// toolbox is shown exactly while the current state is listed. Panels derive from this base; those
// that do more whenever the engine recomputes replace computeEngineVisibleDelegate and call
// computeVisible first.
#pragma once

#include "engine/system/engine.h"

#include <cstdint>
#include <memory>
#include <set>

class applicationStateManagerInterface;

namespace RIR
{
namespace GUI
{
class widget;
}
} // namespace RIR

class stateBoundPanel
{
public:
    stateBoundPanel() = default;
    virtual ~stateBoundPanel();
    stateBoundPanel(const stateBoundPanel&) = delete;
    stateBoundPanel& operator=(const stateBoundPanel&) = delete;

    // A state already listed is not added twice; a state added after binding counts from the next
    // recomputation.
    void addVisibleState(uint32_t state);
    const std::set<uint32_t>& getVisibleStates() const { return visibleStates; }
    // The engine made by the last bindVisibility, null before.
    RIR::SYSTEM::engine<bool>* getVisibleEngine() const { return visibleEngine.get(); }

protected:
    // Makes a new visibility engine with the input "CURRENT_STATE" on the manager's current state and
    // connects the toolbox's visible field to it as a slave by value (an earlier engine goes).
    // The manager must outlive every read of the engine (it lives as long as the process).
    // False, binding nothing, for a null toolbox or manager.
    bool bindVisibility(RIR::GUI::widget* toolbox, applicationStateManagerInterface* states);
    // Stores in the engine whether its "CURRENT_STATE" is listed and answers that value; an engine
    // without that input is set false.
    bool computeVisible(void* computed);
    virtual void computeEngineVisibleDelegate(void* computed);

    std::set<uint32_t> visibleStates;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> visibleEngine;
};
