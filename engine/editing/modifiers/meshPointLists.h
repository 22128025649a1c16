// Point-list helpers on mesh nodes: a closed loop extruded into a triangulated prism, vertex
// positions and normals copied to and from plain lists, and a loop written as one OBJ polygon.
#pragma once

#include "engine/math/point3.h"

#include <sstream>
#include <string>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
class editMeshNode;
namespace UTILS
{

// Appends to the node three copies of the loop, at -offset, 0 and +offset (offset = the unit
// direction times length; a zero direction gives a zero offset), closed by two fan caps around
// the shifted centroid, and the side bands between the rings. Vertices come in the order cap
// centre 0, ring 0, ring 1, cap centre 2, ring 2; faces cap 0, cap 2, band 0-1, band 1-2. The
// tag of a cap face is its centre's id, that of a side face the middle-ring vertex of the point
// that starts its segment. Normals, edges and render data are left to the caller.
void genExtrudedVolume(const std::vector<MATH::point3<float>>& points, editMeshNode& node,
                       const MATH::point3<float>& direction, float length, std::vector<unsigned>& faceTags);
void genExtrudedVolume(const std::vector<MATH::point3<float>>& points, editMeshNode& node,
                       const MATH::point3<float>& direction, float length);

// Output cleared, then one entry per vertex in id order (or per listed id).
void getMeshVertexPositions(const editMeshNode& node, std::vector<MATH::point3<float>>& points);
void getMeshVertexPositions(const editMeshNode& node, const std::vector<unsigned>& ids,
                            std::vector<MATH::point3<float>>& points);
void getMeshVertexNormals(const editMeshNode& node, std::vector<MATH::point3<float>>& normals);
void getMeshVertexNormals(const editMeshNode& node, const std::vector<unsigned>& ids,
                          std::vector<MATH::point3<float>>& normals);
// Vertex i takes point i (or the k-th listed vertex point k). A list too short for the node or
// for the ids, or an id that is not a vertex, changes nothing. Nothing derived is refreshed.
void setMeshVertexPositions(editMeshNode& node, const std::vector<MATH::point3<float>>& points);
void setMeshVertexPositions(editMeshNode& node, const std::vector<unsigned>& ids,
                            const std::vector<MATH::point3<float>>& points);
void setMeshVertexNormals(editMeshNode& node, const std::vector<MATH::point3<float>>& normals);
void setMeshVertexNormals(editMeshNode& node, const std::vector<unsigned>& ids,
                          const std::vector<MATH::point3<float>>& normals);

// "v x y z" per point, then "f 1 2 ... n". The stream form always returns true; the path form
// saves safely and returns false when the file could not be written.
bool savePolyhedron(const std::vector<MATH::point3<float>>& points, std::stringstream& out);
bool savePolyhedron(const std::vector<MATH::point3<float>>& points, const std::string& path);

} // namespace UTILS
} // namespace EDITING
} // namespace MESH
} // namespace RIR
