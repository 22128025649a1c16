#include "engine/postprocessing/align.h"

#include "engine/postprocessing/registrationSolvers.h"

#include <algorithm>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

void bucketNormals(const std::vector<float3>& normals, std::vector<std::vector<int>>& buckets)
{
    buckets.assign(48, std::vector<int>());
    const float scale = 2.8284f;
    for (std::size_t j = 0; j < normals.size(); ++j)
    {
        const float3& n = normals[j];
        int axis = 0;
        if (std::fabs(n.y) >= std::fabs(n[axis]))
            axis = 1;
        if (std::fabs(n.z) >= std::fabs(n[axis]))
            axis = 2;
        float u = axis == 0 ? n.y : axis == 1 ? n.z : n.x;
        float v = axis == 0 ? n.z : axis == 1 ? n.x : n.y;
        if (!(n[axis] > 0.0f))
        {
            u = -u;
            v = -v;
        }
        const int tu = std::max(-1, std::min(1, int(scale * u)));
        const int tv = std::max(-1, std::min(1, int(scale * v)));
        buckets[std::size_t(16 * axis + 4 * tu + tv + 10)].push_back(int(j));
    }
    for (std::vector<int>& bucket : buckets)
        if (!bucket.empty())
            std::shuffle(bucket.begin(), bucket.end(), registrationGenerator());
}

namespace
{

void sampleScan(GenericScan& scan, int sampleCount, bool normalSpace, int candidateCount)
{
    if (!scan.samples.empty())
        return;
    if (!normalSpace)
    {
        scan.subsample(scan.samples, scan.sampleNormals, sampleCount);
        return;
    }
    std::vector<float3> points, normals;
    scan.subsample(points, normals, candidateCount);
    const std::size_t target = std::min(std::size_t(std::max(sampleCount, 0)), points.size());
    std::vector<std::vector<int>> buckets;
    bucketNormals(normals, buckets);
    scan.samples.reserve(target + buckets.size());
    scan.sampleNormals.reserve(target + buckets.size());
    while (scan.samples.size() < target)
        for (std::vector<int>& bucket : buckets)
            if (!bucket.empty())
            {
                scan.samples.push_back(points[std::size_t(bucket.back())]);
                scan.sampleNormals.push_back(normals[std::size_t(bucket.back())]);
                bucket.pop_back();
            }
}

} // namespace

float icpPairAlign(icpPair& pair, int sampleCount, bool normalSpaceSampling, int iterations, int rejectPercent,
                   float maxDistance, bool pointToPoint)
{
    const int candidates = int(std::max(pair.movingScan->vertexCount(), pair.fixedScan->vertexCount()));
    sampleScan(*pair.movingScan, sampleCount, normalSpaceSampling, candidates);
    sampleScan(*pair.fixedScan, sampleCount, normalSpaceSampling, candidates);
    if (iterations == 0)
    {
        pair.findIcpPairs(maxDistance);
        pair.rejectIcpPairs(rejectPercent, true);
        return 0.0f;
    }
    float e = 0.0f;
    for (int i = 0; i < iterations; ++i)
    {
        pair.findIcpPairs(maxDistance);
        pair.rejectIcpPairs(rejectPercent, true);
        if (pair.pairCount() == 0)
            break;
        e = pointToPoint ? pair.icpPointToPointStep() : pair.icpPointToPlaneStep();
    }
    pair.movingScan->matrix = pair.movingMatrix;
    return e;
}

bool align::bestIcp(const alignParam& param, unsigned movingIndex, unsigned fixedIndex, float& error)
{
    GenericScan* moving = scan(movingIndex);
    GenericScan* fixed = scan(fixedIndex);
    float best = param.errorThreshold;
    error = best;
    if (!moving || !fixed || moving == fixed)
        return false;
    const MATH::matrix4<float> startMoving = moving->matrix;
    const MATH::matrix4<float> startFixed = fixed->matrix;
    MATH::matrix4<float> bestMoving = startMoving;
    MATH::matrix4<float> bestFixed = startFixed;
    bool accepted = false;
    std::vector<float3> keptMoving, keptMovingNormals, keptFixed, keptFixedNormals;
    const int samples = param.icpSamplingVertexNumber == 0 ? 10000 : param.icpSamplingVertexNumber;
    for (;;)
    {
        icpPair pair;
        pair.acceptBorder = true;
        pair.initIcpPair(moving, fixed);
        const float e =
            icpPairAlign(pair, samples, true, param.icpIterations, param.rejectPercent, best, false);
        const std::size_t sampled = fixed->samples.size() + moving->samples.size();
        const unsigned overlap = sampled == 0 ? 0u : unsigned(pair.pairCount() * 100 / sampled);
        if (!(int(overlap) >= param.minOverlapPercent && e < best))
            break;
        best = e;
        error = e;
        bestMoving = moving->matrix;
        bestFixed = fixed->matrix;
        accepted = true;
        if (needGlobal(param))
            pair.copyIcpPairLists(keptMoving, keptMovingNormals, keptFixed, keptFixedNormals);
    }
    if (!accepted)
    {
        moving->matrix = startMoving;
        fixed->matrix = startFixed;
        return false;
    }
    moving->matrix = bestMoving;
    fixed->matrix = bestFixed;
    if (needGlobal(param))
    {
        MATH::matrix4<float> relative;
        multiplyMatrix4f(relative, rigidInverse(bestFixed), bestMoving);
        scanWorld->globalReg.addPair(moving, fixed, keptMoving, keptMovingNormals, keptFixed, keptFixedNormals,
                                     relative, param.globalPairPoints);
    }
    return true;
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
