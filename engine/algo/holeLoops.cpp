#include "engine/algo/holeLoops.h"

#include "engine/system/callBack.h"

#include <algorithm>
#include <cstdio>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

namespace
{

using halfEdge = std::pair<std::int32_t, std::int32_t>;

// The border half-edge leaving v with the smallest target, end() when none.
borderHalfEdges::iterator edgeLeaving(borderHalfEdges& border, std::int32_t v)
{
    const borderHalfEdges::iterator it = border.lower_bound({v, 0});
    return it != border.end() && it->first == v ? it : border.end();
}

bool reportStuck(std::int32_t v)
{
    std::fprintf(stderr, "\nCouldn't find an edge out of vert %d\n", v);
    return false;
}

// Loads the mesh and traces its loops into holes.
bool traceMesh(const meshInterface& mesh, std::vector<holeLoop>& holes)
{
    triangleWorkMesh work;
    loadFromMeshInterface(&mesh, &work);
    borderHalfEdges border = findBorderHalfEdges(work);
    borderRings rings;
    buildBorderRings(work, border, rings);
    return traceHoleLoops(border, holes);
}

} // namespace

bool anyFlagSet(const std::vector<unsigned char>& flags)
{
    return std::any_of(flags.begin(), flags.end(), [](unsigned char f) { return f != 0; });
}

borderHalfEdges findBorderHalfEdges(const triangleWorkMesh& mesh)
{
    // Inserting (from, to) or erasing its opposite touches only the two directions of one undirected
    // edge, so the set is replayed per edge over the occurrences of that edge in face order. They are
    // grouped by their smaller end, in face order, each stored as larger << 1 | runs from the smaller
    // end; the set's order comes from sorting what is left.
    std::vector<std::uint32_t> start(mesh.vertices.size() + 2, 0);
    std::size_t ids = mesh.vertices.size();
    for (const triangleWorkMesh::face& f : mesh.faces)
        for (int k = 0; k < 3; ++k)
        {
            const std::uint32_t from = std::uint32_t(f[k]), to = std::uint32_t(f[(k + 1) % 3]);
            const std::size_t smaller = std::min(from, to);
            if (std::size_t(from) >= ids)
            {
                ids = std::size_t(from) + 1;
                start.resize(ids + 2, 0);
            }
            ++start[smaller + 2];
        }
    for (std::size_t v = 2; v < start.size(); ++v)
        start[v] += start[v - 1];
    // After the scatter, the occurrences of smaller end v run from start[v] to start[v + 1].
    std::vector<std::uint32_t> occurrences(mesh.faces.size() * 3);
    for (const triangleWorkMesh::face& f : mesh.faces)
        for (int k = 0; k < 3; ++k)
        {
            const std::uint32_t from = std::uint32_t(f[k]), to = std::uint32_t(f[(k + 1) % 3]);
            const std::uint32_t smaller = std::min(from, to), larger = std::max(from, to);
            occurrences[start[std::size_t(smaller) + 1]++] = larger << 1 | (from <= to ? 1u : 0u);
        }
    // Per edge (a, b) a state of -1 ((b, a) in the set), 0 or 1 ((a, b) in the set), kept by b while
    // the occurrences of a are replayed in face order: one from a erases (b, a) or inserts (a, b), one
    // towards a the reverse, a loop edge toggles. Read back (and reset) once a is done.
    std::vector<signed char> state(ids, 0);
    std::vector<halfEdge> present;
    const std::uint32_t ends = std::uint32_t(start.size() - 2);
    for (std::uint32_t a = 0; a < ends; ++a)
    {
        const std::uint32_t* const first = occurrences.data() + start[a];
        const std::uint32_t* const last = occurrences.data() + start[std::size_t(a) + 1];
        for (const std::uint32_t* it = first; it != last; ++it)
        {
            const std::uint32_t b = *it >> 1;
            const int s = state[b], step = (*it & 1u) ? 1 : -1;
            state[b] = static_cast<signed char>(b == a ? 1 - s : std::max(-1, std::min(1, s + step)));
        }
        for (const std::uint32_t* it = first; it != last; ++it)
        {
            const std::uint32_t b = *it >> 1;
            if (state[b] == 0)
                continue;
            present.push_back(state[b] > 0 ? halfEdge{std::int32_t(a), std::int32_t(b)}
                                           : halfEdge{std::int32_t(b), std::int32_t(a)});
            state[b] = 0;
        }
    }
    std::sort(present.begin(), present.end());
    return borderHalfEdges(present.begin(), present.end());
}

std::pair<const std::int32_t*, const std::int32_t*> borderRings::ring(std::int32_t v) const
{
    const std::size_t id = std::size_t(std::uint32_t(v));
    if (id >= slotOf.size() || slotOf[id] < 0)
        return {nullptr, nullptr};
    const std::size_t s = std::size_t(slotOf[id]);
    return {members.data() + start[s], members.data() + start[s + 1]};
}

bool borderRings::contains(std::int32_t v, std::int32_t w) const
{
    const std::pair<const std::int32_t*, const std::int32_t*> r = ring(v);
    return std::binary_search(r.first, r.second, w);
}

void buildBorderRings(const triangleWorkMesh& mesh, const borderHalfEdges& border, borderRings& rings)
{
    rings = borderRings();
    std::int32_t slots = 0;
    for (const halfEdge& e : border)
        for (const std::int32_t v : {e.first, e.second})
        {
            const std::size_t id = std::size_t(std::uint32_t(v));
            if (rings.slotOf.size() <= id)
                rings.slotOf.resize(id + 1, -1);
            if (rings.slotOf[id] < 0)
                rings.slotOf[id] = slots++;
        }
    // (slot, neighbour) for every corner at a ring's vertex, then grouped by slot, sorted and unique.
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    const std::size_t marked = rings.slotOf.size();
    for (const triangleWorkMesh::face& f : mesh.faces)
        for (int k = 0; k < 3; ++k)
        {
            const std::size_t v = std::size_t(std::uint32_t(f[k]));
            if (v < marked && rings.slotOf[v] >= 0)
            {
                pairs.push_back({rings.slotOf[v], f[(k + 1) % 3]});
                pairs.push_back({rings.slotOf[v], f[(k + 2) % 3]});
            }
        }
    rings.start.assign(std::size_t(slots) + 1, 0);
    for (const auto& p : pairs)
        ++rings.start[std::size_t(p.first) + 1];
    for (std::size_t s = 1; s < rings.start.size(); ++s)
        rings.start[s] += rings.start[s - 1];
    rings.members.resize(pairs.size());
    std::vector<std::uint32_t> cursor(rings.start.begin(), rings.start.end() - 1);
    for (const auto& p : pairs)
        rings.members[cursor[std::size_t(p.first)]++] = p.second;
    std::uint32_t kept = 0;
    for (std::size_t s = 0; s + 1 < rings.start.size(); ++s)
    {
        const auto first = rings.members.begin() + std::ptrdiff_t(rings.start[s]),
                   last = rings.members.begin() + std::ptrdiff_t(rings.start[s + 1]);
        std::sort(first, last);
        const auto end = std::unique(first, last);
        rings.start[s] = kept;
        for (auto it = first; it != end; ++it)
            rings.members[kept++] = *it;
    }
    rings.start.back() = kept;
    rings.members.resize(kept);
}

bool traceHoleLoops(borderHalfEdges& border, std::vector<holeLoop>& holes)
{
    holes.clear();
    holes.reserve(128);
    // Entries of the loop being traced are unique: each vertex's place in it, -1 when absent.
    std::size_t ids = 0;
    for (const halfEdge& e : border)
        ids = std::max(ids, std::size_t(std::uint32_t(std::max(e.first, e.second))) + 1);
    std::vector<std::int32_t> place(ids, -1);
    const auto placeOf = [&](std::int32_t v) -> std::int32_t& { return place[std::size_t(std::uint32_t(v))]; };
    while (!border.empty())
    {
        const halfEdge first = *border.begin();
        border.erase(border.begin());
        const std::int32_t v = first.first;
        std::int32_t w = first.second;
        holes.emplace_back();
        holeLoop& loop = holes.back();
        loop.reserve(1024);
        const auto append = [&](std::int32_t x) {
            if (placeOf(x) < 0)
                placeOf(x) = std::int32_t(loop.size());
            loop.push_back(unsigned(x));
        };
        append(v);
        append(w);
        std::vector<halfEdge> putAside;
        while (true)
        {
            borderHalfEdges::iterator out = edgeLeaving(border, w);
            if (out == border.end())
                return reportStuck(w);
            const std::int32_t x = out->second;
            border.erase(out);
            if (x == v)
                break;
            if (placeOf(x) < 0)
            {
                append(x);
                w = x;
                continue;
            }
            // The border passes through x twice: the smaller loop closed at x is traced again later.
            const borderHalfEdges::iterator onward = edgeLeaving(border, x);
            if (onward == border.end())
                return reportStuck(x);
            const holeLoop::iterator seen = loop.begin() + placeOf(x);
            for (holeLoop::iterator it = seen + 1; it != loop.end(); ++it)
                putAside.push_back({std::int32_t(*(it - 1)), std::int32_t(*it)});
            putAside.push_back({w, x});
            for (holeLoop::iterator it = seen + 1; it != loop.end(); ++it)
                if (placeOf(std::int32_t(*it)) == std::int32_t(it - loop.begin()))
                    placeOf(std::int32_t(*it)) = -1;
            loop.erase(seen + 1, loop.end());
            w = onward->second;
            append(w);
            border.erase(onward);
        }
        for (unsigned entry : loop)
            placeOf(std::int32_t(entry)) = -1;
        border.insert(putAside.begin(), putAside.end());
    }
    return true;
}

bool computeHoleFillingFindHoleDimension(const meshInterface& mesh, std::vector<unsigned int>& sizes,
                                         SYSTEM::callBack* progress)
{
    if (progress)
        progress->setValue(1.0f);
    std::vector<holeLoop> holes;
    if (!traceMesh(mesh, holes))
        return false;
    sizes.clear();
    for (const holeLoop& loop : holes)
        sizes.push_back(unsigned(loop.size()));
    std::sort(sizes.begin(), sizes.end(), [](unsigned a, unsigned b) { return a > b; });
    if (progress)
        progress->setValue(100.0f);
    return true;
}

bool computeHoleFillingFindHole(const meshInterface& mesh, const std::vector<unsigned char>& vertexFlags,
                                std::vector<holeLoop>& holes,
                                std::vector<std::pair<unsigned int, unsigned int>>& runEnds)
{
    if (!traceMesh(mesh, holes))
        return false;
    if (!anyFlagSet(vertexFlags))
        return true;
    runEnds.clear();
    for (holeLoop& loop : holes)
    {
        holeLoop kept;
        unsigned firstEnd = 0, secondEnd = 0, lastOne = 0;
        bool firstFixed = false, secondFixed = false, oneSeen = false, zeroSeen = false;
        for (unsigned entry : loop)
        {
            const unsigned char flag = vertexFlagOf(vertexFlags, entry);
            if (flag == 0)
                kept.push_back(entry);
            if (!firstFixed)
            {
                if (flag == 1)
                {
                    lastOne = entry;
                    oneSeen = true;
                }
                else if (oneSeen)
                {
                    firstEnd = lastOne;
                    firstFixed = true;
                }
            }
            if (!secondFixed)
            {
                if (zeroSeen && flag != 0)
                {
                    secondEnd = entry;
                    secondFixed = true;
                }
                zeroSeen = zeroSeen || flag == 0;
            }
        }
        runEnds.push_back({firstEnd, secondEnd});
        loop.swap(kept);
    }
    return true;
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
