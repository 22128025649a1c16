// Expected byte images of the binary mesh formats, spelled out byte by byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace roveze_test
{

struct byteImage
{
    std::string bytes;

    byteImage& raw(const std::string& s)
    {
        bytes += s;
        return *this;
    }
    byteImage& u8(unsigned v)
    {
        bytes += char(v & 0xFF);
        return *this;
    }
    byteImage& u16le(unsigned v) { return u8(v).u8(v >> 8); }
    byteImage& u32le(std::uint32_t v) { return u8(v).u8(v >> 8).u8(v >> 16).u8(v >> 24); }
    byteImage& u32be(std::uint32_t v) { return u8(v >> 24).u8(v >> 16).u8(v >> 8).u8(v); }
    byteImage& f32le(float f) { return u32le(bitsOf(f)); }
    byteImage& f32be(float f) { return u32be(bitsOf(f)); }
    byteImage& f64le(double d)
    {
        std::uint64_t u;
        std::memcpy(&u, &d, 8);
        return u32le(std::uint32_t(u)).u32le(std::uint32_t(u >> 32));
    }
    byteImage& f64be(double d)
    {
        std::uint64_t u;
        std::memcpy(&u, &d, 8);
        return u32be(std::uint32_t(u >> 32)).u32be(std::uint32_t(u));
    }

    static std::uint32_t bitsOf(float f)
    {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        return u;
    }
};

} // namespace roveze_test
