#include "engine/postprocessing/mergeRecords.h"

#include "engine/postprocessing/triMesh.h"

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

bool copyReconstructionToTriMesh(reconstructionResult& result, const MATH::point3<float>& centre, float scale,
                                 triMesh& out)
{
    result.resetReaders();
    out.clear();
    const std::vector<MATH::point3<float>>& inCore = result.inCorePoints();
    const unsigned inCoreCount = unsigned(inCore.size());
    out.vertexReserve(inCoreCount + result.furtherPointCount());
    out.facesReserve(result.triangleCount());
    for (const MATH::point3<float>& q : inCore)
        out.addVertex(q * scale + centre);
    MATH::point3<float> q;
    for (unsigned i = 0; i < result.furtherPointCount() && result.nextFurtherPoint(q); ++i)
        out.addVertex(q * scale + centre);
    unsigned t[3];
    unsigned flags = 0;
    for (unsigned i = 0; i < result.triangleCount() && result.nextTriangle(t, flags); ++i)
    {
        for (unsigned k = 0; k < 3; ++k)
            if ((flags & (1u << k)) == 0)
                t[k] += inCoreCount;
        out.addTriFace(t[0], t[1], t[2]);
    }
    return true;
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
