#include "nodeFixtures.h"

#include "engine/meshnode/editMeshFaceFlagsRecord.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/delegate.h"
#include "tests/engine/renderer/sceneLog.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshFaceFlagsRecord;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::undoRedoRecordEditMeshFaceFlags;
using RIR::SYSTEM::makeSharedDelegate;
using roveze_test::triangleGrid;
using P3 = RIR::MATH::point3<float>;

namespace
{

struct delegateTarget
{
    void onCall(editMeshFaceFlagsRecord* r)
    {
        ++calls;
        seen = r;
    }
    int calls = 0;
    editMeshFaceFlagsRecord* seen = nullptr;
};

undoRedoRecordEditMeshFaceFlags* capture(std::vector<editMeshNode*> nodes)
{
    auto* r = new undoRedoRecordEditMeshFaceFlags();
    r->getRecord().buildFromEditMesh(nodes);
    return r;
}

// The selection bookkeeping as a recount from the flags gives it: selected live faces with their
// corners, the selected vertices with their position sum, the selected edges.
struct recount
{
    explicit recount(const editMesh& m)
    {
        for (unsigned f = 0; f < m.fn(); ++f)
        {
            del += m.isFaceDeleted(f);
            if (m.isFaceSelected(f))
            {
                ++fn;
                fvn += m.F2VNUM(f);
            }
        }
        for (unsigned v = 0; v < m.vn(); ++v)
            if (m.isVertSelected(v))
            {
                ++vn;
                sum += m.vPos(v);
            }
        for (unsigned e = 0; e < m.en(); ++e)
            en += m.isEdgeSelected(e);
    }
    unsigned fn = 0, fvn = 0, vn = 0, en = 0, del = 0;
    P3 sum{0, 0, 0};
};

void expectCountersMatchFlags(const editMesh& m)
{
    const recount c(m);
    EXPECT_EQ(m.getSelFn(), c.fn);
    EXPECT_EQ(m.getSelFvn(), c.fvn);
    EXPECT_EQ(m.getSelVn(), c.vn);
    EXPECT_EQ(m.getSelEn(), c.en);
    EXPECT_EQ(m.getDelFn(), c.del);
    EXPECT_NEAR(m.getSelPositionSum().x, c.sum.x, 1e-4f);
    EXPECT_NEAR(m.getSelPositionSum().y, c.sum.y, 1e-4f);
}

} // namespace

TEST(editMeshFaceFlagsRecord, countsThirtyTwoBytesPlusEightyFourAndTheFlagsPerEntry)
{
    editMeshNode n;
    triangleGrid(n, 25, 20);
    ASSERT_EQ(n.fn(), 1000u);
    undoRedoRecordEditMeshFaceFlags* r = capture({&n});
    EXPECT_EQ(r->getNumBytes(), 1116u);
    delete r;
    EXPECT_EQ(undoRedoRecordEditMeshFaceFlags().getNumBytes(), 32u);
    EXPECT_EQ(RIR::SYSTEM::undoRedoRecord<editMeshFaceFlagsRecord>().getNumBytes(), 40u);
}

// After the snapshot a face elsewhere is selected, an edge selected and a face deleted: undo puts
// back the face bits and rebuilds the corner and edge bits, so no vertex of the later selection
// stays selected and every counter agrees with the flags.
TEST(editMeshFaceFlagsRecord, undoRestoresFaceVertexAndEdgeSelectionAndTheCounters)
{
    editMeshNode n;
    triangleGrid(n, 3, 1); // 6 faces, vertices 0..3 below, 4..7 above
    editMesh& m = n.getEditMesh();
    m.computeEVEF();
    m.selectFace(0); // corners 0, 1, 5
    std::unique_ptr<undoRedoRecordEditMeshFaceFlags> r(capture({&n}));

    m.deselectAllFaces();
    m.selectFace(5); // corners 2, 7, 6, away from face 0
    m.selectEdge(0);
    m.deleteFace(3);
    m.selectVert(4);
    ASSERT_TRUE(m.isFaceDeleted(3));

    r->undo();
    for (unsigned f = 0; f < n.fn(); ++f)
    {
        EXPECT_EQ(m.isFaceSelected(f) != 0, f == 0) << f;
        EXPECT_FALSE(m.isFaceDeleted(f)) << f;
    }
    for (unsigned v = 0; v < n.vn(); ++v)
        EXPECT_EQ(m.isVertSelected(v) != 0, v == 0 || v == 1 || v == 5) << v;
    for (unsigned e = 0; e < m.en(); ++e)
        EXPECT_FALSE(m.isEdgeSelected(e)) << e;
    EXPECT_EQ(m.getSelFn(), 1u);
    EXPECT_EQ(m.getSelVn(), 3u);
    EXPECT_EQ(m.getSelEn(), 0u);
    EXPECT_EQ(m.getDelFn(), 0u);
    expectCountersMatchFlags(m);
}

// A snapshot holding a deleted and two selected faces comes back the same on redo after the mesh
// was changed again; the counters agree with the flags.
TEST(editMeshFaceFlagsRecord, redoRestoresDeletedAndSelectedFaces)
{
    editMeshNode n;
    triangleGrid(n, 3, 2);
    editMesh& m = n.getEditMesh();
    m.selectFace(1);
    m.selectFace(7);
    m.deleteFace(4);
    std::unique_ptr<undoRedoRecordEditMeshFaceFlags> r(capture({&n}));
    const P3 sum = m.getSelPositionSum();
    m.selectAllFaces();
    r->redo();
    EXPECT_TRUE(m.isFaceDeleted(4));
    EXPECT_EQ(m.getSelFn(), 2u);
    EXPECT_EQ(m.getSelFvn(), 6u);
    EXPECT_NEAR(m.getSelPositionSum().x, sum.x, 1e-4f);
    expectCountersMatchFlags(m);
}

TEST(editMeshFaceFlagsRecord, aSetDelegateIsCalledOnceWithTheRecordAndTheMeshStays)
{
    editMeshNode n;
    triangleGrid(n, 2, 1);
    editMesh& m = n.getEditMesh();
    delegateTarget u, d;
    editMeshFaceFlagsRecord snapshot({&n});
    undoRedoRecordEditMeshFaceFlags r(snapshot, makeSharedDelegate<&delegateTarget::onCall>(&u),
                                      makeSharedDelegate<&delegateTarget::onCall>(&d));
    m.selectFace(2);
    r.undo();
    EXPECT_EQ(u.calls, 1);
    EXPECT_EQ(u.seen, r.getRecordPointer());
    EXPECT_EQ(d.calls, 0);
    EXPECT_TRUE(m.isFaceSelected(2)) << "the delegate replaces the restore";
    r.redo();
    EXPECT_EQ(d.calls, 1);
    EXPECT_TRUE(m.isFaceSelected(2));
}

TEST(editMeshFaceFlagsRecord, aNodeWithoutFacesIsSkippedAndTheOtherRestored)
{
    editMeshNode a, empty;
    triangleGrid(a, 2, 1);
    std::unique_ptr<undoRedoRecordEditMeshFaceFlags> r(capture({&a, &empty}));
    ASSERT_EQ(r->getRecord().entries.size(), 2u);
    EXPECT_EQ(r->getRecord().entries[1].node, nullptr);
    EXPECT_EQ(r->getNumBytes(), 32u + 84u + 4u + 84u);
    a.getEditMesh().selectFace(1);
    empty.addVertex(0, 0, 0);
    empty.getEditMesh().selectVert(0);
    r->undo();
    EXPECT_EQ(a.getEditMesh().getSelFn(), 0u);
    EXPECT_EQ(empty.getEditMesh().getSelVn(), 1u);
}

// Faces added after the snapshot: the array no longer fits the mesh and the node is left as it is.
TEST(editMeshFaceFlagsRecord, aSnapshotOfAnotherFaceCountIsSkipped)
{
    editMeshNode n;
    triangleGrid(n, 2, 1);
    std::unique_ptr<undoRedoRecordEditMeshFaceFlags> r(capture({&n}));
    n.addTriFace(0, 1, 4);
    n.checkState();
    editMesh& m = n.getEditMesh();
    m.selectFace(4);
    m.deleteFace(0);
    r->undo();
    EXPECT_TRUE(m.isFaceSelected(4));
    EXPECT_TRUE(m.isFaceDeleted(0));
    expectCountersMatchFlags(m);
}

// With the render flags locked a restore changes flags and counters but no valid render flag.
TEST(editMeshFaceFlagsRecord, lockedRenderFlagsStayWhileFlagsAndCountersChange)
{
    for (bool locked : {false, true})
    {
        roveze_test::sceneLog log;
        roveze_test::recordingRenderer render{&log};
        render.holdGeometry = true;
        RIR::RENDERING::renderingContext ctx{&render, nullptr};
        editMeshNode n;
        triangleGrid(n, 2, 1);
        std::unique_ptr<undoRedoRecordEditMeshFaceFlags> r(capture({&n}));
        editMesh& m = n.getEditMesh();
        m.selectFace(1);
        n.render(&ctx);
        ASSERT_TRUE(m.isSmoothFaceRenderStateValid());
        m.lockRenderFlags.setValue(locked);
        r->undo();
        EXPECT_EQ(m.getSelFn(), 0u) << locked;
        EXPECT_FALSE(m.isFaceSelected(1)) << locked;
        EXPECT_EQ(m.isSmoothFaceRenderStateValid(), locked);
        m.lockRenderFlags.setValue(false);
        n.discard();
    }
}

// On the tool's stack: two snapshots, undo brings back the older, redo the newer.
TEST(editMeshFaceFlagsRecord, worksOnTheUndoStack)
{
    editMeshNode n;
    triangleGrid(n, 2, 1);
    editMesh& m = n.getEditMesh();
    RIR::SYSTEM::undoRedoStack stack;
    stack.push(capture({&n}));
    m.selectFace(3);
    stack.push(capture({&n}));
    ASSERT_TRUE(stack.undo());
    EXPECT_EQ(m.getSelFn(), 0u);
    EXPECT_EQ(m.getSelVn(), 0u);
    ASSERT_TRUE(stack.redo());
    EXPECT_TRUE(m.isFaceSelected(3));
    EXPECT_EQ(m.getSelVn(), 3u);
}
