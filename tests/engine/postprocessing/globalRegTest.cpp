#include "engine/postprocessing/globalReg.h"
#include "engine/postprocessing/registrationSolvers.h"
#include "tests/engine/postprocessing/registrationFixtures.h"

#include <gtest/gtest.h>

#include <random>

using namespace RIR::MESH::POSTPROCESSING;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

namespace
{

std::vector<P3> cloud(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<P3> points;
    for (std::size_t i = 0; i < n; ++i)
        points.push_back(P3(u(random), u(random), u(random)));
    return points;
}

std::vector<P3> through(const std::vector<P3>& points, const M4& m)
{
    std::vector<P3> out;
    for (const P3& p : points)
        out.push_back(p * m);
    return out;
}

struct scans
{
    std::vector<std::unique_ptr<GenericScan>> list;
    explicit scans(unsigned n)
    {
        for (unsigned i = 0; i < n; ++i)
        {
            list.push_back(std::make_unique<GenericScan>());
            list.back()->index = i;
        }
    }
    GenericScan* operator[](unsigned i) const { return list[i].get(); }
};

// Stores the pair result "a lies at relative in b's frame" over a cloud in a's frame.
void store(GlobalReg& g, GenericScan* a, GenericScan* b, const M4& relative, unsigned seed = 1)
{
    const std::vector<P3> points = cloud(60, seed);
    const std::vector<P3> normals(points.size(), P3(0, 0, 1));
    g.addPair(a, b, points, normals, through(points, relative), normals, relative, 0);
}

M4 turnAndMove(float angle, float x, float y, float z)
{
    M4 r;
    r.setRotateRad(angle, P3(0.2f, 1.0f, 0.4f));
    return r * roveze_test::moveBy(x, y, z);
}

float worstEntryError(GlobalReg& g)
{
    float worst = 0.0f;
    for (auto& listed : g.pairsByScan)
        worst = std::max(worst, GlobalReg::evaluatePairError(*listed.second));
    return worst;
}

} // namespace

TEST(GlobalReg, AddingAPairAgainKeepsTheNewerEntry)
{
    scans s(2);
    GlobalReg g;
    store(g, s[0], s[1], roveze_test::moveBy(1, 0, 0));
    store(g, s[1], s[0], roveze_test::moveBy(2, 0, 0));
    ASSERT_EQ(g.pairsByScan.size(), 2u);
    EXPECT_EQ(g.pairsByScan.begin()->second->relativeMatrix, roveze_test::moveBy(2, 0, 0));
    EXPECT_EQ(g.scansWithPairs.size(), 2u);
    g.removePair(s[0], s[1]);
    EXPECT_TRUE(g.pairsByScan.empty());
    EXPECT_TRUE(g.scansWithPairs.empty());
    EXPECT_TRUE(g.pendingScans.empty());
}

TEST(GlobalReg, ThinningKeepsOrderAndPairing)
{
    scans s(2);
    GlobalReg g;
    std::vector<P3> a, b;
    for (int i = 0; i < 1000; ++i)
    {
        a.push_back(P3(float(i), 0, 0));
        b.push_back(P3(float(i), 1, 0));
    }
    g.addPair(s[0], s[1], a, a, b, b, M4(), 256);
    const GlobalReg::mapEntry& e = *g.pairsByScan.begin()->second;
    ASSERT_EQ(e.pointsA.size(), 256u);
    ASSERT_EQ(e.pointsB.size(), 256u);
    for (std::size_t k = 0; k < 256; ++k)
    {
        EXPECT_EQ(e.pointsA[k].x, e.pointsB[k].x);
        if (k > 0)
        {
            EXPECT_LT(e.pointsA[k - 1].x, e.pointsA[k].x);
        }
    }
    EXPECT_FLOAT_EQ(e.pointError, 1.0f); // the fit over all given pairs
}

TEST(GlobalReg, ErrorFigures)
{
    scans s(3);
    const M4 poseA = turnAndMove(0.3f, 1, 2, 3), poseB = turnAndMove(-0.2f, 0, 1, 0);
    s[0]->matrix = poseA;
    s[1]->matrix = poseB;
    GlobalReg g;
    store(g, s[0], s[1], poseA * rigidInverse(poseB));
    const GlobalReg::mapEntry& e = *g.pairsByScan.begin()->second;
    EXPECT_LT(e.rmsError, 1e-5f);
    EXPECT_LT(e.maxSquaredError, 1e-10f);
    EXPECT_LT(e.meanError, 1e-5f);
    EXPECT_LT(e.pointError, 1e-5f);

    // Entries weigh by their pair counts: 100 pairs at 1 and 300 pairs at 3.
    scans t(3);
    GlobalReg w;
    const std::vector<P3> hundred = cloud(100, 2), three = cloud(300, 3);
    w.addPair(t[0], t[1], hundred, hundred, through(hundred, roveze_test::moveBy(1, 0, 0)), hundred,
              roveze_test::moveBy(1, 0, 0), 0);
    w.addPair(t[0], t[2], three, three, through(three, roveze_test::moveBy(0, 3, 0)), three,
              roveze_test::moveBy(0, 3, 0), 0);
    EXPECT_NEAR(w.evaluate(t[0]), std::sqrt(2800.0f / 400.0f), 1e-4f);
    testing::internal::CaptureStderr();
    GenericScan lonely;
    lonely.index = 7;
    EXPECT_EQ(w.evaluate(&lonely), 0.0f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "GlobalReg::evaluate() didn't have entries to evaluate\n");
}

TEST(GlobalReg, AlignScanMovesTheScanOntoItsPrediction)
{
    scans s(3);
    GlobalReg g;
    store(g, s[1], s[0], turnAndMove(0.1f, 0.5f, 0, 0));
    g.alignScan(s[1], nullptr);
    EXPECT_LT(GlobalReg::evaluatePairError(*g.pairsByScan.begin()->second), 1e-4f);
    EXPECT_LT(roveze_test::matrixDistance(s[1]->matrix, turnAndMove(0.1f, 0.5f, 0, 0)), 1e-4f);
    g.alignScan(s[2], nullptr); // no entries: stays
    EXPECT_EQ(s[2]->matrix, M4());
}

TEST(GlobalReg, CellsAndGroups)
{
    GlobalReg g;
    scanBounds fallback;
    fallback.add(P3(0, 0, 0));
    fallback.add(P3(250, 90, 10));
    std::vector<GlobalReg::cell> cells;
    EXPECT_EQ(g.buildCells(cells, fallback, nullptr, 100.0f), 3);
    EXPECT_EQ(cells[2].box.min, P3(200, 0, 0));
    EXPECT_EQ(cells[2].box.max, P3(300, 100, 100));

    componentLabels labels(5);
    labels.labels = {0, 0, 2, 2, 0};
    std::vector<int> group;
    ASSERT_TRUE(labels.nextComponent(group));
    EXPECT_EQ(group, (std::vector<int>{0, 1, 4}));
    ASSERT_TRUE(labels.nextComponent(group));
    EXPECT_EQ(group, (std::vector<int>{2, 3}));
    EXPECT_FALSE(labels.nextComponent(group));
}

TEST(GlobalReg, ConsistentScansStayPut)
{
    scans s(3);
    s[1]->matrix = turnAndMove(0.2f, 1, 0, 0);
    s[2]->matrix = turnAndMove(-0.1f, 0, 2, 0);
    const M4 p1 = s[1]->matrix, p2 = s[2]->matrix;
    GlobalReg g;
    store(g, s[1], s[0], p1 * rigidInverse(s[0]->matrix), 1);
    store(g, s[2], s[1], p2 * rigidInverse(p1), 2);
    g.alignAll(1e-4f, nullptr, nullptr);
    EXPECT_LT(roveze_test::matrixDistance(s[0]->matrix, M4()), 1e-4f);
    EXPECT_LT(roveze_test::matrixDistance(s[1]->matrix, p1), 1e-4f);
    EXPECT_LT(roveze_test::matrixDistance(s[2]->matrix, p2), 1e-4f);
    EXPECT_TRUE(g.pendingScans.empty());
}

TEST(GlobalReg, ADisagreeingLoopSpreadsTheErrorAndTheGroupsRelaxApart)
{
    scans s(5);
    s[1]->matrix = roveze_test::moveBy(1, 0, 0);
    s[2]->matrix = roveze_test::moveBy(2, 0, 0);
    s[3]->matrix = roveze_test::moveBy(0, 5, 0);
    s[4]->matrix = roveze_test::moveBy(0, 6, 0);
    GlobalReg g;
    store(g, s[1], s[0], roveze_test::moveBy(1, 0, 0), 1);
    store(g, s[2], s[1], roveze_test::moveBy(1, 0, 0), 2);
    store(g, s[2], s[0], roveze_test::moveBy(2.3f, 0, 0), 3); // the loop disagrees by 0.3
    store(g, s[4], s[3], roveze_test::moveBy(0, 1, 0), 4);    // a second, consistent group
    const M4 p3 = s[3]->matrix, p4 = s[4]->matrix;
    EXPECT_NEAR(worstEntryError(g), 0.3f, 1e-5f);
    g.alignAll(1e-4f, nullptr, nullptr);
    const float worst = worstEntryError(g);
    EXPECT_LT(worst, 0.25f);
    EXPECT_GT(worst, 0.01f); // a loop that disagrees cannot be met everywhere
    // The group as a whole keeps its placement: the mean x of the three scans stays 1.
    const float meanX = (s[0]->matrix(3, 0) + s[1]->matrix(3, 0) + s[2]->matrix(3, 0)) / 3.0f;
    EXPECT_NEAR(meanX, 1.0f, 0.05f);
    EXPECT_LT(roveze_test::matrixDistance(s[3]->matrix, p3), 1e-4f);
    EXPECT_LT(roveze_test::matrixDistance(s[4]->matrix, p4), 1e-4f);
}
