#include "tests/support/pngArtefact.h"

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace roveze_test
{

namespace
{

void putBigEndian(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

// Length, type, data and the CRC of type and data.
void putChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data)
{
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    putBigEndian(out, static_cast<std::uint32_t>(crc));
}

} // namespace

std::string saveArtefactPng(const std::string& name, int width, int height,
                            const std::vector<unsigned char>& rgba)
{
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4u)
        return "";
    // Every row starts with filter type 0; PNG rows run from the top.
    const std::size_t rowBytes = std::size_t(width) * 4u;
    std::vector<unsigned char> rows;
    rows.reserve((rowBytes + 1) * std::size_t(height));
    for (int y = height - 1; y >= 0; --y)
    {
        rows.push_back(0);
        const unsigned char* row = rgba.data() + std::size_t(y) * rowBytes;
        rows.insert(rows.end(), row, row + rowBytes);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9) != Z_OK)
        return "";
    packed.resize(packedSize);

    std::vector<unsigned char> header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, no interlace
    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    putChunk(file, "IEND", {});

    std::error_code error;
    std::filesystem::create_directories("artefacts", error);
    const std::string path = (std::filesystem::current_path(error) / "artefacts" / (name + ".png")).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return out.good() ? path : "";
}

} // namespace roveze_test
