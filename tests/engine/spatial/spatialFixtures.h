// Small meshes and brute-force references for the spatial index tests.
#pragma once

#include "engine/spatial/aabbtreeTriMesh.h"

#include <array>
#include <random>
#include <vector>

namespace roveze_test
{

using namespace RIR::MATH;
using namespace RIR::MATH::SPATIAL;

using P3 = point3<float>;

// A triangle soup with the element accessors of the scan mesh.
struct soup
{
    std::vector<P3> positions;
    std::vector<std::array<unsigned, 3>> triangles;

    unsigned vn() const { return unsigned(positions.size()); }
    unsigned fn() const { return unsigned(triangles.size()); }
    const P3& vPos(unsigned v) const { return positions[v]; }
    const P3& vPos(unsigned f, unsigned k) const { return positions[triangles[f][k]]; }
    const unsigned& fV0(unsigned f) const { return triangles[f][0]; }
    const unsigned& fV1(unsigned f) const { return triangles[f][1]; }
    const unsigned& fV2(unsigned f) const { return triangles[f][2]; }

    unsigned addVertex(const P3& p)
    {
        positions.push_back(p);
        return unsigned(positions.size() - 1);
    }
    void addTriangle(const P3& a, const P3& b, const P3& c)
    {
        const unsigned i = addVertex(a), j = addVertex(b), k = addVertex(c);
        triangles.push_back({i, j, k});
    }
};

using vertTree = aabbtreeTriMeshVertWrapOf<float, soup>;
using faceTree = aabbtreeTriMeshFaceWrapOf<float, soup>;
using vertNode = vertTree::node;
using faceNode = faceTree::node;

// A w x h grid of unit squares in the plane z = 0, each cut into two triangles; vertices shared.
inline soup grid(unsigned w, unsigned h, float z = 0.0f)
{
    soup s;
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
            s.addVertex(P3(float(x), float(y), z));
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            const unsigned a = y * (w + 1) + x, b = a + 1, c = a + w + 2, d = a + w + 1;
            s.triangles.push_back({a, b, c});
            s.triangles.push_back({a, c, d});
        }
    return s;
}

// n triangles of random size and place inside the cube [-extent, extent]^3.
inline soup randomSoup(unsigned n, float extent, unsigned seed, float size = 1.0f)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> place(-extent, extent), offset(-size, size);
    soup s;
    for (unsigned i = 0; i < n; ++i)
    {
        const P3 c(place(rng), place(rng), place(rng));
        s.addTriangle(c, c + P3(offset(rng), offset(rng), offset(rng)),
                      c + P3(offset(rng), offset(rng), offset(rng)));
    }
    return s;
}

// Every node of a tree in pre-order.
template <class Node> std::vector<const Node*> allNodes(const Node* root)
{
    std::vector<const Node*> out, stack;
    if (root)
        stack.push_back(root);
    while (!stack.empty())
    {
        const Node* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        if (n->right)
            stack.push_back(n->right);
        if (n->left)
            stack.push_back(n->left);
    }
    return out;
}

template <class Node> void clearVisitMarks(const Node* root)
{
    for (const Node* n : allNodes(root))
        n->visitMark.store(0);
}

template <class Node> unsigned visitedCount(const Node* root)
{
    unsigned k = 0;
    for (const Node* n : allNodes(root))
        k += n->isVisited() ? 1u : 0u;
    return k;
}

// The nodes a marking traversal with this node test visits: those that pass with all their
// ancestors.
template <class Node, class Test> unsigned reachableCount(const Node* root, const Test& test)
{
    unsigned k = 0;
    for (const Node* n : allNodes(root))
    {
        bool passes = true;
        for (const Node* a = n; a && passes; a = a->parent)
            passes = test(a->box);
        k += passes ? 1u : 0u;
    }
    return k;
}

// The elements, in tree order, that an element test accepts: brute force over every leaf.
template <class Tree, class Accept> std::vector<unsigned> treeOrderFilter(const Tree& t, Accept&& accept)
{
    std::vector<unsigned> out;
    for (unsigned e : t.tree.indices)
        if (accept(e))
            out.push_back(e);
    return out;
}

} // namespace roveze_test
