#include "engine/postprocessing/mergeRecords.h"
#include "engine/postprocessing/triMesh.h"
#include "engine/system/callBack.h"
#include "kits/poisson/poissonReconstruction.h"

#include <algorithm>
#include <cmath>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

namespace
{

// The kit's surface in the form the scan mesh copy reads: every point in core, every corner flagged.
class surfaceResult : public reconstructionResult
{
public:
    explicit surfaceResult(const THIRD_PARTY::POISSON::surface& s) : surface(s) {}
    const std::vector<MATH::point3<float>>& inCorePoints() const override { return surface.points; }
    unsigned furtherPointCount() const override { return 0; }
    bool nextFurtherPoint(MATH::point3<float>&) override { return false; }
    unsigned triangleCount() const override { return unsigned(surface.triangles.size()); }
    bool nextTriangle(unsigned indices[3], unsigned& inCoreFlags) override
    {
        if (next >= surface.triangles.size())
            return false;
        for (int k = 0; k < 3; ++k)
            indices[k] = surface.triangles[next][std::size_t(k)];
        inCoreFlags = 0x7;
        ++next;
        return true;
    }
    void resetReaders() override { next = 0; }

private:
    const THIRD_PARTY::POISSON::surface& surface;
    std::size_t next = 0;
};

class progressReport
{
public:
    explicit progressReport(SYSTEM::callBack* p) : progress(p) {}
    void operator()(float percent)
    {
        if (progress && percent != last)
            progress->setValue(percent);
        last = percent;
    }
    bool fail()
    {
        (*this)(100.0f);
        return false;
    }

private:
    SYSTEM::callBack* progress;
    float last = -1.0f;
};

bool mergeScans(const mergeParam& param, triMesh& out, SYSTEM::callBack* callback)
{
    progressReport report(callback);
    report(0.0f);
    if (param.maxDepth < param.kernelDepth)
        return report.fail();
    MATH::axisAlignedBox3<float> box;
    box.setNull();
    for (triMesh* mesh : param.meshes)
    {
        if (!mesh || (mesh->vn() > 0 && !mesh->hasVN()))
            return report.fail();
        if (mesh->vn() == 0)
            continue;
        const MATH::axisAlignedBox3<float>& b =
            mesh->fn() > 0 ? mesh->computedBoundingBoxRef(false) : mesh->computedBoundingBoxVert(false);
        if (b.isNull())
            continue;
        if (box.isNull())
            box = b;
        else
            box.add(b);
    }
    if (box.isNull())
        return report.fail();
    const MATH::point3<float> centre = box.getCenter();
    const MATH::point3<float> extent = box.max - box.min;
    const float side = std::max({extent.x, extent.y, extent.z}) * param.scale;
    if (!(side > 0.0f) || !std::isfinite(side))
        return report.fail();
    report(10.0f);
    std::vector<MATH::point3<float>> points, normals;
    for (const triMesh* mesh : param.meshes)
        for (unsigned v = 0; v < mesh->vn(); ++v)
        {
            const MATH::point3<float> q = (mesh->vPos(v) - centre) * (1.0f / side);
            if (std::abs(q.x) <= 0.5f && std::abs(q.y) <= 0.5f && std::abs(q.z) <= 0.5f)
            {
                points.push_back(q);
                normals.push_back(mesh->vNor(v));
            }
        }
    report(20.0f);
    THIRD_PARTY::POISSON::reconstruction reconstruction;
    if (!reconstruction.solve(points, normals))
        return report.fail();
    points = {};
    normals = {};
    report(90.0f);
    THIRD_PARTY::POISSON::surface surface;
    if (!reconstruction.extract(surface))
        return report.fail();
    if (param.releaseInputs)
        for (triMesh* mesh : param.meshes)
            mesh->clear();
    surfaceResult result(surface);
    const bool copied = copyReconstructionToTriMesh(result, centre, side, out);
    report(100.0f);
    return copied;
}

} // namespace

template <int Degree> bool merge<Degree>::doMerge(const mergeParam& param, triMesh& out, SYSTEM::callBack* progress)
{
    return mergeScans(param, out, progress);
}

template class merge<1>;
template class merge<2>;
template class merge<3>;

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
