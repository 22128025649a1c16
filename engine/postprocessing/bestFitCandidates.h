// Start poses for the best-fit search: rotations about given axes through the centre of the first
// mesh's box, moved onto the second mesh's box centre (with optional half-extent offsets) or from
// one point onto another. Rotation k of an axis turns by k * 360 / steps degrees, k = 1 .. steps - 1.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

class triMesh;

// Every rotation as M * T(a - b), then the same moved by (0, h, 0) and by (0, -h, 0), h half the
// first box's y extent. (Also known as bestFitCandidatesAtPoints.)
void makeFitCandidatesFromPoints(const triMesh& first, const triMesh& second, std::vector<MATH::matrix4<float>>& out,
                                 const MATH::axisAlignedBox3<float>& firstBox,
                                 const std::vector<MATH::point3<float>>& axes, unsigned steps,
                                 const MATH::point3<float>& a, const MATH::point3<float>& b);
// The identity and every rotation, each moved from the first box's centre to the second's (and,
// with offsets, also by plus and minus the first box's half extents), then one more identity.
// (Also known as bestFitCandidatesAtCentres.)
void makeFitCandidatesFromAxes(const triMesh& first, const triMesh& second, std::vector<MATH::matrix4<float>>& out,
                               const MATH::axisAlignedBox3<float>& secondBox,
                               const MATH::axisAlignedBox3<float>& firstBox,
                               const std::vector<MATH::point3<float>>& axes, unsigned steps, bool offsets);
// makeFitCandidatesFromAxes about x, y, z, x+y, y+z and x+z (unnormalised as given).
void makeFitCandidates(const triMesh& first, const triMesh& second, std::vector<MATH::matrix4<float>>& out,
                       const MATH::axisAlignedBox3<float>& secondBox, const MATH::axisAlignedBox3<float>& firstBox,
                       unsigned steps, bool offsets);

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
