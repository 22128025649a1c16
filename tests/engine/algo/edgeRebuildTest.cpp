#include "algoFixtures.h"

#include "engine/algo/edgeRebuild.h"

#include <gtest/gtest.h>

using RIR::MESH::editMesh;
using namespace RIR::MESH::ALGO::REMESHING;
using RIR::MESH::EDITING::editMeshNode;
using roveze_test::P3;

namespace
{
void expectSameEdges(const editMesh& a, const editMesh& b)
{
    ASSERT_EQ(a.en(), b.en());
    ASSERT_EQ(a.edgeFaceArray().size(), b.edgeFaceArray().size());
    for (unsigned e = 0; e < a.en(); ++e)
    {
        EXPECT_EQ(a.E2V(e, 0), b.E2V(e, 0)) << e;
        EXPECT_EQ(a.E2V(e, 1), b.E2V(e, 1)) << e;
        EXPECT_EQ(a.E(e).efPacked, b.E(e).efPacked) << e;
        EXPECT_EQ(a.isEdgeDeleted(e), b.isEdgeDeleted(e)) << e;
    }
    for (std::size_t r = 0; r < a.edgeFaceArray().size(); ++r)
        EXPECT_EQ(std::uint32_t(a.edgeFaceArray()[r]), std::uint32_t(b.edgeFaceArray()[r])) << r;
    EXPECT_EQ(a.getNeedUpdateEVEF(), b.getNeedUpdateEVEF());
    EXPECT_EQ(a.getNeedUpdateVE(), b.getNeedUpdateVE());
}

// A grid with a deleted face, a quad, a wire edge, a deleted edge and an edge of 70 faces.
editMesh mixedMesh()
{
    editMesh m;
    roveze_test::addShape(m, roveze_test::gridShape(4, 3));
    m.deleteFace(5);
    const unsigned q = m.vn();
    for (const P3& p : {P3(10, 0, 0), P3(11, 0, 0), P3(11, 1, 0), P3(10, 1, 0)})
        m.addVertex(p);
    m.addQuadFace(q, q + 1, q + 2, q + 3, false);
    const unsigned a = m.vn(), b = a + 1;
    m.addVertex(20, 0, 0);
    m.addVertex(20, 1, 0);
    for (int i = 0; i < 70; ++i)
    {
        m.addVertex(21, float(i), 1);
        m.addTriFace(a, b, m.vn() - 1, false);
    }
    m.checkMeshState();
    m.computeEVEF();
    m.addEdge(0, q);
    m.checkMeshState();
    m.setEdgeFlag(3, editMesh::EDGE_DELETED);
    return m;
}
} // namespace

TEST(edgeRebuild, bucketedRebuildEqualsComputeEVEF)
{
    editMesh reference = mixedMesh(), bucketed = mixedMesh();
    reference.computeEVEF();
    evefWorkspace workspace(bucketed);
    for (int run = 0; run < 2; ++run)
    {
        computeEVEFBucketed(workspace);
        expectSameEdges(reference, bucketed);
    }
    bool capped = false;
    for (unsigned e = 0; e < reference.en(); ++e)
        capped = capped || reference.E2FNUM(e) == editMesh::MAX_EDGE_FACES;
    EXPECT_TRUE(capped);
}

TEST(edgeRebuild, stressEntryPointsRunTheirCount)
{
    editMeshNode plain, bucketed;
    plain.getEditMesh() = mixedMesh();
    bucketed.getEditMesh() = mixedMesh();
    const unsigned before = plain.getEditMesh().en();
    computeEVEFStressTest(plain, 0);
    computeEVEFOptiStressTest(bucketed, 0);
    // Nothing ran: the wire edge is still there.
    EXPECT_EQ(plain.getEditMesh().en(), before);
    EXPECT_EQ(bucketed.getEditMesh().en(), before);
    computeEVEFStressTest(plain, 3);
    computeEVEFOptiStressTest(bucketed, 3);
    EXPECT_EQ(plain.getEditMesh().en(), before - 1);
    expectSameEdges(plain.getEditMesh(), bucketed.getEditMesh());
}

TEST(edgeRebuild, emptyMeshesAndMissingVerticesChangeNothing)
{
    editMesh empty;
    evefWorkspace w(empty);
    computeEVEFBucketed(w);
    EXPECT_EQ(empty.en(), 0u);
    editMesh broken = mixedMesh();
    broken.addTriFace(0, 1, broken.vn() + 5, false);
    broken.checkMeshState();
    const unsigned edges = broken.en();
    evefWorkspace b(broken);
    computeEVEFBucketed(b);
    EXPECT_EQ(broken.en(), edges);
}
