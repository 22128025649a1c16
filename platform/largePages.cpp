#include "platform/largePages.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace RIR
{
namespace PLATFORM
{

void adviseLargePages(void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    if (!data || bytes < largePageBlockBytes)
        return;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(hugePage - 1);
    if (end > begin)
        (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

bool keepFreedBlocksForReuse()
{
#ifdef M_MMAP_THRESHOLD
    return mallopt(M_MMAP_THRESHOLD, int(reusedBlockBytes)) == 1;
#else
    return false;
#endif
}

bool returnFreedPages()
{
#ifdef __GLIBC__
    return malloc_trim(0) == 1;
#else
    return false;
#endif
}

} // namespace PLATFORM
} // namespace RIR
