// Whole files, executable resources and ZIP archive entries moved in and out of memory.
#pragma once

#include "platform/winTypes.h"

#include <string>
#include <vector>

namespace RIR
{
namespace SYSTEM
{
class callBack;
}

namespace IO
{

// Blocks handed out by the readers come from malloc, are zero-filled before the
// data is read into them, belong to the caller and are released with free.
// Paths take '/' or '\' as separator. Every member reports success by its result;
// on failure the out-parameters are left as they were.
class ioFile
{
public:
    // The whole file. In text mode (binary false) CR LF line ends are read as LF:
    // size stays the file's byte size and the tail left over stays zero.
    static bool readFromFile(const std::string& path, void*& data, unsigned long& size, bool binary);

    // size bytes of data into the file, replacing it. False for an empty path, no data or size 0.
    [[nodiscard]] static bool writeToFile(const std::string& path, const void* const& data, unsigned long size);
    // The characters of text into the file, replacing it.
    [[nodiscard]] static bool writeToFile(const std::string& path, const std::string& text);

    // The address and size of a resource found in module (platform/resources.h).
    // The memory is the module's own: read-only, never freed.
    static bool readFromResource(RIR::PLATFORM::HRSRC resource, RIR::PLATFORM::HINSTANCE module, void*& data,
                                 unsigned long& size);

    // Entry names are compared without regard to ASCII case; names longer than
    // 255 bytes are never found. An entry of size 0 counts as missing.

    // Whether every name is a non-empty entry of the archive (true for no names).
    static bool findFromZipFile(const std::string& archivePath, const std::vector<std::string>& names);

    // One entry, unpacked into a new block. A damaged entry (bad checksum, short
    // or implausibly large data) is a failure.
    static bool readFromZipFile(const std::string& archivePath, const std::string& entryName, void*& data,
                                unsigned long& size);
    // The same for an archive held in memory (for example a resource).
    static bool readFromMemoryZipFile(const void* archiveData, unsigned long archiveSize,
                                      const std::string& entryName, void*& data, unsigned long& size);

    // A new archive replacing the file, holding file sources[i] under names[i], deflated, '\' in
    // names stored as '/', names (UTF-8) flagged as UTF-8. Saved as the safe writer saves: built
    // beside the target, which keeps its old content unless every entry was added and the archive
    // finished cleanly. Progress goes 1, then up to 99 per entry, then 100, also on failure;
    // progress may be null. With more than one thread the entries are deflated on that many at once
    // (a few of them held packed in memory until their turn); the archive's bytes are the same.
    [[nodiscard]] static bool writeToZipFile(const std::string& archivePath,
                                             const std::vector<std::string>& names,
                                             const std::vector<std::string>& sources,
                                             RIR::SYSTEM::callBack* progress, unsigned threads = 1);

    // Writes every entry named in names, then every entry of the archive, into folder (whose
    // sub-folders must exist), each file replaced as the safe writer replaces it. Any name that is
    // absolute, has a drive letter or a ".." part, or would be written through a symbolic link
    // leading out of folder fails the export before anything is written, names unchanged.
    // Otherwise the archive's entry names are appended to names, and the export stops with false
    // at the first entry that cannot be read or written; files written before stay.
    static bool exportAllFromZipFile(const std::string& archivePath, const std::string& folderPath,
                                     std::vector<std::string>& names);
};

} // namespace IO
} // namespace RIR
