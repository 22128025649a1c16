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
// Loads exactly the file at an absolute path (never searched for); null for a relative path or
// when the library cannot be loaded. Symbols are bound at once and stay local to the library.
HMODULE loadLibraryFile(const std::string& absolutePath);
// The library at the absolute path is loaded in this process.
bool isLibraryLoaded(const std::string& absolutePath);
// Null when the library has no such export.
void* getProcAddress(HMODULE module, const std::string& name);
bool freeLibrary(HMODULE module);

} // namespace PLATFORM
} // namespace RIR
