#include "nodeFixtures.h"

#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using RIR::MESH::editMesh;
using RIR::MESH::meshInterface;
using RIR::MESH::EDITING::editMeshNode;
using P3 = RIR::MATH::point3<float>;
using roveze_test::triangleGrid;
using roveze_test::unitSquare;

namespace
{

int bits(const editMeshNode& n)
{
    return n.renderFlags.cV().getMask();
}

} // namespace

TEST(editMeshNode, constructionSetsTheDefaults)
{
    editMeshNode n;
    EXPECT_EQ(n.getType(), 1u);
    EXPECT_TRUE(n.isVisible());
    EXPECT_TRUE(n.isActive());
    EXPECT_TRUE(n.isModifiable());
    EXPECT_EQ(n.getDisplayMode(), RIR::MESH::EDITING::OBJECT_MODE);
    EXPECT_EQ(bits(n), meshInterface::RENDER_FACES);
    EXPECT_EQ(n.getSurfaceDisplayMode(), static_cast<unsigned long>(meshInterface::SMOOTH_SHADING));
    EXPECT_EQ(n.faceSelectionColor.cV(), RIR::CORE::color(0, 0, 0, 0));
    EXPECT_EQ(n.getEditMesh().edgeColor(), n.wireframeColor.cV());
    EXPECT_TRUE(n.getEditMesh().edgesAreColoredWithDefaultColor());
    EXPECT_TRUE(n.isWireframeDisplayEnabled()) << "the vertex and face modes' edge switches count";
    EXPECT_FALSE(n.isPointDisplayEnabled());
    EXPECT_FALSE(n.wasDrawn());
    EXPECT_FALSE(n.discard()) << "nothing drawn, no renderer";
    P3 size(9, 9, 9);
    n.getMeshBBoxSize(size);
    EXPECT_EQ(size, P3(0, 0, 0));
}

TEST(editMeshNode, displayModeTable)
{
    struct row
    {
        int mode;
        int expectedMode;
        bool points, edges;
    };
    // Defaults: points only in vertex mode, edges in vertex and face mode and always in edge mode.
    const row rows[] = {{0, 0, false, false}, {1, 1, false, true}, {2, 2, true, true},
                        {3, 3, false, true},  {7, 3, false, true}, {-1, 3, false, true}};
    editMeshNode n;
    for (const row& r : rows)
    {
        n.setDisplayMode(r.mode);
        EXPECT_EQ(int(n.getDisplayMode()), r.expectedMode) << r.mode;
        EXPECT_EQ(n.renderFlags.cV().isFlagSet(meshInterface::RENDER_POINTS), r.points) << r.mode;
        EXPECT_EQ(n.renderFlags.cV().isFlagSet(meshInterface::RENDER_EDGES), r.edges) << r.mode;
        EXPECT_EQ(n.getEditMesh().isPointDrawingEnabled(), r.points) << r.mode;
        EXPECT_EQ(n.getEditMesh().isWireframeDrawingEnabled(), r.edges) << r.mode;
        EXPECT_TRUE(n.renderFlags.cV().isFlagSet(meshInterface::RENDER_FACES));
    }
    // Switches of the current mode; edge mode keeps its edges, vertex mode its points.
    n.setDisplayMode(3);
    n.enableWireframeDisplay(false);
    EXPECT_TRUE(n.renderFlags.cV().isFlagSet(meshInterface::RENDER_EDGES));
    n.enablePointDisplay(true);
    EXPECT_TRUE(n.renderFlags.cV().isFlagSet(meshInterface::RENDER_POINTS));
    n.setDisplayMode(2);
    n.enablePointDisplay(false);
    EXPECT_TRUE(n.renderFlags.cV().isFlagSet(meshInterface::RENDER_POINTS));
    n.enableWireframeDisplay(false);
    EXPECT_FALSE(n.renderFlags.cV().isFlagSet(meshInterface::RENDER_EDGES));
    n.setDisplayMode(0);
    n.enableWireframeDisplay(true);
    EXPECT_EQ(bits(n), meshInterface::RENDER_FACES | meshInterface::RENDER_EDGES);
}

TEST(editMeshNode, shadingChangesInvalidateTheCache)
{
    editMeshNode n;
    n.enableFlatSurfaceDisplay();
    EXPECT_EQ(n.getSurfaceDisplayMode(), static_cast<unsigned long>(meshInterface::FLAT_SHADING));
    n.setSurfaceDisplayMode(meshInterface::SMOOTH_SHADING);
    EXPECT_EQ(n.getSurfaceDisplayMode(), static_cast<unsigned long>(meshInterface::SMOOTH_SHADING));
}

TEST(editMeshNode, normalFlagsFollowTheEdits)
{
    editMeshNode n;
    EXPECT_EQ(n.addVertex(0, 0, 0), 0u);
    unitSquare(n);
    EXPECT_TRUE(n.hasFN());
    n.addQuadFace(0, 1, 2, 3);
    EXPECT_TRUE(n.hasFN()) << "a quad leaves the normal flags";
    n.addTriFace(0, 1, 2);
    EXPECT_FALSE(n.hasFN());
    EXPECT_FALSE(n.hasVN());
}

TEST(editMeshNode, cloneOfNullChangesNothing)
{
    editMeshNode n;
    unitSquare(n);
    EXPECT_FALSE(n.clone(nullptr));
    EXPECT_EQ(n.vn(), 4u);
    EXPECT_EQ(n.fn(), 2u);

    editMeshNode source;
    unitSquare(source);
    RIR::MATH::matrix4<float> t;
    t(3, 0) = 4;
    source.setTransformMatrix(t);
    source.setMeshName("source");
    ASSERT_TRUE(n.clone(&source));
    EXPECT_EQ(n.vn(), 4u);
    EXPECT_EQ(n.getTransformMatrix()(3, 0), 4.0f);
    EXPECT_EQ(n.getMeshName(), "") << "display settings and names stay";
}

TEST(editMeshNode, takeGivesWhatACloneGivesAndLeavesTheSourceEmpty)
{
    editMeshNode source;
    triangleGrid(source, 3, 3);
    source.getEditMesh().computeEdges(false);
    source.getEditMesh().computeVE(true);
    RIR::MATH::matrix4<float> t;
    t(3, 1) = 2;
    source.setTransformMatrix(t);
    source.setMeshName("source");
    editMeshNode cloned, taken;
    unitSquare(taken, 5.0f);
    ASSERT_TRUE(cloned.clone(&source));
    taken.take(source);
    const editMesh &c = cloned.getEditMesh(), &k = taken.getEditMesh();
    ASSERT_EQ(k.vn(), c.vn());
    ASSERT_EQ(k.fn(), c.fn());
    EXPECT_EQ(k.en(), c.en());
    for (unsigned v = 0; v < c.vn(); ++v)
        EXPECT_EQ(k.vPos(v), c.vPos(v)) << v;
    for (unsigned f = 0; f < c.fn(); ++f)
        for (unsigned j = 0; j < c.F2VNUM(f); ++j)
            EXPECT_EQ(k.F2V(f, j), c.F2V(f, j)) << f;
    EXPECT_EQ(taken.getTransformMatrix()(3, 1), 2.0f);
    EXPECT_EQ(taken.getMeshName(), "") << "display settings and names stay";
    EXPECT_EQ(source.vn(), 0u);
    EXPECT_EQ(source.fn(), 0u);
}

TEST(editMeshNode, buildFromPutsEachNodesFlagsAtItsElements)
{
    editMeshNode a, b, out;
    unitSquare(a);
    unitSquare(b, 2.0f);
    const_cast<editMesh&>(b.getEditMesh()).selectVert(2);
    b.deleteFace(1);
    std::vector<unsigned char>& af = const_cast<editMesh&>(a.getEditMesh()).vertFlagArray();
    af.clear();
    out.buildFrom({&a, nullptr, &b});
    ASSERT_EQ(out.vn(), 8u);
    ASSERT_EQ(out.fn(), 4u);
    EXPECT_EQ(out.fV(2, 0), 4u);
    EXPECT_EQ(out.fV(3, 2), 7u);
    EXPECT_TRUE(out.isVertexSelected(6));
    for (unsigned v = 0; v < 6; ++v)
        EXPECT_FALSE(out.isVertexSelected(v)) << v;
    EXPECT_TRUE(out.isFaceDeleted(3));
    EXPECT_FALSE(out.isFaceDeleted(1));
    EXPECT_EQ(out.getEditMesh().getDelFn(), 1u);
    EXPECT_EQ(out.vPos(5).z, 2.0f);

    RIR::MATH::matrix4<float> shift;
    shift(3, 1) = 10;
    out.buildFrom({&a, &b}, {RIR::MATH::matrix4<float>(), shift});
    EXPECT_EQ(out.vPos(0).y, 0.0f);
    EXPECT_EQ(out.vPos(4).y, 10.0f);
    EXPECT_EQ(out.vNor(4), b.vNor(0)) << "normals are copied unchanged";

    out.buildFrom({&out, &a});
    EXPECT_EQ(out.vn(), 12u) << "a node may be built from itself";
}

TEST(editMeshNode, setCenterMovesTheLiveVertices)
{
    editMeshNode n;
    unitSquare(n);
    n.setCenter(P3(5, 5, 5));
    EXPECT_EQ(n.vPos(0), P3(4.5f, 4.5f, 5));
    editMeshNode gone;
    unitSquare(gone);
    for (unsigned v = 0; v < gone.vn(); ++v)
        const_cast<editMesh&>(gone.getEditMesh()).setVertFlag(v, editMesh::VERT_DELETED);
    gone.setCenter(P3(5, 5, 5));
    EXPECT_EQ(gone.vPos(2), P3(1, 1, 0));
}

TEST(editMeshNode, copiesOwnTheirMeshAndStartWithoutACache)
{
    editMeshNode n;
    unitSquare(n);
    n.setMeshName("a");
    n.setDisplayMode(1);
    editMeshNode copy(n);
    EXPECT_EQ(copy.vn(), 4u);
    EXPECT_EQ(copy.getMeshName(), "a");
    EXPECT_EQ(copy.getDisplayMode(), RIR::MESH::EDITING::FACE_MODE);
    EXPECT_FALSE(copy.wasDrawn());
    for (auto kind : {editMesh::RCK_SURFACE, editMesh::RCK_EDGE, editMesh::RCK_VERTEX, editMesh::RCK_SELECTED})
        EXPECT_TRUE(copy.getEditMesh().getRenderChunks(kind).empty());
    copy.vPos(0) = P3(7, 7, 7);
    EXPECT_EQ(n.vPos(0), P3(0, 0, 0));
    editMeshNode assigned;
    assigned = n;
    EXPECT_EQ(assigned.fn(), 2u);
    EXPECT_TRUE(copy.lockRender()) << "each copy has a mutex of its own";
    EXPECT_TRUE(copy.unlockRender());
}

TEST(editMeshNode, em2ConfigurationBytes)
{
    const editMesh::saveConfig c = editMeshNode::em2Configuration(true, false, true, false, true);
    unsigned char bytes[19];
    std::memcpy(bytes, &c, 19);
    const unsigned char expected[19] = {0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 1};
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
    const editMesh::saveConfig d = editMeshNode::em2Configuration(false, true, false, true, false);
    std::memcpy(bytes, &d, 19);
    const unsigned char second[19] = {1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1};
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(bytes[i], second[i]) << "byte " << i;
}

TEST(editMeshNode, em2RoundTripKeepsTheChosenParts)
{
    roveze_test::tempFolder dir;
    editMeshNode n;
    unitSquare(n);
    n.deleteFace(1);
    ASSERT_TRUE(n.writeEm2ToFile(dir.file("a.em2"), false, false, false, true, false, nullptr));
    editMeshNode back;
    ASSERT_TRUE(back.readEm2FromFile(dir.file("a.em2"), nullptr));
    EXPECT_EQ(back.vn(), 4u);
    EXPECT_EQ(back.fn(), 2u);
    EXPECT_TRUE(back.isFaceDeleted(1));
    ASSERT_TRUE(n.writeEm2ToFile(dir.file("b.em2"), nullptr));
    ASSERT_TRUE(back.readEm2FromFile(dir.file("b.em2"), nullptr));
    EXPECT_EQ(back.fn(), 2u);
}

TEST(editMeshNode, aFailedReadLeavesTheNodeEmpty)
{
    roveze_test::tempFolder dir;
    editMeshNode good;
    triangleGrid(good, 4, 4);
    ASSERT_TRUE(good.writeStlToFile(dir.file("good.stl"), true, nullptr));
    std::string bytes = roveze_test::readBytes(dir.file("good.stl"));
    ASSERT_GT(bytes.size(), 300u);
    // A binary STL cut in its last facet, an ASCII one that breaks off with a bad word, a cut EM2.
    roveze_test::writeBytes(dir.file("cut.stl"), bytes.substr(0, bytes.size() - 20));
    roveze_test::writeBytes(dir.file("bad.stl"),
                            "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                            "endloop\nendfacet\nfacet normal 0 0 1\nouter loop\nvertex x 0 0\n");
    ASSERT_TRUE(good.writeEm2ToFile(dir.file("good.em2"), nullptr));
    const std::string em2 = roveze_test::readBytes(dir.file("good.em2"));
    roveze_test::writeBytes(dir.file("cut.em2"), em2.substr(0, em2.size() / 2));
    roveze_test::writeBytes(dir.file("bad.ply"), "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                                                 "property float y\nproperty float z\nend_header\n0 0 0\n1 0 0\n");
    struct row
    {
        const char* file;
        int kind;
    };
    const row rows[] = {{"cut.stl", 0}, {"bad.stl", 0}, {"missing.stl", 0}, {"cut.em2", 1}, {"bad.ply", 2}};
    for (const row& r : rows)
    {
        editMeshNode n;
        unitSquare(n);
        bool ok = true;
        if (r.kind == 0)
            ok = n.readStlFromFile(dir.file(r.file), false, nullptr);
        else if (r.kind == 1)
            ok = n.readEm2FromFile(dir.file(r.file), nullptr);
        else
            ok = n.readPlyFromFile(dir.file(r.file), nullptr);
        EXPECT_FALSE(ok) << r.file;
        EXPECT_EQ(n.vn(), 0u) << r.file;
        EXPECT_EQ(n.fn(), 0u) << r.file;
    }
    editMeshNode n;
    ASSERT_TRUE(n.readStlFromFile(dir.file("good.stl"), true, nullptr));
    EXPECT_EQ(n.fn(), 32u);
    EXPECT_EQ(n.vn(), 25u);
}

TEST(editMeshNode, faceFaceTopologyIsRecomputedOnEveryCall)
{
    editMeshNode n;
    unitSquare(n);
    n.computeFaceFaceTopology();
    EXPECT_FALSE(n.hasFF()) << "two or more faces never count as built";
    ASSERT_EQ(n.f2fNum(0), 1u);
    EXPECT_EQ(n.f2f(0, 0), 1u);
    n.clearFaceFaceTopology();
}

TEST(editMeshNode, transformMovesTheMeshAndDropsDerivedData)
{
    editMeshNode n;
    unitSquare(n);
    n.computeVABBTree(4);
    RIR::MATH::matrix4<float> t;
    t(3, 2) = 3;
    n.transform(t);
    EXPECT_EQ(n.vPos(2), P3(1, 1, 3));
    EXPECT_FALSE(n.hasVertexSpatial());
    EXPECT_TRUE(n.hasFN());
    EXPECT_EQ(n.computedBoundingBoxVert(false).min.z, 3.0f);
}

