// The solid shell of an editable mesh.
#include "engine/mesh/editMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <utility>

using RIR::MESH::editMesh;
using P3 = RIR::MATH::point3<float>;

namespace
{

// 2 x 2 unit quads in z = 0, counter-clockwise seen from +z; the middle vertex raised by lift.
editMesh square(float lift)
{
    editMesh m;
    for (unsigned y = 0; y <= 2; ++y)
        for (unsigned x = 0; x <= 2; ++x)
            m.addVertex(float(x), float(y), x == 1 && y == 1 ? lift : 0.0f);
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < 2; ++x)
        {
            const unsigned a = y * 3 + x;
            m.addQuadFace(a, a + 1, a + 4, a + 3, false);
        }
    m.computeEVEF();
    m.computeVE(true);
    m.checkMeshState();
    return m;
}

// The enclosed volume (positive when the faces look out).
double volume(const editMesh& m)
{
    double v = 0;
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 1; k + 1 < m.F2VNUM(f); ++k)
        {
            const P3 a = m.vPos(m.F2V(f, 0)), b = m.vPos(m.F2V(f, k)), c = m.vPos(m.F2V(f, k + 1));
            v += double(a.dot(b.cross(c))) / 6.0;
        }
    return v;
}

// Every side is run once in each direction.
bool closedAndConsistent(const editMesh& m)
{
    std::map<std::pair<unsigned, unsigned>, int> sides;
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            ++sides[{m.F2V(f, k), m.F2V(f, (k + 1) % m.F2VNUM(f))}];
    for (const auto& s : sides)
        if (s.second != 1 || sides.count({s.first.second, s.first.first}) == 0)
            return false;
    return true;
}

TEST(editMeshSolid, aSurfaceBecomesAClosedShellOfItsThickness)
{
    for (bool front : {false, true})
    {
        editMesh m = square(0.0f);
        ASSERT_TRUE(m.makeSolid(0.5f, 0, front, true));
        EXPECT_EQ(m.vn(), 18u);
        EXPECT_EQ(m.fn(), 4u + 4u + 8u);
        EXPECT_TRUE(closedAndConsistent(m)) << front;
        EXPECT_NEAR(volume(m), 4.0 * 0.5, 1e-5) << front;
        for (unsigned v = 9; v < 18; ++v)
            EXPECT_FLOAT_EQ(m.vPos(v).z, front ? 0.5f : -0.5f);
        for (unsigned v = 0; v < 9; ++v)
            EXPECT_EQ(m.vPos(v).z, 0.0f);
        EXPECT_GT(m.en(), 0u);
    }
}

// The offset layer comes from the smoothed copy: the raised middle is lowered there, the
// surface keeps it.
TEST(editMeshSolid, theOffsetLayerIsSmoothedWithItsBorderHeld)
{
    editMesh plain = square(1.0f), smoothed = square(1.0f);
    ASSERT_TRUE(plain.makeSolid(0.1f, 0, false, true));
    ASSERT_TRUE(smoothed.makeSolid(0.1f, 4, false, true));
    EXPECT_EQ(smoothed.vPos(4).z, 1.0f);
    EXPECT_LT(smoothed.vPos(13).z, plain.vPos(13).z - 0.3f);
    // The border is held: its offset copies lie one thickness from the surface's border.
    for (unsigned v : {9u, 10u, 11u, 12u, 14u, 15u, 16u, 17u})
        EXPECT_NEAR((smoothed.vPos(v) - smoothed.vPos(v - 9)).length(), 0.1f, 1e-5f) << v;
    EXPECT_TRUE(closedAndConsistent(smoothed));
}

TEST(editMeshSolid, refusedInputsLeaveTheMeshAlone)
{
    struct row
    {
        const char* name;
        float thickness;
        bool replace;
        bool empty;
    };
    const row rows[] = {{"not replacing", 0.5f, false, false},
                        {"no thickness", 0.0f, true, false},
                        {"thickness not a number", std::numeric_limits<float>::quiet_NaN(), true, false},
                        {"no face", 0.5f, true, true}};
    for (const row& r : rows)
    {
        editMesh m = r.empty ? editMesh() : square(0.0f);
        if (r.empty)
            m.addVertex(1, 2, 3);
        const unsigned vn = m.vn(), fn = m.fn();
        EXPECT_FALSE(m.makeSolid(r.thickness, 2, false, r.replace)) << r.name;
        EXPECT_EQ(m.vn(), vn) << r.name;
        EXPECT_EQ(m.fn(), fn) << r.name;
    }
}

} // namespace
