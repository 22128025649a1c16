#include "kits/imaging/codecs.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace RIR
{
namespace IMAGING
{

namespace
{

struct memoryIn
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

int readMemory(GifFileType* gif, GifByteType* to, int count)
{
    auto* in = static_cast<memoryIn*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(std::size_t(std::max(count, 0)), in->size - in->at);
    std::memcpy(to, in->data + in->at, n);
    in->at += n;
    return int(n);
}

int writeMemory(GifFileType* gif, const GifByteType* from, int count)
{
    static_cast<bytes*>(gif->UserData)->insert(static_cast<bytes*>(gif->UserData)->end(), from, from + count);
    return count;
}

// The palette and the index of every pixel, top row first.
bool toPalette(const bitmap& image, std::vector<bgra>& palette, std::vector<GifByteType>& indices)
{
    const int w = image.getWidth();
    const int h = image.getHeight();
    indices.resize(std::size_t(w) * std::size_t(h));
    if (image.getBits() == 8)
    {
        palette = image.getPalette();
        for (int y = 0; y < h; ++y)
            std::copy_n(image.row(h - 1 - y), w, indices.begin() + std::ptrdiff_t(y) * w);
        return true;
    }
    std::unordered_map<std::uint32_t, GifByteType> seen;
    palette.clear();
    bool exact = true;
    for (int y = 0; y < h && exact; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bgra c = image.read(x, y);
            const std::uint32_t key = std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
            auto found = seen.find(key);
            if (found == seen.end())
            {
                if (palette.size() == 256)
                {
                    exact = false;
                    break;
                }
                found = seen.emplace(key, GifByteType(palette.size())).first;
                palette.push_back(c);
            }
            indices[std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)] = found->second;
        }
    if (exact)
        return true;
    // 6 reds x 7 greens x 6 blues.
    palette.clear();
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back({std::uint8_t(b * 51), std::uint8_t(g * 255 / 6), std::uint8_t(r * 51), 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bgra c = image.read(x, y);
            const int r = (c.r * 5 + 127) / 255, g = (c.g * 6 + 127) / 255, b = (c.b * 5 + 127) / 255;
            indices[std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)] = GifByteType((r * 7 + g) * 6 + b);
        }
    return true;
}

// A code of the compressed stream takes at least 3 bits and stands for at most 4096 pixels.
constexpr std::size_t mostPixelsPerByte = 8 * 4096 / 3;

// The first frame's pixels, read row by row into the picture (rows run from the top in the file,
// interlaced frames in four passes).
bool readFirstFrame(GifFileType* gif, const memoryIn& in, bitmap& out)
{
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    while (DGifGetRecordType(gif, &record) == GIF_OK)
    {
        if (record == EXTENSION_RECORD_TYPE)
        {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK)
                return false;
            while (block)
                if (DGifGetExtensionNext(gif, &block) != GIF_OK)
                    return false;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK)
            return false;
        const GifImageDesc& d = gif->Image;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        const std::size_t pixels = std::size_t(std::max(d.Width, 0)) * std::size_t(std::max(d.Height, 0));
        // A descriptor may claim any size: the picture is made only when the rest of the file can hold it.
        if (!map || pixels / mostPixelsPerByte >= in.size - in.at || !out.create(d.Width, d.Height, 8))
            return false;
        std::vector<bgra>& palette = out.getPalette();
        for (int i = 0; i < map->ColorCount && i < 256; ++i)
            palette[std::size_t(i)] = {map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red, 0};
        static const int firstRow[] = {0, 4, 2, 1};
        static const int rowStep[] = {8, 8, 4, 2};
        const int passes = d.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass)
            for (int y = d.Interlace ? firstRow[pass] : 0; y < d.Height; y += d.Interlace ? rowStep[pass] : 1)
                if (DGifGetLine(gif, out.row(d.Height - 1 - y), d.Width) != GIF_OK)
                    return false;
        return true;
    }
    return false;
}

} // namespace

bool decodeGif(const std::uint8_t* data, std::size_t size, bitmap& out)
{
    out.clear();
    if (!data || size == 0)
        return false;
    memoryIn in{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, readMemory, &error);
    if (!gif)
        return false;
    const bool ok = readFirstFrame(gif, in, out);
    DGifCloseFile(gif, &error);
    if (!ok)
        out.clear();
    return ok;
}

bool encodeGif(const bitmap& source, bytes& out)
{
    if (source.isEmpty() || source.getWidth() > 65535 || source.getHeight() > 65535)
        return false;
    bitmap image = source;
    if (image.getBits() != 8 && image.getBits() != 24 && image.getBits() != 32 && !image.convertTo(24))
        return false;
    std::vector<bgra> palette;
    std::vector<GifByteType> indices;
    toPalette(image, palette, indices);
    // giflib wants a power-of-two map of at least two entries.
    int mapSize = 2;
    while (mapSize < int(palette.size()))
        mapSize *= 2;
    std::vector<GifColorType> colours(std::size_t(mapSize), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    const std::size_t start = out.size();
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeMemory, &error);
    if (!gif)
        return false;
    ColorMapObject* map = GifMakeMapObject(mapSize, colours.data());
    bool ok = map && EGifPutScreenDesc(gif, image.getWidth(), image.getHeight(), 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, image.getWidth(), image.getHeight(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < image.getHeight(); ++y)
        ok = EGifPutLine(gif, &indices[std::size_t(y) * std::size_t(image.getWidth())], image.getWidth()) == GIF_OK;
    GifFreeMapObject(map);
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    if (!ok)
        out.resize(start);
    return ok;
}

} // namespace IMAGING
} // namespace RIR
