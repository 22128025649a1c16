#include "engine/mesh/editMesh.h"

#include "tests/engine/io/byteImage.h"
#include "tests/engine/io/logLine.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using RIR::MESH::editMesh;
using roveze_test::byteImage;
using roveze_test::cornersOf;
using roveze_test::matchesLog;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

namespace
{

// Two triangles with a vertex colour and a face normal set.
editMesh coloured()
{
    editMesh m = roveze_test::twoTriangleMesh();
    m.vCol(2) = RIR::CORE::color(1, 2, 3, 4);
    m.fNor(1)(0, 0, 1);
    return m;
}

template <class R> bool sameBytes(const std::vector<R>& a, const std::vector<R>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(R)) == 0);
}

bool sameArrays(const editMesh& a, const editMesh& b)
{
    return sameBytes(a.vertArray(), b.vertArray()) && sameBytes(a.faceArray(), b.faceArray()) &&
           sameBytes(a.edgeArray(), b.edgeArray()) && sameBytes(a.cornerArray(), b.cornerArray()) &&
           sameBytes(a.vertEdgeArray(), b.vertEdgeArray()) && sameBytes(a.edgeFaceArray(), b.edgeFaceArray());
}

} // namespace

TEST(editMeshMemory, serialisationMovesTheArraysOutAndBack)
{
    tempFolder dir;
    const editMesh original = coloured();
    editMesh m = original;
    m.serialize(dir.file("none/base").c_str());
    EXPECT_TRUE(sameArrays(m, original));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    const std::string base = dir.file("base");
    m.serialize(base.c_str());
    EXPECT_EQ(m.vn() + m.fn() + m.en() + m.fvn(), 0u);
    EXPECT_TRUE(m.vertEdgeArray().empty());
    EXPECT_TRUE(m.edgeFaceArray().empty());
    // Flags stay.
    EXPECT_EQ(m.vertFlagArray().size(), 4u);
    byteImage edges;
    edges.u32le(original.en());
    for (const editMesh::edge& e : original.edgeArray())
        edges.u32le(e.v[0]).u32le(e.v[1]).u32le(e.efPacked);
    EXPECT_EQ(readBytes(base + ".edge"), edges.bytes);
    byteImage vertex2;
    vertex2.f32le(0).f32le(0).f32le(0).f32le(2).f32le(0).f32le(0.5f).u8(1).u8(2).u8(3).u8(4);
    vertex2.u32le(original.V(2).veFirst).u32le(original.V(2).veCount);
    EXPECT_EQ(readBytes(base + ".vert").substr(4 + 2 * 36, 36), vertex2.bytes);

    m.deserialize(base.c_str());
    EXPECT_TRUE(sameArrays(m, original));
}

TEST(editMeshMemory, deserialisationStopsAtTheFirstBadFile)
{
    tempFolder dir;
    const std::string base = dir.file("b");
    editMesh out = coloured();
    out.serialize(base.c_str());
    // The face file claims one record more than it holds.
    std::string faces = readBytes(base + ".face");
    faces[0] = 3;
    ASSERT_TRUE(writeBytes(base + ".face", faces));
    editMesh m;
    m.addVertex(9, 9, 9);
    m.addTriFace(0, 0, 0, false);
    m.deserialize(base.c_str());
    EXPECT_EQ(m.vn(), 4u);
    EXPECT_EQ(m.fn(), 1u);
    EXPECT_EQ(m.en(), 0u);
}

TEST(editMeshMemory, blobOfOneTriangle)
{
    editMesh m = coloured();
    m.selectFace(0);
    EXPECT_EQ(m.getMemorySpaceRequirementsForSavingSelectedRegion(), 81u);
    EXPECT_EQ(m.getMemorySpaceRequirementsForSavingSelectedRegion({0}), 81u);
    std::vector<char> blob(81);
    std::uint32_t size = 0;
    ASSERT_EQ(m.saveSelectedRegionInMemory(blob, size), 81u);
    EXPECT_EQ(size, 81u);
    byteImage b;
    b.u32le(3);
    for (unsigned v = 0; v < 3; ++v)
        b.u32le(v).f32le(float(v)).f32le(float(v % 2)).f32le(0.5f).u8(editMesh::VERT_SELECTED);
    b.u32le(1).u32le(3).u32le(0).u8(3).u32le(0).u32le(1).u32le(2).u8(editMesh::FACE_SELECTED);
    EXPECT_EQ(std::string(blob.begin(), blob.end()), b.bytes);

    // A vector sized too small grows.
    std::vector<char> small(10);
    ASSERT_EQ(m.saveSelectedRegionInMemory({1, 0}, small, size), 12u + 4 * 17 + 12 + 24);
    EXPECT_EQ(small.size(), size);
}

TEST(editMeshMemory, restoringABlobUndoesTheEdit)
{
    editMesh m = coloured();
    std::vector<char> blob(m.getMemorySpaceRequirementsForSavingSelectedRegion({0, 1}));
    std::uint32_t size = 0;
    ASSERT_EQ(m.saveSelectedRegionInMemory({0, 1}, blob, size), blob.size());
    const editMesh before = m;
    m.vPos(1)(5, 5, 5);
    m.setVertFlag(2, editMesh::VERT_DELETED);
    m.makeQuadFace(0, 1, 3, 2, 0, false); // face 0 has more corners now
    const unsigned one[1] = {3};
    m.makePolyFace(one, 1, 1, false); // face 1 has fewer
    const unsigned cornersBefore = m.fvn();

    testing::internal::CaptureStdout();
    ASSERT_EQ(m.loadRegionFromMemory(blob, size), blob.size());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "--->espected allocations 3, performed allocations 3\n");
    EXPECT_EQ(size, blob.size());
    EXPECT_EQ(m.vPos(1), before.vPos(1));
    EXPECT_FALSE(m.isVertDeleted(2));
    EXPECT_EQ(cornersOf(m, 0), cornersOf(before, 0));
    EXPECT_EQ(cornersOf(m, 1), cornersOf(before, 1));
    // Face 1 got three new records at the end; face 0 kept its four, the first three overwritten.
    EXPECT_EQ(m.fvn(), cornersBefore + 3);
    EXPECT_EQ(m.F(1).firstCorner, cornersBefore);
    EXPECT_EQ(m.getDelVn(), 0u);
}

TEST(editMeshMemory, blobsThatCannotBeReadBackAreNeitherWrittenNorRead)
{
    editMesh big;
    std::vector<unsigned> ids;
    for (unsigned i = 0; i < 256; ++i)
    {
        big.addVertex(float(i), 0, 0);
        ids.push_back(i);
    }
    big.addPolyFace(ids, false);
    big.addTriFace(0, 1, 2, false);
    std::vector<char> blob(5, 'x');
    std::uint32_t size = 7;
    EXPECT_EQ(big.saveSelectedRegionInMemory({1, 0}, blob, size), 0u);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(std::string(blob.begin(), blob.end()), "xxxxx");
    EXPECT_EQ(big.saveSelectedRegionInMemory({2}, blob, size), 0u);

    editMesh m = coloured();
    std::vector<char> good;
    ASSERT_EQ(m.saveSelectedRegionInMemory({0}, good, size), 81u);
    struct Case
    {
        const char* what;
        size_t at;
        unsigned char value;
        size_t length;
    };
    const Case cases[] = {
        {"a vertex that is not there", 4, 9, 81},
        {"a face that is not there", 63, 2, 81},
        {"a corner on a vertex that is not there", 68, 4, 81},
        {"a corner total that differs from the faces", 59, 4, 81},
        {"a vertex count beyond the data", 0, 200, 81},
        {"a cut inside the last face", 0, 3, 80},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<char> bad(good.begin(), good.begin() + long(c.length));
        bad[c.at] = char(c.value);
        editMesh target = coloured();
        target.vPos(0)(7, 7, 7);
        testing::internal::CaptureStdout();
        EXPECT_EQ(target.loadRegionFromMemory(bad, size), 0u);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(target.vPos(0).x, 7.0f);
        EXPECT_TRUE(sameBytes(target.cornerArray(), m.cornerArray()));
    }
}

TEST(editMeshMemory, dumpText)
{
    tempFolder dir;
    editMesh m = coloured();
    m.setFaceFlag(0, editMesh::FACE_DELETED);
    m.setVertFlag(3, editMesh::VERT_SELECTED);
    m.vPos(1)(0.1234567f, -2, 1e7f);
    ASSERT_TRUE(m.dump(true, false, true, dir.file("d.txt")));
    std::string expected = "faces\n fid 0 -  deleted\n fid 1 -  2 1 3\nedges\n";
    for (unsigned e = 0; e < m.en(); ++e)
    {
        expected += " eid " + std::to_string(e) + "( " + std::to_string(m.E2V(e, 0)) + ", " +
                    std::to_string(m.E2V(e, 1)) + " ) ";
        for (unsigned k = 0; k < m.E(e).faceCount(); ++k)
            expected += " " + std::to_string(m.E2F(e, k).faceId());
        expected += "\n";
    }
    expected += "vertices\nvid 0(0, 0, 0.5) flag 0\nvid 1(0.123457, -2, 1e+07) flag 0\n"
                "vid 2(2, 0, 0.5) flag 0\nvid 3(3, 1, 0.5) flag 2\n";
    EXPECT_EQ(readBytes(dir.file("d.txt")), expected);
    EXPECT_TRUE(matchesLog(expected, "faces\n*\n eid 1( 1, 2 )  0 1\n*"));
}
