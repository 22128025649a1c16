#include "engine/mesh/editMesh.h"

#include "tests/engine/io/byteImage.h"
#include "tests/engine/io/logLine.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

using RIR::MESH::editMesh;
using roveze_test::byteImage;
using roveze_test::matchesLog;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::twoTriangleMesh;
using roveze_test::writeBytes;

namespace
{

std::string triangleImage(float base)
{
    byteImage b;
    b.u32le(3);
    for (int i = 0; i < 3; ++i)
        b.f32le(base + float(i)).f32le(float(i % 2)).f32le(0.5f);
    b.u32le(1).u32le(3).u32le(0).u32le(1).u32le(2);
    return b.bytes;
}

} // namespace

TEST(editMeshLegacy, imagesWithAndWithoutDeletedFaces)
{
    tempFolder dir;
    editMesh one;
    for (int i = 0; i < 3; ++i)
        one.addVertex(float(i), float(i % 2), 0.5f);
    one.addTriFace(0, 1, 2, false);
    for (bool all : {true, false})
    {
        ASSERT_TRUE(one.save(dir.file("t.m").c_str(), all));
        EXPECT_EQ(readBytes(dir.file("t.m")), triangleImage(0));
    }
    EXPECT_EQ(triangleImage(0).size(), 60u);

    editMesh m = twoTriangleMesh();
    m.deleteFace(0);
    ASSERT_TRUE(m.save(dir.file("all.m").c_str(), true));
    byteImage all;
    all.u32le(4);
    for (int i = 0; i < 4; ++i)
        all.f32le(float(i)).f32le(float(i % 2)).f32le(0.5f);
    all.u32le(2).u32le(3).u32le(0).u32le(1).u32le(2).u32le(3).u32le(2).u32le(1).u32le(3);
    EXPECT_EQ(readBytes(dir.file("all.m")), all.bytes);

    // Compacting: vertex 0 was used by the deleted face only; 1, 2, 3 become 0, 1, 2.
    ASSERT_TRUE(m.save(dir.file("live.m").c_str(), false));
    byteImage live;
    live.u32le(3);
    for (int i = 1; i < 4; ++i)
        live.f32le(float(i)).f32le(float(i % 2)).f32le(0.5f);
    live.u32le(1).u32le(3).u32le(1).u32le(0).u32le(2);
    EXPECT_EQ(readBytes(dir.file("live.m")), live.bytes);
}

TEST(editMeshLegacy, loadingRebuildsForEditing)
{
    tempFolder dir;
    ASSERT_TRUE(twoTriangleMesh().save(dir.file("m.m").c_str(), true));
    editMesh m;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(m.load(dir.file("m.m").c_str()));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(matchesLog(log, " editMesh::readMesh::computeEdges done in # msecs\n"
                                "editMesh::load() file open done, elapsed # msecs, read time # msecs\n"))
        << log;
    EXPECT_EQ(m.vn(), 4u);
    EXPECT_EQ(m.fn(), 2u);
    EXPECT_EQ(m.en(), 5u);
    EXPECT_EQ(m.V2ENUM(1), 3u);
    EXPECT_FLOAT_EQ(m.fNor(0).length(), 1.0f);
    EXPECT_FLOAT_EQ(m.vNor(3).length(), 1.0f);
    EXPECT_EQ(m.vertFlagArray().size(), 4u);
    EXPECT_EQ(m.F2V(1, 2), 3u);
}

TEST(editMeshLegacy, refusesHostileFilesAndChangesNothing)
{
    const std::string valid = triangleImage(0);
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"an empty file", ""},
        {"a vertex count beyond the data", byteImage().u32le(0x7FFFFFFF).f32le(1).bytes},
        {"a negative vertex count", byteImage().u32le(0xFFFFFFFF).bytes},
        {"no face count", valid.substr(0, 40)},
        {"a face count beyond the data", valid.substr(0, 40) + byteImage().u32le(3).u32le(0).bytes},
        {"a corner count beyond the data",
         valid.substr(0, 44) + byteImage().u32le(0x40000000).u32le(0).bytes},
        {"a corner on a vertex that is not there", valid.substr(0, 56) + byteImage().u32le(3).bytes},
        {"a file cut inside the last corner", valid.substr(0, 58)},
    };
    tempFolder dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeBytes(dir.file("bad.m"), c.bytes));
        editMesh m;
        m.addVertex(7, 7, 7);
        EXPECT_FALSE(m.load(dir.file("bad.m").c_str()));
        ASSERT_EQ(m.vn(), 1u);
        EXPECT_EQ(m.vPos(0).x, 7.0f);
        EXPECT_EQ(m.fn(), 0u);
    }
    editMesh m;
    EXPECT_FALSE(m.load(dir.file("none.m").c_str()));
    // A face naming a vertex that is not there cannot be saved either.
    editMesh broken;
    broken.addVertex(0, 0, 0);
    broken.addTriFace(0, 1, 2, false);
    EXPECT_FALSE(broken.save(dir.file("broken.m").c_str(), true));
    EXPECT_FALSE(broken.save(dir.file("broken.m").c_str(), false));
}
