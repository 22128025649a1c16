// Welding the placed arch, the base solid and the ring into one mesh. Its layout: arch vertices and
// faces first, then the base's (faces from firstBase), then the ring's (faces from firstRing); faces
// added later count as ring faces. Ring vertices snapped onto an outline are replaced by the arch
// border or base rim vertex they stand for.
#pragma once

#include "engine/math/matrix4.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace MESH
{
class editMesh;
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH

namespace ORTHOENGINE
{

// Where each part of a welded mesh starts, and which vertices the ring's faces use.
struct archBaseLayout
{
    unsigned firstBase = 0;
    unsigned firstRing = 0;
    std::vector<bool> ringTouched;
};

// Per ring vertex, the arch border vertex (archOf) or base rim vertex (baseOf) it stands for,
// 0xFFFFFFFF where none. A ring vertex that innerMap (per arch border vertex) or outerMap (per rim
// vertex) names is moved onto frame times that vertex.
void placeWeldTargets(const MESH::editMesh& arch, const std::vector<unsigned>& archBorder,
                      const MESH::editMesh& solid, const std::vector<unsigned>& rim,
                      const std::vector<std::uint32_t>& innerMap, const std::vector<std::uint32_t>& outerMap,
                      const MATH::matrix4<float>& frame, MESH::editMesh& ring,
                      std::vector<std::uint32_t>& archOf, std::vector<std::uint32_t>& baseOf);

// merged = arch and solid taken through frame, then the ring as it is, its faces redirected by
// archOf and baseOf (for the lower arch with their corners reversed); the arch faces are the
// selected ones. The new faces leave the edges stale.
void mergeArchBaseRing(const MESH::editMesh& arch, const MESH::editMesh& solid, const MESH::editMesh& ring,
                       const std::vector<std::uint32_t>& archOf, const std::vector<std::uint32_t>& baseOf,
                       const MATH::matrix4<float>& frame, bool lowerArch, MESH::editMesh& merged,
                       archBaseLayout& layout);
// The same with the arch in merged already (not yet taken through frame): no copy of it is made.
void mergeBaseAndRingInto(MESH::editMesh& merged, const MESH::editMesh& solid, const MESH::editMesh& ring,
                          const std::vector<std::uint32_t>& archOf, const std::vector<std::uint32_t>& baseOf,
                          const MATH::matrix4<float>& frame, bool lowerArch, archBaseLayout& layout);

// Covers each border loop of the welded mesh that touches the ring with one face wound against its
// neighbours; loops away from the ring stay open, as does a group of border edges that is no single
// loop. Returns how many faces were added (the edges are rebuilt when any was).
unsigned closeWeldHoles(MESH::EDITING::editMeshNode& merged, const std::vector<bool>& ringTouched);

// Selects the ring faces (from firstRing on, covers included) with their vertices, lists in seam the
// live unselected arch vertices (below archVertices) with an edge to a live selected vertex, then
// deselects every vertex of a base face (firstBase up to firstRing): the selection is the bridge
// to relax, the seam the arch side to blend. Needs current edges and vertex-edge lists.
void markBridge(MESH::editMesh& merged, unsigned archVertices, unsigned firstBase, unsigned firstRing,
                std::vector<unsigned>& seam);

} // namespace ORTHOENGINE
} // namespace RIR
