#include "common/cadengine/holeFilling.h"

#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>
#include <functional>

namespace RIR
{
namespace CADENGINE
{

namespace
{

using MESH::editMesh;
namespace UTILS = MESH::EDITING::UTILS;

// Walks the listed border edges from the smallest vertex; the first step is ordered against
// the first selected live face of the start edge. Stops where no open edge leads on.
void chainBorderEdges(editMesh& mesh, const std::vector<unsigned>& edges, vertexLoop& loop)
{
    std::vector<unsigned> ends;
    for (unsigned e : edges)
    {
        ends.push_back(mesh.E2V(e, 0));
        ends.push_back(mesh.E2V(e, 1));
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    if (ends.empty())
        return;
    std::vector<unsigned> open = edges;
    std::sort(open.begin(), open.end());
    std::vector<unsigned char> pending(ends.size(), 1);
    auto isOpen = [&](unsigned e) { return std::binary_search(open.begin(), open.end(), e); };
    auto close = [&](unsigned e) { open.erase(std::lower_bound(open.begin(), open.end(), e)); };
    auto pendingSlot = [&](unsigned v) -> unsigned char*
    {
        const auto it = std::lower_bound(ends.begin(), ends.end(), v);
        return (it != ends.end() && *it == v) ? &pending[size_t(it - ends.begin())] : nullptr;
    };
    // The first open edge of u whose other end is pending, or none.
    auto nextEdge = [&](unsigned u, unsigned& e, unsigned& w)
    {
        for (unsigned k = 0; k < mesh.V2ENUM(u); ++k)
        {
            e = mesh.V2E(u, k);
            if (!mesh.isEdgeValid(e) || !isOpen(e))
                continue;
            w = mesh.E2V(e, 0) == u ? mesh.E2V(e, 1) : mesh.E2V(e, 0);
            const unsigned char* slot = pendingSlot(w);
            if (slot && *slot)
                return true;
        }
        return false;
    };

    const unsigned s = ends.front();
    unsigned e = 0, t = 0;
    if (!nextEdge(s, e, t))
        return;
    bool reversed = false;
    for (unsigned k = 0; k < mesh.E2FNUM(e); ++k)
    {
        const unsigned f = mesh.E2F(e, k).faceId();
        if (f < mesh.fn() && mesh.isFaceSelected(f) && !mesh.isFaceDeleted(f))
        {
            reversed = faceRunsFromTo(mesh, f, mesh.E2V(e, 0), mesh.E2V(e, 1));
            break;
        }
    }
    loop.push_back(reversed ? t : s);
    loop.push_back(reversed ? s : t);
    *pendingSlot(s) = 0;
    *pendingSlot(t) = 0;
    close(e);
    unsigned w = 0;
    while (nextEdge(loop.back(), e, w))
    {
        loop.push_back(w);
        *pendingSlot(w) = 0;
        close(e);
    }
}

// One level of the fan rule; returns the inner ring to close next (empty when done).
vertexLoop closeOneLevel(const vertexLoop& loop, unsigned& counter, triangleList& out)
{
    const unsigned n = unsigned(loop.size());
    auto tri = [&](unsigned a, unsigned b, unsigned c) { out.push_back(MATH::point3<int>(int(a), int(b), int(c))); };
    if (n <= 9)
    {
        const unsigned c = counter++;
        for (unsigned k = 0; k < n; ++k)
            tri(loop[k], loop[(k + 1) % n], c);
        return {};
    }
    const unsigned m = n / 2;
    vertexLoop ring(m);
    for (unsigned i = 0; i < m; ++i)
        ring[i] = counter++;
    for (unsigned i = 0; i < m; ++i)
    {
        const unsigned a = loop[2 * i], b = loop[(2 * i + 1) % n], d = loop[(2 * i + 2) % n];
        tri(a, b, ring[i]);
        tri(ring[i], b, d);
        tri(ring[i], d, ring[(i + 1) % m]);
    }
    if (n % 2 == 1)
        tri(loop[n - 1], loop[0], ring[0]);
    return ring;
}

void closeLevels(const vertexLoop& loop, unsigned& counter, const std::function<triangleList&()>& nextLevel)
{
    vertexLoop current = loop;
    do
        current = closeOneLevel(current, counter, nextLevel());
    while (!current.empty());
}

} // namespace

bool faceRunsFromTo(const editMesh& mesh, unsigned f, unsigned a, unsigned b)
{
    const unsigned n = mesh.F2VNUM(f);
    for (unsigned k = 0; k < n; ++k)
        if (mesh.F2V(f, k) == a && mesh.F2V(f, (k + 1) % n) == b)
            return true;
    return false;
}

HOLE_FILLING_ERROR checkStartingLoopOrientation(editMesh& mesh, vertexLoop& loop)
{
    if (loop.size() < 2)
        return HOLE_FILLING_LOOP_INVALID;
    const unsigned e = mesh.findSharedEdgeFromVertices(loop[0], loop[1]);
    if (!mesh.isEdgeValid(e))
        return HOLE_FILLING_LOOP_INVALID;
    if (mesh.E2FNUM(e) > 0)
    {
        const unsigned f = mesh.E2F(e, 0).faceId();
        if (f < mesh.fn() && faceRunsFromTo(mesh, f, loop[0], loop[1]))
            std::reverse(loop.begin(), loop.end());
    }
    return HOLE_FILLING_OK;
}

HOLE_FILLING_ERROR checkStartingLoopOrientation(MESH::EDITING::editMeshNode& node, vertexLoop& loop)
{
    return checkStartingLoopOrientation(node.getEditMesh(), loop);
}

HOLE_FILLING_ERROR trivialHoleFilling(MESH::EDITING::editMeshNode& node, loopList& loops)
{
    editMesh& mesh = node.getEditMesh();
    mesh.computeEdges(false);
    mesh.computeVE(true);
    return holeLoops(node, loops);
}

HOLE_FILLING_ERROR holeLoops(MESH::EDITING::editMeshNode& node, loopList& loops)
{
    editMesh& mesh = node.getEditMesh();
    std::vector<unsigned> border;
    for (unsigned e = 0; e < mesh.en(); ++e)
        if (!mesh.isEdgeDeleted(e) && mesh.isEdgeBorder(e))
            border.push_back(e);
    std::vector<std::vector<unsigned>> components;
    UTILS::checkEdgeConnectedComponents(mesh, border, components);
    loopList walked;
    std::vector<unsigned char> chained;
    UTILS::getVertLoopBoundaries(mesh, components, walked, chained);
    loops.assign(components.size(), vertexLoop());
    for (size_t i = 0; i < components.size(); ++i)
    {
        if (components[i].empty())
            continue;
        loops[i].swap(walked[i]);
        if (!chained[i] || loops[i].size() < 2)
        {
            loops[i].clear();
            chainBorderEdges(mesh, components[i], loops[i]);
            continue;
        }
        if (checkStartingLoopOrientation(mesh, loops[i]) != HOLE_FILLING_OK)
            return HOLE_FILLING_LOOP_INVALID;
    }
    return HOLE_FILLING_OK;
}

void triangulateFan(const vertexLoop& loop, unsigned& counter, triangleList& triangles)
{
    closeLevels(loop, counter, [&]() -> triangleList& { return triangles; });
}

void triangulateLoopInRings(const vertexLoop& loop, unsigned& counter, std::vector<triangleList>& levels)
{
    closeLevels(loop, counter,
                [&]() -> triangleList&
                {
                    levels.emplace_back();
                    levels.back().reserve(2048);
                    return levels.back();
                });
}

} // namespace CADENGINE
} // namespace RIR
