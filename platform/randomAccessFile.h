// A file read and written at byte offsets, with no shared position; closed with the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace RIR
{
namespace PLATFORM
{

class randomAccessFile
{
public:
    randomAccessFile() = default;
    ~randomAccessFile();
    randomAccessFile(const randomAccessFile&) = delete;
    randomAccessFile& operator=(const randomAccessFile&) = delete;

    // Opens an existing regular file (never a folder or a device) for reading; size() is its length.
    bool openForReading(const std::string& path);
    // Starts a new file that is to replace the one at the path: it is written beside it and takes its
    // place (the path's own entry, never written through a link) only at commitReplacement. Until
    // then the file at the path keeps its content; an object destroyed without commit removes the
    // new file.
    bool createReplacing(const std::string& path);
    // Syncs and closes the new file and renames it over the path; true only when every step
    // succeeded and no write had failed. The file is closed, and on failure removed, in every case.
    [[nodiscard]] bool commitReplacement();

    // The whole range or false; interrupted calls are repeated.
    bool readAt(std::uint64_t offset, void* data, std::size_t size) const;
    bool writeAt(std::uint64_t offset, const void* data, std::size_t size);

    std::uint64_t size() const { return length; }

private:
    int descriptor = -1;
    std::uint64_t length = 0;
    // While replacing: the file it replaces, the new file's own path, and whether a write failed.
    std::string target;
    std::string temporary;
    bool writeFailed = false;
};

} // namespace PLATFORM
} // namespace RIR
