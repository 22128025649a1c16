// The editable mesh's solid: the surface thickened into a closed shell. It lives with the mesh
// algorithms because its offset layer is taken from a smoothed copy of the surface.
#include "engine/algo/laplacianSmoothing.h"
#include "engine/mesh/editMesh.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace RIR
{
namespace MESH
{

namespace
{

constexpr unsigned UNUSED = 0xFFFFFFFFu;

bool isSolidFace(const editMesh& m, unsigned f)
{
    if (m.isFaceDeleted(f) || m.F2VNUM(f) < 3)
        return false;
    for (unsigned k = 0; k < m.F2VNUM(f); ++k)
        if (m.F2V(f, k) >= m.vn())
            return false;
    return true;
}

std::uint64_t sideKey(unsigned a, unsigned b)
{
    return a < b ? (std::uint64_t(a) << 32 | b) : (std::uint64_t(b) << 32 | a);
}

std::vector<unsigned> cornersOf(const editMesh& m, unsigned f, const std::vector<unsigned>& id, unsigned shift,
                                bool reversed)
{
    std::vector<unsigned> out;
    const unsigned n = m.F2VNUM(f);
    for (unsigned k = 0; k < n; ++k)
        out.push_back(id[m.F2V(f, reversed ? (n - k) % n : k)] + shift);
    return out;
}

} // namespace

bool editMesh::makeSolid(float thickness, unsigned iterations, bool flag, bool replace)
{
    checkMeshState();
    std::vector<unsigned> faceList;
    for (unsigned f = 0; f < fn(); ++f)
        if (isSolidFace(*this, f))
            faceList.push_back(f);
    if (!replace || !std::isfinite(thickness) || thickness == 0.0f || faceList.empty())
        return false;

    // The offset layer: the smoothed copy (borders held) moved along its unit vertex normals.
    editMesh offset(*this);
    if (iterations > 0)
        ALGO::SMOOTHING::computeLaplacianSmooth(offset, iterations, false);
    offset.computeNormalizedNormals();
    const float step = flag ? thickness : -thickness;

    std::vector<unsigned> id(vn(), UNUSED);
    std::vector<unsigned> used;
    for (unsigned f : faceList)
        for (unsigned k = 0; k < F2VNUM(f); ++k)
            if (id[F2V(f, k)] == UNUSED)
                id[F2V(f, k)] = 0;
    for (unsigned v = 0; v < vn(); ++v)
        if (id[v] != UNUSED)
        {
            id[v] = unsigned(used.size());
            used.push_back(v);
        }
    const unsigned layer = unsigned(used.size());
    std::unordered_map<std::uint64_t, unsigned> sideUses;
    for (unsigned f : faceList)
        for (unsigned k = 0; k < F2VNUM(f); ++k)
            ++sideUses[sideKey(F2V(f, k), F2V(f, (k + 1) % F2VNUM(f)))];

    editMesh solid;
    for (unsigned v : used)
        solid.addVertex(vPos(v));
    for (unsigned v : used)
        solid.addVertex(offset.vPos(v) + offset.vNor(v) * step);
    // The layer that lies behind the surface's front side is turned round, so the shell faces out.
    for (unsigned f : faceList)
        solid.addPolyFace(cornersOf(*this, f, id, 0, flag), false);
    for (unsigned f : faceList)
        solid.addPolyFace(cornersOf(*this, f, id, layer, !flag), false);
    // A wall quad on every border side a -> b joins it to its copy a' -> b'.
    for (unsigned f : faceList)
        for (unsigned k = 0; k < F2VNUM(f); ++k)
        {
            const unsigned a = F2V(f, k), b = F2V(f, (k + 1) % F2VNUM(f));
            if (sideUses[sideKey(a, b)] != 1)
                continue;
            const unsigned ia = id[a], ib = id[b];
            if (flag)
                solid.addQuadFace(ia, ib, ib + layer, ia + layer, false);
            else
                solid.addQuadFace(ib, ia, ia + layer, ib + layer, false);
        }
    solid.computeEVEF();
    solid.computeVE(true);
    solid.computeNormalizedNormals();
    solid.computeBBox();
    solid.checkMeshState();
    clone(solid);
    setSpatialIndexingStale();
    invalidateAllRenderFlags();
    return true;
}

} // namespace MESH
} // namespace RIR
