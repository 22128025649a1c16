#include "algoFixtures.h"

#include "engine/algo/holeFillingFilter.h"
#include "engine/algo/holeLoops.h"
#include "engine/postprocessing/triMesh.h"

#include <gtest/gtest.h>

#include <memory>

using namespace RIR::MESH::ALGO;
using roveze_test::editMeshNode;
using roveze_test::P3;
using RIR::MESH::meshInterface;
using RIR::MESH::POSTPROCESSING::triMesh;

namespace
{

std::vector<unsigned> holeSizes(const meshInterface& m)
{
    std::vector<unsigned> sizes;
    EXPECT_TRUE(computeHoleFillingFindHoleDimension(m, sizes, nullptr));
    return sizes;
}

// An open scan of 225 x 25 cells (outer boundary 500) with holes of 12 and 60 entries.
template <class Mesh> std::unique_ptr<Mesh> scanWithHoles()
{
    std::unique_ptr<Mesh> m(new Mesh);
    roveze_test::addGridWithBlocks(*m, 225, 25, {{10, 5, 3}, {50, 5, 15}});
    return m;
}

} // namespace

template <class Mesh> class holeFillingFilterOn : public testing::Test
{
};
using meshKinds = testing::Types<editMeshNode, triMesh>;
TYPED_TEST_SUITE(holeFillingFilterOn, meshKinds);

TYPED_TEST(holeFillingFilterOn, smallHolesPlainThenMediumRefinedThenStops)
{
    // The vertices inside the holes go in the first cleaning pass.
    std::unique_ptr<TypeParam> cleaned = scanWithHoles<TypeParam>();
    computeHoleFillingFilter(*cleaned, 40, 80, 0, nullptr);
    const unsigned vertices = cleaned->vn();
    EXPECT_EQ(vertices, 226u * 26u - 200u);
    struct row
    {
        unsigned passes;
        std::vector<unsigned> sizes;
        bool grown;
    } rows[] = {{1, {500, 60}, false}, {2, {500}, true}, {8, {500}, true}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.passes);
        std::unique_ptr<TypeParam> m = scanWithHoles<TypeParam>();
        roveze_test::progressLog log;
        computeHoleFillingFilter(*m, 40, 80, r.passes, &log);
        EXPECT_EQ(holeSizes(*m), r.sizes);
        EXPECT_EQ(m->vn() > vertices, r.grown) << m->vn();
        if (!r.grown)
        {
            EXPECT_EQ(m->vn(), vertices) << "ear clipping adds no vertex";
        }
        EXPECT_EQ(log.values.front(), 1.0f);
        EXPECT_EQ(log.values.back(), 100.0f);
    }
}

TEST(holeFillingFilter, fortyIsSmallFortyOneMedium)
{
    struct row
    {
        unsigned hole;
        bool refined;
    } rows[] = {{40, false}, {41, true}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.hole);
        editMeshNode n;
        roveze_test::addAnnulus(n, r.hole, 200, 0.0f, 1.1f);
        const unsigned vertices = n.vn(), faces = n.fn();
        computeHoleFillingFilter(n, 40, 80, 1, nullptr);
        EXPECT_EQ(holeSizes(n), (std::vector<unsigned>{200}));
        EXPECT_EQ(n.vn() > vertices, r.refined);
        if (!r.refined)
        {
            EXPECT_EQ(n.fn(), faces + r.hole - 2);
        }
    }
}

TEST(holeFillingFilter, passCountZeroOnlyCleans)
{
    editMeshNode n;
    roveze_test::addAnnulus(n, 10, 30);
    roveze_test::progressLog log;
    computeHoleFillingFilter(n, 40, 80, 0, &log);
    EXPECT_EQ(log.values, (std::vector<float>{1.0f, 100.0f}));
    EXPECT_EQ(holeSizes(n), (std::vector<unsigned>{30, 10}));
}

TEST(holeFillingFilter, untraceableBorderStopsWithoutTheFinalProgress)
{
    editMeshNode n;
    roveze_test::addTriangles(n, {P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0, -1, 0.5f), P3(7, 7, 7)},
                              {{0, 1, 2}, {0, 1, 3}});
    roveze_test::progressLog log;
    testing::internal::CaptureStderr();
    computeHoleFillingFilter(n, 40, 80, 8, &log);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.values, (std::vector<float>{1.0f}));
    EXPECT_NE(message.find("Couldn't find an edge out of vert"), std::string::npos);
    EXPECT_EQ(n.fn(), 2u);
    EXPECT_EQ(n.vn(), 4u) << "the cleaning done stays: the unreferenced vertex is gone";
}

TEST(holeFillingFilter, holesOpenedByTheCleaningAreFilledLater)
{
    // The cleaning removes the shared corner with its faces, which leaves a small hole in each cube;
    // the following passes close them.
    editMeshNode n;
    roveze_test::twoCubes(n);
    computeHoleFillingFilter(n, 40, 80, 8, nullptr);
    EXPECT_EQ(n.vn(), 14u);
    EXPECT_TRUE(roveze_test::openSides(n).empty());
    EXPECT_TRUE(roveze_test::sidesUnique(n));
}
