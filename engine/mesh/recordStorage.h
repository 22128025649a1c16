// Room for the large record arrays of a mesh.
#pragma once

#include "platform/largePages.h"

#include <vector>

namespace RIR
{
namespace MESH
{

// Makes room for n records. A large new block is advised for huge pages before the present
// records move in, so that its first writes fault once per huge page.
template <class T> void reserveRecords(std::vector<T>& records, size_t n)
{
    if (n <= records.capacity())
        return;
    if (n * sizeof(T) < PLATFORM::largePageBlockBytes)
    {
        records.reserve(n);
        return;
    }
    std::vector<T> grown;
    grown.reserve(n);
    PLATFORM::adviseLargePages(grown.data(), n * sizeof(T));
    grown.insert(grown.end(), records.begin(), records.end());
    records.swap(grown);
}

// resize with the room made by reserveRecords.
template <class T> void resizeRecords(std::vector<T>& records, size_t n, const T& value = T())
{
    reserveRecords(records, n);
    records.resize(n, value);
}

} // namespace MESH
} // namespace RIR
