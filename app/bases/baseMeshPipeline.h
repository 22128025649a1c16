// The steps that weld an arch to its base solid through a ring: the shape copied through its OBJ
// text, the two outlines the ring bridges (the arch's cut border and the base rim grown clear of
// it), and the clean-up of the welded mesh. The merged mesh is laid out as arch, base, ring: arch
// vertices and faces first, then the base's from firstBase, then the ring's from firstRing, with
// faces added later (hole covers) counted as ring faces.
#pragma once

#include "engine/math/point3.h"

#include <iosfwd>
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

// copy = shape's mesh written to OBJ text and read back, so the shape node is never touched. False,
// copy untouched, when the text does not read back.
bool copyThroughObjText(const MESH::EDITING::editMeshNode& shape, MESH::EDITING::editMeshNode& copy);

// hull = the convex hull of the inner outline in walking order, scaled by 1.15 about the mean of
// the hull points: the clearance the outer outline must keep from the arch.
void clearanceHull(const std::vector<MATH::point3<float>>& inner, std::vector<MATH::point3<float>>& hull);

// outer = the rim points (z dropped) grown out of the clearance hull about their centroid (the
// points inside scaled by 1.02, at most 100 rounds), smoothed once with the weight 0.33 on each
// point and its two neighbours, then pushed 5 outwards along their first directions from the
// centroid. Prints "smooth" (to trace).
void outerRingOutline(const std::vector<MATH::point3<float>>& rim,
                      const std::vector<MATH::point3<float>>& hull, std::vector<MATH::point3<float>>& outer);
void outerRingOutline(const std::vector<MATH::point3<float>>& rim, const std::vector<MATH::point3<float>>& hull,
                      std::vector<MATH::point3<float>>& outer, std::ostream& trace);

// Deletes the ring faces (from firstRing on) of the welded mesh that lie on a non-manifold edge,
// then those around a singular vertex, rebuilding the edges after each step that deleted any; arch
// and base faces are never deleted. Then drops the vertices no face uses; oldToNew maps the former
// vertex indices. The edges and vertex-edge lists must be current on entry; they are on return.
void cleanWeld(MESH::editMesh& merged, unsigned firstRing, std::vector<unsigned>& oldToNew);

} // namespace ORTHOENGINE
} // namespace RIR
