// Lets the ZIP library read an archive held in memory instead of a file (internal).
#pragma once

struct zlib_filefunc64_def_s;

namespace RIR
{
namespace IO
{

// A read-only stream over borrowed bytes, handed to the ZIP library through its
// file-function table. The bytes must outlive the open archive.
class zipMemoryStream
{
public:
    zipMemoryStream() = default;
    zipMemoryStream(const void* bytes, unsigned long long size)
        : bytes(static_cast<const unsigned char*>(bytes)), size(size)
    {
    }

    // Fills the table; the archive is then opened with this stream's address as its name.
    void fill(zlib_filefunc64_def_s& functions);

    // The file functions the ZIP library calls.
    unsigned long read(void* buffer, unsigned long count);
    unsigned long long tell() const { return position; }
    long seek(unsigned long long offset, int origin);

private:
    const unsigned char* bytes = nullptr;
    unsigned long long size = 0;
    unsigned long long position = 0;
};

} // namespace IO
} // namespace RIR
