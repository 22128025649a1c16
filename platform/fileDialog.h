// The open- and save-file dialogs of the platform layer, through the desktop's chooser (zenity, started from an
// argument list, never through a shell). Where no chooser exists the answer says so, so callers can
// tell the user instead of failing silently.
#pragma once

#include <string>
#include <vector>

namespace RIR
{
namespace PLATFORM
{

struct fileFilter
{
    std::string description;
    // The extension without its dot, in lower case; offered in both letter cases.
    std::string extension;
};

enum FILE_DIALOG_RESULT : int
{
    FILE_DIALOG_CHOSEN = 0,
    FILE_DIALOG_CANCELLED = 1,
    FILE_DIALOG_UNAVAILABLE = 2,
};

// Whether the desktop's chooser can be started at all (a folder chooser that answers nothing was cancelled
// only when it can).
bool fileChooserAvailable();

// Asks where to save, starting with the suggested name and asking before an existing file is
// replaced. A chosen name without an extension gets the default one (without its dot) appended.
// path is set only when a file was chosen.
FILE_DIALOG_RESULT saveFileDialog(const std::string& title, const std::string& suggestedName,
                                  const std::vector<fileFilter>& filters, const std::string& defaultExtension,
                                  std::string& path);

// Asks for an existing file to open, starting with the suggested name. path is set only when the chosen
// file exists (FILE_DIALOG_CANCELLED otherwise).
FILE_DIALOG_RESULT openFileDialog(const std::string& title, const std::string& suggestedName,
                                  const std::vector<fileFilter>& filters, std::string& path);

} // namespace PLATFORM
} // namespace RIR
