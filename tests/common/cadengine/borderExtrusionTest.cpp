#include "common/cadengine/borderExtrusion.h"
#include "common/cadengine/alignedFrame.h"

#include "closingChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace RIR::CADENGINE;
using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MATH::point3;

namespace
{

// The upper half of a sphere of radius 5: an open crown with one border loop of 24 vertices.
void makeCrown(editMeshNode& node)
{
    roveze_test::makeSphere(node, 5.0f, 24, 12);
    roveze_test::cutFacesWhere(node.getEditMesh(), [](const point3<float>& p) { return p.y < -0.01f; });
    node.getEditMesh().deselectAllVertices();
}

} // namespace

TEST(cadBorderExtrusion, tubesOfTheirStepCountKeepTheInputInPlace)
{
    struct Case
    {
        point3<float> direction;
        float length;
        bool extend, joint;
        unsigned rings;
    } cases[] = {
        {point3<float>(0, 1, 0), 0.0f, false, false, 10},
        {point3<float>(1e-9f, -1, 0), 0.0f, false, false, 10},
        {point3<float>(1, 1, 0), 3.5f, false, false, 13},
        {point3<float>(0.3f, -0.2f, 0.9f), 0.0f, true, false, 17},
        {point3<float>(0, 1, 0.2f), 2.0f, false, true, 13},
    };
    editMeshNode crown;
    makeCrown(crown);
    const editMesh& in = crown.getEditMesh();
    for (const Case& c : cases)
    {
        editMeshNode result;
        EXPECT_EQ(borderExtrudeAndSmooth(crown, point3<float>(0, 0, 0), c.direction, c.length, result, c.extend,
                                         c.joint),
                  BORDER_EXTRUDE_SMOOTH_OK);
        const editMesh& m = result.getEditMesh();
        ASSERT_EQ(m.vn(), in.vn() + 24 * c.rings) << c.length;
        for (unsigned v = 0; v < in.vn(); ++v)
            EXPECT_EQ(m.vPos(v), in.vPos(v)) << c.length << " vertex " << v;
        for (unsigned f = 0; f < m.fn(); ++f)
            EXPECT_TRUE(m.isFaceDeleted(f) || m.F2VNUM(f) == 3) << f;
        // The tube grows against the direction (the border lies at or above 0 along it).
        const point3<float> d = cleanDirection(c.direction);
        float deepest = 0;
        for (unsigned v = in.vn(); v < m.vn(); ++v)
            deepest = std::min(deepest, m.vPos(v).dot(d));
        EXPECT_LT(deepest, -1.0f) << c.length;
    }
}

TEST(cadBorderExtrusion, aZeroComponentBelowEpsilonIsIgnored)
{
    editMeshNode crown, a, b;
    makeCrown(crown);
    borderExtrudeAndSmooth(crown, point3<float>(0, 0, 0), point3<float>(0, -1, 0), 1.0f, a, false, false);
    borderExtrudeAndSmooth(crown, point3<float>(0, 0, 0), point3<float>(1e-9f, -1, 0), 1.0f, b, false, false);
    ASSERT_EQ(a.getEditMesh().vn(), b.getEditMesh().vn());
    for (unsigned v = 0; v < a.getEditMesh().vn(); ++v)
        EXPECT_EQ(a.getEditMesh().vPos(v), b.getEditMesh().vPos(v)) << v;
}

TEST(cadBorderExtrusion, withoutAnOpenBorderTheInputComesBack)
{
    editMeshNode closed, result;
    roveze_test::makeSphere(closed, 5.0f, 12, 6);
    const BORDER_EXTRUDE_SMOOTH_ERROR answer =
        borderExtrudeAndSmooth(closed, point3<float>(0, 0, 0), point3<float>(0, 1, 0), 4.0f, result, true, true);
    EXPECT_TRUE(answer == BORDER_EXTRUDE_SMOOTH_NO_BORDER || answer == BORDER_EXTRUDE_SMOOTH_BORDER_TOO_SHORT);
    EXPECT_EQ(result.getEditMesh().vn(), closed.getEditMesh().vn());
    EXPECT_TRUE(roveze_test::isClosedAndOriented(result.getEditMesh()));
    EXPECT_EQ(int(BORDER_EXTRUDE_SMOOTH_NO_BORDER_EDGE), 2);
    EXPECT_EQ(int(BORDER_EXTRUDE_SMOOTH_OK), 3);
}

TEST(cadBorderExtrusion, theOutlineFormStartsTheTubeOnTheOutline)
{
    editMeshNode crown, result;
    makeCrown(crown);
    std::vector<point3<float>> outline;
    for (unsigned i = 0; i < 24; ++i)
    {
        const float a = -float(i) * 6.2831853f / 24.0f;
        outline.emplace_back(5.3f * std::cos(a), -0.5f, 5.3f * std::sin(a));
    }
    RIR::MATH::ray3<float> ray;
    ray.origin = point3<float>(0, 0, 0);
    ray.direction = point3<float>(0, 1, 0);
    EXPECT_EQ(borderExtrudeAndSmooth(crown, ray, 0.0f, outline, result, false, false), BORDER_EXTRUDE_SMOOTH_OK);
    EXPECT_GT(result.getEditMesh().vn(), crown.getEditMesh().vn() + 10 * 24);
}
