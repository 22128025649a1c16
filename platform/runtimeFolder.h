// The user's private runtime folder, where sockets and lock files that only the same user may reach live.
#pragma once

#include <string>

namespace RIR
{
namespace PLATFORM
{

// $XDG_RUNTIME_DIR when it is a folder of this user that nobody else can enter, otherwise
// /tmp/roveze-<uid> (made with mode 0700); empty when neither is available.
std::string runtimeFolder();

} // namespace PLATFORM
} // namespace RIR
