// The plain triangle record most mesh algorithms copy a mesh into, work on by index and write back.
// triangleWorkMesh.cpp holds construction, the loaders and the incident-face lists;
// triangleWorkMeshFaces.cpp faces from strips or a range grid, sliver and masked face removal, the
// face-face table, the flat arrays and the write-back; triangleWorkMeshNormals.cpp vertex normals,
// the median edge length and the triangle strips; bilateralSmoothing.cpp the bilateral filter;
// triangleWorkMeshSubdivision.cpp the subdivision step.
//
// Invariants: every face index is below the vertex count; a per-vertex array that is not empty has one
// entry per vertex; whoever changes faces empties the derived arrays (adjacentFaces, acrossEdge,
// cornerAreas, pointAreas) and invalidates boundingSphere. Belongs to one thread at a time.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/mesh/meshInterface.h"

#include <array>
#include <cstdint>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

class triangleWorkMesh
{
public:
    using point = MATH::point3<float>;

    // Three vertex indices in the source's corner order.
    struct face
    {
        std::int32_t v[3];
        std::int32_t& operator[](int i) { return v[i]; }
        std::int32_t operator[](int i) const { return v[i]; }
    };
    struct sphere
    {
        point centre{0.0f, 0.0f, 0.0f};
        float radius = 0.0f;
        bool valid = false;
    };

    std::vector<point> vertices;
    std::vector<face> faces;
    // For each strip its length n, then n vertex indices.
    std::vector<std::int32_t> strips;
    // gridWidth x gridHeight cells, row-major, each a vertex index or -1; both sizes -1 without a grid.
    std::vector<std::int32_t> grid;
    std::int32_t gridWidth = -1;
    std::int32_t gridHeight = -1;
    std::vector<point> colors;
    std::vector<float> confidences;
    // An element is visited when its mark equals flagCurrent: vertices, or faces in the bilateral filter.
    std::vector<std::uint32_t> flags;
    std::uint32_t flagCurrent = 0;
    std::vector<point> normals;
    std::vector<point> principalDirection1, principalDirection2;
    std::vector<float> principalCurvature1, principalCurvature2;
    std::vector<std::array<float, 4>> curvatureExtras;
    std::vector<point> cornerAreas;
    std::vector<float> pointAreas;
    sphere boundingSphere;
    std::vector<std::vector<std::int32_t>> neighbors;
    // Faces incident to each vertex, in ascending face order.
    std::vector<std::vector<std::int32_t>> adjacentFaces;
    // Entry e of a face: the face across the edge from corner e+1 to corner e+2, -1 for none.
    std::vector<std::array<std::int32_t, 3>> acrossEdge;

    // ------------------------------------------------------------ faces on demand and adjacency
    // Builds faces from the strips, else from the grid, when there are no faces yet.
    void ensureFaces();
    void computeAdjacentFaces();
    // Triangle k of a strip is (s[k], s[k+1], s[k+2]) for even k and (s[k+1], s[k], s[k+2]) for odd
    // k, so every triangle keeps the strip's winding. Only when there are no faces yet.
    void buildFacesFromStrips();
    // Empties unusable grid entries, appends two triangles per full cell (split along the shorter
    // diagonal) and one per three-corner cell, then removes long slivers.
    void buildFacesFromGrid();
    // Removes faces with an edge of at least 4 median edge lengths whose smallest angle is at most
    // about 22.8 degrees.
    void removeLongSlivers();
    // Removes the faces whose entry is true (missing entries keep their face).
    void removeMarkedFaces(const std::vector<bool>& mask);
    void computeFaceFaceAdjacency();

    // ------------------------------------------------------------ flat arrays and meshInterface
    void loadFromArrays(const std::vector<point>& positions, const std::vector<std::uint32_t>& indices);
    void storeToArrays(std::vector<point>& positions, std::vector<std::uint32_t>& indices) const;
    // Every position (deleted vertices too) and the first three corners of every live face.
    void loadPositionsAndFaces(const meshInterface& source);
    // Clears target (clearForRewrite) and writes every position and every face without a repeated id;
    // the faces from index firstSelected on are selected (0xFFFFFFFF selects none). False for a null
    // target.
    bool writeToMeshInterface(meshInterface* target, unsigned firstSelected) const;
    // The same with moreVertices and moreFaces written as if they had been appended to the mesh first.
    bool writeToMeshInterface(meshInterface* target, unsigned firstSelected,
                              const std::vector<point>& moreVertices,
                              const std::vector<face>& moreFaces) const;

    // ------------------------------------------------------------ normals, edge length, strips
    // One unit normal per vertex, unless there already is one per vertex.
    void computeVertexNormals();
    // The same normals for the vertices marked in wanted only (the others stay zero), unless there
    // already is one per vertex; all of them for a mesh without faces.
    void computeVertexNormals(const std::vector<char>& wanted);
    // The median of the edge lengths of min(F / 2, 333) faces drawn with the process-wide state of
    // this member; 0 without faces, the face's own median edge for a single face.
    float medianEdgeLength();
    // Rebuilds the strips from the faces; nothing without faces or when strips exist.
    void buildStrips();

    // ------------------------------------------------------------ subdivision
    // One subdivision step in place: every face split into four, the F centre faces at the old
    // ids followed by three corner faces per old face. Schemes: 0 linear, 1 to 3 Loop (weights of
    // Warren, Loop, and Loop with extraordinary edge stencils), 4 butterfly, 5 modified butterfly;
    // 0, 4 and 5 keep the old vertices. Any other scheme changes nothing.
    void subdivide(int scheme);
    // Appends the new vertex of the edge in slot e of face t (the edge opposite corner e).
    void addEdgeVertex(int scheme, std::int32_t t, int e);
    // The weight of an old vertex of valence n in the vertex rule.
    static float evenVertexWeight(int scheme, int n);

    // ------------------------------------------------------------ bilateral filter
    // Feature-preserving smoothing of the positions: every vertex first gets a mollified position
    // (the area and distance weighted mean of the centroids of the faces within 3 spatial widths),
    // then moves to the weighted mean of its projections onto the planes of the nearby faces, their
    // normals taken from the mollified positions. The second pass writes each vertex at once.
    void bilateralFilter(float spatialWidth, float rangeWidth);
    // One vertex of either pass: the face flood from v's faces with weights exp(-kf d^2 / 2) (d the
    // centroid distance) times area, times exp(-kg e^2 / 2) (e the projection's move) in the second
    // pass. mollify: from vertices[v] into temp[v]; otherwise from vertices[v] into vertices[v].
    void filterVertex(std::int32_t v, float spatialFactor, float rangeFactor, bool mollify, std::vector<point>& temp);

private:
    // Empties the per-vertex lists, acrossEdge and the area arrays; invalidates boundingSphere.
    void clearDerived();
};

// Fill target from source: positions (deleted vertices too), zero colours, normals when the source
// has them, the first three corners of every live face (a face naming a missing vertex is left out).
// False, target untouched, for a null pointer.
bool loadFromMeshInterface(const meshInterface* source, triangleWorkMesh* target);
// As loadFromMeshInterface without the colours.
bool loadGeometryFromMeshInterface(const meshInterface* source, triangleWorkMesh* target);
// With selectedOnly, only the positions (and normals) of the selected live vertices, in vertex order.
bool loadSelectedFromMeshInterface(const meshInterface* source, triangleWorkMesh* target, bool selectedOnly);
// As loadFromMeshInterface with every position multiplied by m as a row vector; normals as they are.
bool loadTransformedFromMeshInterface(const meshInterface* source, triangleWorkMesh* target,
                                      const MATH::matrix4<float>& m);

} // namespace ALGO
} // namespace MESH
} // namespace RIR
