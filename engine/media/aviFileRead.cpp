// Reading AVI files: the RIFF walk over the header list and the movie list, and the samples of a stream.
#include "engine/media/aviFileObjects.h"

#include <algorithm>
#include <cstring>

namespace RIR
{
namespace PLATFORM
{
namespace AVI
{

namespace
{

const std::uint32_t ID_RIFF = makeFourCC('R', 'I', 'F', 'F');
const std::uint32_t ID_AVI = makeFourCC('A', 'V', 'I', ' ');
const std::uint32_t ID_LIST = makeFourCC('L', 'I', 'S', 'T');
const std::uint32_t ID_HDRL = makeFourCC('h', 'd', 'r', 'l');
const std::uint32_t ID_STRL = makeFourCC('s', 't', 'r', 'l');
const std::uint32_t ID_STRH = makeFourCC('s', 't', 'r', 'h');
const std::uint32_t ID_STRF = makeFourCC('s', 't', 'r', 'f');
const std::uint32_t ID_STRN = makeFourCC('s', 't', 'r', 'n');
const std::uint32_t ID_MOVI = makeFourCC('m', 'o', 'v', 'i');
const std::uint32_t ID_REC = makeFourCC('r', 'e', 'c', ' ');

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isPcmLikeTag(std::uint16_t tag)
{
    return tag == WAVE_FORMAT_PCM || tag == WAVE_FORMAT_IEEE_FLOAT || tag == WAVE_FORMAT_ALAW ||
           tag == WAVE_FORMAT_MULAW || tag == 0xFFFE;
}

// A sub-chunk walk over bytes held in memory; stops at the first chunk that does not fit.
template <class visit> void walkChunks(const std::uint8_t* data, std::size_t size, visit onChunk)
{
    std::size_t offset = 0;
    while (offset + 8 <= size)
    {
        std::uint32_t id = readLE32(data + offset);
        std::uint32_t chunkSize = readLE32(data + offset + 4);
        if (chunkSize > size - offset - 8)
            return;
        onChunk(id, data + offset + 8, chunkSize);
        offset += 8 + static_cast<std::size_t>(chunkSize) + (chunkSize & 1);
    }
}

} // namespace

bool fileObject::readAt(std::uint64_t offset, void* data, std::size_t size) const
{
    if (offset > fileSize || size > fileSize - offset)
        return false;
    return file.readAt(offset, data, size);
}

long fileObject::openForReading(const std::string& path)
{
    if (!file.openForReading(path))
        return AVIERR_FILEOPEN;
    fileSize = file.size();
    return parse();
}

long fileObject::parse()
{
    std::uint8_t head[12];
    if (!readAt(0, head, sizeof(head)) || readLE32(head) != ID_RIFF || readLE32(head + 8) != ID_AVI)
        return AVIERR_BADFORMAT;
    // A RIFF size beyond the file is a cut file: read what is there.
    std::uint64_t riffEnd =
        std::min<std::uint64_t>(8 + static_cast<std::uint64_t>(readLE32(head + 4)), fileSize);
    bool haveHeader = false;
    std::uint64_t offset = 12;
    while (offset + 8 <= riffEnd)
    {
        std::uint8_t chunk[12];
        if (!readAt(offset, chunk, 8))
            break;
        std::uint32_t id = readLE32(chunk);
        std::uint32_t size = readLE32(chunk + 4);
        std::uint64_t dataEnd = offset + 8 + size;
        bool isList = id == ID_LIST && size >= 4 && readAt(offset + 8, chunk + 8, 4);
        std::uint32_t listType = isList ? readLE32(chunk + 8) : 0;
        if (isList && listType == ID_MOVI)
        {
            if (!haveHeader)
                return AVIERR_BADFORMAT;
            walkMovieList(offset + 12, std::min(dataEnd, riffEnd), 0);
        }
        else if (dataEnd > riffEnd)
            break;
        else if (isList && listType == ID_HDRL && !haveHeader)
        {
            long result = parseHeaderList(offset + 12, size - 4);
            if (result != AVIERR_OK)
                return result;
            haveHeader = true;
        }
        offset = dataEnd + (size & 1);
    }
    if (!haveHeader)
        return AVIERR_BADFORMAT;
    deriveStreamLengths();
    return AVIERR_OK;
}

long fileObject::parseHeaderList(std::uint64_t offset, std::uint32_t size)
{
    if (size > HEADER_LIST_LIMIT)
        return AVIERR_BADFORMAT;
    std::vector<std::uint8_t> bytes(size);
    if (size > 0 && !readAt(offset, bytes.data(), size))
        return AVIERR_FILEREAD;
    long result = AVIERR_OK;
    walkChunks(bytes.data(), bytes.size(),
               [&](std::uint32_t id, const std::uint8_t* data, std::uint32_t length)
               {
                   if (result != AVIERR_OK || id != ID_LIST || length < 4 || readLE32(data) != ID_STRL)
                       return;
                   if (streams.size() >= STREAM_COUNT_LIMIT)
                   {
                       result = AVIERR_BADFORMAT;
                       return;
                   }
                   auto stream = std::make_shared<fileStream>(this, static_cast<unsigned>(streams.size()));
                   walkChunks(data + 4, length - 4,
                              [&](std::uint32_t sub, const std::uint8_t* field, std::uint32_t n)
                              {
                                  AVISTREAMINFO& info = stream->info;
                                  if (sub == ID_STRH && n >= 48)
                                  {
                                      info.fccType = readLE32(field);
                                      info.fccHandler = readLE32(field + 4);
                                      info.dwFlags = readLE32(field + 8);
                                      info.wPriority = readLE16(field + 12);
                                      info.wLanguage = readLE16(field + 14);
                                      info.dwInitialFrames = readLE32(field + 16);
                                      info.dwScale = readLE32(field + 20);
                                      info.dwRate = readLE32(field + 24);
                                      info.dwStart = readLE32(field + 28);
                                      info.dwLength = readLE32(field + 32);
                                      info.dwSuggestedBufferSize = readLE32(field + 36);
                                      info.dwQuality = readLE32(field + 40);
                                      info.dwSampleSize = readLE32(field + 44);
                                      if (n >= 56)
                                      {
                                          info.rcFrame.left = static_cast<std::int16_t>(readLE16(field + 48));
                                          info.rcFrame.top = static_cast<std::int16_t>(readLE16(field + 50));
                                          info.rcFrame.right =
                                              static_cast<std::int16_t>(readLE16(field + 52));
                                          info.rcFrame.bottom =
                                              static_cast<std::int16_t>(readLE16(field + 54));
                                      }
                                  }
                                  else if (sub == ID_STRF && n <= FORMAT_LIMIT)
                                      stream->formatBytes.assign(field, field + n);
                                  else if (sub == ID_STRN)
                                  {
                                      std::size_t count = std::min<std::size_t>(n, sizeof(info.szName) - 1);
                                      std::memcpy(info.szName, field, count);
                                      info.szName[count] = 0;
                                  }
                              });
                   streams.push_back(stream);
               });
    return result;
}

void fileObject::walkMovieList(std::uint64_t offset, std::uint64_t end, int depth)
{
    std::size_t total = 0;
    for (const auto& stream : streams)
        total += stream->chunks.size();
    while (offset + 8 <= end && total < CHUNK_COUNT_LIMIT)
    {
        std::uint8_t head[12];
        if (!readAt(offset, head, 8))
            return;
        std::uint32_t id = readLE32(head);
        std::uint32_t size = readLE32(head + 4);
        std::uint64_t dataEnd = offset + 8 + size;
        // A chunk that runs past its list ends the walk: the rest of the file is not trusted.
        if (dataEnd > end)
            return;
        if (id == ID_LIST)
        {
            if (depth < 2 && size >= 4 && readAt(offset + 8, head + 8, 4) && readLE32(head + 8) == ID_REC)
                walkMovieList(offset + 12, dataEnd, depth + 1);
        }
        else
        {
            int high = hexDigit(static_cast<char>(id & 0xFF));
            int low = hexDigit(static_cast<char>((id >> 8) & 0xFF));
            char kind0 = static_cast<char>((id >> 16) & 0xFF);
            char kind1 = static_cast<char>((id >> 24) & 0xFF);
            bool palette = kind0 == 'p' && kind1 == 'c';
            if (high >= 0 && low >= 0 && !palette)
            {
                unsigned number = static_cast<unsigned>(high * 16 + low);
                if (number < streams.size())
                {
                    chunkRef ref;
                    ref.offset = offset + 8;
                    ref.size = size;
                    streams[number]->addChunk(ref, 0);
                    ++total;
                }
            }
        }
        offset = dataEnd + (size & 1);
    }
}

void fileObject::deriveStreamLengths()
{
    for (auto& stream : streams)
    {
        AVISTREAMINFO& info = stream->info;
        const std::vector<std::uint8_t>& format = stream->formatBytes;
        if (info.fccType == streamtypeAUDIO && format.size() >= 14)
        {
            // Uncompressed audio is counted in blocks of all channels, whatever the header claimed.
            std::uint16_t tag = readLE16(format.data());
            std::uint16_t blockAlign = readLE16(format.data() + 12);
            std::uint32_t samplesPerSecond = readLE32(format.data() + 4);
            if (isPcmLikeTag(tag) && blockAlign > 0 && samplesPerSecond > 0)
            {
                info.dwSampleSize = blockAlign;
                info.dwScale = 1;
                info.dwRate = samplesPerSecond;
            }
        }
        if (info.fccType == streamtypeVIDEO)
        {
            const RECT& frame = info.rcFrame;
            if ((frame.right <= frame.left || frame.bottom <= frame.top) && format.size() >= 12)
            {
                // No usable frame rectangle: the bitmap's own size.
                std::int32_t width = static_cast<std::int32_t>(readLE32(format.data() + 4));
                std::int32_t height = static_cast<std::int32_t>(readLE32(format.data() + 8));
                if (width > 0 && width <= BITMAP_SIDE_LIMIT && height != 0 && height >= -BITMAP_SIDE_LIMIT &&
                    height <= BITMAP_SIDE_LIMIT)
                    info.rcFrame = RECT{0, 0, width, height < 0 ? -height : height};
            }
        }
        std::uint64_t samples =
            info.dwSampleSize == 0 ? stream->chunks.size() : stream->totalBytes / info.dwSampleSize;
        info.dwLength = static_cast<std::uint32_t>(std::min<std::uint64_t>(samples, 0x7FFFFFFF));
        info.dwSuggestedBufferSize = std::max(info.dwSuggestedBufferSize, stream->largestChunk);
    }
}

void fileStream::addChunk(const chunkRef& chunk, std::uint32_t flags)
{
    long previous = chunks.empty() ? -1 : lastFilled.back();
    chunkStarts.push_back(totalBytes);
    chunks.push_back(chunk);
    chunkFlags.push_back(flags);
    totalBytes += chunk.size;
    lastFilled.push_back(chunk.size > 0 ? static_cast<long>(chunks.size() - 1) : previous);
    largestChunk = std::max(largestChunk, chunk.size);
}

AVISTREAMINFO fileStream::getInfo() const
{
    std::lock_guard<std::mutex> guard(file->lock);
    return info;
}

long fileStream::length() const
{
    std::lock_guard<std::mutex> guard(file->lock);
    std::uint64_t samples = info.dwSampleSize == 0 ? chunks.size() : totalBytes / info.dwSampleSize;
    return static_cast<long>(std::min<std::uint64_t>(samples, 0x7FFFFFFF));
}

long beginRead(long samples, const void* buffer, long bufferSize, long* bytes, long* samplesRead)
{
    if (bytes)
        *bytes = 0;
    if (samplesRead)
        *samplesRead = 0;
    if (samples < 0 && samples != AVISTREAMREAD_CONVENIENT)
        return AVIERR_BADPARAM;
    if (buffer && bufferSize < 0)
        return AVIERR_BADPARAM;
    return AVIERR_OK;
}

long fileStream::read(long startSample, long samples, void* buffer, long bufferSize, long* bytes,
                      long* samplesRead)
{
    if (long checked = beginRead(samples, buffer, bufferSize, bytes, samplesRead); checked != AVIERR_OK)
        return checked;
    std::lock_guard<std::mutex> guard(file->lock);
    return info.dwSampleSize == 0 ? readChunks(startSample, samples, buffer, bufferSize, bytes, samplesRead)
                                  : readBytes(startSample, samples, buffer, bufferSize, bytes, samplesRead);
}

long fileStream::readChunks(long startSample, long samples, void* buffer, long bufferSize, long* bytes,
                            long* samplesRead)
{
    long count = static_cast<long>(std::min<std::size_t>(chunks.size(), 0x7FFFFFFF));
    if (startSample < 0 || startSample >= count)
        return AVIERR_NODATA;
    if (samples == AVISTREAMREAD_CONVENIENT)
        samples = 1;
    samples = std::min(samples, count - startSample);
    std::uint64_t needed = 0;
    long fit = 0;
    for (long i = 0; i < samples; ++i)
    {
        std::uint64_t next = needed + chunks[static_cast<std::size_t>(startSample + i)].size;
        if (next > 0x7FFFFFFF || (buffer && next > static_cast<std::uint64_t>(bufferSize)))
            break;
        needed = next;
        ++fit;
    }
    if (fit == 0 && samples > 0)
    {
        if (bytes)
            *bytes = static_cast<long>(chunks[static_cast<std::size_t>(startSample)].size);
        return AVIERR_BUFFERTOOSMALL;
    }
    if (buffer)
    {
        auto* out = static_cast<std::uint8_t*>(buffer);
        for (long i = 0; i < fit; ++i)
        {
            const chunkRef& chunk = chunks[static_cast<std::size_t>(startSample + i)];
            if (chunk.size > 0 && !file->readAt(chunk.offset, out, chunk.size))
                return AVIERR_FILEREAD;
            out += chunk.size;
        }
    }
    if (bytes)
        *bytes = static_cast<long>(needed);
    if (samplesRead)
        *samplesRead = fit;
    return AVIERR_OK;
}

long fileStream::readBytes(long startSample, long samples, void* buffer, long bufferSize, long* bytes,
                           long* samplesRead)
{
    const std::uint64_t sampleSize = info.dwSampleSize;
    std::uint64_t count = std::min<std::uint64_t>(totalBytes / sampleSize, 0x7FFFFFFF);
    if (startSample < 0 || static_cast<std::uint64_t>(startSample) >= count)
        return AVIERR_NODATA;
    std::uint64_t first = static_cast<std::uint64_t>(startSample) * sampleSize;
    std::size_t chunk = chunkHolding(first);
    if (samples == AVISTREAMREAD_CONVENIENT)
    {
        std::uint64_t rest = chunkStarts[chunk] + chunks[chunk].size - first;
        samples = static_cast<long>(
            std::max<std::uint64_t>(1, std::min<std::uint64_t>(rest / sampleSize, 0x7FFFFFFF)));
    }
    std::uint64_t wanted = std::min<std::uint64_t>(static_cast<std::uint64_t>(samples), count - startSample);
    std::uint64_t limit = 0x7FFFFFFF / sampleSize;
    if (buffer)
        limit = std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(bufferSize) / sampleSize);
    std::uint64_t fit = std::min(wanted, limit);
    if (fit == 0 && wanted > 0)
    {
        if (bytes)
            *bytes = static_cast<long>(std::min<std::uint64_t>(sampleSize, 0x7FFFFFFF));
        return AVIERR_BUFFERTOOSMALL;
    }
    std::uint64_t byteCount = fit * sampleSize;
    if (buffer && !copyBytes(first, static_cast<std::uint8_t*>(buffer), byteCount))
        return AVIERR_FILEREAD;
    if (bytes)
        *bytes = static_cast<long>(byteCount);
    if (samplesRead)
        *samplesRead = static_cast<long>(fit);
    return AVIERR_OK;
}

std::size_t fileStream::chunkHolding(std::uint64_t position) const
{
    // The last chunk starting at or before the position (empty chunks share their start with the next).
    return static_cast<std::size_t>(std::upper_bound(chunkStarts.begin(), chunkStarts.end(), position) -
                                    chunkStarts.begin()) -
           1;
}

bool fileStream::copyBytes(std::uint64_t position, std::uint8_t* out, std::uint64_t count) const
{
    if (position > totalBytes || count > totalBytes - position)
        return false;
    std::size_t chunk = count > 0 ? chunkHolding(position) : 0;
    while (count > 0)
    {
        while (chunk < chunks.size() && chunkStarts[chunk] + chunks[chunk].size <= position)
            ++chunk;
        if (chunk >= chunks.size())
            return false;
        std::uint64_t inside = position - chunkStarts[chunk];
        std::uint64_t part = std::min<std::uint64_t>(count, chunks[chunk].size - inside);
        if (!file->readAt(chunks[chunk].offset + inside, out, static_cast<std::size_t>(part)))
            return false;
        out += part;
        position += part;
        count -= part;
    }
    return true;
}

long fileStream::readPrefix(long sample, std::uint8_t* out, std::size_t size)
{
    std::lock_guard<std::mutex> guard(file->lock);
    if (sample < 0 || info.dwSampleSize == 0)
        return AVIERR_BADPARAM;
    return copyBytes(static_cast<std::uint64_t>(sample) * info.dwSampleSize, out, size) ? AVIERR_OK
                                                                                        : AVIERR_FILEREAD;
}

bool describeBitmap(const std::vector<std::uint8_t>& format, BITMAPINFOHEADER& header,
                    std::uint32_t& paletteEntries, std::uint64_t& imageBytes)
{
    if (format.size() < 40)
        return false;
    const std::uint8_t* p = format.data();
    BITMAPINFOHEADER h;
    h.biSize = readLE32(p);
    h.biWidth = static_cast<std::int32_t>(readLE32(p + 4));
    h.biHeight = static_cast<std::int32_t>(readLE32(p + 8));
    h.biPlanes = readLE16(p + 12);
    h.biBitCount = readLE16(p + 14);
    h.biCompression = readLE32(p + 16);
    h.biSizeImage = readLE32(p + 20);
    h.biXPelsPerMeter = static_cast<std::int32_t>(readLE32(p + 24));
    h.biYPelsPerMeter = static_cast<std::int32_t>(readLE32(p + 28));
    h.biClrUsed = readLE32(p + 32);
    h.biClrImportant = readLE32(p + 36);
    if (h.biSize < 40 || h.biSize > format.size() || h.biPlanes != 1 || h.biCompression != BI_RGB)
        return false;
    switch (h.biBitCount)
    {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    if (h.biWidth < 1 || h.biWidth > BITMAP_SIDE_LIMIT || h.biHeight == 0 ||
        h.biHeight < -BITMAP_SIDE_LIMIT || h.biHeight > BITMAP_SIDE_LIMIT)
        return false;
    std::uint32_t entries = h.biClrUsed;
    if (h.biBitCount <= 8)
    {
        std::uint32_t most = 1u << h.biBitCount;
        if (entries == 0)
            entries = most;
        if (entries > most)
            return false;
    }
    else if (entries > 256)
        return false;
    if (static_cast<std::uint64_t>(entries) * 4 > format.size() - h.biSize)
        return false;
    std::uint64_t stride = (static_cast<std::uint64_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    std::uint64_t rows =
        static_cast<std::uint64_t>(h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight);
    if (stride * rows > FRAME_BYTES_LIMIT)
        return false;
    header = h;
    paletteEntries = entries;
    imageBytes = stride * rows;
    return true;
}

} // namespace AVI
} // namespace PLATFORM
} // namespace RIR
