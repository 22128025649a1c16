#include "spatialFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

using namespace RIR::MATH;
using namespace RIR::MATH::SPATIAL;
using namespace roveze_test;

namespace
{

soup points(const std::vector<P3>& ps)
{
    soup s;
    s.positions = ps;
    return s;
}

bool boxHoldsBox(const nodeBox& outer, const axisAlignedBox3<float>& inner)
{
    for (int i = 0; i < 3; ++i)
        if (inner.min[i] < outer.min[i] || inner.max[i] > outer.max[i])
            return false;
    return true;
}

// The structural rules every built tree keeps; returns the leaves in pre-order.
template <class Tree> std::vector<const typename Tree::node*> checkStructure(const Tree& t, unsigned count)
{
    using Node = typename Tree::node;
    std::vector<const Node*> leaves;
    std::vector<unsigned> seen(count, 0);
    std::int32_t next = 0;
    for (const Node* n : allNodes(t.tree.root))
    {
        if (n->parent)
        {
            EXPECT_EQ(n->depth, n->parent->depth + 1);
            EXPECT_TRUE(n->parent->left == n || n->parent->right == n);
        }
        else
            EXPECT_EQ(n->depth, 0);
        if (!n->isLeaf())
        {
            EXPECT_EQ(n->first, -1);
            EXPECT_EQ(n->last, -1);
            EXPECT_EQ(n->leafId, Node::NO_LEAF);
            continue;
        }
        // Leaves come in pre-order with consecutive ranges and ids.
        EXPECT_EQ(n->first, next);
        EXPECT_GE(n->last, n->first);
        EXPECT_EQ(n->leafId, leaves.size());
        next = n->last + 1;
        for (std::int32_t k = n->first; k <= n->last; ++k)
            ++seen[t.tree.indices[k]];
        leaves.push_back(n);
    }
    EXPECT_EQ(next, std::int32_t(count));
    EXPECT_EQ(t.tree.indices.size(), count);
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](unsigned k) { return k == 1; }));
    return leaves;
}

std::vector<std::pair<std::int32_t, std::int32_t>> ranges(const std::vector<const faceNode*>& leaves)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (const faceNode* l : leaves)
        out.push_back({l->first, l->last});
    return out;
}

} // namespace

TEST(bbtree, faceTreesHoldTheirFacesAndStopAtTheLeafSize)
{
    for (unsigned leafSize : {1u, 7u, 40u})
    {
        soup s = randomSoup(3000, 50.0f, 11u + leafSize);
        faceTree t(&s);
        ASSERT_TRUE(t.constructUsingBBox(leafSize));
        const auto leaves = checkStructure(t, s.fn());
        for (const faceNode* l : leaves)
        {
            EXPECT_LE(l->rangeSize(), leafSize);
            // Every box, up to the root, holds the boxes of the faces below it.
            for (std::int32_t k = l->first; k <= l->last; ++k)
            {
                axisAlignedBox3<float> b;
                t.faceWrap.getBBox(t.tree.indices[k], b);
                for (const faceNode* n = l; n; n = n->parent)
                    EXPECT_TRUE(boxHoldsBox(n->box, b));
            }
        }
        std::vector<unsigned> ids;
        EXPECT_EQ(t.getLeaves(ids), leaves.size());
        for (unsigned i = 0; i < ids.size(); ++i)
            EXPECT_EQ(ids[i], i);
    }
}

TEST(bbtree, vertexTreesSplitBoxesInHalves)
{
    soup s = randomSoup(2000, 10.0f, 5u);
    vertTree t(&s);
    ASSERT_TRUE(t.construct(40));
    const auto leaves = checkStructure(t, s.vn());
    for (const vertNode* l : leaves)
        EXPECT_TRUE(l->rangeSize() <= 40 || l->box.squaredDiagonal() < 1e-5f);
    // Each child is its parent's box with one side moved to the midpoint.
    for (const vertNode* n : allNodes(t.tree.root))
        for (const vertNode* c : {n->left, n->right})
        {
            if (!c)
                continue;
            int changed = 0;
            for (int i = 0; i < 3; ++i)
                changed += (c->box.min[i] != n->box.min[i]) + (c->box.max[i] != n->box.max[i]);
            EXPECT_EQ(changed, 1);
        }
    // The root box is the box of the positions, not enlarged.
    axisAlignedBox3<float> all;
    for (const P3& p : s.positions)
        all.add(p);
    EXPECT_EQ(t.tree.root->box.min, all.min);
    EXPECT_EQ(t.tree.root->box.max, all.max);
}

TEST(bbtree, faceRootIsEnlargedByAMillionth)
{
    soup s;
    s.addTriangle(P3(0, 0, 0), P3(2, 0, 0), P3(0, 2, 0));
    faceTree t(&s);
    ASSERT_TRUE(t.constructUsingBBox(40));
    // One leaf: the barycentre box grown by 1e-6, then by the face's own box.
    EXPECT_EQ(t.tree.root->box.min, P3(0, 0, -1e-6f));
    EXPECT_EQ(t.tree.root->box.max, P3(2, 2, 1e-6f));
}

TEST(bbtree, leafSizeZeroBuildsFaceTreesLikeLeafSizeOne)
{
    soup s = randomSoup(500, 20.0f, 3u);
    faceTree a(&s), b(&s);
    ASSERT_TRUE(a.constructUsingBBox(0));
    ASSERT_TRUE(b.constructUsingBBox(1));
    EXPECT_EQ(ranges(checkStructure(a, s.fn())), ranges(checkStructure(b, s.fn())));
    EXPECT_EQ(a.tree.indices, b.tree.indices);
}

TEST(bbtree, facesWithOneBarycentreStopAtDepth64)
{
    soup s;
    for (int i = 0; i < 100; ++i)
        s.addTriangle(P3(-1, -1, 0), P3(1, -1, 0), P3(0, 2, 0)); // barycentre (0, 0, 0)
    faceTree t(&s);
    ASSERT_TRUE(t.constructUsingBBox(4));
    const auto leaves = checkStructure(t, s.fn());
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0]->depth, 64);
    EXPECT_EQ(leaves[0]->rangeSize(), 100u);
}

TEST(bbtree, coincidentVerticesStopOnTheShortDiagonal)
{
    std::vector<P3> ps(50, P3(1, 1, 1));
    ps.push_back(P3(2, 1, 1));
    soup s = points(ps);
    for (unsigned leafSize : {0u, 10u})
    {
        vertTree t(&s);
        ASSERT_TRUE(t.construct(leafSize));
        const auto leaves = checkStructure(t, s.vn());
        ASSERT_EQ(leaves.size(), 2u);
        EXPECT_EQ(leaves[0]->rangeSize(), 50u);
        // Halving [1, 2] until the extent squared drops below 1e-5: 2^-9 is the first.
        EXPECT_EQ(leaves[0]->depth, 9);
        EXPECT_LT(leaves[0]->box.squaredDiagonal(), 1e-5f);
    }
}

TEST(bbtree, leafSizeZeroSplitsVertexTreesDownToTheDiagonal)
{
    soup s = points({P3(0, 0, 0), P3(1, 0, 0), P3(0.5f, 0.25f, 0)});
    vertTree t(&s);
    ASSERT_TRUE(t.construct(0));
    for (const vertNode* l : checkStructure(t, s.vn()))
        EXPECT_LT(l->box.squaredDiagonal(), 1e-5f);
}

TEST(bbtree, anElementOnTheSplitValueGoesLeft)
{
    soup s = points({P3(2, 0, 0), P3(1, 0, 0), P3(0, 0, 0)});
    vertTree t(&s);
    ASSERT_TRUE(t.construct(2));
    const vertNode* r = t.tree.root;
    ASSERT_TRUE(r->left && r->right);
    EXPECT_EQ(r->left->box.max.x, 1.0f);
    EXPECT_EQ(r->right->box.min.x, 1.0f);
    std::vector<unsigned> left;
    t.getLeafElements(r->left->leafId, left);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<unsigned>{1, 2}));
}

TEST(bbtree, aOneSidedSplitKeepsOneChildWithHalfTheBox)
{
    soup s = points({P3(0, 0, 0), P3(0.1f, 0, 0), P3(0.2f, 0, 0), P3(4, 0, 0)});
    vertTree t(&s);
    ASSERT_TRUE(t.construct(1));
    const vertNode* n = t.tree.root->left; // box [0, 2] on x, all three points below 1
    ASSERT_TRUE(n);
    EXPECT_EQ(n->right, nullptr);
    ASSERT_TRUE(n->left);
    EXPECT_EQ(n->left->box.min.x, 0.0f);
    EXPECT_EQ(n->left->box.max.x, 1.0f);
    checkStructure(t, s.vn());
}

TEST(bbtree, zeroElementsGiveOneEmptyRootLeaf)
{
    soup s;
    vertTree v(&s);
    faceTree f(&s);
    ASSERT_TRUE(v.construct(40));
    ASSERT_TRUE(f.constructUsingBBox(40));
    for (const auto* root : {v.tree.root})
    {
        ASSERT_TRUE(root);
        EXPECT_EQ(root->first, 0);
        EXPECT_EQ(root->last, -1);
        EXPECT_TRUE(root->isLeaf());
    }
    std::vector<unsigned> ids;
    EXPECT_EQ(f.getLeaves(ids), 1u);
    EXPECT_EQ(ids, std::vector<unsigned>{0});
    EXPECT_EQ(f.getNumLeafElements(0), 0u);
    std::vector<unsigned> none;
    EXPECT_EQ(f.getLeafElements(0, none), 0u);
    EXPECT_TRUE(none.empty());
    float unused = 0;
    EXPECT_EQ(f.getLeavesIntersectedFromRay(ray3<float>(P3(0, 0, 0), P3(0, 0, 1)), unused, ids), 0u);
    EXPECT_EQ(f.getNumLeavesInSphere(0, 0, 0, 1e30f), 0u);
}

TEST(bbtree, nonFinitePositionsAreRefusedAndTheOldTreeStays)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    for (P3 bad : {P3(nan, 0, 0), P3(0, inf, 0), P3(0, 0, -inf)})
    {
        soup s = randomSoup(200, 5.0f, 9u);
        faceTree f(&s);
        vertTree v(&s);
        ASSERT_TRUE(f.constructUsingBBox(8));
        ASSERT_TRUE(v.construct(8));
        const auto* oldFaceRoot = f.tree.root;
        const auto oldIndices = v.tree.indices;
        s.positions[17] = bad;
        EXPECT_FALSE(f.constructUsingBBox(8));
        EXPECT_FALSE(v.construct(8));
        EXPECT_EQ(f.tree.root, oldFaceRoot);
        EXPECT_EQ(v.tree.indices, oldIndices);
        faceTree fresh(&s);
        EXPECT_FALSE(fresh.constructUsingBBox(8));
        EXPECT_EQ(fresh.tree.root, nullptr);
    }
}

TEST(bbtree, farApartAndCoincidentVerticesEndWithinTheDepthLimit)
{
    const float big = 3e38f;
    struct Case
    {
        const char* name;
        std::vector<P3> ps;
        unsigned clusterDepth;
    } cases[] = {
        // The extents overflow to infinity; the cluster sits where a float cannot be halved.
        {"overflowing extents", {P3(big, big, big), P3(-big, -big, -big)}, 0},
        // Halving from 3e38 down to the cluster would take more than 128 levels.
        {"deep cluster", {P3(0, 0, 0), P3(big, 0, 0)}, 128},
        // Near 1e6 a box of one float step cannot be halved but is above the diagonal stop.
        {"coarse floats", {P3(1e6f, 0, 0), P3(1e6f + 0.0625f, 0, 0)}, 1},
    };
    for (auto& k : cases)
    {
        std::vector<P3> ps(60, k.ps[0]);
        ps.push_back(k.ps[1]);
        soup s = points(ps);
        vertTree t(&s);
        ASSERT_TRUE(t.construct(1)) << k.name;
        const auto leaves = checkStructure(t, s.vn());
        unsigned biggest = 0;
        for (const vertNode* n : allNodes(t.tree.root))
            EXPECT_LE(n->depth, 128u) << k.name;
        for (const vertNode* l : leaves)
            if (l->rangeSize() > biggest)
            {
                biggest = l->rangeSize();
                if (k.clusterDepth)
                {
                    EXPECT_EQ(l->depth, k.clusterDepth) << k.name;
                }
            }
        EXPECT_EQ(biggest, 60u) << k.name;
    }
}

TEST(bbtree, aMillionFacesBuildAndDeleteWithoutRecursion)
{
    soup s = grid(1000, 500);
    ASSERT_EQ(s.fn(), 1000000u);
    faceTree t(&s);
    ASSERT_TRUE(t.constructUsingBBox(40));
    std::vector<unsigned> ids;
    EXPECT_GE(t.getLeaves(ids), 1000000u / 40u);
    unsigned total = 0;
    for (unsigned id : ids)
        total += t.getNumLeafElements(id);
    EXPECT_EQ(total, 1000000u);
    t.tree.clear();
    EXPECT_EQ(t.tree.root, nullptr);
    EXPECT_EQ(t.getLeaves(ids), 0u);
}

TEST(bbtree, leafAccessorsAppendAndRefuseUnknownIds)
{
    soup s = randomSoup(300, 5.0f, 4u);
    faceTree t(&s);
    ASSERT_TRUE(t.constructUsingBBox(16));
    std::vector<unsigned> ids{99999};
    const unsigned n = t.getLeaves(ids);
    ASSERT_EQ(ids.size(), n + 1);
    EXPECT_EQ(ids[0], 99999u);
    const unsigned id = ids[1];
    std::vector<unsigned> elems{7};
    EXPECT_EQ(t.getLeafElements(id, elems), t.getNumLeafElements(id));
    EXPECT_EQ(elems[0], 7u);
    for (unsigned k = 0; k < t.getNumLeafElements(id); ++k)
        EXPECT_EQ(t.getLeafElement(id, k), elems[k + 1]);
    axisAlignedBox3<float> b;
    EXPECT_EQ(t.getLeafBBox(id, b), 1u);
    EXPECT_EQ(b.min, t.tree.leaf(id)->box.min);
    EXPECT_EQ(b.max, t.tree.leaf(id)->box.max);

    // Unknown ids and positions are refused without touching the outputs.
    const axisAlignedBox3<float> before = b;
    EXPECT_EQ(t.getLeafBBox(n, b), 0u);
    EXPECT_EQ(b, before);
    EXPECT_EQ(t.getNumLeafElements(n), 0u);
    EXPECT_EQ(t.getLeafElement(id, t.getNumLeafElements(id)), 0xFFFFFFFFu);
    EXPECT_EQ(t.getLeafElements(n, elems), 0u);
    EXPECT_EQ(t.getNumLeaves(), 0u);
    EXPECT_EQ(t.getNumElements(), 0u);
}

TEST(bbtree, refitRecomputesTheMovedLeafAndItsAncestors)
{
    soup s = randomSoup(400, 10.0f, 21u);
    vertTree t(&s);
    ASSERT_TRUE(t.construct(40));
    std::vector<unsigned> ids;
    t.getLeaves(ids);
    ASSERT_GT(ids.size(), 4u);
    const vertNode* moved = t.tree.leaf(ids[2]);
    std::vector<unsigned> list;
    t.getLeafElements(ids[2], list);
    const auto before = allNodes(t.tree.root);
    std::vector<nodeBox> oldBoxes;
    for (const vertNode* n : before)
        oldBoxes.push_back(n->box);

    axisAlignedBox3<float> expected;
    for (unsigned i = 0; i < list.size(); ++i)
    {
        s.positions[list[i]] = P3(100.0f + float(i), -50.0f, 7.0f * float(i));
        expected.add(s.positions[list[i]]);
    }
    t.tree.refitElements(list);

    EXPECT_EQ(moved->box.min, expected.min);
    EXPECT_EQ(moved->box.max, expected.max);
    const auto after = allNodes(t.tree.root);
    ASSERT_EQ(after, before); // same nodes, same order
    std::vector<unsigned> idsAfter;
    t.getLeaves(idsAfter);
    EXPECT_EQ(idsAfter, ids);
    for (unsigned i = 0; i < after.size(); ++i)
    {
        const vertNode* n = after[i];
        bool onPath = false;
        for (const vertNode* a = moved; a; a = a->parent)
            onPath = onPath || a == n;
        EXPECT_EQ(n->refitMark, 0);
        if (!onPath)
        {
            EXPECT_EQ(n->box.min, oldBoxes[i].min);
            EXPECT_EQ(n->box.max, oldBoxes[i].max);
        }
        else if (!n->isLeaf())
        {
            nodeBox u;
            for (const vertNode* c : {n->left, n->right})
                if (c)
                    u.add(c->box);
            EXPECT_EQ(n->box.min, u.min);
            EXPECT_EQ(n->box.max, u.max);
        }
    }
}

TEST(bbtree, refitIgnoresUnknownElements)
{
    soup s = randomSoup(100, 10.0f, 2u);
    vertTree t(&s);
    ASSERT_TRUE(t.construct(10));
    std::vector<nodeBox> old;
    for (const vertNode* n : allNodes(t.tree.root))
        old.push_back(n->box);
    t.tree.refitElements({s.vn(), s.vn() + 5, 0xFFFFFFFFu});
    unsigned i = 0;
    for (const vertNode* n : allNodes(t.tree.root))
    {
        EXPECT_EQ(n->box.min, old[i].min);
        EXPECT_EQ(n->box.max, old[i++].max);
    }
    vertTree empty(&s);
    empty.tree.refitElements({0, 1}); // no tree: nothing happens
    EXPECT_EQ(empty.tree.root, nullptr);
}
