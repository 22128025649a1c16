// Libraries loaded by name at run time (dlopen): a name ending in ".dll" is looked for as the ".so" of
// the same name; a name without a folder is looked for in the program folder.
#pragma once

#include <string>

namespace RIR
{
namespace PLATFORM
{

using HMODULE = void*;

// Null when the library cannot be loaded.
HMODULE loadLibrary(const std::string& name);
// Null when the library has no such export.
void* getProcAddress(HMODULE module, const std::string& name);
bool freeLibrary(HMODULE module);

} // namespace PLATFORM
} // namespace RIR
