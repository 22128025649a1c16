#include "app/documents/orthoIpadFile.h"

#include "engine/io/byteOrder.h"
#include "engine/mesh/editMesh.h"
#include "tests/engine/io/byteImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using roveze_test::byteImage;
using M4 = orthoIpadFile::M4;
using P3 = orthoIpadFile::P3;
using Bytes = std::vector<char>;

namespace
{

Bytes bytesOf(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

bool sameBits(const P3& a, const P3& b)
{
    return std::memcmp(&a.x, &b.x, sizeof(float)) == 0 && std::memcmp(&a.y, &b.y, sizeof(float)) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof(float)) == 0;
}

bool sameBits(const std::vector<P3>& a, const std::vector<P3>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!sameBits(a[k], b[k]))
            return false;
    return true;
}

// A strip of n vertices with full-mantissa coordinates and n - 2 triangles.
orthoIpadFile::model strip(unsigned n, float base)
{
    orthoIpadFile::model m;
    for (unsigned i = 0; i < n; ++i)
        m.positions.emplace_back(base + 0.1f * float(i), -12.345678f / float(i + 1), 3.0e-3f * float(i * i));
    for (unsigned i = 2; i < n; ++i)
        m.triangles.push_back({i - 2, i - 1, i});
    return m;
}

// A case of 1234 bytes: two strips, texts with a ü and an empty one, two transforms.
orthoIpadFile::record sampleCase()
{
    orthoIpadFile::record r;
    r.models[0] = strip(24, 10.0f);
    r.models[1] = strip(20, -30.0f);
    const wchar_t* texts[orthoIpadFile::TEXT_COUNT] = {L"D-0042", L"Studio", L"Rossi Anna", L"Jürgen Müller",
                                                       L"",       L"Köln",   L"Deutschland"};
    for (unsigned k = 0; k < orthoIpadFile::TEXT_COUNT; ++k)
        r.texts[k] = texts[k];
    r.openMouthTransforms[0].setRotateDeg(12.5f, 1.0f, 0.2f, 0.0f);
    r.openMouthTransforms[1].setTranslate(0.0f, -4.25f, 1.5f);
    return r;
}

void expectSameCase(const orthoIpadFile::record& a, const orthoIpadFile::record& b)
{
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        EXPECT_TRUE(sameBits(a.models[arch].positions, b.models[arch].positions)) << "arch " << arch;
        EXPECT_EQ(a.models[arch].triangles, b.models[arch].triangles) << "arch " << arch;
        EXPECT_EQ(a.openMouthTransforms[arch], b.openMouthTransforms[arch]) << "arch " << arch;
    }
    for (unsigned k = 0; k < orthoIpadFile::TEXT_COUNT; ++k)
        EXPECT_EQ(a.texts[k], b.texts[k]) << "text " << k;
}

// Where the parts of a written case start.
struct layout
{
    std::size_t lowerModel, firstText, lastText, transforms;

    explicit layout(const orthoIpadFile::record& r, std::size_t fileSize)
    {
        const orthoIpadFile::model& upper = r.models[0];
        const orthoIpadFile::model& lower = r.models[1];
        lowerModel = 4 + 8 + 12 * (upper.positions.size() + upper.triangles.size());
        firstText = lowerModel + 8 + 12 * (lower.positions.size() + lower.triangles.size());
        lastText = firstText;
        for (unsigned k = 0; k + 1 < orthoIpadFile::TEXT_COUNT; ++k)
            lastText += 4 + r.texts[k].size();
        transforms = fileSize - 128;
    }
};

void patch32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    RIR::IO::storeU32LE(reinterpret_cast<unsigned char*>(bytes.data() + at), value);
}

} // namespace

TEST(orthoIpadFile, theTransformAndItsInverseMultiplyToTheIdentityExactly)
{
    const M4& forward = orthoIpadFile::positionTransform();
    const M4& inverse = orthoIpadFile::inversePositionTransform();
    EXPECT_EQ(forward * inverse, M4::IDENTITY());
    EXPECT_EQ(inverse * forward, M4::IDENTITY());
    EXPECT_EQ(forward.getInverse(), inverse);
    // Not orthogonal: the file's models are distorted, not only turned.
    EXPECT_NE(forward * forward.getTranspose(), M4::IDENTITY());
    // File x = 4 z, y = 2 x, z = 8 y.
    EXPECT_TRUE(sameBits(orthoIpadFile::toFilePosition(P3(1.0f, 2.0f, 3.0f)), P3(12.0f, 2.0f, 16.0f)));
}

TEST(orthoIpadFile, positionsComeBackBitForBit)
{
    const P3 positions[] = {
        P3(0.1f, -0.2f, 0.3f),
        P3(12.345678f, -98.76543f, 0.0078125f),
        P3(1.0e-30f, 3.0e30f, -7.0e-20f),
        P3(1.0e-42f, -1.0e-45f, 1.0f),
        P3(0.0f, 0.0f, 0.0f),
        P3(-4.0e37f, 1.1754944e-38f, 5.5f),
    };
    RIR::MESH::editMesh mesh;
    for (const P3& p : positions)
    {
        SCOPED_TRACE(testing::Message() << p.x << " " << p.y << " " << p.z);
        EXPECT_TRUE(sameBits(orthoIpadFile::fromFilePosition(orthoIpadFile::toFilePosition(p)), p));
        mesh.addVertex(p);
    }
    // A mesh moved by the two matrices comes back the same way.
    mesh.transform(orthoIpadFile::positionTransform());
    EXPECT_TRUE(sameBits(mesh.vPos(1), orthoIpadFile::toFilePosition(positions[1])));
    mesh.transform(orthoIpadFile::inversePositionTransform());
    for (unsigned v = 0; v < mesh.vn(); ++v)
        EXPECT_TRUE(sameBits(mesh.vPos(v), positions[v])) << "vertex " << v;
}

TEST(orthoIpadFile, aCaseIsWrittenInTheDocumentedLayout)
{
    orthoIpadFile::record r;
    r.models[0].positions = {P3(1.0f, 2.0f, 3.0f), P3(0.5f, -1.0f, 0.25f), P3(0.0f, 0.0f, 1.0f)};
    r.models[0].triangles = {{0, 2, 1}};
    r.texts[3] = L"Gü";
    r.openMouthTransforms[1].setTranslate(1.0f, 2.0f, 3.0f);

    byteImage expected;
    expected.u32le(1269907);
    expected.u32le(3).u32le(1);
    expected.f32le(12.0f).f32le(2.0f).f32le(16.0f);
    expected.f32le(1.0f).f32le(1.0f).f32le(-8.0f);
    expected.f32le(4.0f).f32le(0.0f).f32le(0.0f);
    expected.u32le(0).u32le(2).u32le(1);
    expected.u32le(0).u32le(0);
    expected.u32le(0).u32le(0).u32le(0);
    expected.u32le(2).u8('G').u8(252);
    expected.u32le(0).u32le(0).u32le(0);
    for (const M4& m : r.openMouthTransforms)
        for (unsigned k = 0; k < 16; ++k)
            expected.f32le(m.getArray()[k]);

    Bytes written;
    ASSERT_TRUE(orthoIpadFile::writeTabletFile(r, written));
    EXPECT_EQ(written, bytesOf(expected.bytes));
}

TEST(orthoIpadFile, textsKeepTheLowByteOfEachCodeUnit)
{
    struct Case
    {
        const wchar_t* text;
        std::string record;
        const wchar_t* readBack;
    };
    const Case cases[] = {
        {L"", byteImage().u32le(0).bytes, L""},
        {L"Müller", byteImage().u32le(6).raw("M").u8(252).raw("ller").bytes, L"M\u00FCller"},
        {L"\u00E9\u00FF", byteImage().u32le(2).u8(0xE9).u8(0xFF).bytes, L"\u00E9\u00FF"},
        // Outside 0 to 255 only the low byte survives, as the format has room for no more.
        {L"\u0141", byteImage().u32le(1).u8(0x41).bytes, L"A"},
        // A character above U+FFFF is two code units, D83D DE00.
        {L"\U0001F600", byteImage().u32le(2).u8(0x3D).u8(0x00).bytes, L"=\u0000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.record.size() << " bytes");
        Bytes bytes = {'x'};
        ASSERT_TRUE(orthoIpadFile::appendTextRecord(bytes, c.text));
        EXPECT_EQ(bytes, bytesOf("x" + c.record));
        std::size_t offset = 1;
        std::wstring text = L"old";
        ASSERT_TRUE(orthoIpadFile::readTextRecord(bytes, offset, text));
        EXPECT_EQ(text, std::wstring(c.readBack, c.readBack + (c.record.size() - 4)));
        EXPECT_EQ(offset, bytes.size());
    }
}

TEST(orthoIpadFile, aWrittenCaseReadsBackExactly)
{
    const orthoIpadFile::record original = sampleCase();
    Bytes bytes;
    ASSERT_TRUE(orthoIpadFile::writeTabletFile(original, bytes));
    ASSERT_GE(bytes.size(), orthoIpadFile::MIN_FILE_SIZE);
    orthoIpadFile::record read;
    ASSERT_TRUE(orthoIpadFile::readTabletFile(bytes, read));
    expectSameCase(read, original);
    EXPECT_EQ(read.texts[3], L"J\u00FCrgen M\u00FCller");
}

TEST(orthoIpadFile, aFileOf1023BytesIsRefusedAndOneOf1024Read)
{
    orthoIpadFile::record r;
    r.models[0] = strip(12, 1.0f);
    Bytes bytes;
    ASSERT_TRUE(orthoIpadFile::writeTabletFile(r, bytes));
    ASSERT_LT(bytes.size(), 1023u);
    const std::size_t room = 1023 - bytes.size();
    for (std::size_t size : {1023u, 1024u})
    {
        SCOPED_TRACE(size);
        r.texts[6].assign(room + (size - 1023), L'k');
        ASSERT_TRUE(orthoIpadFile::writeTabletFile(r, bytes));
        ASSERT_EQ(bytes.size(), size);
        orthoIpadFile::record read;
        read.texts[0] = L"kept";
        EXPECT_EQ(orthoIpadFile::readTabletFile(bytes, read), size == 1024);
        if (size == 1024)
            expectSameCase(read, r);
        else
            EXPECT_EQ(read.texts[0], L"kept");
    }
}

TEST(orthoIpadFile, hostileFilesAreRefusedAndLeaveTheCaseUntouched)
{
    const orthoIpadFile::record original = sampleCase();
    Bytes valid;
    ASSERT_TRUE(orthoIpadFile::writeTabletFile(original, valid));
    const layout at(original, valid.size());
    const std::size_t upperFaces = 4 + 8 + 12 * original.models[0].positions.size();
    const std::size_t lowerFaces = at.lowerModel + 8 + 12 * original.models[1].positions.size();
    struct Case
    {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        std::size_t cut; // bytes cut from the end
    };
    const Case cases[] = {
        {"a wrong magic", 0, 1269906, 0},
        {"a negative vertex count", 4, 0xFFFFFFFFu, 0},
        {"a huge vertex count", 4, 0x7FFFFFFFu, 0},
        {"a vertex count past the end", at.lowerModel, std::uint32_t(valid.size() / 12), 0},
        {"a negative face count", 8, 0x80000000u, 0},
        {"faces that pass the end", at.lowerModel + 4, std::uint32_t(valid.size() / 12), 0},
        {"a vertex index equal to V", upperFaces + 4, std::uint32_t(original.models[0].positions.size()), 0},
        {"a vertex index far beyond V", lowerFaces, 0xFFFFFFFFu, 0},
        {"a negative text length", at.firstText, 0xFFFFFFFEu, 0},
        {"a text past the end", at.lastText, std::uint32_t(valid.size() - at.lastText - 4 + 1), 0},
        {"a truncated transform", 0, 1269907, 1},
        {"no lower transform", 0, 1269907, 64},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes hostile = valid;
        patch32(hostile, c.at, c.value);
        hostile.resize(hostile.size() - c.cut);
        ASSERT_NE(hostile, valid) << "the case must change the file";
        // An exact copy, so a read past the end leaves the allocation.
        const Bytes exact(hostile.begin(), hostile.end());
        orthoIpadFile::record out;
        out.texts[0] = L"kept";
        out.models[1].positions = {P3(7.0f, 7.0f, 7.0f)};
        EXPECT_FALSE(orthoIpadFile::readTabletFile(exact, out));
        EXPECT_EQ(out.texts[0], L"kept");
        ASSERT_EQ(out.models[1].positions.size(), 1u);
        EXPECT_EQ(out.models[1].positions[0].x, 7.0f);
        EXPECT_TRUE(out.models[0].positions.empty());
        EXPECT_TRUE(out.models[0].triangles.empty());
    }
}

TEST(orthoIpadFile, aRefusedPartLeavesItsOffsetAndOutputs)
{
    const Bytes block =
        bytesOf(byteImage().u32le(1).u32le(1).f32le(0).f32le(0).f32le(0).u32le(0).u32le(0).u32le(1).bytes);
    std::size_t offset = 0;
    std::vector<P3> positions = {P3(1.0f, 1.0f, 1.0f)};
    std::vector<orthoIpadFile::triangle> triangles;
    EXPECT_FALSE(orthoIpadFile::readModelBlock(block, offset, positions, triangles));
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(positions.size(), 1u);
    EXPECT_TRUE(triangles.empty());

    const Bytes text = bytesOf(byteImage().u32le(3).raw("ab").bytes);
    std::wstring out = L"kept";
    for (std::size_t start : {0u, 99u})
    {
        offset = start;
        EXPECT_FALSE(orthoIpadFile::readTextRecord(text, offset, out));
        EXPECT_EQ(offset, start);
        EXPECT_EQ(out, L"kept");
    }

    M4 m;
    offset = 0;
    EXPECT_FALSE(orthoIpadFile::readTransform(Bytes(63, 0), offset, m));
    EXPECT_EQ(m, M4::IDENTITY());
    EXPECT_EQ(offset, 0u);
}

TEST(orthoIpadFile, aModelNamingAMissingVertexIsNotWritten)
{
    orthoIpadFile::record r = sampleCase();
    r.models[1].triangles.back()[2] = unsigned(r.models[1].positions.size());
    Bytes bytes = {'o', 'l', 'd'};
    EXPECT_FALSE(orthoIpadFile::writeTabletFile(r, bytes));
    EXPECT_EQ(bytes, bytesOf("old"));
    EXPECT_FALSE(orthoIpadFile::appendModelBlock(bytes, r.models[1].positions, r.models[1].triangles));
    EXPECT_EQ(bytes, bytesOf("old"));
}

// Flipped bits, overwritten counts and cut files from one fixed seed: the reader answers each without
// reading outside the bytes (the sanitizer build stops at any read past the exact copy), and what it
// accepts is a sound case.
TEST(orthoIpadFile, damagedFilesAreAnsweredWithoutReadingOutside)
{
    const orthoIpadFile::record original = sampleCase();
    Bytes valid;
    ASSERT_TRUE(orthoIpadFile::writeTabletFile(original, valid));
    const layout at(original, valid.size());
    const std::size_t counts[] = {4, 8, at.lowerModel, at.lowerModel + 4, at.firstText, at.lastText};
    const std::uint32_t edges[] = {0u,          1u,          0x7FFFFFFFu,
                                   0x80000000u, 0xFFFFFFFFu, std::uint32_t(valid.size())};
    std::mt19937 random(20130407u);
    unsigned accepted = 0, refused = 0;
    for (unsigned round = 0; round < 3000; ++round)
    {
        Bytes damaged = valid;
        const std::uint32_t kind = random() % 3;
        if (kind == 0)
            for (std::uint32_t flips = 1 + random() % 4; flips > 0; --flips)
            {
                const std::size_t where = random() % damaged.size();
                damaged[where] = char(static_cast<unsigned char>(damaged[where]) ^ (1u << (random() % 8)));
            }
        else if (kind == 1)
        {
            const std::size_t field = counts[random() % 6];
            const bool edge = random() % 2 == 0;
            patch32(damaged, field, edge ? edges[random() % 6] : std::uint32_t(random() % 4096));
        }
        else
            damaged.resize(random() % damaged.size());
        const Bytes exact(damaged.begin(), damaged.end());
        orthoIpadFile::record read;
        if (!orthoIpadFile::readTabletFile(exact, read))
        {
            ++refused;
            EXPECT_TRUE(read.models[0].positions.empty() && read.texts[0].empty()) << "round " << round;
            continue;
        }
        ++accepted;
        for (const orthoIpadFile::model& m : read.models)
            for (const orthoIpadFile::triangle& t : m.triangles)
                for (unsigned v : t)
                    ASSERT_LT(v, m.positions.size()) << "round " << round;
    }
    EXPECT_GT(accepted, 100u);
    EXPECT_GT(refused, 100u);
}
