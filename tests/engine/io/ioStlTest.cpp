#include "engine/io/ioStl.h"

#include "tests/engine/io/byteImage.h"
#include "tests/engine/io/progressLog.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>

using RIR::IO::STL::ioStl;
using RIR::MATH::point3;
using roveze_test::byteImage;
using roveze_test::progressLog;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

namespace
{

using P = point3<float>;

// A binary file: header text (padded with spaces to 80), the count, then the facets, each a
// normal and three corners as floats and a zero attribute word.
std::string binaryStl(const std::string& headerText, std::uint32_t count,
                      const std::vector<std::vector<float>>& facets)
{
    byteImage b;
    std::string header = headerText;
    header.resize(80, ' ');
    b.raw(header).u32le(count);
    for (const std::vector<float>& f : facets)
    {
        for (float v : f)
            b.f32le(v);
        b.u16le(0);
    }
    return b.bytes;
}

std::vector<float> facet(float base)
{
    return {0, 0, 1, base, 0, 0, base + 1, 0, 0, base, 1, 0};
}

std::string asciiFacet(const char* normal, const char* a, const char* b, const char* c)
{
    return std::string("  facet normal ") + normal + "\n    outer loop\n      vertex " + a +
           "\n      vertex " + b + "\n      vertex " + c + "\n    endloop\n  endfacet\n";
}

std::string printfE13(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%13e", double(v));
    return buffer;
}

} // namespace

TEST(ioStl, tellsBinaryFromAscii)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool ok;
        size_t facets;
        float firstX;
    };
    // 0.5, 2, 8 and 32 have no byte of 128 or more in their bit patterns (1.0 has one).
    const std::vector<float> lowBytes = {0, 0, 0.5f, 2, 0, 0, 8, 0, 0, 0, 32, 0};
    const std::string twoFacets = binaryStl("solid looks like text", 2, {lowBytes, lowBytes});
    std::string extraBytes = binaryStl("", 1, {facet(-3.0f)}) + "trailing";
    const Case cases[] = {
        {"an 84-byte file of count 0 is binary by its size", binaryStl("", 0, {}), true, 0, 0},
        {"a binary header starting with solid is binary by its size", twoFacets, true, 2, 2.0f},
        {"a high-bit byte after the count makes it binary whatever the size", extraBytes, true, 1, -3.0f},
        {"small positive coordinates without high bits are binary by the size", binaryStl("", 1, {lowBytes}),
         true, 1, 2.0f},
        {"the same bytes one too long are read as ASCII", binaryStl("", 1, {lowBytes}) + " ", true, 0, 0},
        {"text is ASCII", "solid t\n" + asciiFacet("0 0 1", "4 0 0", "5 0 0", "4 1 0") + "endsolid t\n", true,
         1, 4.0f},
        {"a binary count beyond the data fails", binaryStl("", 3, {facet(-1.0f), facet(-2.0f)}), false, 0, 0},
        {"a hostile binary count fails without reserving it", binaryStl("", 0xFFFFFFFFu, {facet(-1.0f)}),
         false, 0, 0},
        {"an empty file is ASCII without facets", "", true, 0, 0},
        {"a short file is ASCII", "solid", true, 0, 0},
        {"a malformed ASCII number fails",
         "solid t\n" + asciiFacet("0 0 1", "4 zero 0", "5 0 0", "4 1 0") + "endsolid t\n", false, 0, 0},
    };
    tempFolder dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("t.stl");
        ASSERT_TRUE(writeBytes(path, c.bytes));
        std::vector<P> corners(1, P(7, 7, 7)), normals(1, P(8, 8, 8));
        EXPECT_EQ(ioStl::readStlFromFile(path, corners, normals, nullptr), c.ok);
        if (!c.ok)
        {
            EXPECT_EQ(corners.size(), 1u);
            EXPECT_EQ(normals.size(), 1u);
            continue;
        }
        // The readers append.
        ASSERT_EQ(corners.size(), 1 + 3 * c.facets);
        ASSERT_EQ(normals.size(), 1 + c.facets);
        if (c.facets)
        {
            EXPECT_EQ(corners[1].x, c.firstX);
        }
    }
}

TEST(ioStl, anAsciiFileWithoutEndsolidLosesItsLastFacet)
{
    const std::string two = "solid\n" + asciiFacet("0 0 1", "0 0 0", "1 0 0", "0 1 0") +
                            asciiFacet("0 0 1", "2 0 0", "3 0 0", "2 1 0");
    struct Case
    {
        const char* what;
        std::string text;
        size_t facets;
    };
    std::string endsDirectly = two;
    endsDirectly.pop_back();
    const Case cases[] = {
        {"with endsolid", two + "endsolid\n", 2},
        {"ending directly after endfacet", endsDirectly, 1},
        {"CR LF line ends",
         [&]
         {
             std::string crlf;
             for (char ch : two + "endsolid\n")
                 crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
             return crlf;
         }(),
         2},
    };
    tempFolder dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeBytes(dir.file("a.stl"), c.text));
        std::vector<float> corners, normals;
        ASSERT_TRUE(ioStl::readStlFromFile(dir.file("a.stl"), corners, normals, nullptr));
        EXPECT_EQ(corners.size(), 9 * c.facets);
        EXPECT_EQ(normals.size(), 3 * c.facets);
        unsigned vertices = 0, facets = 0;
        ASSERT_TRUE(ioStl::readStlInfoFromFile(dir.file("a.stl"), vertices, facets));
        EXPECT_EQ(facets, c.facets);
        EXPECT_EQ(vertices, 3 * c.facets);
    }
}

namespace
{

// Facet i of the keyword tests: corners (i, 0, 0.5), (i + 1, 0.25, 0), (i, 1, -2).
std::vector<P> cornersOf(int i)
{
    const float x = float(i);
    return {P(x, 0, 0.5f), P(x + 1, 0.25f, 0), P(x, 1, -2)};
}

std::string numberedFacet(int i)
{
    const std::string x = std::to_string(i), x1 = std::to_string(i + 1);
    return asciiFacet("0 0 1", (x + " 0 0.5").c_str(), (x1 + " 0.25 0").c_str(), (x + " 1 -2").c_str());
}

std::string withCrLf(const std::string& text)
{
    std::string out;
    for (char ch : text)
        out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return out;
}

} // namespace

TEST(ioStl, asciiSolidsAreReadByKeywords)
{
    const std::string f0 = numberedFacet(0), f1 = numberedFacet(1), f2 = numberedFacet(2);
    const std::string twoSolids = "solid first\n" + f0 + f1 + "endsolid first\nsolid second\n" + f2 +
                                  "endsolid second\n";
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<int> facets; // numbers of the facets read, in order
    };
    std::string upper = "solid part\n" + f0 + "endsolid part\n";
    for (char& ch : upper)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    const Case cases[] = {
        {"two solids", twoSolids, {0, 1, 2}},
        {"an empty solid between two",
         "solid a\n" + f0 + "endsolid a\nsolid empty\nendsolid empty\nsolid b\n" + f1 + "endsolid b\n", {0, 1}},
        {"names with blanks and keywords after solid and endsolid",
         "solid part 1 facet normal 0 0 1 (mm)\n" + f0 + "endsolid part 1 facet vertex 2\nsolid vertex 3 4 5\n" + f1 +
             "endsolid\n",
         {0, 1}},
        {"CR LF line ends", withCrLf(twoSolids), {0, 1, 2}},
        {"keywords in capitals", upper, {0}},
        {"a last solid without endsolid keeps its facets", "solid a\n" + f0 + "endsolid a\nsolid b\n" + f1 + f2,
         {0, 1, 2}},
        {"a file ending directly after endfacet loses that facet",
         "solid a\n" + f0 + "endsolid a\nsolid b\n" + f1 + f2.substr(0, f2.size() - 1), {0, 1}},
        {"a file cut off inside a facet keeps the facets before",
         "solid a\n" + f0 + f1.substr(0, f1.find("endloop") + 4), {0}},
        {"a mark after the last solid ends the text", twoSolids + "\x1a", {0, 1, 2}},
        {"only solids", "solid a\nendsolid a\nsolid b\nendsolid b", {}},
    };
    tempFolder dir;
    const std::string path = dir.file("a.stl");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeBytes(path, c.text));
        std::vector<P> corners, normals;
        ASSERT_TRUE(ioStl::readStlFromFile(path, corners, normals, nullptr));
        std::vector<P> expected;
        for (int i : c.facets)
            for (const P& p : cornersOf(i))
                expected.push_back(p);
        EXPECT_EQ(corners, expected);
        EXPECT_EQ(normals, std::vector<P>(c.facets.size(), P(0, 0, 1)));
        unsigned vertices = 0, facets = 0;
        ASSERT_TRUE(ioStl::readStlInfoFromFile(path, vertices, facets));
        EXPECT_EQ(facets, c.facets.size());
        EXPECT_EQ(vertices, 3 * c.facets.size());
    }
}

TEST(ioStl, asciiTextsOutOfShapeAreRefused)
{
    const std::string f0 = numberedFacet(0), f1 = numberedFacet(1);
    const auto changed = [&](const std::string& from, const std::string& to)
    {
        std::string text = "solid a\n" + f0 + f1 + "endsolid a\n";
        return text.replace(text.rfind(from), from.size(), to);
    };
    struct Case
    {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a loop of four vertices", changed("    endloop", "      vertex 1 1 1\n    endloop")},
        {"a loop of two vertices", changed("      vertex 1 1 -2\n", "")},
        {"a malformed number", changed("0.25", "zero")},
        {"a number missing before the next keyword", changed("1 1 -2", "1 1")},
        {"a word between facets", changed("  facet normal 0 0 1\n    outer loop\n      vertex 1",
                                          "  stray\n  facet normal 0 0 1\n    outer loop\n      vertex 1")},
        {"a facet without outer loop", changed("    outer loop\n      vertex 1", "      vertex 1")},
        {"a misspelt keyword", changed("endfacet", "endfacett")},
    };
    tempFolder dir;
    const std::string path = dir.file("a.stl");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeBytes(path, c.text));
        std::vector<P> corners(1, P(7, 7, 7)), normals;
        EXPECT_FALSE(ioStl::readStlFromFile(path, corners, normals, nullptr));
        EXPECT_EQ(corners, std::vector<P>(1, P(7, 7, 7)));
        EXPECT_TRUE(normals.empty());
        unsigned vertices = 5, facets = 5;
        EXPECT_FALSE(ioStl::readStlInfoFromFile(path, vertices, facets));
        EXPECT_EQ(facets, 5u);
    }
}

TEST(ioStl, utf16TextIsRefusedWithAMessage)
{
    const std::string text = "solid a\n" + numberedFacet(0) + "endsolid a\n";
    std::string little = "\xFF\xFE", big = "\xFE\xFF";
    for (char ch : text)
    {
        little += std::string(1, ch) + '\0';
        big += std::string(1, '\0') + ch;
    }
    tempFolder dir;
    for (const std::string& bytes : {little, big, little.substr(0, 40)})
    {
        ASSERT_TRUE(writeBytes(dir.file("u.stl"), bytes));
        std::vector<P> corners, normals;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ioStl::readStlFromFile(dir.file("u.stl"), corners, normals, nullptr));
        unsigned vertices = 0, facets = 0;
        EXPECT_FALSE(ioStl::readStlInfoFromFile(dir.file("u.stl"), vertices, facets));
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(dir.file("u.stl") + " is text in UTF-16"), std::string::npos) << message;
        EXPECT_TRUE(corners.empty());
    }
    // A binary file whose header starts with the same two bytes is still binary by its size.
    ASSERT_TRUE(writeBytes(dir.file("b.stl"), binaryStl("\xFF\xFE", 1, {facet(2.0f)})));
    std::vector<P> corners, normals;
    ASSERT_TRUE(ioStl::readStlFromFile(dir.file("b.stl"), corners, normals, nullptr));
    EXPECT_EQ(corners[0], P(2, 0, 0));
}

TEST(ioStl, infoCountsAsciiAndBinaryAlike)
{
    tempFolder dir;
    std::string ascii = "solid twelve\n";
    std::vector<std::vector<float>> facets;
    for (int i = 0; i < 12; ++i)
    {
        ascii += asciiFacet("0 0 1", "0 0 0", "1 0 0", "0 1 0");
        facets.push_back(facet(float(i)));
    }
    ascii += "endsolid twelve\n";
    ASSERT_TRUE(writeBytes(dir.file("a.stl"), ascii));
    ASSERT_TRUE(writeBytes(dir.file("b.stl"), binaryStl("", 12, facets)));
    for (const char* name : {"a.stl", "b.stl"})
    {
        unsigned vertices = 0, count = 0;
        ASSERT_TRUE(ioStl::readStlInfoFromFile(dir.file(name), vertices, count));
        EXPECT_EQ(count, 12u);
        EXPECT_EQ(vertices, 36u);
    }
    unsigned v = 5, f = 5;
    EXPECT_FALSE(ioStl::readStlInfoFromFile(dir.file("none.stl"), v, f));
    EXPECT_EQ(v, 5u);
}

TEST(ioStl, binaryWriterLayout)
{
    tempFolder dir;
    const std::vector<P> positions = {P(1, 2, 3), P(-4, 5.5f, 6), P(7, 8, -9.25f)};
    const std::vector<unsigned> indices = {0, 1, 2, 2, 1, 0, 1};
    const std::vector<P> normals = {P(0, 0, 1), P(0, 0, -1)};
    ASSERT_TRUE(ioStl::writeStlToFile(dir.file("b.stl"), positions, indices, normals, true, nullptr));
    const std::string expected = binaryStl(
        "", 2,
        {{0, 0, 1, 1, 2, 3, -4, 5.5f, 6, 7, 8, -9.25f}, {0, 0, -1, 7, 8, -9.25f, -4, 5.5f, 6, 1, 2, 3}});
    EXPECT_EQ(readBytes(dir.file("b.stl")), expected);
    EXPECT_EQ(expected.size(), 184u);

    // The flat form gives the same bytes.
    const std::vector<float> corners = {1, 2, 3,      -4, 5.5f, 6, 7, 8, -9.25f,
                                        7, 8, -9.25f, -4, 5.5f, 6, 1, 2, 3};
    const std::vector<float> flatNormals = {0, 0, 1, 0, 0, -1};
    ASSERT_TRUE(ioStl::writeStlToFile(dir.file("c.stl"), corners, flatNormals, true, nullptr));
    EXPECT_EQ(readBytes(dir.file("c.stl")), expected);
}

TEST(ioStl, asciiWriterNumberLayout)
{
    tempFolder dir;
    const std::vector<P> positions = {P(1, 2, 3), P(-1.5f, 0.25f, 1e-7f), P(123456.7f, 0.0f, -0.0f)};
    const std::vector<P> normals = {P(0, 0.6f, -0.8f)};
    ASSERT_TRUE(ioStl::writeStlToFile(dir.file("a.stl"), positions, {0, 1, 2}, normals, false, nullptr));
    std::string expected = "solid\n  facet normal " + printfE13(0) + " " + printfE13(0.6f) + " " +
                           printfE13(-0.8f) + "\n    outer loop\n";
    for (const P& p : positions)
        expected += "      vertex  " + printfE13(p.x) + " " + printfE13(p.y) + " " + printfE13(p.z) + "\n";
    expected += "    endloop\n  endfacet\nendsolid\n";
    EXPECT_EQ(readBytes(dir.file("a.stl")), expected);
    EXPECT_NE(expected.find("  facet normal  0.000000e+00  6.000000e-01 -8.000000e-01\n"), std::string::npos);

    std::vector<P> corners, readNormals;
    ASSERT_TRUE(ioStl::readStlFromFile(dir.file("a.stl"), corners, readNormals, nullptr));
    ASSERT_EQ(corners.size(), 3u);
    EXPECT_FLOAT_EQ(corners[2].x, 123456.7f);
    EXPECT_FLOAT_EQ(readNormals[0].y, 0.6f);
}

TEST(ioStl, refusedWritesLeaveTheTargetAlone)
{
    tempFolder dir;
    const std::string path = dir.file("keep.stl");
    ASSERT_TRUE(writeBytes(path, "old model"));
    const std::vector<P> positions = {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)};
    progressLog progress;
    // Too few normals.
    EXPECT_FALSE(ioStl::writeStlToFile(path, positions, {0, 1, 2, 0, 1, 2}, {P(0, 0, 1)}, true, &progress));
    EXPECT_EQ(progress.values.back(), 100.0f);
    // An index beyond the positions.
    EXPECT_FALSE(ioStl::writeStlToFile(path, positions, {0, 1, 3}, {P(0, 0, 1)}, true, nullptr));
    EXPECT_FALSE(ioStl::writeStlToFile(path, std::vector<float>(9, 1.0f), std::vector<float>(2, 0.0f), false,
                                       nullptr));
    EXPECT_EQ(readBytes(path), "old model");
    // No folder to write into.
    EXPECT_FALSE(
        ioStl::writeStlToFile(dir.file("no/x.stl"), positions, {0, 1, 2}, {P(0, 0, 1)}, true, nullptr));
    // No triangles and no normals is a valid empty file.
    ASSERT_TRUE(ioStl::writeStlToFile(path, positions, {}, {}, true, nullptr));
    EXPECT_EQ(readBytes(path), binaryStl("", 0, {}));
}

TEST(ioStl, piecesMakeTheSameFile)
{
    tempFolder dir;
    const std::vector<P> positions = {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0), P(0, 0, 1)};
    const std::vector<P> normals = {P(0, 0, 1), P(1, 0, 0)};
    ASSERT_TRUE(
        ioStl::writeStlToFile(dir.file("whole.stl"), positions, {0, 1, 2, 0, 2, 3}, normals, true, nullptr));

    std::FILE* f = ioStl::writeStlHeaderToFile(dir.file("pieces.stl"), 2);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(ioStl::addDataToFile(f, positions, {0, 1, 2}, {normals[0]}, nullptr));
    EXPECT_TRUE(ioStl::addDataToFile(f, positions, {0, 2, 3}, {normals[1]}, nullptr));
    EXPECT_FALSE(std::filesystem::exists(dir.file("pieces.stl")));
    EXPECT_TRUE(ioStl::closeFile(f));
    EXPECT_EQ(readBytes(dir.file("pieces.stl")), readBytes(dir.file("whole.stl")));

    // A header count that the pieces do not fill leaves the target as it was.
    ASSERT_TRUE(writeBytes(dir.file("short.stl"), "old"));
    f = ioStl::writeStlHeaderToFile(dir.file("short.stl"), 3);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(ioStl::addDataToFile(f, positions, {0, 1, 2}, {normals[0]}, nullptr));
    EXPECT_FALSE(ioStl::addDataToFile(f, positions, {0, 1, 9}, {normals[0]}, nullptr));
    EXPECT_FALSE(ioStl::closeFile(f));
    EXPECT_EQ(readBytes(dir.file("short.stl")), "old");
    EXPECT_EQ(ioStl::writeStlHeaderToFile(dir.file("no/x.stl"), 1), nullptr);
}

TEST(ioStl, progressSteps)
{
    tempFolder dir;
    std::vector<float> corners(9 * 12000, 0.5f), normals(3 * 12000, 0.0f);
    progressLog writing;
    ASSERT_TRUE(ioStl::writeStlToFile(dir.file("p.stl"), corners, normals, true, &writing));
    // 100 x 5000 / 12000 = 41, 100 x 10000 / 12000 = 83; index 0 gives 1, already held.
    EXPECT_EQ(writing.values, (std::vector<float>{1, 41, 83, 100}));
    progressLog reading;
    std::vector<float> c, n;
    ASSERT_TRUE(ioStl::readStlFromFile(dir.file("p.stl"), c, n, &reading));
    EXPECT_EQ(reading.values, (std::vector<float>{1, 41, 83, 100}));
    progressLog missing;
    EXPECT_FALSE(ioStl::readStlFromFile(dir.file("none.stl"), c, n, &missing));
    EXPECT_TRUE(missing.values.empty());
}
