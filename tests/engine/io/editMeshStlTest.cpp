#include "engine/mesh/editMesh.h"

#include "engine/io/ioStl.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using RIR::IO::STL::ioStl;
using RIR::MATH::point3;
using RIR::MESH::editMesh;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

namespace
{

using P = point3<float>;

struct stlFacets
{
    std::vector<P> corners, normals;
};

stlFacets readBack(const std::string& path)
{
    stlFacets f;
    EXPECT_TRUE(ioStl::readStlFromFile(path, f.corners, f.normals, nullptr));
    return f;
}

} // namespace

TEST(editMeshStl, aMergedCubeHasEightVerticesAndUnmergedThirtySix)
{
    tempFolder dir;
    editMesh cube;
    cube.makeCube();
    ASSERT_TRUE(cube.saveMeshToStl(dir.file("cube.stl"), true, true, nullptr));
    EXPECT_EQ(readBytes(dir.file("cube.stl")).size(), 84u + 12 * 50);
    // Every written normal is the unit normal of its triangle.
    const stlFacets f = readBack(dir.file("cube.stl"));
    for (size_t t = 0; t < 12; ++t)
    {
        const P n = (f.corners[3 * t + 1] - f.corners[3 * t]).cross(f.corners[3 * t + 2] - f.corners[3 * t]);
        EXPECT_NEAR(f.normals[t] * n, n.length(), 1e-6f);
        EXPECT_NEAR(f.normals[t].length(), 1.0f, 1e-6f);
    }

    editMesh merged;
    merged.addVertex(9, 9, 9);
    ASSERT_TRUE(merged.loadMeshFromStl(dir.file("cube.stl"), true, nullptr, true, true, false));
    EXPECT_EQ(merged.vn(), 8u);
    EXPECT_EQ(merged.fn(), 12u);
    EXPECT_EQ(merged.en(), 18u);
    EXPECT_EQ(merged.vertFlagArray().size(), 8u);
    editMesh soup;
    ASSERT_TRUE(soup.loadMeshFromStl(dir.file("cube.stl"), false, nullptr, false, false, false));
    EXPECT_EQ(soup.vn(), 36u);
    EXPECT_EQ(soup.fn(), 12u);
    EXPECT_EQ(soup.en(), 0u);
    EXPECT_EQ(soup.F2V(11, 2), 35u);

    // A file that cannot be read leaves the mesh cleared.
    EXPECT_FALSE(merged.loadMeshFromStl(dir.file("none.stl"), true, nullptr, false, false, false));
    EXPECT_EQ(merged.vn() + merged.fn(), 0u);
}

TEST(editMeshStl, quadsSplitAlongTheShorterDiagonal)
{
    tempFolder dir;
    editMesh m;
    // Diagonal 1-3 (length 2) is shorter than 0-2 (length 4).
    m.addVertex(-2, 0, 0);
    m.addVertex(0, -1, 0);
    m.addVertex(2, 0, 0);
    m.addVertex(0, 1, 0);
    m.addQuadFace(0, 1, 2, 3, false);
    ASSERT_TRUE(m.saveMeshToStl(dir.file("q.stl"), true, false, nullptr));
    const stlFacets f = readBack(dir.file("q.stl"));
    ASSERT_EQ(f.corners.size(), 6u);
    const std::vector<P> expected = {m.vPos(1), m.vPos(2), m.vPos(3), m.vPos(1), m.vPos(3), m.vPos(0)};
    EXPECT_EQ(f.corners, expected);
    EXPECT_EQ(f.normals[0], P(0, 0, 1));
}

TEST(editMeshStl, deletedFacesAreLeftOutAndEmptyMeshesRefused)
{
    tempFolder dir;
    editMesh m = roveze_test::twoTriangleMesh();
    m.deleteFace(0);
    m.addTriFace(0, 0, 0, false); // degenerate: normal (0, 0, 0)
    ASSERT_TRUE(m.saveMeshToStl(dir.file("d.stl"), true, true, nullptr));
    const stlFacets f = readBack(dir.file("d.stl"));
    ASSERT_EQ(f.normals.size(), 2u);
    EXPECT_EQ(f.corners[0], m.vPos(2));
    EXPECT_EQ(f.normals[1], P(0, 0, 0));

    // Without normals a mesh with triangles is refused and the target kept.
    ASSERT_TRUE(writeBytes(dir.file("keep.stl"), "old"));
    EXPECT_FALSE(m.saveMeshToStl(dir.file("keep.stl"), false, true, nullptr));
    EXPECT_EQ(readBytes(dir.file("keep.stl")), "old");

    editMesh points;
    points.addVertex(1, 2, 3);
    ASSERT_TRUE(points.saveMeshToStl(dir.file("p.stl"), false, true, nullptr));
    EXPECT_EQ(readBytes(dir.file("p.stl")).size(), 84u);
    editMesh empty;
    EXPECT_FALSE(empty.saveMeshToStl(dir.file("e.stl"), true, true, nullptr));
    EXPECT_FALSE(std::filesystem::exists(dir.file("e.stl")));
    // A live face on a vertex that is not there is not written.
    points.addTriFace(0, 0, 5, false);
    EXPECT_FALSE(points.saveMeshToStl(dir.file("p.stl"), true, true, nullptr));
}
