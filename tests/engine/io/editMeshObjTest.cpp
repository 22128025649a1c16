#include "engine/mesh/editMesh.h"

#include "engine/io/objTokens.h"
#include "tests/engine/io/logLine.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

using RIR::MATH::point3;
using RIR::MESH::editMesh;
using roveze_test::cornersOf;
using roveze_test::matchesLog;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

TEST(editMeshObj, writerText)
{
    tempFolder dir;
    editMesh m = roveze_test::twoTriangleMesh();
    m.vPos(3)(0.1234567f, -1e-7f, 1e6f);
    m.addQuadFace(0, 1, 3, 2, false);
    m.addPolyFace({0, 1}, false);
    m.deleteFace(0);
    m.setVertFlag(0, editMesh::VERT_DELETED);
    const std::string expected =
        "v 0 0 0.5\nv 1 1 0.5\nv 2 0 0.5\nv 0.123457 -1e-07 1e+06\nf 3 2 4\nf 1 2 4 3\n";
    std::string text = "old";
    m.saveMeshToObjString(text);
    EXPECT_EQ(text, expected);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(m.saveMeshToObj(dir.file("m.obj")));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(matchesLog(log, "editMesh::saveMeshToObj, saved 2 in # msecs\n")) << log;
    EXPECT_EQ(readBytes(dir.file("m.obj")), expected);
    // A save that cannot happen still logs, writes nothing and says so.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m.saveMeshToObj(dir.file("none/m.obj")));
    EXPECT_TRUE(
        matchesLog(testing::internal::GetCapturedStdout(), "editMesh::saveMeshToObj, saved 2 in # msecs\n"));
}

TEST(editMeshObj, roundTripKeepsIdsAndCornerOrder)
{
    editMesh m = roveze_test::twoTriangleMesh();
    m.addQuadFace(3, 2, 0, 1, false);
    std::string text;
    m.saveMeshToObjString(text);
    editMesh back;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(back.loadMeshFromObjString(text));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "num vert: 4\nnum Faces: 3\nnum Fv: 10\n");
    ASSERT_EQ(back.vn(), 4u);
    ASSERT_EQ(back.fn(), 3u);
    for (unsigned f = 0; f < 3; ++f)
        EXPECT_EQ(cornersOf(back, f), cornersOf(m, f));
    EXPECT_EQ(back.vPos(3), m.vPos(3));
    // Rebuilt for editing.
    EXPECT_EQ(back.en(), 5u);
    EXPECT_EQ(back.vertFlagArray().size(), 4u);
}

TEST(editMeshObj, readsTheTextsOfOtherWriters)
{
    struct Case
    {
        const char* what;
        std::string text;
        unsigned vertices;
        std::vector<std::vector<unsigned>> faces;
    };
    const std::string three = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const Case cases[] = {
        {"vertex, texture and normal numbers after slashes",
         three + "vt 0 0\nvn 0 0 1\nf 1/4/7 2//8 3/6\n",
         3,
         {{0, 1, 2}}},
        {"CR line ends", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", 3, {{0, 1, 2}}},
        {"no final line end", three + "f 3 2 1", 3, {{2, 1, 0}}},
        {"comments, indented comments, groups, materials and blank lines",
         "# made elsewhere\n" + three + "\n  # indented\ng part\nusemtl skin\ns 1\no thing\nf 1 2 3\n",
         3,
         {{0, 1, 2}}},
        {"tabs and extra coordinates",
         "v\t1\t2\t3\t1.0\nv 4 5 6 0.1 0.2 0.3\nv 7 8 9\nf\t1\t2\t3\n",
         3,
         {{0, 1, 2}}},
        {"numbers counted back from the last vertex",
         three + "f -3 -2 -1\nv 5 5 5\nf -1 1 -2\n",
         4,
         {{0, 1, 2}, {3, 0, 2}}},
        {"a face may name a vertex given later", "v 0 0 0\nf 1 2 3\nv 1 0 0\nv 0 1 0\n", 3, {{0, 1, 2}}},
        {"two-corner and empty face lines", three + "f 1 2\nf\n", 3, {{0, 1}}},
        {"a UTF-8 byte-order mark before the first vertex", "\xEF\xBB\xBF" + three + "f 1 2 3\n", 3, {{0, 1, 2}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        editMesh m;
        testing::internal::CaptureStdout();
        const bool ok = m.loadMeshFromObjString(c.text);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ok);
        EXPECT_EQ(m.vn(), c.vertices);
        ASSERT_EQ(m.fn(), c.faces.size());
        for (unsigned f = 0; f < m.fn(); ++f)
            EXPECT_EQ(cornersOf(m, f), c.faces[f]);
    }
}

TEST(editMeshObj, badNumbersFailAndAddNothing)
{
    const std::string three = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const char* const faces[] = {"f 0 1 2\n", "f 1 2 5\n", "f 1 2 -5\n", "f 1 2 x\n", "f 1 2 /3\n"};
    const std::string vertices[] = {"v 1 2\n", "v 1 two 3\n", "v\n"};
    std::vector<std::string> texts;
    for (const char* f : faces)
        texts.push_back(three + f);
    for (const std::string& v : vertices)
        texts.push_back(three + v + "f 1 2 3\n");
    tempFolder dir;
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text);
        // Numbers count over the whole vertex array, so this vertex is number 1.
        editMesh m;
        m.addVertex(9, 9, 9);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(m.loadMeshFromObjString(text));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(m.vn(), 1u);
        EXPECT_EQ(m.fn(), 0u);
        ASSERT_TRUE(writeBytes(dir.file("bad.obj"), text));
        EXPECT_FALSE(m.loadMeshFromObj(dir.file("bad.obj")));
        EXPECT_EQ(m.vn(), 1u);
    }
    editMesh m;
    EXPECT_FALSE(m.loadMeshFromObj(dir.file("none.obj")));
}

TEST(editMeshObj, utf16TextIsRefusedWithAMessage)
{
    const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    std::string little = "\xFF\xFE", big = "\xFE\xFF";
    for (char ch : text)
    {
        little += std::string(1, ch) + '\0';
        big += std::string(1, '\0') + ch;
    }
    tempFolder dir;
    for (const std::string& bytes : {little, big})
    {
        editMesh m;
        m.addVertex(9, 9, 9);
        ASSERT_TRUE(writeBytes(dir.file("u.obj"), bytes));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(m.loadMeshFromObjString(bytes));
        EXPECT_FALSE(m.loadMeshFromObj(dir.file("u.obj")));
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(matchesLog(message, "OBJ: the text is in UTF-16*\nOBJ: the text is in UTF-16*\n")) << message;
        EXPECT_EQ(m.vn(), 1u);
        EXPECT_EQ(m.fn(), 0u);
    }
}

TEST(editMeshObj, tokensOfOneLine)
{
    std::istringstream in("\n# c\n\t v  1\t2\r\n  # x\n");
    std::vector<std::string> tokens{"stale"};
    ASSERT_TRUE(RIR::MESH::readObjTokens(in, tokens));
    EXPECT_EQ(tokens, (std::vector<std::string>{"v", "1", "2"}));
    ASSERT_TRUE(RIR::MESH::readObjTokens(in, tokens));
    EXPECT_EQ(tokens, (std::vector<std::string>{"#", "x"}));
    EXPECT_FALSE(RIR::MESH::readObjTokens(in, tokens));
    EXPECT_EQ(tokens, (std::vector<std::string>{"#", "x"}));
}
