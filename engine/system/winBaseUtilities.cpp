#include "engine/system/fileUtilities.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/processUtilities.h"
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

bool winBase::fileExists(const std::string& path)
{
    return SYSTEM::fileExists(path);
}

bool winBase::folderExists(std::string& path)
{
    return SYSTEM::folderExists(path);
}

void winBase::removeFolder(const char* folder)
{
    SYSTEM::removeFolder(folder);
}

void winBase::findAllFilterFile(const std::string& folder, const std::string& filter,
                                std::vector<std::string>& names)
{
    SYSTEM::findAllFilterFile(folder, filter, names);
}

void winBase::removeAllFilterFile(const std::string& folder, const std::string& filter)
{
    SYSTEM::removeAllFilterFile(folder, filter);
}

void winBase::getFileCreationDate(const std::string& path, std::string& out)
{
    SYSTEM::getFileCreationDate(path, out);
}

void winBase::getUniqueFilename(std::string& out, const std::string& folder, const std::string& prefix,
                                const std::string& extension, bool shortForm, bool upperCase, bool create)
{
    SYSTEM::getUniqueFilename(out, folder, prefix, extension, shortForm, upperCase, create);
}

void winBase::getUniqueFoldername(std::string& out, const std::string& parent, const std::string& prefix,
                                  bool shortForm, bool upperCase, bool create)
{
    SYSTEM::getUniqueFoldername(out, parent, prefix, shortForm, upperCase, create);
}

bool winBase::executeProcess(const std::string& application, const std::string& commandLine,
                             const std::string& workingFolder, unsigned long timeout)
{
    return SYSTEM::executeProcess(application, commandLine, workingFolder, timeout);
}

int winBase::killProc32ByName(const std::string& executableName)
{
    return SYSTEM::killProc32ByName(executableName);
}

bool winBase::findProcessList(std::vector<std::string>& names)
{
    return SYSTEM::findProcessList(names);
}

bool winBase::sendMail(const std::string& attachmentPath, const std::string& attachmentName,
                       const std::string& subject, const std::string& text,
                       const std::string& recipientAddress, const std::string& recipientName)
{
    return SYSTEM::sendMail(attachmentPath, attachmentName, subject, text, recipientAddress, recipientName);
}

bool winBase::printOut(PLATFORM::HWND owner, const std::string& documentPath)
{
    return SYSTEM::printOut(owner, documentPath);
}

bool winBase::browseFolders(PLATFORM::HWND owner, char* out, const char* title)
{
    return SYSTEM::browseFolders(owner, out, title);
}

bool winBase::browseFoldersW(PLATFORM::HWND owner, std::wstring& out, const wchar_t* title)
{
    return SYSTEM::browseFoldersW(owner, out, title);
}

bool winBase::isUserAdmin()
{
    return SYSTEM::isUserAdmin();
}

bool winBase::getProcessorInfoFromRegistry(unsigned long& megahertz, std::string& vendor, std::string& name,
                                           std::string& identifier)
{
    return SYSTEM::getProcessorInfoFromRegistry(megahertz, vendor, name, identifier);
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
