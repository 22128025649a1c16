#include "engine/postprocessing/align.h"
#include "engine/postprocessing/triMesh.h"
#include "tests/engine/postprocessing/registrationFixtures.h"

#include <gtest/gtest.h>

using namespace RIR::MESH::POSTPROCESSING;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

TEST(AlignParam, DefaultsAndSampleDensity)
{
    alignParam p;
    EXPECT_EQ(p.icpSamplingVertexNumber, 20000);
    EXPECT_EQ(p.icpIterations, 8);
    EXPECT_EQ(p.rejectPercent, 3);
    EXPECT_FLOAT_EQ(p.errorThreshold, 0.15f);
    EXPECT_EQ(p.minOverlapPercent, 10);
    EXPECT_EQ(p.globalRuns, 8);
    EXPECT_EQ(p.globalPairPoints, 256);
    EXPECT_TRUE(p.meshes.empty());
    p.computeIcpSamplingDensityVertexNumberFromVN(0.5f, 30001, 100);
    EXPECT_EQ(p.icpSamplingVertexNumber, 15000);
    triMesh a = roveze_test::bumpySurface(10, 0.1f), b = roveze_test::bumpySurface(4, 0.1f);
    p.meshes = {&a, &b};
    p.computeIcpSamplingDensityVertexNumberFromRangemap(2.0f);
    EXPECT_EQ(p.icpSamplingVertexNumber, 200);
    p.computeIcpSamplingDensityVertexNumberFromRangemap(1.0f, 1, 5); // index out of range: unchanged
    EXPECT_EQ(p.icpSamplingVertexNumber, 200);
}

TEST(AlignParam, NaturalOrder)
{
    struct
    {
        const char* p;
        const char* q;
        int sign;
    } cases[] = {{"rm2", "rm10", -1}, {"abc", "ABD", -1}, {"ABC", "abc", -1}, {"rm10", "rm10", 0},
                 {"rm010", "rm10", 1}, {"a", "ab", -1},    {"rm9", "rm2", 1}};
    for (const auto& c : cases)
    {
        const int r = naturalCompare(c.p, c.q);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.p << " " << c.q;
    }
}

TEST(AlignScanSet, ListFormCopiesMeshesWithTheGivenPoses)
{
    triMesh a = roveze_test::bumpySurface(5, 0.1f), b = roveze_test::bumpySurface(5, 0.1f);
    b.setVertexColor(RIR::CORE::color(1, 2, 3, 4));
    alignParam p;
    align reg;
    p.meshes = {&a};
    reg.init();
    EXPECT_FALSE(reg.addMesh(p, {M4()}));
    EXPECT_EQ(reg.scanCount(), 0u);
    p.meshes = {&a, &b};
    const M4 pose = roveze_test::moveBy(1, 2, 3);
    EXPECT_FALSE(reg.addMesh(p, {M4()})); // a short pose list
    ASSERT_TRUE(reg.addMesh(p, {M4(), pose}));
    ASSERT_EQ(reg.scanCount(), 2u);
    EXPECT_EQ(reg.getMeshMatrix(1), pose);
    EXPECT_EQ(reg.getMeshVN(1), 25u);
    EXPECT_TRUE(reg.scan(1)->mesh->colors.empty());
    EXPECT_EQ(reg.scan(1)->mesh->triangles.size(), 3 * std::size_t(b.fn()));
    EXPECT_EQ(reg.scan(1)->name, "rm1");
    ASSERT_EQ(reg.scanWorld->displays.size(), 2u);
    EXPECT_EQ(reg.scanWorld->displays[0]->name, "rm0");
    EXPECT_EQ(reg.getMeshMatrix(7), M4());
    EXPECT_FALSE(reg.setMeshMatrix(7, pose));
    EXPECT_EQ(reg.getMeshVN(7), 0u);
    // A second list form replaces the scans.
    ASSERT_TRUE(reg.addMesh(p));
    EXPECT_EQ(reg.scanCount(), 2u);
    EXPECT_EQ(reg.getMeshMatrix(1), M4());
}

TEST(AlignScanSet, SingleMeshKeepsColoursAndGetMeshReleases)
{
    triMesh a = roveze_test::bumpySurface(4, 0.1f);
    a.setVertexColor(RIR::CORE::color(10, 20, 30, 40));
    align reg;
    EXPECT_FALSE(reg.addMesh(&a, M4())); // no init
    reg.init();
    ASSERT_TRUE(reg.addMesh(&a, roveze_test::moveBy(0, 0, 1)));
    triMesh out;
    EXPECT_FALSE(reg.getMesh(out, 3, false));
    ASSERT_TRUE(reg.getMesh(out, 0, true));
    EXPECT_EQ(out.vn(), a.vn());
    EXPECT_EQ(out.fn(), a.fn());
    ASSERT_TRUE(out.hasVC());
    EXPECT_EQ(out.vCol(5).b, 30);
    EXPECT_EQ(out.vPos(5), a.vPos(5));
    EXPECT_FALSE(reg.scan(0)->mesh);
    EXPECT_TRUE(reg.scan(0)->samples.empty());
    EXPECT_EQ(reg.getMeshMatrix(0), roveze_test::moveBy(0, 0, 1));
    EXPECT_FALSE(reg.getMesh(out, 0, false));
    EXPECT_TRUE(reg.needGlobal(alignParam())); // a scene and 8 runs
    alignParam none;
    none.globalRuns = 0;
    EXPECT_FALSE(reg.needGlobal(none));
}
