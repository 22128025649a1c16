// The ZIP half of ioFile, over minizip.
#include "engine/io/ioFile.h"

#include "engine/io/ioFilePaths.h"
#include "engine/io/safeFile.h"
#include "engine/io/zipStreams.h"
#include "engine/system/callBack.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace RIR
{
namespace IO
{

namespace
{

// Deflate cannot pack more than 1032 bytes into one; the constant covers the
// block headers and code tables of small entries.
const unsigned long long MAX_DEFLATE_RATIO = 1032;
const unsigned long long RATIO_SLACK = 4096;

// Longest entry name we write; longer names are refused.
const size_t MAX_WRITTEN_NAME = 519;

// Longest entry name that can be found (the ZIP library's own limit).
const size_t MAX_FOUND_NAME = 255;

// General purpose flag bit 11: the entry's name is UTF-8.
const uLong UTF8_NAME_FLAG = 1u << 11;

class archiveReader
{
public:
    explicit archiveReader(const std::string& path)
    {
        const std::string name = detail::withForwardSlashes(path);
        std::error_code ec;
        const std::uintmax_t length = fs::file_size(name, ec);
        if (ec)
            return;
        bytes = length;
        file = unzOpen64(name.c_str());
    }
    archiveReader(const void* data, unsigned long size) : memory(data, size), bytes(size)
    {
        zlib_filefunc64_def functions;
        file = unzOpen2_64(memory.fill(functions), &functions);
    }
    ~archiveReader() { close(); }
    archiveReader(const archiveReader&) = delete;
    archiveReader& operator=(const archiveReader&) = delete;

    bool isOpen() const { return file != nullptr; }
    // The size of the whole archive: no entry can hold more packed bytes.
    unsigned long long size() const { return bytes; }

    // Makes the entry current; false when it is missing or empty.
    bool locateNonEmpty(const std::string& name, unz_file_info64& info)
    {
        if (!file || name.empty() || name.size() > MAX_FOUND_NAME || name.find('\0') != std::string::npos)
            return false;
        if (unzLocateFile(file, name.c_str(), 2) != UNZ_OK) // 2: ASCII letters without regard to case
            return false;
        if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        return info.uncompressed_size != 0;
    }

    // Unpacks the current entry into block; false unless exactly size bytes came out
    // and the entry's checksum matched.
    bool extractCurrent(unsigned char* block, unsigned long long size)
    {
        if (unzOpenCurrentFile(file) != UNZ_OK)
            return false;
        unsigned long long done = 0;
        bool ok = true;
        while (ok && done < size)
        {
            const unsigned long long left = size - done;
            const unsigned chunk = left > (1u << 30) ? (1u << 30) : static_cast<unsigned>(left);
            const int got = unzReadCurrentFile(file, block + done, chunk);
            if (got <= 0)
                ok = false;
            else
                done += static_cast<unsigned>(got);
        }
        const bool closed = unzCloseCurrentFile(file) == UNZ_OK;
        return ok && closed;
    }

    // Names of all entries, in archive order.
    bool appendNames(std::vector<std::string>& names)
    {
        unz_global_info64 global;
        if (!file || unzGetGlobalInfo64(file, &global) != UNZ_OK)
            return false;
        for (ZPOS64_T i = 0; i < global.number_entry; ++i)
        {
            if ((i == 0 ? unzGoToFirstFile(file) : unzGoToNextFile(file)) != UNZ_OK)
                return false;
            unz_file_info64 info;
            if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
                return false;
            std::string name(info.size_filename, '\0');
            if (!name.empty() &&
                unzGetCurrentFileInfo64(file, &info, &name[0], name.size(), nullptr, 0, nullptr, 0) != UNZ_OK)
                return false;
            names.push_back(name);
        }
        return true;
    }

    bool close()
    {
        if (!file)
            return true;
        const bool ok = unzClose(file) == UNZ_OK;
        file = nullptr;
        return ok;
    }

private:
    zipMemoryStream memory;
    unsigned long long bytes = 0;
    unzFile file = nullptr;
};

// Sizes the archive's bytes cannot hold, or the entry's packed bytes cannot
// produce, mark a damaged or hostile archive.
bool isPlausibleSize(const unz_file_info64& info, unsigned long long archiveSize)
{
    if (info.compressed_size > archiveSize ||
        info.compressed_size > (~0ull - RATIO_SLACK) / MAX_DEFLATE_RATIO)
        return false;
    return info.uncompressed_size <= info.compressed_size * MAX_DEFLATE_RATIO + RATIO_SLACK;
}

bool readEntry(archiveReader& archive, const std::string& name, void*& data, unsigned long& size)
{
    unz_file_info64 info;
    if (!archive.locateNonEmpty(name, info) || !isPlausibleSize(info, archive.size()))
        return false;
    const unsigned long long count = info.uncompressed_size;
    unsigned char* block = static_cast<unsigned char*>(std::calloc(count, 1));
    if (!block)
        return false;
    const bool extracted = archive.extractCurrent(block, count);
    const bool closed = archive.close();
    if (!extracted || !closed)
    {
        std::free(block);
        return false;
    }
    data = block;
    size = static_cast<unsigned long>(count);
    return true;
}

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

bool addFile(zipFile archive, const std::string& entryName, const std::string& sourcePath)
{
    const std::string name = detail::withForwardSlashes(entryName);
    if (name.size() > MAX_WRITTEN_NAME || name.find('\0') != std::string::npos || !GUI::isValidUtf8(name))
        return false;
    const std::string source = detail::withForwardSlashes(sourcePath);
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in)
        return false;
    long long length = -1;
    if (std::fseek(in, 0, SEEK_END) == 0)
        length = std::ftell(in);
    if (length < 0 || std::fseek(in, 0, SEEK_SET) != 0)
    {
        std::fclose(in);
        return false;
    }
    zip_fileinfo info{};
    info.tmz_date = zipTimeOf(source);
    const int zip64 = length >= 0xFFFFFFFFLL ? 1 : 0;
    // The defaults of the library's plain form, with the name marked as UTF-8.
    if (zipOpenNewFileInZip4_64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr,
                                0, 0, UTF8_NAME_FLAG, zip64) != ZIP_OK)
    {
        std::fclose(in);
        return false;
    }
    bool ok = true;
    std::vector<unsigned char> buffer(1 << 16);
    while (ok)
    {
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        if (got > 0 && zipWriteInFileInZip(archive, buffer.data(), static_cast<unsigned>(got)) != ZIP_OK)
            ok = false;
        if (got < buffer.size())
            break;
    }
    if (std::ferror(in))
        ok = false;
    std::fclose(in);
    const bool closed = zipCloseFileInZip(archive) == ZIP_OK;
    return ok && closed;
}

// The archive is built beside the target and replaces it only when every entry was added and the
// archive finished; false at the first step that fails, the target untouched.
bool writeArchive(const std::string& path, const std::vector<std::string>& names,
                  const std::vector<std::string>& sources, SYSTEM::callBack* progress)
{
    safeFileWriter out;
    zipSaveStream stream(out);
    zlib_filefunc64_def functions;
    const void* name = stream.fill(functions);
    zipFile archive = out.open(path) ? zipOpen2_64(name, APPEND_STATUS_CREATE, nullptr, &functions) : nullptr;
    const size_t n = names.size();
    for (size_t i = 0; i < n; ++i)
    {
        setProgress(progress, static_cast<float>(i + 1) * 99.0f / static_cast<float>(n));
        if (!archive)
            return false;
        if (!addFile(archive, names[i], sources[i]))
        {
            zipClose(archive, nullptr);
            return false;
        }
    }
    // Finishing writes the central directory: a full disk shows here, or in the stream's state
    // when the library lost an earlier failure.
    return archive && zipClose(archive, nullptr) == ZIP_OK && stream.good() && out.commit();
}

// The target path of an entry, or false when writing it could leave the folder.
bool targetPathOf(const std::string& folder, const std::string& entryName, fs::path& target)
{
    if (!SYSTEM::isConfinedName(folder, entryName))
        return false;
    target = fs::path(detail::withForwardSlashes(folder)) / detail::withForwardSlashes(entryName);
    return true;
}

} // namespace

bool ioFile::findFromZipFile(const std::string& archivePath, const std::vector<std::string>& names)
{
    archiveReader archive(archivePath);
    if (!archive.isOpen())
        return false;
    for (const std::string& name : names)
    {
        unz_file_info64 info;
        if (!archive.locateNonEmpty(name, info))
            return false;
    }
    return true;
}

bool ioFile::readFromZipFile(const std::string& archivePath, const std::string& entryName, void*& data,
                             unsigned long& size)
{
    archiveReader archive(archivePath);
    return archive.isOpen() && readEntry(archive, entryName, data, size);
}

bool ioFile::readFromMemoryZipFile(const void* archiveData, unsigned long archiveSize,
                                   const std::string& entryName, void*& data, unsigned long& size)
{
    if (!archiveData || archiveSize == 0)
        return false;
    archiveReader archive(archiveData, archiveSize);
    return archive.isOpen() && readEntry(archive, entryName, data, size);
}

bool ioFile::writeToZipFile(const std::string& archivePath, const std::vector<std::string>& names,
                            const std::vector<std::string>& sources, SYSTEM::callBack* progress)
{
    setProgress(progress, 1.0f);
    if (names.size() != sources.size())
    {
        setProgress(progress, 100.0f);
        return false;
    }
    const bool written = writeArchive(archivePath, names, sources, progress);
    setProgress(progress, 100.0f);
    return written;
}

bool ioFile::exportAllFromZipFile(const std::string& archivePath, const std::string& folderPath,
                                  std::vector<std::string>& names)
{
    std::vector<std::string> found;
    {
        archiveReader archive(archivePath);
        if (!archive.isOpen() || !archive.appendNames(found) || !archive.close())
            return false;
    }
    // Every name is checked before anything is written, and only accepted names reach the list:
    // a caller that removes the listed files afterwards never reaches outside the folder.
    std::vector<std::string> wanted = names;
    wanted.insert(wanted.end(), found.begin(), found.end());
    std::vector<fs::path> targets(wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i)
        if (!targetPathOf(folderPath, wanted[i], targets[i]))
            return false;
    names = wanted;
    for (size_t i = 0; i < wanted.size(); ++i)
    {
        void* data = nullptr;
        unsigned long size = 0;
        if (!readFromZipFile(archivePath, wanted[i], data, size))
            return false;
        const bool written = saveFileSafely(targets[i].string(), data, size);
        std::free(data);
        if (!written)
            return false;
    }
    return true;
}

} // namespace IO
} // namespace RIR
