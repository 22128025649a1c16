#include "platform/fileDialog.h"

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

} // namespace

FILE_DIALOG_RESULT saveFileDialog(const std::string& title, const std::string& suggestedName,
                                  const std::vector<fileFilter>& filters, const std::string& defaultExtension,
                                  std::string& path)
{
    std::string program, output;
    int exitCode = -1;
    if (!findProgram("zenity", program))
        return FILE_DIALOG_UNAVAILABLE;
    std::vector<std::string> argv{program, "--file-selection", "--save", "--confirm-overwrite",
                                  "--title=" + title, "--filename=" + suggestedName};
    for (const fileFilter& f : filters)
        argv.push_back("--file-filter=" + f.description + " | *." + f.extension + " *." + upperCase(f.extension));
    if (!runAndCapture(program, argv, output, exitCode))
        return FILE_DIALOG_UNAVAILABLE;
    if (exitCode != 0)
        return FILE_DIALOG_CANCELLED;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    if (output.empty())
        return FILE_DIALOG_CANCELLED;
    if (!defaultExtension.empty() && !hasExtension(output))
        output += "." + defaultExtension;
    path = output;
    return FILE_DIALOG_CHOSEN;
}

} // namespace PLATFORM
} // namespace RIR
