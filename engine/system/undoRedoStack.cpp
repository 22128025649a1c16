#include "engine/system/undoRedoStack.h"

#include "engine/system/serialNumber.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace RIR
{
namespace SYSTEM
{

namespace
{

const std::uint64_t bytesPerMB = 1048576;

// Removes the entry holding record; false when there is none.
bool removeEntry(std::deque<undoRedoRecordBase*>& side, const undoRedoRecordBase* record)
{
    auto at = std::find(side.begin(), side.end(), record);
    if (at == side.end())
        return false;
    side.erase(at);
    return true;
}

bool holds(const std::deque<undoRedoRecordBase*>& side, const undoRedoRecordBase* record)
{
    return std::find(side.begin(), side.end(), record) != side.end();
}

} // namespace

undoRedoRecordBase::undoRedoRecordBase() : serial(takeSerialNumber()) {}

undoRedoRecordBase::undoRedoRecordBase(const sharedPointer<delegate>& undo,
                                       const sharedPointer<delegate>& redo)
    : undoDelegate(undo), redoDelegate(redo), serial(takeSerialNumber())
{
}

undoRedoRecordBase::undoRedoRecordBase(const undoRedoRecordBase& other)
    : undoDelegate(other.undoDelegate), redoDelegate(other.redoDelegate), serial(takeSerialNumber())
{
}

undoRedoRecordBase& undoRedoRecordBase::operator=(const undoRedoRecordBase& other)
{
    undoDelegate = other.undoDelegate;
    redoDelegate = other.redoDelegate;
    return *this;
}

undoRedoRecordBase::~undoRedoRecordBase() = default;

void undoRedoRecordBase::undo() {}

void undoRedoRecordBase::redo() {}

unsigned int undoRedoRecordBase::getNumBytes() const
{
    return 0;
}

bool undoRedoRecordBase::conditionToErase(void*)
{
    return false;
}

template class undoRedoRecord<MATH::matrix4<float>>;
template class undoRedoRecord<bool>;
template class undoRedoRecord<std::vector<MATH::matrix4<float>>>;
template class undoRedoRecord<std::vector<MATH::point4<float>>>;
template class undoRedoRecord<std::vector<std::vector<MATH::matrix4<float>>>>;

undoRedoStack::undoRedoStack(unsigned int cap)
{
    maxBytes.setValue(cap);
    publishSizes();
}

undoRedoStack::~undoRedoStack()
{
    clear();
}

void undoRedoStack::dispose(undoRedoRecordBase* record)
{
    if (!record)
        return;
    if (disposeDelegate)
        disposeDelegate->invoke(record);
    else
        delete record;
}

void undoRedoStack::subtractBytes(const undoRedoRecordBase* record)
{
    const std::uint64_t bytes = record ? record->getNumBytes() : 0;
    totalBytes = bytes > totalBytes ? 0 : totalBytes - bytes;
}

void undoRedoStack::publishSizes()
{
    undoSize.setValue(static_cast<unsigned int>(undoStack.size()));
    redoSize.setValue(static_cast<unsigned int>(redoStack.size()));
}

void undoRedoStack::printPushLine() const
{
    std::printf("undoRedoStack::push undoStack.size() %u  -currSizeInMB %llu -MaxSizeInMB %u\n",
                static_cast<unsigned int>(undoStack.size()),
                static_cast<unsigned long long>(totalBytes / bytesPerMB),
                static_cast<unsigned int>(maxBytes.cV() / bytesPerMB));
}

void undoRedoStack::push(undoRedoRecordBase* record)
{
    // Holding one record twice would dispose of it twice.
    if (!record || holds(undoStack, record) || holds(redoStack, record))
        return;
    undoStack.push_back(record);
    totalBytes += record->getNumBytes();
    printPushLine();

    std::deque<undoRedoRecordBase*> ended;
    ended.swap(redoStack);
    for (undoRedoRecordBase* r : ended)
    {
        subtractBytes(r);
        dispose(r);
    }
    while (totalBytes > maxBytes.cV() && !undoStack.empty())
    {
        undoRedoRecordBase* oldest = undoStack.front();
        undoStack.pop_front();
        subtractBytes(oldest);
        dispose(oldest);
    }
    publishSizes();
}

bool undoRedoStack::undo()
{
    if (undoStack.size() < 2)
    {
        publishSizes();
        return false;
    }
    redoStack.push_back(undoStack.back());
    undoStack.pop_back();
    undoStack.back()->undo();
    publishSizes();
    return true;
}

bool undoRedoStack::undoLast()
{
    return actOnNewest(undoStack, redoStack, &undoRedoRecordBase::undo);
}

bool undoRedoStack::redo()
{
    return actOnNewest(redoStack, undoStack, &undoRedoRecordBase::redo);
}

bool undoRedoStack::actOnNewest(std::deque<undoRedoRecordBase*>& from, std::deque<undoRedoRecordBase*>& to,
                                void (undoRedoRecordBase::*action)())
{
    if (from.empty())
        return false;
    undoRedoRecordBase* newest = from.back();
    const std::uint64_t serial = newest->getSerial();
    (newest->*action)();
    // The record's delegate may have changed the stack meanwhile, even disposed of the record and
    // pushed a new one at its address: move the record only if it is still there. A held record is
    // alive.
    const auto at = std::find(from.begin(), from.end(), newest);
    if (at != from.end() && (*at)->getSerial() == serial)
    {
        from.erase(at);
        to.push_back(newest);
    }
    publishSizes();
    return true;
}

void undoRedoStack::clear()
{
    // Emptied before any record is disposed of, so a dispose delegate sees a consistent stack.
    std::deque<undoRedoRecordBase*> undone, redone;
    undone.swap(undoStack);
    redone.swap(redoStack);
    totalBytes = 0;
    for (undoRedoRecordBase* r : undone)
        dispose(r);
    for (undoRedoRecordBase* r : redone)
        dispose(r);
    publishSizes();
}

bool undoRedoStack::erase(undoRedoRecordBase* record)
{
    bool found = false;
    if (record && removeEntry(undoStack, record))
        found = true;
    if (record && removeEntry(redoStack, record))
        found = true;
    if (found)
    {
        subtractBytes(record);
        dispose(record);
    }
    publishSizes();
    return found;
}

unsigned int undoRedoStack::eraseIfCondition(void* context)
{
    std::set<undoRedoRecordBase*> held(undoStack.begin(), undoStack.end());
    held.insert(redoStack.begin(), redoStack.end());
    std::vector<undoRedoRecordBase*> chosen;
    for (undoRedoRecordBase* r : held)
        if (r && r->conditionToErase(context))
            chosen.push_back(r);
    for (undoRedoRecordBase* r : chosen)
        erase(r);
    return static_cast<unsigned int>(chosen.size());
}

undoRedoRecordBase* undoRedoStack::top() const
{
    return getUndoBack();
}

undoRedoRecordBase* undoRedoStack::getUndoFront() const
{
    return undoStack.empty() ? nullptr : undoStack.front();
}

undoRedoRecordBase* undoRedoStack::getUndoBack() const
{
    return undoStack.empty() ? nullptr : undoStack.back();
}

unsigned int undoRedoStack::getUndoSize() const
{
    return static_cast<unsigned int>(undoStack.size());
}

unsigned int undoRedoStack::getRedoSize() const
{
    return static_cast<unsigned int>(redoStack.size());
}

} // namespace SYSTEM
} // namespace RIR
