// Shortest paths over a kit mesh traced on the patch of triangles that a path of a given length
// between its ends can touch, so that the work grows with the path and not with the mesh.
#pragma once

#include <vector>

namespace RIR
{
namespace GEODESIC
{
class Mesh;
struct SurfacePoint;
} // namespace GEODESIC

namespace CADENGINE
{

// points becomes the path from target back to source traced by the algorithm of algorithmType
// (MESH::ALGO::PATH::GEODESIC_ALGO_TYPE) on the patch of whole that a path from source to target
// of at most radius can touch (within radius of the two ends together), with the element ids of
// whole. True when that path is at most radius long: it is then a shortest
// path of whole. Otherwise points is empty; fault names why the exact algorithm cannot take the
// patch as one surface (null when it can, or when the patch does not hold target).
bool traceWithinRadius(const GEODESIC::Mesh& whole, int algorithmType, unsigned source, unsigned target,
                       double radius, std::vector<GEODESIC::SurfacePoint>& points, const char*& fault);

// points becomes the path from target back to source traced by the algorithm of algorithmType
// within a radius of at least minimum and a little beyond their distance, doubled until the path
// fits: it is then a shortest path of whole, and the answer is that radius. 0 with points empty
// when the radius came to span the mesh first, or when a patch cannot be taken as one surface
// (fault says why, null otherwise).
double traceWithinGrowingRadius(const GEODESIC::Mesh& whole, int algorithmType, unsigned source, unsigned target,
                                double minimum, std::vector<GEODESIC::SurfacePoint>& points, const char*& fault);

// points becomes the exact shortest path from target back to source over whole: traced within a
// growing radius, and over the whole surface when the radius spans the mesh or a patch cannot be
// taken as one surface. Returns the radius the path was accepted within, or 0 when it was traced
// over the whole surface.
double exactGeodesicPath(const GEODESIC::Mesh& whole, unsigned source, unsigned target,
                         std::vector<GEODESIC::SurfacePoint>& points);

} // namespace CADENGINE
} // namespace RIR
