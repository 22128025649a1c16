#include "common/cadengine/pointInsertion.h"

#include "common/cadengine/meshRoutines.h"
#include "engine/mesh/editMesh.h"

#include <algorithm>

namespace RIR
{
namespace CADENGINE
{

using MATH::point3;
using MESH::editMesh;

namespace
{

const std::uint32_t NONE = 0xFFFFFFFFu;

// The side from corner j of f to the next splits at p: its edge has one or two faces, and p lies
// within the tolerance of the side's inside.
bool sideTakesPoint(editMesh& mesh, std::uint32_t f, unsigned j, const point3<float>& p, float t2, unsigned& edge,
                    float& u)
{
    const unsigned k = mesh.F2VNUM(f);
    const unsigned a = mesh.F2V(f, j), b = mesh.F2V(f, (j + 1) % k);
    edge = mesh.findSharedEdgeFromVertices(a, b);
    if (edge >= mesh.en() || mesh.E2FNUM(edge) < 1 || mesh.E2FNUM(edge) > 2)
        return false;
    const point3<float>& e = mesh.vPos(a);
    const point3<float>& d = mesh.vPos(b);
    return squaredDistanceToSegment(p, e, d, u) <= t2 && (d - e).squaredLength() > t2 && u > 0.0f && u < 1.0f;
}

} // namespace

unsigned splitTriangleAtSideVertex(editMesh& mesh, std::uint32_t f, std::uint32_t a, std::uint32_t v, std::uint32_t b)
{
    if (f >= mesh.fn() || mesh.isFaceDeleted(f) || mesh.F2VNUM(f) != 3)
        return 0;
    for (unsigned k = 0; k < 3; ++k)
    {
        const unsigned first = mesh.F2V(f, k), second = mesh.F2V(f, (k + 1) % 3);
        if (!((first == a && second == b) || (first == b && second == a)))
            continue;
        const unsigned opposite = mesh.F2V(f, (k + 2) % 3);
        mesh.deleteFace(f);
        mesh.addTriFace(first, v, opposite, true);
        mesh.addTriFace(v, second, opposite, true);
        return 2;
    }
    return 0;
}

std::uint32_t fanFaceAroundPoint(editMesh& mesh, std::uint32_t f, const point3<float>& p,
                                 std::vector<std::uint32_t>& newFaces)
{
    const unsigned v = mesh.vn(), k = mesh.F2VNUM(f);
    std::vector<unsigned> corners;
    for (unsigned j = 0; j < k; ++j)
        corners.push_back(mesh.F2V(f, j));
    mesh.addVertex(p);
    for (unsigned j = 0; j < k; ++j)
    {
        newFaces.push_back(mesh.fn());
        mesh.addTriFace(corners[j], corners[(j + 1) % k], v, true);
    }
    mesh.deleteFace(f);
    return v;
}

std::uint32_t insertPointInFace(editMesh& mesh, const point3<float>& point, std::uint32_t f,
                                std::vector<std::uint32_t>& newFaces, float tolerance, std::uint8_t& placement)
{
    if (f >= mesh.fn() || mesh.isFaceDeleted(f) || mesh.F2VNUM(f) < 3)
        return NONE;
    // A copy: the point may be a position of this mesh, whose records grow below.
    const point3<float> p = point;
    const float t2 = tolerance * tolerance;
    const unsigned k = mesh.F2VNUM(f);
    for (unsigned j = 0; j < k; ++j)
        if ((p - mesh.vPos(mesh.F2V(f, j))).squaredLength() <= t2)
        {
            placement = POINT_ON_CORNER;
            return mesh.F2V(f, j);
        }
    for (unsigned j = 0; j < k; ++j)
    {
        unsigned edge = 0;
        float u = 0;
        if (!sideTakesPoint(mesh, f, j, p, t2, edge, u))
            continue;
        const unsigned e = mesh.F2V(f, j), d = mesh.F2V(f, (j + 1) % k);
        const unsigned firstNew = mesh.fn(), v = mesh.vn();
        mesh.addVertex(mesh.vPos(e) + (mesh.vPos(d) - mesh.vPos(e)) * u);
        const unsigned sides = mesh.E2FNUM(edge);
        const unsigned across[2] = {mesh.E2F(edge, 0).faceId(), sides == 2 ? mesh.E2F(edge, 1).faceId() : NONE};
        for (unsigned s = 0; s < sides; ++s)
            splitTriangleAtSideVertex(mesh, across[s], e, v, d);
        for (unsigned g = firstNew; g < mesh.fn(); ++g)
            newFaces.push_back(g);
        placement = POINT_ON_SIDE;
        return v;
    }
    bool fans = true;
    for (unsigned j = 0; j < k; ++j)
        fans = fans && (mesh.vPos(mesh.F2V(f, (j + 1) % k)) - mesh.vPos(mesh.F2V(f, j))).squaredLength() > 2.0f * t2;
    if (fans)
    {
        placement = POINT_IN_FACE;
        return fanFaceAroundPoint(mesh, f, p, newFaces);
    }
    unsigned nearest = mesh.F2V(f, 0);
    for (unsigned j = 1; j < k; ++j)
        if ((p - mesh.vPos(mesh.F2V(f, j))).squaredLength() < (p - mesh.vPos(nearest)).squaredLength())
            nearest = mesh.F2V(f, j);
    placement = POINT_SNAPPED;
    return nearest;
}

} // namespace CADENGINE
} // namespace RIR
