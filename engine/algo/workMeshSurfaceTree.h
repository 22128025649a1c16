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

    // The nearest surface point whose squared distance from p is below maxSquaredDistance (the
    // squared half diagonal of the surface's box when that is 0 or less): out receives it and face
    // the index (in the mesh's faces) of the face it lies on, -1 for a vertex without faces; of
    // equally near elements the one met first wins. A face without area counts as its sides. False,
    // outputs untouched, when nothing lies within the limit. Reads only (no visit marks): any number
    // of threads may search one built tree.
    bool closestPoint(const point& p, float maxSquaredDistance, point& out, std::int32_t& face) const;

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

    // The squared distance from p to element e, and the element's point nearest to p when that is
    // below best.
    float squaredDistanceTo(unsigned e, const point& p, float best, point& nearest) const;

    elements surface;
    tree faces;
};

} // namespace ALGO
} // namespace MESH
} // namespace RIR
