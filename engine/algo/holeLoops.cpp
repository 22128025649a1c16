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
    // edge, so the set is replayed per edge on two flags, over the occurrences of that edge in face
    // order. They are grouped by their smaller end, each stored as larger << 1 | runs from the
    // smaller end; the set's order comes from sorting what is left.
    std::vector<std::uint32_t> start(mesh.vertices.size() + 2, 0);
    for (const triangleWorkMesh::face& f : mesh.faces)
        for (int k = 0; k < 3; ++k)
        {
            const std::size_t smaller = std::min(std::uint32_t(f[k]), std::uint32_t(f[(k + 1) % 3]));
            if (smaller + 2 >= start.size())
                start.resize(smaller + 3, 0);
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
    std::vector<halfEdge> present;
    const auto replay = [&](std::uint32_t a, std::uint32_t b, const std::uint32_t* first, const std::uint32_t* last) {
        bool forward = false, backward = false; // (a, b) and (b, a) in the set
        for (const std::uint32_t* it = first; it != last; ++it)
        {
            if ((*it >> 1) != b)
                continue;
            if (a == b)
                forward = !forward; // its own opposite
            else if (*it & 1u)
                (backward ? backward : forward) = !backward;
            else
                (forward ? forward : backward) = !forward;
        }
        if (forward)
            present.push_back({std::int32_t(a), std::int32_t(b)});
        if (backward)
            present.push_back({std::int32_t(b), std::int32_t(a)});
    };
    const std::uint32_t ends = std::uint32_t(start.size() - 2);
    for (std::uint32_t a = 0; a < ends; ++a)
    {
        std::uint32_t* first = occurrences.data() + start[a];
        std::uint32_t* last = occurrences.data() + start[std::size_t(a) + 1];
        if (last - first > 32)
        {
            std::stable_sort(first, last, [](std::uint32_t x, std::uint32_t y) { return (x >> 1) < (y >> 1); });
            for (std::uint32_t* run = first; run != last;)
            {
                std::uint32_t* runEnd = run;
                while (runEnd != last && (*runEnd >> 1) == (*run >> 1))
                    ++runEnd;
                replay(a, *run >> 1, run, runEnd);
                run = runEnd;
            }
            continue;
        }
        // A few occurrences: each edge replayed from its first occurrence.
        for (const std::uint32_t* it = first; it != last; ++it)
        {
            const std::uint32_t b = *it >> 1;
            bool earlier = false;
            for (const std::uint32_t* seen = first; seen != it && !earlier; ++seen)
                earlier = (*seen >> 1) == b;
            if (!earlier)
                replay(a, b, it, last);
        }
    }
    std::sort(present.begin(), present.end());
    return borderHalfEdges(present.begin(), present.end());
}

void buildBorderRings(const triangleWorkMesh& mesh, const borderHalfEdges& border, borderRings& rings)
{
    std::vector<char> marked;
    for (const halfEdge& e : border)
        for (const std::int32_t v : {e.first, e.second})
        {
            if (marked.size() <= std::size_t(std::uint32_t(v)))
                marked.resize(std::size_t(std::uint32_t(v)) + 1, 0);
            marked[std::size_t(std::uint32_t(v))] = 1;
            rings[v];
        }
    for (const triangleWorkMesh::face& f : mesh.faces)
        for (int k = 0; k < 3; ++k)
        {
            const std::size_t v = std::size_t(std::uint32_t(f[k]));
            if (v < marked.size() && marked[v])
            {
                std::set<std::int32_t>& ring = rings[f[k]];
                ring.insert(f[(k + 1) % 3]);
                ring.insert(f[(k + 2) % 3]);
            }
        }
}

bool traceHoleLoops(borderHalfEdges& border, std::vector<holeLoop>& holes)
{
    holes.clear();
    holes.reserve(128);
    while (!border.empty())
    {
        const halfEdge first = *border.begin();
        border.erase(border.begin());
        const std::int32_t v = first.first;
        std::int32_t w = first.second;
        holes.emplace_back();
        holeLoop& loop = holes.back();
        loop.reserve(1024);
        loop.push_back(unsigned(v));
        loop.push_back(unsigned(w));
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
            const holeLoop::iterator seen = std::find(loop.begin(), loop.end(), unsigned(x));
            if (seen == loop.end())
            {
                loop.push_back(unsigned(x));
                w = x;
                continue;
            }
            // The border passes through x twice: the smaller loop closed at x is traced again later.
            const borderHalfEdges::iterator onward = edgeLeaving(border, x);
            if (onward == border.end())
                return reportStuck(x);
            for (holeLoop::iterator it = seen + 1; it != loop.end(); ++it)
                putAside.push_back({std::int32_t(*(it - 1)), std::int32_t(*it)});
            putAside.push_back({w, x});
            loop.erase(seen + 1, loop.end());
            w = onward->second;
            loop.push_back(unsigned(w));
            border.erase(onward);
        }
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
