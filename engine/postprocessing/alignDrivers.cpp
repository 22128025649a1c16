#include "engine/postprocessing/align.h"

#include "engine/postprocessing/bestFitCandidates.h"
#include "engine/postprocessing/triMesh.h"
#include "engine/system/callBack.h"

#include <cfloat>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

namespace
{

void report(SYSTEM::callBack* cb, float percent)
{
    if (cb)
        cb->setValue(percent);
}

} // namespace

// ---------------------------------------------------------------- global pass

void align::global(const alignParam& param, std::vector<MATH::matrix4<float>>& poses)
{
    if (scanWorld && param.globalRuns > 0)
        for (int run = 0; run < param.globalRuns; ++run)
            scanWorld->globalReg.alignAll(1e-4f, nullptr, nullptr);
    poses.clear();
    for (std::size_t i = 0; i < scanCount(); ++i)
        poses.push_back((*scans)[i]->matrix);
}

void align::global(const alignParam& param)
{
    std::vector<MATH::matrix4<float>> poses;
    global(param, poses);
    for (std::size_t i = 0; i < param.meshes.size() && i < poses.size(); ++i)
        if (param.meshes[i])
            param.meshes[i]->transform(poses[i]);
}

// ---------------------------------------------------------------- sequential registration

bool align::doBestAlign(const alignParam& param, SYSTEM::callBack* cb)
{
    float error = 0.0f;
    std::vector<float> pairErrors;
    return doBestAlign(param, error, pairErrors, cb);
}

bool align::doBestAlign(const alignParam& param, float& error, SYSTEM::callBack* cb)
{
    std::vector<float> pairErrors;
    return doBestAlign(param, error, pairErrors, cb);
}

bool align::doBestAlign(const alignParam& param, float& error, std::vector<float>& pairErrors, SYSTEM::callBack* cb)
{
    std::vector<MATH::matrix4<float>> poses;
    for (triMesh* m : param.meshes)
        poses.push_back(m ? m->world() : MATH::matrix4<float>());
    if (!doBestAlign(param, poses, error, pairErrors, cb))
        return false;
    for (std::size_t i = 0; i < param.meshes.size() && i < poses.size(); ++i)
        param.meshes[i]->world() = poses[i];
    return true;
}

bool align::doBestAlign(const alignParam& param, std::vector<MATH::matrix4<float>>& poses, float& error,
                        std::vector<float>& pairErrors, SYSTEM::callBack* cb)
{
    const std::size_t n = param.meshes.size();
    report(cb, 1.0f);
    if (n == 1)
    {
        report(cb, 100.0f);
        error = 0.0f;
        pairErrors.clear();
        return true;
    }
    report(cb, 1.0f);
    align work;
    work.init();
    if (!work.addMesh(param, poses))
    {
        report(cb, 100.0f);
        return false;
    }
    std::vector<float> errors(n - 1, -1.0f);
    float sum = 0.0f;
    int count = 0;
    for (std::size_t i = 0; i + 1 < n; ++i)
    {
        report(cb, float(unsigned(96 * (i + 1)) / unsigned(n - 1)));
        float e = 0.0f;
        if (!work.bestIcp(param, unsigned(i + 1), unsigned(i), e))
        {
            error = -1.0f;
            pairErrors = errors;
            work.clear();
            report(cb, 100.0f);
            return false;
        }
        errors[i] = e;
        sum += e;
        ++count;
    }
    error = sum / float(count);
    pairErrors = errors;
    report(cb, 98.0f);
    std::vector<MATH::matrix4<float>> finalPoses;
    work.global(param, finalPoses);
    poses = finalPoses;
    work.clear();
    report(cb, 100.0f);
    return true;
}

// ---------------------------------------------------------------- best fit

float align::bestFit(triMesh& moving, triMesh& fixed, MATH::matrix4<float>& pose, float maxError,
                     const std::vector<MATH::matrix4<float>>& candidates, float sampleFactor, int iterations,
                     int minOverlapPercent, int rejectPercent, SYSTEM::callBack* cb)
{
    report(cb, 0.0f);
    if (candidates.empty())
    {
        report(cb, 100.0f);
        return FLT_MAX;
    }
    alignParam param;
    param.meshes = {&moving, &fixed};
    param.icpSamplingVertexNumber = int(float(std::max(moving.vn(), fixed.vn())) * sampleFactor);
    param.icpIterations = iterations;
    param.rejectPercent = rejectPercent;
    param.minOverlapPercent = minOverlapPercent;
    param.globalRuns = 0;
    param.globalPairPoints = 0;
    align work;
    work.init();
    if (!work.addMesh(param))
    {
        report(cb, 100.0f);
        return FLT_MAX;
    }
    const MATH::axisAlignedBox3<float> movingBox = moving.computedBoundingBoxRef(false);
    const MATH::axisAlignedBox3<float> fixedBox = fixed.computedBoundingBoxRef(false);
    float bestError = FLT_MAX;
    MATH::matrix4<float> bestPose = candidates.front();
    bool recorded = false;
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        report(cb, 100.0f * float(i) / float(candidates.size()));
        const MATH::matrix4<float>& candidate = candidates[i];
        MATH::axisAlignedBox3<float> box(movingBox.min * candidate, movingBox.max * candidate);
        if (box.isNull())
            box = fixedBox;
        else
            box.add(fixedBox);
        param.errorThreshold = (box.max - box.min).length();
        MATH::matrix4<float> result = candidate;
        float e = 0.0f;
        if (work.setMeshMatrix(0, candidate) && work.bestIcp(param, 0, 1, e))
        {
            result = work.getMeshMatrix(0);
            if (e <= maxError)
            {
                pose = result;
                report(cb, 100.0f);
                return e;
            }
        }
        else
            e = FLT_MAX;
        if (!recorded || e < bestError)
        {
            bestError = e;
            bestPose = result;
            recorded = true;
        }
    }
    pose = bestPose;
    report(cb, 100.0f);
    return bestError;
}

float align::bestFit(triMesh& moving, triMesh& fixed, MATH::matrix4<float>& pose, float maxError,
                     const std::vector<float3>& points, float sampleFactor, int iterations, int minOverlapPercent,
                     int rejectPercent, unsigned n, const float3& p1, const float3& p2, SYSTEM::callBack* cb)
{
    std::vector<MATH::matrix4<float>> candidates;
    makeFitCandidatesFromPoints(moving, fixed, candidates, moving.computedBoundingBoxRef(false), points, n, p1, p2);
    return bestFit(moving, fixed, pose, maxError, candidates, sampleFactor, iterations, minOverlapPercent,
                   rejectPercent, cb);
}

float align::bestFit(triMesh& moving, triMesh& fixed, MATH::matrix4<float>& pose, float maxError,
                     const std::vector<float3>& axes, float sampleFactor, int iterations, int minOverlapPercent,
                     int rejectPercent, unsigned n, bool offsets, SYSTEM::callBack* cb)
{
    std::vector<MATH::matrix4<float>> candidates;
    const MATH::axisAlignedBox3<float> fixedBox = fixed.computedBoundingBoxRef(false);
    makeFitCandidatesFromAxes(moving, fixed, candidates, fixedBox, moving.computedBoundingBoxRef(false), axes, n,
                              offsets);
    return bestFit(moving, fixed, pose, maxError, candidates, sampleFactor, iterations, minOverlapPercent,
                   rejectPercent, cb);
}

float align::bestFit(triMesh& moving, triMesh& fixed, MATH::matrix4<float>& pose, float sampleFactor, int iterations,
                     int minOverlapPercent, int rejectPercent, unsigned n, bool offsets, SYSTEM::callBack* cb)
{
    std::vector<MATH::matrix4<float>> candidates;
    const MATH::axisAlignedBox3<float> fixedBox = fixed.computedBoundingBoxRef(false);
    makeFitCandidates(moving, fixed, candidates, fixedBox, moving.computedBoundingBoxRef(false), n, offsets);
    return bestFit(moving, fixed, pose, 0.0f, candidates, sampleFactor, iterations, minOverlapPercent,
                   rejectPercent, cb);
}

float align::bestFit(triMesh& moving, triMesh& fixed, float sampleFactor, int iterations, int minOverlapPercent,
                     int rejectPercent, unsigned n, bool offsets, SYSTEM::callBack* cb)
{
    MATH::matrix4<float> pose = moving.world();
    const float e = bestFit(moving, fixed, pose, sampleFactor, iterations, minOverlapPercent, rejectPercent, n,
                            offsets, cb);
    moving.world() = pose;
    return e;
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
