// Saving a file so that a failed save never costs the file that was there before.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace RIR
{
namespace IO
{

// Every writer of the engine saves through this. The content goes to a temporary file in the
// target's folder and replaces the target (the file a symbolic link names, with the old
// file's permission bits) only when every write, the flush and the close succeeded. Until
// commit the target is untouched; a writer destroyed or abandoned without commit removes the
// temporary file.
class safeFileWriter
{
public:
    safeFileWriter() = default;
    ~safeFileWriter();
    safeFileWriter(const safeFileWriter&) = delete;
    safeFileWriter& operator=(const safeFileWriter&) = delete;

    // Starts a save to path ('/' or '\' separators). False when the temporary file cannot be
    // created (missing folder, no permission); nothing is touched then.
    [[nodiscard]] bool open(const std::string& path);
    bool isOpen() const { return file != nullptr; }
    // Appends size bytes; false, and the whole save fails, when they cannot all be written (so a
    // writer may leave the answer to commit).
    bool write(const void* data, std::size_t size);
    bool write(const std::string& text) { return write(text.data(), text.size()); }
    // True while nothing has failed since open.
    bool good() const { return file != nullptr && !failed; }
    // The open temporary file, for writers that print into it; their errors are noticed by
    // commit through the stream's error state.
    std::FILE* stream() const { return file; }
    // Finishes the save; true when the target now holds exactly what was written.
    [[nodiscard]] bool commit();
    // Drops the save; the target keeps its old content.
    void abandon();

private:
    std::FILE* file = nullptr;
    std::string target;
    std::string temporary;
    bool failed = false;
};

// The whole block as the new content of path, saved as above. An empty block gives an empty file.
[[nodiscard]] bool saveFileSafely(const std::string& path, const void* data, std::size_t size);

} // namespace IO
} // namespace RIR
