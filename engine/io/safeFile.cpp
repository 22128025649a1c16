#include "engine/io/safeFile.h"

#include "engine/io/ioFilePaths.h"
#include "platform/fileReplace.h"

namespace RIR
{
namespace IO
{

safeFileWriter::~safeFileWriter()
{
    abandon();
}

bool safeFileWriter::open(const std::string& path)
{
    abandon();
    if (path.empty())
        return false;
    target = PLATFORM::followSymbolicLinks(detail::withForwardSlashes(path));
    file = PLATFORM::openReplacement(target, temporary);
    failed = false;
    return file != nullptr;
}

bool safeFileWriter::write(const void* data, std::size_t size)
{
    if (!file || failed)
        return false;
    if (size && (!data || std::fwrite(data, 1, size, file) != size))
        failed = true;
    return !failed;
}

bool safeFileWriter::commit()
{
    if (!file)
        return false;
    if (failed)
    {
        abandon();
        return false;
    }
    std::FILE* f = file;
    file = nullptr;
    const bool ok = PLATFORM::commitReplacement(f, temporary, target);
    temporary.clear();
    return ok;
}

void safeFileWriter::abandon()
{
    if (!file)
        return;
    PLATFORM::abandonReplacement(file, temporary);
    file = nullptr;
    temporary.clear();
    failed = false;
}

bool saveFileSafely(const std::string& path, const void* data, std::size_t size)
{
    safeFileWriter out;
    return out.open(path) && out.write(data, size) && out.commit();
}

} // namespace IO
} // namespace RIR
