#include "triMeshFixtures.h"

#include "engine/io/ioStl.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/tempFolder.h"

#include <sys/stat.h>

#include <cstdio>

using RIR::CORE::color;
using namespace roveze_test;

namespace
{

bool exists(const std::string& path)
{
    struct stat s;
    return ::stat(path.c_str(), &s) == 0;
}

// Two facets sharing the edge (1,0,0)-(0,1,0), as ASCII STL.
const char* const TWO_FACETS = "solid s\n"
                               "facet normal 0 0 1\nouter loop\n"
                               "vertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
                               "facet normal 0 0 1\nouter loop\n"
                               "vertex 1 0 0\nvertex 1 1 0\nvertex 0 1 0\nendloop\nendfacet\n"
                               "endsolid s\n";

std::string plyWith(const std::string& faceLine)
{
    return "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
           "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
           "0 0 0\n1 0 0\n1 1 0\n0 1 0\n" +
           faceLine + "\n";
}

TEST(triMeshFiles, stlReadsAsSoupOrMerged)
{
    tempFolder dir;
    ASSERT_TRUE(writeBytes(dir.file("two.stl"), TWO_FACETS));
    triMesh m;
    ASSERT_TRUE(m.readStlFromFile(dir.file("two.stl"), false, nullptr));
    EXPECT_EQ(m.vn(), 6u);
    EXPECT_EQ(faceList(m), (std::vector<unsigned>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(m.hasVN() || m.hasFN());
    ASSERT_TRUE(m.readStlFromFile(dir.file("two.stl"), true, nullptr));
    EXPECT_EQ(m.vn(), 4u);
    EXPECT_EQ(faceList(m), (std::vector<unsigned>{0, 1, 2, 1, 3, 2}));
    EXPECT_FALSE(m.hasVN() || m.hasFN());

    EXPECT_FALSE(m.readStlFromFile(dir.file("missing.stl"), false, nullptr));
    EXPECT_EQ(m.vn() + m.fn(), 0u);
}

TEST(triMeshFiles, plyRefusesQuadsAndIndicesPastTheVertices)
{
    tempFolder dir;
    const std::pair<const char*, std::string> bad[] = {{"quad.ply", plyWith("4 0 1 2 3")},
                                                       {"index.ply", plyWith("3 0 1 4")}};
    for (const auto& b : bad)
    {
        SCOPED_TRACE(b.first);
        ASSERT_TRUE(writeBytes(dir.file(b.first), b.second));
        triMesh m = tetrahedron();
        EXPECT_FALSE(m.readPlyFromFile(dir.file(b.first), nullptr));
        EXPECT_EQ(m.vn() + m.fn(), 0u);
    }
    ASSERT_TRUE(writeBytes(dir.file("good.ply"), plyWith("3 0 1 3")));
    triMesh m;
    EXPECT_TRUE(m.readPlyFromFile(dir.file("good.ply"), nullptr));
    EXPECT_EQ(faceList(m), (std::vector<unsigned>{0, 1, 3}));
}

TEST(triMeshFiles, readFromFileChoosesByExtension)
{
    tempFolder dir;
    const std::string ply = plyWith("3 0 1 2");
    const std::pair<std::string, std::string> readable[] = {
        {"a.StL", TWO_FACETS}, {"b.m", ply}, {"c.TMP", ply}, {"d.OCD", ply}, {"e.ply", ply}};
    for (const auto& r : readable)
    {
        SCOPED_TRACE(r.first);
        ASSERT_TRUE(writeBytes(dir.file(r.first), r.second));
        triMesh m;
        EXPECT_TRUE(m.readFromFile(dir.file(r.first), nullptr));
        EXPECT_EQ(m.vn(), r.second == ply ? 4u : 6u); // STL without merging
    }
    ASSERT_TRUE(writeBytes(dir.file("f.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
    triMesh m = tetrahedron();
    EXPECT_FALSE(m.readFromFile(dir.file("f.obj"), nullptr));
    EXPECT_EQ(m.vn(), 4u);
    EXPECT_FALSE(m.readFromFile(dir.file("noextension"), nullptr));
    EXPECT_EQ(m.fn(), 4u);
}

TEST(triMeshFiles, writersAndRoundTrips)
{
    tempFolder dir;
    triMesh m = tetrahedron();
    ASSERT_TRUE(m.writeStlToFile(dir.file("t.stl"), true, nullptr));
    EXPECT_EQ(readBytes(dir.file("t.stl")).size(), 84u + 50u * 4u);
    std::vector<P3> corners, normals;
    ASSERT_TRUE(RIR::IO::STL::ioStl::readStlFromFile(dir.file("t.stl"), corners, normals, nullptr));
    EXPECT_EQ(normals, std::vector<P3>(4, P3(0, 0, 0)));
    triMesh back;
    ASSERT_TRUE(back.readStlFromFile(dir.file("t.stl"), true, nullptr));
    EXPECT_EQ(back.vn(), 4u);
    EXPECT_EQ(back.fn(), 4u);

    m.computeVertexFaceNormalizedNormals(true);
    m.setVertexColor(color(10, 20, 30, 255));
    for (bool binary : {false, true})
    {
        ASSERT_TRUE(m.writePlyToFile(dir.file("t.ply"), true, binary, nullptr));
        triMesh ply;
        ASSERT_TRUE(ply.readPlyFromFile(dir.file("t.ply"), nullptr));
        EXPECT_EQ(ply.getVertexPositionVector(), m.getVertexPositionVector());
        EXPECT_EQ(faceList(ply), faceList(m));
        EXPECT_EQ(ply.getVertexColorVector(), m.getVertexColorVector());
        EXPECT_TRUE(ply.hasVN());
    }
    triMesh empty;
    EXPECT_FALSE(empty.writeStlToFile(dir.file("e.stl"), true, nullptr));
    EXPECT_FALSE(empty.writePlyToFile(dir.file("e.ply"), false, false, nullptr));
    EXPECT_FALSE(empty.writePtsToFile(dir.file("e.pts"), false, nullptr));
    EXPECT_FALSE(exists(dir.file("e.stl")) || exists(dir.file("e.ply")) || exists(dir.file("e.pts")));
}

TEST(triMeshFiles, pointList)
{
    tempFolder dir;
    triMesh m = soup({P3(1, 2.5f, -3), P3(12.34567f, 1.5e-05f, 1e6f), P3(0.1f, 100000, -0.0f)}, {});
    m.setVertexColor(color(255, 0, 16, 9));
    m.vCol(1) = color(1, 2, 3, 4);
    progressLog progress;
    ASSERT_TRUE(m.writePtsToFile(dir.file("c.pts"), true, &progress));
    EXPECT_EQ(progress.values, (std::vector<float>{0, 33, 66, 100}));
    const std::string header =
        "#Version 2.0\r\nShell Type : MEASURED\r\nImage File : (NONE)\r\nTransform Matrix\r\n"
        "\r\n1 0 0 0\r\n0 1 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n\r\nProjection Matrix\r\n\r\n"
        "1 0 0 0\r\n0 1 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n\r\nNumber Of Vertices : 3\r\n\r\n";
    EXPECT_EQ(readBytes(dir.file("c.pts")), header +
                                                "Has Vertex Color : 1\r\n\r\n1 2.5 -3 255 0 16\r\n"
                                                "12.3457 1.5e-05 1e+06 1 2 3\r\n0.1 100000 -0 255 0 16\r\n");

    triMesh plain = soup({P3(1, 2.5f, -3)}, {});
    ASSERT_TRUE(plain.writeToFile(dir.file("model.pts"), false, nullptr));
    EXPECT_EQ(readBytes(dir.file("model.pts")),
              header.substr(0, header.size() - 5) + "1\r\n\r\nHas Vertex Color : 0\r\n\r\n1 2.5 -3\r\n");
    // Colours asked for but absent.
    ASSERT_TRUE(plain.writePtsToFile(dir.file("n.pts"), true, nullptr));
    EXPECT_NE(readBytes(dir.file("n.pts")).find("Has Vertex Color : 0\r\n\r\n1 2.5 -3\r\n"),
              std::string::npos);
    // A failed save keeps the old file.
    EXPECT_FALSE(plain.writePtsToFile(dir.file("no/such/folder.pts"), false, nullptr));
}

TEST(triMeshFiles, writeToFileChoosesByTheLastThreeCharacters)
{
    tempFolder dir;
    triMesh m = tetrahedron();
    const std::pair<const char*, bool> paths[] = {
        {"scan.StL", true}, {"scanSTL", true}, {"x.ply", true}, {"model.obj", false}};
    for (const auto& p : paths)
    {
        SCOPED_TRACE(p.first);
        EXPECT_EQ(m.writeToFile(dir.file(p.first), false, nullptr), p.second);
        EXPECT_EQ(exists(dir.file(p.first)), p.second);
    }
    EXPECT_EQ(readBytes(dir.file("scanSTL")).size(), 84u + 200u);
    EXPECT_EQ(readBytes(dir.file("x.ply")).find("ply\nformat binary_big_endian 1.0\n"), 0u);
    // Only the path's own length counts: ".stl" alone is refused.
    EXPECT_FALSE(m.writeToFile(".stl", false, nullptr));
}

} // namespace
