// The base body from a shape: the rim resampled at about 0.2, one border loop (the rim), quads but for
// the end plate's centre face, and a wall that runs towards the cap whether it lies below or above.
#include "app/bases/baseSolid.h"
#include "app/bases/baseMeshUtilities.h"

#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/mesh/editMesh.h"
#include "tests/app/bases/baseProfileFixtures.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using RIR::MATH::point3;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using namespace RIR::ORTHOENGINE;

TEST(resampleBaseRim, aSideGetsPointsEveryAboutAFifth)
{
    // Two points: both sides (there and back) have the length.
    struct Case
    {
        float length;
        unsigned insertedPerSide;
        float spacing;
    };
    const Case cases[] = {{0.3f, 0, 0.3f}, {0.5f, 1, 0.25f}, {1.1f, 4, 0.22f}};
    for (const Case& c : cases)
    {
        const std::vector<point3<float>> points = {{1, 2, 3}, {1 + c.length, 2, 3}};
        std::vector<point3<float>> rim = {{9, 9, 9}};
        resampleBaseRim(points, rim);
        ASSERT_EQ(rim.size(), 2 + 2 * c.insertedPerSide) << "length " << c.length;
        EXPECT_EQ(rim[0], points[0]);
        EXPECT_EQ(rim[1 + c.insertedPerSide], points[1]);
        for (size_t i = 0; i + 1 < rim.size(); ++i)
            EXPECT_NEAR((rim[i + 1] - rim[i]).length(), c.spacing, 1e-5f) << "length " << c.length;
    }
}

TEST(resampleBaseRim, aPointOnTheOneBeforeIsDropped)
{
    const std::vector<point3<float>> points = {{0, 0, 0}, {0, 0, 0}, {0.3f, 0, 0}, {0.3f, 0.3f, 0}};
    std::vector<point3<float>> rim;
    resampleBaseRim(points, rim);
    // The repeat goes; the diagonal closing side (0.42 long) gets one point.
    EXPECT_EQ(rim.size(), 4u);
}

TEST(buildBaseSolid, oneRimBorderLoopQuadsButThePlateAndTheWallTowardsTheCap)
{
    struct Case
    {
        float cap;
        float rim;
    };
    const Case cases[] = {{-12.0f, 3.0f}, {15.0f, 2.0f}};
    for (const Case& c : cases)
    {
        editMeshNode shape, solid;
        roveze_test::buildOutlinePrism(shape, roveze_test::polygonCorners(7, 10), c.cap, c.rim);
        ASSERT_TRUE(buildBaseSolid(shape, solid));
        editMesh& mesh = solid.getEditMesh();

        std::vector<point3<float>> border;
        for (const point3<float>& p : roveze_test::polygonCorners(7, 10))
            border.emplace_back(p.x, p.y, c.rim);
        std::vector<point3<float>> rim;
        resampleBaseRim(border, rim);
        const unsigned m = unsigned(rim.size());
        ASSERT_GT(m, 7u);

        std::vector<unsigned> edges;
        RIR::MESH::EDITING::UTILS::getBoundaryEdges(solid, edges);
        std::vector<std::vector<unsigned>> groups;
        ASSERT_EQ(groupEdges(mesh, edges, groups), 1u) << "cap " << c.cap;
        std::set<unsigned> loop;
        for (unsigned e : groups[0])
            for (unsigned end = 0; end < 2; ++end)
                loop.insert(mesh.E(e).v[end]);
        EXPECT_EQ(loop.size(), m);
        EXPECT_EQ(*loop.rbegin(), m - 1);
        std::vector<unsigned> bad;
        EXPECT_TRUE(RIR::MESH::EDITING::UTILS::isMeshManifold(mesh, bad));

        unsigned large = 0, others = 0;
        for (unsigned f = 0; f < mesh.fn(); ++f)
        {
            if (mesh.isFaceDeleted(f))
                continue;
            if (mesh.F2VNUM(f) == m)
                ++large;
            else if (mesh.F2VNUM(f) != 4)
                ++others;
        }
        EXPECT_EQ(large, 1u);
        EXPECT_EQ(others, 0u);
        // One consistent winding: no side runs the same way in two faces.
        std::set<std::pair<unsigned, unsigned>> sides;
        for (unsigned f = 0; f < mesh.fn(); ++f)
            for (unsigned k = 0; !mesh.isFaceDeleted(f) && k < mesh.F2VNUM(f); ++k)
                EXPECT_TRUE(sides.insert({mesh.F2V(f, k), mesh.F2V(f, (k + 1) % mesh.F2VNUM(f))}).second)
                    << "face " << f;

        const float low = std::min(c.cap, c.rim), high = std::max(c.cap, c.rim);
        for (unsigned v = 0; v < mesh.vn(); ++v)
        {
            EXPECT_GE(mesh.vPos(v).z, low - 1e-4f) << "cap " << c.cap << " vertex " << v;
            EXPECT_LE(mesh.vPos(v).z, high + 1e-4f) << "cap " << c.cap << " vertex " << v;
        }
        // The end plate lies 0.3 short of the cap plane.
        const unsigned centre = mesh.vn() - 1;
        EXPECT_NEAR(std::fabs(mesh.vPos(centre).z - c.cap), 0.3f, 1e-4f);
    }
}

TEST(buildBaseSolid, aShapeWithoutFacesLeavesTheSolidAlone)
{
    editMeshNode shape, solid;
    roveze_test::box(solid, 0.0f);
    const unsigned faces = solid.getEditMesh().fn();
    EXPECT_FALSE(buildBaseSolid(shape, solid));
    EXPECT_EQ(solid.getEditMesh().fn(), faces);
}

namespace
{
// Newell's normal of face f (not normalised).
point3<float> faceNormal(const editMesh& mesh, unsigned f)
{
    point3<float> n(0, 0, 0);
    const unsigned c = mesh.F2VNUM(f);
    for (unsigned k = 0; k < c; ++k)
    {
        const point3<float>& a = mesh.vPos(mesh.F2V(f, k));
        const point3<float>& b = mesh.vPos(mesh.F2V(f, (k + 1) % c));
        n = n + point3<float>((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    return n;
}
} // namespace

TEST(buildBaseSolid, theWallRunsItsBandsTowardsTheCapOrPastTheRimWhenTheyAreNegative)
{
    // The first ring 0.3 in from the rim, ten bands of (|cap - rim| - 0.6) / 10, the last ring and the
    // plate 0.3 further on.
    struct Case
    {
        float cap, rim, lowest, highest, plate;
    };
    const Case cases[] = {
        {-12.0f, 3.0f, -11.7f, 3.0f, -11.7f},
        {15.0f, 2.0f, 2.0f, 14.7f, 14.7f},
        // Under 0.6 from the cap the bands are -0.02 wide: ten of them reach 0.2 past the rim.
        {3.4f, 3.0f, 2.8f, 3.3f, 3.1f},
        {2.6f, 3.0f, 2.7f, 3.2f, 2.9f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "cap " << c.cap << " rim " << c.rim);
        editMeshNode shape, solid;
        roveze_test::buildOutlinePrism(shape, roveze_test::polygonCorners(7, 10), c.cap, c.rim);
        ASSERT_TRUE(buildBaseSolid(shape, solid));
        const editMesh& mesh = solid.getEditMesh();
        float lowest = mesh.vPos(0).z, highest = lowest;
        for (unsigned v = 0; v < mesh.vn(); ++v)
        {
            lowest = std::min(lowest, mesh.vPos(v).z);
            highest = std::max(highest, mesh.vPos(v).z);
        }
        EXPECT_NEAR(lowest, c.lowest, 1e-4f);
        EXPECT_NEAR(highest, c.highest, 1e-4f);
        EXPECT_NEAR(mesh.vPos(mesh.vn() - 1).z, c.plate, 1e-4f);
    }
}

TEST(buildBaseSolid, anOutwardShapeGivesABodyLookingOutward)
{
    for (float cap : {-12.0f, 15.0f})
    {
        SCOPED_TRACE(cap);
        const float rim = 2.0f;
        editMeshNode shape, solid;
        roveze_test::buildOutlinePrism(shape, roveze_test::polygonCorners(7, 10), cap, rim);
        // The fixture's prism looks outward with its cap below; turned over for a cap above.
        if (cap > rim)
            shape.getEditMesh().reverseFaceOrder();
        ASSERT_TRUE(buildBaseSolid(shape, solid));
        const editMesh& mesh = solid.getEditMesh();
        unsigned seen = 0;
        for (unsigned f = 0; f < mesh.fn(); ++f)
        {
            if (mesh.isFaceDeleted(f))
                continue;
            const point3<float> n = faceNormal(mesh, f);
            // The ring of the two rings that coincide with the rim has no area.
            if (n.length() < 1e-6f)
                continue;
            ++seen;
            point3<float> centre(0, 0, 0);
            for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
                centre = centre + mesh.vPos(mesh.F2V(f, k));
            centre = centre / float(mesh.F2VNUM(f));
            // Away from the axis on the wall, away from the rim on the plate (the faces across z).
            const bool onPlate = std::fabs(n.z) > std::fabs(n.x) + std::fabs(n.y);
            const float out = onPlate ? n.z * (cap - rim) : n.x * centre.x + n.y * centre.y;
            EXPECT_GT(out, 0.0f) << "face " << f;
        }
        EXPECT_GT(seen, mesh.fn() / 2);
    }
}
