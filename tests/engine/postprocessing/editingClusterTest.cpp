#include "engine/postprocessing/editing.h"
#include "engine/postprocessing/triMesh.h"
#include "tests/engine/postprocessing/faceGridFixtures.h"

#include <gtest/gtest.h>

using RIR::MESH::POSTPROCESSING::editing;
using roveze_test::moved;
using roveze_test::P3;
using roveze_test::triMesh;

namespace
{

// The scan with stray triangles appended at the given corners (one face each: sparse cells).
triMesh withStrays(triMesh m, const std::vector<P3>& at)
{
    for (const P3& p : at)
    {
        const unsigned v = m.addVertex(p);
        m.addVertex(p + P3(0.1f, 0, 0));
        m.addVertex(p + P3(0, 0.1f, 0));
        m.addTriFace(v, v + 1, v + 2);
    }
    return m;
}

} // namespace

TEST(EditingCluster, TwoFlatObjectsFarApartAndStrayFaces)
{
    // Two dense flat patches 100 apart, with stray faces in sparse cells: two groups, strays in none.
    triMesh scan = withStrays(roveze_test::flatGrid(4), {P3(50, 0, 0), P3(60, 3, 0)});
    const unsigned patch = roveze_test::flatGrid(4).fn();
    triMesh other = moved(roveze_test::flatGrid(4), P3(100, 0, 0));
    std::vector<triMesh*> scans{&scan, &other};
    std::vector<std::vector<triMesh>> groups;
    editing::cluster(scans, 10.0f, groups);
    ASSERT_EQ(groups.size(), 2u);
    unsigned faces = 0;
    for (const auto& g : groups)
    {
        ASSERT_EQ(g.size(), 1u);
        EXPECT_EQ(g[0].fn(), patch);
        faces += g[0].fn();
    }
    EXPECT_EQ(faces, 2 * patch);
    EXPECT_NE(groups[0][0].vPos(0).x < 50.0f, groups[1][0].vPos(0).x < 50.0f); // one patch each
}

TEST(EditingCluster, TouchingClustersMergeAndScansShareAGroup)
{
    // A 30 x 30 patch over dense cells reached from the sparse cells around it (several clusters), and a
    // second scan of its lower left corner: one group holding a mesh of each scan. The few patch faces
    // of the thinly covered cells at its corners and the strays belong to no group.
    triMesh scan = withStrays(roveze_test::flatGrid(30), {P3(-25, -25, 0), P3(55, 55, 0)});
    triMesh corner = roveze_test::flatGrid(5);
    std::vector<triMesh*> scans{&scan, &corner};
    std::vector<std::vector<triMesh>> groups;
    editing::cluster(scans, 10.0f, groups);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].size(), 2u);
    EXPECT_GT(groups[0][0].fn(), 1780u);
    EXPECT_LT(groups[0][0].fn(), 1800u);
    for (const P3& p : groups[0][0].getVertexPositionVector())
        EXPECT_TRUE(p.x >= 0 && p.x <= 30 && p.y >= 0 && p.y <= 30);
    EXPECT_GT(groups[0][1].fn(), 0u);
    // The inputs are read only.
    EXPECT_EQ(scan.fn(), roveze_test::flatGrid(30).fn() + 2);
}

TEST(EditingCluster, NoDenseCellGivesNoGroup)
{
    triMesh sparse = roveze_test::flatGrid(1); // two faces
    std::vector<triMesh*> scans{&sparse};
    std::vector<std::vector<triMesh>> groups(3);
    editing::cluster(scans, 0.0f, groups); // a cell size of 0 is taken as 1
    EXPECT_TRUE(groups.empty());
    // A null scan leaves the output alone.
    std::vector<triMesh*> broken{&sparse, nullptr};
    groups.resize(2);
    editing::cluster(broken, 1.0f, groups);
    EXPECT_EQ(groups.size(), 2u);
}
