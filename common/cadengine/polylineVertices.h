// Control points of polylines drawn on a model turned into vertices of a cleaned copy of it, the
// region-local insertion behind it, and the relaxing of the slivers the insertions leave.
#pragma once

#include "common/cadengine/cadForward.h"
#include "engine/math/point3.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace CADENGINE
{

// The mesh becomes a clean, compact triangle mesh with its box, normals, vertex tree (leaf size
// 40), edges and vertex-edge lists made again: triangulated, unreferenced vertices and then
// degenerate faces removed, vertices and faces compacted.
void cleanUpTriangleMesh(MESH::EDITING::editMeshNode& node);

// True when every control point names a live face of mesh.
bool controlPointsOnLiveFaces(const MESH::editMesh& mesh,
                              const MESH::EDITING::MODIFIER::polylineDescriptor& polyline);

// target becomes the cleaned copy of source with the control points of the count polylines
// inserted as vertices, one polyline after the other; the slivers left by each are relaxed with
// smallFaceThreshold and the copy cleaned again. False, target untouched, when polylines is null
// while count is not 0, when a control point names no live face of source, or when a control point
// found no vertex (a line through the points would miss it). The last argument has no effect.
bool addPolylineVertsToMesh(const MESH::EDITING::editMeshNode& source,
                            const MESH::EDITING::MODIFIER::polylineDescriptor* polylines, unsigned count,
                            MESH::EDITING::editMeshNode& target, float smallFaceThreshold, int unused);

// Inserts the control points into the node's mesh, working on a copy of the faces round them that
// is put back afterwards (the replaced faces stay deleted until the next face compaction).
// inserted gets, per control point, the vertex that stands for it or 0xFFFFFFFF when none was
// made. Nothing changes, inserted included, when a control point names no live face.
void addPolylineVertsInRegion(MESH::EDITING::editMeshNode& node,
                              const MESH::EDITING::MODIFIER::polylineDescriptor& polyline,
                              std::vector<std::uint32_t>& inserted);

// The same straight in the node's mesh with tolerance 0.01 (the edges rebuilt before every
// insertion), the mesh triangulated at the end.
void addPolylineVertsInPlace(MESH::EDITING::editMeshNode& node,
                             const MESH::EDITING::MODIFIER::polylineDescriptor& polyline,
                             std::vector<std::uint32_t>& inserted);

// The vertex that stands for p in face f: the first corner within tolerance; else, the vertex-edge
// lists rebuilt, a new vertex at p splitting the first side within tolerance; else a new vertex at p
// fanning f, the fan's triangles appended to newFaces and the edge records kept current. 0xFFFFFFFF,
// nothing changed, for a face that does not exist, is deleted or has fewer than three corners.
std::uint32_t insertPointInFacePlain(MESH::editMesh& mesh, const MATH::point3<float>& p, std::uint32_t f,
                                     std::vector<std::uint32_t>& newFaces, float tolerance);

// Live faces whose area normal (twice the area of a triangle) is shorter than threshold: their
// corners are selected, then one smoothing pass moves the selected vertices that are not on a
// border (vertices already selected included; the selection stays). Returns how many faces.
unsigned smoothSmallFaces(MESH::editMesh& mesh, float threshold);
unsigned smoothSmallFaces(MESH::EDITING::editMeshNode& node, float threshold);
// How many such faces there are; the mesh is left as it was.
unsigned countSmallFaces(MESH::editMesh& mesh, float threshold);

// out becomes the live edges of three or more faces, ascending; true when there is none.
bool getNonManifoldEdges(const MESH::editMesh& mesh, std::vector<std::uint32_t>& out);
// out becomes the indices, in order, of the points inside the sphere; returns how many.
unsigned getPointsInSphere(const std::vector<MATH::point3<float>>& points, const MATH::point3<float>& centre,
                           float radius, std::vector<std::uint32_t>& out);

} // namespace CADENGINE
} // namespace RIR
