// The path of a tooth outline between two clicked points. The path is pulled through the strongly
// concave vertices of the arch (the creases along which a tooth parts from the gum and its neighbours)
// and then follows the region's edges between them. The drawing step owns one record, prepares its
// region each time it shows a tooth and asks for a path after every click; both run synchronously on
// the caller's thread and keep no state outside the record.
//
// One path computation:
//   clicks -> snapped endpoints (marked) -> concave subset -> candidates, merged
//          -> candidate graph without dangling edges -> shortest candidate path
//          -> refined through nearby candidates -> edge path on the region -> simplified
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
    // A region vertex whose curvature lies below this is concave (the snap test alone is inclusive).
    float curvatureThreshold = -0.4f;
    // Two candidates at most this far apart are merged into one.
    float mergeDistance = 0.5f;
    // Two candidates at most this far apart are linked in the candidate graph.
    float linkRadius = 4.0f;
    // A candidate whose nearest examined neighbour lies beyond linkRadius but within this is linked to it.
    float nearestLinkRadius = 4.0f;
    // Pieces of the concave subset with a smaller area are discarded.
    float minPieceArea = 1.0f;
    // A path segment shorter than this never receives an inserted candidate.
    float minSplitLength = 1.5f;
    // Radius of the insertion cylinders round a path segment.
    float insertRadius = 1.5f;
    // The inner insertion cylinder is this much shorter at both ends; an inserted candidate lies
    // farther than this from both ends of its segment.
    float endClearance = 0.5f;
    // Tolerance of the final simplification (the drawing step sets it from its setting before each path).
    float simplifyTolerance = 0.18f;

    // The arch faces round the current tooth.
    editMeshNode region;
    // Per region vertex: (k1 + k2) / 2, or SNAPPED_VERTEX_MARK once a click snapped there. Marks stay
    // until the next setRegion.
    std::vector<float> curvature;
};

// Appends the path from from to to to path (the caller passes it empty): at least two points, the
// first and the last region vertices near from and to, or from and to themselves when no path is
// found. Marks the two snapped vertices in param's curvature and changes the region's selection.
void computeToothPath(cutToothPolylineParam& param, const RIR::MATH::point3<float>& from,
                      const RIR::MATH::point3<float>& to, std::vector<RIR::MATH::point3<float>>& path);

// The steps of computeToothPath, in their order of use; only the path and its tests call them.
namespace TOOTH_PATH
{

using RIR::MESH::EDITING::editMeshNode;
using point3 = RIR::MATH::point3<float>;

// An insertion cylinder round a path segment.
struct segmentCylinder
{
    float length = 0;
    float squaredLength = 0;
    point3 axisStart{0, 0, 0};
    point3 axisEnd{0, 0, 0};
    float radius = 0;
    float squaredRadius = 0;
};

// One segment of a refinement pass with the candidate it will receive.
struct pathSegment
{
    static constexpr std::uint32_t NO_CANDIDATE = 0xFFFFFFFFu;

    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::uint32_t bestCandidate = NO_CANDIDATE;
    float bestValue = 0;
    // Shortened by the end clearance at both ends.
    segmentCylinder inner;
    segmentCylinder full;
};

// target := the faces of source inside sphere, in ascending index, decimated to 10000 faces;
// source's selections are left clear.
void selectFacesInSphere(editMeshNode& source, editMeshNode& target, const RIR::MATH::sphere3<float>& sphere);
// curvature := one mean curvature per vertex of node; also rebuilds node's normals, edges (without
// wire edges) and vertex-edge lists, which the geodesic step walks.
void computeMeanCurvature(editMeshNode& node, std::vector<float>& curvature);
// Each point moves to the lowest-curvature vertex in its snapping sphere when that value is at most the
// threshold, else to the closest region vertex; that vertex is marked. An empty region moves nothing.
void snapToLowCurvatureVertex(editMeshNode& region, std::vector<point3>& points,
                              std::vector<float>& curvature, const cutToothPolylineParam& param);
// target := the region faces with a corner strictly below the threshold, pieces smaller than
// minPieceArea dropped, unused vertices removed.
void extractConcaveSubset(editMeshNode& region, editMeshNode& target, const std::vector<float>& curvature,
                          const cutToothPolylineParam& param);
// The marked region vertices and the concave ones near the subset, merged; removes consecutive
// duplicates from endpoints.
void collectPathCandidates(editMeshNode& region, editMeshNode& subset, std::vector<point3>& endpoints,
                           const std::vector<float>& curvature, std::vector<point3>& positions,
                           std::vector<float>& values, const cutToothPolylineParam& param);
// Removes consecutive equal points; how many went.
unsigned removeConsecutiveDuplicatePoints(std::vector<point3>& points);
// The first pair i < j (in scan order) at most distance apart that is not two marked points.
bool hasClosePointPair(const std::vector<point3>& positions, const std::vector<float>& values, float mark,
                       float distance, unsigned& i, unsigned& j);
// Both lists without i and j, then the member of lower value (i on a tie) appended.
void mergePointPair(unsigned i, unsigned j, const std::vector<point3>& positions,
                    const std::vector<float>& values, std::vector<point3>& outPositions,
                    std::vector<float>& outValues);
// graph := one vertex per candidate and one edge per link (every pair examined once); all selected.
void buildProximityGraph(const std::vector<point3>& positions, float linkRadius, float nearestLinkRadius,
                         editMeshNode& graph);
// Deletes, pass after pass, every live edge with an end that has no other live edge, until a pass
// deletes nothing: only edges on or between cycles stay.
void removeDanglingEdges(editMeshNode& graph);
// out := path with at most one candidate inserted per segment; returns out's length.
unsigned refinePathThroughCandidates(const std::vector<point3>& positions,
                                     const std::vector<std::uint32_t>& path, std::vector<std::uint32_t>& out,
                                     bool closed, float minSplitLength, float insertRadius,
                                     float endClearance);

} // namespace TOOTH_PATH
