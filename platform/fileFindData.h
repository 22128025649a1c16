// The Win32 find-data record of one file or folder, filled from the file system's own information.
#pragma once

#include <cstdint>
#include <string>

namespace RIR
{
namespace PLATFORM
{

// 100-nanosecond intervals since 1 January 1601 (UTC), split in two halves.
struct FILETIME
{
    std::uint32_t dwLowDateTime = 0;
    std::uint32_t dwHighDateTime = 0;
};

enum : std::uint32_t
{
    FILE_ATTRIBUTE_READONLY = 0x01,
    FILE_ATTRIBUTE_HIDDEN = 0x02,
    FILE_ATTRIBUTE_DIRECTORY = 0x10,
    FILE_ATTRIBUTE_ARCHIVE = 0x20,
    FILE_ATTRIBUTE_NORMAL = 0x80,
};

struct WIN32_FIND_DATAA
{
    std::uint32_t dwFileAttributes = 0;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    std::uint32_t nFileSizeHigh = 0;
    std::uint32_t nFileSizeLow = 0;
    std::uint32_t dwReserved0 = 0;
    std::uint32_t dwReserved1 = 0;
    char cFileName[260] = {};
    char cAlternateFileName[14] = {};
};

// Fills data for the file or folder at path ('/' or '\' separators); false, data untouched, when it
// does not exist. Names starting with '.' are hidden; the creation time is the status-change time.
bool findDataOfPath(const std::string& path, WIN32_FIND_DATAA& data);

} // namespace PLATFORM
} // namespace RIR
