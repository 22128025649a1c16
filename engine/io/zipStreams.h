// Lets the ZIP library read an archive held in memory, or write one through the safe writer, instead
// of a file it opens itself (internal).
#pragma once

struct zlib_filefunc64_def_s;

namespace RIR
{
namespace IO
{

class safeFileWriter;

// A stream handed to the ZIP library through its file-function table.
class zipStream
{
public:
    virtual ~zipStream() = default;

    // Fills the table and gives the name to open the archive with.
    const void* fill(zlib_filefunc64_def_s& functions);

    // The file functions the ZIP library calls; mode is the library's open mode.
    virtual bool open(int mode) = 0;
    virtual unsigned long read(void*, unsigned long) { return 0; }
    virtual unsigned long write(const void*, unsigned long) { return 0; }
    virtual unsigned long long tell() = 0;
    virtual long seek(unsigned long long offset, int origin) = 0;
    virtual bool good() const { return true; }
};

// A read-only stream over borrowed bytes, which must outlive the open archive.
class zipMemoryStream : public zipStream
{
public:
    zipMemoryStream() = default;
    zipMemoryStream(const void* bytes, unsigned long long size)
        : bytes(static_cast<const unsigned char*>(bytes)), size(size)
    {
    }

    bool open(int mode) override;
    unsigned long read(void* buffer, unsigned long count) override;
    unsigned long long tell() override { return position; }
    long seek(unsigned long long offset, int origin) override;

private:
    const unsigned char* bytes = nullptr;
    unsigned long long size = 0;
    unsigned long long position = 0;
};

// A write-only stream into an open safe writer. Every failed write or seek is remembered, so that a
// failure the library itself forgets (its close answers for its last step only) still keeps the
// archive from replacing its target.
class zipSaveStream : public zipStream
{
public:
    explicit zipSaveStream(safeFileWriter& out) : out(out) {}

    bool open(int mode) override;
    unsigned long write(const void* data, unsigned long count) override;
    unsigned long long tell() override;
    long seek(unsigned long long offset, int origin) override;
    // True while every write and seek succeeded.
    bool good() const override { return !failed; }

private:
    safeFileWriter& out;
    bool failed = false;
};

} // namespace IO
} // namespace RIR
