#include "spatialFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace RIR::MATH;
using namespace RIR::MATH::SPATIAL;
using namespace roveze_test;

namespace
{

using M4 = matrix4<float>;
using V4 = point4<float>;
const M4 I = M4::IDENTITY();

// With identity matrices a point (x, y, z) lands at ((x + 1) w / 2, (y + 1) h / 2).
struct screenSetup
{
    soup mesh;
    vertTree verts{&mesh};
    faceTree faces{&mesh};
    V4 viewport{0, 0, 200, 100};

    explicit screenSetup(unsigned n = 1500, unsigned seed = 2u)
    {
        mesh = randomSoup(n, 1.0f, seed, 0.05f);
        EXPECT_TRUE(verts.construct(16));
        EXPECT_TRUE(faces.constructUsingBBox(16));
    }
};

} // namespace

TEST(screenProjection, yGrowsUpAndZIsIgnored)
{
    const screenProjection proj(I, I, I, V4(5, 7, 200, 100));
    struct Case
    {
        P3 p;
        float sx, sy;
    } cases[] = {
        {P3(0, 1, 0), 100, 100},
        {P3(-1, -1, 0), 0, 0},
        {P3(1, 1, 0), 200, 100},
        {P3(0.5f, -0.5f, 9), 150, 25},
    };
    for (const auto& k : cases)
    {
        float sx, sy;
        proj.project(k.p, sx, sy);
        EXPECT_EQ(sx, k.sx);
        EXPECT_EQ(sy, k.sy);
    }
    // w exactly 0 divides by 1; a negative w (behind the eye) is divided through as well.
    M4 zeroW(true);
    zeroW(0, 0) = zeroW(1, 1) = 1;
    float sx, sy;
    screenProjection(zeroW, I, I, V4(0, 0, 2, 2)).project(P3(0.5f, 0.25f, 3), sx, sy);
    EXPECT_EQ(sx, 1.5f);
    EXPECT_EQ(sy, 1.25f);
    M4 flip = I;
    flip(3, 3) = -1;
    screenProjection(flip, I, I, V4(0, 0, 2, 2)).project(P3(0.5f, 0.25f, 0), sx, sy);
    EXPECT_EQ(sx, 0.5f);
    EXPECT_EQ(sy, 0.75f);
}

// Left-handed perspective with the eye at the origin: w is the view depth z.
TEST(screenProjection, theClippedFormRejectsPointsAtOrBehindTheEye)
{
    const M4 perspective = I.getPerspectiveLHDeg(90.0f, 1.0f, 0.1f, 100.0f);
    const screenProjection proj(perspective, I, I, V4(0, 0, 100, 100));
    float sx = -1, sy = -1;
    ASSERT_TRUE(proj.projectInFront(P3(-1, -1, 5), sx, sy));
    EXPECT_NEAR(sx, 40.0f, 1e-4f);
    EXPECT_NEAR(sy, 40.0f, 1e-4f);
    float mx, my;
    proj.project(P3(1, 1, -5), mx, my);
    EXPECT_NEAR(mx, 40.0f, 1e-4f) << "the plain form mirrors a point behind the eye onto the screen";
    sx = sy = -7;
    EXPECT_FALSE(proj.projectInFront(P3(1, 1, -5), sx, sy));
    EXPECT_FALSE(proj.projectInFront(P3(1, 1, 0), sx, sy));
    EXPECT_EQ(sx, -7.0f) << "outputs untouched";
}

// A box behind the eye whose mirrored corners miss the shape: the plain tests cull it, the
// clipped ones never cull a box reaching behind the eye; a box in front is tested alike.
TEST(screenProjection, clippedNodeTestsPassBoxesReachingBehindTheEye)
{
    const M4 perspective = I.getPerspectiveLHDeg(90.0f, 1.0f, 0.1f, 100.0f);
    const screenProjection proj(perspective, I, I, V4(0, 0, 100, 100));
    nodeBox behind;
    behind.add(P3(1, 1, -3));
    behind.add(P3(2, 2, -2));
    nodeBox front;
    front.add(P3(1, 1, 2));
    front.add(P3(2, 2, 3));
    const screenRect rect(80, 80, 5, 5);
    const screenCircle circle(82, 82, 2);
    EXPECT_FALSE((rectNodeTest{proj, rect, false}(behind)));
    EXPECT_TRUE((rectNodeTest{proj, rect, true}(behind)));
    EXPECT_FALSE((circleNodeTest{proj, circle, false}(behind)));
    EXPECT_TRUE((circleNodeTest{proj, circle, true}(behind)));
    // In front the box spans screen 66.7..100: both forms agree.
    EXPECT_TRUE((rectNodeTest{proj, rect, true}(front)));
    EXPECT_TRUE((rectNodeTest{proj, rect, false}(front)));
    EXPECT_FALSE((rectNodeTest{proj, screenRect(10, 10, 5, 5), true}(front)));
}

TEST(screenQueries, rectanglesMatchBruteForceInEveryForm)
{
    screenSetup s;
    M4 view, perspective, model = I;
    view.setLookAtLH(P3(0.7f, 0.9f, -4), P3(0, 0, 0), P3(0, 1, 0));
    perspective.setPerspectiveLHDeg(45, 2, 0.1f, 100);
    model(3, 0) = 0.25f; // a translation along x
    struct Camera
    {
        const char* name;
        const M4 &p, &v, &m;
    } cameras[] = {{"identity", I, I, I}, {"perspective", perspective, view, model}};
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> at(-20, 220), size(-80, 80);
    for (const Camera& cam : cameras)
    {
        const screenProjection proj(cam.p, cam.v, cam.m, s.viewport);
        for (int i = 0; i < 100; ++i)
        {
            // Whole pixels, so that corner and size forms describe exactly the same rectangle.
            const float x = std::round(at(rng)), y = std::round(at(rng) / 2), w = std::round(size(rng)),
                        h = std::round(size(rng) / 2);
            const screenRect r(x, y, w, h);
            const auto wantV =
                treeOrderFilter(s.verts,
                                [&](unsigned e) {
                                    return vertRectIntersectionFunctor<triMeshVertWrapOf<soup>>()(
                                        s.verts.vertWrap, e, proj, r);
                                });
            const auto wantF =
                treeOrderFilter(s.faces,
                                [&](unsigned e) {
                                    return faceRectIntersectionFunctor<triMeshFaceWrapOf<soup>>()(
                                        s.faces.faceWrap, e, proj, r);
                                });
            std::vector<unsigned> got{1}, flipped, box2D;
            EXPECT_EQ(s.verts.getElementsInRect(x, y, w, h, cam.p, cam.v, cam.m, s.viewport, got),
                      wantV.size());
            EXPECT_EQ(got, wantV) << cam.name;
            EXPECT_EQ(s.verts.getNumElementsInRect(x, y, w, h, cam.p, cam.v, cam.m, s.viewport),
                      wantV.size());
            // The same rectangle from its other corner, and as a 2-D box with corners either way.
            s.verts.getElementsInRect(x + w, y + h, -w, -h, cam.p, cam.v, cam.m, s.viewport, flipped);
            EXPECT_EQ(flipped, got);
            s.verts.getElementsInBox2D(x + w, y, x, y + h, cam.p, cam.v, cam.m, s.viewport, box2D);
            EXPECT_EQ(box2D, got);
            EXPECT_EQ(s.faces.getElementsInRect(x, y, w, h, cam.p, cam.v, cam.m, s.viewport, got),
                      wantF.size());
            EXPECT_EQ(got, wantF) << cam.name;
            EXPECT_EQ(s.faces.getNumElementsInBox2D(x, y, x + w, y + h, cam.p, cam.v, cam.m, s.viewport),
                      wantF.size());
            std::vector<unsigned> leaves, leaves2D;
            s.faces.getLeavesInRect(x, y, w, h, cam.p, cam.v, cam.m, s.viewport, leaves);
            s.faces.getLeavesInBox2D(x, y, x + w, y + h, cam.p, cam.v, cam.m, s.viewport, leaves2D);
            EXPECT_EQ(leaves, leaves2D);
            EXPECT_EQ(s.faces.getNumLeavesInRect(x, y, w, h, cam.p, cam.v, cam.m, s.viewport), leaves.size());
            EXPECT_EQ(s.faces.getNumLeavesInBox2D(x, y, x + w, y + h, cam.p, cam.v, cam.m, s.viewport),
                      leaves.size());
        }
    }
}

TEST(screenQueries, circlesMatchBruteForceAndOnlyTheCountMovesByTheViewport)
{
    screenSetup s;
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> at(0, 200), size(0, 40);
    const V4 moved(10, 20, s.viewport.z, s.viewport.w);
    const screenProjection proj(I, I, I, s.viewport);
    for (int i = 0; i < 100; ++i)
    {
        const float cx = at(rng), cy = at(rng) / 2, r = size(rng);
        const screenCircle c(cx, cy, r);
        const auto wantV = treeOrderFilter(
            s.verts,
            [&](unsigned e) {
                return vertCircleIntersectionFunctor<triMeshVertWrapOf<soup>>()(s.verts.vertWrap, e, proj, c);
            });
        const auto wantF = treeOrderFilter(
            s.faces,
            [&](unsigned e) {
                return faceCircleIntersectionFunctor<triMeshFaceWrapOf<soup>>()(s.faces.faceWrap, e, proj, c);
            });
        std::vector<unsigned> got, shifted, leaves, leavesMoved;
        EXPECT_EQ(s.verts.getElementsInCircle(cx, cy, r, I, I, I, s.viewport, got), wantV.size());
        EXPECT_EQ(got, wantV);
        EXPECT_EQ(s.faces.getElementsInCircle(cx, cy, r, I, I, I, s.viewport, got), wantF.size());
        EXPECT_EQ(got, wantF);
        // The viewport's x and y move nothing but the element count's centre.
        s.faces.getElementsInCircle(cx, cy, r, I, I, I, moved, shifted);
        EXPECT_EQ(shifted, got);
        s.faces.getLeavesInCircle(cx, cy, r, I, I, I, s.viewport, leaves);
        s.faces.getLeavesInCircle(cx, cy, r, I, I, I, moved, leavesMoved);
        EXPECT_EQ(leaves, leavesMoved);
        EXPECT_EQ(s.faces.getNumLeavesInCircle(cx, cy, r, I, I, I, moved), leaves.size());
        EXPECT_EQ(s.faces.getNumElementsInCircle(cx, cy, r, I, I, I, s.viewport), wantF.size());
        EXPECT_EQ(s.faces.getNumElementsInCircle(cx - 10, cy - 20, r, I, I, I, moved), wantF.size());
    }
}

TEST(screenQueries, boundsAreInclusiveAndFacesNeedACornerInside)
{
    soup m;
    m.addVertex(P3(0, 0, 0));                                // screen (100, 50)
    m.addTriangle(P3(-1, -1, 0), P3(1, -1, 0), P3(0, 1, 0)); // covers the centre, corners far away
    vertTree v(&m);
    faceTree f(&m);
    ASSERT_TRUE(v.construct(40));
    ASSERT_TRUE(f.constructUsingBBox(40));
    const V4 vp(0, 0, 200, 100);
    std::vector<unsigned> got;
    // The vertex on the rectangle's edge and on the circle.
    EXPECT_EQ(v.getElementsInRect(90, 50, 10, 20, I, I, I, vp, got), 1u);
    EXPECT_EQ(got, std::vector<unsigned>{0});
    EXPECT_EQ(v.getElementsInCircle(100, 60, 10, I, I, I, vp, got), 1u);
    EXPECT_EQ(v.getElementsInCircle(100, 60.001f, 10, I, I, I, vp, got), 0u);
    // The big face covers the small rectangle round the centre but has no corner in it.
    EXPECT_EQ(f.getElementsInRect(95, 45, 10, 10, I, I, I, vp, got), 0u);
    EXPECT_EQ(f.getElementsInCircle(100, 50, 10, I, I, I, vp, got), 0u);
    EXPECT_EQ(f.getElementsInRect(-5, -5, 10, 10, I, I, I, vp, got), 1u) << "corner (0, 0) inside";
    // Doubling the viewport doubles the screen coordinates.
    EXPECT_EQ(v.getElementsInRect(190, 95, 20, 10, I, I, I, V4(0, 0, 400, 200), got), 1u);
}

TEST(screenQueries, pointsBehindTheEyeAreProjectedToo)
{
    soup m;
    m.addVertex(P3(0.5f, 0.5f, 0));
    vertTree v(&m);
    ASSERT_TRUE(v.construct(40));
    M4 behind = I;
    behind(3, 3) = -1; // every point gets w = -1
    std::vector<unsigned> got;
    // (0.5, 0.5) / -1 = (-0.5, -0.5): screen (50, 25) in a 200 x 100 viewport.
    EXPECT_EQ(v.getElementsInRect(45, 20, 10, 10, behind, I, I, V4(0, 0, 200, 100), got), 1u);
    // A box wholly left of the viewport fails a rectangle that starts at x = 0.
    soup left;
    left.addVertex(P3(-3, 0, 0));
    left.addVertex(P3(-2, 0.5f, 0));
    vertTree l(&left);
    ASSERT_TRUE(l.construct(40));
    EXPECT_EQ(l.getNumLeavesInRect(0, 0, 200, 100, I, I, I, V4(0, 0, 200, 100)), 0u);
}

TEST(screenQueries, onlyTheRectangleLeafCountLeavesTheMarks)
{
    screenSetup s;
    const V4& vp = s.viewport;
    std::vector<unsigned> list;
    const screenProjection proj(I, I, I, vp);
    const unsigned rectReach =
        reachableCount(s.faces.tree.root, rectNodeTest{proj, screenRect(20, 10, 60, 30)});
    const unsigned circleReach =
        reachableCount(s.faces.tree.root, circleNodeTest{proj, screenCircle(80, 40, 15)});
    ASSERT_GT(rectReach, 3u);
    clearVisitMarks(s.faces.tree.root);
    s.faces.getNumLeavesInRect(20, 10, 60, 30, I, I, I, vp);
    s.faces.getNumLeavesInBox2D(20, 10, 80, 40, I, I, I, vp);
    EXPECT_EQ(visitedCount(s.faces.tree.root), 0u);
    for (int form = 0; form < 3; ++form)
    {
        clearVisitMarks(s.faces.tree.root);
        if (form == 0)
            s.faces.getLeavesInRect(20, 10, 60, 30, I, I, I, vp, list);
        else if (form == 1)
            s.faces.getElementsInRect(20, 10, 60, 30, I, I, I, vp, list);
        else
            s.faces.getNumElementsInRect(20, 10, 60, 30, I, I, I, vp);
        EXPECT_EQ(visitedCount(s.faces.tree.root), rectReach) << form;
    }
    clearVisitMarks(s.faces.tree.root);
    s.faces.getNumLeavesInCircle(80, 40, 15, I, I, I, vp);
    EXPECT_EQ(visitedCount(s.faces.tree.root), circleReach);
}
