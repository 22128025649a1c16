// Replacing a file as a whole: the new content goes into a temporary file beside the target,
// which is renamed over the target only once every byte has reached the disk.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace RIR
{
namespace PLATFORM
{

// The file a path finally names when its last part is a symbolic link (followed link by link,
// relative links against their own folder); the path itself otherwise. Links that point
// nowhere still give their target, so that saving through them creates it.
std::string followSymbolicLinks(const std::string& path);

// Creates a new, empty file for binary writing in the folder of target, under a fresh name
// beginning with target's own name. When target is an existing file, the new one gets its
// permission bits; otherwise the usual bits of a new file. Null, tempPath empty, on failure.
// An existing target that is neither a file nor a folder (a device, a pipe) is opened itself,
// with tempPath empty: commit then only flushes and closes it.
std::FILE* openReplacement(const std::string& target, std::string& tempPath);

// Flushes, syncs and closes file, then renames tempPath over target. True only when every
// step succeeded and no write on file had failed; on failure the temporary file is removed
// and target is left as it was. file is closed in every case.
[[nodiscard]] bool commitReplacement(std::FILE* file, const std::string& tempPath, const std::string& target);

// Closes file and removes tempPath; target is not touched.
void abandonReplacement(std::FILE* file, const std::string& tempPath);

// The same three steps on a descriptor, for writers that write at offsets. The new file is always
// a temporary one beside target (a device is not written in place); -1, tempPath empty, on failure.
int openReplacementDescriptor(const std::string& target, std::string& tempPath);
// Syncs and closes fd, then renames tempPath over target; as commitReplacement otherwise.
[[nodiscard]] bool commitReplacementDescriptor(int fd, const std::string& tempPath, const std::string& target);
void abandonReplacementDescriptor(int fd, const std::string& tempPath);

// Several files replaced as one: each new content is written by name into a temporary file beside its
// target, and only once all of them are written are they moved over their targets. Any failure, also
// of one of the moves, leaves every target as it was (a target that did not exist does not exist
// again). Destroyed or abandoned without commit, the temporary files are removed.
class fileSetReplacement
{
public:
    fileSetReplacement() = default;
    ~fileSetReplacement() { abandon(); }
    fileSetReplacement(const fileSetReplacement&) = delete;
    fileSetReplacement& operator=(const fileSetReplacement&) = delete;

    // A fresh, empty temporary file beside target (the file a symbolic link names), with the old
    // file's permission bits, for the caller to write; empty when it cannot be made.
    std::string add(const std::string& target);
    // Moves every temporary file over its target, in the order added; false, every target as it
    // was, when one cannot be moved (failedTarget names it).
    [[nodiscard]] bool commit();
    // Removes the temporary files; no target is touched.
    void abandon();
    // The target (as added) whose move failed the last commit; empty after a clean one.
    const std::string& failedTarget() const { return failed; }

private:
    struct entry
    {
        std::string added, target, temporary, oldContent;
    };
    // The old file at e's target kept under a fresh name beside it (a second link where the file system
    // allows, so the target never goes missing); true also when there is none.
    static bool keepOld(entry& e);
    // The first count entries' old files put back, the failing entry's too.
    void backOut(std::size_t count);

    std::vector<entry> entries;
    std::string failed;
};

// Makes a write past the process's file-size limit fail as a full disk does, instead of ending the
// process with the kernel's signal: the writers then report it and remove their temporary files.
// For the start routine of a program: it sets a process-wide signal disposition.
void keepRunningPastFileSizeLimit();

} // namespace PLATFORM
} // namespace RIR
