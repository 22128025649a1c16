// Mutexes of the platform layer: re-entrant, owned by the thread that acquired them, waited on with
// waitForSingleObject (platform/kernelObjects.h). A named mutex is shared with every process of this
// user that opens the same name and exists while any of them holds a handle to it; the kernel lets go of
// a dead process's handles and ownership, so its next owner sees WAIT_ABANDONED.
#pragma once

#include "platform/winTypes.h"

#include <string>

namespace RIR
{
namespace PLATFORM
{

// An empty name gives an unnamed mutex. A named one is created or, when it exists already, opened:
// the last error is then ERROR_ALREADY_EXISTS, otherwise ERROR_SUCCESS. Never owned on return.
// Null on failure.
HANDLE createMutex(const std::string& name);
// The existing mutex of that name; null with ERROR_FILE_NOT_FOUND when no handle to it is open.
HANDLE openMutex(const std::string& name);
// Gives up one level of ownership; false with ERROR_NOT_OWNER when the calling thread does not own it.
bool releaseMutex(HANDLE mutex);

} // namespace PLATFORM
} // namespace RIR
