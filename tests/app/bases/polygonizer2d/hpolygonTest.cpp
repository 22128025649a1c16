#include "app/bases/polygonizer2d/hpolygon.h"
#include "app/bases/polygonizer2d/hexcept.h"
#include "app/bases/polygonizer2d/polygonizer2d.h"
#include "tests/app/bases/polygonizer2d/polygonFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace RIR::POLYGONIZER2D;
using roveze_test::squareContour;

namespace
{

std::string quietTriangulation(HPolygon& polygon)
{
    testing::internal::CaptureStdout();
    polygon.Triangulate();
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(polygonizer2dPolygon, entryOperationsTriangulateClosedOutlines)
{
    struct entryCase
    {
        const char* name;
        std::vector<std::vector<HPoint>> contours;
        std::size_t triangles;
        int lowest;
        int highest;
    };
    // The repeated closing point (index 4 of a square) is never used; a hole's indices start at the
    // outer outline's point count (5).
    const entryCase cases[] = {
        {"square", {squareContour(0, 0, 1)}, 2, 0, 3},
        {"square with a hole", {squareContour(0, 0, 4), squareContour(1, 1, 2)}, 8, 0, 8},
        {"open outline", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, 0, 0, 0},
        {"open hole", {squareContour(0, 0, 4), {{1, 1}, {3, 1}, {3, 3}}}, 2, 0, 3},
    };
    for (const entryCase& c : cases)
    {
        std::vector<RIR::MATH::point3<int>> result(3, RIR::MATH::point3<int>(-7, -7, -7));
        testing::internal::CaptureStdout();
        const bool nothing =
            c.contours.size() == 1
                ? triangulateOutline(roveze_test::floatOutline(c.contours[0]), result)
                : triangulateOutlineWithHole(roveze_test::floatOutline(c.contours[0]),
                                             roveze_test::floatOutline(c.contours[1]), result);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(nothing, c.triangles == 0) << c.name;
        ASSERT_EQ(result.size(), c.triangles) << c.name;
        std::vector<int> indices;
        for (const auto& t : result)
            indices.insert(indices.end(), {t.x, t.y, t.z});
        if (c.triangles == 0)
            continue;
        EXPECT_EQ(*std::min_element(indices.begin(), indices.end()), c.lowest) << c.name;
        EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), c.highest) << c.name;
        EXPECT_EQ(std::count(indices.begin(), indices.end(), 4), 0) << c.name;
    }
}

TEST(polygonizer2dPolygon, holePointsCoincidentWithTheOutlineShareItsNodes)
{
    // The second square shares the first one's right side: its two points keep the first indices.
    HPolygon polygon;
    roveze_test::setPolygon(polygon, {squareContour(0, 0, 1), squareContour(1, 0, 1)});
    quietTriangulation(polygon);
    ASSERT_EQ(polygon.Triangles().size(), 4u);
    for (const auto& t : polygon.Triangles())
        for (const int index : t)
        {
            EXPECT_NE(index, 5);
            EXPECT_NE(index, 8);
            EXPECT_NE(index, 4);
            EXPECT_NE(index, 9);
        }
}

TEST(polygonizer2dPolygon, savedTriangulationsAreObjFiles)
{
    roveze_test::tempFolder folder;
    const std::string closed = folder.file("closed");
    const std::string open = folder.file("open");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(saveOutlineTriangulation(roveze_test::floatOutline(squareContour(0, 0, 1)), closed));
    EXPECT_TRUE(saveOutlineTriangulation(roveze_test::floatOutline({{0, 0}, {1.0 / 3.0, 0}, {1, 1}}), open));
    EXPECT_FALSE(saveOutlineWithHoleTriangulation(roveze_test::floatOutline(squareContour(0, 0, 4)),
                                                  roveze_test::floatOutline(squareContour(1, 1, 2)),
                                                  folder.file("holed")));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(roveze_test::readBytes(open + ".obj"), "v 0 0 0\nv 0.333333 0 0\nv 1 1 0\n");
    const std::string text = roveze_test::readBytes(closed + ".obj");
    EXPECT_EQ(text.substr(0, 40), "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 0\n");
    int faces = 0;
    for (std::size_t at = text.find("\nf "); at != std::string::npos; at = text.find("\nf ", at + 1))
        ++faces;
    EXPECT_EQ(faces, 2);
    const std::string holed = roveze_test::readBytes(folder.file("holed") + ".obj");
    EXPECT_EQ(std::count(holed.begin(), holed.end(), 'f'), 8);
}

TEST(polygonizer2dPolygon, tecplotResultNumbersPointsFromOne)
{
    roveze_test::tempFolder folder;
    HPolygon polygon;
    roveze_test::setPolygon(polygon, {squareContour(0, 0, 1)});
    quietTriangulation(polygon);
    ASSERT_EQ(polygon.Triangles().size(), 2u);
    const std::string path = folder.file("square.plt");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(polygon.WriteTecplot(path));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Writing TECPLOT file: " + path + "\n");
    std::string expected = "TITLE = \"polygon\"\nVARIABLES = \"X\", \"Y\"\nZONE T=\"TRIANGLES\", N= 5, E= 2, "
                           "F=FEPOINT, ET=TRIANGLE C=BLACK\n 0 0\n1 0\n1 1\n0 1\n0 0\n";
    std::string faces;
    for (const auto& t : polygon.Triangles())
    {
        expected +=
            std::to_string(t[0] + 1) + " " + std::to_string(t[1] + 1) + " " + std::to_string(t[2] + 1) + "\n";
        faces += "f " + std::to_string(t[0] + 1) + " " + std::to_string(t[1] + 1) + " " +
                 std::to_string(t[2] + 1) + "\n";
    }
    EXPECT_EQ(roveze_test::readBytes(path), expected);
    EXPECT_EQ(roveze_test::readBytes(path + ".obj"), "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 0\n" + faces);
    // A result file that cannot be written is not written.
    EXPECT_FALSE(polygon.WriteObj(folder.file("missing/square")));
}

TEST(polygonizer2dPolygon, polygonFileIsRead)
{
    roveze_test::tempFolder folder;
    const std::string path = folder.file("holed.txt");
    ASSERT_TRUE(roveze_test::writeBytes(path, "2\n5\n0 0\n4 0\n4 4\n0 4\n0 0\n 5 1 1 1 3 3 3 3 1 1 1\n"));
    HPolygon polygon;
    testing::internal::CaptureStdout();
    polygon.ReadFile(path);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Reading file: " + path + "\n");
    EXPECT_EQ(polygon.ContourSizes(), (std::vector<int>{5, 5}));
    ASSERT_EQ(polygon.Points().size(), 10u);
    EXPECT_EQ(polygon.Points()[6].y, 3.0);
    quietTriangulation(polygon);
    EXPECT_EQ(polygon.Triangles().size(), 8u);
}

TEST(polygonizer2dPolygon, hostilePolygonFilesAreRefused)
{
    struct hostileCase
    {
        const char* name;
        const char* text;
        const char* message;
    };
    const hostileCase cases[] = {
        {"count beyond the data", "2\n5\n0 0\n4 0\n4 4\n0 4\n0 0\n", "wrong number of points"},
        {"points beyond the data", "1\n9\n0 0\n4 0\n4 4\n", "wrong point coordinates"},
        {"negative contour count", "-1\n", "wrong number of contours"},
        {"negative point count", "1\n-4\n0 0\n", "wrong number of points"},
        {"count beyond int", "1\n99999999999\n0 0\n", "wrong number of points"},
        {"word that is no number", "1\n4\n0 0\n1 zero\n1 1\n0 0\n", "wrong point coordinates"},
        {"number with a tail", "1\n4\n0 0\n1 0x\n1 1\n0 0\n", "wrong point coordinates"},
        {"not a finite number", "1\n4\n0 0\nnan 0\n1 1\n0 0\n", "wrong point coordinates"},
        {"truncated pair", "1\n4\n0 0\n1 0\n1 1\n0", "wrong point coordinates"},
        {"empty file", "", "wrong number of contours"},
    };
    roveze_test::tempFolder folder;
    for (const hostileCase& c : cases)
    {
        const std::string path = folder.file("hostile.txt");
        ASSERT_TRUE(roveze_test::writeBytes(path, c.text));
        HPolygon polygon;
        std::string message, fileName, type;
        testing::internal::CaptureStdout();
        try
        {
            polygon.ReadFile(path);
        }
        catch (Except* failure)
        {
            message = failure->Message();
            type = failure->TypeName();
            if (ExceptFile* file = dynamic_cast<ExceptFile*>(failure))
                fileName = file->FileName();
            delete failure;
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(type, "FILE") << c.name;
        EXPECT_EQ(message, c.message) << c.name;
        EXPECT_EQ(fileName, path) << c.name;
        EXPECT_TRUE(polygon.Points().empty()) << c.name;
        EXPECT_TRUE(polygon.ContourSizes().empty()) << c.name;
    }
}

TEST(polygonizer2dPolygon, missingPolygonFileIsReportedWithItsName)
{
    roveze_test::tempFolder folder;
    const std::string path = folder.file("none.txt");
    HPolygon polygon;
    std::string report;
    try
    {
        polygon.ReadFile(path);
    }
    catch (Except* failure)
    {
        EXPECT_EQ(failure->Code(), 101);
        testing::internal::CaptureStderr();
        ReportAndDestroy(failure, stderr);
        report = testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(report, "FILE:polygonizer2d/hpolygon - LINE:53;\n    FILE: can not open file '" + path + "'\n");
}
