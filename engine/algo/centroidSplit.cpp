#include "engine/algo/remeshing.h"

#include "engine/mesh/editMesh.h"
#include "engine/mesh/meshInterface.h"

#include <cmath>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace REMESHING
{

bool computeSubdiv(const meshInterface* source, meshInterface* target, float maxLength, bool selectedOnly,
                   std::vector<unsigned>& newFaces)
{
    newFaces.clear();
    if (!source || !target || source == target)
        return false;
    const meshInterface& s = *source;
    target->clear();
    target->vertexReserve(s.vn() + s.fn());
    target->facesReserve(3 * s.fn());
    newFaces.reserve(3 * std::size_t(s.fn()));
    constexpr unsigned NONE = 0xFFFFFFFFu;
    std::vector<unsigned> remap(s.vn(), NONE);
    for (unsigned v = 0; v < s.vn(); ++v)
        if (!s.isVertexDeleted(v))
            remap[v] = target->addVertex(s.vPos(v));
    if (s.fn() == 0)
        return false;
    bool split = false;
    for (unsigned f = 0; f < s.fn(); ++f)
    {
        if (s.isFaceDeleted(f) || s.f2vNum(f) < 3)
            continue;
        unsigned c[3];
        bool valid = true;
        for (unsigned k = 0; k < 3; ++k)
        {
            const unsigned v = s.fV(f, k);
            c[k] = v < remap.size() ? remap[v] : NONE;
            valid = valid && c[k] != NONE;
        }
        if (!valid)
            continue;
        const MATH::point3<float> p[3] = {s.vPos(s.fV(f, 0)), s.vPos(s.fV(f, 1)), s.vPos(s.fV(f, 2))};
        bool longEdge = false;
        for (unsigned k = 0; k < 3; ++k)
            longEdge = longEdge || float(std::sqrt(double((p[k] - p[(k + 1) % 3]).squaredLength()))) > maxLength;
        if ((selectedOnly && !s.isFaceSelected(f)) || !longEdge)
        {
            target->addTriFace(c[0], c[1], c[2]);
            continue;
        }
        const unsigned m = target->addVertex((p[0] + p[1] + p[2]) * 0.33333334f);
        for (unsigned k = 0; k < 3; ++k)
        {
            target->addTriFace(c[k], c[(k + 1) % 3], m);
            newFaces.push_back(target->fn() - 1);
        }
        split = true;
    }
    return split;
}

void midpointTriangulate(editMesh& source, float maxLength, editMesh& target, bool selectedOnly)
{
    if (&source == &target)
        return;
    target.clear();
    source.checkMeshState();
    if (source.getNeedUpdateEVEF())
        source.computeEVEF();
    const float squared = maxLength * maxLength;
    std::vector<char> marked(source.fn(), 0);
    for (unsigned e = 0; e < source.en(); ++e)
    {
        if (source.isEdgeDeleted(e) ||
            !((source.vPos(source.E2V(e, 0)) - source.vPos(source.E2V(e, 1))).squaredLength() > squared))
            continue;
        for (unsigned k = 0; k < source.E2FNUM(e); ++k)
        {
            const unsigned f = source.E2F(e, k).faceId();
            if (f < marked.size() && (!selectedOnly || source.isFaceSelected(f)))
                marked[f] = 1;
        }
    }
    unsigned centres = 0, outFaces = 0;
    for (unsigned f = 0; f < source.fn(); ++f)
    {
        if (source.isFaceDeleted(f) || source.F2VNUM(f) == 0)
            continue;
        const unsigned c = source.F2VNUM(f);
        if (c >= 4)
            marked[f] = 1;
        centres += marked[f] ? 1u : 0u;
        outFaces += marked[f] ? c : 1u;
    }
    const unsigned vertices = source.vn();
    target.allocateVertexArray(vertices + centres);
    target.allocateFaceArray(outFaces);
    target.allocateFVArray(3 * outFaces);
    for (unsigned v = 0; v < vertices; ++v)
        target.addVertex(source.vPos(v));
    for (unsigned f = 0; f < source.fn(); ++f)
    {
        const unsigned c = source.F2VNUM(f);
        if (source.isFaceDeleted(f) || c == 0)
            continue;
        if (!marked[f] && c == 3)
        {
            target.addTriFace(source.F2V(f, 0), source.F2V(f, 1), source.F2V(f, 2), false);
            continue;
        }
        MATH::point3<float> centre(0.0f, 0.0f, 0.0f);
        for (unsigned k = 0; k < c; ++k)
            centre += source.vPos(source.F2V(f, k));
        const unsigned p = target.vn();
        target.addVertex(centre / float(c));
        for (unsigned k = 0; k < c; ++k)
            target.addTriFace(source.F2V(f, k), source.F2V(f, (k + 1) % c), p, false);
    }
    target.checkMeshState();
    for (unsigned v = 0; v < vertices; ++v)
    {
        const unsigned char bits = source.vertFlagArray()[v];
        target.setVertFlag(v, static_cast<unsigned char>(bits & ~editMesh::VERT_SELECTED));
        if (bits & editMesh::VERT_SELECTED)
            target.selectVert(v);
    }
}

} // namespace REMESHING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
