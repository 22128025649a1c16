// Whether triangles about to be added to a mesh, or just added to it, pass through the mesh or
// through one another: only the pairs holding at least one of those triangles are asked, so a
// crossing the mesh had before stays out of the answer.
#pragma once

#include "engine/algo/algoForward.h"
#include "engine/math/point3.h"

#include <array>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

using cornerTriple = std::array<unsigned, 3>;

// Corners below mesh.vn() are the mesh's vertices, the others added[corner - mesh.vn()]. Returns the
// indices of the triangles that meet a live face of the mesh (faces of more corners as fans from
// their first corner; faces from skipFrom up to skipTo left out) or another of the triangles. Two
// triangles sharing corners count only where they meet away from those corners (each shared corner
// pulled a little into its triangle), or when, sharing a side, they lie folded onto each other.
// Faces marked in leftOut (when given) are left out too.
std::vector<unsigned> crossingAddedTriangles(const editMesh& mesh, const std::vector<MATH::point3<float>>& added,
                                             const std::vector<cornerTriple>& triangles, unsigned skipFrom = 0,
                                             unsigned skipTo = 0, const std::vector<unsigned char>* leftOut = nullptr);

// The same for listed live faces already in the mesh: those of them that meet a live face (listed or
// not, and not marked in leftOut when given) away from the corners they share. Pairs of faces that are
// not listed are not asked.
std::vector<unsigned> crossingListedFaces(const editMesh& mesh, const std::vector<unsigned>& faces,
                                          const std::vector<unsigned char>* leftOut = nullptr);

} // namespace ALGO
} // namespace MESH
} // namespace RIR
