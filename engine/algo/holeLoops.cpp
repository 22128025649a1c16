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
    borderHalfEdges border;
    for (const triangleWorkMesh::face& f : mesh.faces)
        for (int k = 0; k < 3; ++k)
        {
            const std::int32_t from = f[k], to = f[(k + 1) % 3];
            const borderHalfEdges::iterator opposite = border.find({to, from});
            if (opposite != border.end())
                border.erase(opposite);
            else
                border.insert({from, to});
        }
    return border;
}

void buildBorderRings(const triangleWorkMesh& mesh, const borderHalfEdges& border, borderRings& rings)
{
    std::set<std::int32_t> marked;
    for (const halfEdge& e : border)
    {
        marked.insert(e.first);
        marked.insert(e.second);
    }
    for (std::int32_t v : marked)
        rings[v];
    for (const triangleWorkMesh::face& f : mesh.faces)
        for (int k = 0; k < 3; ++k)
            if (marked.count(f[k]))
            {
                std::set<std::int32_t>& ring = rings[f[k]];
                ring.insert(f[(k + 1) % 3]);
                ring.insert(f[(k + 2) % 3]);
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
