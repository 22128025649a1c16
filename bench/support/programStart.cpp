// Each bench runs its jobs with the allocator set as the program sets it at its start.
#include "platform/largePages.h"

namespace
{

const bool freedBlocksKept = RIR::PLATFORM::keepFreedBlocksForReuse();

} // namespace
