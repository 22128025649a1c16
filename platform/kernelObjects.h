// Threads, mutexes and other kernel objects behind HANDLE: waiting, closing, and the calling thread's last
// error, with the Win32 result codes.
#pragma once

#include "platform/winTypes.h"

#include <cstdint>

namespace RIR
{
namespace PLATFORM
{

// Results of waitForSingleObject; INFINITE as a time-out waits without limit.
enum : std::uint32_t
{
    WAIT_OBJECT_0 = 0x00000000u,
    WAIT_ABANDONED = 0x00000080u,
    WAIT_TIMEOUT = 0x00000102u,
    WAIT_FAILED = 0xFFFFFFFFu,
    INFINITE = 0xFFFFFFFFu,
};

// Last-error codes of this layer.
enum : std::uint32_t
{
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_ALREADY_EXISTS = 183,
    ERROR_NOT_OWNER = 288,
};

// The code the last failing (or, where documented, succeeding) call of this layer left on this thread.
std::uint32_t getLastError();
void setLastError(std::uint32_t code);

// Waits at most milliseconds for the object. A mutex is acquired (again at once by its owner, which
// then releases it once more); WAIT_ABANDONED means it was acquired from an owner thread or process that
// ended without releasing it. A thread is signalled once its job has returned or was dropped.
// WAIT_FAILED (ERROR_INVALID_HANDLE) for a handle that is not open.
std::uint32_t waitForSingleObject(HANDLE object, std::uint32_t milliseconds);

// Closes the handle; the object lives on while other handles (or its own running thread) hold it.
// Handles are never reused, so a closed handle stays invalid.
bool closeHandle(HANDLE object);

} // namespace PLATFORM
} // namespace RIR
