// The objects behind the AVI handles of engine/media/aviFiles.h (private to the media folder).
#pragma once

#include "engine/media/aviFiles.h"
#include "platform/randomAccessFile.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace RIR
{
namespace PLATFORM
{
namespace AVI
{

// Limits on what a file may make us hold.
const std::uint32_t HEADER_LIST_LIMIT = 16u << 20;
const std::uint32_t FORMAT_LIMIT = 1u << 20;
const std::size_t CHUNK_COUNT_LIMIT = 16u << 20;
const std::uint32_t STREAM_COUNT_LIMIT = 100;
const std::int32_t BITMAP_SIDE_LIMIT = 16384;
const std::uint64_t FRAME_BYTES_LIMIT = 256u << 20;
// A written RIFF stays below this size (readers take the RIFF size as signed).
const std::uint64_t RIFF_SIZE_LIMIT = 0x7FF00000u;

// Where one chunk's data lie in the file.
struct chunkRef
{
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
};

class fileObject;

// A stream: its information, format and samples.
class streamObject
{
public:
    virtual ~streamObject() = default;

    virtual AVISTREAMINFO getInfo() const = 0;
    virtual long start() const { return static_cast<long>(getInfo().dwStart); }
    virtual long length() const = 0;
    virtual const std::vector<std::uint8_t>& format() const = 0;
    virtual long setFormat(const void*, long) { return AVIERR_READONLY; }
    virtual long read(long startSample, long samples, void* buffer, long bufferSize, long* bytes,
                      long* samplesRead) = 0;
    virtual long write(long, long, const void*, long, std::uint32_t, long*, long*) { return AVIERR_READONLY; }
    // The frame source below a pass-through, for frame readers.
    virtual streamObject* frameSource() { return this; }
};

// The start of every stream read: clears the counts and checks the request; AVIERR_OK to go on.
long beginRead(long samples, const void* buffer, long bufferSize, long* bytes, long* samplesRead);

// A stream of a file: samples are chunks (sample size 0) or sample-size pieces of the chunks' bytes.
class fileStream : public streamObject
{
public:
    // The file outlives its streams: every handle of a stream also holds its file.
    fileStream(fileObject* file, unsigned number) : file(file), number(number) {}

    AVISTREAMINFO getInfo() const override;
    long length() const override;
    const std::vector<std::uint8_t>& format() const override { return formatBytes; }
    long setFormat(const void* data, long size) override;
    long read(long startSample, long samples, void* buffer, long bufferSize, long* bytes,
              long* samplesRead) override;
    long write(long startSample, long samples, const void* buffer, long bufferSize, std::uint32_t flags,
               long* samplesWritten, long* bytesWritten) override;

    // Filled by the file's reader or writer.
    AVISTREAMINFO info;
    std::vector<std::uint8_t> formatBytes;
    std::vector<chunkRef> chunks;
    // Byte position of each chunk in the stream's byte sequence, and the total (sample size > 0).
    std::vector<std::uint64_t> chunkStarts;
    std::uint64_t totalBytes = 0;
    // For each chunk the last chunk at or before it that holds data (-1: none), for dropped frames.
    std::vector<long> lastFilled;
    std::uint32_t largestChunk = 0;
    std::vector<std::uint32_t> chunkFlags;

    fileObject* file;
    unsigned number;

    void addChunk(const chunkRef& chunk, std::uint32_t flags);
    // The first size bytes of a sample (sample size > 0).
    long readPrefix(long sample, std::uint8_t* out, std::size_t size);

private:
    long readChunks(long startSample, long samples, void* buffer, long bufferSize, long* bytes,
                    long* samplesRead);
    long readBytes(long startSample, long samples, void* buffer, long bufferSize, long* bytes,
                   long* samplesRead);
    std::size_t chunkHolding(std::uint64_t position) const;
    bool copyBytes(std::uint64_t position, std::uint8_t* out, std::uint64_t count) const;
};

// An open AVI file. Reading holds the chunk lists of every stream; writing appends chunks as samples
// arrive and writes the index and final header in finish.
class fileObject
{
public:
    // Parses an existing file; false (and a code) when it is no AVI file we can use.
    long openForReading(const std::string& path);
    long openForWriting(const std::string& path);

    bool readAt(std::uint64_t offset, void* data, std::size_t size) const;

    long createStream(const AVISTREAMINFO& info, std::shared_ptr<fileStream>& out);
    long appendChunk(fileStream& stream, const void* data, std::uint32_t size, std::uint32_t flags);
    long finish();
    bool hasHeader() const { return headerWritten; }

    bool writable = false;
    std::vector<std::shared_ptr<fileStream>> streams;
    std::uint64_t fileSize = 0;
    std::mutex lock;

private:
    long parse();
    long parseHeaderList(std::uint64_t offset, std::uint32_t size);
    long parseStreamList(std::uint64_t offset, std::uint32_t size);
    void walkMovieList(std::uint64_t offset, std::uint64_t end, int depth);
    void deriveStreamLengths();
    long writeHeader(bool final);
    std::vector<std::uint8_t> buildHeaderList() const;
    bool writeAt(std::uint64_t offset, const void* data, std::size_t size);

    PLATFORM::randomAccessFile file;
    // Writing: where the movie list starts and ends, and the index of every chunk written.
    bool headerWritten = false;
    bool finished = false;
    bool writeFailed = false;
    std::uint64_t headerSpace = 0;
    std::uint64_t movieListOffset = 0;
    std::uint64_t writeOffset = 0;
    std::uint64_t movieEndOffset = 0;
    struct indexEntry
    {
        std::uint32_t id;
        std::uint32_t flags;
        std::uint32_t offset;
        std::uint32_t size;
    };
    std::vector<indexEntry> index;
};

// What converts one audio format into 8- or 16-bit PCM.
struct pcmConversion
{
    std::uint16_t sourceTag = 0;
    unsigned channels = 0;
    unsigned sourceContainer = 0; // bytes per value in the source
    unsigned targetBits = 0;
};
// False when the source cannot be converted into the target.
bool planPcmConversion(const std::vector<std::uint8_t>& sourceFormat, const WAVEFORMATEX& target,
                       pcmConversion& plan);
void convertToPcm(const pcmConversion& plan, const std::uint8_t* source, std::size_t blocks,
                  std::uint8_t* target);

// Streams made by aviMakeCompressedStream.
class pcmStream : public streamObject
{
public:
    pcmStream(std::shared_ptr<streamObject> source, const WAVEFORMATEX& target, const pcmConversion& plan);
    AVISTREAMINFO getInfo() const override;
    long length() const override { return source->length(); }
    long start() const override { return source->start(); }
    const std::vector<std::uint8_t>& format() const override { return formatBytes; }
    long read(long startSample, long samples, void* buffer, long bufferSize, long* bytes,
              long* samplesRead) override;

private:
    std::shared_ptr<streamObject> source;
    std::vector<std::uint8_t> formatBytes;
    pcmConversion plan;
    unsigned sourceBlock;
    unsigned targetBlock;
};

class passThroughStream : public streamObject
{
public:
    explicit passThroughStream(std::shared_ptr<streamObject> target) : target(std::move(target)) {}
    AVISTREAMINFO getInfo() const override { return target->getInfo(); }
    long length() const override { return target->length(); }
    long start() const override { return target->start(); }
    const std::vector<std::uint8_t>& format() const override { return target->format(); }
    long setFormat(const void* data, long size) override;
    long read(long startSample, long samples, void* buffer, long bufferSize, long* bytes,
              long* samplesRead) override
    {
        return target->read(startSample, samples, buffer, bufferSize, bytes, samplesRead);
    }
    long write(long startSample, long samples, const void* buffer, long bufferSize, std::uint32_t flags,
               long* samplesWritten, long* bytesWritten) override
    {
        return target->write(startSample, samples, buffer, bufferSize, flags, samplesWritten, bytesWritten);
    }
    streamObject* frameSource() override { return target->frameSource(); }

private:
    std::shared_ptr<streamObject> target;
};

// Checks an uncompressed bitmap format (header and colour table) and gives its row and image sizes.
bool describeBitmap(const std::vector<std::uint8_t>& format, BITMAPINFOHEADER& header,
                    std::uint32_t& paletteEntries, std::uint64_t& imageBytes);

// Little-endian fields of the file.
inline std::uint32_t readLE32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline std::uint16_t readLE16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline void writeLE32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void writeLE16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

} // namespace AVI
} // namespace PLATFORM
} // namespace RIR
