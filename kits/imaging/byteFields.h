// Little-endian fields of the kit's own file formats: reads past the end answer 0 and mark the reader
// failed; writes append to a byte vector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace RIR
{
namespace IMAGING
{

class byteReader
{
public:
    byteReader(const std::uint8_t* data, std::size_t size) : data(data), size(data ? size : 0) {}
    std::uint8_t u8(std::size_t at)
    {
        if (at >= size)
            return failed = true, 0;
        return data[at];
    }
    std::uint16_t u16(std::size_t at) { return std::uint16_t(u8(at) | u8(at + 1) << 8); }
    std::uint32_t u32(std::size_t at) { return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16; }
    bool ok() const { return !failed; }

private:
    const std::uint8_t* data;
    std::size_t size;
    bool failed = false;
};

class byteWriter
{
public:
    explicit byteWriter(std::vector<std::uint8_t>& out) : out(out) {}
    void u8(std::uint8_t v) { out.push_back(v); }
    void u16(std::uint16_t v)
    {
        u8(std::uint8_t(v));
        u8(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(std::uint16_t(v));
        u16(std::uint16_t(v >> 16));
    }
    void bytes(std::initializer_list<std::uint8_t> b) { out.insert(out.end(), b); }
    void text(const char* t)
    {
        while (*t)
            u8(std::uint8_t(*t++));
    }

private:
    std::vector<std::uint8_t>& out;
};

} // namespace IMAGING
} // namespace RIR
