// What an outside program (a checker such as admesh or xmllint) prints about a file.
#pragma once

#include <cstdio>
#include <string>

namespace roveze_test
{

// Runs command through the shell and returns what it printed, standard error included; empty when it
// cannot be run. ended0, when given, tells whether it ended with exit code 0.
inline std::string commandOutput(const std::string& command, bool* ended0 = nullptr)
{
    std::string out;
    if (ended0)
        *ended0 = false;
    std::FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    const int status = pclose(p);
    if (ended0)
        *ended0 = status == 0;
    return out;
}

} // namespace roveze_test
