// Integers and floats of the binary file formats in an explicit byte order, whatever the host's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace RIR
{
namespace IO
{

static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4, "floats are IEEE singles");
static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8, "doubles are IEEE doubles");

// The IEEE bit patterns of floats and doubles.
inline std::uint32_t floatBits(float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
inline float floatFromBits(std::uint32_t u)
{
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
inline double doubleFromBits(std::uint64_t u)
{
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

// Stores and loads at p; the caller guarantees the room.
inline void storeU16LE(unsigned char* p, std::uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void storeU32LE(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}
inline void storeU32BE(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}
inline void storeF32LE(unsigned char* p, float f)
{
    storeU32LE(p, floatBits(f));
}
inline void storeF32BE(unsigned char* p, float f)
{
    storeU32BE(p, floatBits(f));
}

inline std::uint16_t loadU16LE(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint16_t loadU16BE(const unsigned char* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline std::uint32_t loadU32LE(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
inline std::uint32_t loadU32BE(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}
inline std::uint64_t loadU64LE(const unsigned char* p)
{
    return std::uint64_t(loadU32LE(p)) | (std::uint64_t(loadU32LE(p + 4)) << 32);
}
inline std::uint64_t loadU64BE(const unsigned char* p)
{
    return (std::uint64_t(loadU32BE(p)) << 32) | std::uint64_t(loadU32BE(p + 4));
}
inline float loadF32LE(const unsigned char* p)
{
    return floatFromBits(loadU32LE(p));
}

// Appends values to a byte vector, little-endian unless the name says otherwise.
class byteWriter
{
public:
    explicit byteWriter(std::vector<char>& target) : out(target) {}

    void u8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
    void u16(std::uint16_t v) { storeU16LE(grow(2), v); }
    void u32(std::uint32_t v) { storeU32LE(grow(4), v); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v) { storeF32LE(grow(4), v); }
    void bytes(const void* data, std::size_t count)
    {
        if (count)
            std::memcpy(grow(count), data, count);
    }
    // Room for count more bytes, to be filled by the caller.
    unsigned char* grow(std::size_t count)
    {
        const std::size_t at = out.size();
        out.resize(at + count);
        return reinterpret_cast<unsigned char*>(out.data() + at);
    }

private:
    std::vector<char>& out;
};

// Reads values from a byte range, little-endian; every read checks the room left first and
// fails, consuming nothing, when the range ends too early.
class byteReader
{
public:
    byteReader(const void* data, std::size_t size, std::size_t position = 0)
        : base(static_cast<const unsigned char*>(data)), length(size), pos(position <= size ? position : size)
    {
    }

    std::size_t position() const { return pos; }
    std::size_t size() const { return length; }
    std::size_t remaining() const { return length - pos; }
    // Whether count items of itemSize bytes are left (no overflow for hostile counts).
    bool has(std::uint64_t count, std::size_t itemSize = 1) const
    {
        return itemSize == 0 || count <= remaining() / itemSize;
    }
    const unsigned char* here() const { return base + pos; }

    bool skip(std::size_t count)
    {
        if (!has(count))
            return false;
        pos += count;
        return true;
    }
    bool u8(std::uint8_t& v)
    {
        if (!has(1))
            return false;
        v = base[pos++];
        return true;
    }
    bool u16(std::uint16_t& v)
    {
        if (!has(2))
            return false;
        v = loadU16LE(base + pos);
        pos += 2;
        return true;
    }
    bool u32(std::uint32_t& v)
    {
        if (!has(4))
            return false;
        v = loadU32LE(base + pos);
        pos += 4;
        return true;
    }
    bool i32(std::int32_t& v)
    {
        std::uint32_t u;
        if (!u32(u))
            return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    // A signed 32-bit count that is not negative and leaves room for count items of itemSize bytes.
    bool count32(std::size_t itemSize, std::size_t& count)
    {
        const std::size_t start = pos;
        std::int32_t n;
        if (!i32(n) || n < 0 || !has(std::uint64_t(n), itemSize))
        {
            pos = start;
            return false;
        }
        count = std::size_t(n);
        return true;
    }
    bool f32(float& v)
    {
        std::uint32_t u;
        if (!u32(u))
            return false;
        v = floatFromBits(u);
        return true;
    }
    bool bytes(void* target, std::size_t count)
    {
        if (!has(count))
            return false;
        if (count)
            std::memcpy(target, base + pos, count);
        pos += count;
        return true;
    }

private:
    const unsigned char* base;
    std::size_t length;
    std::size_t pos;
};

} // namespace IO
} // namespace RIR
