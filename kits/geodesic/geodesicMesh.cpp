#include "kits/geodesic/geodesicMesh.h"

#include <utility>

namespace RIR
{
namespace GEODESIC
{

namespace
{

// Counting-sort style lists: first[i] .. first[i + 1] index into list.
void fillLists(unsigned owners, const std::vector<std::pair<unsigned, unsigned>>& pairs,
               std::vector<unsigned>& first, std::vector<unsigned>& list)
{
    first.assign(std::size_t(owners) + 1, 0);
    for (const auto& p : pairs)
        ++first[p.first + 1];
    for (unsigned i = 0; i < owners; ++i)
        first[i + 1] += first[i];
    list.resize(pairs.size());
    std::vector<unsigned> next(first.begin(), first.end() - 1);
    for (const auto& p : pairs)
        list[next[p.first]++] = p.second;
}

} // namespace

std::uint64_t Mesh::pairKey(unsigned a, unsigned b)
{
    if (a > b)
        std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

void Mesh::clear()
{
    coordinates.clear();
    faceVertices.clear();
    faceEdges.clear();
    edgeVertices.clear();
    edgeOfPair.clear();
    vertexFaceFirst.assign(1, 0);
    vertexFaceList.clear();
    edgeFaceFirst.assign(1, 0);
    edgeFaceList.clear();
    vertexEdgeFirst.assign(1, 0);
    vertexEdgeList.clear();
}

bool Mesh::initializeMeshData(unsigned vertexCount, const double* points, unsigned triangleCount,
                              const unsigned* triangles)
{
    clear();
    for (std::size_t i = 0; i < std::size_t(triangleCount) * 3; ++i)
        if (triangles[i] >= vertexCount)
            return false;
    coordinates.assign(points, points + std::size_t(vertexCount) * 3);
    faceVertices.assign(triangles, triangles + std::size_t(triangleCount) * 3);
    faceEdges.resize(faceVertices.size());
    edgeOfPair.reserve(faceVertices.size());
    std::vector<std::pair<unsigned, unsigned>> vertexFace, edgeFace, vertexEdge;
    vertexFace.reserve(faceVertices.size());
    edgeFace.reserve(faceVertices.size());
    for (unsigned f = 0; f < triangleCount; ++f)
        for (unsigned k = 0; k < 3; ++k)
        {
            const unsigned a = faceVertex(f, k), b = faceVertex(f, (k + 1) % 3);
            auto found = edgeOfPair.emplace(pairKey(a, b), edgeCount());
            if (found.second)
            {
                edgeVertices.push_back(a);
                edgeVertices.push_back(b);
                vertexEdge.emplace_back(a, found.first->second);
                if (b != a)
                    vertexEdge.emplace_back(b, found.first->second);
            }
            faceEdges[3 * std::size_t(f) + k] = found.first->second;
            vertexFace.emplace_back(a, f);
            edgeFace.emplace_back(found.first->second, f);
        }
    fillLists(vertexCount, vertexFace, vertexFaceFirst, vertexFaceList);
    fillLists(edgeCount(), edgeFace, edgeFaceFirst, edgeFaceList);
    fillLists(vertexCount, vertexEdge, vertexEdgeFirst, vertexEdgeList);
    return true;
}

unsigned Mesh::findEdge(unsigned a, unsigned b) const
{
    const auto it = edgeOfPair.find(pairKey(a, b));
    return it == edgeOfPair.end() ? NO_ELEMENT : it->second;
}

SurfacePoint::SurfacePoint(const Mesh& mesh, unsigned v)
    : x(mesh.vertexPoint(v)[0]), y(mesh.vertexPoint(v)[1]), z(mesh.vertexPoint(v)[2]), kind(ELEMENT_VERTEX),
      id(v)
{
}

} // namespace GEODESIC
} // namespace RIR
