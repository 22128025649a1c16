#include "engine/renderer/triStrip.h"

#include <algorithm>
#include <new>
#include <tuple>

namespace RIR
{
namespace MESH
{

namespace
{

// Vertex positions of the edges 0 = {a, b}, 1 = {a, c}, 2 = {b, c}.
constexpr int EDGE_ENDS[3][2] = {{0, 1}, {0, 2}, {1, 2}};

std::uint32_t indexAt(const triStrip::creationParameters& params, std::size_t i)
{
    return params.indices32 ? params.indices32[i] : params.indices16[i];
}

bool isUsableList(const triStrip::creationParameters& params)
{
    if (params.faceCount > triStrip::MAX_TRIANGLES)
        return false;
    if (params.faceCount == 0)
        return true;
    if (!params.indices32 && !params.indices16)
        return false;
    const std::uint64_t limit =
        params.output16 ? std::min<std::uint64_t>(params.vertexCount, 0x10000) : params.vertexCount;
    for (std::size_t i = 0; i < std::size_t(params.faceCount) * 3; ++i)
        if (indexAt(params, i) >= limit)
            return false;
    return true;
}

// Equal vertex pairs side by side, each pair's records by triangle number. Vertex indices compare as
// signed 32-bit values; records equal in all three fields cannot be told apart, so no stable sort is
// needed.
void sortEdges(std::vector<triStrip::edgeRecord>& edges)
{
    std::sort(edges.begin(), edges.end(),
              [](const triStrip::edgeRecord& l, const triStrip::edgeRecord& r)
              {
                  const auto key = [](const triStrip::edgeRecord& e)
                  { return std::make_tuple(std::int32_t(e.larger), std::int32_t(e.smaller), e.triangle); };
                  return key(l) < key(r);
              });
}

} // namespace

// Links the edge {e.smaller, e.larger} of e.triangle with the same edge of other, both ways.
bool triStrip::linkPair(adjacency& record, const edgeRecord& e, std::uint32_t other)
{
    triangle& t0 = record.triangles[e.triangle];
    triangle& t1 = record.triangles[other];
    const std::uint32_t n0 = findEdge(t0, e.smaller, e.larger);
    const std::uint32_t n1 = findEdge(t1, e.smaller, e.larger);
    if (n0 == 3 || n1 == 3)
        return false;
    t0.link[n0] = makeLink(other, n1);
    t1.link[n1] = makeLink(e.triangle, n0);
    return true;
}

std::uint32_t triStrip::findEdge(const triangle& t, std::uint32_t x, std::uint32_t y)
{
    for (std::uint32_t e = 0; e < 3; ++e)
    {
        const std::uint32_t p = t.v[EDGE_ENDS[e][0]];
        const std::uint32_t q = t.v[EDGE_ENDS[e][1]];
        if ((p == x && q == y) || (p == y && q == x))
            return e;
    }
    return 3;
}

bool triStrip::addTriangles(adjacency& record, const creationParameters& params)
{
    if (!isUsableList(params))
        return false;
    try
    {
        std::vector<triangle> triangles(params.faceCount);
        std::vector<edgeRecord> edges;
        edges.reserve(std::size_t(params.faceCount) * 3);
        for (std::uint32_t i = 0; i < params.faceCount; ++i)
        {
            triangle& t = triangles[i];
            for (int k = 0; k < 3; ++k)
            {
                t.v[k] = indexAt(params, std::size_t(i) * 3 + k);
                t.link[k] = NO_LINK;
            }
            for (const auto& ends : EDGE_ENDS)
            {
                const std::uint32_t p = t.v[ends[0]];
                const std::uint32_t q = t.v[ends[1]];
                edges.push_back({std::min(p, q), std::max(p, q), i});
            }
        }
        record.triangles.swap(triangles);
        record.edges.swap(edges);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

bool triStrip::linkTriangles(adjacency& record)
{
    std::vector<edgeRecord>& edges = record.edges;
    sortEdges(edges);
    bool linked = true;
    for (std::size_t first = 0; first < edges.size() && linked;)
    {
        // The records of one vertex pair, by triangle; a zero-area triangle can bring two of its own.
        std::size_t end = first + 1;
        std::size_t second = 0;
        std::size_t distinct = 1;
        for (; end < edges.size() && edges[end].smaller == edges[first].smaller &&
               edges[end].larger == edges[first].larger;
             ++end)
            if (edges[end].triangle != edges[end - 1].triangle && ++distinct == 2)
                second = end;
        // An edge from a vertex to itself has no length: nothing is shared across it.
        const bool hasLength = edges[first].smaller != edges[first].larger;
        if (hasLength && distinct > 2)
            linked = false;
        else if (hasLength && distinct == 2)
            linked = linkPair(record, edges[first], edges[second].triangle);
        first = end;
    }
    std::vector<edgeRecord>().swap(edges);
    return linked;
}

} // namespace MESH
} // namespace RIR
