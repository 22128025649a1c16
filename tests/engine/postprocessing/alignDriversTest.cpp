#include "engine/postprocessing/align.h"
#include "engine/postprocessing/bestFitCandidates.h"
#include "engine/postprocessing/triMesh.h"
#include "tests/engine/io/progressLog.h"
#include "tests/engine/postprocessing/registrationFixtures.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace RIR::MESH::POSTPROCESSING;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

TEST(AlignDrivers, DoBestAlignResultTable)
{
    const triMesh surface = roveze_test::bumpySurface(40, 0.07f);
    struct
    {
        const char* name;
        std::vector<M4> starts;
        std::vector<bool> far; // mesh i lies 100 units away
        bool ok;
        float error;           // -2: small and not negative
        std::size_t pairErrors;
        std::vector<float> progress;
    } cases[] = {
        {"none", {}, {}, false, 5.0f, 3, {1, 1, 100}},
        {"one", {M4()}, {false}, true, 0.0f, 0, {1, 100}},
        {"two identical", {M4(), M4()}, {false, false}, true, -2.0f, 1, {1, 1, 96, 98, 100}},
        {"no overlap", {M4(), M4()}, {false, true}, false, -1.0f, 1, {1, 1, 96, 100}},
        {"second pair fails", {M4(), M4(), M4()}, {false, false, true}, false, -1.0f, 2, {1, 1, 48, 96, 100}},
    };
    for (const auto& c : cases)
    {
        std::vector<triMesh> meshes(c.starts.size(), surface);
        alignParam p;
        p.icpSamplingVertexNumber = 800;
        for (std::size_t i = 0; i < meshes.size(); ++i)
        {
            meshes[i].world() = c.far[i] ? roveze_test::moveBy(100, 0, 0) : c.starts[i];
            p.meshes.push_back(&meshes[i]);
        }
        float error = 5.0f;
        std::vector<float> pairErrors{9, 9, 9};
        roveze_test::progressLog log;
        EXPECT_EQ(align::doBestAlign(p, error, pairErrors, &log), c.ok) << c.name;
        if (c.error == -2.0f)
        {
            EXPECT_GE(error, 0.0f) << c.name;
            EXPECT_LT(error, 1e-3f) << c.name;
        }
        else
        {
            EXPECT_EQ(error, c.error) << c.name;
        }
        ASSERT_EQ(pairErrors.size(), c.pairErrors) << c.name;
        if (std::string(c.name) == "no overlap")
        {
            EXPECT_EQ(pairErrors[0], -1.0f);
        }
        if (std::string(c.name) == "second pair fails")
        {
            EXPECT_GE(pairErrors[0], 0.0f);
            EXPECT_EQ(pairErrors[1], -1.0f);
        }
        EXPECT_EQ(log.values, c.progress) << c.name;
        for (std::size_t i = 0; i < meshes.size(); ++i)
            EXPECT_LT(roveze_test::matrixDistance(meshes[i].world(),
                                                  c.far[i] ? roveze_test::moveBy(100, 0, 0) : c.starts[i]),
                      1e-3f)
                << c.name;
    }
}

TEST(AlignDrivers, DoBestAlignBringsAShiftedCopyBack)
{
    triMesh fixedMesh = roveze_test::bumpySurface(40, 0.07f), movingMesh = fixedMesh;
    movingMesh.world() = roveze_test::moveBy(0.04f, -0.03f, 0.02f);
    alignParam p;
    p.icpSamplingVertexNumber = 1000;
    p.meshes = {&fixedMesh, &movingMesh};
    float error = -5.0f;
    ASSERT_TRUE(align::doBestAlign(p, error, nullptr));
    EXPECT_LT(error, 1e-3f);
    EXPECT_LT(roveze_test::matrixDistance(movingMesh.world(), M4()), 5e-3f);
    EXPECT_LT(roveze_test::matrixDistance(fixedMesh.world(), M4()), 5e-3f); // only global passes move it
}

TEST(AlignDrivers, BestFitTriesCandidatesInTurn)
{
    // Noisy copies: no candidate fits exactly, so an error bound of 0 tries every one.
    triMesh fixedMesh = roveze_test::bumpySurface(30, 0.08f, 0.005f, 1);
    triMesh movingMesh = roveze_test::bumpySurface(30, 0.08f, 0.005f, 2);
    const std::vector<M4> candidates{roveze_test::moveBy(0.03f, 0, 0), roveze_test::moveBy(0, 0.02f, 0)};
    struct
    {
        float maxError;
        std::vector<float> progress;
    } cases[] = {{1.0f, {0, 0, 100}}, {0.0f, {0, 0, 50, 100}}};
    for (const auto& c : cases)
    {
        M4 pose = roveze_test::moveBy(9, 9, 9);
        roveze_test::progressLog log;
        const float e = align::bestFit(movingMesh, fixedMesh, pose, c.maxError, candidates, 0.5f, 8, 10, 3, &log);
        EXPECT_GT(e, 0.0f);
        EXPECT_LT(e, 0.02f);
        EXPECT_LT(roveze_test::matrixDistance(pose, M4()), 0.01f);
        EXPECT_EQ(log.values, c.progress);
    }
    M4 pose = roveze_test::moveBy(9, 9, 9);
    EXPECT_EQ(align::bestFit(movingMesh, fixedMesh, pose, 0.0f, std::vector<M4>(), 0.5f, 8, 10, 3, nullptr), FLT_MAX);
    EXPECT_EQ(pose, roveze_test::moveBy(9, 9, 9));
}

TEST(AlignDrivers, CandidateLists)
{
    const triMesh a = roveze_test::bumpySurface(3, 1.0f), b = roveze_test::bumpySurface(3, 1.0f);
    const RIR::MATH::axisAlignedBox3<float> first(P3(0, 0, 0), P3(2, 2, 2)), second(P3(10, 0, 0), P3(12, 2, 2));
    std::vector<M4> out;
    makeFitCandidatesFromAxes(a, b, out, second, first, {P3(0, 0, 2)}, 4, false);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0], roveze_test::moveBy(10, 0, 0));
    EXPECT_EQ(out[4], M4());
    // A quarter turn about z through the first box's centre, then the move to the second box.
    EXPECT_LT((P3(2, 1, 1) * out[1] - P3(11, 2, 1)).length(), 1e-5f);
    makeFitCandidatesFromAxes(a, b, out, second, first, {P3(0, 0, 1)}, 4, true);
    EXPECT_EQ(out.size(), 29u);
    makeFitCandidatesFromPoints(a, b, out, first, {P3(0, 0, 1)}, 1, P3(1, 0, 0), P3(0, 0, 0));
    EXPECT_TRUE(out.empty());
    makeFitCandidatesFromPoints(a, b, out, first, {P3(0, 0, 1), P3(1, 0, 0)}, 2, P3(1, 0, 0), P3(0, 0, 0));
    ASSERT_EQ(out.size(), 6u);
    EXPECT_LT((P3(1, 1, 1) * out[2] - P3(2, 2, 1)).length(), 1e-5f); // half turn, +1 in x, +1 in y
}

TEST(AlignDrivers, GlobalMovesTheMeshesByTheirPosesAndKeepsTheirMatrices)
{
    triMesh a = roveze_test::bumpySurface(6, 0.1f), b = a;
    alignParam p;
    p.meshes = {&a, &b};
    align reg;
    reg.init();
    ASSERT_TRUE(reg.addMesh(p, {M4(), roveze_test::moveBy(0, 0, 2)}));
    p.globalRuns = 0;
    std::vector<M4> poses;
    reg.global(p, poses);
    ASSERT_EQ(poses.size(), 2u);
    EXPECT_EQ(poses[1], roveze_test::moveBy(0, 0, 2));
    const P3 before = b.vPos(7);
    reg.global(p);
    EXPECT_EQ(b.vPos(7), before + P3(0, 0, 2));
    EXPECT_EQ(b.world(), M4());
}
