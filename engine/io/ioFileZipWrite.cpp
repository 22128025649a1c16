// The ZIP writer of ioFile, over minizip and zlib. On one thread the library deflates each entry while it is
// added; on several, the entries are deflated ahead into memory exactly as the library deflates them (same
// parameters, the source fed in the same pieces) and added packed in their order, so that the archive's bytes
// are the same either way.
#include "engine/io/ioFile.h"

#include "engine/io/ioFilePaths.h"
#include "engine/io/safeFile.h"
#include "engine/io/zipStreams.h"
#include "engine/system/callBack.h"
#include "engine/system/parallelTasks.h"
#include "engine/system/textEncoding.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace RIR
{
namespace IO
{

namespace
{

// Longest entry name we write; longer names are refused.
const size_t MAX_WRITTEN_NAME = 519;

// General purpose flag bit 11: the entry's name is UTF-8.
const uLong UTF8_NAME_FLAG = 1u << 11;

// Sources are read, and handed to the deflater, in pieces of this size.
const size_t PIECE = 1 << 16;

void setProgress(SYSTEM::callBack* progress, float value)
{
    if (progress)
        progress->setValue(value);
}

// The file's modification time as the archive's date fields, in UTC.
tm_zip zipTimeOf(const fs::path& source)
{
    tm_zip t{0, 0, 0, 1, 0, 1980};
    std::error_code ec;
    const fs::file_time_type written = fs::last_write_time(source, ec);
    if (ec)
        return t;
    const auto sys =
        std::chrono::system_clock::now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                               written - fs::file_time_type::clock::now());
    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
    const long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const long long secondOfDay = seconds - days * 86400;
    // Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    if (year < 1980 || year > 2107)
        return t;
    t.tm_year = static_cast<uInt>(year);
    t.tm_mon = static_cast<uInt>(month - 1);
    t.tm_mday = static_cast<uInt>(day);
    t.tm_hour = static_cast<uInt>(secondOfDay / 3600);
    t.tm_min = static_cast<uInt>(secondOfDay / 60 % 60);
    t.tm_sec = static_cast<uInt>(secondOfDay % 60);
    return t;
}

bool isWritableName(const std::string& name)
{
    return name.size() <= MAX_WRITTEN_NAME && name.find('\0') == std::string::npos && GUI::isValidUtf8(name);
}

// A source file open for reading, with what its entry's header needs.
class entrySource
{
public:
    explicit entrySource(const std::string& sourcePath) : path(detail::withForwardSlashes(sourcePath))
    {
        in = std::fopen(path.c_str(), "rb");
        if (in && std::fseek(in, 0, SEEK_END) == 0)
            length = std::ftell(in);
        if (length >= 0 && std::fseek(in, 0, SEEK_SET) != 0)
            length = -1;
    }
    ~entrySource()
    {
        if (in)
            std::fclose(in);
    }
    entrySource(const entrySource&) = delete;
    entrySource& operator=(const entrySource&) = delete;

    bool isOpen() const { return in && length >= 0; }
    tm_zip time() const { return zipTimeOf(path); }
    int zip64() const { return length >= 0xFFFFFFFFLL ? 1 : 0; }
    // Hands each piece of the file to take; false when take refuses one or the file cannot be read.
    template <class Take> bool readPieces(Take take)
    {
        std::vector<unsigned char> buffer(PIECE);
        for (;;)
        {
            const size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
            if (got > 0 && !take(buffer.data(), got))
                return false;
            if (got < buffer.size())
                break;
        }
        return !std::ferror(in);
    }

private:
    std::string path;
    std::FILE* in = nullptr;
    long long length = -1;
};

// The defaults of the library's plain form, with the name marked as UTF-8; raw takes bytes deflated already,
// and then the entry is marked as text when the deflater found it text (as the library marks what it
// deflates).
bool openEntry(zipFile archive, const std::string& name, const tm_zip& time, int zip64, bool raw,
               bool text = false)
{
    zip_fileinfo info{};
    info.tmz_date = time;
    info.internal_fa = text ? 1 : 0;
    return zipOpenNewFileInZip4_64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, raw ? 1 : 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                   Z_DEFAULT_STRATEGY, nullptr, 0, 0, UTF8_NAME_FLAG, zip64) == ZIP_OK;
}

bool addFile(zipFile archive, const std::string& entryName, const std::string& sourcePath)
{
    const std::string name = detail::withForwardSlashes(entryName);
    if (!isWritableName(name))
        return false;
    entrySource source(sourcePath);
    if (!source.isOpen() || !openEntry(archive, name, source.time(), source.zip64(), false))
        return false;
    const bool ok =
        source.readPieces([&](const unsigned char* piece, size_t size)
                          { return zipWriteInFileInZip(archive, piece, unsigned(size)) == ZIP_OK; });
    const bool closed = zipCloseFileInZip(archive) == ZIP_OK;
    return ok && closed;
}

// An entry deflated ahead of its turn.
struct packedEntry
{
    bool packed = false;
    std::string name;
    tm_zip time{};
    int zip64 = 0;
    bool text = false;
    uLong crc = 0;
    ZPOS64_T length = 0;
    std::vector<unsigned char> bytes;
};

// Runs deflate with flush until it has taken all its input (or, finishing, until the stream's end), the
// output appended to bytes.
bool deflateInto(z_stream& stream, int flush, std::vector<unsigned char>& bytes)
{
    for (;;)
    {
        const size_t had = bytes.size();
        bytes.resize(had + PIECE);
        stream.next_out = bytes.data() + had;
        stream.avail_out = unsigned(PIECE);
        const int result = deflate(&stream, flush);
        bytes.resize(had + PIECE - stream.avail_out);
        if (result == Z_STREAM_ERROR)
            return false;
        if (flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_in == 0)
            return true;
    }
}

void packEntry(const std::string& entryName, const std::string& sourcePath, packedEntry& entry)
{
    entry.name = detail::withForwardSlashes(entryName);
    if (!isWritableName(entry.name))
        return;
    entrySource source(sourcePath);
    if (!source.isOpen())
        return;
    entry.time = source.time();
    entry.zip64 = source.zip64();
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    entry.crc = crc32(0L, Z_NULL, 0);
    const bool read = source.readPieces(
        [&](const unsigned char* piece, size_t size)
        {
            entry.crc = crc32(entry.crc, piece, unsigned(size));
            entry.length += size;
            stream.next_in = const_cast<Bytef*>(piece);
            stream.avail_in = unsigned(size);
            return deflateInto(stream, Z_NO_FLUSH, entry.bytes);
        });
    const bool finished = read && deflateInto(stream, Z_FINISH, entry.bytes);
    entry.text = stream.data_type == Z_TEXT;
    deflateEnd(&stream);
    entry.packed = finished;
}

bool addPacked(zipFile archive, const packedEntry& entry)
{
    if (!entry.packed || !openEntry(archive, entry.name, entry.time, entry.zip64, true, entry.text))
        return false;
    bool ok = true;
    for (size_t at = 0; ok && at < entry.bytes.size(); at += PIECE)
    {
        const size_t size = std::min(PIECE, entry.bytes.size() - at);
        ok = zipWriteInFileInZip(archive, entry.bytes.data() + at, unsigned(size)) == ZIP_OK;
    }
    const bool closed = zipCloseFileInZipRaw64(archive, entry.length, entry.crc) == ZIP_OK;
    return ok && closed;
}

// The archive is built beside the target and replaces it only when every entry was added and the
// archive finished; false at the first step that fails, the target untouched. With more than one thread
// the entries are packed ahead on that many.
bool writeArchive(const std::string& path, const std::vector<std::string>& names,
                  const std::vector<std::string>& sources, SYSTEM::callBack* progress, unsigned threads)
{
    safeFileWriter out;
    zipSaveStream stream(out);
    zlib_filefunc64_def functions;
    const void* name = stream.fill(functions);
    zipFile archive = out.open(path) ? zipOpen2_64(name, APPEND_STATUS_CREATE, nullptr, &functions) : nullptr;
    const size_t n = names.size();
    const bool ahead = threads > 1;
    std::vector<packedEntry> packed(ahead ? n : 0);
    bool added = true;
    std::atomic<bool> failed(false);
    SYSTEM::runTasksInOrder(
        n, ahead ? threads : 1,
        [&](size_t i)
        {
            if (ahead && !failed)
                packEntry(names[i], sources[i], packed[i]);
        },
        [&](size_t i)
        {
            if (!added)
                return;
            setProgress(progress, static_cast<float>(i + 1) * 99.0f / static_cast<float>(n));
            added =
                archive && (ahead ? addPacked(archive, packed[i]) : addFile(archive, names[i], sources[i]));
            if (ahead)
                std::vector<unsigned char>().swap(packed[i].bytes);
            failed = !added;
        });
    if (!added)
    {
        if (archive)
            zipClose(archive, nullptr);
        return false;
    }
    // Finishing writes the central directory: a full disk shows here, or in the stream's state
    // when the library lost an earlier failure.
    return archive && zipClose(archive, nullptr) == ZIP_OK && stream.good() && out.commit();
}

} // namespace

bool ioFile::writeToZipFile(const std::string& archivePath, const std::vector<std::string>& names,
                            const std::vector<std::string>& sources, SYSTEM::callBack* progress,
                            unsigned threads)
{
    setProgress(progress, 1.0f);
    if (names.size() != sources.size())
    {
        setProgress(progress, 100.0f);
        return false;
    }
    const bool written = writeArchive(archivePath, names, sources, progress, threads);
    setProgress(progress, 100.0f);
    return written;
}

} // namespace IO
} // namespace RIR
