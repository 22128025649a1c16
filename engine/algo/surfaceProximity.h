// The closest point of a mesh surface through its nearest vertex (internal to the mesh algorithms).
#pragma once

#include "engine/algo/algoForward.h"
#include "engine/math/point3.h"
#include "engine/spatial/kdTree.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace detail
{

// Over the vertex positions (deleted ones included) and the first three corners of the live faces
// of a mesh. The answer is the best point of the faces around the vertex nearest to the query, so
// a closer face elsewhere can be missed; a vertex without faces is its own answer.
class surfaceProximity
{
public:
    explicit surfaceProximity(const meshInterface& mesh);

    // False when no vertex lies strictly within the squared distance (0 or less: the radius of
    // all vertices). face gets the number of the live face that gave the point, counted over the
    // live faces only, and is left as it was for a vertex without faces.
    bool closestPoint(const MATH::point3<float>& p, float maxSquaredDistance, MATH::point3<float>& closest,
                      unsigned& face) const;
    // The vertex ids of live face number k.
    const unsigned* corners(unsigned k) const { return &faceCorners[3 * std::size_t(k)]; }

private:
    std::vector<MATH::point3<float>> positions;
    std::vector<unsigned> faceCorners;
    // Live face numbers around each vertex, ascending.
    std::vector<unsigned> firstFace, aroundVertex;
    MATH::SPATIAL::kdTree<float> tree;
};

} // namespace detail
} // namespace ALGO
} // namespace MESH
} // namespace RIR
