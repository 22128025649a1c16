#include "engine/io/zipMemoryStream.h"

#include <minizip/ioapi.h>

#include <cstring>

namespace RIR
{
namespace IO
{

namespace
{

zipMemoryStream* streamOf(voidpf stream)
{
    return static_cast<zipMemoryStream*>(stream);
}

voidpf ZCALLBACK openStream(voidpf, const void* name, int mode)
{
    // Only reading is offered.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ ||
        (mode & ZLIB_FILEFUNC_MODE_CREATE))
        return nullptr;
    return const_cast<void*>(name);
}

uLong ZCALLBACK readStream(voidpf, voidpf stream, void* buffer, uLong count)
{
    return streamOf(stream)->read(buffer, count);
}

uLong ZCALLBACK writeStream(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK tellStream(voidpf, voidpf stream)
{
    return streamOf(stream)->tell();
}

long ZCALLBACK seekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    return streamOf(stream)->seek(offset, origin);
}

int ZCALLBACK closeStream(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK errorStream(voidpf, voidpf)
{
    return 0;
}

} // namespace

void zipMemoryStream::fill(zlib_filefunc64_def_s& functions)
{
    position = 0;
    functions.zopen64_file = openStream;
    functions.zread_file = readStream;
    functions.zwrite_file = writeStream;
    functions.ztell64_file = tellStream;
    functions.zseek64_file = seekStream;
    functions.zclose_file = closeStream;
    functions.zerror_file = errorStream;
    functions.opaque = nullptr;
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

} // namespace IO
} // namespace RIR
