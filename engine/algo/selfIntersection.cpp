#include "engine/algo/selfIntersection.h"

#include "engine/algo/vcgWorkMesh.h"
#include "engine/system/mutex.h"
#include "kits/vcg/vcgClean.h"
#include "kits/vcg/vcgSelfIntersection.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace CLEANING
{

namespace
{

namespace VCG = THIRD_PARTY::VCG;

SYSTEM::mutex relaxationLock(true);

// Moves the selected live vertices off the border one Laplacian step.
void relaxSelected(VCG::vcgMesh& work, const std::vector<bool>& border)
{
    VCG::SimpleTempData<VCG::CVertexO, VCG::LaplacianInfo> info(work.vert, VCG::LaplacianInfo());
    VCG::accumulateLaplacianInfo(work, info);
    for (VCG::CVertexO& v : work.vert)
    {
        const bool onBorder = v.Index() < border.size() && border[v.Index()];
        if (v.IsD() || !v.IsS() || info[v].cnt == 0 || onBorder)
            continue;
        v.P() = (v.P() + info[v].sum) * (1.0f / float(info[v].cnt + 1));
    }
}

} // namespace

unsigned computeRemoveSelfIntersaction(const meshInterface& input, meshInterface& output, unsigned passLimit,
                                       unsigned rings, SYSTEM::callBack* progress)
{
    const bool locked = relaxationLock.wait(0xFFFFFFFFul) != 0xFFFFFFFFul;
    if (progress)
        progress->setValue(1.0f);
    VCG::vcgMesh work;
    loadWorkMesh(&input, &work, false);
    std::vector<bool> border;
    input.markBorderVertex(border);
    std::vector<VCG::CFaceO*> found;
    found.reserve(input.fn());
    unsigned entries = 0;
    for (unsigned pass = 0; pass < passLimit; ++pass)
    {
        VCG::selfIntersectingFaces(work, found);
        entries = unsigned(found.size());
        if (found.empty())
            break;
        VCG::vcgClean::faceClearSelection(work);
        for (VCG::CFaceO* f : found)
            f->SetS();
        for (unsigned r = 0; r < rings; ++r)
        {
            VCG::vcgClean::vertexClearSelection(work);
            for (VCG::CFaceO& f : work.face)
                if (!f.IsD() && f.IsS())
                    for (int j = 0; j < 3; ++j)
                        f.V(j)->SetS();
            VCG::vcgClean::faceSelectFromVertexLoose(work);
        }
        relaxSelected(work, border);
    }
    storeWorkMesh(&work, &output, false);
    if (progress)
        progress->setValue(100.0f);
    if (locked)
        relaxationLock.release();
    return entries;
}

bool hasSelfIntersections(const meshInterface& input)
{
    VCG::vcgMesh work;
    loadWorkMesh(&input, &work, false);
    std::vector<VCG::CFaceO*> found;
    return VCG::selfIntersectingFaces(work, found);
}

} // namespace CLEANING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
