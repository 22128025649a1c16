#include "app/bases/archProfileBuilder.h"
#include "tests/app/bases/baseProfileFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace RIR::ORTHOENGINE;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using P3 = RIR::MATH::point3<float>;

namespace
{

struct profileRun
{
    std::vector<P3> rimPoints;
    std::vector<unsigned> rimFaces, rimLoop, pointMap;
};

// Two border points per wall at the fractions 1/3 and 2/3 of its rim edge, the farther one listed first.
void twoPointsPerWall(const std::vector<P3>& corners, float z, std::vector<P3>& points, std::vector<unsigned>& faces)
{
    for (unsigned i = 0; i < corners.size(); ++i)
        for (float t : {2.0f / 3.0f, 1.0f / 3.0f})
        {
            points.push_back(roveze_test::pointOnWall(corners, i, t, z));
            faces.push_back(i);
        }
}

profileRun run(editMeshNode& node, const std::vector<P3>& points, const std::vector<unsigned>& faces,
               const P3& direction)
{
    profileRun r;
    buildArchProfile(node, points, faces, direction, r.rimPoints, r.rimFaces, r.rimLoop, r.pointMap);
    return r;
}

size_t loopPlace(const std::vector<unsigned>& loop, unsigned v)
{
    return size_t(std::find(loop.begin(), loop.end(), v) - loop.begin());
}

bool loopNeighbours(const std::vector<unsigned>& loop, unsigned a, unsigned b)
{
    const size_t i = loopPlace(loop, a), j = loopPlace(loop, b), n = loop.size();
    return i < n && j < n && ((i + 1) % n == j || (j + 1) % n == i);
}

} // namespace

TEST(archProfileBuilder, sevenWallPrismGetsTheBorderAsItsRimUnderVerticalWalls)
{
    const auto corners = roveze_test::polygonCorners(7, 40);
    editMeshNode node;
    roveze_test::buildOutlinePrism(node, corners, 35, -165);
    const P3 topNormal = node.getEditMesh().fNor(7);
    std::vector<P3> points;
    std::vector<unsigned> faces;
    twoPointsPerWall(corners, 10, points, faces);
    const profileRun r = run(node, points, faces, P3(0, 0, -1));

    ASSERT_EQ(r.rimLoop.size(), 21u);
    ASSERT_EQ(r.rimPoints.size(), 21u);
    EXPECT_EQ(r.rimFaces.size(), 21u);
    ASSERT_EQ(r.pointMap.size(), 14u);
    const std::set<unsigned> inserted(r.pointMap.begin(), r.pointMap.end());
    EXPECT_EQ(inserted.size(), 14u);
    for (unsigned v : inserted)
        EXPECT_TRUE(v >= 14 && v < 28) << v;
    // Every corner moved onto the line of its neighbouring border points.
    for (const P3& p : r.rimPoints)
        EXPECT_NEAR(p.z, 10, 1e-3);
    const editMesh& mesh = node.getEditMesh();
    for (unsigned corner = 7; corner < 14; ++corner)
        EXPECT_NE(loopPlace(r.rimLoop, corner), r.rimLoop.size()) << corner;
    // On each wall: corner i, the nearer point, the farther point, corner i + 1.
    for (unsigned i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(i);
        const unsigned farther = r.pointMap[2 * i], nearer = r.pointMap[2 * i + 1];
        EXPECT_TRUE(loopNeighbours(r.rimLoop, 7 + i, nearer));
        EXPECT_TRUE(loopNeighbours(r.rimLoop, nearer, farther));
        EXPECT_TRUE(loopNeighbours(r.rimLoop, farther, 7 + (i + 1) % 7));
    }
    // Live walls stand vertical, from the rim to the outline plane.
    unsigned walls = 0;
    for (unsigned f = 0; f + 1 < mesh.fn(); ++f)
    {
        if (mesh.isFaceDeleted(f))
            continue;
        ++walls;
        EXPECT_NEAR(mesh.fNor(f).z, 0, 1e-4) << f;
        for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
        {
            const float z = mesh.vPos(mesh.F2V(f, k)).z;
            EXPECT_TRUE(std::fabs(z - 35) < 1e-4 || std::fabs(z - 10) < 1e-3) << z;
        }
    }
    EXPECT_EQ(walls, 21u);
    const unsigned top = mesh.fn() - 1;
    EXPECT_EQ(mesh.F2VNUM(top), 21u);
    EXPECT_EQ(mesh.fNor(top), topNormal);
}

// Walls without border points between walls with points: every rim corner along the run goes onto
// the rim's slope from the last point before the run to the first after it, by the length walked
// round the rim (points at 1/3 and 2/3 of each wall), so none is left on the open rim.
TEST(archProfileBuilder, cornersAlongWallsWithoutPointsFollowTheRimBetweenTheirNeighbours)
{
    struct runCase
    {
        std::set<unsigned> empty;
        unsigned raised;                              // the wall whose points stand at 20, the rest at 10
        std::vector<std::pair<unsigned, float>> rim;  // ring-1 corner, its height
    };
    const runCase cases[] = {
        {{2}, 3, {{2, 12}, {3, 18}}},
        {{2, 3}, 4, {{2, 11.25f}, {3, 15}, {4, 18.75f}}},
        {{0}, 1, {{0, 12}, {1, 18}}},
        {{6}, 0, {{6, 12}, {0, 18}}},
    };
    for (const runCase& c : cases)
    {
        SCOPED_TRACE(*c.empty.begin());
        const auto corners = roveze_test::polygonCorners(7, 40);
        editMeshNode node;
        roveze_test::buildOutlinePrism(node, corners, 35, -165);
        std::vector<P3> points;
        std::vector<unsigned> faces;
        for (unsigned i = 0; i < 7; ++i)
            if (!c.empty.count(i))
                for (float t : {2.0f / 3.0f, 1.0f / 3.0f})
                {
                    points.push_back(roveze_test::pointOnWall(corners, i, t, i == c.raised ? 20.0f : 10.0f));
                    faces.push_back(i);
                }
        const profileRun r = run(node, points, faces, P3(0, 0, -1));
        ASSERT_EQ(r.rimLoop.size(), 7 + points.size());
        for (const auto& [corner, height] : c.rim)
        {
            const size_t at = loopPlace(r.rimLoop, 7 + corner);
            ASSERT_LT(at, r.rimPoints.size()) << corner;
            EXPECT_NEAR(r.rimPoints[at].z, height, 1e-3) << corner;
        }
        for (const P3& p : r.rimPoints)
            EXPECT_TRUE(p.z > 10 - 1e-3 && p.z < 20 + 1e-3) << p.z;
    }
}

TEST(archProfileBuilder, rimPointsKeepFiveFromTheOutlinePlane)
{
    const struct
    {
        float cap, rim, directionZ, pointZ, expected;
    } cases[] = {{35, -165, -1, 33, 30}, {-35, 165, 1, -33, -30}, {35, -165, -1, 20, 20}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pointZ);
        const auto corners = roveze_test::polygonCorners(7, 40);
        editMeshNode node;
        roveze_test::buildOutlinePrism(node, corners, c.cap, c.rim);
        std::vector<P3> points;
        std::vector<unsigned> faces;
        twoPointsPerWall(corners, c.pointZ, points, faces);
        const profileRun r = run(node, points, faces, P3(0, 0, c.directionZ));
        ASSERT_EQ(r.pointMap.size(), 14u);
        for (unsigned v : r.pointMap)
            EXPECT_FLOAT_EQ(node.getEditMesh().vPos(v).z, c.expected);
    }
}

TEST(archProfileBuilder, pointsOnOneWallGiveNoRim)
{
    const auto corners = roveze_test::polygonCorners(7, 40);
    editMeshNode node;
    roveze_test::buildOutlinePrism(node, corners, 35, -165);
    const std::vector<P3> points = {roveze_test::pointOnWall(corners, 2, 0.25f, 10),
                                    roveze_test::pointOnWall(corners, 2, 0.75f, 10)};
    profileRun r;
    r.rimPoints = {P3(1, 2, 3)};
    r.rimLoop = {5};
    buildArchProfile(node, points, {2, 2}, P3(0, 0, -1), r.rimPoints, r.rimFaces, r.rimLoop, r.pointMap);
    EXPECT_TRUE(r.rimPoints.empty());
    EXPECT_TRUE(r.rimLoop.empty());
    EXPECT_EQ(r.pointMap, std::vector<unsigned>(2, noRimVertex));
    EXPECT_EQ(node.getEditMesh().vn(), 14u);
}

// Points whose face is no wall (no face at all, or the cap) go nowhere; the walls are rebuilt on
// the rim as it was.
TEST(archProfileBuilder, pointsOffTheWallsLeaveTheRimAsItWas)
{
    const auto corners = roveze_test::polygonCorners(7, 40);
    editMeshNode node;
    roveze_test::buildOutlinePrism(node, corners, 35, -165);
    const std::vector<P3> points = {P3(0, 0, 35), P3(1, 1, 0)};
    const profileRun r = run(node, points, {7, noRimVertex}, P3(0, 0, -1));
    EXPECT_EQ(r.pointMap, std::vector<unsigned>(2, noRimVertex));
    ASSERT_EQ(r.rimLoop.size(), 7u);
    for (unsigned i = 0; i < 7; ++i)
        EXPECT_EQ(r.rimPoints[i].z, -165);
}

TEST(archProfileBuilder, noPointsChangeNothing)
{
    editMeshNode node;
    roveze_test::buildOutlinePrism(node, roveze_test::polygonCorners(7, 40), 35, -165);
    profileRun r;
    r.pointMap = {3};
    buildArchProfile(node, {}, {}, P3(0, 0, -1), r.rimPoints, r.rimFaces, r.rimLoop, r.pointMap);
    EXPECT_EQ(r.pointMap, std::vector<unsigned>{3});
    EXPECT_EQ(node.getEditMesh().fn(), 8u);
}
