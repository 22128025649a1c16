#include "engine/algo/remeshing.h"

#include "engine/algo/triangleWorkMesh.h"
#include "engine/algo/vcgWorkMesh.h"
#include "engine/system/callBack.h"
#include "kits/vcg/vcgRefine.h"
#include "kits/vcg/vcgSampling.h"

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace REMESHING
{

void computeSubdivLoop(const meshInterface* source, meshInterface* target)
{
    // The target receives no colours: the work mesh does without them.
    triangleWorkMesh work;
    loadGeometryFromMeshInterface(source, &work);
    work.subdivide(1);
    work.writeToMeshInterface(target, 0xFFFFFFFFu);
}

namespace
{
namespace VCG = THIRD_PARTY::VCG;

void report(SYSTEM::callBack* progress, float value)
{
    if (progress)
        progress->setValue(value);
}

void refineEdges(const meshInterface* source, meshInterface* target, float threshold, unsigned iterations,
                 bool keepBorder, bool selectedOnly, VCG::MIDPOINT_RULE rule, SYSTEM::callBack* progress)
{
    report(progress, 1.0f);
    VCG::vcgMesh m;
    loadWorkMesh(source, &m, selectedOnly);
    const float squared = threshold * threshold;
    const bool restricted = keepBorder || selectedOnly;
    for (unsigned pass = 0; pass < iterations; ++pass)
    {
        const std::size_t faces = m.face.size();
        VCG::updateFaceFaceTopology(m);
        VCG::updateFlagsFaceBorder(m);
        if (keepBorder)
            for (VCG::CFaceO& f : m.face)
            {
                if (f.IsD())
                    continue;
                const bool border = (f.Flags() & (VCG::FLAG_BORDER0 | VCG::FLAG_BORDER1 | VCG::FLAG_BORDER2)) != 0;
                if (border)
                    f.ClearS();
                else if (!selectedOnly)
                    f.SetS();
            }
        VCG::updatePerVertexNormals(m, true);
        VCG::refineE(m, rule, squared, restricted);
        if (m.face.size() == faces)
            break;
    }
    // The butterfly rule sets no normal: every vertex gets one from the final faces.
    if (iterations > 0)
        VCG::updatePerVertexNormals(m, true);
    storeWorkMesh(&m, target, selectedOnly);
    report(progress, 100.0f);
}
} // namespace

void computeButterfly(const meshInterface* source, meshInterface* target, float threshold, unsigned iterations,
                      bool keepBorder, SYSTEM::callBack* progress)
{
    refineEdges(source, target, threshold, iterations, keepBorder, false, VCG::MIDPOINT_RULE::BUTTERFLY, progress);
}

void computeMidpoint(const meshInterface* source, meshInterface* target, float threshold, unsigned iterations,
                     bool keepBorder, bool selectedOnly, SYSTEM::callBack* progress)
{
    refineEdges(source, target, threshold, iterations, keepBorder, selectedOnly, VCG::MIDPOINT_RULE::LINEAR,
                progress);
}

void computeMonteCarlo(const meshInterface* source, meshInterface* target, unsigned count, SYSTEM::callBack* progress)
{
    report(progress, 1.0f);
    VCG::vcgMesh m;
    loadWorkMesh(source, &m, false);
    VCG::montecarloSampling(m, count, [&m](const VCG::CFaceO& f, float b0, float b1, float b2) {
        VCG::appendSampleVertex(m, f, b0, b1, b2);
    });
    storeWorkMesh(&m, target, false);
    report(progress, 100.0f);
}

} // namespace REMESHING

void computeButterfly(const meshInterface* source, meshInterface* target, float threshold, unsigned iterations,
                      bool keepBorder, SYSTEM::callBack* progress)
{
    REMESHING::computeButterfly(source, target, threshold, iterations, keepBorder, progress);
}

void computeMidpoint(const meshInterface* source, meshInterface* target, float threshold, unsigned iterations,
                     bool keepBorder, bool selectedOnly, SYSTEM::callBack* progress)
{
    REMESHING::computeMidpoint(source, target, threshold, iterations, keepBorder, selectedOnly, progress);
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
