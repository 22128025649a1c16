// Starting, listing and ending processes, handing a file to the mail and print programs, choosing a
// folder, and what the system tells about the user and the processor.
//
// Programs are always started from an argument list, never through a shell. Mail, printing and the
// folder chooser use the desktop's programs (xdg-email, lp, zenity) and report failure when those are
// missing or cannot be started.
#pragma once

#include "platform/winTypes.h"

#include <string>
#include <vector>

namespace RIR
{
namespace SYSTEM
{

// Starts the application (empty: the first word of the command line, looked up on $PATH) with the
// words of the command line as its arguments (the first word is the name the program sees; quotes
// group words) in the working folder (empty: ours), and waits at most timeout milliseconds
// (0xFFFFFFFF: without limit). True when it started, whether or not it ended in time.
bool executeProcess(const std::string& application, const std::string& commandLine,
                    const std::string& workingFolder, unsigned long timeout);

// Ends the first running process of this user whose executable has that name (compared without regard
// to ASCII case; "name.exe" also finds "name"). Results:
//   0 ended, 602 ending it failed, 603 no such process, 604 not allowed to end it,
//   632 the name is empty or longer than 260 characters, 701 the process list cannot be read.
int killProc32ByName(const std::string& executableName);
// Appends the executable file name of every running process, by ascending process id; false when the
// list cannot be read or is empty.
bool findProcessList(std::vector<std::string>& names);

// Opens the mail program's compose window with the file attached (the attachment name is not shown
// separately here) and waits for it; true when the mail program reports success. The recipient is
// left out when its address is empty; an address that starts with '-' is refused.
bool sendMail(const std::string& attachmentPath, const std::string& attachmentName,
              const std::string& subject, const std::string& text, const std::string& recipientAddress,
              const std::string& recipientName);
// Queues the document on the default printer; true when the print program accepted it.
bool printOut(PLATFORM::HWND owner, const std::string& documentPath);
// Lets the user choose a folder; its path goes into the 260-byte buffer (its terminating zero
// included). False, buffer untouched, when the choice is cancelled, is not a folder, or does not fit.
bool browseFolders(PLATFORM::HWND owner, char* out, const char* title);
bool browseFoldersW(PLATFORM::HWND owner, std::wstring& out, const wchar_t* title);

// The user runs with the system administrator's rights.
bool isUserAdmin();
// The first processor's clock in MHz, vendor, model name and identifier; all 0 or empty first, and
// false when the system describes no processor.
bool getProcessorInfoFromRegistry(unsigned long& megahertz, std::string& vendor, std::string& name,
                                  std::string& identifier);

} // namespace SYSTEM
} // namespace RIR
