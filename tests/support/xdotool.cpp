#include "tests/support/xdotool.h"

#include "platform/processes.h"

namespace roveze_test
{

bool xdotool(const std::vector<std::string>& words, std::string& output)
{
    std::vector<std::string> arguments = {"xdotool"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    int exitCode = -1;
    return RIR::PLATFORM::runAndCapture("xdotool", arguments, output, exitCode) && exitCode == 0;
}

bool xdotool(const std::vector<std::string>& words)
{
    std::string output;
    return xdotool(words, output);
}

} // namespace roveze_test
