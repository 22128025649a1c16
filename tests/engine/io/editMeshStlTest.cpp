#include "engine/mesh/editMesh.h"

#include "engine/io/ioStl.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>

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

namespace
{

float withBits(std::uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The corners of the file merged as the loader promises: one vertex per distinct 12 bytes of
// position, numbered in the order first seen.
void mergeByFirstSeen(const std::vector<P>& corners, std::vector<P>& positions, std::vector<unsigned>& ids)
{
    std::map<std::array<std::uint32_t, 3>, unsigned> seen;
    for (const P& c : corners)
    {
        std::array<std::uint32_t, 3> key;
        std::memcpy(key.data(), &c, sizeof key);
        const auto it = seen.emplace(key, unsigned(positions.size())).first;
        if (it->second == positions.size())
            positions.push_back(c);
        ids.push_back(it->second);
    }
}

} // namespace

TEST(editMeshStl, mergedLoadsGiveTheMeshOfAMergeAfterLoading)
{
    tempFolder dir;
    editMesh sphere;
    sphere.makeSphere(24, 12);
    ASSERT_TRUE(sphere.saveMeshToStl(dir.file("sphere.stl"), true, true, nullptr));
    ASSERT_TRUE(sphere.saveMeshToStl(dir.file("sphereText.stl"), true, false, nullptr));

    // Positions equal in value but not in bytes stay apart (+0 and -0 in each coordinate, two
    // NaNs of different bits); equal bytes merge, NaNs included; a facet may repeat or collapse.
    const float nan = std::numeric_limits<float>::quiet_NaN(), otherNan = withBits(0x7FC00001u);
    const std::vector<float> corners = {
        0, 0, 0,  1, 0, 0,   0, 1, 0,       // a
        -0.0f, 0, 0, 1, 0, 0, 0, 1, 0,      // b: -0 apart from +0
        0, -0.0f, 0, 0, 0, -0.0f, 0, 1, 0,  // c
        nan, 0, 0, nan, 0, 0, otherNan, 0, 0, // d
        1, 0, 0,  0, 1, 0,   0, 0, 0,       // e: a's corners again
        5, 5, 5,  5, 5, 5,   5, 5, 5,       // f: collapsed
        0, 0, 0,  1, 0, 0,   0, 1, 0,       // g: a repeated
    };
    ASSERT_TRUE(ioStl::writeStlToFile(dir.file("zeros.stl"), corners, std::vector<float>(corners.size() / 3, 0),
                                      true, nullptr));

    for (const char* name : {"sphere.stl", "sphereText.stl", "zeros.stl"})
        for (bool adjacency : {false, true})
        {
            SCOPED_TRACE(std::string(name) + (adjacency ? " with adjacency" : ""));
            const std::string path = dir.file(name);
            editMesh merged;
            merged.addVertex(9, 9, 9);
            ASSERT_TRUE(merged.loadMeshFromStl(path, true, nullptr, adjacency, adjacency, false));

            editMesh reference;
            ASSERT_TRUE(reference.loadMeshFromStl(path, false, nullptr, false, false, false));
            reference.removeDuplicateVertices();
            if (adjacency)
            {
                reference.computeEVEF();
                reference.computeVE(true);
            }
            EXPECT_TRUE(roveze_test::sameMesh(merged, reference));
            EXPECT_EQ(merged.getNeedUpdateEVEF(), reference.getNeedUpdateEVEF());
            EXPECT_EQ(merged.getNeedUpdateVE(), reference.getNeedUpdateVE());

            const stlFacets f = readBack(path);
            std::vector<P> positions;
            std::vector<unsigned> ids;
            mergeByFirstSeen(f.corners, positions, ids);
            ASSERT_EQ(merged.vn(), positions.size());
            ASSERT_EQ(merged.fn(), ids.size() / 3);
            for (unsigned v = 0; v < merged.vn(); ++v)
                EXPECT_EQ(std::memcmp(&merged.vPos(v), &positions[v], sizeof(P)), 0) << v;
            for (unsigned t = 0; t < merged.fn(); ++t)
                EXPECT_EQ(roveze_test::cornersOf(merged, t),
                          (std::vector<unsigned>{ids[3 * t], ids[3 * t + 1], ids[3 * t + 2]}));
        }

    editMesh zeros;
    ASSERT_TRUE(zeros.loadMeshFromStl(dir.file("zeros.stl"), true, nullptr, false, false, false));
    // a: 3, b: (-0,0,0), c: (0,-0,0), (0,0,-0), d: two NaNs, f: (5,5,5).
    EXPECT_EQ(zeros.vn(), 9u);
    EXPECT_EQ(roveze_test::cornersOf(zeros, 6), roveze_test::cornersOf(zeros, 0));
    EXPECT_TRUE(std::signbit(zeros.vPos(3).x));
}
