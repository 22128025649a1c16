#include "engine/postprocessing/mergeRecords.h"
#include "engine/postprocessing/triMesh.h"
#include "tests/engine/postprocessing/triMeshFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace RIR::MESH::POSTPROCESSING;
using roveze_test::P3;

namespace
{

// The sphere of radius 0.5 at (10, 0, 0) split into two scans (upper and lower half of its faces), with unit
// vertex normals pointing outwards.
std::pair<triMesh, triMesh> sphereScans()
{
    triMesh sphere;
    sphere.makeSphere(32, 16);
    EXPECT_FLOAT_EQ(sphere.vPos(0).length(), 0.5f);
    for (P3& p : sphere.getVertexPositionVector())
        p = p + P3(10, 0, 0);
    std::vector<unsigned> upper, lower;
    for (unsigned f = 0; f < sphere.fn(); ++f)
        (sphere.vPos(f, 0).y >= 0 ? upper : lower).push_back(f);
    std::pair<triMesh, triMesh> scans;
    EXPECT_TRUE(triMesh::subset(sphere, upper, scans.first, false));
    EXPECT_TRUE(triMesh::subset(sphere, lower, scans.second, false));
    for (triMesh* m : {&scans.first, &scans.second})
        for (const P3& p : m->getVertexPositionVector())
            m->getVertexNormalVector().push_back((p - P3(10, 0, 0)) * (1.0f / (p - P3(10, 0, 0)).length()));
    return scans;
}

// Every edge of the mesh is used by exactly two faces, in opposite directions.
bool closedAndOriented(const triMesh& m)
{
    std::map<std::pair<unsigned, unsigned>, int> edges;
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 0; k < 3; ++k)
            ++edges[{m.fV(f, k), m.fV(f, (k + 1) % 3)}];
    for (const auto& e : edges)
        if (e.second != 1 || edges.count({e.first.second, e.first.first}) == 0)
            return false;
    return !edges.empty();
}

} // namespace

TEST(MergeReconstruction, SphereScansBecomeOneClosedSurfaceNearTheSphere)
{
    auto [upper, lower] = sphereScans();
    ASSERT_TRUE(upper.hasVN() && lower.hasVN());
    mergeParam param;
    param.meshes = {&upper, &lower};
    triMesh out = roveze_test::tetrahedron();
    roveze_test::progressLog log;
    ASSERT_TRUE(merge<2>::doMerge(param, out, &log));
    EXPECT_EQ(log.values, (std::vector<float>{0, 10, 20, 90, 100}));
    ASSERT_GT(out.fn(), 100u);
    EXPECT_TRUE(closedAndOriented(out));
    for (const P3& p : out.getVertexPositionVector())
        EXPECT_NEAR((p - P3(10, 0, 0)).length(), 0.5f, 0.025f);
    // The default switch releases the inputs.
    EXPECT_EQ(upper.vn(), 0u);
    EXPECT_EQ(lower.fn(), 0u);
}

TEST(MergeReconstruction, FailuresLeaveInputsAndOutputAlone)
{
    auto [upper, lower] = sphereScans();
    triMesh flat = roveze_test::flatGrid(4);
    flat.computeVertexFaceNormalizedNormals(true);
    triMesh bare = roveze_test::flatGrid(2);
    struct
    {
        const char* what;
        std::vector<triMesh*> meshes;
        int maxDepth;
    } cases[] = {{"depth 4 under kernel depth 5", {&upper, &lower}, 4},
                 {"points spanning no volume", {&flat}, 7},
                 {"vertices without normals", {&upper, &bare}, 7},
                 {"a null mesh", {&upper, nullptr}, 7},
                 {"no mesh", {}, 7}};
    for (const auto& c : cases)
    {
        mergeParam param;
        param.meshes = c.meshes;
        param.maxDepth = c.maxDepth;
        triMesh out = roveze_test::tetrahedron();
        roveze_test::progressLog log;
        EXPECT_FALSE(merge<1>::doMerge(param, out, &log)) << c.what;
        EXPECT_EQ(log.values.front(), 0.0f) << c.what;
        EXPECT_EQ(log.values.back(), 100.0f) << c.what;
        EXPECT_EQ(out.fn(), 4u) << c.what;
        EXPECT_GT(upper.fn(), 0u) << c.what;
        EXPECT_EQ(flat.fn(), 32u) << c.what;
    }
    mergeParam param;
    param.maxDepth = 4;
    triMesh out;
    roveze_test::progressLog log;
    EXPECT_FALSE(merge<3>::doMerge(param, out, &log));
    EXPECT_EQ(log.values, (std::vector<float>{0, 100}));
    // Without the release switch a merge keeps its inputs.
    param = mergeParam();
    param.meshes = {&upper, &lower};
    param.releaseInputs = false;
    const unsigned before = upper.vn();
    ASSERT_TRUE(merge<1>::doMerge(param, out, nullptr));
    EXPECT_EQ(upper.vn(), before);
    EXPECT_GT(out.fn(), 0u);
}
