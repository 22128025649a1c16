#include "engine/renderer/cameraState.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/transformState.h"
#include "engine/renderer/viewportStates.h"
#include "tests/support/mathCompare.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using RIR::MATH::matrix4;
using RIR::MATH::maxDifference;
using RIR::MATH::point3;
using RIR::RENDERING::cameraState;
using RIR::RENDERING::renderer;
using RIR::RENDERING::transformState;
using RIR::RENDERING::RENDERSTATE::viewportstate;
using P3 = point3<float>;
using M4 = matrix4<float>;

namespace
{

const M4 identity;

viewportstate viewport(int x, int y, int width, int height)
{
    return viewportstate(x, y, width, height, false, viewportstate::VIEWPORT_AS_DEFINED);
}

M4 translation(float x, float y, float z)
{
    return M4().setTranslate(x, y, z);
}

// Camera at (0.5, -0.25, -6) looking at the origin, and a turned, scaled, moved world.
M4 lookAtOrigin()
{
    return M4().getLookAtLH(P3(0.5f, -0.25f, -6.0f), P3(0, 0, 0), P3(0, 1, 0));
}
M4 turnedWorld()
{
    return M4().setRotateDeg(30.0f, 1, 2, 3) * M4().setScale(1.5f, 0.5f, 2.0f) *
           translation(0.2f, 0.1f, 0.3f);
}

// A perspective projection that puts the near plane at clip z = -w, so that window depth 0 lies on it.
M4 symmetricDepthPerspective(float nearZ, float farZ)
{
    M4 p(true);
    p(0, 0) = 1.0f;
    p(1, 1) = 1.0f;
    p(2, 2) = (farZ + nearZ) / (farZ - nearZ);
    p(2, 3) = 1.0f;
    p(3, 2) = -2.0f * farZ * nearZ / (farZ - nearZ);
    return p;
}

struct scene
{
    const char* name;
    M4 world, view, projection;
    viewportstate port;
};

std::vector<scene> invertibleScenes()
{
    return {
        {"identity", identity, identity, identity, viewport(0, 0, 320, 240)},
        {"perspective", identity, translation(0, 0, 5), M4().getPerspectiveLHDeg(45.0f, 4.0f / 3.0f, 1, 10),
         viewport(0, 0, 320, 240)},
        {"orthographic, offset viewport", translation(1, 2, 0), identity,
         M4().getOrthoLH(-4, 4, -3, 3, 0.5f, 20), viewport(17, 9, 101, 77)},
        {"look-at, turned world", turnedWorld(), lookAtOrigin(),
         M4().getPerspectiveLHDeg(60.0f, 1.5f, 0.5f, 50), viewport(0, 0, 640, 427)},
    };
}

// A scene's matrices as states, and as the current copies of a renderer that applied them.
struct sceneStates
{
    explicit sceneStates(const scene& s)
    {
        transform.initWorldMatrix(s.world);
        camera.initViewMatrix(s.view).initProjectionMatrix(s.projection);
        current.setTransformState(s.world);
        current.setCameraState(s.projection, s.view);
        current.setViewportState(s.port);
    }
    transformState transform;
    cameraState camera;
    roveze_test::recordingRenderer current;
};

const P3 pointsInFront[] = {{0, 0, 0}, {0.3f, -0.2f, 0.4f}, {-0.7f, 0.5f, -0.5f}, {0.1f, 0.6f, 0.2f}};

} // namespace

TEST(projection, identityMatricesMapTheUnitCubeOntoTheViewportAndDepthRange)
{
    struct Case
    {
        P3 in, window;
    } cases[] = {
        {{0, 0, 0}, {160, 120, 0.5f}},
        {{1, 1, 1}, {320, 240, 1}},
        {{-1, -1, -1}, {0, 0, 0}},
        {{0.5f, -0.5f, 0}, {240, 60, 0.5f}},
    };
    // The viewport's own position is not applied.
    for (const viewportstate& port : {viewport(0, 0, 320, 240), viewport(50, 40, 320, 240)})
        for (const Case& c : cases)
        {
            P3 out(9, 9, 9);
            EXPECT_EQ(&renderer::project(identity, identity, identity, port, c.in, out), &out);
            EXPECT_EQ(out, c.window) << port.pixelX.cV();
        }
}

TEST(projection, aZeroHomogeneousWeightIsNotDividedBy)
{
    // The last column is zero: every point gets w = 0 and keeps its undivided coordinates.
    M4 flat;
    flat(3, 3) = 0.0f;
    P3 out;
    renderer::project(identity, identity, flat, viewport(0, 0, 100, 50), P3(0.5f, 0.5f, 0.5f), out);
    EXPECT_EQ(out, P3(75, 37.5f, 0.75f));

    // The inverse of this projection gives w = 1 * 0 + 1 * 0 = 0 for the window column x = 50, where the
    // normalised x is 0; q = (0, 0.5, 0.5, 1) x inverse = (1, 0.5, 0.5, 0).
    const M4 inverse(1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0);
    P3 back;
    ASSERT_TRUE(renderer::unproject(identity, identity, inverse.getInverse(), viewport(0, 0, 100, 50),
                                    P3(50, 37.5f, 0.75f), back));
    EXPECT_LT(maxDifference(back, P3(1, 0.5f, 0.5f)), 1e-6);
}

TEST(projection, unprojectReturnsTheProjectedPointInEveryForm)
{
    for (const scene& s : invertibleScenes())
    {
        const sceneStates states(s);
        const transformState& transform = states.transform;
        const cameraState& camera = states.camera;
        const roveze_test::recordingRenderer& current = states.current;
        for (const P3& p : pointsInFront)
        {
            P3 window, onStates, onCurrent, back, backOnStates, backOnCurrent;
            renderer::project(s.world, s.view, s.projection, s.port, p, window);
            renderer::project(transform, camera, s.port, p, onStates);
            current.project(p, onCurrent);
            EXPECT_EQ(onStates, window) << s.name;
            EXPECT_EQ(onCurrent, window) << s.name;
            ASSERT_TRUE(renderer::unproject(s.world, s.view, s.projection, s.port, window, back));
            ASSERT_TRUE(renderer::unproject(transform, camera, s.port, window, backOnStates));
            ASSERT_TRUE(current.unproject(window, backOnCurrent));
            EXPECT_LT(maxDifference(back, p), 2e-5) << s.name << " " << window.x << ", " << window.y;
            EXPECT_EQ(backOnStates, back) << s.name;
            EXPECT_EQ(backOnCurrent, back) << s.name;
        }
    }
}

TEST(projection, aPointMayBeItsOwnOutput)
{
    const scene s = invertibleScenes()[3];
    P3 p = pointsInFront[1], expected;
    renderer::project(s.world, s.view, s.projection, s.port, p, expected);
    renderer::project(s.world, s.view, s.projection, s.port, p, p);
    EXPECT_EQ(p, expected);
    ASSERT_TRUE(renderer::unproject(s.world, s.view, s.projection, s.port, p, p));
    EXPECT_LT(maxDifference(p, pointsInFront[1]), 2e-5);
}

TEST(pickRay, theCentreRayOfACameraAlongZStartsOnTheNearPlane)
{
    const M4 projection = symmetricDepthPerspective(1.0f, 10.0f);
    P3 origin, direction;
    ASSERT_TRUE(renderer::pickRay(160, 120, identity, identity, projection, viewport(0, 0, 320, 240), origin,
                                  direction));
    EXPECT_LT(maxDifference(origin, P3(0, 0, 1)), 1e-6) << origin.z;
    EXPECT_LT(maxDifference(direction, P3(0, 0, 1)), 1e-6);
}

TEST(pickRay, theRayStartsAtWindowDepthZeroAndRunsThroughTheFarPointWithUnitLength)
{
    for (const scene& s : invertibleScenes())
    {
        const sceneStates states(s);
        const transformState& transform = states.transform;
        const cameraState& camera = states.camera;
        const roveze_test::recordingRenderer& current = states.current;
        const int x = 37, y = 21;
        P3 origin, direction, onStatesOrigin, onStatesDirection, currentOrigin, currentDirection;
        ASSERT_TRUE(renderer::pickRay(x, y, s.world, s.view, s.projection, s.port, origin, direction));
        ASSERT_TRUE(renderer::pickRay(x, y, s.port, camera, transform, onStatesOrigin, onStatesDirection));
        ASSERT_TRUE(current.pickRay(x, y, currentOrigin, currentDirection));
        EXPECT_EQ(onStatesOrigin, origin) << s.name;
        EXPECT_EQ(onStatesDirection, direction) << s.name;
        EXPECT_EQ(currentOrigin, origin) << s.name;
        EXPECT_EQ(currentDirection, direction) << s.name;

        P3 start, farPoint, nearWindow;
        ASSERT_TRUE(renderer::unproject(s.world, s.view, s.projection, s.port, P3(x, y, 0), start));
        ASSERT_TRUE(renderer::unproject(s.world, s.view, s.projection, s.port, P3(x, y, 1), farPoint));
        EXPECT_EQ(origin, start) << s.name;
        EXPECT_NEAR(direction.length(), 1.0f, 1e-6) << s.name;
        P3 toFar = farPoint - origin;
        EXPECT_LT(maxDifference(direction, toFar.normalize()), 1e-6) << s.name;
        renderer::project(s.world, s.view, s.projection, s.port, origin, nearWindow);
        EXPECT_LT(maxDifference(nearWindow, P3(x, y, 0)), 5e-3) << s.name;
    }
}

TEST(pickRay, orthographicRaysUnderTheViewportAreParallel)
{
    const M4 projection = M4().getOrthoLH(-4, 4, -3, 3, 0.5f, 20);
    P3 o1, d1, o2, d2;
    ASSERT_TRUE(renderer::pickRay(3, 4, identity, identity, projection, viewport(0, 0, 80, 60), o1, d1));
    ASSERT_TRUE(renderer::pickRay(70, 50, identity, identity, projection, viewport(0, 0, 80, 60), o2, d2));
    EXPECT_LT(maxDifference(d1, P3(0, 0, 1)), 1e-6);
    EXPECT_LT(maxDifference(d2, d1), 1e-6);
    EXPECT_NE(o1, o2);
}

// A minimised window draws into a 0 x 0 viewport every frame: nothing is divided by its size and the
// caller's values stay.
TEST(pickRay, anEmptyViewportLeavesTheOutputsAndAnswersFalse)
{
    struct Case
    {
        int width, height;
    } cases[] = {{0, 0}, {0, 240}, {320, 0}, {-5, 240}, {320, -1}};
    for (const Case& c : cases)
    {
        viewportstate port = viewport(0, 0, 320, 240);
        port.pixelWidth.setValue(c.width);
        port.pixelHeight.setValue(c.height);
        const P3 kept(1, 2, 3), keptToo(4, 5, 6);
        P3 out = kept, origin = kept, direction = keptToo;
        EXPECT_FALSE(renderer::unproject(identity, identity, identity, port, P3(1, 1, 0), out));
        EXPECT_FALSE(renderer::pickRay(1, 1, identity, identity, identity, port, origin, direction));
        EXPECT_EQ(out, kept) << c.width << " x " << c.height;
        EXPECT_EQ(origin, kept);
        EXPECT_EQ(direction, keptToo);

        roveze_test::recordingRenderer current;
        current.setViewportState(port);
        EXPECT_FALSE(current.unproject(P3(1, 1, 0), out));
        EXPECT_FALSE(current.pickRay(1, 1, origin, direction));
        EXPECT_EQ(out, kept);
        EXPECT_EQ(origin, kept);
        EXPECT_EQ(direction, keptToo);
        EXPECT_TRUE(std::isfinite(renderer::project(identity, identity, identity, port, P3(1, 1, 1), out).x));
    }
}
