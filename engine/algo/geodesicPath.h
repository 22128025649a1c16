// Shortest paths over the surface of an editable mesh between two of its vertices.
#pragma once

#include "engine/algo/algoForward.h"
#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace GEODESIC
{
class Mesh;
class GeodesicAlgorithmBase;
struct SurfacePoint;
} // namespace GEODESIC

namespace MESH
{
namespace ALGO
{
namespace PATH
{

enum GEODESIC_ALGO_TYPE : int
{
    GEODESIC_EXACT = 0,
    // A graph over the vertices and 3 points on every edge.
    GEODESIC_SUBDIVISION = 1,
    // A graph over the vertices along the edges.
    GEODESIC_DIJKSTRA = 2
};

// A path point and the mesh element it lies on.
struct geodesicVert
{
    // 0 a vertex, 1 inside a face, 2 on an edge.
    int kind;
    // The editMesh index of that vertex, face or edge (the invalid index for an edge point whose
    // two vertices share no mesh edge).
    unsigned index;
    MATH::point3<float> position;
};

// A handle holds a snapshot of the mesh's live faces (their first three corners) and one
// algorithm; it keeps no reference to the mesh. Never null. A type outside the enumeration gives
// a handle on which every path is left untouched.
void* openGeodesicHandle(GEODESIC_ALGO_TYPE type, editMesh& mesh);
// path becomes the points from target back to source (the mesh the handle was opened on). A
// source or target not below the vertex count, or a handle without an algorithm, leaves path
// untouched; an unreachable target, or one or a source that no live face uses, empties it.
void computeGeodesicPath(void* handle, editMesh& mesh, unsigned source, unsigned target,
                         std::vector<geodesicVert>& path);
// Null is accepted.
void closeGeodesicHandle(void* handle);
// The kit mesh of every vertex of mesh (deleted ones included, same ids) and the first three
// corners of its live faces; faceMap gets the editMesh face of each kit triangle appended. False,
// the kit mesh and faceMap's new entries dropped, when a corner names no vertex.
bool buildGeodesicMesh(const editMesh& mesh, GEODESIC::Mesh& kitMesh, std::vector<unsigned>& faceMap);
// A new algorithm of the type on kitMesh (subdivision with 3 points per edge); null for another type.
GEODESIC::GeodesicAlgorithmBase* makeGeodesicAlgorithm(int type, const GEODESIC::Mesh& kitMesh);
// path becomes the kit's traced points as editMesh elements (kitMesh built from mesh, faceMap its
// triangle faces).
void toGeodesicVerts(const std::vector<GEODESIC::SurfacePoint>& points, const GEODESIC::Mesh& kitMesh,
                     const std::vector<unsigned>& faceMap, editMesh& mesh, std::vector<geodesicVert>& path);
// Appends the points of in that do not lie inside a face.
void simplifyGeodesicPath(const std::vector<geodesicVert>& in, std::vector<geodesicVert>& out);

} // namespace PATH

using PATH::closeGeodesicHandle;
using PATH::computeGeodesicPath;
using PATH::openGeodesicHandle;

} // namespace ALGO
} // namespace MESH
} // namespace RIR
