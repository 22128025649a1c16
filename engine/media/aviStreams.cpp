// The handle functions of engine/media/aviFiles.h over the file and stream objects.
#include "engine/media/aviFileObjects.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace RIR
{
namespace PLATFORM
{

struct aviFileTag
{
    std::shared_ptr<AVI::fileObject> file;
};

struct aviStreamTag
{
    std::shared_ptr<AVI::streamObject> stream;
    std::shared_ptr<AVI::fileObject> file;
};

struct aviFrameTag
{
    std::shared_ptr<AVI::streamObject> owner;
    std::shared_ptr<AVI::fileObject> file;
    AVI::fileStream* source = nullptr;
    BITMAPINFOHEADER header;
    std::vector<std::uint8_t> palette;
    std::uint64_t imageBytes = 0;
    // The packed bitmap handed out; 8-byte aligned storage.
    std::vector<std::uint64_t> packed;
};

namespace
{

std::atomic<int> libraryUsers{0};

std::uint64_t mulDivFloor(std::uint64_t a, std::uint64_t b, std::uint64_t c)
{
    return static_cast<std::uint64_t>(static_cast<unsigned __int128>(a) * b / c);
}

std::uint64_t mulDivCeil(std::uint64_t a, std::uint64_t b, std::uint64_t c)
{
    unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>((product + c - 1) / c);
}

long clampToLong(std::uint64_t value)
{
    return static_cast<long>(std::min<std::uint64_t>(value, 0x7FFFFFFF));
}

} // namespace

void aviFileInit()
{
    ++libraryUsers;
}

void aviFileExit()
{
    if (libraryUsers > 0)
        --libraryUsers;
}

long aviFileOpen(PAVIFILE* file, const std::string& path, unsigned mode)
{
    if (!file)
        return AVIERR_BADPARAM;
    *file = nullptr;
    auto object = std::make_shared<AVI::fileObject>();
    long result = AVIERR_BADFLAGS;
    if (mode == OF_READ)
        result = object->openForReading(path);
    else if ((mode & OF_WRITE) && (mode & OF_CREATE))
        result = object->openForWriting(path);
    if (result != AVIERR_OK)
        return result;
    *file = new aviFileTag{object};
    return AVIERR_OK;
}

unsigned long aviFileRelease(PAVIFILE file)
{
    if (!file)
        return 0;
    long remaining = file->file.use_count() - 1;
    delete file;
    return static_cast<unsigned long>(remaining);
}

long aviFileFinish(PAVIFILE file)
{
    if (!file)
        return AVIERR_BADHANDLE;
    return file->file->finish();
}

long aviFileGetStream(PAVIFILE file, PAVISTREAM* stream, std::uint32_t type, long index)
{
    if (!stream)
        return AVIERR_BADPARAM;
    *stream = nullptr;
    if (!file)
        return AVIERR_BADHANDLE;
    if (index < 0)
        return AVIERR_BADPARAM;
    std::lock_guard<std::mutex> guard(file->file->lock);
    long seen = 0;
    for (const auto& candidate : file->file->streams)
    {
        if (type != 0 && candidate->info.fccType != type)
            continue;
        if (seen++ == index)
        {
            *stream = new aviStreamTag{candidate, file->file};
            return AVIERR_OK;
        }
    }
    return AVIERR_NODATA;
}

long aviFileCreateStream(PAVIFILE file, PAVISTREAM* stream, const AVISTREAMINFO& info)
{
    if (!stream)
        return AVIERR_BADPARAM;
    *stream = nullptr;
    if (!file)
        return AVIERR_BADHANDLE;
    std::shared_ptr<AVI::fileStream> created;
    long result = file->file->createStream(info, created);
    if (result == AVIERR_OK)
        *stream = new aviStreamTag{created, file->file};
    return result;
}

unsigned long aviStreamRelease(PAVISTREAM stream)
{
    if (!stream)
        return 0;
    long remaining = stream->stream.use_count() - 1;
    delete stream;
    return static_cast<unsigned long>(remaining);
}

long aviStreamInfo(PAVISTREAM stream, AVISTREAMINFO* info, long size)
{
    if (!stream)
        return AVIERR_BADHANDLE;
    if (!info || size < 0)
        return AVIERR_BADPARAM;
    AVISTREAMINFO current = stream->stream->getInfo();
    current.dwStart = 0;
    current.dwLength = static_cast<std::uint32_t>(stream->stream->length());
    std::memcpy(info, &current, std::min<std::size_t>(static_cast<std::size_t>(size), sizeof(current)));
    return AVIERR_OK;
}

long aviStreamStart(PAVISTREAM stream)
{
    return stream ? 0 : -1;
}

long aviStreamLength(PAVISTREAM stream)
{
    return stream ? stream->stream->length() : -1;
}

long aviStreamSampleToTime(PAVISTREAM stream, long sample)
{
    if (!stream || sample < 0)
        return -1;
    AVISTREAMINFO info = stream->stream->getInfo();
    if (info.dwRate == 0 || info.dwScale == 0)
        return -1;
    return clampToLong(mulDivCeil(static_cast<std::uint64_t>(sample), 1000ull * info.dwScale, info.dwRate));
}

long aviStreamTimeToSample(PAVISTREAM stream, long milliseconds)
{
    if (!stream || milliseconds < 0)
        return -1;
    AVISTREAMINFO info = stream->stream->getInfo();
    if (info.dwRate == 0 || info.dwScale == 0)
        return -1;
    return clampToLong(
        mulDivFloor(static_cast<std::uint64_t>(milliseconds), info.dwRate, 1000ull * info.dwScale));
}

long aviStreamReadFormat(PAVISTREAM stream, long, void* format, long* size)
{
    if (!stream)
        return AVIERR_BADHANDLE;
    if (!size)
        return AVIERR_BADPARAM;
    const std::vector<std::uint8_t>& bytes = stream->stream->format();
    if (!format)
    {
        *size = static_cast<long>(bytes.size());
        return AVIERR_OK;
    }
    if (*size < 0)
        return AVIERR_BADPARAM;
    std::size_t count = std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(*size));
    if (count > 0)
        std::memcpy(format, bytes.data(), count);
    *size = static_cast<long>(count);
    return AVIERR_OK;
}

long aviStreamSetFormat(PAVISTREAM stream, long, const void* format, long size)
{
    if (!stream)
        return AVIERR_BADHANDLE;
    return stream->stream->setFormat(format, size);
}

long aviStreamRead(PAVISTREAM stream, long start, long samples, void* buffer, long bufferSize, long* bytes,
                   long* samplesRead)
{
    if (!stream)
        return AVIERR_BADHANDLE;
    return stream->stream->read(start, samples, buffer, bufferSize, bytes, samplesRead);
}

long aviStreamWrite(PAVISTREAM stream, long start, long samples, const void* buffer, long bufferSize,
                    std::uint32_t flags, long* samplesWritten, long* bytesWritten)
{
    if (!stream)
        return AVIERR_BADHANDLE;
    return stream->stream->write(start, samples, buffer, bufferSize, flags, samplesWritten, bytesWritten);
}

PGETFRAME aviStreamGetFrameOpen(PAVISTREAM stream, const BITMAPINFOHEADER* wanted)
{
    if (!stream)
        return nullptr;
    auto* source = dynamic_cast<AVI::fileStream*>(stream->stream->frameSource());
    if (!source || source->getInfo().fccType != streamtypeVIDEO)
        return nullptr;
    BITMAPINFOHEADER header;
    std::uint32_t entries = 0;
    std::uint64_t imageBytes = 0;
    const std::vector<std::uint8_t>& format = source->format();
    if (!AVI::describeBitmap(format, header, entries, imageBytes))
        return nullptr;
    if (wanted && (wanted->biWidth != header.biWidth || wanted->biHeight != header.biHeight ||
                   wanted->biBitCount != header.biBitCount || wanted->biCompression != BI_RGB))
        return nullptr;
    auto* frames = new aviFrameTag;
    frames->owner = stream->stream;
    frames->file = stream->file;
    frames->source = source;
    frames->header = header;
    frames->header.biSize = sizeof(BITMAPINFOHEADER);
    frames->header.biSizeImage = static_cast<std::uint32_t>(imageBytes);
    frames->header.biClrUsed = entries;
    frames->palette.assign(format.begin() + header.biSize, format.begin() + header.biSize + entries * 4);
    frames->imageBytes = imageBytes;
    return frames;
}

BITMAPINFOHEADER* aviStreamGetFrame(PGETFRAME frames, long position)
{
    if (!frames || position < 0)
        return nullptr;
    AVI::fileStream& source = *frames->source;
    std::size_t headerBytes = sizeof(BITMAPINFOHEADER) + frames->palette.size();
    std::size_t total = headerBytes + static_cast<std::size_t>(frames->imageBytes);
    std::vector<std::uint8_t> pixels;
    if (source.getInfo().dwSampleSize == 0)
    {
        // One chunk a frame; an empty chunk repeats the last frame that had data.
        std::lock_guard<std::mutex> guard(source.file->lock);
        if (static_cast<std::uint64_t>(position) >= source.chunks.size())
            return nullptr;
        long filled = source.lastFilled[static_cast<std::size_t>(position)];
        if (filled < 0)
            return nullptr;
        const AVI::chunkRef& chunk = source.chunks[static_cast<std::size_t>(filled)];
        if (chunk.size < frames->imageBytes)
            return nullptr;
        pixels.resize(static_cast<std::size_t>(frames->imageBytes));
        if (!source.file->readAt(chunk.offset, pixels.data(), pixels.size()))
            return nullptr;
    }
    else
    {
        // A frame is one sample; only its first image bytes are read.
        std::uint32_t sampleSize = source.getInfo().dwSampleSize;
        if (sampleSize < frames->imageBytes || position >= source.length())
            return nullptr;
        pixels.resize(static_cast<std::size_t>(frames->imageBytes));
        if (source.readPrefix(position, pixels.data(), pixels.size()) != AVIERR_OK)
            return nullptr;
    }
    frames->packed.assign((total + 7) / 8, 0);
    auto* out = reinterpret_cast<std::uint8_t*>(frames->packed.data());
    std::memcpy(out, &frames->header, sizeof(BITMAPINFOHEADER));
    if (!frames->palette.empty())
        std::memcpy(out + sizeof(BITMAPINFOHEADER), frames->palette.data(), frames->palette.size());
    std::memcpy(out + headerBytes, pixels.data(), pixels.size());
    return reinterpret_cast<BITMAPINFOHEADER*>(out);
}

long aviStreamGetFrameClose(PGETFRAME frames)
{
    if (!frames)
        return AVIERR_BADHANDLE;
    delete frames;
    return AVIERR_OK;
}

long aviMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source, const AVICOMPRESSOPTIONS* options)
{
    if (!compressed)
        return AVIERR_BADPARAM;
    *compressed = nullptr;
    if (!source)
        return AVIERR_BADHANDLE;
    AVISTREAMINFO info = source->stream->getInfo();
    if (info.fccType == streamtypeAUDIO)
    {
        if (!options || !options->lpFormat || options->cbFormat < 16)
            return AVIERR_NOCOMPRESSOR;
        WAVEFORMATEX target;
        std::memcpy(&target, options->lpFormat, std::min<std::size_t>(options->cbFormat, sizeof(target)));
        AVI::pcmConversion plan;
        if (!AVI::planPcmConversion(source->stream->format(), target, plan))
            return AVIERR_NOCOMPRESSOR;
        *compressed =
            new aviStreamTag{std::make_shared<AVI::pcmStream>(source->stream, target, plan), source->file};
        return AVIERR_OK;
    }
    if (info.fccType == streamtypeVIDEO)
    {
        std::uint32_t handler = options ? options->fccHandler : 0;
        if (handler != 0 && handler != FOURCC_DIB && handler != makeFourCC('d', 'i', 'b', ' '))
            return AVIERR_NOCOMPRESSOR;
        *compressed =
            new aviStreamTag{std::make_shared<AVI::passThroughStream>(source->stream), source->file};
        return AVIERR_OK;
    }
    return AVIERR_NOCOMPRESSOR;
}

namespace AVI
{

long passThroughStream::setFormat(const void* data, long size)
{
    if (!data || size <= 0 || static_cast<unsigned long>(size) > FORMAT_LIMIT)
        return AVIERR_BADPARAM;
    if (target->getInfo().fccType == streamtypeVIDEO)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        std::vector<std::uint8_t> format(bytes, bytes + size);
        BITMAPINFOHEADER header;
        std::uint32_t entries = 0;
        std::uint64_t imageBytes = 0;
        if (!describeBitmap(format, header, entries, imageBytes))
            return AVIERR_BADFORMAT;
    }
    return target->setFormat(data, size);
}

} // namespace AVI

bool aviSaveOptions(PAVISTREAM, AVICOMPRESSOPTIONS*)
{
    std::printf("aviSaveOptions: no compression chooser on this system\n");
    std::fflush(stdout);
    return false;
}

} // namespace PLATFORM
} // namespace RIR
