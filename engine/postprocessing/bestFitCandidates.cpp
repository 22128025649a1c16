#include "engine/postprocessing/bestFitCandidates.h"

#include <cmath>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

using float3 = MATH::point3<float>;
using matrix = MATH::matrix4<float>;

namespace
{

matrix translation(const float3& v)
{
    matrix t;
    t.setTranslate(v);
    return t;
}

std::vector<matrix> rotations(const MATH::axisAlignedBox3<float>& box, const std::vector<float3>& axes, unsigned steps)
{
    const unsigned n = steps == 0 ? 1 : steps;
    const float pi = 4.0f * std::atan(1.0f);
    const float3 c = box.getCenter();
    std::vector<matrix> out;
    for (const float3& axis : axes)
    {
        float3 u = axis;
        if (u.squaredLength() > 0.0f)
            u.normalize();
        for (unsigned j = 1; j < n; ++j)
        {
            matrix r;
            r.setRotateRad(float(j) * (360.0f / float(n)) * pi / 180.0f, u);
            out.push_back(translation(-c) * r * translation(c));
        }
    }
    return out;
}

} // namespace

void makeFitCandidatesFromPoints(const triMesh&, const triMesh&, std::vector<matrix>& out,
                                 const MATH::axisAlignedBox3<float>& firstBox, const std::vector<float3>& axes,
                                 unsigned steps, const float3& a, const float3& b)
{
    out.clear();
    const std::vector<matrix> turns = rotations(firstBox, axes, steps);
    const float h = firstBox.dimY() * 0.5f;
    const matrix move = translation(a - b);
    for (const float3& shift : {float3(0, 0, 0), float3(0, h, 0), float3(0, -h, 0)})
        for (const matrix& m : turns)
            out.push_back(shift.squaredLength() == 0.0f ? m * move : m * move * translation(shift));
}

void makeFitCandidatesFromAxes(const triMesh&, const triMesh&, std::vector<matrix>& out,
                               const MATH::axisAlignedBox3<float>& secondBox,
                               const MATH::axisAlignedBox3<float>& firstBox, const std::vector<float3>& axes,
                               unsigned steps, bool offsets)
{
    out.clear();
    std::vector<matrix> candidates{matrix()};
    for (const matrix& m : rotations(firstBox, axes, steps))
        candidates.push_back(m);
    const float hx = firstBox.dimX() * 0.5f;
    const float hy = firstBox.dimY() * 0.5f;
    const float hz = firstBox.dimZ() * 0.5f;
    std::vector<float3> shifts{float3(0, 0, 0)};
    if (offsets)
        shifts.insert(shifts.end(), {float3(hx, 0, 0), float3(-hx, 0, 0), float3(0, -hy, 0), float3(0, hy, 0),
                                     float3(0, 0, hz), float3(0, 0, -hz)});
    const float3 centres = secondBox.getCenter() - firstBox.getCenter();
    for (const float3& o : shifts)
        for (const matrix& m : candidates)
            out.push_back(m * translation(centres + o));
    out.push_back(matrix());
}

void makeFitCandidates(const triMesh& first, const triMesh& second, std::vector<matrix>& out,
                       const MATH::axisAlignedBox3<float>& secondBox, const MATH::axisAlignedBox3<float>& firstBox,
                       unsigned steps, bool offsets)
{
    const std::vector<float3> axes{float3(1, 0, 0), float3(0, 1, 0), float3(0, 0, 1),
                                   float3(1, 1, 0), float3(0, 1, 1), float3(1, 0, 1)};
    makeFitCandidatesFromAxes(first, second, out, secondBox, firstBox, axes, steps, offsets);
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
