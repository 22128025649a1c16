#include "app/bases/baseMeshMerge.h"

#include "app/bases/baseMeshUtilities.h"
#include "common/cadengine/holeFilling.h"
#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>

namespace RIR
{
namespace ORTHOENGINE
{

using MATH::matrix4;
using MATH::point3;
using MESH::editMesh;
using MESH::EDITING::editMeshNode;

namespace
{

const std::uint32_t NONE = 0xFFFFFFFFu;

// Moves the ring vertices map names onto frame times the matching outline vertex of mesh.
void snapOnto(const editMesh& mesh, const std::vector<unsigned>& outline,
              const std::vector<std::uint32_t>& map, const matrix4<float>& frame, editMesh& ring,
              std::vector<std::uint32_t>& targetOf)
{
    for (std::size_t k = 0; k < map.size() && k < outline.size(); ++k)
    {
        const std::uint32_t r = map[k];
        if (r >= ring.vn() || outline[k] >= mesh.vn())
            continue;
        ring.vPos(r) = frame * mesh.vPos(outline[k]);
        targetOf[r] = outline[k];
    }
}

std::vector<unsigned> corners(const editMesh& mesh, unsigned f)
{
    std::vector<unsigned> ids;
    for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
        ids.push_back(mesh.F2V(f, k));
    return ids;
}

bool touchesRing(const editMesh& mesh, unsigned e, const std::vector<bool>& ringTouched)
{
    for (int end = 0; end < 2; ++end)
    {
        const unsigned v = mesh.E2V(e, unsigned(end));
        if (v < ringTouched.size() && ringTouched[v])
            return true;
    }
    return false;
}

// Turns loop so that a face over it runs against the face beside edge; false when edge is no side
// of the loop or has no face.
bool windAgainstNeighbour(const editMesh& mesh, unsigned e, std::vector<unsigned>& loop)
{
    if (mesh.E2FNUM(e) == 0)
        return false;
    const unsigned n = unsigned(loop.size());
    for (unsigned i = 0; i < n; ++i)
    {
        const unsigned a = loop[i], b = loop[(i + 1) % n];
        const bool forward = a == mesh.E2V(e, 0) && b == mesh.E2V(e, 1);
        if (!forward && !(a == mesh.E2V(e, 1) && b == mesh.E2V(e, 0)))
            continue;
        if (CADENGINE::faceRunsFromTo(mesh, mesh.E2F(e, 0).faceId(), a, b))
            std::reverse(loop.begin(), loop.end());
        return true;
    }
    return false;
}

} // namespace

void placeWeldTargets(const editMesh& arch, const std::vector<unsigned>& archBorder, const editMesh& solid,
                      const std::vector<unsigned>& rim, const std::vector<std::uint32_t>& innerMap,
                      const std::vector<std::uint32_t>& outerMap, const matrix4<float>& frame, editMesh& ring,
                      std::vector<std::uint32_t>& archOf, std::vector<std::uint32_t>& baseOf)
{
    archOf.assign(ring.vn(), NONE);
    baseOf.assign(ring.vn(), NONE);
    snapOnto(arch, archBorder, innerMap, frame, ring, archOf);
    snapOnto(solid, rim, outerMap, frame, ring, baseOf);
}

void mergeArchBaseRing(const editMesh& arch, const editMesh& solid, const editMesh& ring,
                       const std::vector<std::uint32_t>& archOf, const std::vector<std::uint32_t>& baseOf,
                       const matrix4<float>& frame, bool lowerArch, editMesh& merged, archBaseLayout& layout)
{
    merged = arch;
    mergeBaseAndRingInto(merged, solid, ring, archOf, baseOf, frame, lowerArch, layout);
}

void mergeBaseAndRingInto(editMesh& merged, const editMesh& solid, const editMesh& ring,
                          const std::vector<std::uint32_t>& archOf, const std::vector<std::uint32_t>& baseOf,
                          const matrix4<float>& frame, bool lowerArch, archBaseLayout& layout)
{
    const unsigned va = merged.vn(), vb = solid.vn();
    for (unsigned i = 0; i < va; ++i)
        merged.vPos(i) = frame * merged.vPos(i);
    for (unsigned i = 0; i < vb; ++i)
        merged.addVertex(frame * solid.vPos(i));
    for (unsigned i = 0; i < ring.vn(); ++i)
        merged.addVertex(ring.vPos(i));
    merged.deselectAllFaces();
    merged.selectAllFaces();

    layout.firstBase = merged.fn();
    std::vector<unsigned> ids;
    for (unsigned f = 0; f < solid.fn(); ++f)
    {
        if (solid.isFaceDeleted(f))
            continue;
        ids = corners(solid, f);
        for (unsigned& v : ids)
            v += va;
        merged.addPolyFace(ids, false);
    }

    layout.firstRing = merged.fn();
    layout.ringTouched.assign(merged.vn(), false);
    for (unsigned f = 0; f < ring.fn(); ++f)
    {
        if (ring.isFaceDeleted(f))
            continue;
        ids = corners(ring, f);
        if (lowerArch)
            std::reverse(ids.begin(), ids.end());
        for (unsigned& v : ids)
        {
            const bool onArch = v < archOf.size() && archOf[v] != NONE;
            const bool onBase = !onArch && v < baseOf.size() && baseOf[v] != NONE;
            v = onArch ? archOf[v] : onBase ? va + baseOf[v] : va + vb + v;
            layout.ringTouched[v] = true;
        }
        merged.addPolyFace(ids, false);
    }
}

unsigned closeWeldHoles(editMeshNode& merged, const std::vector<bool>& ringTouched)
{
    editMesh& mesh = merged.getEditMesh();
    std::vector<unsigned> border;
    MESH::EDITING::UTILS::getBoundaryEdges(merged, border);
    std::vector<std::vector<unsigned>> groups;
    groupEdges(mesh, border, groups);
    unsigned added = 0;
    std::vector<unsigned> loop;
    for (const std::vector<unsigned>& group : groups)
    {
        const auto first = std::find_if(group.begin(), group.end(),
                                        [&](unsigned e) { return touchesRing(mesh, e, ringTouched); });
        if (first == group.end())
            continue;
        // The walk starts at the group's smallest vertex whichever edge comes first, so one walk
        // decides the group.
        loop.clear();
        if (!MESH::EDITING::UTILS::getVertLoopBoundary(mesh, group, loop) || loop.size() < 3 ||
            !windAgainstNeighbour(mesh, *first, loop))
            continue;
        mesh.addPolyFace(loop, true);
        mesh.checkMeshState();
        ++added;
    }
    if (added > 0)
        rebuildEdgesAfresh(mesh);
    return added;
}

void markBridge(editMesh& merged, unsigned archVertices, unsigned firstBase, unsigned firstRing,
                std::vector<unsigned>& seam)
{
    for (unsigned f = firstRing; f < merged.fn(); ++f)
        merged.selectFace(f);
    auto liveSelected = [&](unsigned v)
    { return v < merged.vn() && !merged.isVertDeleted(v) && merged.isVertSelected(v); };
    for (unsigned v = 0; v < archVertices && v < merged.vn(); ++v)
    {
        if (merged.isVertDeleted(v) || merged.isVertSelected(v))
            continue;
        for (unsigned k = 0; k < merged.V2ENUM(v); ++k)
        {
            const unsigned e = merged.V2E(v, k);
            if (e < merged.en() && liveSelected(merged.getOppositeVertexFromEdge(v, e)))
            {
                seam.push_back(v);
                break;
            }
        }
    }
    for (unsigned f = firstBase; f < firstRing && f < merged.fn(); ++f)
        for (unsigned k = 0; k < merged.F2VNUM(f); ++k)
            merged.deselectVert(merged.F2V(f, k));
}

} // namespace ORTHOENGINE
} // namespace RIR
