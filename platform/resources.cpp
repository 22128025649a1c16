#include "platform/resources.h"

#include "platform/sdlWindow.h"

#include <atomic>

namespace RIR
{
namespace PLATFORM
{

namespace
{

// Written once before main by the generated registration, read afterwards.
struct resourceTable
{
    std::atomic<bool> registered{false};
    const resourceEntry* entries = nullptr;
    unsigned long count = 0;
};

resourceTable& table()
{
    static resourceTable t;
    return t;
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringAsciiCase(const char* a, const std::string& b)
{
    size_t i = 0;
    for (; a[i] != '\0'; ++i)
        if (i >= b.size() || lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return i == b.size();
}

const resourceEntry* entryOf(HINSTANCE module, HRSRC resource)
{
    if (module != getModuleHandle() || !resource)
        return nullptr;
    const resourceTable& t = table();
    for (unsigned long i = 0; i < t.count; ++i)
        if (reinterpret_cast<HRSRC>(const_cast<resourceEntry*>(t.entries + i)) == resource)
            return t.entries + i;
    return nullptr;
}

} // namespace

bool registerResourceTable(const resourceEntry* entries, unsigned long count)
{
    resourceTable& t = table();
    if (t.registered.exchange(true))
        return false;
    t.entries = entries;
    t.count = entries ? count : 0;
    return true;
}

HRSRC findResource(HINSTANCE module, const std::string& name, const std::string& type)
{
    if (module != getModuleHandle())
        return nullptr;
    const resourceTable& t = table();
    for (unsigned long i = 0; i < t.count; ++i)
        if (equalIgnoringAsciiCase(t.entries[i].name, name) &&
            equalIgnoringAsciiCase(t.entries[i].type, type))
            return reinterpret_cast<HRSRC>(const_cast<resourceEntry*>(t.entries + i));
    return nullptr;
}

unsigned long sizeofResource(HINSTANCE module, HRSRC resource)
{
    const resourceEntry* entry = entryOf(module, resource);
    return entry ? entry->size : 0;
}

const void* loadResource(HINSTANCE module, HRSRC resource)
{
    const resourceEntry* entry = entryOf(module, resource);
    return entry ? entry->data : nullptr;
}

} // namespace PLATFORM
} // namespace RIR
