// Shortest paths over the surface of a geodesic-kit mesh: the exact method and two graph searches.
#pragma once

#include "kits/geodesic/geodesicMesh.h"

#include <memory>
#include <vector>

namespace RIR
{
namespace GEODESIC
{

// Propagation from sources, then any number of trace-backs to destinations. Sources, stop points
// and destinations are vertex points; a vertex without triangles is no valid end, so paths to or
// from it are empty. The mesh must outlive the algorithm made on it and stay unchanged.
class GeodesicAlgorithmBase
{
public:
    virtual ~GeodesicAlgorithmBase() = default;
    // Distances from the sources. The front goes at least as far as maxDistance and until every
    // stop point is reached, or until nothing is left to reach.
    virtual void propagate(const std::vector<SurfacePoint>& sources, double maxDistance,
                           const std::vector<SurfacePoint>& stopPoints) = 0;
    // path becomes the points from destination back to its nearest source; empty when the
    // destination cannot be reached from the last propagation.
    virtual void traceBack(const SurfacePoint& destination, std::vector<SurfacePoint>& path) = 0;
};

// True shortest paths across the triangles. Triangles that a halfedge surface cannot take as
// they stand (a third triangle on an edge, a side already used in the same direction, a vertex
// fan that cannot be closed) are kept on their own copies of their vertices: a path may start or
// end on such a triangle but does not pass from it to its neighbours. Triangles that repeat a
// vertex are left out.
class GeodesicAlgorithmExact : public GeodesicAlgorithmBase
{
public:
    explicit GeodesicAlgorithmExact(const Mesh& mesh);
    ~GeodesicAlgorithmExact() override;
    void propagate(const std::vector<SurfacePoint>& sources, double maxDistance,
                   const std::vector<SurfacePoint>& stopPoints) override;
    void traceBack(const SurfacePoint& destination, std::vector<SurfacePoint>& path) override;

private:
    struct surface;
    std::unique_ptr<surface> impl;
};

// Shortest paths in the graph whose nodes are the vertices and `level` evenly spaced points on
// every edge, each pair of nodes of one triangle joined straight across it (nodes of one side only
// to their neighbours along it). Level 0 is the graph of the mesh edges.
class GeodesicAlgorithmGraph : public GeodesicAlgorithmBase
{
public:
    GeodesicAlgorithmGraph(const Mesh& mesh, unsigned level);
    void propagate(const std::vector<SurfacePoint>& sources, double maxDistance,
                   const std::vector<SurfacePoint>& stopPoints) override;
    void traceBack(const SurfacePoint& destination, std::vector<SurfacePoint>& path) override;

private:
    // The nodes around triangle f in winding order: corner, its side's points, next corner...
    void faceNodes(unsigned f, std::vector<unsigned>& nodes) const;
    void nodePoint(unsigned node, double p[3]) const;
    SurfacePoint surfacePointOf(unsigned node) const;

    const Mesh& mesh;
    unsigned level;
    std::vector<double> distance;
    std::vector<unsigned> previous;
};

class GeodesicAlgorithmSubdivision : public GeodesicAlgorithmGraph
{
public:
    GeodesicAlgorithmSubdivision(const Mesh& mesh, unsigned level) : GeodesicAlgorithmGraph(mesh, level) {}
};

class GeodesicAlgorithmDijkstra : public GeodesicAlgorithmGraph
{
public:
    explicit GeodesicAlgorithmDijkstra(const Mesh& mesh) : GeodesicAlgorithmGraph(mesh, 0) {}
};

} // namespace GEODESIC
} // namespace RIR
