#include "algoFixtures.h"

#include "engine/algo/remeshing.h"
#include "engine/mesh/editMesh.h"
#include "kits/vcg/vcgSampling.h"

#include <gtest/gtest.h>

using RIR::MESH::editMesh;
using RIR::MESH::ALGO::REMESHING::computeButterfly;
using RIR::MESH::ALGO::REMESHING::computeMidpoint;
using RIR::MESH::ALGO::REMESHING::computeMonteCarlo;
using RIR::MESH::EDITING::editMeshNode;
using roveze_test::P3;

namespace
{
void triangle(editMeshNode& n, const P3& a, const P3& b, const P3& c)
{
    roveze_test::addTriangles(n, {a, b, c}, {{0, 1, 2}});
    n.checkState();
}

unsigned countAt(const editMeshNode& n, const P3& p)
{
    unsigned found = 0;
    for (unsigned v = 0; v < n.vn(); ++v)
        found += (n.getEditMesh().vPos(v) - p).length() < 1e-5f;
    return found;
}

unsigned idAt(const editMeshNode& n, const P3& p)
{
    for (unsigned v = 0; v < n.vn(); ++v)
        if ((n.getEditMesh().vPos(v) - p).length() < 1e-5f)
            return v;
    return ~0u;
}

bool joined(const editMeshNode& n, unsigned a, unsigned b)
{
    for (unsigned f = 0; f < n.fn(); ++f)
    {
        unsigned hits = 0;
        for (unsigned k = 0; k < 3; ++k)
            hits += n.fV(f, k) == a || n.fV(f, k) == b;
        if (hits == 2)
            return true;
    }
    return false;
}
} // namespace

TEST(edgeRefinement, facesSplitByTheirNumberOfLongEdges)
{
    struct row
    {
        P3 a, b, c;
        float threshold;
        unsigned faces;
    };
    const row rows[] = {{P3(0, 0, 0), P3(2, 0, 0), P3(1, 1.7f, 0), 1.0f, 4},
                        {P3(0, 0, 0), P3(4, 0, 0), P3(2, 0.5f, 0), 3.0f, 2},
                        {P3(0, 0, 0), P3(1, 0, 0), P3(0.2f, 3, 0), 2.0f, 3},
                        {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), 1.5f, 1}};
    for (const row& r : rows)
        for (bool butterfly : {false, true})
        {
            editMeshNode source, target;
            triangle(source, r.a, r.b, r.c);
            if (butterfly)
                computeButterfly(&source, &target, r.threshold, 1, false, nullptr);
            else
                computeMidpoint(&source, &target, r.threshold, 1, false, false, nullptr);
            EXPECT_EQ(target.fn(), r.faces) << r.threshold << " " << butterfly;
            EXPECT_EQ(target.vn(), 3u + (r.faces == 4 ? 3u : r.faces - 1u)) << r.threshold;
        }
    // Two long edges: the inner diagonal is the shorter one, from corner 0 to the middle of edge 1-2.
    editMeshNode source, target;
    triangle(source, P3(0, 0, 0), P3(1, 0, 0), P3(0.2f, 3, 0));
    computeMidpoint(&source, &target, 2.0f, 1, false, false, nullptr);
    EXPECT_TRUE(joined(target, idAt(target, P3(0, 0, 0)), idAt(target, P3(0.6f, 1.5f, 0))));
    EXPECT_FALSE(joined(target, idAt(target, P3(1, 0, 0)), idAt(target, P3(0.1f, 1.5f, 0))));
}

TEST(edgeRefinement, shortEdgesZeroIterationsAndProgress)
{
    editMeshNode source, target;
    roveze_test::addShape(source, roveze_test::gridShape(3, 3));
    for (unsigned iterations : {0u, 4u})
    {
        roveze_test::progressLog progress;
        // Every edge is at most sqrt(2) long.
        computeMidpoint(&source, &target, iterations ? 1.5f : 0.1f, iterations, false, false, &progress);
        ASSERT_EQ(target.vn(), source.vn());
        ASSERT_EQ(target.fn(), source.fn());
        for (unsigned v = 0; v < source.vn(); ++v)
            EXPECT_EQ(target.vPos(v), source.vPos(v));
        EXPECT_EQ(progress.values, (std::vector<float>{1.0f, 100.0f}));
    }
}

TEST(edgeRefinement, keepBorderSplitsNoBorderEdge)
{
    for (bool keepBorder : {false, true})
        for (bool butterfly : {false, true})
        {
            editMeshNode source, target;
            roveze_test::addShape(source, roveze_test::gridShape(4, 4));
            if (butterfly)
                computeButterfly(&source, &target, 0.5f, 1, keepBorder, nullptr);
            else
                computeMidpoint(&source, &target, 0.5f, 1, keepBorder, false, nullptr);
            editMesh& m = target.getEditMesh();
            m.computeEVEF();
            unsigned borderEdges = 0;
            for (unsigned e = 0; e < m.en(); ++e)
                borderEdges += m.E2FNUM(e) == 1;
            EXPECT_EQ(borderEdges, keepBorder ? 16u : 32u) << butterfly;
            EXPECT_GT(target.fn(), source.fn());
        }
}

TEST(edgeRefinement, butterflyKeepsOldVerticesAndAFlatMeshFlatWithNormals)
{
    editMeshNode source, target;
    roveze_test::addShape(source, roveze_test::gridShape(4, 4));
    computeButterfly(&source, &target, 0.3f, 2, false, nullptr);
    EXPECT_GT(target.fn(), 4u * source.fn());
    for (unsigned v = 0; v < source.vn(); ++v)
        EXPECT_EQ(target.vPos(v), source.vPos(v));
    for (unsigned v = 0; v < target.vn(); ++v)
    {
        EXPECT_EQ(target.vPos(v).z, 0.0f) << v;
        EXPECT_NEAR(target.vNor(v).z, 1.0f, 1e-5f) << v;
    }
}

TEST(edgeRefinement, selectedOnlyRefinesTheSelectedFacesAndWritesTheirSelection)
{
    editMeshNode source, target;
    roveze_test::addShape(source, roveze_test::gridShape(2, 1));
    source.getEditMesh().selectFace(0);
    computeMidpoint(&source, &target, 0.1f, 1, false, true, nullptr);
    // Of face 0's edges only the border edge has no unselected face across.
    EXPECT_EQ(target.fn(), 3u + 2u);
    EXPECT_EQ(target.getEditMesh().getSelFn(), 2u);
    EXPECT_EQ(countAt(target, P3(0.5f, 0, 0)), 1u);
    EXPECT_EQ(countAt(target, P3(0.5f, 0.5f, 0)), 0u);
}

TEST(monteCarloSampling, samplesAreUnusedVerticesInsideTheirFacesSpreadByArea)
{
    editMeshNode source, target;
    // Areas 0.5 and 1, far apart in x.
    roveze_test::addTriangles(source, {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(10, 0, 0), P3(12, 0, 0), P3(10, 1, 0)},
                              {{0, 1, 2}, {3, 4, 5}});
    source.checkState();
    roveze_test::progressLog progress;
    computeMonteCarlo(&source, &target, 3000, &progress);
    EXPECT_EQ(progress.values, (std::vector<float>{1.0f, 100.0f}));
    ASSERT_EQ(target.vn(), 6u + 3000u);
    ASSERT_EQ(target.fn(), 2u);
    unsigned large = 0;
    for (unsigned v = 6; v < target.vn(); ++v)
    {
        const P3 p = target.vPos(v);
        const bool second = p.x >= 10.0f;
        large += second;
        const float x = second ? (p.x - 10.0f) / 2.0f : p.x;
        EXPECT_TRUE(x >= -1e-6f && p.y >= -1e-6f && x + p.y <= 1.0f + 1e-5f && p.z == 0.0f) << v;
    }
    // A binomial of 3000 draws with p = 2/3: 2000 +- 5 standard deviations (26).
    EXPECT_GT(large, 1870u);
    EXPECT_LT(large, 2130u);
}

TEST(monteCarloSampling, zeroSamplesCopyAndTheFirstCallAfterAResetRepeats)
{
    editMeshNode source, first, second, third;
    roveze_test::addShape(source, roveze_test::gridShape(2, 2));
    computeMonteCarlo(&source, &first, 0, nullptr);
    ASSERT_EQ(first.vn(), source.vn());
    EXPECT_EQ(first.fn(), source.fn());
    RIR::THIRD_PARTY::VCG::samplingRandom::reset();
    computeMonteCarlo(&source, &first, 5, nullptr);
    computeMonteCarlo(&source, &third, 5, nullptr);
    RIR::THIRD_PARTY::VCG::samplingRandom::reset();
    computeMonteCarlo(&source, &second, 5, nullptr);
    unsigned differing = 0;
    for (unsigned v = source.vn(); v < first.vn(); ++v)
    {
        EXPECT_EQ(first.vPos(v), second.vPos(v)) << v;
        differing += !(first.vPos(v) == third.vPos(v));
    }
    EXPECT_GT(differing, 0u);
}
