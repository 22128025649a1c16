// Per-tool undo and redo history: a stack of state records capped in bytes.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/math/point4.h"
#include "engine/system/delegate.h"
#include "engine/system/field.h"
#include "engine/system/sharedPointer.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace RIR
{
namespace SYSTEM
{

// One entry of the history. The base holds an undo and a redo delegate and does nothing itself;
// copies share the delegates.
class undoRedoRecordBase
{
public:
    undoRedoRecordBase();
    // Shares other's delegates; the copy has a serial number of its own.
    undoRedoRecordBase(const undoRedoRecordBase& other);
    // Takes other's delegates; the serial number stays.
    undoRedoRecordBase& operator=(const undoRedoRecordBase& other);
    virtual ~undoRedoRecordBase();

    virtual void undo();
    virtual void redo();
    // Bytes the record counts against the stack's cap; 0 in the base.
    virtual unsigned int getNumBytes() const;
    // Whether eraseIfCondition with this context removes the record; false in the base.
    virtual bool conditionToErase(void* context);
    // Unlike the address, never shared with a record made where a destroyed one lived.
    std::uint64_t getSerial() const { return serial; }

protected:
    undoRedoRecordBase(const sharedPointer<delegate>& undo, const sharedPointer<delegate>& redo);

    sharedPointer<delegate> undoDelegate;
    sharedPointer<delegate> redoDelegate;

private:
    std::uint64_t serial;
};

// A record holding one value of T, handed back by address to the undo or the redo delegate
// (void handler(T*)). It counts sizeof (T): memory the value owns (vector elements, the object
// behind a shared pointer) is not counted. A shared pointer payload is shared, never deep-copied.
// Exported for matrix4<float>, bool and the vectors below; other payload types are instantiated
// where they are defined.
template <class T> class undoRedoRecord : public undoRedoRecordBase
{
public:
    // A value-initialised payload (false for bool, the identity for matrices).
    undoRedoRecord() : record() {}
    explicit undoRedoRecord(const T& value) : record(value) {}
    undoRedoRecord(const T& value, sharedPointer<delegate> undo, sharedPointer<delegate> redo)
        : undoRedoRecordBase(undo, redo), record(value)
    {
    }
    undoRedoRecord(const undoRedoRecord& other) = default;
    undoRedoRecord& operator=(const undoRedoRecord& other) = default;
    ~undoRedoRecord() override = default;

    void undo() override
    {
        if (undoDelegate)
            undoDelegate->invoke(&record);
    }
    void redo() override
    {
        if (redoDelegate)
            redoDelegate->invoke(&record);
    }
    unsigned int getNumBytes() const override { return static_cast<unsigned int>(sizeof(T)); }

    virtual T& getRecord() { return record; }
    virtual const T& getRecord() const { return record; }
    virtual T* getRecordPointer() { return &record; }
    virtual const T* getRecordPointer() const { return &record; }

protected:
    T record;
};

extern template class undoRedoRecord<MATH::matrix4<float>>;
extern template class undoRedoRecord<bool>;
extern template class undoRedoRecord<std::vector<MATH::matrix4<float>>>;
extern template class undoRedoRecord<std::vector<MATH::point4<float>>>;
extern template class undoRedoRecord<std::vector<std::vector<MATH::matrix4<float>>>>;

// The history of one tool. Usually the owner pushes a snapshot after every change, so the newest
// record describes the current state: undo moves it to the redo side and restores the record that
// is then the newest (it needs two records); undoLast instead reverts the newest record itself.
// Any push ends the redo history. When the bytes of all records pass maxBytes the oldest go.
//
// The stack owns every record pushed. A record that leaves for good (dropped, cleared, erased,
// destroyed with the stack) is handed to disposeDelegate (void handler(undoRedoRecordBase*)),
// which then owns it, or deleted when there is none. Every changing operation ends by publishing
// both counts into undoSize and redoSize, which notifies their listeners. Not locked: one thread.
class undoRedoStack
{
public:
    explicit undoRedoStack(unsigned int maxBytes = 0xA00000);
    undoRedoStack(const undoRedoStack&) = delete;
    undoRedoStack& operator=(const undoRedoStack&) = delete;
    // As clear.
    virtual ~undoRedoStack();

    // Takes record over and writes the push line to the standard output. A null record, or one
    // the stack holds already, changes nothing.
    void push(undoRedoRecordBase* record);
    // False, nothing moved, with fewer than two records on the undo side.
    bool undo();
    // False, nothing published, when the undo side is empty.
    bool undoLast();
    // False, nothing published, when the redo side is empty.
    bool redo();
    void clear();
    // True when the record was held and is now disposed of.
    bool erase(undoRedoRecordBase* record);
    // Disposes of every record whose conditionToErase (context) is true; returns how many.
    unsigned int eraseIfCondition(void* context);

    // The newest record of the undo side, or null.
    undoRedoRecordBase* top() const;
    undoRedoRecordBase* getUndoFront() const;
    undoRedoRecordBase* getUndoBack() const;
    unsigned int getUndoSize() const;
    unsigned int getRedoSize() const;
    // Front = oldest; the back of the redo side is the record undone last.
    const std::deque<undoRedoRecordBase*>& getUndoStack() const { return undoStack; }
    const std::deque<undoRedoRecordBase*>& getRedoStack() const { return redoStack; }

    field<unsigned int> undoSize;
    field<unsigned int> redoSize;
    sharedPointer<delegate> disposeDelegate;
    // The cap in bytes, read anew on every push.
    field<unsigned int> maxBytes;

private:
    // Runs action on the newest record of from, then moves it to the back of to.
    bool actOnNewest(std::deque<undoRedoRecordBase*>& from, std::deque<undoRedoRecordBase*>& to,
                     void (undoRedoRecordBase::*action)());
    void dispose(undoRedoRecordBase* record);
    void subtractBytes(const undoRedoRecordBase* record);
    void publishSizes();
    void printPushLine() const;

    std::deque<undoRedoRecordBase*> undoStack;
    std::deque<undoRedoRecordBase*> redoStack;
    // Kept wide so that records of more than 4 GiB in all cannot wrap it.
    std::uint64_t totalBytes = 0;
};

} // namespace SYSTEM
} // namespace RIR
