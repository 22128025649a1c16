// The high-resolution counter of the platform layer: a monotonic clock that never jumps with the wall
// clock, counted in ticks of 100 ns since an arbitrary start.
#pragma once

#include <cstdint>

namespace RIR
{
namespace PLATFORM
{

// Ticks per second (10,000,000).
bool queryPerformanceFrequency(std::int64_t& frequency);
bool queryPerformanceCounter(std::int64_t& count);

} // namespace PLATFORM
} // namespace RIR
