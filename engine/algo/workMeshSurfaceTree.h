// The exact closest point of a work mesh's surface: its faces and the vertices that belong to no face,
// under the engine's bounding-box face tree, searched nearest box first with the exact point-triangle
// distance. The distance measurements stand on it.
#pragma once

#include "engine/algo/triangleWorkMesh.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/point3.h"
#include "engine/spatial/bbtree.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

class workMeshSurfaceTree
{
public:
    using point = MATH::point3<float>;

    workMeshSurfaceTree() = default;
    workMeshSurfaceTree(const workMeshSurfaceTree&) = delete;
    workMeshSurfaceTree& operator=(const workMeshSurfaceTree&) = delete;

    // Replaces the tree by one over the mesh, which must stay unchanged while the tree is searched.
    // False, with nothing to search, for a mesh without a usable point or with a position that is
    // not finite.
    bool build(const triangleWorkMesh& mesh);

    // The nearest surface point whose squared distance from p is below searchLimit(maxSquaredDistance):
    // out receives it, face the index (in the mesh's faces) of the face it lies on, -1 for a vertex
    // without faces, and squaredDistance (when given) the element's squared distance as the search
    // compared it. Of equally near elements the one met first wins, whatever the limit. A face
    // without area counts as its sides. False, outputs untouched, when nothing lies within the limit.
    // Reads only (no visit marks): any number of threads may search one built tree.
    bool closestPoint(const point& p, float maxSquaredDistance, point& out, std::int32_t& face,
                      float* squaredDistance = nullptr) const;
    // The same search begun with face seed (an index in the mesh's faces; -1 for none) as the best so
    // far: a face near the answer (the one found for a point next to p) leaves little of the tree to
    // visit. The distance found is the same; of equally near elements the seed wins.
    bool closestPoint(const point& p, float maxSquaredDistance, std::int32_t seed, point& out, std::int32_t& face,
                      float* squaredDistance = nullptr) const;
    // The limit a search with maxSquaredDistance keeps to: that, or when it is 0 or less the squared
    // half diagonal of the surface's box (0 without a tree).
    float searchLimit(float maxSquaredDistance) const;

private:
    // The tree's elements: the mesh's faces, then its vertices that belong to no face.
    struct elements
    {
        static constexpr bool isFaceElement = true;
        const triangleWorkMesh* mesh = nullptr;
        std::vector<std::int32_t> looseVertices;

        unsigned count() const { return unsigned(mesh->faces.size() + looseVertices.size()); }
        void getPosition(unsigned e, point& out) const;
        void addToBBox(unsigned e, MATH::axisAlignedBox3<float>& box) const;
    };
    using tree = MATH::SPATIAL::bbtree<elements>;

    // A node of the built tree, children first after their parent. cell is the tree's box, which
    // orders the search; tight is the box of the node's elements alone, which lets the search pass
    // over a node whose cell comes near p but whose faces do not.
    struct node
    {
        MATH::SPATIAL::nodeBox cell, tight;
        // Positions of the children in nodes, -1 for none; a leaf's range in the element order.
        std::int32_t left = -1, right = -1, first = -1, last = -1;
    };
    // Copies the built tree into nodes (a parent before its children) and ordered.
    void flatten(const tree& built);
    // The squared distance from p to element e and its point nearest to p when that is below best.
    float squaredDistanceTo(std::uint32_t e, const point& p, float best, point& nearest) const;

    elements surface;
    std::vector<node> nodes;
    // The elements in the order of the leaves' ranges.
    std::vector<std::uint32_t> ordered;
};

} // namespace ALGO
} // namespace MESH
} // namespace RIR
