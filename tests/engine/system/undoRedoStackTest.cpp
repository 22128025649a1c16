#include "engine/system/undoRedoStack.h"
#include "tests/support/reusedSlot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using RIR::MATH::matrix4;
using RIR::SYSTEM::delegate;
using RIR::SYSTEM::makeSharedDelegate;
using RIR::SYSTEM::sharedPointer;
using RIR::SYSTEM::undoRedoRecord;
using RIR::SYSTEM::undoRedoRecordBase;
using RIR::SYSTEM::undoRedoStack;

namespace
{

// Records which snapshot was restored by undo and by redo.
struct tool
{
    std::vector<int> undone, redone;
    void onUndo(int* state) { undone.push_back(*state); }
    void onRedo(int* state) { redone.push_back(*state); }
};

undoRedoRecord<int>* snapshot(tool& t, int state)
{
    return new undoRedoRecord<int>(state, makeSharedDelegate<&tool::onUndo>(&t),
                                   makeSharedDelegate<&tool::onRedo>(&t));
}

// Takes every disposed record and deletes it itself, counting each one.
struct disposer
{
    std::vector<undoRedoRecordBase*> received;
    void onDispose(undoRedoRecordBase* r) { received.push_back(r); }
    ~disposer()
    {
        for (undoRedoRecordBase* r : received)
            delete r;
    }
};

struct counter
{
    int calls = 0;
    void changed() { ++calls; }
};

// A record that reports a chosen size and is erased for one context.
struct sizedRecord : undoRedoRecordBase
{
    sizedRecord(unsigned bytes_, void* eraseFor_ = nullptr, int* destroyed_ = nullptr)
        : bytes(bytes_), eraseFor(eraseFor_), destroyed(destroyed_)
    {
    }
    ~sizedRecord() override
    {
        if (destroyed)
            ++*destroyed;
    }
    unsigned int getNumBytes() const override { return bytes; }
    bool conditionToErase(void* context) override { return context == eraseFor; }
    unsigned bytes;
    void* eraseFor;
    int* destroyed;
};

// Stands in for a mesh held by shared pointer in a record.
struct sharedMesh
{
    explicit sharedMesh(int* alive_) : alive(alive_) { ++*alive; }
    virtual ~sharedMesh() { --*alive; }
    int* alive;
};

std::string pushLine(undoRedoStack& stack, undoRedoRecordBase* record)
{
    testing::internal::CaptureStdout();
    stack.push(record);
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(undoRedoStack, newStackIsEmpty)
{
    undoRedoStack stack;
    EXPECT_EQ(stack.undoSize.cV(), 0u);
    EXPECT_EQ(stack.redoSize.cV(), 0u);
    EXPECT_EQ(stack.maxBytes.cV(), 0xA00000u);
    EXPECT_EQ(stack.top(), nullptr);
    EXPECT_EQ(stack.getUndoFront(), nullptr);
    EXPECT_EQ(stack.getUndoBack(), nullptr);
    EXPECT_FALSE(stack.undo());
    EXPECT_FALSE(stack.undoLast());
    EXPECT_FALSE(stack.redo());
}

TEST(undoRedoStack, pushLine)
{
    undoRedoStack stack;
    EXPECT_EQ(pushLine(stack, new undoRedoRecord<bool>()),
              "undoRedoStack::push undoStack.size() 1  -currSizeInMB 0 -MaxSizeInMB 10\n");
    EXPECT_EQ(pushLine(stack, new sizedRecord(3 * 1048576 + 5)),
              "undoRedoStack::push undoStack.size() 2  -currSizeInMB 3 -MaxSizeInMB 10\n");
    stack.maxBytes.setValue(64u * 1048576u);
    EXPECT_EQ(pushLine(stack, new sizedRecord(1048576)),
              "undoRedoStack::push undoStack.size() 3  -currSizeInMB 4 -MaxSizeInMB 64\n");
}

TEST(undoRedoStack, oneSnapshotCannotBeUndoneButCanBeReverted)
{
    tool t;
    undoRedoStack stack;
    stack.push(snapshot(t, 1));
    EXPECT_FALSE(stack.undo());
    EXPECT_EQ(stack.undoSize.cV(), 1u);
    EXPECT_TRUE(t.undone.empty());

    EXPECT_TRUE(stack.undoLast());
    EXPECT_EQ(t.undone, std::vector<int>{1});
    EXPECT_EQ(stack.undoSize.cV(), 0u);
    EXPECT_EQ(stack.redoSize.cV(), 1u);
    EXPECT_FALSE(stack.undoLast());
}

TEST(undoRedoStack, snapshotsUndoneAndRedone)
{
    tool t;
    undoRedoStack stack;
    undoRedoRecord<int>* s[3] = {snapshot(t, 1), snapshot(t, 2), snapshot(t, 3)};
    for (auto* r : s)
        stack.push(r);

    EXPECT_TRUE(stack.undo()); // S3 to the redo side, S2 restored
    EXPECT_EQ(stack.getRedoStack().back(), s[2]);
    EXPECT_TRUE(stack.undo()); // S2 to the redo side, S1 restored
    EXPECT_FALSE(stack.undo());
    EXPECT_EQ(t.undone, (std::vector<int>{2, 1}));
    EXPECT_EQ(stack.undoSize.cV(), 1u);
    EXPECT_EQ(stack.redoSize.cV(), 2u);
    EXPECT_EQ(stack.top(), s[0]);

    EXPECT_TRUE(stack.redo());
    EXPECT_EQ(stack.top(), s[1]);
    EXPECT_TRUE(stack.redo());
    EXPECT_EQ(stack.top(), s[2]);
    EXPECT_FALSE(stack.redo());
    EXPECT_EQ(t.redone, (std::vector<int>{2, 3}));
    EXPECT_EQ(stack.undoSize.cV(), 3u);
    EXPECT_EQ(stack.redoSize.cV(), 0u);
    EXPECT_EQ(stack.getUndoFront(), s[0]);
}

TEST(undoRedoStack, pushEndsTheRedoHistory)
{
    tool t;
    disposer d;
    undoRedoStack stack;
    stack.disposeDelegate = makeSharedDelegate<&disposer::onDispose>(&d);
    undoRedoRecord<int>* s2 = snapshot(t, 2);
    undoRedoRecord<int>* s3 = snapshot(t, 3);
    stack.push(snapshot(t, 1));
    stack.push(s2);
    stack.push(s3);
    ASSERT_TRUE(stack.undo());
    ASSERT_TRUE(stack.undo());
    stack.push(snapshot(t, 4));
    EXPECT_EQ(stack.redoSize.cV(), 0u);
    EXPECT_EQ(stack.undoSize.cV(), 2u);
    EXPECT_EQ(d.received, (std::vector<undoRedoRecordBase*>{s3, s2}));
    EXPECT_FALSE(stack.redo());
}

TEST(undoRedoStack, capDropsTheOldestRecords)
{
    disposer d;
    undoRedoStack stack(100);
    stack.disposeDelegate = makeSharedDelegate<&disposer::onDispose>(&d);
    std::vector<undoRedoRecordBase*> pushed;
    for (int i = 0; i < 4; ++i)
    {
        auto* r = new undoRedoRecord<matrix4<float>>();
        ASSERT_EQ(r->getNumBytes(), 64u);
        pushed.push_back(r);
        stack.push(r);
        EXPECT_EQ(stack.getUndoSize(), 1u);
        EXPECT_EQ(stack.top(), r);
    }
    EXPECT_EQ(d.received, (std::vector<undoRedoRecordBase*>{pushed[0], pushed[1], pushed[2]}));

    // A record larger than the cap goes at once, after every older one.
    auto* big = new sizedRecord(101);
    stack.push(big);
    EXPECT_EQ(stack.getUndoSize(), 0u);
    EXPECT_EQ(d.received.back(), big);
    EXPECT_EQ(d.received.size(), 5u);
}

TEST(undoRedoStack, recordsWithoutBytesNeverCount)
{
    undoRedoStack stack(0);
    for (int i = 0; i < 3; ++i)
        stack.push(new undoRedoRecordBase());
    EXPECT_EQ(stack.getUndoSize(), 3u);
    stack.push(new undoRedoRecord<bool>());
    EXPECT_EQ(stack.getUndoSize(), 0u);
}

TEST(undoRedoStack, disposeDelegateTakesEveryRecordOnce)
{
    disposer d;
    void* marked = &d;
    std::vector<undoRedoRecordBase*> all;
    {
        undoRedoStack stack(250);
        stack.disposeDelegate = makeSharedDelegate<&disposer::onDispose>(&d);
        for (int i = 0; i < 6; ++i)
        {
            all.push_back(new sizedRecord(50, i == 4 ? marked : nullptr));
            stack.push(all.back()); // the sixth push drops the first
        }
        ASSERT_TRUE(stack.undoLast()); // the sixth to the redo side
        EXPECT_TRUE(stack.erase(all[2]));
        EXPECT_FALSE(stack.erase(all[2]));
        EXPECT_EQ(stack.eraseIfCondition(marked), 1u);
        stack.push(all[3]); // already held: nothing happens
        EXPECT_EQ(stack.getUndoSize(), 2u);
        ASSERT_TRUE(stack.redo());
        stack.clear();
        EXPECT_EQ(stack.getUndoSize(), 0u);
        stack.push(new sizedRecord(1));
        all.push_back(stack.top());
    } // the destructor hands over the last one
    std::vector<undoRedoRecordBase*> expected = {all[0], all[2], all[4], all[1], all[3], all[5], all[6]};
    EXPECT_EQ(d.received, expected);
}

namespace
{

// A record whose undo runs a test's action, which lives outside the record (it may end the record).
struct actingRecord : undoRedoRecordBase
{
    const std::function<void()>* onUndo = nullptr;
    void undo() override
    {
        if (onUndo)
            (*onUndo)();
    }
};

// Ends the records of one slot of storage in place (the slot owns their memory), deletes the others.
struct slotDisposer
{
    roveze_test::reusedSlot<actingRecord>* slot;
    void onDispose(undoRedoRecordBase* r)
    {
        if (r == slot->get())
            slot->destroy();
        else
            delete r;
    }
};

} // namespace

TEST(undoRedoStack, aRecordPushedWhereTheRevertedOneLivedStaysOnTheUndoSide)
{
    roveze_test::reusedSlot<actingRecord> slot;
    slotDisposer d{&slot};
    undoRedoStack stack;
    stack.disposeDelegate = makeSharedDelegate<&slotDisposer::onDispose>(&d);
    testing::internal::CaptureStdout();
    stack.push(new sizedRecord(0));
    actingRecord* reverted = slot.make();
    stack.push(reverted);
    actingRecord* reborn = nullptr;
    // Reverting the newest record erases it and pushes a new one made in its storage.
    const std::function<void()> revert = [&]
    {
        EXPECT_TRUE(stack.erase(reverted));
        reborn = slot.make();
        stack.push(reborn);
    };
    reverted->onUndo = &revert;
    ASSERT_TRUE(stack.undoLast());
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(static_cast<void*>(reborn), static_cast<void*>(reverted));
    EXPECT_EQ(stack.top(), reborn);
    EXPECT_EQ(stack.getUndoSize(), 2u);
    EXPECT_EQ(stack.getRedoSize(), 0u);
    stack.clear();
}

TEST(undoRedoStack, recordsAreDeletedWithoutDisposeDelegate)
{
    int destroyed = 0;
    {
        undoRedoStack stack(10);
        stack.push(new sizedRecord(6, nullptr, &destroyed));
        stack.push(new sizedRecord(6, nullptr, &destroyed)); // drops the first
        EXPECT_EQ(destroyed, 1);
        auto* kept = new sizedRecord(1, nullptr, &destroyed);
        stack.push(kept);
        EXPECT_TRUE(stack.erase(kept));
        EXPECT_EQ(destroyed, 2);
        stack.push(new sizedRecord(1, nullptr, &destroyed));
    }
    EXPECT_EQ(destroyed, 4);
}

TEST(undoRedoStack, eraseIfConditionAsksEachRecordOnce)
{
    undoRedoStack stack;
    for (int i = 0; i < 3; ++i)
        stack.push(new undoRedoRecordBase());
    EXPECT_EQ(stack.eraseIfCondition(nullptr), 0u);
    EXPECT_EQ(stack.getUndoSize(), 3u);

    int context = 0;
    stack.push(new sizedRecord(1, &context));
    stack.push(new sizedRecord(1, &context));
    ASSERT_TRUE(stack.undoLast());
    EXPECT_EQ(stack.eraseIfCondition(&context), 2u);
    EXPECT_EQ(stack.getUndoSize(), 3u);
    EXPECT_EQ(stack.getRedoSize(), 0u);
}

TEST(undoRedoStack, sizesArePublishedWithNotification)
{
    counter u, r;
    undoRedoStack stack;
    stack.undoSize.registerEventOnChangeValue(makeSharedDelegate<&counter::changed>(&u));
    stack.redoSize.registerEventOnChangeValue(makeSharedDelegate<&counter::changed>(&r));
    stack.push(new undoRedoRecordBase());
    EXPECT_EQ(u.calls, 1);
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(stack.undo()); // refused, yet published
    EXPECT_EQ(u.calls, 2);
    EXPECT_FALSE(stack.redo()); // refused, nothing published
    EXPECT_EQ(u.calls, 2);
    EXPECT_TRUE(stack.undoLast());
    EXPECT_FALSE(stack.undoLast());
    EXPECT_EQ(u.calls, 3);
    EXPECT_EQ(r.calls, 3);
    EXPECT_EQ(stack.redoSize.cV(), 1u);
    stack.clear();
    EXPECT_EQ(u.calls, 4);
    EXPECT_EQ(stack.redoSize.cV(), 0u);
}

TEST(undoRedoRecord, payloadsAndTheirSizes)
{
    undoRedoRecord<matrix4<float>> m;
    EXPECT_EQ(m.getRecord(), matrix4<float>());
    EXPECT_EQ(m.getRecord()(0, 0), 1.0f);
    EXPECT_EQ(m.getNumBytes(), 64u);
    undoRedoRecord<bool> b;
    EXPECT_FALSE(b.getRecord());
    EXPECT_EQ(b.getNumBytes(), 1u);
    std::vector<matrix4<float>> many(100);
    undoRedoRecord<std::vector<matrix4<float>>> v(many);
    EXPECT_EQ(v.getNumBytes(), sizeof(std::vector<matrix4<float>>));
    EXPECT_EQ(v.getRecord().size(), 100u);
    EXPECT_EQ(v.getRecordPointer(), &v.getRecord());
    undoRedoRecordBase base;
    EXPECT_EQ(base.getNumBytes(), 0u);
    EXPECT_FALSE(base.conditionToErase(nullptr));
}

TEST(undoRedoRecord, copiesShareDelegatesAndCopyPayloads)
{
    tool t;
    auto onUndo = makeSharedDelegate<&tool::onUndo>(&t);
    undoRedoRecord<int> a(5, onUndo, sharedPointer<delegate>());
    EXPECT_EQ(onUndo.getCount(), 2);
    undoRedoRecord<int> c(a);
    EXPECT_EQ(onUndo.getCount(), 3);
    c.getRecord() = 6;
    a.undo();
    c.undo();
    c.redo(); // no redo delegate: nothing
    EXPECT_EQ(t.undone, (std::vector<int>{5, 6}));
    EXPECT_TRUE(t.redone.empty());
}

TEST(undoRedoRecord, sharedPayloadsAreSharedNotCopied)
{
    int alive = 0;
    {
        sharedPointer<sharedMesh> mesh(new sharedMesh(&alive));
        undoRedoRecord<sharedPointer<sharedMesh>> a(mesh);
        undoRedoRecord<sharedPointer<sharedMesh>> b(a);
        EXPECT_EQ(mesh.getCount(), 3);
        EXPECT_EQ(b.getRecord().get(), mesh.get());
        EXPECT_EQ(b.getNumBytes(), sizeof(sharedPointer<sharedMesh>));
        mesh.release();
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}
