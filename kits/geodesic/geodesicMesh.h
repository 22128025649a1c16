// The triangle mesh of the geodesic kit and the points on its surface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace RIR
{
namespace GEODESIC
{

// What a surface point lies on.
enum ELEMENT_KIND : int
{
    ELEMENT_VERTEX = 0,
    ELEMENT_EDGE = 1,
    ELEMENT_FACE = 2
};

// Vertices and triangles keep the ids of the lists they were made from; edges are the distinct
// vertex pairs of the triangle sides, numbered in the order the triangles first reach them and
// oriented as that first side runs. Any triangle list is accepted (non-manifold edges, mixed
// orientation, unused vertices); each algorithm copes with it in its own way.
class Mesh
{
public:
    static constexpr unsigned NO_ELEMENT = 0xFFFFFFFFu;

    // points: vertexCount triples x, y, z; triangles: triangleCount triples of vertex ids.
    // False, the mesh left empty, when a triangle names a vertex not below vertexCount.
    bool initializeMeshData(unsigned vertexCount, const double* points, unsigned triangleCount,
                            const unsigned* triangles);

    unsigned vertexCount() const { return unsigned(coordinates.size() / 3); }
    unsigned faceCount() const { return unsigned(faceVertices.size() / 3); }
    unsigned edgeCount() const { return unsigned(edgeVertices.size() / 2); }
    const double* vertexPoint(unsigned v) const { return &coordinates[3 * std::size_t(v)]; }
    unsigned faceVertex(unsigned f, unsigned k) const { return faceVertices[3 * std::size_t(f) + k]; }
    // The edge of the side from corner k to corner (k + 1) mod 3.
    unsigned faceEdge(unsigned f, unsigned k) const { return faceEdges[3 * std::size_t(f) + k]; }
    unsigned edgeVertex(unsigned e, unsigned i) const { return edgeVertices[2 * std::size_t(e) + i]; }
    // The edge joining a and b in either order; NO_ELEMENT when there is none.
    unsigned findEdge(unsigned a, unsigned b) const;

    // Incident triangles of a vertex and of an edge, in triangle order.
    unsigned vertexFaceCount(unsigned v) const { return vertexFaceFirst[v + 1] - vertexFaceFirst[v]; }
    const unsigned* vertexFaces(unsigned v) const { return vertexFaceList.data() + vertexFaceFirst[v]; }
    unsigned edgeFaceCount(unsigned e) const { return edgeFaceFirst[e + 1] - edgeFaceFirst[e]; }
    const unsigned* edgeFaces(unsigned e) const { return edgeFaceList.data() + edgeFaceFirst[e]; }
    // Edges of a vertex, in edge order.
    unsigned vertexEdgeCount(unsigned v) const { return vertexEdgeFirst[v + 1] - vertexEdgeFirst[v]; }
    const unsigned* vertexEdges(unsigned v) const { return vertexEdgeList.data() + vertexEdgeFirst[v]; }

private:
    void clear();

    std::vector<double> coordinates;
    std::vector<unsigned> faceVertices, faceEdges, edgeVertices;
    std::vector<unsigned> vertexFaceFirst, vertexFaceList;
    std::vector<unsigned> edgeFaceFirst, edgeFaceList;
    std::vector<unsigned> vertexEdgeFirst, vertexEdgeList;
};

// A point of the mesh surface with the element it lies on.
struct SurfacePoint
{
    SurfacePoint() = default;
    // The point on vertex v (v below the vertex count).
    SurfacePoint(const Mesh& mesh, unsigned v);
    SurfacePoint(double px, double py, double pz, ELEMENT_KIND k, unsigned element)
        : x(px), y(py), z(pz), kind(k), id(element)
    {
    }

    double x = 0, y = 0, z = 0;
    ELEMENT_KIND kind = ELEMENT_VERTEX;
    unsigned id = Mesh::NO_ELEMENT;
};

} // namespace GEODESIC
} // namespace RIR
