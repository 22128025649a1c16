#include "engine/algo/holeFillingFilter.h"

#include "engine/algo/holeFilling.h"
#include "engine/algo/holeLoops.h"
#include "engine/algo/nonManifoldCleaning.h"
#include "engine/system/callBack.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

namespace
{

void cleaningPass(meshInterface& mesh)
{
    mesh.removeDuplicateFaces();
    mesh.removeDuplicateVertices();
    mesh.removeDegenerateFace();
    mesh.removeZeroAreaFace();
    mesh.removeNotManifoldVertices();
    mesh.removeNotManifoldFlagFaces();
    CLEANING::computeRemoveNonManifoldVertex(mesh, mesh, 5, nullptr);
    mesh.removeNotManifoldFlagFaces();
    mesh.removeUnReferenceVertex();
    mesh.computeVertexFaceNormalizedNormals(true);
}

} // namespace

void computeHoleFillingFilter(meshInterface& mesh, unsigned int smallLimit, unsigned int mediumLimit,
                              unsigned int passCount, SYSTEM::callBack* progress)
{
    if (progress)
        progress->setValue(1.0f);
    for (unsigned int pass = 1;; ++pass)
    {
        cleaningPass(mesh);
        if (pass > passCount)
            break;
        std::vector<unsigned int> sizes;
        if (!computeHoleFillingFindHoleDimension(mesh, sizes, nullptr))
            return;
        bool small = false, medium = false;
        for (unsigned int size : sizes)
        {
            small = small || size <= smallLimit;
            medium = medium || size <= mediumLimit;
        }
        if (small)
            computeHoleFilling(mesh, smallLimit, mesh, true, nullptr);
        else if (medium)
            computeHoleFilling(mesh, mediumLimit, mesh, false, nullptr);
        else
            break;
    }
    if (progress)
        progress->setValue(100.0f);
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
