// Hole filling of the edit-mesh node: each loop of border edges is walked and covered by one
// polygon face over its vertices.
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

namespace
{
constexpr unsigned noEdge = 0xFFFFFFFFu;

// A border edge with its face: wire edges have no face to orient the walk.
bool isFacedBorder(const editMesh& m, unsigned e)
{
    return m.E2FNUM(e) == 1;
}
} // namespace

void editMeshNode::edgeEndsInFirstFace(unsigned e, unsigned& tail, unsigned& head) const
{
    const unsigned a = mesh.E2V(e, 0), b = mesh.E2V(e, 1);
    const unsigned f = mesh.E2F(e, 0).faceId();
    const unsigned n = mesh.F2VNUM(f);
    tail = a;
    head = b;
    for (unsigned k = 0; k < n; ++k)
    {
        const unsigned p = mesh.F2V(f, k), q = mesh.F2V(f, (k + 1) % n);
        if ((p == a && q == b) || (p == b && q == a))
        {
            tail = p;
            head = q;
            return;
        }
    }
}

unsigned editMeshNode::nextBorderEdge(unsigned e) const
{
    unsigned tail, head;
    edgeEndsInFirstFace(e, tail, head);
    for (unsigned k = 0; k < mesh.V2ENUM(tail); ++k)
    {
        const unsigned x = mesh.V2E(tail, k);
        if (x != e && x < mesh.en() && isFacedBorder(mesh, x))
            return x;
    }
    return noEdge;
}

unsigned editMeshNode::collectBorderLoop(unsigned e0, unsigned limit, std::vector<unsigned>& V) const
{
    V.clear();
    std::vector<unsigned char> visits(vn(), 0);
    unsigned x = nextBorderEdge(e0);
    unsigned tail, v;
    edgeEndsInFirstFace(e0, tail, v);
    V.push_back(v);
    ++visits[v];
    unsigned steps = 2;
    if (limit > 2)
        while (x != e0 && visits[v] < 2)
        {
            if (x == noEdge)
                return unsigned(V.size());
            edgeEndsInFirstFace(x, tail, v);
            ++visits[v];
            if (visits[v] == 1)
            {
                V.push_back(v);
                x = nextBorderEdge(x);
                ++steps;
            }
            if (steps >= limit)
                break;
        }
    if (visits[v] == 2)
        V.erase(V.begin(), std::find(V.begin(), V.end(), v));
    return unsigned(V.size());
}

unsigned editMeshNode::holeFilling(unsigned maxCorners)
{
    mesh.checkMeshState();
    mesh.computeEVEF();
    mesh.computeVE(true);
    unsigned filled = 0;
    std::vector<unsigned> created, V;
    // Every covered loop takes at least three border edges, so a walk that keeps finding new
    // border edges (an open chain on a non-manifold edge) cannot repeat without end.
    unsigned rounds = 0;
    for (unsigned e = 0; e < mesh.en(); ++e)
        rounds += isFacedBorder(mesh, e);
    while (rounds--)
    {
        unsigned start = 0;
        while (start < mesh.en() && !isFacedBorder(mesh, start))
            ++start;
        if (start == mesh.en())
            break;
        if (collectBorderLoop(start, mesh.en(), V) < 3)
            break;
        const unsigned f = fn();
        created.push_back(f);
        mesh.addFace(nullptr, 0, false);
        mesh.makePolyFace(V.data(), unsigned(V.size()), f, true);
        mesh.computeEVEF();
        mesh.computeVE(true);
        ++filled;
    }
    mesh.checkMeshState();
    for (unsigned f : created)
        if (mesh.F2VNUM(f) > maxCorners && !mesh.isFaceDeleted(f))
        {
            mesh.deleteFace(f);
            --filled;
        }
    return filled;
}

} // namespace EDITING
} // namespace MESH
} // namespace RIR
