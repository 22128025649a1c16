#include "engine/editing/modifiers/sculptUndoRedoRecord.h"
#include "engine/editing/modifiers/sculptDescriptor.h"

#include "engine/meshnode/editMeshNode.h"

#include <gtest/gtest.h>

#include <vector>

using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::sculptDescriptor;
using RIR::MESH::EDITING::MODIFIER::sculptUndoRedoEntry;
using RIR::MESH::EDITING::MODIFIER::sculptUndoRedoRecord;
using RIR::SYSTEM::makeSharedDelegate;
using P3 = RIR::MATH::point3<float>;
using Saved = sculptUndoRedoEntry::savedVertex;

namespace
{

struct applier
{
    std::vector<const sculptUndoRedoRecord*> applied;
    void onApply(sculptUndoRedoRecord* r) { applied.push_back(r); }
};

sculptUndoRedoRecord* makeRecord(applier& a)
{
    return new sculptUndoRedoRecord(makeSharedDelegate<&applier::onApply>(&a),
                                    makeSharedDelegate<&applier::onApply>(&a));
}

sculptUndoRedoEntry* addEntry(sculptUndoRedoRecord& r, editMeshNode* target, std::vector<Saved> vertices,
                              std::vector<std::uint32_t> faces)
{
    r.entries.push_back(new sculptUndoRedoEntry);
    r.entries.back()->targetNode = target;
    r.entries.back()->vertices = std::move(vertices);
    r.entries.back()->faces = std::move(faces);
    return r.entries.back();
}

} // namespace

TEST(sculptUndoRedoRecord, bytesCounted)
{
    applier a;
    sculptUndoRedoRecord* r = makeRecord(a);
    EXPECT_EQ(r->getNumBytes(), 36u);
    std::vector<Saved> ten;
    for (std::uint32_t v = 0; v < 10; ++v)
        ten.push_back({v, P3(0, 0, 0)});
    addEntry(*r, nullptr, ten, {0, 1, 2, 3});
    EXPECT_EQ(r->getNumBytes(), 300u);
    delete r;
}

TEST(sculptUndoRedoRecord, eraseByTarget)
{
    applier a;
    editMeshNode first, second;
    sculptUndoRedoRecord* r = makeRecord(a);
    addEntry(*r, &first, {}, {1});
    addEntry(*r, &second, {}, {2});
    addEntry(*r, &first, {}, {3});
    editMeshNode other;
    EXPECT_FALSE(r->conditionToErase(&other));
    EXPECT_EQ(r->entries.size(), 3u);
    EXPECT_FALSE(r->conditionToErase(&first));
    ASSERT_EQ(r->entries.size(), 1u);
    EXPECT_EQ(r->entries[0]->targetNode, &second);
    EXPECT_TRUE(r->conditionToErase(&second));
    EXPECT_TRUE(r->entries.empty());
    delete r;
}

TEST(sculptUndoRedoRecord, mergeKeepsTheOlderPositionInAscendingOrder)
{
    applier a;
    sculptUndoRedoRecord* older = makeRecord(a);
    sculptUndoRedoRecord* newer = makeRecord(a);
    addEntry(*older, nullptr, {{2, P3(2, 0, 0)}, {5, P3(5, 0, 0)}}, {4, 9});
    addEntry(*newer, nullptr, {{1, P3(-1, 0, 0)}, {5, P3(-5, 0, 0)}}, {0, 9, 12});
    older->merge(*newer);
    const sculptUndoRedoEntry& e = *older->entries[0];
    EXPECT_EQ(e.faces, (std::vector<std::uint32_t>{0, 4, 9, 12}));
    ASSERT_EQ(e.vertices.size(), 3u);
    EXPECT_EQ(e.vertices[0].index, 1u);
    EXPECT_EQ(e.vertices[0].position, P3(-1, 0, 0));
    EXPECT_EQ(e.vertices[1].index, 2u);
    EXPECT_EQ(e.vertices[2].index, 5u);
    EXPECT_EQ(e.vertices[2].position, P3(5, 0, 0));
    delete older;
    delete newer;
}

TEST(sculptUndoRedoRecord, undoAndRedoApplyTheRecordItself)
{
    applier a;
    sculptDescriptor d;
    sculptUndoRedoRecord* before = makeRecord(a);
    sculptUndoRedoRecord* after = makeRecord(a);
    d.stack.push(before);
    d.stack.push(after);
    EXPECT_TRUE(d.stack.undo());
    EXPECT_TRUE(d.stack.redo());
    EXPECT_EQ(a.applied, (std::vector<const sculptUndoRedoRecord*>{before, after}));
}

TEST(sculptDescriptor, capAndClear)
{
    applier a;
    sculptDescriptor d;
    EXPECT_EQ(unsigned(d.stack.maxBytes), 0x4000000u);
    editMeshNode node;
    std::vector<std::uint32_t> locked(1, 0);
    d.targets.push_back(&node);
    d.references.push_back(nullptr);
    d.mirrors.push_back(nullptr);
    d.directions.push_back(nullptr);
    d.lockedVertices.push_back(&locked);
    d.stack.push(makeRecord(a));
    d.clear();
    EXPECT_EQ(d.stack.getUndoSize(), 0u);
    EXPECT_TRUE(d.targets.empty());
    EXPECT_TRUE(d.lockedVertices.empty());
    EXPECT_EQ(d.targets.capacity(), 0u);
}
