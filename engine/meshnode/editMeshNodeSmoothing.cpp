// Laplacian smoothings of the edit-mesh node over the sides of its live faces.
#include "engine/meshnode/editMeshNode.h"

#include <cstdint>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

namespace
{

using P3 = MATH::point3<float>;

// Calls side(a, b) for every side (corner k to k + 1, the last to the first) of the live faces
// whose corners all name vertices of the mesh, in face and corner order.
template <class Side> void forEachSide(const editMesh& m, Side&& side)
{
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        if (m.isFaceDeleted(f))
            continue;
        const unsigned c = m.F2VNUM(f);
        bool inRange = true;
        for (unsigned k = 0; k < c && inRange; ++k)
            inRange = m.F2V(f, k) < m.vn();
        if (!inRange)
            continue;
        for (unsigned k = 0; k < c; ++k)
            side(m.F2V(f, k), m.F2V(f, (k + 1) % c));
    }
}

} // namespace

void editMeshNode::laplacianSmoothing(unsigned iterations)
{
    if (mesh.faceFlagArray().size() != fn())
        mesh.checkMeshState();
    const unsigned nv = vn();
    for (unsigned it = 0; it < iterations; ++it)
    {
        // Each vertex counts itself once; 32-bit counts, so no valence wraps a count round to 0.
        std::vector<P3> sums(nv);
        std::vector<std::uint32_t> counts(nv, 1);
        for (unsigned v = 0; v < nv; ++v)
            sums[v] = mesh.vPos(v);
        forEachSide(mesh,
                    [&](unsigned a, unsigned b)
                    {
                        sums[a] += mesh.vPos(b);
                        sums[b] += mesh.vPos(a);
                        ++counts[a];
                        ++counts[b];
                    });
        for (unsigned v = 0; v < nv; ++v)
            mesh.vPos(v) = sums[v] / float(counts[v]);
    }
    refreshGeometry();
}

void editMeshNode::hCLaplacianSmoothing(unsigned iterations)
{
    if (mesh.faceFlagArray().size() != fn())
        mesh.checkMeshState();
    const unsigned nv = vn();
    std::vector<unsigned char> boundary;
    markBoundaryVertex(boundary);
    // A side met once with both ends marked 1 counts three times in all.
    auto weight = [&](unsigned a, unsigned b) { return boundary[a] == 1 && boundary[b] == 1 ? 2 : 1; };
    for (unsigned it = 0; it < iterations; ++it)
    {
        std::vector<P3> sums(nv, P3(0, 0, 0)), differences(nv, P3(0, 0, 0));
        std::vector<std::int32_t> counts(nv, 0);
        forEachSide(mesh,
                    [&](unsigned a, unsigned b)
                    {
                        for (int w = weight(a, b); w > 0; --w)
                        {
                            sums[a] += mesh.vPos(b);
                            sums[b] += mesh.vPos(a);
                            ++counts[a];
                            ++counts[b];
                        }
                    });
        for (unsigned v = 0; v < nv; ++v)
            if (counts[v])
                sums[v] = sums[v] / float(counts[v]);
        forEachSide(mesh,
                    [&](unsigned a, unsigned b)
                    {
                        for (int w = weight(a, b); w > 0; --w)
                        {
                            differences[a] += sums[b] - mesh.vPos(b);
                            differences[b] += sums[a] - mesh.vPos(a);
                        }
                    });
        for (unsigned v = 0; v < nv; ++v)
            if (counts[v])
            {
                const P3 difference = differences[v] / float(counts[v]);
                mesh.vPos(v) = sums[v] - (sums[v] - mesh.vPos(v)) * 0.5f + difference * 0.5f;
            }
    }
    refreshGeometry();
}

} // namespace EDITING
} // namespace MESH
} // namespace RIR
