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
    // Removes any file at the path, then creates a new one for writing (never written through).
    bool createReplacing(const std::string& path);

    // The whole range or false; interrupted calls are repeated.
    bool readAt(std::uint64_t offset, void* data, std::size_t size) const;
    bool writeAt(std::uint64_t offset, const void* data, std::size_t size);
    // Waits until everything written has reached the disk.
    bool flushToDisk();

    std::uint64_t size() const { return length; }

private:
    int descriptor = -1;
    std::uint64_t length = 0;
};

} // namespace PLATFORM
} // namespace RIR
