#include "engine/system/processUtilities.h"

#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "platform/fileSystem.h"
#include "platform/processes.h"
#include "platform/systemInfo.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace RIR
{
namespace SYSTEM
{

namespace
{

const size_t pathBufferSize = 260;

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Runs a desktop program to its end; false when it is missing, cannot start or reports failure.
bool runTool(const std::string& tool, const std::vector<std::string>& arguments)
{
    std::string program;
    int id = 0, exitCode = -1;
    if (!PLATFORM::findProgram(tool, program))
        return false;
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return PLATFORM::startProcess(program, argv, std::string(), id) &&
           PLATFORM::waitProcess(id, 0xFFFFFFFFu, exitCode) && exitCode == 0;
}

// The chosen folder, or false when the chooser is missing, cancelled, or gives no folder.
bool chooseFolder(const std::string& titleUtf8, bool hasTitle, std::string& folder)
{
    std::string program, output;
    int exitCode = -1;
    if (!PLATFORM::findProgram("zenity", program))
        return false;
    std::vector<std::string> argv{program, "--file-selection", "--directory"};
    if (hasTitle)
        argv.push_back("--title=" + titleUtf8);
    if (!PLATFORM::runAndCapture(program, argv, output, exitCode) || exitCode != 0)
        return false;
    if (!output.empty() && output.back() == '\n')
        output.pop_back();
    if (output.empty() || !PLATFORM::isFolder(output))
        return false;
    folder = output;
    return true;
}

} // namespace

bool executeProcess(const std::string& application, const std::string& commandLine,
                    const std::string& workingFolder, unsigned long timeout)
{
    std::vector<std::string> words = PLATFORM::splitCommandLine(commandLine);
    std::string program = application.empty() ? (words.empty() ? std::string() : words.front())
                                              : withForwardSlashes(application);
    int id = 0, exitCode = 0;
    if (program.empty() || !PLATFORM::startProcess(program, words, withForwardSlashes(workingFolder), id))
        return false;
    std::uint32_t wait = timeout >= 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<std::uint32_t>(timeout);
    if (!PLATFORM::waitProcess(id, wait, exitCode))
        PLATFORM::releaseProcess(id);
    return true;
}

int killProc32ByName(const std::string& executableName)
{
    if (executableName.empty() || executableName.size() > pathBufferSize)
        return 632;
    std::string target = upperCase(executableName);
    std::vector<PLATFORM::processEntry> processes;
    if (!PLATFORM::listProcesses(processes))
        return 701;
    if (processes.size() > 1000)
        processes.resize(1000);
    const std::uint32_t me = PLATFORM::effectiveUserId();
    for (const PLATFORM::processEntry& p : processes)
    {
        // Other users' processes are not ours to look at.
        if (p.uid != me || p.name.empty())
            continue;
        std::string name = upperCase(p.name);
        if (name != target && name + ".EXE" != target)
            continue;
        switch (PLATFORM::endProcess(p.id))
        {
        case PLATFORM::endResult::ended:
            return 0;
        case PLATFORM::endResult::notAllowed:
            return 604;
        case PLATFORM::endResult::failed:
            return 602;
        }
    }
    return 603;
}

bool findProcessList(std::vector<std::string>& names)
{
    std::vector<PLATFORM::processEntry> processes;
    if (!PLATFORM::listProcesses(processes) || processes.empty())
        return false;
    for (const PLATFORM::processEntry& p : processes)
        names.push_back(p.name);
    return true;
}

bool sendMail(const std::string& attachmentPath, const std::string&, const std::string& subject,
              const std::string& text, const std::string& recipientAddress, const std::string&)
{
    if (!recipientAddress.empty() && recipientAddress[0] == '-')
        return false;
    std::vector<std::string> arguments{
        "--utf8", "--subject", subject, "--body", text, "--attach", withForwardSlashes(attachmentPath)};
    if (!recipientAddress.empty())
        arguments.push_back(recipientAddress);
    return runTool("xdg-email", arguments);
}

bool printOut(PLATFORM::HWND, const std::string& documentPath)
{
    return !documentPath.empty() && runTool("lp", {"--", withForwardSlashes(documentPath)});
}

bool browseFolders(PLATFORM::HWND, char* out, const char* title)
{
    std::string folder;
    if (!out || !chooseFolder(title ? title : "", title != nullptr, folder) ||
        folder.size() + 1 > pathBufferSize)
        return false;
    std::memcpy(out, folder.c_str(), folder.size() + 1);
    return true;
}

bool browseFoldersW(PLATFORM::HWND, std::wstring& out, const wchar_t* title)
{
    std::string titleUtf8, folder;
    if (title)
        GUI::convertUnicodeToUtf8(title, titleUtf8);
    if (!chooseFolder(titleUtf8, title != nullptr, folder))
        return false;
    GUI::convertUtf8ToUnicode(folder, out);
    return true;
}

bool isUserAdmin()
{
    return PLATFORM::isAdministrator();
}

bool getProcessorInfoFromRegistry(unsigned long& megahertz, std::string& vendor, std::string& name,
                                  std::string& identifier)
{
    megahertz = 0;
    vendor.clear();
    name.clear();
    identifier.clear();
    return PLATFORM::readProcessorInfo(megahertz, vendor, name, identifier);
}

} // namespace SYSTEM
} // namespace RIR
