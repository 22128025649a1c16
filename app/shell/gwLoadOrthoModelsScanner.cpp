// The start of the maker's scanner program from the load-models step: once, from its own folder, told
// which program started it; the host window then makes room for it. A start that fails is told, naming
// the program's file.
#include "app/shell/gwLoadOrthoModels.h"

#include "common/frame/applicationInterface.h"
#include "engine/system/fileUtilities.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"
#include "platform/processes.h"

#include <algorithm>

namespace
{

// The scanner program's file name, compared exactly as its own system would show it.
const char* const SCANNER_PROGRAM = "Nembra.exe";
// The name the scanner program is told it was started by.
const char* const THIS_PROGRAM = "Roveze.exe";
const unsigned TEXT_SCANNER_RUNNING = 1204;
const unsigned TEXT_SCANNER_MISSING = 411;
const unsigned TEXT_SCANNER_NOT_STARTED = 1265;

bool scannerRuns()
{
    std::vector<RIR::PLATFORM::processEntry> processes;
    processes.reserve(1024);
    if (!RIR::PLATFORM::listProcesses(processes))
        return false;
    return std::any_of(processes.begin(), processes.end(),
                       [](const RIR::PLATFORM::processEntry& p) { return p.name == SCANNER_PROGRAM; });
}

} // namespace

void gwLoadOrthoModels::launchScannerProgram()
{
    RIR::SYSTEM::winBase* host = getWindow();
    const auto tell = [this, host](unsigned id, const std::string& after = std::string(),
                                   unsigned icon = RIR::PLATFORM::MB_ICONINFORMATION)
    {
        std::string text, caption;
        if (appInterface)
        {
            RIR::GUI::convertUnicodeToUtf8(appInterface->getTranslation(id), text);
            RIR::GUI::convertUnicodeToUtf8(appInterface->getCaption(), caption);
        }
        RIR::PLATFORM::messageBox(host ? host->getHWnd() : nullptr, text + after, caption, RIR::PLATFORM::MB_OK | icon);
    };
    if (scannerRuns())
    {
        tell(TEXT_SCANNER_RUNNING);
        return;
    }
    std::string program;
    if (!appInterface || !appInterface->getApplicationPathFromRegistryOfNembra(program) ||
        !RIR::SYSTEM::fileExists(program))
    {
        tell(TEXT_SCANNER_MISSING);
        return;
    }
    std::string folder;
    RIR::SYSTEM::getPathFromFilename(program, folder);
    int started = 0;
    // A file that cannot be run (no program, not executable) is told; once running, the scanner program
    // reports its own failures.
    if (!RIR::PLATFORM::startProcess(program, {program, THIS_PROGRAM}, folder, started))
    {
        tell(TEXT_SCANNER_NOT_STARTED, program, RIR::PLATFORM::MB_ICONERROR);
        return;
    }
    RIR::PLATFORM::releaseProcess(started);
    if (host)
        host->setWindowShowMode(RIR::SYSTEM::WINDOW_SHOW_MINIMIZED);
}
