#include "engine/editing/modifiers/splineInterpolator.h"

#include <cstddef>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

void splineInterpolator::setPoints(const std::vector<MATH::point3<float>>& points)
{
    if (points.size() < 3)
        return;
    count = int(points.size());
    countPlusOne = count + 1;
    for (std::vector<float>* a : {&x, &y, &z, &dx, &dy, &dz, &gx, &gy, &gz, &factor})
        a->assign(std::size_t(countPlusOne), 0.0f);
    for (int i = 0; i < count; ++i)
    {
        x[i] = points[i].x;
        y[i] = points[i].y;
        z[i] = points[i].z;
    }
    for (std::vector<float>* b : {&b0, &b1, &b2, &b3})
        b->assign(STEPS, 0.0f);
    double t = 0.0;
    for (int k = 0; k < STEPS; ++k)
    {
        const double s = 1.0 - t;
        b0[k] = float(s * s * s);
        b1[k] = float(3.0 * t * s * s);
        b2[k] = float(3.0 * t * t * s);
        b3[k] = float(t * t * t);
        t += 0.04;
    }
}

void splineInterpolator::solve(const std::vector<float>& p, std::vector<float>& g, std::vector<float>& d)
{
    const int n = count;
    factor[1] = -0.25f;
    g[1] = (p[2] - p[0] - d[0]) * 0.25f;
    for (int i = 2; i <= n - 2; ++i)
    {
        factor[i] = -1.0f / (factor[i - 1] + 4.0f);
        g[i] = -((p[i + 1] - p[i - 1]) - g[i - 1]) * factor[i];
    }
    for (int i = n - 2; i >= 1; --i)
        d[i] = factor[i] * d[i + 1] + g[i];
}

void splineInterpolator::computeTangents()
{
    if (count < 3)
        return;
    solve(x, gx, dx);
    solve(y, gy, dy);
    solve(z, gz, dz);
}

void splineInterpolator::sample(std::vector<MATH::point3<float>>& out)
{
    if (count < 3)
        return;
    computeTangents();
    out.reserve(out.size() + std::size_t(STEPS) * std::size_t(count - 1));
    for (int i = 0; i + 1 < count; ++i)
    {
        const MATH::point3<float> p0(x[i], y[i], z[i]);
        const MATH::point3<float> p3(x[i + 1], y[i + 1], z[i + 1]);
        const MATH::point3<float> p1 = p0 + MATH::point3<float>(dx[i], dy[i], dz[i]);
        const MATH::point3<float> p2 = p3 - MATH::point3<float>(dx[i + 1], dy[i + 1], dz[i + 1]);
        for (int k = i == 0 ? 0 : 1; k < STEPS; ++k)
            out.push_back(p0 * b0[k] + p1 * b1[k] + p2 * b2[k] + p3 * b3[k]);
    }
}

} // namespace EDITING
} // namespace MESH
} // namespace RIR
