// Small box helpers shared by the placement state and the transform gizmo.
#pragma once

#include "engine/math/matrix3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{
namespace STATEMATH
{

// The sign pattern (+-1 per axis) of each unit-cube corner.
extern const int cornerSigns[8][3];

// pi / 180 with pi as 4 atan(1) in double, rounded to float, divided in float.
float degreesToRadians();
// The mean of the points (sum times 1/n); every coordinate the largest float for none.
MATH::point3<float> centreOf(const std::vector<MATH::point3<float>>& points);
// X = c1 - c0, Y = c4 - c0, Z = c0 - c3; zero for a list without eight points.
void axesOf(const std::vector<MATH::point3<float>>& c, MATH::point3<float>& x, MATH::point3<float>& y,
            MATH::point3<float>& z);
void normalizedAxesOf(const std::vector<MATH::point3<float>>& c, MATH::point3<float>& x,
                      MATH::point3<float>& y, MATH::point3<float>& z);
MATH::matrix3<float> rowsOf(const MATH::point3<float>& x, const MATH::point3<float>& y,
                            const MATH::point3<float>& z);
// p * m for a row vector, without the division by w.
MATH::point3<float> timesNoDivide(const MATH::point3<float>& p, const MATH::matrix4<float>& m);
MATH::matrix4<float> translation(const MATH::point3<float>& v);

} // namespace STATEMATH
} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
