// The undo record of the virtual base step: one whole base position, handed back by address to the
// step's restore handler on undo and on redo, and the rule that pushes a position once.
#pragma once

#include "app/bases/virtualBaseComputation.h"
#include "engine/system/undoRedoStack.h"

namespace RIR
{
namespace ORTHOENGINE
{

using virtualBasePosition = virtualBaseComputation::virtualBaseComputationCurrentState;

class undoRedoRecordVirtualBasePosition : public SYSTEM::undoRedoRecord<virtualBasePosition>
{
public:
    undoRedoRecordVirtualBasePosition(const virtualBasePosition& state, const SYSTEM::sharedPointer<SYSTEM::delegate>& undo,
                                      const SYSTEM::sharedPointer<SYSTEM::delegate>& redo);
    // The step's byte accounting counts a position at this fixed size, whatever its vectors hold.
    static constexpr unsigned int NUM_BYTES = 224;
    unsigned int getNumBytes() const override { return NUM_BYTES; }
};

// Pushes a record of state, restore (void handler(const virtualBasePosition*)) serving undo and
// redo, unless the stack's newest record holds an equal position. Whether it pushed.
bool recordVirtualBasePosition(SYSTEM::undoRedoStack& stack, const virtualBasePosition& state,
                               const SYSTEM::sharedPointer<SYSTEM::delegate>& restore);

} // namespace ORTHOENGINE
} // namespace RIR
