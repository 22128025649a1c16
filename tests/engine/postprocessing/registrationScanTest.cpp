#include "engine/postprocessing/registrationScan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

using namespace RIR::MESH::POSTPROCESSING;
using P3 = RIR::MATH::point3<float>;

namespace
{

struct treeOver
{
    std::vector<P3> positions;
    std::vector<P3> normals;
    std::vector<int> list;
    std::unique_ptr<KDindtree> tree;

    void build()
    {
        list.resize(positions.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i] = int(i);
        tree = std::make_unique<KDindtree>(positions.data(), normals.data(), list.data(), int(list.size()));
    }
    int find(const P3& q, const P3& qn, float radius) const
    {
        int best = -1;
        tree->search(positions.data(), normals.data(), q, qn, best, radius);
        return best;
    }
};

} // namespace

TEST(KDindtree, PairsOnlyNormalsWithin45DegreesAndInsideTheOpenRadius)
{
    treeOver t;
    t.positions = {P3(0.1f, 0, 0), P3(0.2f, 0, 0), P3(0.5f, 0, 0)};
    t.normals = {P3(1, 0, 0), P3(0, 0, 1), P3(0, 0, 1)};
    t.build();
    const P3 up(0, 0, 1);
    EXPECT_EQ(t.find(P3(0, 0, 0), up, 1.0f), 1);        // the nearer point is turned away
    EXPECT_EQ(t.find(P3(0, 0, 0), up, 0.0f), -1);       // radius 0 finds nothing
    EXPECT_EQ(t.find(P3(0.5f, 0.3f, 0), up, 0.3f), -1); // (0.5, 0, 0) lies exactly at the radius
    EXPECT_EQ(t.find(P3(0.5f, 0.3f, 0), up, 0.3001f), 2);
    EXPECT_EQ(t.find(P3(0, 0, 0), P3(0, 0, -1), 1.0f), -1);
}

TEST(KDindtree, LeavesHoldSixteenAndCoincidentPointsKeepOne)
{
    struct
    {
        int count;
        bool identical;
        bool leaf;
        int leafCount;
    } cases[] = {{16, false, true, 16}, {17, false, false, 0}, {1000, true, true, 1}};
    for (const auto& c : cases)
    {
        treeOver t;
        for (int i = 0; i < c.count; ++i)
        {
            t.positions.push_back(c.identical ? P3(1, 2, 3) : P3(float(i), float(i % 3), 0));
            t.normals.push_back(P3(0, 0, 1));
        }
        t.build();
        EXPECT_EQ(t.tree->lower == nullptr, c.leaf) << c.count;
        EXPECT_EQ(t.tree->leafCount, c.leafCount) << c.count;
    }
}

TEST(KDindtree, EveryNormalLiesInsideItsNodesCone)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    treeOver t;
    for (int i = 0; i < 3000; ++i)
    {
        t.positions.push_back(P3(u(random), u(random), u(random)));
        P3 n(u(random), u(random), u(random) + 1.2f); // mostly upwards, some spread
        t.normals.push_back(n.normalize());
    }
    t.build();
    int checked = 0;
    std::function<void(const KDindtree&, std::vector<int>&)> collect = [&](const KDindtree& node,
                                                                           std::vector<int>& out) {
        std::vector<int> below;
        if (!node.lower)
            below = node.indices;
        else
        {
            collect(*node.lower, below);
            collect(*node.upper, below);
        }
        for (int i : below)
        {
            const float dot = std::max(-1.0f, std::min(1.0f, t.normals[std::size_t(i)] * node.coneAxis));
            EXPECT_LE(std::acos(dot), node.coneAngle + 1e-4f);
            ++checked;
        }
        out.insert(out.end(), below.begin(), below.end());
    };
    std::vector<int> all;
    collect(*t.tree, all);
    EXPECT_EQ(all.size(), 3000u);
    EXPECT_GT(checked, 3000);
    // The search agrees with a plain scan over all points.
    for (int k = 0; k < 50; ++k)
    {
        const P3 q(u(random), u(random), u(random));
        const P3 qn = P3(u(random), u(random), 1.0f).normalize();
        int expected = -1;
        float best = 0.3f * 0.3f;
        for (std::size_t i = 0; i < t.positions.size(); ++i)
        {
            const float d2 = (t.positions[i] - q).squaredLength();
            if (d2 < best && double(t.normals[i] * qn) > 0.7071068453016754)
            {
                best = d2;
                expected = int(i);
            }
        }
        EXPECT_EQ(t.find(q, qn, 0.3f), expected);
    }
}

// The flat copy walks as the tree does: the same point and the same shrunk radius for every query, on
// spread points, on clustered ones with coincident points and on a plane's grid, where ties abound.
TEST(KDindtree, TheFlatCopyFindsWhatTheTreeFinds)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int layout = 0; layout < 3; ++layout)
    {
        treeOver t;
        for (int i = 0; i < 4000; ++i)
        {
            const P3 p = layout == 0   ? P3(u(random), u(random), u(random))
                         : layout == 1 ? P3(float(i % 7) * 0.1f, u(random) * 0.05f, float(i % 3) * 0.2f)
                                       : P3(float(i % 64) * 0.03f, float(i / 64) * 0.03f, 0.0f);
            t.positions.push_back(p);
            t.normals.push_back(P3(u(random), u(random), u(random) + 1.0f).normalize());
        }
        t.build();
        EXPECT_FALSE(t.tree->flattened());
        t.tree->flatten(t.positions.data(), t.normals.data());
        ASSERT_TRUE(t.tree->flattened());
        int found = 0;
        for (int k = 0; k < 400; ++k)
        {
            const P3 q(u(random), u(random), u(random) * 0.3f);
            const P3 qn = P3(u(random), u(random), 1.0f).normalize();
            const float radius = k % 4 == 0 ? 10.0f : 0.05f + 0.1f * float(k % 5);
            int treeBest = -1, flatBest = -1;
            float treeRadius = radius, flatRadius = radius;
            t.tree->search(t.positions.data(), t.normals.data(), q, qn, treeBest, treeRadius);
            t.tree->searchFlat(q, qn, flatBest, flatRadius);
            EXPECT_EQ(flatBest, treeBest) << layout << " " << k;
            EXPECT_EQ(flatRadius, treeRadius) << layout << " " << k;
            found += treeBest >= 0;
        }
        EXPECT_GT(found, 100) << layout;
    }
}

TEST(RegistrationScan, BorderVertices)
{
    struct
    {
        std::size_t vertices;
        std::vector<std::int32_t> triangles;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {3, {0, 1, 2}, {1, 1, 1}},
        {4, {0, 2, 1, 0, 1, 3, 1, 2, 3, 2, 0, 3}, {0, 0, 0, 0}},
        {5, {0, 2, 1, 0, 1, 3, 1, 2, 3, 2, 0, 3}, {0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::uint8_t> flags(c.vertices, 0);
        markBorderVertices(flags, c.triangles);
        EXPECT_EQ(flags, c.expected);
    }
}

TEST(RegistrationScan, SubsamplingTakesEveryVertexWhenAskedForMore)
{
    Mesh m;
    for (int i = 0; i < 4; ++i)
    {
        m.positions.push_back(P3(float(i), 0, 0));
        m.normals.push_back(P3(0, 0, 1));
    }
    std::vector<P3> points, normals;
    m.subsample(points, normals, 10);
    ASSERT_EQ(points.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(points[std::size_t(i)].x, float(i));
    registrationGenerator().fixSeed(5u);
    std::vector<P3> again;
    for (int i = 0; i < 100; ++i)
    {
        m.positions.push_back(P3(float(4 + i), 0, 0));
        m.normals.push_back(P3(0, 0, 1));
    }
    m.subsample(points, normals, 30);
    m.subsample(again, normals, 30);
    registrationGenerator().fixSeed(std::nullopt);
    EXPECT_EQ(points.size(), 30u);
    EXPECT_EQ(points, again); // the fixed seed repeats the choice
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end(), [](const P3& a, const P3& b) { return a.x < b.x; }));
}

TEST(RegistrationScan, ClosestPointSkipsBorderVerticesOnlyWhenAsked)
{
    GenericScan scan;
    scan.mesh = std::make_unique<Mesh>();
    // A fan of four triangles round vertex 0 (interior) with the rim 1..4 on the border.
    scan.mesh->positions = {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(-1, 0, 0), P3(0, -1, 0)};
    scan.mesh->normals.assign(5, P3(0, 0, 1));
    scan.mesh->triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    P3 point, normal;
    float r = 2.0f;
    EXPECT_TRUE(scan.closestPoint(P3(0.9f, 0, 0), P3(0, 0, 1), point, normal, r, true));
    EXPECT_EQ(point, P3(1, 0, 0));
    EXPECT_NEAR(r, 0.1f, 1e-6f);
    r = 2.0f;
    EXPECT_FALSE(scan.closestPoint(P3(0.9f, 0, 0), P3(0, 0, 1), point, normal, r, false));
    EXPECT_TRUE(scan.closestPoint(P3(0.1f, 0, 0), P3(0, 0, 1), point, normal, r, false));
    EXPECT_EQ(point, P3(0, 0, 0));
    scan.releaseMesh();
    EXPECT_FALSE(scan.mesh);
    EXPECT_FALSE(scan.kdTree);
}
