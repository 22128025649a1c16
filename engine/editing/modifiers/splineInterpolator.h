// The uniform cubic interpolating spline through control points with zero end tangents, sampled
// as one cubic Bezier curve per segment, 25 steps each.
#pragma once

#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

class splineInterpolator
{
public:
    // Samples per segment, both ends included.
    static constexpr int STEPS = 26;

    // Fewer than 3 points leave the interpolator as it was.
    void setPoints(const std::vector<MATH::point3<float>>& points);
    void computeTangents();
    // Appends 25 (n - 1) + 1 samples; sample 25 k lies on control point k. Nothing without points.
    void sample(std::vector<MATH::point3<float>>& out);

    int count = 0;
    int countPlusOne = 0;
    std::vector<float> x, y, z;
    std::vector<float> dx, dy, dz;
    std::vector<float> gx, gy, gz;
    std::vector<float> factor;
    std::vector<float> b0, b1, b2, b3;

private:
    void solve(const std::vector<float>& p, std::vector<float>& g, std::vector<float>& d);
};

} // namespace EDITING
} // namespace MESH
} // namespace RIR
