#include "engine/io/zipStreams.h"

#include "engine/io/safeFile.h"

#include <minizip/ioapi.h>

#include <cstdio>
#include <cstring>

namespace RIR
{
namespace IO
{

namespace
{

zipStream* streamOf(voidpf stream)
{
    return static_cast<zipStream*>(stream);
}

voidpf ZCALLBACK openStream(voidpf, const void* name, int mode)
{
    zipStream* stream = static_cast<zipStream*>(const_cast<void*>(name));
    return stream->open(mode) ? stream : nullptr;
}

uLong ZCALLBACK readStream(voidpf, voidpf stream, void* buffer, uLong count)
{
    return streamOf(stream)->read(buffer, count);
}

uLong ZCALLBACK writeStream(voidpf, voidpf stream, const void* buffer, uLong count)
{
    return streamOf(stream)->write(buffer, count);
}

ZPOS64_T ZCALLBACK tellStream(voidpf, voidpf stream)
{
    return streamOf(stream)->tell();
}

long ZCALLBACK seekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    return streamOf(stream)->seek(offset, origin);
}

// The stream's owner closes what lies below it.
int ZCALLBACK closeStream(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK errorStream(voidpf, voidpf stream)
{
    return streamOf(stream)->good() ? 0 : 1;
}

} // namespace

const void* zipStream::fill(zlib_filefunc64_def_s& functions)
{
    functions.zopen64_file = openStream;
    functions.zread_file = readStream;
    functions.zwrite_file = writeStream;
    functions.ztell64_file = tellStream;
    functions.zseek64_file = seekStream;
    functions.zclose_file = closeStream;
    functions.zerror_file = errorStream;
    functions.opaque = nullptr;
    // The library hands the name back to openStream, which reads it as this base.
    return static_cast<const zipStream*>(this);
}

bool zipMemoryStream::open(int mode)
{
    // Only reading is offered.
    position = 0;
    return (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ &&
           !(mode & ZLIB_FILEFUNC_MODE_CREATE);
}

unsigned long zipMemoryStream::read(void* buffer, unsigned long count)
{
    const unsigned long long left = position < size ? size - position : 0;
    const unsigned long n = count < left ? count : static_cast<unsigned long>(left);
    if (n > 0)
        std::memcpy(buffer, bytes + position, n);
    position += n;
    return n;
}

long zipMemoryStream::seek(unsigned long long offset, int origin)
{
    unsigned long long from = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        from = position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        from = size;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    // The offset is signed in the library's sense: unsigned wrap-around gives the
    // target, and anything before the start wraps past the end.
    const unsigned long long target = from + offset;
    if (target > size)
        return -1;
    position = target;
    return 0;
}

bool zipSaveStream::open(int mode)
{
    // Only creating a new archive is offered.
    return (mode & ZLIB_FILEFUNC_MODE_CREATE) && out.isOpen();
}

unsigned long zipSaveStream::write(const void* data, unsigned long count)
{
    if (failed || !out.write(data, count))
    {
        failed = true;
        return 0;
    }
    return count;
}

unsigned long long zipSaveStream::tell()
{
    const long at = out.isOpen() ? std::ftell(out.stream()) : -1;
    if (at < 0)
    {
        failed = true;
        return ~0ull;
    }
    return static_cast<unsigned long long>(at);
}

long zipSaveStream::seek(unsigned long long offset, int origin)
{
    int whence = SEEK_SET;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        whence = SEEK_CUR;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        whence = SEEK_END;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        failed = true;
    // The offset is signed in the library's sense: the cast gives it back.
    if (failed || !out.isOpen() || std::fseek(out.stream(), static_cast<long>(offset), whence) != 0)
    {
        failed = true;
        return -1;
    }
    return 0;
}

} // namespace IO
} // namespace RIR
