// Undo records holding snapshots of polylines. They hand the snapshot's address to their undo or
// redo delegate and never touch a live polyline themselves.
#pragma once

#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/system/undoRedoStack.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

class polylineUndoRedoRecord : public SYSTEM::undoRedoRecordBase
{
public:
    // The delegates get a const polylineDescriptor*.
    polylineUndoRedoRecord(const polylineDescriptor& d, SYSTEM::sharedPointer<SYSTEM::delegate> undo,
                           SYSTEM::sharedPointer<SYSTEM::delegate> redo);
    void undo() override;
    void redo() override;
    unsigned int getNumBytes() const override;
    const polylineDescriptor& getPolyline() const { return polyline; }
    // The snapshot has as many control points as d at the same positions (faces and meshes aside): a
    // snapshot of d would add no step.
    bool holdsPositionsOf(const polylineDescriptor& d) const;

private:
    polylineDescriptor polyline;
};

class polylineArrayUndoRedoRecord : public SYSTEM::undoRedoRecordBase
{
public:
    // The delegates get a const std::vector<polylineDescriptor>*.
    polylineArrayUndoRedoRecord(const std::vector<polylineDescriptor>& d, SYSTEM::sharedPointer<SYSTEM::delegate> undo,
                                SYSTEM::sharedPointer<SYSTEM::delegate> redo);
    void undo() override;
    void redo() override;
    unsigned int getNumBytes() const override;
    // i must be below the stored count.
    const polylineDescriptor& getPolyline(unsigned i) const { return polylines[i]; }

private:
    std::vector<polylineDescriptor> polylines;
};

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
