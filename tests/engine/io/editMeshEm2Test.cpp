#include "engine/mesh/editMesh.h"

#include "tests/engine/io/byteImage.h"
#include "tests/engine/io/fileSizeLimit.h"
#include "tests/engine/io/logLine.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

using RIR::MESH::editMesh;
using roveze_test::byteImage;
using roveze_test::cornersOf;
using roveze_test::matchesLog;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

namespace
{

const char* const MAGIC = "RIR_EM2_FF_V00";

editMesh triangle()
{
    editMesh m;
    m.addVertex(0, 0, 0);
    m.addVertex(1, 0, 0);
    m.addVertex(0, 1, 0);
    m.addTriFace(0, 1, 2, false);
    m.computeEVEF();
    m.checkMeshState();
    return m;
}

byteImage header()
{
    byteImage b;
    b.raw(MAGIC);
    return b;
}

// Loads bytes as a file into a cleared mesh.
bool loadBytes(const tempFolder& dir, const std::string& bytes, editMesh& m, bool skipMagic = false)
{
    const std::string path = dir.file("m.em2");
    writeBytes(path, bytes);
    return m.loadEm2(path.c_str(), nullptr, skipMagic);
}

} // namespace

TEST(editMeshEm2, emptyMeshImage)
{
    tempFolder dir;
    editMesh m;
    ASSERT_TRUE(m.saveEm2(dir.file("e.em2").c_str(), false, nullptr));
    byteImage b = header();
    for (int tag : {0, 3, 7, 10, 4})
        b.u32le(tag).u32le(0);
    EXPECT_EQ(readBytes(dir.file("e.em2")), b.bytes);
    EXPECT_EQ(b.bytes.size(), 54u);
}

TEST(editMeshEm2, oneTriangleImageInSectionOrder)
{
    tempFolder dir;
    const editMesh m = triangle();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(m.saveEm2(dir.file("t.em2").c_str(), editMesh::saveConfig(), nullptr));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(matchesLog(log, "editMesh::save() file save done, elapsed # msecs\n")) << log;
    byteImage b = header();
    b.u32le(0).u32le(3);
    for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f})
        b.f32le(v);
    b.u32le(3).u32le(3).u8(0).u8(0).u8(0);
    b.u32le(7).u32le(1).u8(0);
    b.u32le(10).u32le(3).u8(0).u8(0).u8(0);
    b.u32le(4).u32le(1).u32le(3).u32le(0).u32le(1).u32le(2);
    EXPECT_EQ(readBytes(dir.file("t.em2")), b.bytes);
    EXPECT_EQ(b.bytes.size(), 113u);
}

TEST(editMeshEm2, conditionalSections)
{
    tempFolder dir;
    editMesh m = triangle();
    m.addTriFace(2, 1, 0, false); // its face flag is not grown yet
    m.vCol(1) = RIR::CORE::color(1, 2, 3, 4);
    m.vNor(2)(0, 0, 1);
    m.fNor(0)(0, 0, -1);
    m.fCol.assign(1, RIR::CORE::color(9, 9, 9, 9)); // one colour for two faces: left out
    editMesh::saveConfig all;
    all.vertexNormals = all.vertexColors = all.faceNormals = all.faceColors = true;
    ASSERT_TRUE(m.saveEm2(dir.file("c.em2").c_str(), all, nullptr));
    const std::string bytes = readBytes(dir.file("c.em2"));
    byteImage b = header();
    b.u32le(0).u32le(3);
    for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f})
        b.f32le(v);
    b.u32le(2).u32le(3);
    for (float v : {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f})
        b.f32le(v);
    b.u32le(1).u32le(3).u32le(0).u8(1).u8(2).u8(3).u8(4).u32le(0);
    b.u32le(3).u32le(3).u8(0).u8(0).u8(0);
    b.u32le(10).u32le(3).u8(0).u8(0).u8(0);
    b.u32le(4).u32le(2).u32le(3).u32le(0).u32le(1).u32le(2).u32le(3).u32le(2).u32le(1).u32le(0);
    b.u32le(5).u32le(2).f32le(0).f32le(0).f32le(-1).f32le(0).f32le(0).f32le(0);
    EXPECT_EQ(bytes, b.bytes);

    editMesh back;
    ASSERT_TRUE(back.loadEm2(dir.file("c.em2").c_str(), nullptr, false));
    EXPECT_EQ(back.vn(), 3u);
    EXPECT_EQ(back.fn(), 2u);
    EXPECT_EQ(back.faceFlagArray(), std::vector<unsigned char>(2, 0));
    EXPECT_EQ(back.vCol(1), RIR::CORE::color(1, 2, 3, 4));
    EXPECT_EQ(back.vNor(2).z, 1.0f);
    EXPECT_EQ(back.fNor(0).z, -1.0f);
    EXPECT_TRUE(back.fCol.empty());
    // Edges are never stored.
    EXPECT_EQ(back.en(), 0u);
}

TEST(editMeshEm2, roundTripKeepsDeletionsAndChannels)
{
    tempFolder dir;
    editMesh m;
    for (int i = 0; i < 5; ++i)
        m.addVertex(float(i), float(i * i), -float(i));
    m.addTriFace(0, 1, 2, false);
    m.addQuadFace(1, 3, 4, 2, false);
    m.addTriFace(2, 4, 0, false);
    m.computeEVEF();
    m.checkMeshState();
    m.setFaceFlag(1, editMesh::FACE_DELETED);
    m.setVertFlag(3, editMesh::VERT_DELETED);
    m.setFaceFlag(0, editMesh::FACE_SELECTED);
    m.setEdgeFlag(2, editMesh::EDGE_PINNED);
    m.addAuxFloatData("reference").data = {1.5f, -2, 3};
    m.addAuxUIntData("ids").data = {7, 0xFFFFFFFFu};
    m.addAuxUCharData("").data = {};
    m.addAuxUCharData("marks").data = {1, 2, 3, 250};
    ASSERT_TRUE(m.saveEm2(dir.file("r.em2").c_str(), false, nullptr));

    editMesh back;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(back.loadEm2(dir.file("r.em2").c_str(), nullptr, false));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(matchesLog(log, "editMesh::load() file open done, elapsed # msecs, read time # msecs\n"))
        << log;
    back.computeEdges(false);
    ASSERT_EQ(back.vn(), 5u);
    ASSERT_EQ(back.fn(), 3u);
    for (unsigned v = 0; v < 5; ++v)
        EXPECT_EQ(back.vPos(v), m.vPos(v));
    for (unsigned f = 0; f < 3; ++f)
        EXPECT_EQ(cornersOf(back, f), cornersOf(m, f));
    EXPECT_EQ(back.vertFlagArray(), m.vertFlagArray());
    EXPECT_EQ(back.faceFlagArray(), m.faceFlagArray());
    EXPECT_TRUE(back.isFaceDeleted(1));
    EXPECT_TRUE(back.isVertDeleted(3));
    // The counters follow the flags read.
    EXPECT_EQ(back.getDelFn(), 1u);
    EXPECT_EQ(back.getDelVn(), 1u);
    EXPECT_EQ(back.getSelFn(), 1u);
    EXPECT_EQ(back.getDelFvn(), 4u);
    ASSERT_EQ(back.auxFloatDataNum(), 1u);
    EXPECT_EQ(back.auxFloatDataName(0), "reference");
    EXPECT_EQ(back.auxFloatData(0), (std::vector<float>{1.5f, -2, 3}));
    ASSERT_EQ(back.auxUIntDataNum(), 1u);
    EXPECT_EQ(back.auxUIntData(0), (std::vector<unsigned>{7, 0xFFFFFFFFu}));
    ASSERT_EQ(back.auxUCharDataNum(), 2u);
    EXPECT_EQ(back.auxUCharDataName(0), "");
    EXPECT_EQ(back.auxUCharData(1), (std::vector<unsigned char>{1, 2, 3, 250}));
}

TEST(editMeshEm2, magicOnlyAndUnknownTags)
{
    tempFolder dir;
    editMesh m;
    ASSERT_TRUE(loadBytes(dir, MAGIC, m));
    EXPECT_EQ(m.vn(), 0u);

    // The unknown tag 9 is skipped on its own four bytes; the next four are the next tag.
    byteImage b = header();
    b.u32le(9).u32le(0).u32le(1).f32le(1).f32le(2).f32le(3);
    ASSERT_TRUE(loadBytes(dir, b.bytes, m));
    ASSERT_EQ(m.vn(), 1u);
    EXPECT_EQ(m.vPos(0).y, 2.0f);

    // Without the magic required, parsing starts at the first byte.
    editMesh n;
    ASSERT_TRUE(loadBytes(dir, b.bytes.substr(14), n, true));
    EXPECT_EQ(n.vn(), 1u);
    editMesh w;
    EXPECT_FALSE(loadBytes(dir, "RIR_EM2_FF_V01", w));
    EXPECT_FALSE(loadBytes(dir, "RIR_EM2", w));
    EXPECT_EQ(w.vertFlagArray().size(), 0u);
}

TEST(editMeshEm2, refusesHostileFilesAndChangesNothing)
{
    const auto positions = [](byteImage b, std::uint32_t count)
    {
        b.u32le(0).u32le(count);
        for (std::uint32_t i = 0; i < std::min<std::uint32_t>(count, 3) * 3; ++i)
            b.f32le(float(i));
        return b;
    };
    const byteImage three = positions(header(), 3);
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"a vertex count beyond the data", positions(header(), 0x7FFFFFFF).bytes},
        {"a negative count", byteImage(three).u32le(3).u32le(0xFFFFFFFFu).bytes},
        {"flag bytes beyond the data", byteImage(three).u32le(7).u32le(100).u8(0).bytes},
        {"a corner count beyond the data",
         byteImage(three).u32le(4).u32le(1).u32le(0x40000000u).u32le(0).bytes},
        {"a face count beyond the data", byteImage(three).u32le(4).u32le(1000000).u32le(0).bytes},
        {"a corner on a vertex that is not there",
         byteImage(three).u32le(4).u32le(1).u32le(3).u32le(0).u32le(1).u32le(3).bytes},
        {"faces read before the vertices shrink away",
         positions(byteImage(three).u32le(4).u32le(1).u32le(3).u32le(0).u32le(1).u32le(2), 2).bytes},
        {"a channel name beyond the data", byteImage(three).u32le(11).u32le(50).raw("abc").bytes},
        {"channel elements beyond the data",
         byteImage(three).u32le(13).u32le(1).raw("a").u32le(5).u32le(1).bytes},
        {"a section cut inside its tag", byteImage(three).u8(4).u8(0).bytes},
        {"a tag without its count", byteImage(three).u32le(4).bytes},
        {"an unknown tag followed by a hostile count",
         byteImage(three).u32le(8).u32le(2).u32le(0x7FFFFFFF).bytes},
    };
    tempFolder dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        editMesh m;
        m.addVertex(5, 5, 5);
        m.addAuxFloatData("kept").data = {1};
        EXPECT_FALSE(loadBytes(dir, c.bytes, m));
        ASSERT_EQ(m.vn(), 1u);
        EXPECT_EQ(m.vPos(0).x, 5.0f);
        EXPECT_EQ(m.fn(), 0u);
        EXPECT_EQ(m.auxFloatDataNum(), 1u);
        EXPECT_EQ(m.vertFlagArray().size(), 1u);
    }
    // Every cut of a valid file either fails with the mesh untouched or reads a whole prefix.
    editMesh full = triangle();
    full.addAuxUIntData("u").data = {1, 2};
    ASSERT_TRUE(full.saveEm2(dir.file("full.em2").c_str(), false, nullptr));
    const std::string bytes = readBytes(dir.file("full.em2"));
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        editMesh m;
        if (!loadBytes(dir, bytes.substr(0, cut), m))
        {
            EXPECT_EQ(m.vn(), 0u);
            EXPECT_EQ(m.auxUIntDataNum(), 0u);
        }
    }
}

TEST(editMeshEm2, failedSavesKeepTheOldFile)
{
    tempFolder dir;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(triangle().saveEm2(dir.file("missing/t.em2").c_str(), false, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    const std::string path = dir.file("model.em2");
    ASSERT_TRUE(writeBytes(path, "the user's model"));
    editMesh big;
    for (int i = 0; i < 100000; ++i)
        big.addVertex(float(i), 0, 0);
    {
        roveze_test::fileSizeLimit full(4096);
        EXPECT_FALSE(big.saveEm2(path.c_str(), false, nullptr));
    }
    EXPECT_EQ(readBytes(path), "the user's model");

    testing::internal::CaptureStdout();
    editMesh m;
    EXPECT_FALSE(m.loadEm2(dir.file("none.em2").c_str(), nullptr, false));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(matchesLog(log, "editMesh::load() *none.em2<<open error, elapsed # msecs\n")) << log;
}

TEST(editMeshEm2, deletedFacesMayKeepTheInvalidIndex)
{
    tempFolder dir;
    editMesh m = roveze_test::twoTriangleMesh();
    m.deleteFace(1);
    // Vertex 3 is used by the deleted face only; its corner becomes the invalid index.
    ASSERT_EQ(m.removeUnreferencedVertices(false), 1u);
    ASSERT_EQ(m.F2V(1, 2), m.getMaxValue());
    ASSERT_TRUE(m.saveEm2(dir.file("d.em2").c_str(), false, nullptr));
    editMesh back;
    ASSERT_TRUE(back.loadEm2(dir.file("d.em2").c_str(), nullptr, false));
    EXPECT_EQ(back.vn(), 3u);
    EXPECT_EQ(cornersOf(back, 1), cornersOf(m, 1));

    // The same corner in a live face is refused.
    std::string bytes = readBytes(dir.file("d.em2"));
    const size_t flags = bytes.find(std::string("\x07\0\0\0\x02\0\0\0", 8));
    ASSERT_NE(flags, std::string::npos);
    bytes[flags + 9] = 0;
    editMesh live;
    EXPECT_FALSE(loadBytes(dir, bytes, live));
    EXPECT_EQ(live.vn(), 0u);
}
