// Every mesh writer against a full disk, and the STL files against an outside reader.
#include "engine/mesh/editMesh.h"

#include "tests/engine/io/fileSizeLimit.h"
#include "tests/support/commandOutput.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

using RIR::MESH::editMesh;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

namespace
{

// A mesh whose files all outgrow the limit below.
editMesh bigGrid()
{
    editMesh m;
    const unsigned n = 60;
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            m.addVertex(float(x), float(y), 0);
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            const unsigned a = y * (n + 1) + x;
            m.addQuadFace(a, a + 1, a + n + 2, a + n + 1, false);
        }
    m.computeEVEF();
    m.checkMeshState();
    return m;
}

} // namespace

TEST(meshSaveSafety, aFullDiskKeepsTheOldFileForEveryWriter)
{
    tempFolder dir;
    editMesh m = bigGrid();
    struct Writer
    {
        const char* what;
        std::function<bool(const std::string&)> save;
    };
    const Writer writers[] = {
        {"EM2", [&](const std::string& p) { return m.saveEm2(p.c_str(), false, nullptr); }},
        {"older format", [&](const std::string& p) { return m.save(p.c_str(), true); }},
        {"binary STL", [&](const std::string& p) { return m.saveMeshToStl(p, true, true, nullptr); }},
        {"ASCII STL", [&](const std::string& p) { return m.saveMeshToStl(p, true, false, nullptr); }},
        {"binary PLY", [&](const std::string& p) { return m.saveMeshToPly(p, true, true, true, nullptr); }},
        {"ASCII PLY", [&](const std::string& p) { return m.saveMeshToPly(p, false, false, false, nullptr); }},
        {"OBJ", [&](const std::string& p) { return m.saveMeshToObj(p); }},
        {"dump", [&](const std::string& p) { return m.dump(false, false, false, p); }},
    };
    for (const Writer& w : writers)
    {
        SCOPED_TRACE(w.what);
        const std::string path = dir.file("model");
        ASSERT_TRUE(writeBytes(path, "the user's model"));
        testing::internal::CaptureStdout();
        {
            roveze_test::fileSizeLimit full(4096);
            EXPECT_FALSE(w.save(path));
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(readBytes(path), "the user's model");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1);
        // With room on the disk the same save goes through.
        testing::internal::CaptureStdout();
        EXPECT_TRUE(w.save(path));
        testing::internal::GetCapturedStdout();
    }

    // The arrays moved out to files stay in memory when their file cannot be written.
    {
        roveze_test::fileSizeLimit full(4096);
        m.serialize(dir.file("base").c_str());
    }
    EXPECT_EQ(m.vn(), 61u * 61u);
    EXPECT_EQ(m.fn(), 3600u);
}

TEST(meshSaveSafety, anOutsideReaderReadsOurStlFiles)
{
    tempFolder dir;
    editMesh cube;
    cube.makeCube();
    for (bool binary : {true, false})
    {
        SCOPED_TRACE(binary ? "binary" : "ASCII");
        const std::string path = dir.file(binary ? "b.stl" : "a.stl");
        ASSERT_TRUE(cube.saveMeshToStl(path, true, binary, nullptr));
        const std::string report = roveze_test::commandOutput("admesh '" + path + "'");
        ASSERT_NE(report.find("ADMesh"), std::string::npos)
            << "admesh is missing (scripts/install-deps installs it)";
        EXPECT_NE(report.find(binary ? "File type          : Binary STL file"
                                     : "File type          : ASCII STL file"),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find("Number of facets                 :    12                  12"),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find("Volume   :  1.000000"), std::string::npos) << report;
        EXPECT_NE(report.find("Normals fixed         :     0"), std::string::npos) << report;
        EXPECT_NE(report.find("Backwards edges       :     0"), std::string::npos) << report;
    }
}
