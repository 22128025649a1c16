#include "engine/postprocessing/icpPair.h"

#include "engine/postprocessing/registrationSolvers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

void icpPair::initIcpPair(GenericScan* moving, GenericScan* fixed)
{
    movingScan = moving;
    fixedScan = fixed;
    movingMatrix = moving->matrix;
    fixedMatrix = fixed->matrix;
    if (ranks.capacity() < 256)
        ranks.reserve(256);
    for (std::vector<int>& o : queryOrders)
        o.clear();
}

namespace
{

// Spreads the low 10 bits of v to every third bit.
std::uint32_t spreadBits(std::uint32_t v)
{
    v &= 0x3ffu;
    v = (v | (v << 16)) & 0x030000ffu;
    v = (v | (v << 8)) & 0x0300f00fu;
    v = (v | (v << 4)) & 0x030c30c3u;
    v = (v | (v << 2)) & 0x09249249u;
    return v;
}

} // namespace

void sampleQueryOrder(const std::vector<float3>& points, std::vector<int>& order)
{
    order.resize(points.size());
    scanBounds box;
    for (const float3& p : points)
        box.add(p);
    std::vector<std::uint64_t> keys(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        std::uint32_t code = 0;
        for (int k = 0; k < 3; ++k)
        {
            const float extent = box.max[k] - box.min[k];
            const float t = extent > 0.0f ? (points[i][k] - box.min[k]) / extent : 0.0f;
            const float cell = t > 0.0f ? std::min(t * 1023.0f, 1023.0f) : 0.0f;
            code |= spreadBits(std::uint32_t(cell)) << k;
        }
        keys[i] = (std::uint64_t(code) << 32) | std::uint64_t(i);
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < keys.size(); ++i)
        order[i] = int(keys[i] & 0xffffffffu);
}

void icpPair::pairDirection(GenericScan* from, const MATH::matrix4<float>& fromMatrix, GenericScan* to,
                            const MATH::matrix4<float>& toMatrix, float radius, bool forward)
{
    const MATH::matrix4<float> toLocal = rigidInverse(toMatrix);
    const std::size_t n = from->samples.size();
    std::vector<int>& order = queryOrders[forward ? 0 : 1];
    if (order.size() != n)
        sampleQueryOrder(from->samples, order);
    // The searches run in the samples' spatial order (nearby queries walk the same nodes); the pairs
    // are kept in sample order.
    found.resize(n);
    foundNormals.resize(n);
    hit.assign(n, 0);
    for (const int i : order)
    {
        const float3 w = transformPoint(from->samples[std::size_t(i)], fromMatrix);
        const float3 nw = transformNormal(from->sampleNormals[std::size_t(i)], fromMatrix);
        float r = radius;
        hit[std::size_t(i)] =
            to->closestPoint(transformPoint(w, toLocal), transformNormal(nw, toLocal), found[std::size_t(i)],
                             foundNormals[std::size_t(i)], r, acceptBorder);
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        if (!hit[i])
            continue;
        const float3 w = transformPoint(from->samples[i], fromMatrix);
        const float3 nw = transformNormal(from->sampleNormals[i], fromMatrix);
        const float3 fw = transformPoint(found[i], toMatrix);
        const float3 fnw = transformNormal(foundNormals[i], toMatrix);
        (forward ? movingPoints : fixedPoints).push_back(w);
        (forward ? movingNormals : fixedNormals).push_back(nw);
        (forward ? fixedPoints : movingPoints).push_back(fw);
        (forward ? fixedNormals : movingNormals).push_back(fnw);
    }
}

void icpPair::findIcpPairs(float radius)
{
    movingPoints.clear();
    fixedPoints.clear();
    movingNormals.clear();
    fixedNormals.clear();
    const std::size_t room = movingScan->samples.size() + fixedScan->samples.size();
    movingPoints.reserve(room);
    fixedPoints.reserve(room);
    movingNormals.reserve(room);
    fixedNormals.reserve(room);
    pairDirection(movingScan, movingMatrix, fixedScan, fixedMatrix, radius, true);
    firstDirectionPairs = int(movingPoints.size());
    pairDirection(fixedScan, fixedMatrix, movingScan, movingMatrix, radius, false);
}

double selectKth(std::vector<double>& a, std::size_t kIndex)
{
    const long k = long(kIndex);
    long l = 0;
    long m = long(a.size()) - 1;
    while (l < m)
    {
        const double x = a[std::size_t(k)];
        long i = l;
        long j = m;
        do
        {
            while (a[std::size_t(i)] < x)
                ++i;
            while (x < a[std::size_t(j)])
                --j;
            if (i <= j)
            {
                std::swap(a[std::size_t(i)], a[std::size_t(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j < k)
            l = i;
        if (k < i)
            m = j;
    }
    return a[std::size_t(k)];
}

float icpPair::rejectIcpPairs(int percent, bool compact)
{
    if (percent == 0)
        return 1e33f;
    fraction = double(float(100 - percent) / 100.0f);
    ranks.clear();
    const std::size_t n = movingPoints.size();
    if (n == 0)
        return 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        ranks.push_back(double((movingPoints[i] - fixedPoints[i]).squaredLength()));
    const std::size_t k = std::size_t((double(n) - 0.5) * fraction);
    const double threshold = selectKth(ranks, std::min(k, n - 1));
    if (compact)
    {
        std::size_t kept = 0;
        int droppedFirst = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            if (double((movingPoints[i] - fixedPoints[i]).squaredLength()) > threshold)
            {
                if (int(i) < firstDirectionPairs)
                    ++droppedFirst;
                continue;
            }
            movingPoints[kept] = movingPoints[i];
            fixedPoints[kept] = fixedPoints[i];
            movingNormals[kept] = movingNormals[i];
            fixedNormals[kept] = fixedNormals[i];
            ++kept;
        }
        movingPoints.resize(kept);
        fixedPoints.resize(kept);
        movingNormals.resize(kept);
        fixedNormals.resize(kept);
        firstDirectionPairs -= droppedFirst;
    }
    return float(std::sqrt(threshold));
}

void icpPair::moveMovingPoints(const MATH::matrix4<float>& motion)
{
    for (float3& p : movingPoints)
        p = transformPoint(p, motion);
}

float icpPair::icpPointToPlaneStep()
{
    for (int step = 0; step < 2; ++step)
    {
        rigidMotion motion;
        pointToPlaneStep(movingPoints.data(), fixedPoints.data(), fixedNormals.data(), int(movingPoints.size()),
                         motion);
        applyMotion(movingMatrix, motion);
        moveMovingPoints(matrixFromQuaternionF(motion));
    }
    return computePairRmsDistance();
}

float icpPair::icpPointToPointStep()
{
    rigidMotion motion;
    horn_align(movingPoints.data(), fixedPoints.data(), int(movingPoints.size()), motion);
    applyMotion(movingMatrix, motion);
    const MATH::matrix4<double> d = matrixFromQuaternionD(motion);
    for (float3& p : movingPoints)
    {
        const double x = p.x, y = p.y, z = p.z;
        double out[3];
        for (int k = 0; k < 3; ++k)
            out[k] = x * d(0, k) + y * d(1, k) + z * d(2, k) + d(3, k);
        p = float3(float(out[0]), float(out[1]), float(out[2]));
    }
    return computePairRmsDistance();
}

float icpPair::computePairRmsDistance() const
{
    float sum = 0.0f;
    for (std::size_t i = 0; i < movingPoints.size(); ++i)
        sum += (movingPoints[i] - fixedPoints[i]).squaredLength();
    return std::sqrt(sum / float(movingPoints.size()));
}

void icpPair::copyIcpPairLists(std::vector<float3>& movingLocal, std::vector<float3>& movingLocalNormals,
                               std::vector<float3>& fixedLocal, std::vector<float3>& fixedLocalNormals) const
{
    const MATH::matrix4<float> toMoving = rigidInverse(movingMatrix);
    const MATH::matrix4<float> toFixed = rigidInverse(fixedMatrix);
    const std::size_t n = movingPoints.size();
    movingLocal.resize(n);
    movingLocalNormals.resize(n);
    fixedLocal.resize(n);
    fixedLocalNormals.resize(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        movingLocal[i] = transformPoint(movingPoints[i], toMoving);
        movingLocalNormals[i] = transformNormal(movingNormals[i], toMoving);
        fixedLocal[i] = transformPoint(fixedPoints[i], toFixed);
        fixedLocalNormals[i] = transformNormal(fixedNormals[i], toFixed);
    }
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
