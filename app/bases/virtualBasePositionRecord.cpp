#include "app/bases/virtualBasePositionRecord.h"

namespace RIR
{
namespace ORTHOENGINE
{

bool virtualBaseComputation::virtualBaseComputationCurrentState::operator==(
    const virtualBaseComputationCurrentState& other) const
{
    // Float comparison on purpose: a NaN never equals, so such a position is always recorded.
    return type == other.type && overallHeight == other.overallHeight && param2 == other.param2 &&
           param3 == other.param3 && param1 == other.param1 && upperParam0 == other.upperParam0 &&
           lowerParam0 == other.lowerParam0 && upperHull == other.upperHull &&
           upperOutlinePoints == other.upperOutlinePoints && lowerHull == other.lowerHull &&
           lowerOutlinePoints == other.lowerOutlinePoints && upperOutlineIndices == other.upperOutlineIndices &&
           lowerOutlineIndices == other.lowerOutlineIndices;
}

undoRedoRecordVirtualBasePosition::undoRedoRecordVirtualBasePosition(
    const virtualBasePosition& state, const SYSTEM::sharedPointer<SYSTEM::delegate>& undo,
    const SYSTEM::sharedPointer<SYSTEM::delegate>& redo)
    : SYSTEM::undoRedoRecord<virtualBasePosition>(state, undo, redo)
{
}

bool recordVirtualBasePosition(SYSTEM::undoRedoStack& stack, const virtualBasePosition& state,
                               const SYSTEM::sharedPointer<SYSTEM::delegate>& restore)
{
    const auto* top = dynamic_cast<const SYSTEM::undoRedoRecord<virtualBasePosition>*>(stack.top());
    if (top && top->getRecord() == state)
        return false;
    stack.push(new undoRedoRecordVirtualBasePosition(state, restore, restore));
    return true;
}

} // namespace ORTHOENGINE
} // namespace RIR
