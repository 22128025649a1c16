// Stand-ins for the desktop's programs, first on $PATH for the life of the object.
#pragma once

#include "tests/support/tempFolder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace roveze_test
{

// Each records its arguments, one a line, in <name>.args, prints <name>.out if there is one, and exits
// with the number in <name>.code (0 without one).
class fakeTools
{
public:
    explicit fakeTools(std::vector<std::string> names)
    {
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        for (const std::string& name : names)
        {
            std::string script = "#!/bin/sh\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                 folder.file(name + ".args") +
                                 "'\n"
                                 "[ -f '" +
                                 folder.file(name + ".out") + "' ] && cat '" + folder.file(name + ".out") +
                                 "'\n"
                                 "[ -f '" +
                                 folder.file(name + ".code") + "' ] && exit $(cat '" +
                                 folder.file(name + ".code") + "')\nexit 0\n";
            writeBytes(folder.file(name), script);
            chmod(folder.file(name).c_str(), 0700);
        }
        setenv("PATH", (folder.path() + ":/usr/bin:/bin").c_str(), 1);
    }
    ~fakeTools() { setenv("PATH", oldPath.c_str(), 1); }
    std::string arguments(const std::string& name) { return readBytes(folder.file(name + ".args")); }
    void answer(const std::string& name, const std::string& out, int code)
    {
        writeBytes(folder.file(name + ".out"), out);
        writeBytes(folder.file(name + ".code"), std::to_string(code));
    }

private:
    tempFolder folder;
    std::string oldPath;
};

} // namespace roveze_test
