#include "platform/dynamicLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace RIR
{
namespace PLATFORM
{

namespace
{

std::string programFolder()
{
    char path[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? std::size_t(n) : 0);
    return exe.substr(0, exe.rfind('/') + 1);
}

} // namespace

HMODULE loadLibrary(const std::string& name)
{
    std::string file = name;
    for (char& c : file)
        if (c == '\\')
            c = '/';
    const std::string dll = ".dll";
    if (file.size() >= dll.size())
    {
        std::string tail = file.substr(file.size() - dll.size());
        for (char& c : tail)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (tail == dll)
            file.replace(file.size() - dll.size(), dll.size(), ".so");
    }
    if (file.find('/') == std::string::npos)
        file = programFolder() + file;
    return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

HMODULE loadLibraryFile(const std::string& absolutePath)
{
    if (absolutePath.empty() || absolutePath[0] != '/')
        return nullptr;
    return dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
}

bool isLibraryLoaded(const std::string& absolutePath)
{
    if (absolutePath.empty() || absolutePath[0] != '/')
        return false;
    HMODULE module = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (module)
        dlclose(module);
    return module != nullptr;
}

void* getProcAddress(HMODULE module, const std::string& name)
{
    return module ? dlsym(module, name.c_str()) : nullptr;
}

bool freeLibrary(HMODULE module)
{
    return module && dlclose(module) == 0;
}

} // namespace PLATFORM
} // namespace RIR
