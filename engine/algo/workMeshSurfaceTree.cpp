#include "engine/algo/workMeshSurfaceTree.h"

#include "engine/geometry/intersection.h"

#include <array>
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

// The squared distance from p to the box, 0 inside it.
float squaredDistanceToBox(const MATH::point3<float>& p, const MATH::SPATIAL::nodeBox& b)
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
    faces.clear();
    surface.mesh = &mesh;
    surface.looseVertices.clear();
    std::vector<bool> onFace(mesh.vertices.size(), false);
    for (const triangleWorkMesh::face& f : mesh.faces)
        for (int k = 0; k < 3; ++k)
            onFace[std::size_t(f[k])] = true;
    for (std::size_t v = 0; v < onFace.size(); ++v)
        if (!onFace[v])
            surface.looseVertices.push_back(std::int32_t(v));
    if (surface.count() == 0 || !faces.build(surface, 0, surface.count(), LEAF_FACES))
    {
        faces.clear();
        return false;
    }
    return true;
}

float workMeshSurfaceTree::squaredDistanceTo(unsigned e, const point& p, float best, point& nearest) const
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
    float d = 0.0f;
    point c;
    MATH::intersection<float>::triangle3Point3Distance(mesh.vertices[std::size_t(f[0])],
                                                        mesh.vertices[std::size_t(f[1])],
                                                        mesh.vertices[std::size_t(f[2])], p, d, c);
    d *= d;
    if (d < best)
        nearest = c;
    return d;
}

bool workMeshSurfaceTree::closestPoint(const point& p, float maxSquaredDistance, point& out,
                                       std::int32_t& face) const
{
    const tree::node* root = faces.root;
    if (!root)
        return false;
    float best = maxSquaredDistance;
    if (!(best > 0.0f))
        best = root->box.squaredDiagonal() * 0.25f;

    // Depth first, the nearer child first; a node whose box lies no nearer than the best so far is
    // passed over. Each visit pops one node and pushes at most two, so the stack stays within twice
    // the depth limit.
    struct pending
    {
        const tree::node* n;
        float squaredDistance;
    };
    std::array<pending, 2 * (tree::FACE_DEPTH_LIMIT + 2)> stack;
    std::size_t top = 0;
    stack[top++] = {root, squaredDistanceToBox(p, root->box)};
    bool found = false;
    point bestPoint;
    unsigned bestElement = 0;
    while (top)
    {
        const pending next = stack[--top];
        if (!(next.squaredDistance < best))
            continue;
        const tree::node* n = next.n;
        if (n->hasRange())
        {
            for (std::int32_t k = n->first; k <= n->last; ++k)
            {
                const unsigned e = faces.indices[std::size_t(k)];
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
        pending children[2] = {{n->left, 0.0f}, {n->right, 0.0f}};
        for (pending& c : children)
            if (c.n)
                c.squaredDistance = squaredDistanceToBox(p, c.n->box);
        if (children[1].n && (!children[0].n || children[1].squaredDistance < children[0].squaredDistance))
            std::swap(children[0], children[1]);
        // The farther child goes below the nearer one, so the nearer is searched first.
        for (int c = 1; c >= 0; --c)
            if (children[c].n && children[c].squaredDistance < best)
                stack[top++] = children[c];
    }
    if (!found)
        return false;
    out = bestPoint;
    face = bestElement < surface.mesh->faces.size() ? std::int32_t(bestElement) : -1;
    return true;
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
