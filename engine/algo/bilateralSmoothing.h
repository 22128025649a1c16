// Feature-preserving bilateral smoothing of a mesh's positions on a triangle work mesh; the source
// mesh is left as it is.
#pragma once

#include "engine/algo/algoForward.h"
#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace SMOOTHING
{

// The filtered positions of mesh, one per vertex (deleted ones too, which keep their place), with
// spatial width a and range width b times the median edge length. progress is not used.
void computeBilateralSmooth(const meshInterface& mesh, float a, float b, std::vector<MATH::point3<float>>& result,
                            SYSTEM::callBack* progress);

} // namespace SMOOTHING

using SMOOTHING::computeBilateralSmooth;

} // namespace ALGO
} // namespace MESH
} // namespace RIR
