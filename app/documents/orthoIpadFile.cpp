#include "app/documents/orthoIpadFile.h"

#include "engine/io/byteOrder.h"

#include <limits>
#include <utility>

namespace
{

using RIR::IO::byteReader;
using RIR::IO::byteWriter;

const std::size_t POSITION_BYTES = 12;
const std::size_t TRIANGLE_BYTES = 12;
const std::size_t TRANSFORM_BYTES = 64;

bool fitsCount(std::size_t n)
{
    return n <= std::size_t(std::numeric_limits<std::int32_t>::max());
}

// A reader over bytes from offset; a vector's data is reinterpreted as the unsigned bytes it holds.
byteReader readerAt(const std::vector<char>& bytes, std::size_t offset)
{
    return byteReader(bytes.data(), bytes.size(), offset);
}

bool isSupplementary(wchar_t c)
{
    return std::uint32_t(c) > 0xFFFF && std::uint32_t(c) <= 0x10FFFF;
}

// File axis k is case axis SOURCE_AXIS[k] times SCALE[k]: file x = 4 z, file y = 2 x, file z = 8 y.
// Scaling up by powers of two is exact for every finite position short of overflow, and scaling
// back down restores it exactly, subnormals included.
const int SOURCE_AXIS[3] = {2, 0, 1};
const float SCALE[3] = {4.0f, 2.0f, 8.0f};

// Points are row vectors (p' = p M), so file axis k is column k.
RIR::MATH::matrix4<float> permutedScale(bool inverse)
{
    RIR::MATH::matrix4<float> m(true);
    m(3, 3) = 1.0f;
    for (int k = 0; k < 3; ++k)
    {
        if (inverse)
            m(k, SOURCE_AXIS[k]) = 1.0f / SCALE[k];
        else
            m(SOURCE_AXIS[k], k) = SCALE[k];
    }
    return m;
}

} // namespace

const orthoIpadFile::M4& orthoIpadFile::positionTransform()
{
    static const M4 m = permutedScale(false);
    return m;
}

const orthoIpadFile::M4& orthoIpadFile::inversePositionTransform()
{
    static const M4 m = permutedScale(true);
    return m;
}

orthoIpadFile::P3 orthoIpadFile::toFilePosition(const P3& p)
{
    return p * positionTransform();
}

orthoIpadFile::P3 orthoIpadFile::fromFilePosition(const P3& p)
{
    return p * inversePositionTransform();
}

bool orthoIpadFile::appendModelBlock(std::vector<char>& bytes, const std::vector<P3>& positions,
                                     const std::vector<triangle>& triangles)
{
    if (!fitsCount(positions.size()) || !fitsCount(triangles.size()))
        return false;
    for (const triangle& t : triangles)
        for (unsigned v : t)
            if (v >= positions.size())
                return false;
    bytes.reserve(bytes.size() + 8 + POSITION_BYTES * positions.size() + TRIANGLE_BYTES * triangles.size());
    byteWriter out(bytes);
    out.i32(std::int32_t(positions.size()));
    out.i32(std::int32_t(triangles.size()));
    for (const P3& p : positions)
    {
        const P3 q = toFilePosition(p);
        out.f32(q.x);
        out.f32(q.y);
        out.f32(q.z);
    }
    for (const triangle& t : triangles)
        for (unsigned v : t)
            out.u32(v);
    return true;
}

bool orthoIpadFile::readModelBlock(const std::vector<char>& bytes, std::size_t& offset,
                                   std::vector<P3>& positions, std::vector<triangle>& triangles)
{
    byteReader in = readerAt(bytes, offset);
    std::size_t vertexCount = 0;
    // The face count sits before the positions, so the room it claims is checked past them.
    if (in.position() != offset || !in.count32(POSITION_BYTES, vertexCount))
        return false;
    std::int32_t claimedFaces;
    if (!in.i32(claimedFaces) || claimedFaces < 0 ||
        !in.has(std::uint64_t(vertexCount) * POSITION_BYTES + std::uint64_t(claimedFaces) * TRIANGLE_BYTES))
        return false;
    const std::size_t faceCount = std::size_t(claimedFaces);

    std::vector<P3> readPositions;
    readPositions.reserve(vertexCount);
    for (std::size_t v = 0; v < vertexCount; ++v)
    {
        P3 p;
        in.f32(p.x);
        in.f32(p.y);
        in.f32(p.z);
        readPositions.push_back(fromFilePosition(p));
    }
    std::vector<triangle> readTriangles(faceCount);
    for (triangle& t : readTriangles)
        for (unsigned& v : t)
        {
            std::uint32_t index = 0;
            in.u32(index);
            if (index >= vertexCount)
                return false;
            v = index;
        }
    positions.swap(readPositions);
    triangles.swap(readTriangles);
    offset = in.position();
    return true;
}

bool orthoIpadFile::appendTextRecord(std::vector<char>& bytes, const std::wstring& text)
{
    std::size_t units = text.size();
    for (wchar_t c : text)
        units += isSupplementary(c) ? 1 : 0;
    if (!fitsCount(units))
        return false;
    byteWriter out(bytes);
    out.i32(std::int32_t(units));
    for (wchar_t c : text)
    {
        const std::uint32_t code = std::uint32_t(c);
        if (isSupplementary(c))
        {
            const std::uint32_t above = code - 0x10000;
            out.u8(std::uint8_t(0xD800 + (above >> 10)));
            out.u8(std::uint8_t(0xDC00 + (above & 0x3FF)));
        }
        else
            out.u8(std::uint8_t(code));
    }
    return true;
}

bool orthoIpadFile::readTextRecord(const std::vector<char>& bytes, std::size_t& offset, std::wstring& text)
{
    byteReader in = readerAt(bytes, offset);
    std::size_t length = 0;
    if (in.position() != offset || !in.count32(1, length))
        return false;
    const unsigned char* data = in.here();
    text.assign(data, data + length);
    offset = in.position() + length;
    return true;
}

void orthoIpadFile::appendTransform(std::vector<char>& bytes, const M4& m)
{
    byteWriter out(bytes);
    for (unsigned k = 0; k < 16; ++k)
        out.f32(m.getArray()[k]);
}

bool orthoIpadFile::readTransform(const std::vector<char>& bytes, std::size_t& offset, M4& m)
{
    byteReader in = readerAt(bytes, offset);
    if (in.position() != offset || !in.has(TRANSFORM_BYTES))
        return false;
    float values[16];
    for (float& value : values)
        in.f32(value);
    m = M4(values);
    offset = in.position();
    return true;
}

bool orthoIpadFile::writeTabletFile(const record& content, std::vector<char>& bytes)
{
    std::vector<char> out;
    byteWriter(out).i32(MAGIC);
    for (const model& arch : content.models)
        if (!appendModelBlock(out, arch.positions, arch.triangles))
            return false;
    for (const std::wstring& text : content.texts)
        if (!appendTextRecord(out, text))
            return false;
    for (const M4& m : content.openMouthTransforms)
        appendTransform(out, m);
    bytes.swap(out);
    return true;
}

bool orthoIpadFile::readTabletFile(const std::vector<char>& bytes, record& content)
{
    std::int32_t magic = 0;
    if (bytes.size() < MIN_FILE_SIZE || !readerAt(bytes, 0).i32(magic) || magic != MAGIC)
        return false;
    record read;
    std::size_t offset = 4;
    for (model& arch : read.models)
        if (!readModelBlock(bytes, offset, arch.positions, arch.triangles))
            return false;
    for (std::wstring& text : read.texts)
        if (!readTextRecord(bytes, offset, text))
            return false;
    for (M4& m : read.openMouthTransforms)
        if (!readTransform(bytes, offset, m))
            return false;
    content = std::move(read);
    return true;
}
