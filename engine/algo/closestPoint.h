// Closest points on a segment, a work mesh face and (approximately, through the nearest vertex) a
// whole work mesh, and the 3x3 LU decomposition they solve with.
#pragma once

#include "engine/algo/KDtree.h"
#include "engine/algo/triangleWorkMesh.h"
#include "engine/math/point3.h"

#include <cstdint>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

MATH::point3<float> closestPointOnSegment(const MATH::point3<float>& a, const MATH::point3<float>& b,
                                          const MATH::point3<float>& p);
// Crout LU with partial pivoting on implicitly scaled rows, in place (row-major a[9]); pivot receives
// the exchanged rows for MATH::solveLU3x3; parity (may be null) is negated per exchange. False for a
// row of zeros or a zero pivot.
bool decomposeLU3x3(float a[9], std::int32_t pivot[3], float* parity);
// The point of face faceIndex nearest to p; the face's first corner when the face is degenerate.
MATH::point3<float> closestPointOnFace(const triangleWorkMesh& mesh, std::int32_t faceIndex,
                                       const MATH::point3<float>& p);
// The nearest point of the faces round the vertex nearest to p (that vertex when it has no face). The
// mesh needs computeAdjacentFaces and the tree its vertices. False, out untouched, without a tree or
// an accepted vertex within the limit.
bool closestPointOnMesh(const triangleWorkMesh& mesh, const KDtree* tree, const MATH::point3<float>& p,
                        float maxSquaredDistance, MATH::point3<float>& out);
// The same, also the index of the face that gave the point (left as it was for a vertex without face).
bool closestPointAndFaceOnMesh(const triangleWorkMesh& mesh, const KDtree* tree, const MATH::point3<float>& p,
                               float maxSquaredDistance, MATH::point3<float>& out, std::int32_t& face);

} // namespace ALGO
} // namespace MESH
} // namespace RIR
