// The order of face keys (the vertex indices of a face) that sorts duplicate faces together:
// shorter keys first, then the indices compared from the last one down to the first.
#pragma once

#include <cstddef>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

inline bool faceKeyLess(const unsigned* x, std::size_t xn, const unsigned* y, std::size_t yn)
{
    if (xn != yn)
        return xn < yn;
    for (std::size_t i = xn; i-- > 1;)
        if (x[i] != y[i])
            return x[i] < y[i];
    return xn > 0 && x[0] < y[0];
}

inline bool faceKeyLess(const std::vector<unsigned>& x, const std::vector<unsigned>& y)
{
    return faceKeyLess(x.data(), x.size(), y.data(), y.size());
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
