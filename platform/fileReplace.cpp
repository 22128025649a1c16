#include "platform/fileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <random>

namespace RIR
{
namespace PLATFORM
{

namespace
{

// Longest chain of links followed, as the kernel's own limit.
constexpr int MAX_LINKS = 40;

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string randomSuffix()
{
    static const char digits[] = "0123456789abcdef";
    std::random_device device;
    std::uint32_t bits = device();
    std::string suffix(8, '0');
    for (char& c : suffix)
    {
        c = digits[bits & 15];
        bits >>= 4;
    }
    return suffix;
}

// A new name survives a crash only once its folder is synced; the content is complete either way, so a
// folder that cannot be synced does not fail the save.
void syncFolderOf(const std::string& path)
{
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0)
    {
        (void)::fsync(dir);
        ::close(dir);
    }
}

// O_EXCL so that no existing file (or link planted under the name) is ever written through.
int createExclusive(const std::string& path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

} // namespace

std::string followSymbolicLinks(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < MAX_LINKS; ++hop)
    {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string target(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), &target[0], target.size());
        if (n <= 0 || size_t(n) >= target.size())
            return current;
        target.resize(size_t(n));
        current = target[0] == '/' ? target : folderOf(current) + "/" + target;
    }
    return current;
}

int openReplacementDescriptor(const std::string& target, std::string& tempPath)
{
    tempPath.clear();
    const std::string folder = folderOf(target);
    int fd = -1;
    std::string candidate;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt)
    {
        candidate = target + ".save-" + randomSuffix();
        fd = createExclusive(candidate);
        if (fd < 0 && errno == ENAMETOOLONG)
        {
            candidate = folder + "/.save-" + randomSuffix();
            fd = createExclusive(candidate);
        }
        if (fd < 0 && errno != EEXIST)
            return -1;
    }
    if (fd < 0)
        return -1;
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        (void)::fchmod(fd, st.st_mode & 07777);
    tempPath = candidate;
    return fd;
}

std::FILE* openReplacement(const std::string& target, std::string& tempPath)
{
    tempPath.clear();
    // A device or pipe is written in place: renaming over it would replace the device node.
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode))
        return std::fopen(target.c_str(), "wb");
    std::string candidate;
    const int fd = openReplacementDescriptor(target, candidate);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file)
    {
        abandonReplacementDescriptor(fd, candidate);
        return nullptr;
    }
    tempPath = candidate;
    return file;
}

namespace
{

// The last step of both commits: the temporary file, closed, replaces target when written is true;
// otherwise, or when the rename fails, it is removed.
bool renameOverTarget(bool written, const std::string& tempPath, const std::string& target)
{
    if (!written || ::rename(tempPath.c_str(), target.c_str()) != 0)
    {
        ::unlink(tempPath.c_str());
        return false;
    }
    syncFolderOf(target);
    return true;
}

} // namespace

bool commitReplacement(std::FILE* file, const std::string& tempPath, const std::string& target)
{
    if (!file)
        return false;
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    if (tempPath.empty())
        return std::fclose(file) == 0 && ok; // written in place
    ok = ok && ::fsync(::fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    return renameOverTarget(ok, tempPath, target);
}

bool commitReplacementDescriptor(int fd, const std::string& tempPath, const std::string& target)
{
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return renameOverTarget(ok, tempPath, target);
}

void abandonReplacement(std::FILE* file, const std::string& tempPath)
{
    if (file)
        std::fclose(file);
    if (!tempPath.empty())
        ::unlink(tempPath.c_str());
}

void abandonReplacementDescriptor(int fd, const std::string& tempPath)
{
    if (fd >= 0)
        ::close(fd);
    if (!tempPath.empty())
        ::unlink(tempPath.c_str());
}

std::string fileSetReplacement::add(const std::string& target)
{
    entry e;
    e.added = target;
    e.target = followSymbolicLinks(target);
    const int fd = openReplacementDescriptor(e.target, e.temporary);
    if (fd < 0)
        return std::string();
    ::close(fd);
    entries.push_back(e);
    return e.temporary;
}

bool fileSetReplacement::keepOld(entry& e)
{
    struct stat st;
    if (::lstat(e.target.c_str(), &st) != 0)
        return errno == ENOENT;
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        const std::string candidate = e.target + ".old-" + randomSuffix();
        if (::link(e.target.c_str(), candidate.c_str()) == 0)
        {
            e.oldContent = candidate;
            return true;
        }
        if (errno == EEXIST)
            continue;
        // No second link here (the file system has none, or the target is a folder): moved aside.
        const int fd = createExclusive(candidate);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            return false;
        }
        ::close(fd);
        if (::rename(e.target.c_str(), candidate.c_str()) == 0)
        {
            e.oldContent = candidate;
            return true;
        }
        ::unlink(candidate.c_str());
        return false;
    }
    return false;
}

void fileSetReplacement::backOut(std::size_t count)
{
    for (std::size_t k = count + 1; k-- > 0;)
    {
        entry& e = entries[k];
        if (!e.oldContent.empty())
        {
            // Renaming a second link over its own file leaves it: it is removed then, as after a move.
            if (::rename(e.oldContent.c_str(), e.target.c_str()) == 0)
                ::unlink(e.oldContent.c_str());
        }
        else if (k < count)
            ::unlink(e.target.c_str());
    }
}

bool fileSetReplacement::commit()
{
    failed.clear();
    for (std::size_t k = 0; k < entries.size(); ++k)
    {
        entry& e = entries[k];
        if (!keepOld(e) || ::rename(e.temporary.c_str(), e.target.c_str()) != 0)
        {
            failed = e.added;
            backOut(k);
            abandon();
            return false;
        }
        e.temporary.clear();
    }
    for (const entry& e : entries)
    {
        if (!e.oldContent.empty())
            ::unlink(e.oldContent.c_str());
        syncFolderOf(e.target);
    }
    entries.clear();
    return true;
}

void fileSetReplacement::abandon()
{
    for (const entry& e : entries)
        if (!e.temporary.empty())
            ::unlink(e.temporary.c_str());
    entries.clear();
}

void keepRunningPastFileSizeLimit()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace PLATFORM
} // namespace RIR
