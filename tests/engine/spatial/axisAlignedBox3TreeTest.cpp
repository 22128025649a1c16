#include "engine/spatial/axisAlignedBox3Tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace RIR::MATH;
using namespace RIR::MATH::SPATIAL;

namespace
{

using P3 = point3<float>;
using box = axisAlignedBox3<float>;
using tree = axisAlignedBox3Tree<float>;

std::vector<const tree::node*> leaves(const tree& t)
{
    std::vector<const tree::node*> out, stack;
    if (t.root)
        stack.push_back(t.root);
    while (!stack.empty())
    {
        const tree::node* n = stack.back();
        stack.pop_back();
        if (n->isLeaf())
            out.push_back(n);
        for (const tree::node* c : {n->right, n->left})
            if (c)
                stack.push_back(c);
    }
    return out;
}

double volume(const box& b)
{
    return double(b.max.x - b.min.x) * double(b.max.y - b.min.y) * double(b.max.z - b.min.z);
}

} // namespace

TEST(axisAlignedBox3Tree, halvingPicksTheLongestAxis)
{
    struct Case
    {
        box in;
        int axis;
    } cases[] = {
        {box(P3(0, 0, 0), P3(1, 1, 1)), 0}, // all equal: x
        {box(P3(0, 0, 0), P3(1, 2, 2)), 1}, // y and z tie: y
        {box(P3(0, 0, 0), P3(1, 1, 3)), 2},   {box(P3(0, 0, 0), P3(2, 2, 1)), 0},
        {box(P3(-4, 0, 0), P3(-2, 3, 1)), 1},
    };
    for (const auto& k : cases)
    {
        box lo, hi;
        lo.type = hi.type = 42;
        tree::subdivision(k.in, lo, hi);
        const float m = (k.in.min[k.axis] + k.in.max[k.axis]) * 0.5f;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(lo.min[i], k.in.min[i]);
            EXPECT_EQ(hi.max[i], k.in.max[i]);
            EXPECT_EQ(lo.max[i], i == k.axis ? m : k.in.max[i]) << k.axis;
            EXPECT_EQ(hi.min[i], i == k.axis ? m : k.in.min[i]) << k.axis;
        }
        EXPECT_EQ(lo.type, 42) << "only the corners are written";
    }
}

TEST(axisAlignedBox3Tree, depthFormTilesTheBox)
{
    const box b(P3(-1, 0, 2), P3(3, 1, 4));
    tree t;
    ASSERT_TRUE(t.set(b, 3u));
    const auto ls = leaves(t);
    ASSERT_EQ(ls.size(), 8u);
    double sum = 0;
    for (const tree::node* l : ls)
    {
        sum += volume(*l);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE(l->min[i], b.min[i]);
            EXPECT_LE(l->max[i], b.max[i]);
        }
    }
    EXPECT_DOUBLE_EQ(sum, volume(b));
    ASSERT_TRUE(t.set(b, 0u));
    EXPECT_TRUE(t.root->isLeaf());
    EXPECT_EQ(t.root->min, b.min);
    EXPECT_EQ(t.root->type, 1);
}

TEST(axisAlignedBox3Tree, sizeFormStopsAtTheMinimumDiagonal)
{
    tree t;
    ASSERT_TRUE(t.set(box(P3(0, 0, 0), P3(1, 1, 1)), 1.0f));
    const auto ls = leaves(t);
    // sqrt 3 -> halves of diagonal 1.5, then 1.22, then 0.87.
    EXPECT_EQ(ls.size(), 8u);
    for (const tree::node* l : ls)
        EXPECT_LE((l->max - l->min).length(), 1.0f);
    ASSERT_TRUE(t.set(box(P3(0, 0, 0), P3(1, 1, 1)), 2.0f));
    EXPECT_TRUE(t.root->isLeaf());
}

TEST(axisAlignedBox3Tree, badRequestsKeepThePreviousTree)
{
    tree t;
    ASSERT_TRUE(t.set(box(P3(0, 0, 0), P3(1, 1, 1)), 2u));
    const tree::node* before = t.root;
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    box empty;
    EXPECT_FALSE(t.set(empty, 0.5f));
    EXPECT_FALSE(t.set(empty, 1u));
    for (float s : {0.0f, -1.0f, nan, inf})
        EXPECT_FALSE(t.set(box(P3(0, 0, 0), P3(1, 1, 1)), s)) << s;
    EXPECT_FALSE(t.set(box(P3(0, 0, 0), P3(inf, 1, 1)), 0.5f));
    EXPECT_FALSE(t.set(box(P3(0, 0, 0), P3(1, 1, 1)), tree::MAX_DEPTH + 1));
    // More than 2^20 leaves would be needed.
    EXPECT_FALSE(t.set(box(P3(-3e38f, -3e38f, -3e38f), P3(3e38f, 3e38f, 3e38f)), 1.0f));
    EXPECT_FALSE(t.set(box(P3(0, 0, 0), P3(1, 1, 1)), 1e-9f));
    EXPECT_EQ(t.root, before);
    EXPECT_EQ(leaves(t).size(), 4u);
    // A huge box splits fine to a coarse size.
    EXPECT_TRUE(t.set(box(P3(-3e38f, -3e38f, -3e38f), P3(3e38f, 3e38f, 3e38f)), 3e38f));
    t.destroy();
    EXPECT_EQ(t.root, nullptr);
}

TEST(axisAlignedBox3Tree, rayFindsTheFirstLeafInFront)
{
    tree t;
    ASSERT_TRUE(t.set(box(P3(0, 0, 0), P3(4, 1, 1)), 2u)); // leaves [0,1], [1,2], [2,3], [3,4] on x
    float d = 0;
    const tree::node* hit = t.ray3Intersect(ray3<float>(P3(-2, 0.5f, 0.5f), P3(2, 0, 0)), 100.0f, d);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->min.x, 0.0f);
    EXPECT_FLOAT_EQ(d, 1.0f); // entry at x = 0: parameter 1 for a direction of length 2
    // From inside the third leaf: that leaf, at parameter 0.
    hit = t.ray3Intersect(ray3<float>(P3(2.5f, 0.5f, 0.5f), P3(1, 0, 0)), 100.0f, d);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->min.x, 2.0f);
    EXPECT_EQ(d, 0.0f);
    // Pointing away: boxes behind the origin are not hit.
    EXPECT_EQ(t.ray3Intersect(ray3<float>(P3(5, 0.5f, 0.5f), P3(1, 0, 0)), 100.0f, d), nullptr);
    EXPECT_EQ(d, 100.0f);
    // Beyond the maximum distance.
    EXPECT_EQ(t.ray3Intersect(ray3<float>(P3(-2, 0.5f, 0.5f), P3(1, 0, 0)), 2.0f, d), nullptr);
    EXPECT_EQ(t.ray3Intersect(ray3<float>(P3(-2, 5, 0.5f), P3(1, 0, 0)), 100.0f, d), nullptr);
    tree empty;
    EXPECT_EQ(empty.ray3Intersect(ray3<float>(P3(0, 0, 0), P3(1, 0, 0)), 100.0f, d), nullptr);
}

TEST(axisAlignedBox3Tree, doubleTreesSplitToo)
{
    axisAlignedBox3Tree<double> t;
    ASSERT_TRUE(t.set(axisAlignedBox3<double>(point3<double>(0, 0, 0), point3<double>(1, 1, 1)), 0.5));
    EXPECT_FALSE(t.root->isLeaf());
}
