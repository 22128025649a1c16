// The registry of the system this was made for: a small store of string values under keys, kept as one
// XML file per hive in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config):
// <folder>/roveze/registry/<hive name>.xml. HKEY_LOCAL_MACHINE is a hive of the user like the others, so
// no administrator rights are needed.
//
// A key is a path of names separated by '\' or '/', matched without regard to ASCII case; each key holds
// named string values, the value with the empty name being the key's default value. Every change
// rewrites its hive whole through the file replacement, so a crash leaves the old hive or the new one.
#pragma once

#include <string>

namespace RIR
{
namespace PLATFORM
{

enum class registryHive
{
    LOCAL_MACHINE,
    CURRENT_USER,
};

// "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER".
const char* registryHiveName(registryHive hive);
// The hive's file; empty when the configuration folder is unknown (no $XDG_CONFIG_HOME and no $HOME).
std::string registryHiveFile(registryHive hive);

// Stores data as the value of that name under the key, creating the key and its parents when missing.
// False, the hive untouched, for an empty key or one with an empty name in it, when the hive's file
// exists but cannot be read as a hive, and when the new hive cannot be written.
bool registrySetString(registryHive hive, const std::string& key, const std::string& valueName,
                       const std::string& data);
// The value of that name under the key; false, data untouched, when the hive, the key or the value is
// missing.
bool registryGetString(registryHive hive, const std::string& key, const std::string& valueName,
                       std::string& data);

} // namespace PLATFORM
} // namespace RIR
