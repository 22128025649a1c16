// Large blocks backed by huge pages where the system allows it.
#pragma once

#include <cstddef>

namespace RIR
{
namespace PLATFORM
{

// Blocks of at least this many bytes are worth advising.
constexpr std::size_t largePageBlockBytes = std::size_t(8) << 20;

// Asks the system to back the whole huge pages inside the block with huge pages, so that the
// first writes to fresh memory fault once per huge page instead of once per small page. Call it
// before the block is first written. Small blocks, and systems that refuse the advice, are left
// as they are; the block stays ordinary memory either way.
void adviseLargePages(void* data, std::size_t bytes);

} // namespace PLATFORM
} // namespace RIR
