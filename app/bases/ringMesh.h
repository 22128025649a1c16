// The flat ring between two closed outlines of the base plane (only x and y count): an inner one, the
// arch's border seen from above, and an outer one, from the base rim. A rectangle is refined by
// subdivision steps that keep the grid flat and uniform, masked at every level to the part between
// the outlines, its two borders are snapped onto outline vertices and the gaps closed by faces
// running along the outlines. The maps say which ring vertex stands for each outline vertex, so that
// the ring can be welded to both.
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

// For every live edge with exactly one end of vertex class 1 (the ring; 0 is outside the outer
// outline, 2 inside the inner one), that end's entry of assigned becomes the outline vertex nearer to
// where the edge crosses an outline segment; a later crossing (segments in index order) overwrites an
// earlier one. Edges naming a vertex beyond either list are skipped.
void assignOutlineCrossings(const MESH::editMesh& mesh, const std::vector<MATH::point3<float>>& outline,
                            const std::vector<unsigned char>& vertexClass,
                            std::vector<std::uint32_t>& assigned);

// ring receives the ring (its mesh is emptied first); innerMap gets one entry per inner outline
// vertex, outerMap one per outer one, NO_RING_VERTEX where nothing snapped. levels is the number of
// masked subdivisions after the first two. False, ring and maps untouched, when the grid left
// between the outlines has fewer than two border loops (overlapping outlines, or an inner outline
// not inside the outer one) or an outline has fewer than three points.
bool buildRingMesh(const std::vector<MATH::point3<float>>& inner,
                   const std::vector<MATH::point3<float>>& outer, MESH::EDITING::editMeshNode& ring,
                   std::vector<std::uint32_t>& innerMap, std::vector<std::uint32_t>& outerMap,
                   unsigned levels);

} // namespace ORTHOENGINE
} // namespace RIR
