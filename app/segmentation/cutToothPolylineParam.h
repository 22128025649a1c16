// The path of a tooth outline between two clicked points. The clicks snap onto the strongly concave
// creases along which a tooth parts from the gum and its neighbours; the path is the cheapest edge path
// of the region between them, where an edge costs its length weighted by how its ends lie: a crease or a
// flat stretch its length, convex cusps and ridges more, and, when the arch's occlusal direction is known,
// every millimetre higher than both clicks more still, so that a path from one click on a crown's foot to
// the next follows the foot or the gum side and never the chewing surface (whose fissures are concave
// too). It keeps to a corridor round the clicks, so that it never goes round a crown instead. The
// drawing step owns one record, prepares its region each time it shows a tooth and asks for a path
// after every click; both run synchronously on the caller's thread and keep no state outside the record.
//
// One path computation:
//   clicks -> snapped endpoints (marked) -> vertex costs -> corridor round the clicks
//          -> cheapest edge path -> simplified
#pragma once

#include "engine/geometry/sphere3.h"
#include "engine/math/point3.h"
#include "engine/meshnode/editMeshNode.h"

#include <cstdint>
#include <vector>

// The curvature value of a region vertex a clicked point snapped to. Such a vertex is always a
// candidate, is never merged away, wins every merge it takes part in and captures every later click
// whose snapping sphere reaches it. Tests against it are exact equality.
const float SNAPPED_VERTEX_MARK = -100000000.0f;

struct cutToothPolylineParam
{
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;
    using point3 = RIR::MATH::point3<float>;

    // The ten defaults, an empty region and no curvature.
    cutToothPolylineParam();
    cutToothPolylineParam(const cutToothPolylineParam&) = delete;
    cutToothPolylineParam& operator=(const cutToothPolylineParam&) = delete;

    // The region becomes the faces of arch inside sphere (decimated to 10000 faces), with one mean
    // curvature value per region vertex. arch's face, vertex and edge selections are left clear.
    void setRegion(editMeshNode& arch, const RIR::MATH::sphere3<float>& sphere);

    // Lengths and areas in model units (millimetres).
    // Radius of the sphere round a click in which a low-curvature vertex is sought.
    float snapRadius = 0.8f;
    // A click snaps onto a vertex whose curvature is at most this; its size is the curvature a ridge is
    // measured by.
    float curvatureThreshold = -0.4f;
    // The candidate graph's numbers, kept in the record; the cheapest edge path does not read them.
    float mergeDistance = 0.5f;
    float linkRadius = 4.0f;
    float nearestLinkRadius = 4.0f;
    float minPieceArea = 1.0f;
    float minSplitLength = 1.5f;
    float insertRadius = 1.5f;
    float endClearance = 0.5f;
    // Tolerance of the final simplification (the drawing step sets it from its setting before each path).
    float simplifyTolerance = 0.18f;

    // The arch faces round the current tooth.
    editMeshNode region;
    // Per region vertex: (k1 + k2) / 2, or SNAPPED_VERTEX_MARK once a click snapped there. Marks stay
    // until the next setRegion.
    std::vector<float> curvature;
    // The direction the arch's crowns point in, or zero when unknown (then only the curvature weighs).
    point3 occlusal{0, 0, 0};
};

// Appends the path from from to to to path (the caller passes it empty): at least two points, the
// first and the last region vertices near from and to, or from and to themselves when no path is
// found (an empty region, both clicks on one vertex, or no edge path between them). Marks the two
// snapped vertices in param's curvature and changes the region's selection.
void computeToothPath(cutToothPolylineParam& param, const RIR::MATH::point3<float>& from,
                      const RIR::MATH::point3<float>& to, std::vector<RIR::MATH::point3<float>>& path);

// The steps of computeToothPath, in their order of use; only the path and its tests call them.
namespace TOOTH_PATH
{

using RIR::MESH::EDITING::editMeshNode;
using point3 = RIR::MATH::point3<float>;

// target := the faces of source inside sphere, in ascending index, decimated to 10000 faces;
// source's selections are left clear.
void selectFacesInSphere(editMeshNode& source, editMeshNode& target, const RIR::MATH::sphere3<float>& sphere);
// curvature := one mean curvature per vertex of node; also rebuilds node's normals, edges (without
// wire edges) and vertex-edge lists, which the path walks.
void computeMeanCurvature(editMeshNode& node, std::vector<float>& curvature);
// Each point moves to the lowest-curvature vertex in its snapping sphere when that value is at most the
// threshold, else to the closest region vertex; that vertex is marked. An empty region moves nothing.
void snapToLowCurvatureVertex(editMeshNode& region, std::vector<point3>& points,
                              std::vector<float>& curvature, const cutToothPolylineParam& param);
// Removes consecutive equal points; how many went.
unsigned removeConsecutiveDuplicatePoints(std::vector<point3>& points);
// Per region vertex, the factor its edges' lengths are weighted by: 1 where its neighbourhood is concave
// or flat, growing with its convexity, and, with an occlusal direction, growing with the height along it
// above reference (the higher of the two clicks).
std::vector<float> vertexCosts(const editMeshNode& region, const std::vector<float>& curvature,
                               const cutToothPolylineParam& param, float reference);
// Per region vertex, the cost of the cheapest edge path from source (an edge costs its length times the
// mean of its ends' factors; a vertex of infinite factor is never entered); infinity where none reaches.
std::vector<float> edgeDistances(const editMeshNode& region, const std::vector<float>& cost, unsigned source);
// The region vertices of the cheapest such path from source to target, source first; empty when target
// cannot be reached.
std::vector<unsigned> cheapestEdgePath(const editMeshNode& region, const std::vector<float>& cost,
                                       unsigned source, unsigned target);

} // namespace TOOTH_PATH
