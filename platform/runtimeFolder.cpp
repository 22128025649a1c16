#include "platform/runtimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace RIR
{
namespace PLATFORM
{

namespace
{

bool privateFolder(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

} // namespace

std::string runtimeFolder()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg && privateFolder(xdg))
        return xdg;
    std::string own = "/tmp/roveze-" + std::to_string(geteuid());
    mkdir(own.c_str(), 0700);
    return privateFolder(own) ? own : std::string();
}

} // namespace PLATFORM
} // namespace RIR
