// The flat ring between two closed outlines of the base plane (only x and y count): an inner one, the
// arch's border seen from above, and an outer one, from the base rim. A rectangle is refined by
// Catmull-Clark steps, masked at every level to the part between the outlines, its two borders are
// snapped onto outline vertices and the gaps closed by faces running along the outlines. The maps
// say which ring vertex stands for each outline vertex, so that the ring can be welded to both.
#pragma once

#include "engine/math/point3.h"
#include "engine/meshnode/editMeshNode.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace ORTHOENGINE
{

// No ring vertex for that outline vertex.
constexpr std::uint32_t NO_RING_VERTEX = 0xFFFFFFFFu;

// ring receives the ring (its mesh is emptied first); innerMap gets one entry per inner outline
// vertex, outerMap one per outer one, NO_RING_VERTEX where nothing snapped. levels is the number of
// masked subdivisions after the first two. False, ring and maps untouched, when the grid left
// between the outlines has fewer than two border loops (overlapping outlines, or an inner outline
// not inside the outer one) or an outline has fewer than three points.
bool buildRingMesh(const std::vector<MATH::point3<float>>& inner, const std::vector<MATH::point3<float>>& outer,
                   MESH::EDITING::editMeshNode& ring, std::vector<std::uint32_t>& innerMap,
                   std::vector<std::uint32_t>& outerMap, unsigned levels);

} // namespace ORTHOENGINE
} // namespace RIR
