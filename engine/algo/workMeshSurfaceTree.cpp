#include "engine/algo/workMeshSurfaceTree.h"

#include "engine/geometry/intersection.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <utility>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

namespace
{

// Faces per leaf: small leaves let the search skip more faces; the build grows with the depth.
constexpr unsigned LEAF_FACES = 4;
// A node is passed over by its elements' own box only when that box lies farther than the best
// squared distance by this factor: far above the rounding of the box and triangle distances.
constexpr float TIGHT_MARGIN = 1.0f + 1.0f / 65536.0f;

using point = MATH::point3<float>;

// The squared distance from p to the box, 0 inside it.
float squaredDistanceToBox(const point& p, const MATH::SPATIAL::nodeBox& b)
{
    float sum = 0.0f;
    for (int a = 0; a < 3; ++a)
    {
        const float below = b.min[a] - p[a], above = p[a] - b.max[a];
        const float d = below > 0.0f ? below : (above > 0.0f ? above : 0.0f);
        sum += d * d;
    }
    return sum;
}

// The squared distance from p to the triangle a, b, c and its point nearest to p, found by the
// Voronoi region of p (corner, side or inside), which takes a fraction of the general kernel's work
// in the search's innermost loop. A triangle without area goes to the geometry kernel, which takes
// its sides.
float squaredDistanceToTriangle(const point& p, const point& a, const point& b, const point& c, point& closest)
{
    const point ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab * ap, d2 = ac * ap;
    if (d1 <= 0.0f && d2 <= 0.0f)
    {
        closest = a;
        return ap * ap;
    }
    const point bp = p - b;
    const float d3 = ab * bp, d4 = ac * bp;
    if (d3 >= 0.0f && d4 <= d3)
    {
        closest = b;
        return bp * bp;
    }
    const point cp = p - c;
    const float d5 = ab * cp, d6 = ac * cp;
    if (d6 >= 0.0f && d5 <= d6)
    {
        closest = c;
        return cp * cp;
    }
    const float vc = d1 * d4 - d3 * d2, vb = d5 * d2 - d1 * d6, va = d3 * d6 - d5 * d4;
    // sum is |ab x ac|^2: where it is near zero against the sides' lengths, the signs of the regions
    // are rounding noise.
    const float sum = va + vb + vc;
    if (!(sum > FLT_EPSILON * (ab * ab) * (ac * ac)) || !std::isfinite(sum))
    {
        float d = 0.0f;
        MATH::intersection<float>::triangle3Point3Distance(a, b, c, p, d, closest);
        return d * d;
    }
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        closest = a + ab * (d1 / (d1 - d3));
    else if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        closest = a + ac * (d2 / (d2 - d6));
    else if (va <= 0.0f && d4 >= d3 && d5 >= d6)
        closest = b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    else
        closest = a + ab * (vb / sum) + ac * (vc / sum);
    return (p - closest).squaredLength();
}

// nodeBox::add in line: the box grows to hold p; an empty box becomes p.
inline void include(MATH::SPATIAL::nodeBox& b, const point& p)
{
    if (b.isEmpty())
    {
        b.min = b.max = p;
        return;
    }
    MATH::growCorners(b.min, b.max, p);
}

} // namespace

void workMeshSurfaceTree::elements::getPosition(unsigned e, point& out) const
{
    if (e < mesh->faces.size())
    {
        const triangleWorkMesh::face& f = mesh->faces[e];
        out = (mesh->vertices[std::size_t(f[0])] + mesh->vertices[std::size_t(f[1])] +
               mesh->vertices[std::size_t(f[2])]) *
              (1.0f / 3.0f);
    }
    else
        out = mesh->vertices[std::size_t(looseVertices[e - mesh->faces.size()])];
}

void workMeshSurfaceTree::elements::addToBBox(unsigned e, MATH::axisAlignedBox3<float>& box) const
{
    if (e < mesh->faces.size())
        for (int k = 0; k < 3; ++k)
            box.add(mesh->vertices[std::size_t(mesh->faces[e][k])]);
    else
        box.add(mesh->vertices[std::size_t(looseVertices[e - mesh->faces.size()])]);
}

bool workMeshSurfaceTree::build(const triangleWorkMesh& mesh)
{
    nodes.clear();
    ordered.clear();
    surface.mesh = &mesh;
    surface.looseVertices.clear();
    std::vector<bool> onFace(mesh.vertices.size(), false);
    for (const triangleWorkMesh::face& f : mesh.faces)
        for (int k = 0; k < 3; ++k)
            onFace[std::size_t(f[k])] = true;
    for (std::size_t v = 0; v < onFace.size(); ++v)
        if (!onFace[v])
            surface.looseVertices.push_back(std::int32_t(v));
    tree built;
    if (surface.count() == 0 || !built.build(surface, 0, surface.count(), LEAF_FACES))
        return false;
    flatten(built);
    return true;
}

void workMeshSurfaceTree::flatten(const tree& built)
{
    ordered = built.indices;
    // As many as the built tree has (its nodes with ranges are not all leaves), so that the list is never
    // moved while it grows: it is the largest part of the search's memory.
    std::size_t count = 0;
    std::vector<const tree::node*> counted{built.root};
    while (!counted.empty())
    {
        const tree::node* n = counted.back();
        counted.pop_back();
        ++count;
        if (n->left)
            counted.push_back(n->left);
        if (n->right)
            counted.push_back(n->right);
    }
    nodes.reserve(count);
    // Pre-order: a parent before its children, so the tight boxes gather from the back.
    struct pendingNode
    {
        const tree::node* n;
        std::int32_t parent;
        bool isLeft;
    };
    std::vector<pendingNode> stack{{built.root, -1, false}};
    std::vector<std::int32_t> parents;
    parents.reserve(nodes.capacity());
    while (!stack.empty())
    {
        const pendingNode next = stack.back();
        stack.pop_back();
        const std::int32_t at = std::int32_t(nodes.size());
        if (next.parent >= 0)
            (next.isLeft ? nodes[std::size_t(next.parent)].left : nodes[std::size_t(next.parent)].right) = at;
        parents.push_back(next.parent);
        nodes.emplace_back();
        node& flat = nodes.back();
        flat.cell = next.n->box;
        if (next.n->hasRange())
        {
            flat.first = next.n->first;
            flat.last = next.n->last;
            const triangleWorkMesh& mesh = *surface.mesh;
            for (std::int32_t k = flat.first; k <= flat.last; ++k)
            {
                const std::uint32_t e = ordered[std::size_t(k)];
                if (e >= mesh.faces.size())
                    include(flat.tight, mesh.vertices[std::size_t(surface.looseVertices[e - mesh.faces.size()])]);
                else
                    for (int c = 0; c < 3; ++c)
                        include(flat.tight, mesh.vertices[std::size_t(mesh.faces[e][c])]);
            }
        }
        // The right child first, in the order the build made the nodes, which keeps the walk
        // through their memory short.
        if (next.n->left)
            stack.push_back({next.n->left, at, true});
        if (next.n->right)
            stack.push_back({next.n->right, at, false});
    }
    for (std::size_t k = nodes.size(); k-- > 1;)
    {
        include(nodes[std::size_t(parents[k])].tight, nodes[k].tight.min);
        include(nodes[std::size_t(parents[k])].tight, nodes[k].tight.max);
    }
}

float workMeshSurfaceTree::squaredDistanceTo(std::uint32_t e, const point& p, float best, point& nearest) const
{
    const triangleWorkMesh& mesh = *surface.mesh;
    if (e >= mesh.faces.size())
    {
        const point& v = mesh.vertices[std::size_t(surface.looseVertices[e - mesh.faces.size()])];
        const float d = (v - p).squaredLength();
        if (d < best)
            nearest = v;
        return d;
    }
    const triangleWorkMesh::face& f = mesh.faces[e];
    point c;
    const float d = squaredDistanceToTriangle(p, mesh.vertices[std::size_t(f[0])], mesh.vertices[std::size_t(f[1])],
                                              mesh.vertices[std::size_t(f[2])], c);
    if (d < best)
        nearest = c;
    return d;
}

float workMeshSurfaceTree::searchLimit(float maxSquaredDistance) const
{
    if (maxSquaredDistance > 0.0f)
        return maxSquaredDistance;
    return nodes.empty() ? 0.0f : nodes[0].cell.squaredDiagonal() * 0.25f;
}

bool workMeshSurfaceTree::closestPoint(const point& p, float maxSquaredDistance, point& out, std::int32_t& face,
                                       float* squaredDistance) const
{
    return closestPoint(p, maxSquaredDistance, -1, out, face, squaredDistance);
}

bool workMeshSurfaceTree::closestPoint(const point& p, float maxSquaredDistance, std::int32_t seed, point& out,
                                       std::int32_t& face, float* squaredDistance) const
{
    if (nodes.empty())
        return false;
    float best = searchLimit(maxSquaredDistance);
    bool found = false;
    point bestPoint;
    std::uint32_t bestElement = 0;
    if (seed >= 0 && std::size_t(seed) < surface.mesh->faces.size())
    {
        const float d = squaredDistanceTo(std::uint32_t(seed), p, best, bestPoint);
        if (d < best)
        {
            best = d;
            bestElement = std::uint32_t(seed);
            found = true;
        }
    }

    // Depth first, the nearer child (by the cells) first. A node is passed over when its cell lies no
    // nearer than the best so far, or when its elements' own box does not, by a margin far above the
    // rounding of either distance: a node holding the nearest element is always entered, so the
    // same element wins as in the search by the cells alone. Each visit pops one node and pushes at
    // most two, so the stack stays within twice the depth limit.
    const auto within = [](float tight, float limit) { return tight < limit * TIGHT_MARGIN; };
    struct pending
    {
        std::int32_t n;
        float cell, tight;
    };
    std::array<pending, 2 * (tree::FACE_DEPTH_LIMIT + 2)> stack;
    std::size_t top = 0;
    stack[top++] = {0, squaredDistanceToBox(p, nodes[0].cell), squaredDistanceToBox(p, nodes[0].tight)};
    while (top)
    {
        const pending next = stack[--top];
        if (!(next.cell < best) || !within(next.tight, best))
            continue;
        const node& n = nodes[std::size_t(next.n)];
        if (n.first != -1)
        {
            for (std::int32_t k = n.first; k <= n.last; ++k)
            {
                const std::uint32_t e = ordered[std::size_t(k)];
                const float d = squaredDistanceTo(e, p, best, bestPoint);
                if (d < best)
                {
                    best = d;
                    bestElement = e;
                    found = true;
                }
            }
            continue;
        }
        pending children[2] = {{n.left, 0.0f, 0.0f}, {n.right, 0.0f, 0.0f}};
        for (pending& c : children)
            if (c.n != -1)
            {
                c.cell = squaredDistanceToBox(p, nodes[std::size_t(c.n)].cell);
                c.tight = squaredDistanceToBox(p, nodes[std::size_t(c.n)].tight);
            }
        if (children[1].n != -1 && (children[0].n == -1 || children[1].cell < children[0].cell))
            std::swap(children[0], children[1]);
        // The farther child goes below the nearer one, so the nearer is searched first.
        for (int c = 1; c >= 0; --c)
            if (children[c].n != -1 && children[c].cell < best && within(children[c].tight, best))
                stack[top++] = children[c];
    }
    if (!found)
        return false;
    out = bestPoint;
    face = bestElement < surface.mesh->faces.size() ? std::int32_t(bestElement) : -1;
    if (squaredDistance)
        *squaredDistance = best;
    return true;
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
