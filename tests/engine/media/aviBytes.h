// Builds AVI files byte by byte for the reader tests, so that odd and damaged files can be made at will.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace roveze_test
{

inline std::string le32(std::uint32_t v)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>(v >> (8 * i));
    return out;
}

inline std::string le16(std::uint16_t v)
{
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
}

// A chunk with its size and, for an odd size, the pad byte.
inline std::string chunk(const std::string& id, const std::string& data)
{
    std::string out = id + le32(static_cast<std::uint32_t>(data.size())) + data;
    if (data.size() & 1)
        out.push_back('\0');
    return out;
}

inline std::string list(const std::string& type, const std::string& content)
{
    return "LIST" + le32(static_cast<std::uint32_t>(content.size() + 4)) + type + content;
}

inline std::string riffAvi(const std::string& content)
{
    return "RIFF" + le32(static_cast<std::uint32_t>(content.size() + 4)) + "AVI " + content;
}

struct streamHeader
{
    std::string type = "vids";
    std::string handler = "DIB ";
    std::uint32_t scale = 1;
    std::uint32_t rate = 10;
    std::uint32_t length = 0;
    std::uint32_t sampleSize = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
};

inline std::string strh(const streamHeader& h)
{
    std::string out = h.type + h.handler + le32(0) + le16(0) + le16(0) + le32(0) + le32(h.scale) +
                      le32(h.rate) + le32(0) + le32(h.length) + le32(0) + le32(0xFFFFFFFF) +
                      le32(h.sampleSize);
    out += le16(0) + le16(0) + le16(static_cast<std::uint16_t>(h.right)) +
           le16(static_cast<std::uint16_t>(h.bottom));
    return chunk("strh", out);
}

inline std::string bitmapFormat(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                std::uint32_t compression = 0, std::uint32_t colours = 0,
                                const std::string& palette = "")
{
    std::string out = le32(40) + le32(static_cast<std::uint32_t>(width)) +
                      le32(static_cast<std::uint32_t>(height)) + le16(1) + le16(bits) + le32(compression) +
                      le32(0) + le32(0) + le32(0) + le32(colours) + le32(0);
    return out + palette;
}

inline std::string waveFormat(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                              std::uint16_t blockAlign, std::uint16_t bits)
{
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * blockAlign) + le16(blockAlign) + le16(bits) +
           le16(0);
}

inline std::string streamList(const streamHeader& header, const std::string& format)
{
    return list("strl", strh(header) + chunk("strf", format));
}

inline std::string mainHeader(std::uint32_t streams)
{
    std::string out = le32(100000) + le32(0) + le32(0) + le32(0x10) + le32(0) + le32(0) + le32(streams) +
                      le32(0) + le32(0) + le32(0);
    for (int i = 0; i < 4; ++i)
        out += le32(0);
    return chunk("avih", out);
}

// A whole file: the header list of the given stream lists, then the movie list of the given chunks.
inline std::string aviFileBytes(const std::vector<std::string>& streamLists, const std::string& movieChunks)
{
    std::string header = mainHeader(static_cast<std::uint32_t>(streamLists.size()));
    for (const auto& s : streamLists)
        header += s;
    return riffAvi(list("hdrl", header) + list("movi", movieChunks));
}

} // namespace roveze_test
