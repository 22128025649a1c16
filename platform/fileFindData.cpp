#include "platform/fileFindData.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace RIR
{
namespace PLATFORM
{

namespace
{

FILETIME fileTimeOf(const struct timespec& t)
{
    // Seconds between 1601-01-01 and 1970-01-01.
    const std::int64_t epochOffset = 11644473600LL;
    std::uint64_t ticks = static_cast<std::uint64_t>(
        (static_cast<std::int64_t>(t.tv_sec) + epochOffset) * 10000000LL + t.tv_nsec / 100);
    FILETIME f;
    f.dwLowDateTime = static_cast<std::uint32_t>(ticks & 0xFFFFFFFFu);
    f.dwHighDateTime = static_cast<std::uint32_t>(ticks >> 32);
    return f;
}

} // namespace

bool findDataOfPath(const std::string& path, WIN32_FIND_DATAA& data)
{
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    struct stat st;
    if (native.empty() || stat(native.c_str(), &st) != 0)
        return false;

    WIN32_FIND_DATAA result;
    std::string name =
        native.substr(native.find_last_of('/') == std::string::npos ? 0 : native.find_last_of('/') + 1);
    if (S_ISDIR(st.st_mode))
        result.dwFileAttributes |= FILE_ATTRIBUTE_DIRECTORY;
    else
        result.dwFileAttributes |= FILE_ATTRIBUTE_ARCHIVE;
    if (access(native.c_str(), W_OK) != 0)
        result.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        result.dwFileAttributes |= FILE_ATTRIBUTE_HIDDEN;
    result.ftCreationTime = fileTimeOf(st.st_ctim);
    result.ftLastAccessTime = fileTimeOf(st.st_atim);
    result.ftLastWriteTime = fileTimeOf(st.st_mtim);
    std::uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
    result.nFileSizeHigh = static_cast<std::uint32_t>(size >> 32);
    result.nFileSizeLow = static_cast<std::uint32_t>(size & 0xFFFFFFFFu);
    std::strncpy(result.cFileName, name.c_str(), sizeof(result.cFileName) - 1);
    data = result;
    return true;
}

} // namespace PLATFORM
} // namespace RIR
