#include "engine/algo/edgeCleaning.h"

#include "engine/mesh/editMesh.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace CLEANING
{
namespace ZERO_AREA
{

unsigned smoothZeroAreaFaces(editMesh& mesh, float threshold, unsigned)
{
    mesh.computeFaceNormals();
    std::vector<bool> marked(mesh.vn(), false);
    unsigned count = 0;
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        if (mesh.isFaceDeleted(f))
            continue;
        const MATH::point3<float>& n = mesh.fNor(f);
        if (!(threshold > n.length()))
            continue;
        for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
            if (mesh.F2V(f, k) < mesh.vn())
                marked[mesh.F2V(f, k)] = true;
        ++count;
    }
    for (unsigned v = 0; v < mesh.vn(); ++v)
        if (marked[v] && !mesh.isVertSelected(v))
            mesh.selectVert(v);
    mesh.smooth(true);
    return count;
}

} // namespace ZERO_AREA

namespace EDGE_COLLAPSE
{

namespace
{
constexpr unsigned UNTOUCHED = 0xFFFFFFFFu;

struct batch
{
    editMesh& mesh;
    float squaredLength;
    bool borderOnly, bordersAllowed;
    std::vector<unsigned> remap;
    std::vector<unsigned char> border;

    bool isBorder(unsigned e) const { return mesh.isEdgeBorder(e); }
    bool touched(unsigned v) const { return remap[v] != UNTOUCHED; }

    // Whether some other edge of a or b has an end already used by this batch.
    bool neighbourhoodTouched(unsigned e, unsigned a, unsigned b) const
    {
        for (unsigned end : {a, b})
            for (unsigned k = 0; k < mesh.V2ENUM(end); ++k)
            {
                const unsigned g = mesh.V2E(end, k);
                if (g == e || (borderOnly && !isBorder(g)))
                    continue;
                if (touched(mesh.E2V(g, 0)) || touched(mesh.E2V(g, 1)))
                    return true;
            }
        return false;
    }

    bool joinedByLiveEdge(unsigned x, unsigned y) const
    {
        const unsigned e = mesh.findSharedEdgeFromVertices(x, y);
        return e != mesh.getMaxValue() && e < mesh.en() && !mesh.isEdgeDeleted(e);
    }

    // The faces on e allow the collapse: no opposite vertex with three edges or with a neighbour
    // joined to both ends, and not too many border corners.
    bool facesAllow(unsigned e, unsigned a, unsigned b) const
    {
        for (unsigned i = 0; i < mesh.E2FNUM(e); ++i)
        {
            const unsigned f = mesh.E2F(e, i).faceId();
            unsigned borderCorners = 0;
            for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
            {
                const unsigned s = mesh.F2V(f, k);
                borderCorners += border[s];
                if (s == a || s == b)
                    continue;
                if (mesh.V2ENUM(s) == 3)
                    return false;
                for (unsigned j = 0; j < mesh.V2ENUM(s); ++j)
                {
                    const unsigned x = mesh.getOppositeVertexFromEdge(s, mesh.V2E(s, j));
                    if (x != s && x < mesh.vn() && joinedByLiveEdge(x, a) && joinedByLiveEdge(x, b))
                        return false;
                }
            }
            if (borderCorners > 2 || (!bordersAllowed && borderCorners > 0))
                return false;
        }
        return true;
    }

    // One pass over the edges; returns the faces deleted.
    unsigned run()
    {
        remap.assign(mesh.vn(), UNTOUCHED);
        border.assign(mesh.vn(), 0);
        for (unsigned e = 0; e < mesh.en(); ++e)
            if (isBorder(e))
                border[mesh.E2V(e, 0)] = border[mesh.E2V(e, 1)] = 1;
        unsigned deleted = 0;
        for (unsigned e = 0; e < mesh.en(); ++e)
        {
            const unsigned a = mesh.E2V(e, 0), b = mesh.E2V(e, 1);
            if (touched(a) || touched(b))
                continue;
            if (!bordersAllowed && isBorder(e))
            {
                remap[a] = a;
                remap[b] = b;
                continue;
            }
            if (borderOnly && !isBorder(e))
                continue;
            if (neighbourhoodTouched(e, a, b))
                continue;
            const MATH::point3<float> d = mesh.vPos(a) - mesh.vPos(b);
            if (!(d * d < squaredLength) || !facesAllow(e, a, b))
                continue;
            for (unsigned i = 0; i < mesh.E2FNUM(e); ++i)
            {
                mesh.deleteFace(mesh.E2F(e, i).faceId());
                ++deleted;
            }
            const unsigned survivor = border[a] ? a : b;
            remap[a] = remap[b] = survivor;
        }
        if (deleted == 0)
            return 0;
        for (unsigned f = 0; f < mesh.fn(); ++f)
            if (!mesh.isFaceDeleted(f))
                for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
                {
                    unsigned& v = mesh.F2V(f, k);
                    if (v < remap.size() && touched(v))
                        v = remap[v];
                }
        mesh.computeEVEF();
        mesh.computeVE(true);
        return deleted;
    }
};
} // namespace

unsigned edgeCollapse(editMesh& mesh, float maxLength, bool borderOnly, bool bordersAllowed)
{
    int status = 0;
    mesh.computeEVEF(status);
    if (status & editMesh::EVEF_VERTEX_OUT_OF_RANGE)
        return 0;
    mesh.computeVE(true);
    mesh.checkMeshState();
    batch pass{mesh, maxLength * maxLength, borderOnly, bordersAllowed, {}, {}};
    unsigned total = 0;
    for (unsigned deleted = pass.run(); deleted > 0; deleted = pass.run())
        total += deleted;
    return total;
}

} // namespace EDGE_COLLAPSE
} // namespace CLEANING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
