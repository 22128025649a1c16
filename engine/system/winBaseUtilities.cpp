#include "engine/system/pathUtilities.h"
#include "engine/system/winBase.h"

namespace RIR
{
namespace SYSTEM
{

void winBase::getApplicationPath(std::string& out)
{
    SYSTEM::getApplicationPath(out);
}

void winBase::getApplicationPathW(std::wstring& out)
{
    SYSTEM::getApplicationPathW(out);
}

void winBase::getPathFromFilename(const std::string& path, std::string& out)
{
    SYSTEM::getPathFromFilename(path, out);
}

void winBase::getFileName(const std::string& path, std::string& out)
{
    SYSTEM::getFileName(path, out);
}

void winBase::getFileNameExtension(const std::string& path, std::string& out)
{
    SYSTEM::getFileNameExtension(path, out);
}

void winBase::getExtension(const std::string& path, std::string& out)
{
    SYSTEM::getExtension(path, out);
}

std::string& winBase::stringReplace(std::string& text, const std::string& from, const std::string& to)
{
    return SYSTEM::stringReplace(text, from, to);
}

std::wstring& winBase::stringReplaceW(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    return SYSTEM::stringReplaceW(text, from, to);
}

const std::string& winBase::getDrive(const std::string& path)
{
    return pathStrings.getDrive(path);
}

const std::string& winBase::getPathFromFilename(const std::string& path)
{
    return pathStrings.getPathFromFilename(path);
}

const std::string& winBase::getFileName(const std::string& path)
{
    return pathStrings.getFileName(path);
}

const std::string& winBase::getFileNameExtension(const std::string& path)
{
    return pathStrings.getFileNameExtension(path);
}

const std::string& winBase::getExtension(const std::string& path)
{
    return pathStrings.getExtension(path);
}

const std::string& winBase::getRel2AbsPath(const std::string& relativePath, const std::string& baseFolder)
{
    return pathStrings.getRel2AbsPath(relativePath, baseFolder);
}

const std::string& winBase::getAbs2RelPath(const std::string& absolutePath, const std::string& baseFolder)
{
    return pathStrings.getAbs2RelPath(absolutePath, baseFolder);
}

} // namespace SYSTEM
} // namespace RIR
