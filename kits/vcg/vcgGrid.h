// The uniform grid of element lists shared by the face searches: the best-dimension rule for the cell
// counts, the sizing of a grid from the boxes of its elements, the cell span of a box, and the table
// that sorts (element, cell) links by cell.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/point3.h"

#include <array>
#include <cstdint>
#include <vector>

namespace RIR
{
namespace THIRD_PARTY
{
namespace VCG
{

// n is taken as at least 1 and eps = 1e-4 |size|; axes longer than eps share the cells: three long
// axes get extent * (n / volume)^(1/3) (the quotient in single precision, the root in double), two
// long axes a, b get sqrt(n a / b) and sqrt(n b / a), one long axis gets n; every count is at
// least 1 and truncated.
std::array<int, 3> bestGridDimension(unsigned n, const MATH::point3<float>& size);

// Where the cells of a grid lie: the (inflated) box, the counts per axis and the cell size per axis.
struct gridFrame
{
    MATH::axisAlignedBox3<float> box;
    std::array<int, 3> counts{{1, 1, 1}};
    MATH::point3<float> cellSize{0.0f, 0.0f, 0.0f};

    std::size_t cellCount() const { return std::size_t(counts[0]) * std::size_t(counts[1]) * std::size_t(counts[2]); }
    // x + (y + z ny) nx.
    std::int32_t cellIndex(int x, int y, int z) const { return (z * counts[1] + y) * counts[0] + x; }
};

// The grid of about one cell per element over box (the union of the n element boxes): the box is
// inflated by diagonal / n on every side (not a box of one point), the counts come from
// bestGridDimension and the cell size is extent / count.
gridFrame fitGridToElements(const MATH::axisAlignedBox3<float>& box, unsigned n);

// The cells a box meets inside the grid, per axis from lo to hi; a box touching the grid's far side
// stays in the last cell. False when the box misses the grid box.
bool cellSpan(const gridFrame& grid, const MATH::axisAlignedBox3<float>& b, int lo[3], int hi[3]);

// Orders links by cell (stably: links of one cell keep their order) and fills table with
// cellCount + 1 positions, so that the links of cell i are those from table[i] to table[i + 1].
template <class Link, class CellOf>
void sortLinksByCell(std::vector<Link>& links, std::size_t cellCount, CellOf cellOf, std::vector<std::uint32_t>& table)
{
    table.assign(cellCount + 1, 0);
    for (const Link& l : links)
        ++table[std::size_t(cellOf(l)) + 1];
    for (std::size_t i = 1; i <= cellCount; ++i)
        table[i] += table[i - 1];
    std::vector<std::uint32_t> next(table.begin(), table.end() - 1);
    std::vector<Link> sorted(links.size());
    for (const Link& l : links)
        sorted[next[std::size_t(cellOf(l))]++] = l;
    links.swap(sorted);
}

} // namespace VCG
} // namespace THIRD_PARTY
} // namespace RIR
