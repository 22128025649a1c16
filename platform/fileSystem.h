// Files and folders of the platform layer: existence, listing with wildcards, deleting, exclusive
// creation, creation times and the local clock. Paths take '/' or '\' as separator.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace RIR
{
namespace PLATFORM
{

// Something (a file, a folder) is at the path; symbolic links are followed.
bool pathExists(const std::string& path);
// A folder is at the path; symbolic links are followed.
bool isFolder(const std::string& path);
// file is open on a regular file (a folder opens for reading on Linux but has nothing to read).
bool isRegularFile(std::FILE* file);

struct folderEntry
{
    std::string name;
    bool isFolder = false; // a symbolic link is never a folder here, whatever it points to
};

// The entries of the folder ("." and ".." included) in the order the file system lists them, appended;
// false when it cannot be listed.
bool listFolder(const std::string& folder, std::vector<folderEntry>& entries);
// Matches a name against a pattern of '*' (any run) and '?' (one character), without regard to ASCII
// case. As on the system this was made for, a name without a period also matches as if it ended in
// one, so "*.*" matches every name and "*." the names without an extension.
bool wildcardMatch(const std::string& pattern, const std::string& name);
// The entries that match folderAndPattern (a folder, then a pattern after the last separator), in
// listing order, appended; false when the folder cannot be listed.
bool findMatching(const std::string& folderAndPattern, std::vector<folderEntry>& entries);

// Deletes a file or a symbolic link; never a folder.
bool deleteFile(const std::string& path);
// Moves or renames a file or folder within one file system; false when the target exists or the move
// fails.
bool renameEntry(const std::string& from, const std::string& to);
// True for a symbolic link itself (never followed).
bool isSymbolicLink(const std::string& path);
// Deletes the folder with everything in it, depth first, never following a symbolic link (a link is
// deleted, not what it points to). What cannot be deleted stays, and so do the folders holding it.
void removeFolderTree(const std::string& folder);

enum class createResult
{
    created,
    exists, // something is at the path already: nothing was touched
    failed,
};
// Creates an empty file, only when nothing is at the path (not even a dangling link).
createResult createFileExclusive(const std::string& path);
// The same, readable and writable by the owner only (mode 0600).
createResult createPrivateFileExclusive(const std::string& path);
createResult createFolder(const std::string& path);
// The same, readable, writable and searchable by the owner only (mode 0700).
createResult createPrivateFolder(const std::string& path);
// A new folder named prefix and six random characters under $TMPDIR (the system's temporary folder
// when that is unset or empty), readable, writable and searchable by the owner only (mode 0700).
// False, folder untouched, when it cannot be made.
bool createPrivateTemporaryFolder(const std::string& prefix, std::string& folder);

// Seconds since 1970 (UTC) of the file's creation; the last change of its data where the file system
// keeps no creation time. False when nothing is at the path.
bool fileCreationTime(const std::string& path, std::int64_t& seconds);

struct localTime
{
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};
// A moment in local time with the current time-zone rules.
bool localTimeOf(std::int64_t seconds, localTime& time);
localTime localTimeNow();

// The full path of the running program's executable file.
std::string executablePath();

} // namespace PLATFORM
} // namespace RIR
