// Finding, creating and deleting files and folders, their creation dates, and names nobody uses yet.
// Paths take '/' or '\' as separator. Failures of single entries are skipped silently.
#pragma once

#include <string>
#include <vector>

namespace RIR
{
namespace SYSTEM
{

// Something (file or folder) is at the path.
bool fileExists(const std::string& path);
// Something is at the path; also true for a file.
bool folderExists(std::string& path);
// Deletes the folder with everything in it, depth first. Symbolic links are deleted, never followed;
// what cannot be deleted stays, with the folders that hold it.
void removeFolder(const char* folder);
// Appends the names (without folder) of the entries matching folder + filter, in listing order, "."
// and ".." included when the filter matches them; folders are listed too. The folder is a plain prefix
// (it ends with a separator); the filter holds '*' and '?', compared without regard to ASCII case.
void findAllFilterFile(const std::string& folder, const std::string& filter, std::vector<std::string>& names);
// Deletes the files matching folder + filter; folders are skipped.
void removeAllFilterFile(const std::string& folder, const std::string& filter);
// The file's creation time in local time as "dd/mm/yyyy hh:mm" (the last change of its data where the
// file system keeps no creation time); empty when nothing is at the path.
void getFileCreationDate(const std::string& path, std::string& out);

// Names made of the prefix and the local time in lower-case hexadecimal, with a counter once the time
// alone is taken; folder and parent are plain prefixes, the extension has its period. With create the
// name is reserved at once: the file is created exclusively (a name that someone takes meanwhile is
// skipped, and nothing is ever truncated), the folder made. False, out untouched, when it cannot be
// created (a missing or unwritable folder).
bool getUniqueFilename(std::string& out, const std::string& folder, const std::string& prefix,
                       const std::string& extension, bool shortForm, bool upperCase, bool create);
bool getUniqueFoldername(std::string& out, const std::string& parent, const std::string& prefix,
                         bool shortForm, bool upperCase, bool create);

// The local time a unique name is built from.
struct uniqueNameTime
{
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};
// The candidate of an attempt (0 first): short form S, Q, SQ, MSQ, HMSQ, DHMSQ, then DHMSQ and the
// attempt; long form DHMSQ, then DHMSQ and the attempt.
std::string uniqueNameCandidate(const std::string& prefix, const uniqueNameTime& time, int attempt,
                                bool shortForm, bool upperCase);

} // namespace SYSTEM
} // namespace RIR
