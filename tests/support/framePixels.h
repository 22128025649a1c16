// Comparing two frames read back as RGBA rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace roveze_test
{

// Pixels whose red, green or blue differ between the two frames; -1 when either is empty or their sizes
// differ.
inline int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    if (a.empty() || a.size() != b.size())
        return -1;
    int differing = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4)
        differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] ? 1 : 0;
    return differing;
}

} // namespace roveze_test
