// The body of a virtual base, built from a copy of its shape (an outline drawn out along z whose last
// face is the cap): a rim resampled from the shape's open end at about 0.2, a side wall of rings
// running from the rim to 0.3 short of the cap plane, and an end plate of rings in that plane around
// one small face. The result is an open shell whose only border is the rim (vertices 0 onwards, in
// loop order), each face wound so that the rim can be joined to the arch.
#pragma once

#include "engine/math/point3.h"
#include "engine/meshnode/editMeshNode.h"

#include <vector>

namespace RIR
{
namespace ORTHOENGINE
{

// The closed rim through points with a point inserted every about 0.2 along each side (the closing
// side too): a side of length L gets k = trunc(L / 0.2 - 1) evenly spaced points when k > 0. A point
// less than 0.01 from the one kept before it in x and y (on it, or above or below it) is dropped.
void resampleBaseRim(const std::vector<MATH::point3<float>>& points, std::vector<MATH::point3<float>>& rim);

// shape: a copy of the base shape, cleaned here. solid: receives the body; its mesh is emptied first.
// False, solid untouched, when the shape has no faces or no border loop.
bool buildBaseSolid(MESH::EDITING::editMeshNode& shape, MESH::EDITING::editMeshNode& solid);

} // namespace ORTHOENGINE
} // namespace RIR
