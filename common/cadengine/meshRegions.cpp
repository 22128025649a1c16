#include "common/cadengine/meshRegions.h"

#include "common/cadengine/cadEngine.h"
#include "engine/algo/components.h"
#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>

namespace RIR
{
namespace CADENGINE
{

using MESH::editMesh;
using MESH::EDITING::editMeshNode;

namespace
{

// The state of one loop extraction: per edge 1 when listed, per vertex 0 outside the edges' vertex
// set, 1 in it, 2 in the loop.
struct loopWalk
{
    std::vector<unsigned char> listed, vertexMark;
    std::vector<std::uint32_t> vertexSet;
    std::size_t appended = 0;
};

void ensureVertexEdges(editMesh& mesh)
{
    if (mesh.getNeedUpdateVE())
        mesh.computeVE(true);
}

bool isLiveSelectedFace(const editMesh& mesh, unsigned f)
{
    return f < mesh.fn() && !mesh.isFaceDeleted(f) && mesh.isFaceSelected(f);
}

// The other end of e seen from v, when it is a vertex of the mesh.
unsigned otherEnd(const editMesh& mesh, unsigned e, unsigned v)
{
    const unsigned o = mesh.getOppositeVertexFromEdge(v, e);
    return o < mesh.vn() ? o : mesh.getMaxValue();
}

// Marks the listed edges and their vertices and appends the loop's first two vertices: the smallest
// vertex of the set and its first neighbour in the set, turned against the winding of the first
// selected face on the edge between them. False when there is no such pair.
bool startLoop(editMesh& mesh, const std::vector<std::uint32_t>& edges, loopWalk& walk,
               std::vector<std::uint32_t>& loop)
{
    ensureVertexEdges(mesh);
    walk.listed.assign(mesh.en(), 0);
    for (std::uint32_t e : edges)
    {
        if (e >= mesh.en() || mesh.E2V(e, 0) >= mesh.vn() || mesh.E2V(e, 1) >= mesh.vn())
            continue;
        walk.listed[e] = 1;
        walk.vertexSet.push_back(mesh.E2V(e, 0));
        walk.vertexSet.push_back(mesh.E2V(e, 1));
    }
    std::sort(walk.vertexSet.begin(), walk.vertexSet.end());
    walk.vertexSet.erase(std::unique(walk.vertexSet.begin(), walk.vertexSet.end()), walk.vertexSet.end());
    if (walk.vertexSet.empty())
        return false;
    walk.vertexMark.assign(mesh.vn(), 0);
    for (std::uint32_t v : walk.vertexSet)
        walk.vertexMark[v] = 1;

    const unsigned a = walk.vertexSet.front();
    unsigned e = mesh.en(), b = mesh.vn();
    for (unsigned k = 0; k < mesh.V2ENUM(a) && e == mesh.en(); ++k)
    {
        const unsigned candidate = mesh.V2E(a, k);
        const unsigned o = candidate < mesh.en() ? otherEnd(mesh, candidate, a) : mesh.getMaxValue();
        if (o < mesh.vn() && walk.vertexMark[o] != 0)
        {
            e = candidate;
            b = o;
        }
    }
    if (e == mesh.en())
        return false;
    bool runsAB = false;
    for (unsigned j = 0; j < mesh.E2FNUM(e); ++j)
    {
        const unsigned f = mesh.E2F(e, j).faceId();
        if (!isLiveSelectedFace(mesh, f))
            continue;
        const unsigned c = mesh.F2VNUM(f);
        for (unsigned k = 0; k < c; ++k)
            runsAB = runsAB || (mesh.F2V(f, k) == a && mesh.F2V(f, (k + 1) % c) == b);
        break;
    }
    loop.push_back(runsAB ? b : a);
    loop.push_back(runsAB ? a : b);
    walk.vertexMark[a] = walk.vertexMark[b] = 2;
    walk.appended = 2;
    return true;
}

// From the loop's last vertex along the first listed edge to a vertex not yet in the loop, until
// there is none.
void walkLoop(editMesh& mesh, loopWalk& walk, std::vector<std::uint32_t>& loop)
{
    for (bool grew = true; grew;)
    {
        grew = false;
        const unsigned v = loop.back();
        for (unsigned k = 0; k < mesh.V2ENUM(v) && !grew; ++k)
        {
            const unsigned e = mesh.V2E(v, k);
            if (e >= mesh.en() || !walk.listed[e])
                continue;
            const unsigned o = otherEnd(mesh, e, v);
            if (o < mesh.vn() && walk.vertexMark[o] == 1)
            {
                walk.vertexMark[o] = 2;
                loop.push_back(o);
                ++walk.appended;
                grew = true;
            }
        }
    }
}

bool extractLoop(editMesh& mesh, const std::vector<std::uint32_t>& edges, std::vector<std::uint32_t>& loop)
{
    loopWalk walk;
    if (!startLoop(mesh, edges, walk, loop))
        return false;
    walkLoop(mesh, walk, loop);
    return walk.appended == walk.vertexSet.size();
}

} // namespace

bool cadEngine::constrainedFloodFill(editMeshNode* node, std::uint32_t seed, std::vector<std::uint32_t>& faces) const
{
    if (!node || seed >= node->getEditMesh().fn())
        return false;
    MESH::EDITING::UTILS::constrainedFloodFill(*node, seed, faces);
    return true;
}

bool cadEngine::getVertLoopBoundary(editMeshNode* node, const std::vector<std::uint32_t>& edges,
                                    std::vector<std::uint32_t>& loop) const
{
    return node && extractLoop(node->getEditMesh(), edges, loop);
}

bool cadEngine::getVertLoopBoundary(editMeshNode* node, std::vector<std::uint32_t>& loop) const
{
    if (!node)
        return false;
    editMesh& mesh = node->getEditMesh();
    if (mesh.en() == 0)
    {
        mesh.computeEdges(false);
        mesh.computeVE(true);
    }
    std::vector<unsigned char> listed(mesh.en(), 0);
    std::vector<std::uint32_t> border;
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        if (!isLiveSelectedFace(mesh, f))
            continue;
        const unsigned k = mesh.F2VNUM(f);
        for (unsigned i = 0; i < k; ++i)
        {
            const unsigned e = mesh.findSharedEdgeFromVertices(mesh.F2V(f, i), mesh.F2V(f, (i + 1) % k));
            if (e >= mesh.en() || listed[e])
                continue;
            const bool onBorder = mesh.E2FNUM(e) <= 1 || isLiveSelectedFace(mesh, mesh.E2F(e, 0).faceId()) !=
                                                             isLiveSelectedFace(mesh, mesh.E2F(e, 1).faceId());
            if (!onBorder)
                continue;
            listed[e] = 1;
            border.push_back(e);
        }
    }
    return extractLoop(mesh, border, loop);
}

bool cadEngine::getVertLoopBoundaryChecked(editMeshNode* node, const std::vector<std::uint32_t>& edges,
                                           std::vector<std::uint32_t>& loop, std::vector<std::uint32_t>& degrees) const
{
    if (!node)
        return false;
    editMesh& mesh = node->getEditMesh();
    loopWalk walk;
    if (!startLoop(mesh, edges, walk, loop))
        return false;
    std::vector<std::uint32_t> degree(mesh.vn(), 0);
    for (std::uint32_t e : edges)
        if (e < mesh.en() && walk.listed[e] == 1)
        {
            walk.listed[e] = 2;
            ++degree[mesh.E2V(e, 0)];
            ++degree[mesh.E2V(e, 1)];
        }
    for (std::uint32_t v : walk.vertexSet)
        if (degree[v] != 2)
        {
            loop.push_back(v);
            degrees.push_back(degree[v]);
            ++walk.appended;
        }
    return walk.appended == walk.vertexSet.size();
}

std::uint32_t cadEngine::computeConnectedComponents(editMeshNode* node, std::vector<std::uint32_t>& labels) const
{
    if (!node)
        return 0xFFFFFFFFu;
    std::vector<std::vector<unsigned>> components;
    const unsigned count = MESH::ALGO::computeConnectedComponents(*node, components);
    const editMesh& mesh = node->getEditMesh();
    labels.assign(mesh.fn(), 0);
    for (std::size_t j = 0; count >= 2 && j < components.size(); ++j)
        for (unsigned f : components[j])
            if (f < labels.size())
                labels[f] = std::uint32_t(j);
    return count;
}

std::uint32_t cadEngine::computeConnectedEdgeComponents(editMeshNode* node, const std::vector<std::uint32_t>& edges,
                                                        std::vector<std::vector<std::uint32_t>>& components) const
{
    if (!node)
        return 0xFFFFFFFFu;
    if (edges.empty())
        return 0;
    editMesh& mesh = node->getEditMesh();
    ensureVertexEdges(mesh);
    enum : unsigned char
    {
        LISTED = 1,
        VISITED = 2
    };
    std::vector<unsigned char> mark(mesh.en(), 0);
    for (std::uint32_t e : edges)
        if (e < mesh.en())
            mark[e] |= LISTED;
    std::vector<std::uint32_t> stack;
    for (std::uint32_t start : edges)
    {
        if (start >= mesh.en() || (mark[start] & VISITED))
            continue;
        components.emplace_back();
        mark[start] |= VISITED;
        stack.push_back(start);
        while (!stack.empty())
        {
            const unsigned e = stack.back();
            stack.pop_back();
            components.back().push_back(e);
            for (unsigned end = 0; end < 2; ++end)
            {
                const unsigned v = mesh.E2V(e, end);
                for (unsigned k = 0; v < mesh.vn() && k < mesh.V2ENUM(v); ++k)
                {
                    const unsigned n = mesh.V2E(v, k);
                    if (n == e || n >= mesh.en() || mesh.isEdgeDeleted(n) || (mark[n] & VISITED))
                        continue;
                    mark[n] |= VISITED;
                    if (mark[n] & LISTED)
                        stack.push_back(n);
                }
            }
        }
    }
    return std::uint32_t(components.size());
}

std::vector<unsigned> getGreatestLoop(const std::vector<std::vector<unsigned>>& loops)
{
    const std::vector<unsigned>* longest = nullptr;
    for (const std::vector<unsigned>& loop : loops)
        if (!longest || loop.size() > longest->size())
            longest = &loop;
    return longest ? *longest : std::vector<unsigned>();
}

} // namespace CADENGINE
} // namespace RIR
