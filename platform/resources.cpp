#include "platform/resources.h"

#include <atomic>

struct HINSTANCE__
{
    std::atomic<const RIR::PLATFORM::resourceEntry*> entries{nullptr};
    std::atomic<unsigned long> count{0};
    std::atomic<bool> registered{false};
};

namespace RIR
{
namespace PLATFORM
{

namespace
{

HINSTANCE__& executableModule()
{
    static HINSTANCE__ module;
    return module;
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
    if (!module || !resource)
        return nullptr;
    const resourceEntry* first = module->entries.load();
    const resourceEntry* entry = reinterpret_cast<const resourceEntry*>(resource);
    const unsigned long count = module->count.load();
    for (unsigned long i = 0; i < count; ++i)
        if (first + i == entry)
            return entry;
    return nullptr;
}

} // namespace

bool registerResourceTable(const resourceEntry* entries, unsigned long count)
{
    HINSTANCE__& module = executableModule();
    if (module.registered.exchange(true))
        return false;
    module.count.store(entries ? count : 0);
    module.entries.store(entries);
    return true;
}

HINSTANCE getExecutableModule()
{
    return &executableModule();
}

HRSRC findResource(HINSTANCE module, const std::string& name, const std::string& type)
{
    if (!module)
        return nullptr;
    const resourceEntry* entries = module->entries.load();
    const unsigned long count = module->count.load();
    for (unsigned long i = 0; i < count; ++i)
        if (equalIgnoringAsciiCase(entries[i].name, name) && equalIgnoringAsciiCase(entries[i].type, type))
            return reinterpret_cast<HRSRC>(const_cast<resourceEntry*>(entries + i));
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
