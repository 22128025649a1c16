// Face-face adjacency through shared edges, and the vertex-to-face and face-to-face lists through
// shared vertices. Counting is 32-bit; the stored 16-bit counts keep each element's first 65,535
// entries, and the lists hold exactly those, so list and count always agree.
#include "engine/postprocessing/triMesh.h"

#include <algorithm>
#include <array>
#include <limits>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

namespace
{

constexpr std::uint32_t MAX_COUNT = std::numeric_limits<std::uint16_t>::max();

// Running sums of the counts cut to 16 bits; fills the stored counts and returns the total.
std::size_t startsOf(const std::vector<std::uint32_t>& full, std::vector<std::uint32_t>& starts,
                     std::vector<std::uint16_t>& counts)
{
    starts.resize(full.size());
    counts.resize(full.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < full.size(); ++i)
    {
        starts[i] = std::uint32_t(total);
        counts[i] = std::uint16_t(std::min(full[i], MAX_COUNT));
        total += counts[i];
    }
    return total;
}

// Appends to element e's list while it has room left.
struct listWriter
{
    std::vector<std::uint32_t>& list;
    const std::vector<std::uint32_t>& starts;
    const std::vector<std::uint16_t>& counts;
    std::vector<std::uint32_t> written;

    void put(std::uint32_t e, std::uint32_t value)
    {
        if (written[e] < counts[e])
            list[starts[e] + written[e]++] = value;
    }
};

// Every face's list of faces through each of its corners, uncut: the faces of vertex v are
// list[offsets[v] .. offsets[v] + counts[v]). Corners naming no vertex are passed over.
void vertexFaces(const triMesh& m, std::vector<std::uint32_t>& list, std::vector<std::uint32_t>& offsets,
                 std::vector<std::uint32_t>& counts)
{
    const unsigned nv = m.vn(), nf = m.fn();
    counts.assign(nv, 0);
    for (unsigned f = 0; f < nf; ++f)
        for (unsigned k = 0; k < 3; ++k)
            if (m.fV(f, k) < nv)
                ++counts[m.fV(f, k)];
    offsets.assign(nv, 0);
    std::size_t total = 0;
    for (unsigned v = 0; v < nv; ++v)
    {
        offsets[v] = std::uint32_t(total);
        total += counts[v];
    }
    list.assign(total, 0);
    std::vector<std::uint32_t> fill(nv, 0);
    for (unsigned f = 0; f < nf; ++f)
        for (unsigned k = 0; k < 3; ++k)
        {
            const unsigned v = m.fV(f, k);
            if (v < nv)
                list[offsets[v] + fill[v]++] = f;
        }
}

// The faces sharing a vertex with f, f included, ascending and once each.
void neighbourSet(const triMesh& m, unsigned f, const std::vector<std::uint32_t>& list,
                  const std::vector<std::uint32_t>& offsets, const std::vector<std::uint32_t>& counts,
                  std::vector<std::uint32_t>& set)
{
    set.clear();
    for (unsigned k = 0; k < 3; ++k)
    {
        const unsigned v = m.fV(f, k);
        if (v < m.vn())
            set.insert(set.end(), list.begin() + offsets[v], list.begin() + offsets[v] + counts[v]);
    }
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
}

} // namespace

void triMesh::computeFaceFaceTopology()
{
    if (fn() == 0 || hasFF())
        return;
    std::vector<std::uint32_t> list, starts;
    std::vector<std::uint16_t> counts;
    computeF2E2FAdj(list, starts, counts);
    f2fList.swap(list);
    f2fStart.swap(starts);
    f2fCount.swap(counts);
}

void triMesh::clearFaceFaceTopology()
{
    std::vector<std::uint32_t>().swap(f2fList);
    std::vector<std::uint32_t>().swap(f2fStart);
    std::vector<std::uint16_t>().swap(f2fCount);
}

void triMesh::computeF2E2FAdj(std::vector<std::uint32_t>& list, std::vector<std::uint32_t>& starts,
                              std::vector<std::uint16_t>& counts) const
{
    using record = std::array<std::uint32_t, 3>; // larger vertex, smaller vertex, face
    std::vector<record> records;
    records.reserve(3 * std::size_t(fn()));
    for (unsigned f = 0; f < fn(); ++f)
        for (unsigned k = 0; k < 3; ++k)
        {
            const unsigned a = fV(f, k == 2 ? 0 : k), b = fV(f, k == 0 ? 1 : 2);
            records.push_back({std::max(a, b), std::min(a, b), f});
        }
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    if (records.empty())
        return;

    // Both passes walk the records the same way: pairs of faces on an edge in face order, and a
    // face left alone linked to every face met on its edge before it.
    auto walk = [&records](auto&& link)
    {
        std::vector<std::uint32_t> fan;
        for (std::size_t p = 0; p < records.size();)
        {
            const record& r = records[p];
            if (p > 0 && (records[p - 1][0] != r[0] || records[p - 1][1] != r[1]))
                fan.clear();
            if (p + 1 < records.size() && records[p + 1][0] == r[0] && records[p + 1][1] == r[1])
            {
                link(r[2], records[p + 1][2]);
                fan.push_back(r[2]);
                fan.push_back(records[p + 1][2]);
                p += 2;
            }
            else
            {
                for (std::uint32_t g : fan)
                    link(r[2], g);
                fan.push_back(r[2]);
                p += 1;
            }
        }
    };
    std::vector<std::uint32_t> full(fn(), 0);
    walk(
        [&full](std::uint32_t f, std::uint32_t g)
        {
            ++full[f];
            ++full[g];
        });
    list.assign(startsOf(full, starts, counts), 0);
    listWriter out{list, starts, counts, std::vector<std::uint32_t>(fn(), 0)};
    walk(
        [&out](std::uint32_t f, std::uint32_t g)
        {
            out.put(f, g);
            out.put(g, f);
        });
}

void triMesh::computeV2FAdj(std::vector<std::uint32_t>& list, std::vector<std::uint32_t>& offsets,
                            std::vector<std::uint16_t>& counts) const
{
    std::vector<std::uint32_t> full, fullOffsets, fullCounts;
    vertexFaces(*this, full, fullOffsets, fullCounts);
    list.assign(startsOf(fullCounts, offsets, counts), 0);
    for (unsigned v = 0; v < vn(); ++v)
        std::copy_n(full.begin() + fullOffsets[v], counts[v], list.begin() + offsets[v]);
}

void triMesh::computeF2V2FAdj(std::vector<std::uint32_t>& list, std::vector<std::uint32_t>& offsets,
                              std::vector<std::uint16_t>& counts) const
{
    std::vector<std::uint32_t> v2f, v2fOffsets, v2fCounts, set, full(fn(), 0);
    vertexFaces(*this, v2f, v2fOffsets, v2fCounts);
    for (unsigned f = 0; f < fn(); ++f)
    {
        neighbourSet(*this, f, v2f, v2fOffsets, v2fCounts, set);
        full[f] = std::uint32_t(set.size() - std::count(set.begin(), set.end(), f));
    }
    list.assign(startsOf(full, offsets, counts), 0);
    for (unsigned f = 0; f < fn(); ++f)
    {
        neighbourSet(*this, f, v2f, v2fOffsets, v2fCounts, set);
        set.erase(std::remove(set.begin(), set.end(), f), set.end());
        std::copy_n(set.begin(), counts[f], list.begin() + offsets[f]);
    }
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
