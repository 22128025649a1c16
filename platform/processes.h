// Processes of the platform layer: started from an argument list (never through a shell), waited for
// with a time-out, listed from /proc, and ended only when they belong to the same user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace RIR
{
namespace PLATFORM
{

// Splits a command line into words as the system this was made for does: white space separates,
// double quotes group (a doubled quote inside quotes is one quote), 2n backslashes before a quote give
// n backslashes, 2n+1 give n and a literal quote; other backslashes stay as they are.
std::vector<std::string> splitCommandLine(const std::string& commandLine);

// The program's full path: a name with a separator as it is, otherwise the first match on $PATH.
// False when there is no executable file.
bool findProgram(const std::string& name, std::string& path);

// Starts program with arguments (arguments[0] is what the program sees as its own name; empty means
// the program itself) in workingFolder (empty: ours). The environment is ours; no file descriptor but
// the standard three is handed on. A program without a separator is looked up on $PATH.
bool startProcess(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder, int& processId);
// Waits at most milliseconds (0xFFFFFFFF: without limit) for a started process; true with its exit
// code (-1 when a signal ended it) when it ended. A process that has not ended is still ours: wait
// again or release it.
bool waitProcess(int processId, std::uint32_t milliseconds, int& exitCode);
// Gives up a started process; it is reaped in the background when it ends.
void releaseProcess(int processId);
// Runs the program to its end and collects what it writes to its standard output.
bool runAndCapture(const std::string& program, const std::vector<std::string>& arguments, std::string& output,
                   int& exitCode);

struct processEntry
{
    int id = 0;
    std::string name;      // the executable's file name
    std::uint32_t uid = 0; // the owner
};
// Every process, by ascending id; false when /proc cannot be read.
bool listProcesses(std::vector<processEntry>& processes);

enum class endResult
{
    ended,
    notAllowed, // another user's process, or the system refused
    failed,     // it is gone, or the signal could not be sent
};
// Ends the process at once (it cannot refuse); only processes of the same user are ended.
endResult endProcess(int processId);

std::uint32_t effectiveUserId();

} // namespace PLATFORM
} // namespace RIR
