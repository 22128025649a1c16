#include "app/bases/baseMeshMerge.h"

#include "engine/mesh/editMesh.h"

#include <algorithm>

namespace RIR
{
namespace ORTHOENGINE
{

using MATH::matrix4;
using MATH::point3;
using MESH::editMesh;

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

void rebuildEdges(editMesh& mesh)
{
    mesh.computeEdges(false);
    mesh.computeVE(true);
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
    const unsigned va = arch.vn(), vb = solid.vn();
    merged = arch;
    for (unsigned i = 0; i < va; ++i)
        merged.vPos(i) = frame * arch.vPos(i);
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
    rebuildEdges(merged);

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

} // namespace ORTHOENGINE
} // namespace RIR
