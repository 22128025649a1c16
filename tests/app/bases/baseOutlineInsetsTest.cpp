// The outline inset sketches and their OBJ dumps.
#include "app/bases/baseDescriptor.h"
#include "app/bases/virtualBaseModel.h"

#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

using namespace RIR::ORTHOENGINE;
using P3 = RIR::MATH::point3<float>;

namespace
{

// The dumps name the inset file by putting a prefix before the path, so they run in a fresh
// working folder with relative paths.
class baseOutlineInsets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        before = std::filesystem::current_path();
        std::filesystem::current_path(folder.path());
    }
    void TearDown() override { std::filesystem::current_path(before); }

    roveze_test::tempFolder folder;
    std::filesystem::path before;
};

// The "v" lines of an OBJ text.
std::vector<P3> vertexLines(const std::string& text)
{
    std::vector<P3> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string tag;
        P3 p(0, 0, 0);
        if (words >> tag && tag == "v" && words >> p.x >> p.y >> p.z)
            out.push_back(p);
    }
    return out;
}

P3 unit(const P3& v)
{
    return v / v.length();
}

// Each inset corner lies distance from its outline corner, towards the inside of the corner and at
// equal angles to its two sides; tolerance allows for the six digits of an OBJ file.
void expectInsetAlongBisectors(const std::vector<P3>& outline, const std::vector<P3>& inset, float distance,
                               float tolerance = 1e-4f)
{
    ASSERT_EQ(inset.size(), outline.size());
    const std::size_t n = outline.size();
    for (std::size_t k = 0; k < n; ++k)
    {
        const P3 move = inset[k] - outline[k];
        const P3 toNext = unit(outline[(k + 1) % n] - outline[k]);
        const P3 toPrevious = unit(outline[(k + n - 1) % n] - outline[k]);
        EXPECT_NEAR(move.length(), distance, tolerance) << k;
        EXPECT_NEAR(move.dot(toNext), move.dot(toPrevious), tolerance) << k;
        EXPECT_GT(move.dot(toNext + toPrevious), 0.0f) << k;
    }
}

std::vector<P3> polygonPositions(const cadRep& sketch, const cadPolygon& polygon)
{
    std::vector<P3> out;
    for (unsigned i : polygon.indices)
        out.push_back(*sketch.positions[i]);
    return out;
}

std::vector<P3> firstRing(const std::vector<P3>& prism, std::size_t corners)
{
    return std::vector<P3>(prism.begin(), prism.begin() + std::ptrdiff_t(std::min(corners, prism.size())));
}

} // namespace

TEST_F(baseOutlineInsets, lowerFilesHoldTheRoundedOutlineAndItsFourteenPointInset)
{
    ASSERT_EQ(ParallelDownDescriptor().dumpLowerOutlineFiles("outline.obj", 8), 1);
    const std::vector<P3> outline = vertexLines(roveze_test::readBytes("outline.obj"));
    const std::vector<P3> inset = vertexLines(roveze_test::readBytes("inset01f.outline.obj"));
    // Each polygon as a prism: its corners, then the corners raised by 100.
    ASSERT_EQ(outline.size(), 28u);
    ASSERT_EQ(inset.size(), 28u);
    expectInsetAlongBisectors(firstRing(outline, 14), firstRing(inset, 14), 1.5f, 1e-3f);

    cadRep sketch;
    ASSERT_EQ(ParallelDownDescriptor().dumpLowerOutline(sketch, "again.obj", 8), 1);
    ASSERT_EQ(sketch.polygons.size(), 3u);
    EXPECT_EQ(dynamic_cast<virtualBaseModel*>(sketch.polygons[2]), nullptr);
    EXPECT_EQ(sketch.positions.size(), 15u + 14u);
    expectInsetAlongBisectors(polygonPositions(sketch, *sketch.polygons[1]),
                              polygonPositions(sketch, *sketch.polygons[2]), 1.5f);
}

TEST_F(baseOutlineInsets, upperDumpLeavesTheOutlineAndItsInsetInTheSketch)
{
    cadRep sketch;
    const ParallelUpDescriptor descriptor;
    ASSERT_EQ(descriptor.dumpUpperOutline(sketch, "upper.obj"), 1);
    ASSERT_EQ(sketch.positions.size(), 14u);
    ASSERT_EQ(sketch.polygons.size(), 2u);
    EXPECT_NE(dynamic_cast<virtualBaseModel*>(sketch.polygons[0]), nullptr);
    EXPECT_EQ(dynamic_cast<virtualBaseModel*>(sketch.polygons[1]), nullptr);
    EXPECT_EQ(sketch.polygons[1]->indices, (std::vector<unsigned>{7, 8, 9, 10, 11, 12, 13}));
    const std::vector<P3> corners = polygonPositions(sketch, *sketch.polygons[0]);
    expectInsetAlongBisectors(corners, polygonPositions(sketch, *sketch.polygons[1]), 1.5f);

    const std::vector<P3> prism = vertexLines(roveze_test::readBytes("upper.obj"));
    ASSERT_EQ(prism.size(), 14u);
    for (unsigned k = 0; k < 7; ++k)
        EXPECT_NEAR(prism[7 + k].z, corners[k].z - 45, 1e-4f) << k;
    EXPECT_EQ(vertexLines(roveze_test::readBytes("inset01f.upper.obj")).size(), 14u);
}

TEST_F(baseOutlineInsets, insetSketchDownBuildsTheOutlineTwiceAndInsetsTheSecond)
{
    // A sketch that already holds an outline takes the two builds and the inset after it.
    for (unsigned earlier : {0u, 1u})
    {
        cadRep sketch;
        const ParallelUpDescriptor descriptor;
        for (unsigned k = 0; k < earlier; ++k)
            descriptor.buildUpperSketch(sketch);
        std::string text;
        ASSERT_EQ(descriptor.buildUpperInsetSketchDown(sketch, text), 1);
        const unsigned base = 7 * earlier;
        ASSERT_EQ(sketch.positions.size(), base + 21u);
        ASSERT_EQ(sketch.polygons.size(), earlier + 3u);
        for (unsigned p = 0; p < 3; ++p)
        {
            std::vector<unsigned> indices;
            for (unsigned k = 0; k < 7; ++k)
                indices.push_back(base + 7 * p + k);
            EXPECT_EQ(sketch.polygons[earlier + p]->indices, indices) << earlier << " " << p;
        }
        const cadPolygon& second = *sketch.polygons[earlier + 1];
        expectInsetAlongBisectors(polygonPositions(sketch, second),
                                  polygonPositions(sketch, *sketch.polygons.back()), 1.5f);

        std::string expected;
        static_cast<const virtualBaseModel&>(second).writeObjText(expected,
                                                                  std::vector<P3>(7, P3(0, 0, -200)), 1, 0);
        EXPECT_FALSE(text.empty()) << earlier;
        EXPECT_EQ(text, expected) << earlier;
    }
}

TEST_F(baseOutlineInsets, aDumpWritesBothFilesInTheGivenFolderAndNothingIntoAMissingOne)
{
    struct dumpCase
    {
        const char* name;
        int (*dump)(const std::string& path);
    };
    const dumpCase cases[] = {
        {"upper", [](const std::string& path) { return ParallelUpDescriptor().dumpUpperOutlineFiles(path); }},
        {"lower",
         [](const std::string& path) { return ParallelDownDescriptor().dumpLowerOutlineFiles(path, 8); }},
    };
    for (const dumpCase& c : cases)
    {
        EXPECT_EQ(c.dump("missing/outline.obj"), 1) << c.name;
        EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << c.name;
    }
    // Beside an outline in a folder the inset takes the prefix on its file name, in the same folder.
    for (const dumpCase& c : cases)
    {
        const std::filesystem::path sub = std::filesystem::path(folder.path()) / c.name;
        ASSERT_TRUE(std::filesystem::create_directory(sub)) << c.name;
        EXPECT_EQ(c.dump(std::string(c.name) + "/outline.obj"), 1) << c.name;
        EXPECT_FALSE(roveze_test::readBytes((sub / "outline.obj").string()).empty()) << c.name;
        EXPECT_FALSE(roveze_test::readBytes((sub / "inset01f.outline.obj").string()).empty()) << c.name;
        EXPECT_EQ(
            std::distance(std::filesystem::directory_iterator(sub), std::filesystem::directory_iterator()), 2)
            << c.name;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              2);
}
