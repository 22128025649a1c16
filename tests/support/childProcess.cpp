#include "tests/support/childProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace roveze_test
{

namespace
{

const char roleVariable[] = "ROVEZE_CHILD_ROLE";
const char argumentVariable[] = "ROVEZE_CHILD_ARGUMENT";

} // namespace

childRole::childRole(const char* name, int (*play)(const std::string& argument))
{
    const char* wanted = std::getenv(roleVariable);
    if (!wanted || std::strcmp(wanted, name) != 0)
        return;
    const char* argument = std::getenv(argumentVariable);
    // No exit handlers: a role may leave objects behind on purpose, as a crashing process would.
    _exit(play(argument ? argument : ""));
}

int startChild(const std::string& role, const std::string& argument)
{
    std::vector<std::string> settings;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ROVEZE_CHILD_", 13) != 0)
            settings.push_back(*e);
    settings.push_back(std::string(roleVariable) + "=" + role);
    settings.push_back(std::string(argumentVariable) + "=" + argument);
    std::vector<char*> envp;
    for (std::string& s : settings)
        envp.push_back(&s[0]);
    envp.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* argv[] = {program, nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return pid;
}

int waitChild(int pid)
{
    if (pid <= 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runChild(const std::string& role, const std::string& argument)
{
    return waitChild(startChild(role, argument));
}

} // namespace roveze_test
