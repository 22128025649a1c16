#include "engine/postprocessing/align.h"
#include "engine/postprocessing/triMesh.h"
#include "tests/engine/postprocessing/registrationFixtures.h"

#include <gtest/gtest.h>

using namespace RIR::MESH::POSTPROCESSING;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

namespace
{

struct pairRun
{
    bool ok;
    float error;
    M4 moving;
    M4 fixed;
    std::size_t entries;
};

pairRun registerCopy(const triMesh& fixedMesh, const triMesh& movingMesh, const M4& start, int globalRuns)
{
    triMesh a = fixedMesh, b = movingMesh;
    alignParam p;
    p.icpSamplingVertexNumber = 1500;
    p.globalRuns = globalRuns;
    p.meshes = {&a, &b};
    align reg;
    reg.init();
    EXPECT_TRUE(reg.addMesh(p, {M4(), start}));
    pairRun r{false, 0.0f, M4(), M4(), 0};
    r.ok = reg.bestIcp(p, 1, 0, r.error);
    r.moving = reg.getMeshMatrix(1);
    r.fixed = reg.getMeshMatrix(0);
    r.entries = reg.scanWorld->globalReg.pairsByScan.size();
    return r;
}

} // namespace

TEST(AlignIcp, ASmallShiftIsRegisteredAndTheResultStored)
{
    const triMesh surface = roveze_test::bumpySurface(50, 0.06f);
    const pairRun r = registerCopy(surface, surface, roveze_test::moveBy(0.05f, 0, 0), 8);
    EXPECT_TRUE(r.ok);
    EXPECT_LT(r.error, 0.01f);
    EXPECT_LT(roveze_test::matrixDistance(r.moving, M4()), 0.01f);
    EXPECT_EQ(r.fixed, M4());
    EXPECT_EQ(r.entries, 2u); // one entry filed under both scans
}

TEST(AlignIcp, FarApartFailsAndRestoresThePoses)
{
    const triMesh surface = roveze_test::bumpySurface(20, 0.1f);
    const M4 start = roveze_test::moveBy(100, 0, 0);
    const pairRun r = registerCopy(surface, surface, start, 8);
    EXPECT_FALSE(r.ok);
    EXPECT_FLOAT_EQ(r.error, 0.15f);
    EXPECT_EQ(r.moving, start);
    EXPECT_EQ(r.entries, 0u);
}

TEST(AlignIcp, NoGlobalRunsStoresNothing)
{
    const triMesh surface = roveze_test::bumpySurface(30, 0.08f);
    const pairRun r = registerCopy(surface, surface, roveze_test::moveBy(0.04f, 0.02f, 0), 0);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.entries, 0u);
}

TEST(AlignIcp, NoisyCopiesWithAKnownMotion)
{
    const triMesh fixedMesh = roveze_test::bumpySurface(60, 0.05f, 0.01f, 1);
    const triMesh movingMesh = roveze_test::bumpySurface(60, 0.05f, 0.01f, 2);
    M4 turn;
    turn.setRotateRad(0.01f, P3(0.3f, 0.2f, 1.0f));
    const M4 start = turn * roveze_test::moveBy(0.03f, -0.02f, 0.01f);
    const pairRun r = registerCopy(fixedMesh, movingMesh, start, 0);
    ASSERT_TRUE(r.ok);
    // The noise leaves an RMS error of about sigma times sqrt(2); the pose comes back to within 0.01.
    EXPECT_LT(r.error, 0.03f);
    const P3 probe(1.5f, 1.5f, 0.0f);
    EXPECT_LT((probe * r.moving - probe).length(), 0.01f);
}
