// Resources embedded into the running executable at build time, found by name and type.
#pragma once

#include "platform/winTypes.h"

#include <string>

namespace RIR
{
namespace PLATFORM
{

// One embedded file. data stays valid and read-only for the life of the process;
// one zero byte follows the size bytes.
struct resourceEntry
{
    const char* name;
    const char* type;
    const unsigned char* data;
    unsigned long size;
};

// Each executable and test binary registers its table once, before main, from
// code the build generates out of its resource folders. A second table is refused.
bool registerResourceTable(const resourceEntry* entries, unsigned long count);

// The resource of that name and type, both compared without regard to ASCII
// case; null when the module holds none. The running executable's module is
// getModuleHandle() (platform/sdlWindow.h).
HRSRC findResource(HINSTANCE module, const std::string& name, const std::string& type);

// Size in bytes of a resource of the module; 0 for a null or foreign handle.
unsigned long sizeofResource(HINSTANCE module, HRSRC resource);

// The read-only bytes of a resource of the module; null for a null or foreign handle.
const void* loadResource(HINSTANCE module, HRSRC resource);

} // namespace PLATFORM
} // namespace RIR
