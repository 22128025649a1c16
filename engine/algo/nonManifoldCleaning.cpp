#include "engine/algo/nonManifoldCleaning.h"

#include "engine/algo/vcgWorkMesh.h"
#include "engine/system/callBack.h"
#include "kits/vcg/vcgClean.h"

#include <functional>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace CLEANING
{

using THIRD_PARTY::VCG::vcgClean;
using THIRD_PARTY::VCG::vcgMesh;

namespace
{

int runPasses(const meshInterface& input, meshInterface& output, unsigned passLimit, SYSTEM::callBack* progress,
              const std::function<int(vcgMesh&)>& pass)
{
    if (progress)
        progress->setValue(1.0f);
    vcgMesh work;
    loadWorkMesh(&input, &work, true);
    // The store empties the output first; an output that is the input lets its room go before the passes.
    if (&input == &output)
        output.clear();
    int total = 0;
    for (unsigned p = 0; p < passLimit; ++p)
    {
        vcgClean::removeUnreferencedVertex(work);
        THIRD_PARTY::VCG::updateFaceFaceTopology(work);
        const int count = pass(work);
        total += count;
        if (count == 0)
            break;
    }
    storeWorkMesh(&work, &output, true);
    if (progress)
        progress->setValue(100.0f);
    return total;
}

} // namespace

int computeRemoveNonManifoldVertex(const meshInterface& input, meshInterface& output, unsigned passLimit,
                                   SYSTEM::callBack* progress)
{
    return runPasses(input, output, passLimit, progress,
                     [](vcgMesh& m) { return vcgClean::removeNonManifoldVertex(m); });
}

int computeRemoveNonManifoldFace(const meshInterface& input, meshInterface& output, unsigned passLimit,
                                 SYSTEM::callBack* progress)
{
    return runPasses(input, output, passLimit, progress,
                     [](vcgMesh& m) { return vcgClean::removeNonManifoldFace(m, false); });
}

int computeRemoveNonManifoldFaceWrtArea(const meshInterface& input, meshInterface& output, unsigned passLimit,
                                        SYSTEM::callBack* progress)
{
    return runPasses(input, output, passLimit, progress,
                     [](vcgMesh& m) { return vcgClean::removeNonManifoldFace(m, true); });
}

int computeSplitNonManifoldVertex(const meshInterface& input, meshInterface& output, float moveFactor,
                                  unsigned passLimit, SYSTEM::callBack* progress)
{
    return runPasses(input, output, passLimit, progress,
                     [moveFactor](vcgMesh& m) { return vcgClean::splitNonManifoldVertex(m, moveFactor); });
}

} // namespace CLEANING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
