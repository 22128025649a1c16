// Event objects of the platform layer, waited on with waitForSingleObject (platform/kernelObjects.h).
// A manual-reset event stays signalled until resetEvent and releases every waiter; an auto-reset event
// releases exactly one waiter and is unsignalled again by that successful wait.
#pragma once

#include "platform/winTypes.h"

namespace RIR
{
namespace PLATFORM
{

// Null on failure.
HANDLE createEvent(bool manualReset, bool initialState);
// False with ERROR_INVALID_HANDLE when the handle is not an open event.
bool setEvent(HANDLE event);
bool resetEvent(HANDLE event);

} // namespace PLATFORM
} // namespace RIR
