#include "engine/algo/edgeRebuild.h"

#include <algorithm>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace REMESHING
{

namespace
{
// The edge id of (lo, hi) in lo's bucket; ~0u when it is not there.
std::uint32_t findInBucket(const evefWorkspace& w, std::uint32_t lo, std::uint32_t hi)
{
    const std::uint32_t first = w.bucketOffsets[lo], end = first + w.bucketFill[lo];
    for (std::uint32_t i = first; i < end; ++i)
        if (w.bucketPartners[i] == hi)
            return w.bucketEdges[i];
    return ~0u;
}
} // namespace

void computeEVEFBucketed(evefWorkspace& w)
{
    editMesh& m = *w.mesh;
    const unsigned nv = m.vn(), nf = m.fn();
    if (nv == 0 || nf == 0)
        return;
    m.checkMeshState();
    w.edges.clear();
    w.cornerCounts.assign(nv, 0);
    w.bucketFill.assign(nv, 0);
    w.liveFaces.clear();
    w.liveFaces.reserve(nf);
    std::size_t corners = 0;
    for (unsigned f = 0; f < nf; ++f)
    {
        if (m.isFaceDeleted(f))
            continue;
        const unsigned c = m.F2VNUM(f);
        for (unsigned k = 0; k < c; ++k)
        {
            const unsigned v = m.F2V(f, k);
            if (v >= nv)
                return;
            ++w.cornerCounts[v];
        }
        w.liveFaces.push_back(f);
        corners += c;
    }
    m.clearEVEF(false);
    w.bucketOffsets.resize(std::size_t(nv) + 1);
    w.bucketOffsets[0] = 0;
    for (unsigned v = 0; v < nv; ++v)
        w.bucketOffsets[v + 1] = w.bucketOffsets[v] + 2 * w.cornerCounts[v];
    w.bucketEdges.resize(2 * corners);
    w.bucketPartners.resize(2 * corners);
    w.edges.reserve(2 * w.liveFaces.size());
    w.edgeFill.clear();
    for (unsigned f : w.liveFaces)
    {
        const unsigned c = m.F2VNUM(f);
        for (unsigned k = 0; k < c; ++k)
        {
            const unsigned a = m.F2V(f, k), b = m.F2V(f, k + 1 == c ? 0 : k + 1);
            const std::uint32_t lo = std::min(a, b), hi = std::max(a, b);
            const std::uint32_t e = findInBucket(w, lo, hi);
            if (e != ~0u)
            {
                ++w.edgeFill[e];
                continue;
            }
            const std::uint32_t id = std::uint32_t(w.edges.size());
            editMesh::edge record{};
            record.v[0] = lo;
            record.v[1] = hi;
            w.edges.push_back(record);
            w.edgeFill.push_back(1);
            const std::uint32_t slot = w.bucketOffsets[lo] + w.bucketFill[lo]++;
            w.bucketEdges[slot] = id;
            w.bucketPartners[slot] = hi;
        }
    }
    // Bases consecutive in edge order, each edge holding at most what its packed count can say.
    std::size_t base = 0;
    for (std::size_t e = 0; e < w.edges.size(); ++e)
    {
        const std::uint32_t count = std::min<std::uint32_t>(w.edgeFill[e], editMesh::MAX_EDGE_FACES);
        w.edges[e].set(std::uint32_t(base), count);
        base += count;
    }
    std::vector<editMesh::edgeFaceRecord>& records = m.edgeFaceArray();
    records.resize(base);
    w.edgeFill.assign(w.edges.size(), 0);
    for (unsigned f : w.liveFaces)
    {
        const unsigned c = m.F2VNUM(f);
        for (unsigned k = 0; k < c; ++k)
        {
            const unsigned corner = k + 1 == c ? 0 : k + 1;
            const unsigned a = m.F2V(f, k), b = m.F2V(f, corner);
            const std::uint32_t e = findInBucket(w, std::min(a, b), std::max(a, b));
            const editMesh::edge& record = w.edges[e];
            if (w.edgeFill[e] < record.faceCount())
                records[record.efBase() + w.edgeFill[e]++].set(f, corner);
        }
    }
    m.edgeArray().swap(w.edges);
    m.setNeedUpdateEVEF(false);
    m.setNeedUpdateVE(true);
    m.checkMeshState();
}

} // namespace REMESHING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
