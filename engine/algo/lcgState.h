// A process-wide 32-bit linear congruential state (s <- s * 1664525 + 1013904223 mod 2^32), 0 at
// load. Each step is one atomic exchange, so threads that draw at once never tear the state; they
// only interleave their draws.
#pragma once

#include <atomic>
#include <cstdint>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

class lcgState
{
public:
    constexpr lcgState() = default;
    lcgState(const lcgState&) = delete;
    lcgState& operator=(const lcgState&) = delete;

    // Advances the state and returns its new value.
    std::uint32_t next();
    // Back to 0; for tests only.
    void reset() { state.store(0); }

private:
    std::atomic<std::uint32_t> state{0};
};

// The state of the median edge length sampling, and that of the hole patch edge flips.
lcgState& medianEdgeLengthRandom();
lcgState& edgeFlipRandom();

} // namespace ALGO
} // namespace MESH
} // namespace RIR
