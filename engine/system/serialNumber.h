// Numbers that tell objects apart over the whole run, where an address cannot: an object made where a
// destroyed one lived has a number of its own.
#pragma once

#include <cstdint>

namespace RIR
{
namespace SYSTEM
{

// The next number of one process-wide counter (from any thread); never 0, never repeated.
std::uint64_t takeSerialNumber();

} // namespace SYSTEM
} // namespace RIR
