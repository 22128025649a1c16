#include "engine/algo/KDtree.h"

#include "engine/algo/triangleWorkMesh.h"

#include <algorithm>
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

constexpr std::int32_t leafSize = 7;
constexpr std::uint32_t depthLimit = 64;

float squaredDistance(const float* a, const float* b)
{
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

struct KDtree::search
{
    const float* p;
    const float* best = nullptr;
    float bestSquared;
    float bestDistance;
    const CompatFunc* accept;
};

KDtree::KDtree(const triangleWorkMesh& mesh)
{
    if (!mesh.vertices.empty())
        build(&mesh.vertices[0].x, std::int32_t(mesh.vertices.size()));
}

void KDtree::build(const float* points, std::int32_t n)
{
    clear();
    if (!points || n <= 0)
        return;
    std::vector<const float*> list(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
        list[std::size_t(i)] = points + 3 * i;
    top = buildNode(list.data(), list.data() + list.size(), 0);
}

void KDtree::clear()
{
    freeNode(top);
    top = nullptr;
}

void KDtree::freeNode(node* n)
{
    // Iterative, so that a deep chain cannot exhaust the stack.
    std::vector<node*> pending;
    if (n)
        pending.push_back(n);
    while (!pending.empty())
    {
        node* current = pending.back();
        pending.pop_back();
        if (current->child1)
            pending.push_back(current->child1);
        if (current->child2)
            pending.push_back(current->child2);
        delete current;
    }
}

KDtree::node* KDtree::buildNode(const float** first, const float** last, std::uint32_t depth)
{
    node* n = new node;
    n->depth = depth;
    const std::int32_t count = std::int32_t(last - first);
    if (count <= leafSize || depth >= depthLimit)
    {
        n->pointCount = count;
        n->points.reserve(std::max<std::size_t>(std::size_t(leafSize), std::size_t(count)));
        n->points.assign(first, last);
        return n;
    }
    float lo[3] = {(*first)[0], (*first)[1], (*first)[2]}, hi[3] = {lo[0], lo[1], lo[2]};
    for (const float** q = first; q != last; ++q)
        for (int a = 0; a < 3; ++a)
        {
            lo[a] = std::min(lo[a], (*q)[a]);
            hi[a] = std::max(hi[a], (*q)[a]);
        }
    const float dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
    for (int a = 0; a < 3; ++a)
        n->centre[a] = 0.5f * (lo[a] + hi[a]);
    n->radius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
    n->splitAxis = dy < dx ? (dx > dz ? 0 : 2) : (dy > dz ? 1 : 2);
    const int axis = n->splitAxis;
    const float v = n->centre[axis];
    const float** i = first;
    const float** j = last - 1;
    while (true)
    {
        while (i <= j && (*i)[axis] < v)
            ++i;
        while (j >= i && (*j)[axis] >= v)
            --j;
        if (j < i)
            break;
        std::swap(*i, *j);
        ++i;
        --j;
    }
    n->child1 = buildNode(first, i, depth + 1);
    n->child2 = buildNode(i, last, depth + 1);
    return n;
}

const float* KDtree::closest_to_pt(const float* p, float maxSquaredDistance, const CompatFunc* accept) const
{
    if (!top || !p)
        return nullptr;
    if (maxSquaredDistance <= 0.0f)
    {
        // A leaf root has no box radius: any limit that admits every point serves.
        maxSquaredDistance = top->child1 ? top->radius * top->radius : HUGE_VALF;
    }
    search s{p, nullptr, maxSquaredDistance, std::sqrt(maxSquaredDistance), accept};
    searchNode(top, s);
    return s.best;
}

void KDtree::searchNode(const node* n, search& s)
{
    if (!n->child1)
    {
        for (const float* q : n->points)
        {
            const float d2 = squaredDistance(q, s.p);
            if (d2 < s.bestSquared && (!s.accept || (*s.accept)(q)))
            {
                s.best = q;
                s.bestSquared = d2;
                s.bestDistance = std::sqrt(d2);
            }
        }
        return;
    }
    const float reach = n->radius + s.bestDistance;
    if (squaredDistance(n->centre, s.p) >= reach * reach)
        return;
    const float delta = n->centre[n->splitAxis] - s.p[n->splitAxis];
    if (delta >= 0.0f)
    {
        searchNode(n->child1, s);
        if (s.bestDistance > delta)
            searchNode(n->child2, s);
    }
    else
    {
        searchNode(n->child2, s);
        if (s.bestDistance > -delta)
            searchNode(n->child1, s);
    }
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
