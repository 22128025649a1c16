// The ZIP half of ioFile, over minizip: reading and unpacking (the writer is ioFileZipWrite.cpp).
#include "engine/io/ioFile.h"

#include "engine/io/ioFilePaths.h"
#include "engine/io/safeFile.h"
#include "engine/io/zipStreams.h"
#include "engine/system/pathUtilities.h"

#include <minizip/unzip.h>

#include <cstdint>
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

// Longest entry name that can be found (the ZIP library's own limit).
const size_t MAX_FOUND_NAME = 255;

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
