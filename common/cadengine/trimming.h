// Trimming a model along a closed polyline: the control points inserted into a cleaned copy,
// exact geodesics between them cut into the mesh, and the side round a given face kept.
#pragma once

#include "common/cadengine/cadForward.h"
#include "engine/algo/geodesicPath.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace RIR
{
namespace CADENGINE
{

using geodesicPath = std::vector<MESH::ALGO::PATH::geodesicVert>;
// Per vertex, the faces that face splits at that vertex made during one call.
using createdFacesMap = std::map<std::uint32_t, std::vector<std::uint32_t>>;
// The vertex pairs a face split already joined during one call.
using joinedPairSet = std::set<std::pair<std::uint32_t, std::uint32_t>>;

// kept becomes the part of the cleaned copy of source that holds face, bounded by the cut along
// the closed polyline; removed gets the rest. False, kept and removed untouched, when a control
// point or face names no live face of source, when a control point finds no vertex, when a
// segment gives no path, or when no face of kept lies near face's centre.
bool trimming(const MESH::EDITING::MODIFIER::polylineDescriptor& polyline,
              const MESH::EDITING::editMeshNode& source, std::uint32_t face,
              MESH::EDITING::editMeshNode& kept, MESH::EDITING::editMeshNode& removed);
// The same; the rest is thrown away.
bool trimming(const MESH::EDITING::MODIFIER::polylineDescriptor& polyline,
              const MESH::EDITING::editMeshNode& source, std::uint32_t face,
              MESH::EDITING::editMeshNode& kept);
// Trimming with each control point moved to the nearest corner of the face closest to it instead
// of being inserted; both outputs get their box, normals, vertex tree, edges and vertex-edge lists
// made again, and their drawing is left as it was.
bool trimmingAtNearestVertices(const MESH::EDITING::MODIFIER::polylineDescriptor& polyline,
                               const MESH::EDITING::editMeshNode& source, std::uint32_t face,
                               MESH::EDITING::editMeshNode& kept, MESH::EDITING::editMeshNode& removed);

// The paths' points become mesh vertices (lists: one per path, 0xFFFFFFFF where unresolved):
// crossed edges are split at the points, an edge with one point only reuses an end closer than
// minimumDistance; then the faces between consecutive path vertices are split, and the slivers
// below smallFaceThreshold relaxed. The int has no effect.
void splitMeshAlongPaths(MESH::editMesh& mesh, const std::vector<geodesicPath>& paths,
                         std::vector<std::vector<std::uint32_t>>& lists, float minimumDistance,
                         float smallFaceThreshold, int unused);
// Joins consecutive vertices of the path (edge points first, then vertex points) that no edge
// joins by splitting the lowest face both lie on, the faces made earlier in the call included.
void splitPathFaces(MESH::editMesh& mesh, const geodesicPath& path, createdFacesMap& created,
                    joinedPairSet& joined, const std::vector<std::uint32_t>& list);
// The edge joining a and b; the mesh's invalid index when there is none or either is no live vertex.
unsigned edgeBetween(MESH::editMesh& mesh, std::uint32_t a, std::uint32_t b);
// out becomes the live faces of faces, in order, that have v as a corner.
void keepFacesWithVertex(std::uint32_t v, const MESH::editMesh& mesh, const std::vector<std::uint32_t>& faces,
                         std::vector<std::uint32_t>& out);
// region becomes the faces reached from seed across unselected edges of two or more faces (a face
// with a side that has no edge record is not crossed); empty for a seed that is no live face.
void collectFaceRegion(MESH::editMesh& mesh, std::uint32_t seed, std::vector<std::uint32_t>& region);
// node keeps the region of seed (and the faces already selected); other gets every other face.
void detachFaceRegion(std::uint32_t seed, MESH::EDITING::editMeshNode& node,
                      MESH::EDITING::editMeshNode& other);

} // namespace CADENGINE
} // namespace RIR
