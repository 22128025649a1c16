// Advancing-front filling of a closed loop of 3-D points (the border of a hole, typically): the
// front starts as the loop and shrinks, corner by corner, until two vertices remain. Returns plain
// vertex and triangle lists; no mesh is touched.
#pragma once

#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace UTILS
{

// vertices becomes the boundary followed by every created vertex; triangles are appended. The
// normals (one per boundary point, any length; missing ones count as zero) decide on which side of
// the front the filling lies: a loop running clockwise seen from them is filled. The front stops
// when no rule applies to its sharpest corner, or after boundary size squared plus 10,000 steps.
// Writes the diagnostic file "afront.obj" into the working directory when it ends.
void afront(const std::vector<MATH::point3<float>>& boundary, const std::vector<MATH::point3<float>>& normals,
            std::vector<MATH::point3<float>>& vertices, std::vector<MATH::point3<int>>& triangles);

} // namespace UTILS
} // namespace EDITING
} // namespace MESH
} // namespace RIR
