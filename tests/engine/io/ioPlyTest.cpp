#include "engine/io/ioPly.h"

#include "tests/engine/io/byteImage.h"
#include "tests/engine/io/progressLog.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using RIR::CORE::color;
using RIR::IO::PLY::ioPly;
using RIR::MATH::point2;
using RIR::MATH::point3;
using roveze_test::byteImage;
using roveze_test::progressLog;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

namespace
{

using P = point3<float>;
using T = point2<float>;

struct plyData
{
    std::vector<P> positions, normals;
    std::vector<color> colors;
    std::vector<T> texture;
    std::vector<unsigned> indices;
    std::string textureFile;

    bool read(const std::string& path, RIR::SYSTEM::callBack* progress = nullptr)
    {
        return ioPly::readPlyFromFile(path, positions, normals, colors, texture, indices, textureFile,
                                      progress);
    }
};

const char* const HEADER_XYZ = "property float x\nproperty float y\nproperty float z\n";

} // namespace

TEST(ioPly, asciiWriterDialect)
{
    tempFolder dir;
    const std::vector<P> positions = {P(0.123456789f, 1, -2.5f), P(1e-5f, 1234567, 0)};
    const std::vector<P> normals = {P(0, 0, 1), P(0, 1, 0)};
    const std::vector<color> colors = {color(255, 0, 10, 128), color(1, 2, 3, 4)};
    const std::vector<T> texture = {T(0.5f, 0.25f), T(1, 0)};
    const std::vector<unsigned> indices = {0, 1, 1, 1, 0, 0, 1};
    ASSERT_TRUE(ioPly::writePlyToFile(dir.file("a.ply"), positions, normals, colors, texture, indices, false,
                                      nullptr));
    const std::string expected =
        std::string("ply\nformat ascii 1.0\nelement vertex 2\n") + HEADER_XYZ +
        "property float nx\nproperty float ny\nproperty float nz\n"
        "property float texture_u\nproperty float texture_v\n"
        "property uchar red\nproperty uchar green\nproperty uchar blue\nproperty uchar alpha\n"
        "element face 2\nproperty list uchar int vertex_indices\nend_header\n"
        "0.123457 1 -2.5 0 0 1 0.5 0.25 255 0 10 128 \n"
        "1e-05 1.23457e+06 0 0 1 0 1 0 1 2 3 4 \n"
        "3 0 1 1 \n"
        "3 1 0 0 \n";
    EXPECT_EQ(readBytes(dir.file("a.ply")), expected);

    plyData back;
    ASSERT_TRUE(back.read(dir.file("a.ply")));
    EXPECT_EQ(back.positions[0].x, 0.123457f);
    EXPECT_EQ(back.normals.size(), 2u);
    EXPECT_EQ(back.colors[0], color(255, 0, 10, 128));
    // No texture file named, so no texture coordinates.
    EXPECT_TRUE(back.texture.empty());
    EXPECT_EQ(back.indices, (std::vector<unsigned>{0, 1, 1, 1, 0, 0}));
}

TEST(ioPly, bigEndianWriterBytes)
{
    tempFolder dir;
    const std::vector<P> positions = {P(1.5f, -2, 0.1f)};
    const std::vector<color> colors = {color(9, 8, 7, 6)};
    ASSERT_TRUE(
        ioPly::writePlyToFile(dir.file("b.ply"), positions, {}, colors, {}, {0, 0, 0}, true, nullptr));
    byteImage b;
    b.raw(std::string("ply\nformat binary_big_endian 1.0\nelement vertex 1\n") + HEADER_XYZ +
          "property uchar red\nproperty uchar green\nproperty uchar blue\nproperty uchar alpha\n"
          "element face 1\nproperty list uchar int vertex_indices\nend_header\n");
    b.f32be(1.5f).f32be(-2).f32be(0.1f).u8(9).u8(8).u8(7).u8(6);
    b.u8(3).u32be(0).u32be(0).u32be(0);
    EXPECT_EQ(readBytes(dir.file("b.ply")), b.bytes);

    plyData back;
    ASSERT_TRUE(back.read(dir.file("b.ply")));
    ASSERT_EQ(back.positions.size(), 1u);
    EXPECT_EQ(back.positions[0], positions[0]);
    EXPECT_EQ(back.colors, colors);
}

TEST(ioPly, emptyMeshAndFlatForm)
{
    tempFolder dir;
    ASSERT_TRUE(ioPly::writePlyToFile(dir.file("e.ply"), std::vector<P>(), {}, {}, {}, {}, false, nullptr));
    EXPECT_EQ(readBytes(dir.file("e.ply")),
              std::string("ply\nformat ascii 1.0\nelement vertex 0\n") + HEADER_XYZ +
                  "element face 0\nproperty list uchar int vertex_indices\nend_header\n");
    const std::vector<float> flat = {1, 2, 3, 4, 5, 6, 7};
    const std::vector<unsigned char> rgba = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(ioPly::writePlyToFile(dir.file("f.ply"), flat, {}, rgba, {}, {1, 0, 1}, true, nullptr));
    std::vector<float> positions, normals, texture;
    std::vector<unsigned char> colors;
    std::vector<unsigned> indices;
    std::string name;
    ASSERT_TRUE(ioPly::readPlyFromFile(dir.file("f.ply"), positions, normals, colors, texture, indices, name,
                                       nullptr));
    EXPECT_EQ(positions, (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(colors, rgba);
    EXPECT_EQ(indices, (std::vector<unsigned>{1, 0, 1}));
}

TEST(ioPly, readsTheDialectsOfOtherWriters)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::vector<P> positions;
        std::vector<unsigned> indices;
        size_t colors;
    };
    byteImage le;
    le.raw("ply\nformat binary_little_endian 1.0\ncomment made elsewhere\nelement vertex 2\n"
           "property float32 x\nproperty float32 y\nproperty float32 z\nproperty int16 extra\n"
           "element face 1\nproperty list uint8 uint32 vertex_indices\nend_header\n");
    le.f32le(1).f32le(2).f32le(3).u16le(7).f32le(4).f32le(5).f32le(6).u16le(8);
    le.u8(3).u32le(1).u32le(0).u32le(1);
    byteImage be;
    be.raw("ply\nformat binary_big_endian 1.0\nelement material 2\nproperty list uchar uchar name\nproperty "
           "float shine\n"
           "element vertex 1\nproperty double x\nproperty double y\nproperty double z\n"
           "property uchar red\nproperty uchar green\nproperty uchar blue\nproperty uchar alpha\n"
           "element face 1\nproperty float from_voxel_x\nproperty list ushort short "
           "vertex_indices\nend_header\n");
    be.u8(2).u8('a').u8('b').f32be(0.5f).u8(0).f32be(1.0f);
    be.f64be(0.1).f64be(-1).f64be(1e300).u8(1).u8(2).u8(3).u8(4);
    be.f32be(9).u8(0).u8(3).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
    const Case cases[] = {
        {"ASCII with comments, obj_info, stray lines, tabs and CR LF",
         "ply\r\nformat ascii 1.0\r\ncomment\tby hand\r\nobj_info x\r\nsomething else\r\nelement vertex 3\r\n"
         "property float x\r\nproperty float y\r\nproperty float z\r\n\r\nelement face 1\r\n"
         "property list uchar int vertex_indices\r\nend_header\r\n"
         "1 2 3\r\n4\t5 6 ignored values\r\n-7e0 8.5 +9\r\n3 0 1 2\r\n",
         {P(1, 2, 3), P(4, 5, 6), P(-7, 8.5f, 9)},
         {0, 1, 2},
         0},
        {"sized type names, little-endian, a property read past",
         le.bytes,
         {P(1, 2, 3), P(4, 5, 6)},
         {1, 0, 1},
         0},
        {"big-endian doubles, an element before the vertices, other list types",
         be.bytes,
         {P(0.1f, -1, std::numeric_limits<float>::infinity())},
         {0, 0, 0},
         1},
        {"an integer property given as 2.7 reads 2",
         std::string("ply\nformat ascii 1.0\nelement vertex 3\n") + HEADER_XYZ +
             "element face 1\nproperty list int uint vertex_indices\nend_header\n0 0 0\n1 1 1\n2 2 2\n3.9 "
             "2.7 0 1\n",
         {P(0, 0, 0), P(1, 1, 1), P(2, 2, 2)},
         {2, 0, 1},
         0},
        {"a point cloud without faces",
         std::string("ply\nformat ascii 1.0\nelement vertex 1\n") + HEADER_XYZ + "end_header\n5 5 5\n",
         {P(5, 5, 5)},
         {},
         0},
        {"a face element with no records",
         std::string("ply\nformat ascii 1.0\nelement vertex 1\n") + HEADER_XYZ +
             "element face 0\nproperty list uchar int vertex_indices\nend_header\n5 5 5\n",
         {P(5, 5, 5)},
         {},
         0},
        {"the vertex_index name of other writers",
         std::string("ply\nformat ascii 1.0\nelement vertex 3\n") + HEADER_XYZ +
             "element face 1\nproperty list uchar int vertex_index\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 2 1 "
             "0\n",
         {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)},
         {2, 1, 0},
         0},
    };
    tempFolder dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeBytes(dir.file("d.ply"), c.bytes));
        plyData d;
        d.positions.push_back(P(9, 9, 9));
        ASSERT_TRUE(d.read(dir.file("d.ply")));
        EXPECT_EQ(d.positions, c.positions);
        EXPECT_EQ(d.indices, c.indices);
        EXPECT_EQ(d.colors.size(), c.colors);
        EXPECT_TRUE(d.normals.empty());
    }
}

TEST(ioPly, refusesBrokenFiles)
{
    const std::string vertexHeader = std::string("element vertex 3\n") + HEADER_XYZ;
    const std::string faceHeader = "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
    const std::string ascii = "ply\nformat ascii 1.0\n" + vertexHeader + faceHeader;
    const std::string points = "0 0 0\n1 0 0\n0 1 0\n";
    byteImage binary;
    binary.raw("ply\nformat binary_big_endian 1.0\n" + vertexHeader + faceHeader);
    for (int i = 0; i < 9; ++i)
        binary.f32be(float(i));
    binary.u8(3).u32be(0).u32be(1).u32be(2);
    struct Case
    {
        const char* what;
        std::string bytes;
        bool progressEndsAt100;
    };
    const Case cases[] = {
        {"a quad", ascii + points + "4 0 1 2 0\n", false},
        {"a binary file cut inside the last face", binary.bytes.substr(0, binary.bytes.size() - 2), true},
        {"a binary file cut inside the vertices", binary.bytes.substr(0, binary.bytes.size() - 20), true},
        {"an ASCII file cut before its face", ascii + points, false},
        {"an ASCII record with too few values", ascii + "0 0 0\n1 0\n0 1 0\n3 0 1 2\n", false},
        {"an index beyond the vertices", ascii + points + "3 0 1 3\n", false},
        {"a negative index", ascii + points + "3 0 -1 2\n", false},
        {"a format line with a fourth word",
         "ply\nformat ascii 1.0 extra\n" + vertexHeader + faceHeader + points, false},
        {"an unknown format", "ply\nformat binary 1.0\n" + vertexHeader + faceHeader + points, false},
        {"no format line", "ply\n" + vertexHeader + faceHeader + points, false},
        {"no ply word", "plyx\nformat ascii 1.0\n" + vertexHeader + faceHeader + points, false},
        {"a property before any element", "ply\nformat ascii 1.0\nproperty float x\n" + vertexHeader, false},
        {"an element without a count", "ply\nformat ascii 1.0\nelement vertex\n" + std::string(HEADER_XYZ),
         false},
        {"a negative count", "ply\nformat ascii 1.0\nelement vertex -3\n" + std::string(HEADER_XYZ), false},
        {"a type outside the table", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float128 x\n", false},
        {"no positions", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float nx\nend_header\n1\n",
         false},
        {"a hostile record count",
         "ply\nformat binary_little_endian 1.0\nelement vertex 4000000000\n" + std::string(HEADER_XYZ) +
             "end_header\n" + std::string(24, '\0'),
         true},
        {"an empty file", "", false},
    };
    tempFolder dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeBytes(dir.file("bad.ply"), c.bytes));
        plyData d;
        progressLog progress;
        EXPECT_FALSE(d.read(dir.file("bad.ply"), &progress));
        EXPECT_EQ(!progress.values.empty() && progress.values.back() == 100.0f, c.progressEndsAt100);
    }
    plyData d;
    EXPECT_FALSE(d.read(dir.file("none.ply")));
}

TEST(ioPly, binaryRecordsAreReadWholeOrUpToWhereTheyStop)
{
    const std::string faceHeader = "element face 3\nproperty uchar flags\nproperty list uchar uint vertex_indices\n"
                                   "property short tag\nend_header\n";
    const auto file = [&](const std::string& vertexHeader, const std::function<void(byteImage&, int)>& vertex,
                          unsigned secondFaceCorners)
    {
        byteImage b;
        b.raw("ply\nformat binary_little_endian 1.0\nelement vertex 3\n" + vertexHeader + faceHeader);
        for (int i = 0; i < 3; ++i)
            vertex(b, i);
        for (unsigned f = 0; f < 3; ++f)
        {
            const unsigned corners = f == 1 ? secondFaceCorners : 3;
            b.u8(7).u8(corners);
            for (unsigned k = 0; k < corners; ++k)
                b.u32le((f + k) % 3);
            b.u16le(0xFFFF);
        }
        return b.bytes;
    };
    const auto floats = [](byteImage& b, int i) { b.f32le(float(i)).f32le(0.5f).f32le(-float(i)); };
    const std::string xyz = HEADER_XYZ;
    const std::string whole = file(xyz, floats, 3);
    const size_t faceBytes = 1 + 1 + 12 + 2, bodyStart = whole.size() - 36 - 3 * faceBytes;
    struct Case
    {
        const char* what;
        std::string bytes;
        bool ok;
        size_t positions, indices;
    };
    const Case cases[] = {
        {"whole records", whole, true, 3, 9},
        {"a quad among the faces", file(xyz, floats, 4), false, 3, 3},
        {"cut inside the second vertex", whole.substr(0, bodyStart + 12 + 5), false, 1, 0},
        {"cut inside the last face", whole.substr(0, whole.size() - 3), false, 3, 6},
        {"a list among the vertex values",
         file(xyz + "property list uchar float weights\n",
              [](byteImage& b, int i)
              {
                  b.f32le(float(i)).f32le(0.5f).f32le(-float(i)).u8(i);
                  for (int k = 0; k < i; ++k)
                      b.f32le(1);
              },
              3),
         true, 3, 9},
        {"integer and double positions",
         file("property char x\nproperty ushort y\nproperty double z\n",
              [](byteImage& b, int i) { b.u8(unsigned(-i) & 0xFF).u16le(1).f64le(double(i) + 0.25); }, 3),
         true, 3, 9},
    };
    tempFolder dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeBytes(dir.file("b.ply"), c.bytes));
        plyData d;
        EXPECT_EQ(d.read(dir.file("b.ply")), c.ok);
        ASSERT_EQ(d.positions.size(), c.positions);
        ASSERT_EQ(d.indices.size(), c.indices);
        for (size_t i = 0; i < c.positions && (c.bytes == whole || !c.ok); ++i)
        {
            EXPECT_EQ(d.positions[i], P(float(i), 0.5f, -float(i)));
        }
        const std::vector<unsigned> ids = {0, 1, 2, 1, 2, 0, 2, 0, 1};
        EXPECT_EQ(d.indices, std::vector<unsigned>(ids.begin(), ids.begin() + long(c.indices)));
    }
    ASSERT_TRUE(writeBytes(dir.file("b.ply"), cases[5].bytes));
    plyData d;
    ASSERT_TRUE(d.read(dir.file("b.ply")));
    EXPECT_EQ(d.positions, (std::vector<P>{P(0, 1, 0.25f), P(-1, 1, 1.25f), P(-2, 1, 2.25f)}));
}

TEST(ioPly, colourAndTextureRules)
{
    tempFolder dir;
    ASSERT_TRUE(writeBytes(dir.file("skin.png"), "image"));
    const std::string rgb =
        std::string("ply\nformat ascii 1.0\nelement vertex 1\n") + HEADER_XYZ +
        "property uchar red\nproperty uchar green\nproperty uchar blue\nend_header\n0 0 0 1 2 3\n";
    const std::string floats =
        std::string("ply\nformat ascii 1.0\nelement vertex 1\n") + HEADER_XYZ +
        "property float red\nproperty float green\nproperty float blue\nproperty float alpha\n"
        "end_header\n0 0 0 0.8 1.9 -1.5 257\n";
    const auto textured = [&](const std::string& comment)
    {
        return "ply\nformat ascii 1.0\n" + comment + "element vertex 1\n" + HEADER_XYZ +
               "property float texture_u\nproperty float texture_v\nend_header\n0 0 0 0.25 0.75\n";
    };
    ASSERT_TRUE(writeBytes(dir.file("rgb.ply"), rgb));
    ASSERT_TRUE(writeBytes(dir.file("floats.ply"), floats));
    ASSERT_TRUE(writeBytes(dir.file("untextured.ply"), textured("")));
    ASSERT_TRUE(
        writeBytes(dir.file("found.ply"), textured("comment texture_file " + dir.file("skin.png") + "\n")));
    ASSERT_TRUE(
        writeBytes(dir.file("missing.ply"), textured("comment texture_file " + dir.file("no.png") + "\n")));

    plyData d;
    ASSERT_TRUE(d.read(dir.file("rgb.ply")));
    EXPECT_TRUE(d.colors.empty());
    ASSERT_TRUE(d.read(dir.file("floats.ply")));
    // Truncated toward zero, the low 8 bits kept.
    EXPECT_EQ(d.colors, (std::vector<color>{color(0, 1, 255, 1)}));

    struct Case
    {
        const char* file;
        size_t texture;
        std::string name;
        bool unavailable;
    };
    const Case cases[] = {{"untextured.ply", 0, "", false},
                          {"found.ply", 1, dir.file("skin.png"), false},
                          {"missing.ply", 0, "", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(d.read(dir.file(c.file)));
        EXPECT_EQ(d.texture.size(), c.texture);
        EXPECT_EQ(d.textureFile, c.name);
        unsigned positions = 0, indices = 7;
        bool normals = true, colors = true, texture = false, unavailable = false;
        ASSERT_TRUE(ioPly::readPlyInfoFromFile(dir.file(c.file), positions, indices, normals, colors, texture,
                                               unavailable));
        EXPECT_EQ(positions, 3u);
        EXPECT_EQ(indices, 0u);
        EXPECT_FALSE(normals);
        EXPECT_FALSE(colors);
        EXPECT_TRUE(texture);
        EXPECT_EQ(unavailable, c.unavailable);
    }
    EXPECT_EQ(d.texture[0].y, 0.75f);
}

TEST(ioPly, refusedWritesLeaveTheTargetAlone)
{
    tempFolder dir;
    const std::string path = dir.file("keep.ply");
    ASSERT_TRUE(writeBytes(path, "old"));
    const std::vector<P> two = {P(0, 0, 0), P(1, 1, 1)};
    EXPECT_FALSE(ioPly::writePlyToFile(path, two, {P(0, 0, 1)}, {}, {}, {}, false, nullptr));
    EXPECT_FALSE(ioPly::writePlyToFile(path, two, {}, {color()}, {}, {}, true, nullptr));
    EXPECT_FALSE(ioPly::writePlyToFile(path, two, {}, {}, {}, {0, 1, 2}, true, nullptr));
    EXPECT_FALSE(ioPly::writePlyToFile(path, std::vector<float>(6, 0.0f), std::vector<float>(5, 0.0f), {}, {},
                                       {}, false, nullptr));
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_FALSE(ioPly::writePlyToFile(dir.file("no/x.ply"), two, {}, {}, {}, {}, false, nullptr));
}

TEST(ioPly, progressSteps)
{
    tempFolder dir;
    std::vector<P> positions(10000, P(1, 2, 3));
    std::vector<unsigned> indices(3 * 15000, 0);
    progressLog writing;
    ASSERT_TRUE(ioPly::writePlyToFile(dir.file("p.ply"), positions, {}, {}, {}, indices, true, &writing));
    // Vertices: 0 -> 1, 5000 -> 25; faces: 0 -> 50, 5000 -> 66, 10000 -> 83; then 100.
    EXPECT_EQ(writing.values, (std::vector<float>{0, 1, 25, 50, 66, 83, 100}));
    progressLog reading;
    plyData d;
    ASSERT_TRUE(d.read(dir.file("p.ply"), &reading));
    EXPECT_EQ(reading.values, (std::vector<float>{1, 25, 50, 66, 83, 100}));
    EXPECT_EQ(d.indices.size(), indices.size());
}
