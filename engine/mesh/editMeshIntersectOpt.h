// Ray picks of the editable mesh through its face tree.
#pragma once

#include "engine/geometry/ray3.h"
#include "engine/mesh/editMesh.h"

namespace RIR
{
namespace MESH
{

// The workspace of editMeshIntersectOptFAABBTNoTim: empty, since the nearest-first walk keeps its
// few pending nodes on the call stack.
struct emiost
{
};

// The hit nearest to the ray's origin (behind it included) on either side of the live faces of
// three or more corners that do not use the excluded vertex (0xFFFFFFFF: none). Through the face
// tree when it is valid, nearest leaves first, stopping where no nearer hit can lie; else every
// face is tested. Among equally near hits the face first in the tree's index array wins (first
// in face order without the tree), so the answer is the one the test of every candidate gives.
// False, outputs untouched, when the line misses.
bool editMeshIntersectOptFAABBTNoTim(const editMesh& mesh, emiost& workspace, const MATH::ray3<float>& ray,
                                     unsigned excludedVertex, MATH::point3<float>& hit, unsigned& face);

} // namespace MESH
} // namespace RIR
