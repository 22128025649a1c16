// Tells whether another process (or another guard in this one) already holds a named mutex; the
// application uses it to run once per user.
#pragma once

#include "platform/winTypes.h"

#include <cstdint>
#include <string>

namespace RIR
{
namespace SYSTEM
{

// The kernel drops a process's hold when it ends, however it ends, so a crashed instance never blocks
// the next one.
class limitSingleInstance
{
public:
    limitSingleInstance();
    virtual ~limitSingleInstance();
    limitSingleInstance(const limitSingleInstance&) = delete;
    limitSingleInstance& operator=(const limitSingleInstance&) = delete;

    // Gives up any hold, then creates (or opens) the mutex of that name without owning it and records
    // the system's answer.
    void setOn(const std::string& name);
    // Whether the mutex already existed at the last setOn.
    bool isAnotherInstanceRunning() const;
    // Gives up the hold; the recorded answer stays.
    void setOff();

private:
    std::uint32_t lastError = 0;
    PLATFORM::HANDLE mutexHandle = nullptr;
};

} // namespace SYSTEM
} // namespace RIR
