#include "platform/processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <thread>

extern char** environ;

namespace RIR
{
namespace PLATFORM
{

namespace
{

// Process descriptors through the system calls themselves (the C library's header lacks C++ linkage).
int openProcessDescriptor(int processId)
{
    return static_cast<int>(syscall(SYS_pidfd_open, processId, 0));
}

bool isExecutableFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string baseName(const std::string& path)
{
    size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string readFirstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The executable's file name: from the executable link when we may read it, else from the first
// argument, else the kernel's short name.
std::string processName(const std::string& folder)
{
    char buffer[PATH_MAX];
    ssize_t n = readlink((folder + "/exe").c_str(), buffer, sizeof(buffer) - 1);
    if (n > 0)
    {
        std::string target(buffer, static_cast<size_t>(n));
        const std::string deleted = " (deleted)";
        if (target.size() > deleted.size() &&
            target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0)
            target.resize(target.size() - deleted.size());
        return baseName(target);
    }
    std::ifstream in(folder + "/cmdline");
    std::string first;
    std::getline(in, first, '\0');
    if (!first.empty())
        return baseName(first);
    return readFirstLine(folder + "/comm");
}

struct spawnSettings
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    spawnSettings()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        // The child starts with no blocked and no ignored signals, whatever this process does.
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~spawnSettings()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

bool spawn(const std::string& program, const std::vector<std::string>& arguments, spawnSettings& settings,
           int& processId)
{
    if (program.empty())
        return false;
    posix_spawn_file_actions_addclosefrom_np(&settings.actions, 3);
    std::vector<std::string> words = arguments.empty() ? std::vector<std::string>{program} : arguments;
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    pid_t pid = -1;
    int r = program.find('/') == std::string::npos ? posix_spawnp(&pid, program.c_str(), &settings.actions,
                                                                  &settings.attributes, argv.data(), environ)
                                                   : posix_spawn(&pid, program.c_str(), &settings.actions,
                                                                 &settings.attributes, argv.data(), environ);
    if (r != 0)
        return false;
    processId = pid;
    return true;
}

bool reap(int processId, int options, int& exitCode)
{
    int status = 0;
    pid_t r;
    do
        r = waitpid(processId, &status, options);
    while (r < 0 && errno == EINTR);
    if (r != processId)
        return false;
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

} // namespace

std::vector<std::string> splitCommandLine(const std::string& commandLine)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < commandLine.size(); ++i)
    {
        char c = commandLine[i];
        if (c == '\\')
        {
            size_t run = 0;
            while (i + run < commandLine.size() && commandLine[i + run] == '\\')
                ++run;
            bool beforeQuote = i + run < commandLine.size() && commandLine[i + run] == '"';
            word.append(beforeQuote ? run / 2 : run, '\\');
            i += run - 1;
            if (beforeQuote && run % 2 == 1)
            {
                word += '"';
                ++i;
            }
            inWord = true;
        }
        else if (c == '"')
        {
            if (quoted && i + 1 < commandLine.size() && commandLine[i + 1] == '"')
            {
                word += '"';
                ++i;
            }
            else
                quoted = !quoted;
            inWord = true;
        }
        else if ((c == ' ' || c == '\t') && !quoted)
        {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        }
        else
        {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

bool findProgram(const std::string& name, std::string& path)
{
    if (name.empty())
        return false;
    if (name.find('/') != std::string::npos)
    {
        if (!isExecutableFile(name))
            return false;
        path = name;
        return true;
    }
    const char* variable = std::getenv("PATH");
    std::string folders = variable ? variable : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size())
    {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (isExecutableFile(candidate))
        {
            path = candidate;
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool startProcess(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder, int& processId)
{
    spawnSettings settings;
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&settings.actions, workingFolder.c_str());
    return spawn(program, arguments, settings, processId);
}

bool waitProcess(int processId, std::uint32_t milliseconds, int& exitCode)
{
    if (milliseconds == 0xFFFFFFFFu)
        return reap(processId, 0, exitCode);
    int fd = openProcessDescriptor(processId);
    if (fd >= 0)
    {
        pollfd p = {fd, POLLIN, 0};
        int r;
        do
            r = poll(&p, 1, milliseconds > INT_MAX ? INT_MAX : static_cast<int>(milliseconds));
        while (r < 0 && errno == EINTR);
        close(fd);
        return reap(processId, WNOHANG, exitCode);
    }
    // Without process descriptors: look every few milliseconds.
    for (std::uint32_t waited = 0;; waited += 5)
    {
        if (reap(processId, WNOHANG, exitCode))
            return true;
        if (waited >= milliseconds)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void releaseProcess(int processId)
{
    try
    {
        std::thread(
            [processId]
            {
                int ignored = 0;
                reap(processId, 0, ignored);
            })
            .detach();
    }
    catch (...)
    {
        // Without a thread the process stays a zombie until we end.
    }
}

bool runAndCapture(const std::string& program, const std::vector<std::string>& arguments, std::string& output,
                   int& exitCode)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    spawnSettings settings;
    posix_spawn_file_actions_adddup2(&settings.actions, pipeFds[1], 1);
    int pid = -1;
    bool started = spawn(program, arguments, settings, pid);
    close(pipeFds[1]);
    if (!started)
    {
        close(pipeFds[0]);
        return false;
    }
    std::string collected;
    char buffer[4096];
    for (;;)
    {
        ssize_t n = read(pipeFds[0], buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        collected.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    if (!reap(pid, 0, exitCode))
        return false;
    output = collected;
    return true;
}

bool listProcesses(std::vector<processEntry>& processes)
{
    DIR* proc = opendir("/proc");
    if (!proc)
        return false;
    std::vector<processEntry> found;
    while (dirent* e = readdir(proc))
    {
        char* end = nullptr;
        long id = std::strtol(e->d_name, &end, 10);
        if (id <= 0 || *end != '\0')
            continue;
        std::string folder = std::string("/proc/") + e->d_name;
        struct stat st;
        if (stat(folder.c_str(), &st) != 0)
            continue; // ended meanwhile
        processEntry p;
        p.id = static_cast<int>(id);
        p.uid = st.st_uid;
        p.name = processName(folder);
        found.push_back(p);
    }
    closedir(proc);
    std::sort(found.begin(), found.end(),
              [](const processEntry& a, const processEntry& b) { return a.id < b.id; });
    processes.insert(processes.end(), found.begin(), found.end());
    return true;
}

endResult endProcess(int processId)
{
    if (processId <= 0)
        return endResult::failed;
    // Through a process descriptor taken before the owner is checked, so that a recycled id is never hit.
    int fd = openProcessDescriptor(processId);
    struct stat st;
    std::string folder = "/proc/" + std::to_string(processId);
    if (stat(folder.c_str(), &st) != 0 || st.st_uid != geteuid())
    {
        bool gone = errno == ENOENT;
        if (fd >= 0)
            close(fd);
        return gone ? endResult::failed : endResult::notAllowed;
    }
    int r = fd >= 0 ? static_cast<int>(syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0))
                    : kill(processId, SIGKILL);
    int error = errno;
    if (fd >= 0)
        close(fd);
    if (r == 0)
        return endResult::ended;
    return error == EPERM ? endResult::notAllowed : endResult::failed;
}

std::uint32_t effectiveUserId()
{
    return geteuid();
}

} // namespace PLATFORM
} // namespace RIR
