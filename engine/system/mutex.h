// The system's lock: a re-entrant operating-system mutex, unnamed or shared by name between processes.
#pragma once

#include "platform/winTypes.h"

#include <string>

namespace RIR
{
namespace SYSTEM
{

// Ownership belongs to the thread that acquired it; that thread may acquire it again at once and then
// releases it as many times. A named mutex exists while a handle to it is open in any process of this
// user; when its owner ends without releasing it, the next wait reports it abandoned (0x80).
class mutex
{
public:
    // With createNow an unnamed mutex is made at once.
    explicit mutex(bool createNow = false);
    // Creates the mutex of that name, or opens it when it exists already.
    explicit mutex(const std::string& name);
    // So that a literal name is a name, not a bool.
    explicit mutex(const char* name) : mutex(std::string(name ? name : "")) {}
    virtual ~mutex();
    mutex(const mutex&) = delete;
    mutex& operator=(const mutex&) = delete;

    // Replaces any handle held by a new unnamed mutex; true when one was obtained.
    bool create();
    // Replaces any handle held by the mutex of that name (created or opened).
    bool create(const std::string& name);
    void destroy();

    // Waits at most milliseconds (0xFFFFFFFF: without limit) and returns the wait result:
    // 0 acquired, 0x80 acquired from an owner that ended without releasing, 0x102 time-out,
    // 0xFFFFFFFF failure (also without a handle).
    unsigned long wait(unsigned long milliseconds);
    // False without a handle, or when the calling thread does not own it.
    bool release();

    // Others wait on and release the mutex through PLATFORM::waitForSingleObject and
    // PLATFORM::releaseMutex with this handle.
    PLATFORM::HANDLE getMutexHandle() const { return handle; }
    const std::string& getName() const { return name; }

private:
    PLATFORM::HANDLE handle = nullptr;
    std::string name;
};

} // namespace SYSTEM
} // namespace RIR
