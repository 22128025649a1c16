#include "engine/algo/lcgState.h"

namespace RIR
{
namespace MESH
{
namespace ALGO
{

std::uint32_t lcgState::next()
{
    std::uint32_t current = state.load(std::memory_order_relaxed);
    std::uint32_t advanced;
    do
        advanced = current * 1664525u + 1013904223u;
    while (!state.compare_exchange_weak(current, advanced, std::memory_order_relaxed));
    return advanced;
}

namespace
{
lcgState medianState;
lcgState flipState;
} // namespace

lcgState& medianEdgeLengthRandom()
{
    return medianState;
}

lcgState& edgeFlipRandom()
{
    return flipState;
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
