#include "engine/io/ioFile.h"

#include "engine/io/ioFilePaths.h"
#include "engine/io/safeFile.h"
#include "platform/fileSystem.h"
#include "platform/resources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace RIR
{
namespace IO
{

namespace detail
{

std::string withForwardSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

} // namespace detail

namespace
{

// Windows text-mode reading: CR LF pairs become LF. Returns the new length.
size_t translateLineEnds(unsigned char* bytes, size_t count)
{
    size_t out = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (bytes[i] == '\r' && i + 1 < count && bytes[i + 1] == '\n')
            continue;
        bytes[out++] = bytes[i];
    }
    return out;
}

} // namespace

bool ioFile::readFromFile(const std::string& path, void*& data, unsigned long& size, bool binary)
{
    std::FILE* f = std::fopen(detail::withForwardSlashes(path).c_str(), "rb");
    if (!f)
        return false;
    if (!PLATFORM::isRegularFile(f))
    {
        std::fclose(f);
        return false;
    }
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        length = std::ftell(f);
    if (length < 0 || std::fseek(f, 0, SEEK_SET) != 0)
    {
        std::fclose(f);
        return false;
    }
    const size_t count = static_cast<size_t>(length);
    // One byte more than needed, so that an empty file still gives a block to free.
    unsigned char* block = static_cast<unsigned char*>(std::calloc(count + 1, 1));
    if (!block)
    {
        std::fclose(f);
        return false;
    }
    const size_t got = std::fread(block, 1, count, f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
    {
        std::free(block);
        return false;
    }
    if (!binary)
    {
        const size_t kept = translateLineEnds(block, got);
        std::memset(block + kept, 0, count - kept);
    }
    data = block;
    size = static_cast<unsigned long>(count);
    return true;
}

bool ioFile::writeToFile(const std::string& path, const void* const& data, unsigned long size)
{
    if (path.empty() || !data || size == 0)
        return false;
    return saveFileSafely(detail::withForwardSlashes(path), data, size);
}

bool ioFile::writeToFile(const std::string& path, const std::string& text)
{
    return saveFileSafely(detail::withForwardSlashes(path), text.data(), text.size());
}

bool ioFile::readFromResource(PLATFORM::HRSRC resource, PLATFORM::HINSTANCE module, void*& data,
                              unsigned long& size)
{
    const void* bytes = PLATFORM::loadResource(module, resource);
    if (!bytes)
        return false;
    size = PLATFORM::sizeofResource(module, resource);
    // Read-only memory of the module, handed out as the untyped pointer callers expect.
    data = const_cast<void*>(bytes);
    return true;
}

} // namespace IO
} // namespace RIR
