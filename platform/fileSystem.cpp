#include "platform/fileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace RIR
{
namespace PLATFORM
{

namespace
{

std::string native(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// One character of UTF-8 text (a byte that starts no valid sequence counts alone), ASCII letters folded.
std::vector<std::uint32_t> foldedCharacters(const std::string& text)
{
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < text.size();)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!valid)
            length = 1;
        std::uint32_t code = valid && length > 1 ? (c & (0x7F >> length)) : c;
        for (size_t k = 1; valid && k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (code >= 'A' && code <= 'Z')
            code += 'a' - 'A';
        out.push_back(code);
        i += length;
    }
    return out;
}

bool matchFrom(const std::vector<std::uint32_t>& p, size_t pi, const std::vector<std::uint32_t>& n, size_t ni)
{
    // Greedy with one back-track point per star: linear in practice, never exponential.
    size_t star = SIZE_MAX, starName = 0;
    while (ni < n.size())
    {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni]))
        {
            ++pi;
            ++ni;
        }
        else if (pi < p.size() && p[pi] == '*')
        {
            star = pi++;
            starName = ni;
        }
        else if (star != SIZE_MAX)
        {
            pi = star + 1;
            ni = ++starName;
        }
        else
            return false;
    }
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

void removeInside(int folderFd)
{
    DIR* dir = fdopendir(folderFd);
    if (!dir)
    {
        close(folderFd);
        return;
    }
    std::vector<std::string> names;
    while (dirent* e = readdir(dir))
    {
        std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    for (const std::string& name : names)
    {
        struct stat st;
        if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
        {
            int inner = openat(dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner >= 0)
                removeInside(inner);
            unlinkat(dirfd(dir), name.c_str(), AT_REMOVEDIR);
        }
        else
            unlinkat(dirfd(dir), name.c_str(), 0);
    }
    closedir(dir);
}

} // namespace

bool pathExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(native(path).c_str(), &st) == 0;
}

bool isFolder(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(native(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(std::FILE* file)
{
    struct stat info;
    return file && fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

bool listFolder(const std::string& folder, std::vector<folderEntry>& entries)
{
    std::string path = native(folder);
    int fd = open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = fdopendir(fd);
    if (!dir)
    {
        close(fd);
        return false;
    }
    while (dirent* e = readdir(dir))
    {
        folderEntry entry;
        entry.name = e->d_name;
        struct stat st;
        entry.isFolder =
            e->d_type == DT_DIR ||
            (e->d_type == DT_UNKNOWN && fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
             S_ISDIR(st.st_mode));
        entries.push_back(entry);
    }
    closedir(dir);
    return true;
}

bool wildcardMatch(const std::string& pattern, const std::string& name)
{
    std::vector<std::uint32_t> p = foldedCharacters(pattern);
    std::vector<std::uint32_t> n = foldedCharacters(name);
    if (matchFrom(p, 0, n, 0))
        return true;
    if (std::find(n.begin(), n.end(), static_cast<std::uint32_t>('.')) != n.end())
        return false;
    n.push_back('.');
    return matchFrom(p, 0, n, 0);
}

bool findMatching(const std::string& folderAndPattern, std::vector<folderEntry>& entries)
{
    std::string path = native(folderAndPattern);
    size_t cut = path.find_last_of('/');
    std::string folder = cut == std::string::npos ? std::string(".") : path.substr(0, cut + 1);
    std::string pattern = cut == std::string::npos ? path : path.substr(cut + 1);
    std::vector<folderEntry> all;
    if (!listFolder(folder, all))
        return false;
    for (const folderEntry& e : all)
        if (wildcardMatch(pattern, e.name))
            entries.push_back(e);
    return true;
}

bool deleteFile(const std::string& path)
{
    return !path.empty() && unlink(native(path).c_str()) == 0;
}

bool renameEntry(const std::string& from, const std::string& to)
{
    struct stat st;
    if (from.empty() || to.empty() || lstat(native(to).c_str(), &st) == 0)
        return false;
    return rename(native(from).c_str(), native(to).c_str()) == 0;
}

bool isSymbolicLink(const std::string& path)
{
    struct stat st;
    return !path.empty() && lstat(native(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void removeFolderTree(const std::string& folder)
{
    std::string path = native(folder);
    if (path.empty())
        return;
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        removeInside(fd);
    rmdir(path.c_str());
}

namespace
{

createResult createExclusive(const std::string& path, mode_t mode)
{
    int fd = path.empty() ? -1 : open(native(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0)
    {
        close(fd);
        return createResult::created;
    }
    return errno == EEXIST ? createResult::exists : createResult::failed;
}

} // namespace

createResult createFileExclusive(const std::string& path)
{
    return createExclusive(path, 0666);
}

createResult createPrivateFileExclusive(const std::string& path)
{
    return createExclusive(path, 0600);
}

namespace
{

createResult createFolderWithMode(const std::string& path, mode_t mode)
{
    if (!path.empty() && mkdir(native(path).c_str(), mode) == 0)
        return createResult::created;
    return !path.empty() && errno == EEXIST ? createResult::exists : createResult::failed;
}

} // namespace

createResult createFolder(const std::string& path)
{
    return createFolderWithMode(path, 0777);
}

createResult createPrivateFolder(const std::string& path)
{
    return createFolderWithMode(path, 0700);
}

bool createPrivateTemporaryFolder(const std::string& prefix, std::string& folder)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string parent = tmp && *tmp ? tmp : "/tmp";
    while (parent.size() > 1 && parent.back() == '/')
        parent.pop_back();
    std::vector<char> name(parent.begin(), parent.end());
    const std::string tail = "/" + prefix + "XXXXXX";
    name.insert(name.end(), tail.begin(), tail.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        return false;
    folder = name.data();
    return true;
}

bool fileCreationTime(const std::string& path, std::int64_t& seconds)
{
    struct statx sx;
    if (path.empty() || statx(AT_FDCWD, native(path).c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) != 0)
        return false;
    seconds = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
    return true;
}

bool localTimeOf(std::int64_t seconds, localTime& time)
{
    time_t t = static_cast<time_t>(seconds);
    struct tm parts;
    tzset();
    if (!localtime_r(&t, &parts))
        return false;
    time.year = parts.tm_year + 1900;
    time.month = parts.tm_mon + 1;
    time.day = parts.tm_mday;
    time.hour = parts.tm_hour;
    time.minute = parts.tm_min;
    time.second = parts.tm_sec;
    time.millisecond = 0;
    return true;
}

localTime localTimeNow()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    localTime time;
    localTimeOf(now.tv_sec, time);
    time.millisecond = static_cast<int>(now.tv_nsec / 1000000);
    return time;
}

std::string executablePath()
{
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

} // namespace PLATFORM
} // namespace RIR
