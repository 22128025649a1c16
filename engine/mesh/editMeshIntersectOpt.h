// Ray picks of the editable mesh through its face tree, with a workspace reused across picks.
#pragma once

#include "engine/geometry/ray3.h"
#include "engine/mesh/editMesh.h"
#include "engine/spatial/bbtree.h"
#include "engine/spatial/editMeshWrap.h"

#include <vector>

namespace RIR
{
namespace MESH
{

// The workspace of editMeshIntersectOptFAABBTNoTim: candidate leaves, candidate faces and a mark
// per face. One workspace serves one thread.
struct emiost
{
    MATH::SPATIAL::bbtree<MATH::SPATIAL::editMeshFaceWrap>::nodeList leaves;
    std::vector<unsigned> faces;
    std::vector<unsigned char> marks;
};

// The hit nearest to the ray's origin (behind it included) on either side of the live faces of
// three or more corners that do not use the excluded vertex (0xFFFFFFFF: none). The faces are
// gathered through the face tree when it is valid, else every face is tested. False, outputs
// untouched, when the line misses.
bool editMeshIntersectOptFAABBTNoTim(const editMesh& mesh, emiost& workspace, const MATH::ray3<float>& ray,
                                     unsigned excludedVertex, MATH::point3<float>& hit, unsigned& face);

} // namespace MESH
} // namespace RIR
