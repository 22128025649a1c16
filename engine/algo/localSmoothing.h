// Local relaxation around vertices, and moving a copy of a mesh out of another mesh's surface.
#pragma once

#include "engine/algo/algoForward.h"
#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace REMESHING
{

// Around each listed vertex (in list order, a vertex listed twice is smoothed twice) the vertices
// within 5 edge steps are pulled 150 times towards their half-step average, fully at the listed
// vertex's starting position and not at all from radius on. touched is resized to the vertex
// count (existing entries kept) and gets 1 for every moved vertex. A radius of 0 or less, or a
// listed vertex that does not exist, moves nothing.
void localSmoothing(editMesh& mesh, const std::vector<unsigned>& vertices, float radius,
                    std::vector<unsigned char>& touched);
void localSmoothing(editMesh& mesh, const std::vector<unsigned>& vertices, float radius);

// Halfway between v and the mean of its neighbours over its live edges (v itself without one).
MATH::point3<float> halfStepAverage(const editMesh& mesh, unsigned v);

// output becomes a copy of reference (mesh and transform), then every vertex at least 0.0005 in
// front of other's surface (the side its normals point to) is moved onto it. Returns 0.
unsigned intersectionsRemoval(const EDITING::editMeshNode& reference, const EDITING::editMeshNode& other,
                              EDITING::editMeshNode& output);
// The same on the positions alone (a mesh's vertex positions, deleted ones too): each point at least
// 0.0005 in front of other's surface becomes its closest point of it. False when nothing was measured.
bool removeIntersections(std::vector<MATH::point3<float>>& points, const EDITING::editMeshNode& other);
// The positions of the mesh's vertices in index order, deleted ones too.
std::vector<MATH::point3<float>> vertexPositions(const editMesh& mesh);
// Each vertex of node takes its entry of positions (as far as both go), as the removal moves them: the
// node's boxes and search trees go.
void moveVertices(EDITING::editMeshNode& node, const std::vector<MATH::point3<float>>& positions);

} // namespace REMESHING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
