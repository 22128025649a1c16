// Reshaping an outline prism so that the lower edge of its walls follows a border. The node's mesh
// (base frame) must be an outline prism: faces 0 .. F-2 are the side walls in order round the
// outline, each a quadrilateral with one edge on the open rim; face F-1 is the top face in the
// outline plane. Every border point lies on a wall and names it.
//
//      top face (outline plane, z = D) ______________
//                                     |    |    |    |   walls rebuilt straight and vertical
//      rim before   ------------------+----+----+----+
//      rim after    -----a----c----b-----             every border point a, b inserted into the
//                                                     rim, each corner c moved onto the line a-b
#pragma once

#include "engine/math/point3.h"
#include "engine/meshnode/editMeshNode.h"

#include <vector>

namespace RIR
{
namespace ORTHOENGINE
{

// The point map's entry for a border point that was not inserted.
constexpr unsigned noRimVertex = 0xFFFFFFFFu;

// Inserts the points (faces[k] the wall of points[k]) into the rim of node's walls, moves each rim
// corner onto the line between its neighbouring border points (along walls without points, onto
// the rim's slope between the points before and after them), and rebuilds the walls from the new
// rim up to the outline plane, closed by a top face that keeps the old top normal. direction is the
// base's vertical pointing away from the outline plane's side: (0, 0, -1) upper, (0, 0, 1) lower.
// No rim point comes closer than 5 to the outline plane.
// Outputs, replaced: the rim loop's positions, for each its wall, the loop's vertex indices (the
// node's old vertices keep theirs, inserted ones follow), and per input point the rim vertex that
// carries it or noRimVertex.
// No points: nothing changes. Points on one wall only: no corner moves, the rim outputs come back
// empty and the point map all noRimVertex.
void buildArchProfile(MESH::EDITING::editMeshNode& node, const std::vector<MATH::point3<float>>& points,
                      const std::vector<unsigned>& faces, const MATH::point3<float>& direction,
                      std::vector<MATH::point3<float>>& rimPoints, std::vector<unsigned>& rimFaces,
                      std::vector<unsigned>& rimLoop, std::vector<unsigned>& pointMap);

} // namespace ORTHOENGINE
} // namespace RIR
