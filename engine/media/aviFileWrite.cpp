// Writing AVI files: the header list is laid out when the first sample arrives, samples are appended to
// the movie list as they come, and finish writes the index and the final counts.
//
//   RIFF 'AVI ' { LIST 'hdrl' { avih, LIST 'strl' { strh, strf, strn }... }, LIST 'movi' { ##db... }, idx1 }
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

void writeFourCC(std::vector<std::uint8_t>& out, const char* id)
{
    out.insert(out.end(), id, id + 4);
}

void writeChunk(std::vector<std::uint8_t>& out, const char* id, const std::vector<std::uint8_t>& data)
{
    writeFourCC(out, id);
    writeLE32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1)
        out.push_back(0);
}

void writeList(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& content)
{
    writeFourCC(out, "LIST");
    writeLE32(out, static_cast<std::uint32_t>(content.size() + 4));
    writeFourCC(out, type);
    out.insert(out.end(), content.begin(), content.end());
}

std::uint32_t chunkId(const fileStream& stream)
{
    static const char digits[] = "0123456789ABCDEF";
    char kind0 = 'x', kind1 = 'x';
    if (stream.info.fccType == streamtypeVIDEO)
    {
        kind0 = 'd';
        kind1 = stream.info.fccHandler == 0 || stream.info.fccHandler == FOURCC_DIB ? 'b' : 'c';
    }
    else if (stream.info.fccType == streamtypeAUDIO)
    {
        kind0 = 'w';
        kind1 = 'b';
    }
    return makeFourCC(digits[(stream.number >> 4) & 15], digits[stream.number & 15], kind0, kind1);
}

} // namespace

long fileObject::openForWriting(const std::string& path)
{
    // Any file at the path is replaced at finish, never written through; until then it stays.
    if (!file.createReplacing(path))
        return AVIERR_FILEOPEN;
    writable = true;
    return AVIERR_OK;
}

bool fileObject::writeAt(std::uint64_t offset, const void* data, std::size_t size)
{
    if (file.writeAt(offset, data, size))
        return true;
    writeFailed = true;
    return false;
}

long fileObject::createStream(const AVISTREAMINFO& info, std::shared_ptr<fileStream>& out)
{
    std::lock_guard<std::mutex> guard(lock);
    if (!writable || finished)
        return AVIERR_READONLY;
    if (headerWritten || streams.size() >= STREAM_COUNT_LIMIT)
        return AVIERR_UNSUPPORTED;
    auto stream = std::make_shared<fileStream>(this, static_cast<unsigned>(streams.size()));
    stream->info = info;
    stream->info.dwLength = 0;
    stream->info.dwStart = 0;
    stream->info.szName[sizeof(stream->info.szName) - 1] = 0;
    streams.push_back(stream);
    out = stream;
    return AVIERR_OK;
}

std::vector<std::uint8_t> fileObject::buildHeaderList() const
{
    const fileStream* video = nullptr;
    std::uint32_t largest = 0;
    for (const auto& stream : streams)
    {
        if (!video && stream->info.fccType == streamtypeVIDEO)
            video = stream.get();
        largest = std::max(largest, stream->largestChunk);
    }
    std::vector<std::uint8_t> main;
    std::uint32_t microseconds = 0;
    if (video && video->info.dwRate > 0)
        microseconds = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(1000000ull * video->info.dwScale / video->info.dwRate, 0xFFFFFFFFu));
    writeLE32(main, microseconds);
    writeLE32(main, 0);    // maximum bytes per second
    writeLE32(main, 0);    // padding granularity
    writeLE32(main, 0x10); // has an index
    writeLE32(main, video ? static_cast<std::uint32_t>(video->chunks.size()) : 0);
    writeLE32(main, 0); // initial frames
    writeLE32(main, static_cast<std::uint32_t>(streams.size()));
    writeLE32(main, largest);
    writeLE32(main,
              video ? static_cast<std::uint32_t>(video->info.rcFrame.right - video->info.rcFrame.left) : 0);
    writeLE32(main,
              video ? static_cast<std::uint32_t>(video->info.rcFrame.bottom - video->info.rcFrame.top) : 0);
    for (int i = 0; i < 4; ++i)
        writeLE32(main, 0);

    std::vector<std::uint8_t> content;
    writeChunk(content, "avih", main);
    for (const auto& stream : streams)
    {
        const AVISTREAMINFO& info = stream->info;
        std::vector<std::uint8_t> header;
        writeLE32(header, info.fccType);
        writeLE32(header, info.fccHandler);
        writeLE32(header, info.dwFlags);
        writeLE16(header, info.wPriority);
        writeLE16(header, info.wLanguage);
        writeLE32(header, info.dwInitialFrames);
        writeLE32(header, info.dwScale);
        writeLE32(header, info.dwRate);
        writeLE32(header, 0);
        std::uint64_t length =
            info.dwSampleSize == 0 ? stream->chunks.size() : stream->totalBytes / info.dwSampleSize;
        writeLE32(header, static_cast<std::uint32_t>(std::min<std::uint64_t>(length, 0x7FFFFFFF)));
        writeLE32(header, std::max(info.dwSuggestedBufferSize, stream->largestChunk));
        writeLE32(header, info.dwQuality);
        writeLE32(header, info.dwSampleSize);
        writeLE16(header, static_cast<std::uint16_t>(info.rcFrame.left));
        writeLE16(header, static_cast<std::uint16_t>(info.rcFrame.top));
        writeLE16(header, static_cast<std::uint16_t>(info.rcFrame.right));
        writeLE16(header, static_cast<std::uint16_t>(info.rcFrame.bottom));
        std::vector<std::uint8_t> list;
        writeChunk(list, "strh", header);
        writeChunk(list, "strf", stream->formatBytes);
        std::size_t nameLength = std::strlen(info.szName);
        if (nameLength > 0)
        {
            std::vector<std::uint8_t> name(info.szName, info.szName + nameLength + 1);
            writeChunk(list, "strn", name);
        }
        writeList(content, "strl", list);
    }
    std::vector<std::uint8_t> out;
    writeList(out, "hdrl", content);
    return out;
}

long fileObject::writeHeader(bool final)
{
    std::vector<std::uint8_t> head;
    writeFourCC(head, "RIFF");
    std::uint64_t riffSize = final ? writeOffset - 8 : 0;
    writeLE32(head, static_cast<std::uint32_t>(riffSize));
    writeFourCC(head, "AVI ");
    std::vector<std::uint8_t> list = buildHeaderList();
    head.insert(head.end(), list.begin(), list.end());
    if (headerWritten && head.size() != headerSpace)
        return AVIERR_ERROR;
    // The movie list header follows at once.
    writeFourCC(head, "LIST");
    std::uint64_t movieEnd = final ? movieEndOffset : head.size() + 8;
    writeLE32(head, static_cast<std::uint32_t>(movieEnd - (head.size() + 4)));
    writeFourCC(head, "movi");
    if (!writeAt(0, head.data(), head.size()))
        return AVIERR_FILEWRITE;
    if (!headerWritten)
    {
        headerWritten = true;
        headerSpace = list.size() + 12;
        movieListOffset = headerSpace;
        writeOffset = head.size();
    }
    return AVIERR_OK;
}

long fileObject::appendChunk(fileStream& stream, const void* data, std::uint32_t size, std::uint32_t flags)
{
    std::lock_guard<std::mutex> guard(lock);
    if (!writable || finished)
        return AVIERR_READONLY;
    if (writeFailed)
        return AVIERR_FILEWRITE;
    if (!headerWritten)
    {
        long result = writeHeader(false);
        if (result != AVIERR_OK)
            return result;
    }
    std::uint64_t padded = 8 + static_cast<std::uint64_t>(size) + (size & 1);
    std::uint64_t indexBytes = 8 + 16 * (static_cast<std::uint64_t>(index.size()) + 1);
    if (writeOffset + padded + indexBytes > RIFF_SIZE_LIMIT || index.size() >= CHUNK_COUNT_LIMIT)
        return AVIERR_FILEWRITE;
    std::vector<std::uint8_t> head;
    std::uint32_t id = chunkId(stream);
    writeLE32(head, id);
    writeLE32(head, size);
    if (!writeAt(writeOffset, head.data(), head.size()) ||
        (size > 0 && !writeAt(writeOffset + 8, data, size)))
        return AVIERR_FILEWRITE;
    if ((size & 1) && !writeAt(writeOffset + 8 + size, "", 1))
        return AVIERR_FILEWRITE;
    // Index offsets count from the list type 'movi'.
    indexEntry entry{id, flags, static_cast<std::uint32_t>(writeOffset - (movieListOffset + 8)), size};
    index.push_back(entry);
    chunkRef ref;
    ref.offset = writeOffset + 8;
    ref.size = size;
    stream.addChunk(ref, flags);
    writeOffset += padded;
    return AVIERR_OK;
}

long fileObject::finish()
{
    std::lock_guard<std::mutex> guard(lock);
    if (!writable || finished)
        return AVIERR_READONLY;
    finished = true;
    if (writeFailed)
        return AVIERR_FILEWRITE;
    if (!headerWritten)
    {
        long result = writeHeader(false);
        if (result != AVIERR_OK)
            return result;
    }
    movieEndOffset = writeOffset;
    std::vector<std::uint8_t> table;
    writeFourCC(table, "idx1");
    writeLE32(table, static_cast<std::uint32_t>(index.size() * 16));
    for (const indexEntry& entry : index)
    {
        writeLE32(table, entry.id);
        writeLE32(table, entry.flags);
        writeLE32(table, entry.offset);
        writeLE32(table, entry.size);
    }
    if (!writeAt(writeOffset, table.data(), table.size()))
        return AVIERR_FILEWRITE;
    writeOffset += table.size();
    long result = writeHeader(true);
    if (result != AVIERR_OK)
        return result;
    // Only now does the new file take the place of the one at the path.
    if (!file.commitReplacement())
        return AVIERR_FILEWRITE;
    return AVIERR_OK;
}

long fileStream::setFormat(const void* data, long size)
{
    if (!data || size <= 0 || static_cast<unsigned long>(size) > FORMAT_LIMIT)
        return AVIERR_BADPARAM;
    std::lock_guard<std::mutex> guard(file->lock);
    if (!file->writable)
        return AVIERR_READONLY;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::vector<std::uint8_t> wanted(bytes, bytes + size);
    // Once samples are written the header's layout is fixed: only the same format is accepted.
    if (!chunks.empty() || file->hasHeader())
        return wanted == formatBytes ? AVIERR_OK : AVIERR_UNSUPPORTED;
    formatBytes = wanted;
    return AVIERR_OK;
}

long fileStream::write(long startSample, long samples, const void* buffer, long bufferSize,
                       std::uint32_t flags, long* samplesWritten, long* bytesWritten)
{
    if (samplesWritten)
        *samplesWritten = 0;
    if (bytesWritten)
        *bytesWritten = 0;
    if (!buffer || bufferSize < 0 || samples < 1 || bufferSize > 0x7FFFFFFF)
        return AVIERR_BADPARAM;
    if (startSample != length())
        return AVIERR_UNSUPPORTED;
    std::uint32_t sampleSize = info.dwSampleSize;
    if (sampleSize == 0
            ? samples != 1
            : static_cast<std::uint64_t>(bufferSize) != static_cast<std::uint64_t>(samples) * sampleSize)
        return AVIERR_BADSIZE;
    long result = file->appendChunk(*this, buffer, static_cast<std::uint32_t>(bufferSize), flags);
    if (result != AVIERR_OK)
        return result;
    if (samplesWritten)
        *samplesWritten = samples;
    if (bytesWritten)
        *bytesWritten = bufferSize;
    return AVIERR_OK;
}

} // namespace AVI
} // namespace PLATFORM
} // namespace RIR
