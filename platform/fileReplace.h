// Replacing a file as a whole: the new content goes into a temporary file beside the target,
// which is renamed over the target only once every byte has reached the disk.
#pragma once

#include <cstdio>
#include <string>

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

// Makes a write past the process's file-size limit fail as a full disk does, instead of ending the
// process with the kernel's signal: the writers then report it and remove their temporary files.
// For the start routine of a program: it sets a process-wide signal disposition.
void keepRunningPastFileSizeLimit();

} // namespace PLATFORM
} // namespace RIR
