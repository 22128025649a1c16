#include "engine/system/serialNumber.h"

#include <atomic>

namespace RIR
{
namespace SYSTEM
{

std::uint64_t takeSerialNumber()
{
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace SYSTEM
} // namespace RIR
