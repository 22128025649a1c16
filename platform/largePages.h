// Large blocks backed by huge pages where the system allows it.
#pragma once

#include <cstddef>
#include <vector>

namespace RIR
{
namespace PLATFORM
{

// Blocks of at least this many bytes are worth advising.
constexpr std::size_t largePageBlockBytes = std::size_t(2) << 20;

// Asks the system to back the whole huge pages inside the block with huge pages, so that the
// first writes to fresh memory fault once per huge page instead of once per small page. Call it
// before the block is first written. Small blocks, and systems that refuse the advice, are left
// as they are; the block stays ordinary memory either way.
void adviseLargePages(void* data, std::size_t bytes);

// Keeps freed blocks of up to reusedBlockBytes in the process for the blocks asked after them,
// instead of handing each back to the system and faulting the next one's pages in afresh: the
// jobs make and drop lists of that size again and again. The program sets it at its start; false
// when the allocator does not take the setting.
constexpr std::size_t reusedBlockBytes = std::size_t(32) << 20;
bool keepFreedBlocksForReuse();

// Hands the whole pages of the freed blocks back to the system. Work that goes on threads of its own
// next allocates from their own lists, which do not reuse what this thread freed. False when the
// allocator has no such call or gave nothing back.
bool returnFreedPages();

// Makes room for n elements as reserve does. A large new block is advised before the present
// elements move in, so that its first writes fault once per huge page.
template <class T> void reserveLarge(std::vector<T>& v, std::size_t n)
{
    if (n <= v.capacity())
        return;
    if (n * sizeof(T) < largePageBlockBytes)
    {
        v.reserve(n);
        return;
    }
    std::vector<T> grown;
    grown.reserve(n);
    adviseLargePages(grown.data(), n * sizeof(T));
    grown.insert(grown.end(), v.begin(), v.end());
    v.swap(grown);
}

// resize with the room made by reserveLarge, new elements value-initialised (zero records). This
// form clears the new memory in blocks; copying a given record element by element is several
// times slower for the mesh records.
template <class T> void resizeLarge(std::vector<T>& v, std::size_t n)
{
    reserveLarge(v, n);
    v.resize(n);
}

// The same with new elements copies of value.
template <class T> void resizeLarge(std::vector<T>& v, std::size_t n, const T& value)
{
    reserveLarge(v, n);
    v.resize(n, value);
}

} // namespace PLATFORM
} // namespace RIR
