#include "kits/geodesic/geodesicMesh.h"

#include <algorithm>
#include <utility>

namespace RIR
{
namespace GEODESIC
{

namespace
{

// Counting-sort lists: first[i] .. first[i + 1] index into list, which holds what add(i, value)
// gave owner i in the order given. each(add) calls add for every entry, twice the same way.
template <class Each>
void fillLists(unsigned owners, std::size_t entries, Each each, std::vector<unsigned>& first,
               std::vector<unsigned>& list)
{
    first.assign(std::size_t(owners) + 1, 0);
    each([&](unsigned owner, unsigned) { ++first[std::size_t(owner) + 1]; });
    for (unsigned i = 0; i < owners; ++i)
        first[i + 1] += first[i];
    list.resize(entries);
    std::vector<unsigned> next(first.begin(), first.end() - 1);
    each([&](unsigned owner, unsigned value) { list[next[owner]++] = value; });
}

} // namespace

void Mesh::clear()
{
    coordinates.clear();
    faceVertices.clear();
    faceEdges.clear();
    edgeVertices.clear();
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
    const std::size_t sides = std::size_t(triangleCount) * 3;
    for (std::size_t i = 0; i < sides; ++i)
        if (triangles[i] >= vertexCount)
            return false;
    coordinates.assign(points, points + std::size_t(vertexCount) * 3);
    faceVertices.assign(triangles, triangles + sides);
    faceEdges.resize(sides);
    auto ends = [&](std::size_t s, unsigned& a, unsigned& b)
    {
        a = faceVertices[s];
        b = faceVertices[s % 3 == 2 ? s - 2 : s + 1];
    };

    // The sides bucketed by their lower vertex in side order; within a bucket the first side of
    // each higher vertex stands for its pair, and its edge is numbered when the side order reaches it.
    std::vector<unsigned> bucketFirst, bucket;
    fillLists(
        vertexCount, sides,
        [&](auto add)
        {
            unsigned a = 0, b = 0;
            for (std::size_t s = 0; s < sides; ++s)
            {
                ends(s, a, b);
                add(std::min(a, b), unsigned(s));
            }
        },
        bucketFirst, bucket);
    std::vector<unsigned> pairSide(sides);
    {
        std::vector<unsigned> seenIn(vertexCount, NO_ELEMENT), firstSide(vertexCount, 0);
        unsigned a = 0, b = 0;
        for (unsigned lo = 0; lo < vertexCount; ++lo)
            for (unsigned i = bucketFirst[lo]; i < bucketFirst[lo + 1]; ++i)
            {
                const unsigned s = bucket[i];
                ends(s, a, b);
                const unsigned hi = std::max(a, b);
                if (seenIn[hi] != lo)
                {
                    seenIn[hi] = lo;
                    firstSide[hi] = s;
                }
                pairSide[s] = firstSide[hi];
            }
    }
    std::vector<unsigned>().swap(bucket);
    std::vector<unsigned>().swap(bucketFirst);
    {
        unsigned a = 0, b = 0;
        for (std::size_t s = 0; s < sides; ++s)
        {
            if (pairSide[s] == s)
            {
                ends(s, a, b);
                faceEdges[s] = edgeCount();
                edgeVertices.push_back(a);
                edgeVertices.push_back(b);
            }
            else
                faceEdges[s] = faceEdges[pairSide[s]];
        }
    }

    fillLists(
        vertexCount, sides,
        [&](auto add)
        {
            for (std::size_t s = 0; s < sides; ++s)
                add(faceVertices[s], unsigned(s / 3));
        },
        vertexFaceFirst, vertexFaceList);
    fillLists(
        edgeCount(), sides,
        [&](auto add)
        {
            for (std::size_t s = 0; s < sides; ++s)
                add(faceEdges[s], unsigned(s / 3));
        },
        edgeFaceFirst, edgeFaceList);
    std::size_t vertexEdges = 0;
    for (unsigned e = 0; e < edgeCount(); ++e)
        vertexEdges += edgeVertex(e, 0) == edgeVertex(e, 1) ? 1 : 2;
    fillLists(
        vertexCount, vertexEdges,
        [&](auto add)
        {
            for (unsigned e = 0; e < edgeCount(); ++e)
            {
                add(edgeVertex(e, 0), e);
                if (edgeVertex(e, 1) != edgeVertex(e, 0))
                    add(edgeVertex(e, 1), e);
            }
        },
        vertexEdgeFirst, vertexEdgeList);
    return true;
}

unsigned Mesh::findEdge(unsigned a, unsigned b) const
{
    if (a >= vertexCount() || b >= vertexCount())
        return NO_ELEMENT;
    for (unsigned k = 0; k < vertexEdgeCount(a); ++k)
    {
        const unsigned e = vertexEdges(a)[k];
        if ((edgeVertex(e, 0) == a && edgeVertex(e, 1) == b) || (edgeVertex(e, 0) == b && edgeVertex(e, 1) == a))
            return e;
    }
    return NO_ELEMENT;
}

SurfacePoint::SurfacePoint(const Mesh& mesh, unsigned v)
    : x(mesh.vertexPoint(v)[0]), y(mesh.vertexPoint(v)[1]), z(mesh.vertexPoint(v)[2]), kind(ELEMENT_VERTEX),
      id(v)
{
}

} // namespace GEODESIC
} // namespace RIR
