#include "platform/performanceCounter.h"

#include <time.h>

namespace RIR
{
namespace PLATFORM
{

bool queryPerformanceFrequency(std::int64_t& frequency)
{
    frequency = 10000000;
    return true;
}

bool queryPerformanceCounter(std::int64_t& count)
{
    struct timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    count = static_cast<std::int64_t>(now.tv_sec) * 10000000 + now.tv_nsec / 100;
    return true;
}

} // namespace PLATFORM
} // namespace RIR
