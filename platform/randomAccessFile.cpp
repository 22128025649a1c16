#include "platform/randomAccessFile.h"

#include "platform/fileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace RIR
{
namespace PLATFORM
{

randomAccessFile::~randomAccessFile()
{
    if (!temporary.empty())
        abandonReplacementDescriptor(descriptor, temporary);
    else if (descriptor >= 0)
        ::close(descriptor);
}

bool randomAccessFile::openForReading(const std::string& path)
{
    if (descriptor >= 0)
        return false;
    descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    length = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool randomAccessFile::createReplacing(const std::string& path)
{
    if (descriptor >= 0 || path.empty())
        return false;
    descriptor = openReplacementDescriptor(path, temporary);
    target = path;
    length = 0;
    writeFailed = false;
    return descriptor >= 0;
}

bool randomAccessFile::commitReplacement()
{
    if (descriptor < 0 || temporary.empty())
        return false;
    const bool committed = !writeFailed && commitReplacementDescriptor(descriptor, temporary, target);
    if (writeFailed)
        abandonReplacementDescriptor(descriptor, temporary);
    descriptor = -1;
    temporary.clear();
    return committed;
}

namespace
{

// Repeats a positioned transfer (pread or pwrite) until the whole range is done; false on an error
// other than an interruption, or at the end of the file.
template <class Byte, class Transfer>
bool transferAll(Transfer transfer, std::uint64_t offset, Byte* bytes, std::size_t size)
{
    while (size > 0)
    {
        ssize_t done = transfer(bytes, size, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes += done;
        offset += static_cast<std::uint64_t>(done);
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

} // namespace

bool randomAccessFile::readAt(std::uint64_t offset, void* data, std::size_t size) const
{
    const int fd = descriptor;
    return transferAll([fd](std::uint8_t* p, std::size_t n, off_t at) { return pread(fd, p, n, at); }, offset,
                       static_cast<std::uint8_t*>(data), size);
}

bool randomAccessFile::writeAt(std::uint64_t offset, const void* data, std::size_t size)
{
    const int fd = descriptor;
    if (!transferAll([fd](const std::uint8_t* p, std::size_t n, off_t at) { return pwrite(fd, p, n, at); },
                     offset, static_cast<const std::uint8_t*>(data), size))
    {
        writeFailed = true;
        return false;
    }
    length = std::max<std::uint64_t>(length, offset + size);
    return true;
}

} // namespace PLATFORM
} // namespace RIR
