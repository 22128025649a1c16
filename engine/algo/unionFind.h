// Union-find over an index list: parent[i] == i at first, each index its own set.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

// The root of v's set, the path halved on the way.
template <class Index> Index findRoot(std::vector<Index>& parent, Index v)
{
    while (parent[std::size_t(v)] != v)
    {
        parent[std::size_t(v)] = parent[std::size_t(parent[std::size_t(v)])];
        v = parent[std::size_t(v)];
    }
    return v;
}

// Joins the sets of a and b under the smaller root.
template <class Index> void joinSets(std::vector<Index>& parent, Index a, Index b)
{
    a = findRoot(parent, a);
    b = findRoot(parent, b);
    if (a != b)
        parent[std::size_t(std::max(a, b))] = std::min(a, b);
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
