#include "engine/mesh/editMesh.h"

#include "engine/io/ioPly.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

using RIR::CORE::color;
using RIR::IO::PLY::ioPly;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

namespace
{

using P = point3<float>;

struct plyData
{
    std::vector<P> positions, normals;
    std::vector<color> colors;
    std::vector<RIR::MATH::point2<float>> texture;
    std::vector<unsigned> indices;
    std::string textureFile;
};

plyData readBack(const std::string& path)
{
    plyData d;
    EXPECT_TRUE(ioPly::readPlyFromFile(path, d.positions, d.normals, d.colors, d.texture, d.indices,
                                       d.textureFile, nullptr));
    return d;
}

} // namespace

TEST(editMeshPly, deletedVerticesAreLeftOutAndTheRestRenumbered)
{
    tempFolder dir;
    editMesh m = roveze_test::twoTriangleMesh();
    m.addVertex(7, 7, 7);
    m.addTriFace(3, 4, 2, false);
    m.deleteFace(0);
    // The live face 2 uses vertex 4, which is deleted.
    m.setVertFlag(4, editMesh::VERT_DELETED);
    m.setVertFlag(0, editMesh::VERT_DELETED);
    m.vCol(3) = color(1, 2, 3, 4);
    ASSERT_TRUE(m.saveMeshToPly(dir.file("d.ply"), true, false, true, nullptr));
    const plyData d = readBack(dir.file("d.ply"));
    EXPECT_EQ(d.positions, (std::vector<P>{m.vPos(1), m.vPos(2), m.vPos(3)}));
    EXPECT_EQ(d.indices, (std::vector<unsigned>{1, 0, 2}));
    EXPECT_EQ(d.colors.back(), color(1, 2, 3, 4));
    EXPECT_TRUE(d.normals.empty());

    // Without deleted vertices every vertex is written, also those only deleted faces use.
    editMesh k = roveze_test::twoTriangleMesh();
    k.deleteFace(1);
    k.vNor(2)(0.25f, 0.5f, 2);
    ASSERT_TRUE(k.saveMeshToPly(dir.file("k.ply"), false, true, false, nullptr));
    const plyData e = readBack(dir.file("k.ply"));
    EXPECT_EQ(e.positions.size(), 4u);
    EXPECT_EQ(e.indices, (std::vector<unsigned>{0, 1, 2}));
    // Stored normals, not recomputed ones.
    EXPECT_EQ(e.normals[2], P(0.25f, 0.5f, 2));
    EXPECT_TRUE(e.colors.empty());
}

TEST(editMeshPly, polygonsBecomeTriangles)
{
    struct Case
    {
        const char* what;
        std::vector<P> positions;
        std::vector<unsigned> indices;
    };
    const Case cases[] = {
        {"diagonal 0-2 shorter", {P(0, 0, 0), P(2, -2, 0), P(1, 0, 0), P(-2, 2, 0)}, {0, 1, 2, 0, 2, 3}},
        {"equal diagonals", {P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)}, {1, 2, 3, 1, 3, 0}},
        {"a pentagon",
         {P(0, 0, 0), P(1, 0, 0), P(2, 1, 0), P(1, 2, 0), P(0, 1, 0)},
         {0, 1, 2, 0, 2, 3, 0, 3, 4}},
    };
    tempFolder dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        editMesh m;
        std::vector<unsigned> ids;
        for (const P& p : c.positions)
        {
            ids.push_back(m.vn());
            m.addVertex(p);
        }
        m.addPolyFace(ids, false);
        ASSERT_TRUE(m.saveMeshToPly(dir.file("p.ply"), false, false, true, nullptr));
        EXPECT_EQ(readBack(dir.file("p.ply")).indices, c.indices);
    }
}

TEST(editMeshPly, loading)
{
    tempFolder dir;
    editMesh source = roveze_test::twoTriangleMesh();
    for (unsigned v = 0; v < 4; ++v)
        source.vCol(v) = color(10, 20, 30, 40);
    ASSERT_TRUE(source.saveMeshToPly(dir.file("c.ply"), true, true, true, nullptr));
    editMesh m;
    ASSERT_TRUE(m.loadMeshFromPly(dir.file("c.ply"), nullptr, false, false, false));
    EXPECT_EQ(m.vn(), 4u);
    EXPECT_EQ(m.fn(), 2u);
    EXPECT_EQ(m.en(), 0u);
    EXPECT_EQ(m.vCol(3), color(10, 20, 30, 40));
    // Normals of the file are not taken.
    EXPECT_EQ(m.vNor(0), P(0, 0, 0));
    EXPECT_EQ(m.vertFlagArray().size(), 4u);
    editMesh built;
    ASSERT_TRUE(built.loadMeshFromPly(dir.file("c.ply"), nullptr, true, true, false));
    EXPECT_EQ(built.en(), 5u);
    EXPECT_EQ(built.V2ENUM(1), 3u);

    const std::string header =
        "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\n"
        "property float z\nproperty uchar red\nproperty uchar green\nproperty uchar blue\n"
        "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
        "0 0 0 1 2 3\n1 0 0 1 2 3\n1 1 0 1 2 3\n0 1 0 1 2 3\n";
    ASSERT_TRUE(writeBytes(dir.file("rgb.ply"), header + "3 0 1 2\n"));
    ASSERT_TRUE(writeBytes(dir.file("quad.ply"), header + "4 0 1 2 3\n"));
    editMesh rgb;
    ASSERT_TRUE(rgb.loadMeshFromPly(dir.file("rgb.ply"), nullptr, false, false, false));
    EXPECT_EQ(rgb.vCol(0), color(0, 0, 0, 0));
    editMesh quad;
    EXPECT_FALSE(quad.loadMeshFromPly(dir.file("quad.ply"), nullptr, true, true, false));
    EXPECT_EQ(quad.vn() + quad.fn(), 0u);
}
