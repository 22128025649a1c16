#include "tests/support/pngArtefact.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace roveze_test
{

namespace
{

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    putU32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putU32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

bool writePngPacked(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                    int level)
{
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4)
        return false;
    // Filter byte 0 before every row, top row first.
    std::vector<std::uint8_t> raw;
    const std::size_t stride = std::size_t(width) * 4;
    for (int row = height - 1; row >= 0; --row)
    {
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + std::ptrdiff_t(row * stride), rgba.begin() + std::ptrdiff_t((row + 1) * stride));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), level) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<std::uint8_t> header;
    putU32(header, static_cast<std::uint32_t>(width));
    putU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    putChunk(file, "IEND", {});

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return out.good();
}

} // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    return writePngPacked(path, width, height, rgba, Z_DEFAULT_COMPRESSION);
}

std::string writePngArtefact(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    std::error_code ignored;
    std::filesystem::create_directories("artefacts", ignored);
    const std::string path = "artefacts/" + name + ".png";
    // The fastest packing: a road keeps a screenshot of every step.
    return writePngPacked(path, width, height, rgba, Z_BEST_SPEED) ? path : std::string();
}

} // namespace roveze_test
