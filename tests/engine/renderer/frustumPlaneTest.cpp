#include "engine/renderer/frustumPlane.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using RIR::MATH::matrix4;

namespace
{

matrix4<float> identity()
{
    matrix4<float> m;
    m.setIdentity();
    return m;
}

matrix4<float> translation(float x, float y, float z)
{
    matrix4<float> m = identity();
    m(3, 0) = x;
    m(3, 1) = y;
    m(3, 2) = z;
    return m;
}

struct expectedPlane
{
    float nx, ny, nz, d;
    std::array<int, 3> signs;
};

struct frustumCase
{
    std::string name;
    matrix4<float> projection;
    matrix4<float> view;
    // Left, right, top, bottom, near, far.
    std::array<expectedPlane, 6> planes;
};

const float h = std::sqrt(0.5f);

} // namespace

TEST(frustumPlane, planesOfCamerasAsATable)
{
    matrix4<float> perspective;
    perspective.setPerspectiveLHDeg(90.0f, 1.0f, 1.0f, 10.0f);
    matrix4<float> ortho;
    ortho.setOrthoLH(-2.0f, 2.0f, -1.0f, 1.0f, 0.0f, 4.0f);
    const std::vector<frustumCase> cases = {
        {"identity: orthographic onto [-1, 1], depth 0 to 1",
         identity(),
         identity(),
         {{{1, 0, 0, 1, {1, 1, 1}},
           {-1, 0, 0, 1, {0, 1, 1}},
           {0, -1, 0, 1, {1, 0, 1}},
           {0, 1, 0, 1, {1, 1, 1}},
           {0, 0, 1, 0, {1, 1, 1}},
           {0, 0, -1, 1, {1, 1, 0}}}}},
        {"orthographic box x in [-2, 2], y in [-1, 1], z in [0, 4]",
         ortho,
         identity(),
         {{{1, 0, 0, 2, {1, 1, 1}},
           {-1, 0, 0, 2, {0, 1, 1}},
           {0, -1, 0, 1, {1, 0, 1}},
           {0, 1, 0, 1, {1, 1, 1}},
           {0, 0, 1, 0, {1, 1, 1}},
           {0, 0, -1, 4, {1, 1, 0}}}}},
        {"identity projection seen from a view moved by (2, 0, 5)",
         identity(),
         translation(2.0f, 0.0f, 5.0f),
         {{{1, 0, 0, 3, {1, 1, 1}},
           {-1, 0, 0, -1, {0, 1, 1}},
           {0, -1, 0, 1, {1, 0, 1}},
           {0, 1, 0, 1, {1, 1, 1}},
           {0, 0, 1, 5, {1, 1, 1}},
           {0, 0, -1, -4, {1, 1, 0}}}}},
        {"perspective 90 degrees, near 1, far 10",
         perspective,
         identity(),
         {{{h, 0, h, 0, {1, 1, 1}},
           {-h, 0, h, 0, {0, 1, 1}},
           {0, -h, h, 0, {1, 0, 1}},
           {0, h, h, 0, {1, 1, 1}},
           {0, 0, 1, -1, {1, 1, 1}},
           {0, 0, -1, 10, {1, 1, 0}}}}},
    };
    roveze_test::recordingRenderer render;
    for (const frustumCase& c : cases)
    {
        render.setCameraState(c.projection, c.view);
        render.updateFrustum();
        const RIR::CAM::frustumPlane* planes = render.getFrustumPlane();
        for (int i = 0; i < 6; ++i)
        {
            const expectedPlane& e = c.planes[std::size_t(i)];
            const RIR::CAM::frustumPlane& p = planes[i];
            const std::string where = c.name + ", plane " + std::to_string(i);
            EXPECT_NEAR(p.normal.x, e.nx, 1e-5f) << where;
            EXPECT_NEAR(p.normal.y, e.ny, 1e-5f) << where;
            EXPECT_NEAR(p.normal.z, e.nz, 1e-5f) << where;
            EXPECT_NEAR(p.d, e.d, 1e-5f) << where;
            EXPECT_EQ((std::array<int, 3>{p.signX, p.signY, p.signZ}), e.signs) << where;
        }
    }
}

TEST(frustumPlane, onlyUpdateFrustumRecomputesThePlanes)
{
    roveze_test::recordingRenderer render;
    render.updateFrustum();
    render.setCameraState(identity(), translation(5.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(render.getFrustumPlane()[0].d, 1.0f);
    render.updateFrustum();
    EXPECT_FLOAT_EQ(render.getFrustumPlane()[0].d, 6.0f);
    EXPECT_FLOAT_EQ(render.getFrustumPlane()[0].distance(RIR::MATH::point3<float>(-6.0f, 0.0f, 0.0f)), 0.0f);
}

TEST(frustumPlane, normalizeLeavesAZeroNormalAndSetsTheSigns)
{
    RIR::CAM::frustumPlane p;
    p.normal = RIR::MATH::point3<float>(0.0f, -3.0f, 4.0f);
    p.d = 10.0f;
    p.normalize();
    EXPECT_FLOAT_EQ(p.normal.y, -0.6f);
    EXPECT_FLOAT_EQ(p.d, 2.0f);
    EXPECT_EQ((std::array<int, 3>{p.signX, p.signY, p.signZ}), (std::array<int, 3>{1, 0, 1}));
    RIR::CAM::frustumPlane zero;
    zero.normal = RIR::MATH::point3<float>(0.0f, 0.0f, -0.0f);
    zero.d = 3.0f;
    zero.normalize();
    EXPECT_FLOAT_EQ(zero.d, 3.0f);
}
