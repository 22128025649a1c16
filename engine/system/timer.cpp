#include "engine/system/timer.h"

#include "platform/performanceCounter.h"

#include <cstdint>
#include <ctime>

namespace RIR
{
namespace SYSTEM
{

namespace
{

long difference(long later, long earlier)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(later) - static_cast<std::uint32_t>(earlier));
}

} // namespace

timer::timer() : startTime(getTime()) {}

timer::~timer() = default;

void timer::start()
{
    startTime = getTime();
    stopped = false;
}

void timer::stop()
{
    stopped = true;
    elapsedAtStop = difference(getTime(), startTime);
}

long timer::elapsed()
{
    return stopped ? elapsedAtStop : difference(getTime(), startTime);
}

long timer::getTime()
{
    std::int64_t frequency = 0;
    std::int64_t count = 0;
    std::int64_t ms = 0;
    if (PLATFORM::queryPerformanceFrequency(frequency) && frequency > 0 &&
        PLATFORM::queryPerformanceCounter(count))
        ms = count * 1000 / frequency;
    else
        ms = static_cast<std::int64_t>(std::clock()) * 1000 / CLOCKS_PER_SEC;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms)));
}

} // namespace SYSTEM
} // namespace RIR
