#include "engine/editing/modifiers/polylineUndoRedoRecord.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

namespace
{
void invokeWith(const SYSTEM::sharedPointer<SYSTEM::delegate>& d, const void* snapshot)
{
    if (d)
        d->invoke(snapshot);
}
} // namespace

polylineUndoRedoRecord::polylineUndoRedoRecord(const polylineDescriptor& d,
                                               SYSTEM::sharedPointer<SYSTEM::delegate> undo,
                                               SYSTEM::sharedPointer<SYSTEM::delegate> redo)
    : undoRedoRecordBase(undo, redo), polyline(d)
{
    undo.release();
    redo.release();
}

void polylineUndoRedoRecord::undo()
{
    invokeWith(undoDelegate, &polyline);
}

void polylineUndoRedoRecord::redo()
{
    invokeWith(redoDelegate, &polyline);
}

bool polylineUndoRedoRecord::holdsPositionsOf(const polylineDescriptor& d) const
{
    if (polyline.controlPoints.size() != d.controlPoints.size())
        return false;
    for (std::size_t i = 0; i < d.controlPoints.size(); ++i)
        if (polyline.controlPoints[i].position != d.controlPoints[i].position)
            return false;
    return true;
}

unsigned int polylineUndoRedoRecord::getNumBytes() const
{
    return polyline.getNumBytes();
}

polylineArrayUndoRedoRecord::polylineArrayUndoRedoRecord(const std::vector<polylineDescriptor>& d,
                                                         SYSTEM::sharedPointer<SYSTEM::delegate> undo,
                                                         SYSTEM::sharedPointer<SYSTEM::delegate> redo)
    : undoRedoRecordBase(undo, redo), polylines(d)
{
    undo.release();
    redo.release();
}

void polylineArrayUndoRedoRecord::undo()
{
    invokeWith(undoDelegate, &polylines);
}

void polylineArrayUndoRedoRecord::redo()
{
    invokeWith(redoDelegate, &polylines);
}

unsigned int polylineArrayUndoRedoRecord::getNumBytes() const
{
    unsigned int bytes = 32;
    for (const polylineDescriptor& d : polylines)
        bytes += d.getNumBytes();
    return bytes;
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
