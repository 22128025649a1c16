#include "platform/fileDialog.h"

#include "platform/fileSystem.h"
#include "platform/processes.h"

#include <cctype>

namespace RIR
{
namespace PLATFORM
{

namespace
{

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool hasExtension(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    const std::string::size_type dot = path.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) && dot + 1 < path.size();
}

// Runs the chooser with the options, then the filters; the chosen name without its line end.
FILE_DIALOG_RESULT runChooser(std::vector<std::string> options, const std::vector<fileFilter>& filters,
                              std::string& output)
{
    std::string program;
    int exitCode = -1;
    if (!findProgram("zenity", program))
        return FILE_DIALOG_UNAVAILABLE;
    options.insert(options.begin(), {program, "--file-selection"});
    for (const fileFilter& f : filters)
        options.push_back("--file-filter=" + f.description + " | *." + f.extension + " *." + upperCase(f.extension));
    if (!runAndCapture(program, options, output, exitCode))
        return FILE_DIALOG_UNAVAILABLE;
    if (exitCode != 0)
        return FILE_DIALOG_CANCELLED;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output.empty() ? FILE_DIALOG_CANCELLED : FILE_DIALOG_CHOSEN;
}

} // namespace

FILE_DIALOG_RESULT openFileDialog(const std::string& title, const std::string& suggestedName,
                                  const std::vector<fileFilter>& filters, std::string& path)
{
    std::string output;
    const FILE_DIALOG_RESULT result = runChooser({"--title=" + title, "--filename=" + suggestedName}, filters, output);
    if (result != FILE_DIALOG_CHOSEN)
        return result;
    if (!pathExists(output) || isFolder(output))
        return FILE_DIALOG_CANCELLED;
    path = output;
    return FILE_DIALOG_CHOSEN;
}

bool fileChooserAvailable()
{
    std::string program;
    return findProgram("zenity", program);
}

FILE_DIALOG_RESULT saveFileDialog(const std::string& title, const std::string& suggestedName,
                                  const std::vector<fileFilter>& filters, const std::string& defaultExtension,
                                  std::string& path)
{
    std::string output;
    const FILE_DIALOG_RESULT result =
        runChooser({"--save", "--confirm-overwrite", "--title=" + title, "--filename=" + suggestedName}, filters,
                   output);
    if (result != FILE_DIALOG_CHOSEN)
        return result;
    if (!defaultExtension.empty() && !hasExtension(output))
        output += "." + defaultExtension;
    path = output;
    return FILE_DIALOG_CHOSEN;
}

} // namespace PLATFORM
} // namespace RIR
