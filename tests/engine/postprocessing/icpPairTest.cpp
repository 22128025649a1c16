#include "engine/postprocessing/align.h"
#include "engine/postprocessing/icpPair.h"
#include "engine/postprocessing/registrationSolvers.h"
#include "engine/postprocessing/triMesh.h"
#include "tests/engine/postprocessing/registrationFixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

using namespace RIR::MESH::POSTPROCESSING;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

namespace
{

// n pairs whose distances are 1, 2, ..., n in a shuffled order.
icpPair pairsAtDistances(int n)
{
    icpPair pair;
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        order[std::size_t(i)] = i + 1;
    std::shuffle(order.begin(), order.end(), std::mt19937(4));
    for (int d : order)
    {
        pair.movingPoints.push_back(P3(0, 0, 0));
        pair.fixedPoints.push_back(P3(float(d), 0, 0));
        pair.movingNormals.push_back(P3(0, 0, 1));
        pair.fixedNormals.push_back(P3(0, 0, 1));
    }
    pair.firstDirectionPairs = n / 2;
    return pair;
}

} // namespace

TEST(IcpPair, RejectionKeepsThePairsUpToThePercentile)
{
    struct
    {
        int pairs;
        int percent;
        std::size_t kept;
        float threshold;
    } cases[] = {{100, 3, 97, 97.0f}, {1000, 3, 970, 970.0f}, {100, 0, 100, 1e33f}, {10, 50, 5, 5.0f}};
    for (const auto& c : cases)
    {
        icpPair pair = pairsAtDistances(c.pairs);
        const int firstDropped = [&] {
            int n = 0;
            for (int i = 0; i < pair.firstDirectionPairs; ++i)
                n += pair.fixedPoints[std::size_t(i)].x > c.threshold;
            return n;
        }();
        const int first = pair.firstDirectionPairs;
        EXPECT_FLOAT_EQ(pair.rejectIcpPairs(c.percent, true), c.threshold) << c.pairs;
        EXPECT_EQ(pair.pairCount(), c.kept) << c.pairs; // the pair at the threshold stays
        EXPECT_EQ(pair.firstDirectionPairs, first - firstDropped);
        for (const P3& p : pair.fixedPoints)
            EXPECT_LE(p.x, c.threshold);
    }
}

TEST(IcpPair, SelectionFindsTheKthSmallest)
{
    std::vector<double> v{5, 1, 4, 1, 3, 9, 2, 6};
    EXPECT_EQ(selectKth(v, 0), 1.0);
    EXPECT_EQ(selectKth(v, 3), 3.0);
    EXPECT_EQ(selectKth(v, 7), 9.0);
}

TEST(IcpPair, NormalBuckets)
{
    struct
    {
        P3 n;
        std::size_t bucket;
    } cases[] = {{P3(0, 0, 1), 42}, {P3(0, 0, -1), 42}, {P3(1, 0, 0), 10}, {P3(0.6f, 0.8f, 0), 27},
                 {P3(0, 0, 0), 42},  {P3(3, 0, 3), 46},  {P3(0, -1, 0), 26}};
    for (const auto& c : cases)
    {
        std::vector<std::vector<int>> buckets;
        bucketNormals({c.n}, buckets);
        ASSERT_EQ(buckets.size(), 48u);
        EXPECT_EQ(buckets[c.bucket].size(), 1u) << c.n.x << " " << c.n.y << " " << c.n.z;
    }
    // Unnormalised normals stay in their axis's buckets.
    std::vector<std::vector<int>> buckets;
    bucketNormals({P3(0.5f, 3.0f, -4.0f)}, buckets);
    EXPECT_EQ(buckets[32 - 4 - 1 + 10].size(), 1u);
}

TEST(IcpPair, CoincidentScansPairWithThemselves)
{
    triMesh mesh = roveze_test::bumpySurface(12, 0.1f);
    align reg;
    reg.init();
    ASSERT_TRUE(reg.addMesh(&mesh, M4()));
    ASSERT_TRUE(reg.addMesh(&mesh, M4()));
    icpPair pair;
    pair.acceptBorder = true;
    pair.initIcpPair(reg.scan(1), reg.scan(0));
    const float e = icpPairAlign(pair, 50, true, 3, 0, 0.15f, false);
    EXPECT_EQ(e, 0.0f);
    EXPECT_LT(roveze_test::matrixDistance(reg.getMeshMatrix(1), M4()), 1e-6f);
    // Whole sweeps: at least the target, less than one more sweep beyond it.
    EXPECT_GE(reg.scan(1)->samples.size(), 50u);
    EXPECT_LT(reg.scan(1)->samples.size(), 50u + 48u);
    EXPECT_EQ(pair.pairCount(), 2 * reg.scan(1)->samples.size());
    EXPECT_EQ(std::size_t(pair.firstDirectionPairs), reg.scan(1)->samples.size());
}

TEST(IcpPair, SpatialQueryOrderFollowsTheMortonCodes)
{
    // The corners of a cube listed from the far corner back: x is the lowest bit of the code, z the highest.
    std::vector<P3> corners;
    for (int c = 7; c >= 0; --c)
        corners.push_back(P3(float(c & 1), float((c >> 1) & 1), float((c >> 2) & 1)));
    corners.push_back(P3(0, 0, 0)); // a tie with the origin listed before it
    std::vector<int> order;
    sampleQueryOrder(corners, order);
    EXPECT_EQ(order, (std::vector<int>{7, 8, 6, 5, 4, 3, 2, 1, 0}));
}

namespace
{

// One direction searched one sample after another, as the pairs must come out.
void pairInSampleOrder(const icpPair& pair, GenericScan* from, const M4& fromMatrix, GenericScan* to,
                       const M4& toMatrix, float radius, std::vector<P3>& fromPoints,
                       std::vector<P3>& toPoints, std::vector<P3>& toNormals)
{
    const M4 toLocal = rigidInverse(toMatrix);
    for (std::size_t i = 0; i < from->samples.size(); ++i)
    {
        const P3 w = transformPoint(from->samples[i], fromMatrix);
        const P3 nw = transformNormal(from->sampleNormals[i], fromMatrix);
        float r = radius;
        P3 found, foundNormal;
        if (!to->closestPoint(transformPoint(w, toLocal), transformNormal(nw, toLocal), found, foundNormal, r,
                              pair.acceptBorder))
            continue;
        fromPoints.push_back(w);
        toPoints.push_back(transformPoint(found, toMatrix));
        toNormals.push_back(transformNormal(foundNormal, toMatrix));
    }
}

} // namespace

TEST(IcpPair, SpatiallyOrderedPairingGivesThePairsOfTheSampleOrder)
{
    triMesh fixedMesh = roveze_test::bumpySurface(40, 0.05f, 0.002f);
    triMesh movingMesh = roveze_test::bumpySurface(40, 0.05f, 0.002f, 11);
    M4 turn;
    turn.setRotateDeg(2.0f, P3(0.2f, 0.3f, 1.0f));
    align reg;
    reg.init();
    ASSERT_TRUE(reg.addMesh(&fixedMesh, M4()));
    ASSERT_TRUE(reg.addMesh(&movingMesh, turn * roveze_test::moveBy(0.04f, -0.02f, 0.01f)));
    registrationGenerator().fixSeed(3u);
    icpPair pair;
    pair.initIcpPair(reg.scan(1), reg.scan(0));
    icpPairAlign(pair, 400, true, 0, 0, 0.2f, false);
    registrationGenerator().fixSeed(std::nullopt);
    ASSERT_GE(reg.scan(1)->samples.size(), 400u);

    std::vector<P3> moving, fixed, fixedNormals, movingBack, fixedBack, movingNormalsBack;
    pairInSampleOrder(pair, pair.movingScan, pair.movingMatrix, pair.fixedScan, pair.fixedMatrix, 0.2f,
                      moving, fixed, fixedNormals);
    pairInSampleOrder(pair, pair.fixedScan, pair.fixedMatrix, pair.movingScan, pair.movingMatrix, 0.2f,
                      fixedBack, movingBack, movingNormalsBack);
    ASSERT_EQ(std::size_t(pair.firstDirectionPairs), moving.size());
    ASSERT_EQ(pair.pairCount(), moving.size() + movingBack.size());
    ASSERT_GT(movingBack.size(), 300u);
    moving.insert(moving.end(), movingBack.begin(), movingBack.end());
    fixed.insert(fixed.end(), fixedBack.begin(), fixedBack.end());
    for (std::size_t i = 0; i < pair.pairCount(); ++i)
    {
        const P3 &a = pair.movingPoints[i], &b = pair.fixedPoints[i];
        EXPECT_TRUE(a.x == moving[i].x && a.y == moving[i].y && a.z == moving[i].z) << i;
        EXPECT_TRUE(b.x == fixed[i].x && b.y == fixed[i].y && b.z == fixed[i].z) << i;
        const P3& n = i < fixedNormals.size() ? pair.fixedNormals[i] : pair.movingNormals[i];
        const P3& m = i < fixedNormals.size() ? fixedNormals[i] : movingNormalsBack[i - fixedNormals.size()];
        EXPECT_TRUE(n.x == m.x && n.y == m.y && n.z == m.z) << i;
    }
}
