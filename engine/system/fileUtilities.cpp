#include "engine/system/fileUtilities.h"

#include "platform/fileSystem.h"

#include <cctype>
#include <cstdio>
#include <functional>

namespace RIR
{
namespace SYSTEM
{

namespace
{

std::string hex(int value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%x", static_cast<unsigned>(value));
    return text;
}

uniqueNameTime now()
{
    PLATFORM::localTime t = PLATFORM::localTimeNow();
    uniqueNameTime u;
    u.day = t.day;
    u.hour = t.hour;
    u.minute = t.minute;
    u.second = t.second;
    u.millisecond = t.millisecond;
    return u;
}

// Tries candidates until one is free (and, when reserving, was taken by us); false, out untouched,
// when the reservation fails for another reason than a name taken meanwhile.
bool uniquePath(std::string& out, const std::string& before, const std::string& prefix, const std::string& after,
                bool shortForm, bool upperCase, bool create,
                const std::function<PLATFORM::createResult(const std::string&)>& reserve)
{
    uniqueNameTime time = now();
    for (int attempt = 0;; ++attempt)
    {
        std::string path = before + uniqueNameCandidate(prefix, time, attempt, shortForm, upperCase) + after;
        if (PLATFORM::pathExists(path))
            continue;
        const PLATFORM::createResult reserved = create ? reserve(path) : PLATFORM::createResult::created;
        if (reserved == PLATFORM::createResult::exists)
            continue;
        if (reserved == PLATFORM::createResult::failed)
            return false;
        out = path;
        return true;
    }
}

} // namespace

bool fileExists(const std::string& path)
{
    return PLATFORM::pathExists(path);
}

bool folderExists(std::string& path)
{
    return PLATFORM::pathExists(path);
}

void removeFolder(const char* folder)
{
    if (folder)
        PLATFORM::removeFolderTree(folder);
}

void findAllFilterFile(const std::string& folder, const std::string& filter, std::vector<std::string>& names)
{
    std::vector<PLATFORM::folderEntry> entries;
    PLATFORM::findMatching(folder + filter, entries);
    for (const PLATFORM::folderEntry& e : entries)
        names.push_back(e.name);
}

void removeAllFilterFile(const std::string& folder, const std::string& filter)
{
    std::vector<PLATFORM::folderEntry> entries;
    PLATFORM::findMatching(folder + filter, entries);
    for (const PLATFORM::folderEntry& e : entries)
        if (!e.isFolder)
            PLATFORM::deleteFile(folder + e.name);
}

void getFileCreationDate(const std::string& path, std::string& out)
{
    std::int64_t seconds = 0;
    PLATFORM::localTime t;
    if (!PLATFORM::fileCreationTime(path, seconds) || !PLATFORM::localTimeOf(seconds, t))
    {
        out.clear();
        return;
    }
    char text[64];
    std::snprintf(text, sizeof(text), "%02d/%02d/%d %02d:%02d", t.day, t.month, t.year, t.hour, t.minute);
    out = text;
}

std::string uniqueNameCandidate(const std::string& prefix, const uniqueNameTime& time, int attempt,
                                bool shortForm, bool upperCase)
{
    std::string d = hex(time.day), h = hex(time.hour), m = hex(time.minute), s = hex(time.second),
                q = hex(time.millisecond);
    std::string full = d + h + m + s + q;
    std::string tail;
    if (!shortForm)
        tail = attempt == 0 ? full : full + hex(attempt);
    else
    {
        const std::string forms[] = {s, q, s + q, m + s + q, h + m + s + q, full};
        tail = attempt < 6 ? forms[attempt] : full + hex(attempt);
    }
    std::string name = prefix + tail;
    if (upperCase)
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

bool getUniqueFilename(std::string& out, const std::string& folder, const std::string& prefix,
                       const std::string& extension, bool shortForm, bool upperCase, bool create)
{
    return uniquePath(out, folder, prefix, extension, shortForm, upperCase, create, PLATFORM::createFileExclusive);
}

bool getUniqueFoldername(std::string& out, const std::string& parent, const std::string& prefix,
                         bool shortForm, bool upperCase, bool create)
{
    return uniquePath(out, parent, prefix, std::string(), shortForm, upperCase, create, PLATFORM::createFolder);
}

} // namespace SYSTEM
} // namespace RIR
