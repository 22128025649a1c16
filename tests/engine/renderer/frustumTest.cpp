#include "engine/renderer/frustum.h"
#include "tests/support/recordingRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

using RIR::CAM::frustum;
using RIR::CAM::frustumPlane;
using RIR::CAM::FRUSTUM_RESULT;
using RIR::MATH::axisAlignedBox3;
using RIR::MATH::matrix4;
using RIR::MATH::point3;
using P3 = point3<float>;
using box = axisAlignedBox3<float>;

namespace
{

frustumPlane plane(float nx, float ny, float nz, float d)
{
    frustumPlane p;
    p.normal = P3(nx, ny, nz);
    p.d = d;
    p.normalize();
    return p;
}

// The cube -1..1 on every axis, planes facing inwards: x >= -1, x <= 1, y <= 1, y >= -1, z >= -1, z <= 1.
struct cubeFrustum
{
    frustumPlane planes[6] = {plane(1, 0, 0, 1),  plane(-1, 0, 0, 1), plane(0, -1, 0, 1),
                              plane(0, 1, 0, 1),  plane(0, 0, 1, 1),  plane(0, 0, -1, 1)};
};

box around(float cx, float cy, float cz, float half)
{
    return box(P3(cx - half, cy - half, cz - half), P3(cx + half, cy + half, cz + half));
}

} // namespace

TEST(frustum, cornerTestsClassifyBoxesInsideStraddlingAndOutside)
{
    cubeFrustum f;
    struct
    {
        std::string name;
        box b;
        FRUSTUM_RESULT pn;
        bool quick;
    } cases[] = {
        {"inside", around(0, 0, 0, 0.5f), RIR::CAM::FRUSTUM_INSIDE, true},
        {"the whole frustum exactly", around(0, 0, 0, 1.0f), RIR::CAM::FRUSTUM_INSIDE, true},
        {"straddles x = 1", around(1, 0, 0, 0.5f), RIR::CAM::FRUSTUM_INTERSECT, true},
        {"touches x = 1 from outside", box(P3(1, 0, 0), P3(2, 0.5f, 0.5f)), RIR::CAM::FRUSTUM_INTERSECT, true},
        {"surrounds it", around(0, 0, 0, 3.0f), RIR::CAM::FRUSTUM_INTERSECT, true},
        // Outside by less than its whole size: only the corner tests reject it.
        {"just outside", around(-1.6f, 0, 0, 0.5f), RIR::CAM::FRUSTUM_OUTSIDE, true},
        {"far outside", around(-2.5f, 0, 0, 0.5f), RIR::CAM::FRUSTUM_OUTSIDE, false},
        {"outside in z", around(0, 0, 3, 0.5f), RIR::CAM::FRUSTUM_OUTSIDE, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(frustum::AABBvsFrustumPN(c.b, f.planes), c.pn) << c.name;
        EXPECT_EQ(frustum::AABBvsFrustum(c.b, f.planes), c.quick) << c.name;
    }
}

TEST(frustum, maskedTestSkipsClearedPlanesAndRemembersTheRejectingPlane)
{
    cubeFrustum f;
    std::uint32_t out = 77;
    int last = 3;
    // No plane left to test: inside, the hint untouched.
    EXPECT_EQ(frustum::AABBvsFrustumPNM(around(9, 9, 9, 0.1f), f.planes, last, 0u, out), RIR::CAM::FRUSTUM_INSIDE);
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(last, 3);
    // Outside plane 1 (x <= 1) only: with that plane masked out it is inside.
    const box right = around(2, 0, 0, 0.25f);
    EXPECT_EQ(frustum::AABBvsFrustumPNM(right, f.planes, last, 0x3Fu & ~0x2u, out), RIR::CAM::FRUSTUM_INSIDE);
    EXPECT_EQ(last, 3);
    // Rejected by plane 1: remembered.
    EXPECT_EQ(frustum::AABBvsFrustumPNM(right, f.planes, last, 0x3Fu, out), RIR::CAM::FRUSTUM_OUTSIDE);
    EXPECT_EQ(last, 1);
    // Only the remembered plane set and the box outside it: outside, the hint kept.
    EXPECT_EQ(frustum::AABBvsFrustumPNM(right, f.planes, last, 0x2u, out), RIR::CAM::FRUSTUM_OUTSIDE);
    EXPECT_EQ(last, 1);
    // Straddling planes 0 and 3 (x >= -1 and y >= -1): exactly those in the out mask.
    EXPECT_EQ(frustum::AABBvsFrustumPNM(around(-1, -1, 0, 0.5f), f.planes, last, 0x3Fu, out),
              RIR::CAM::FRUSTUM_INTERSECT);
    EXPECT_EQ(out, 0x1u | 0x8u);
    EXPECT_EQ(last, 1);
    // The remembered plane straddled counts in the mask too; a hint outside 0..5 is no hint.
    last = 0;
    EXPECT_EQ(frustum::AABBvsFrustumPNM(around(-1, -1, 0, 0.5f), f.planes, last, 0x3Fu, out),
              RIR::CAM::FRUSTUM_INTERSECT);
    EXPECT_EQ(out, 0x1u | 0x8u);
    last = 17;
    EXPECT_EQ(frustum::AABBvsFrustumPNM(right, f.planes, last, 0x3Fu, out), RIR::CAM::FRUSTUM_OUTSIDE);
    EXPECT_EQ(last, 1);
}

// Coherency over a camera's real frustum: a full mask answers as the corner test, and the boxes inside a
// straddling box, tested against its out mask only, answer as the corner test over all planes.
TEST(frustum, outMasksOfAParentServeItsChildrenOnACameraFrustum)
{
    roveze_test::recordingRenderer r;
    r.setCameraState(matrix4<float>().getPerspectiveLHDeg(60.0f, 1.3f, 0.5f, 40.0f),
                     matrix4<float>().setTranslate(0.3f, -0.2f, 6.0f));
    r.updateFrustum();
    const frustumPlane* planes = r.getFrustumPlane();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(-12.0f, 12.0f), size(0.2f, 6.0f);
    int straddling = 0, childrenChecked = 0;
    for (int i = 0; i < 400; ++i)
    {
        const P3 lo(position(random), position(random), position(random) + 10.0f);
        const P3 hi = lo + P3(size(random), size(random), size(random));
        const box parent(lo, hi);
        int last = -1;
        std::uint32_t out = 0;
        const FRUSTUM_RESULT full = frustum::AABBvsFrustumPNM(parent, planes, last, 0x3Fu, out);
        ASSERT_EQ(full, frustum::AABBvsFrustumPN(parent, planes)) << i;
        if (full == RIR::CAM::FRUSTUM_OUTSIDE)
        {
            EXPECT_TRUE(last >= 0 && last < 6) << i;
            continue;
        }
        EXPECT_EQ(full == RIR::CAM::FRUSTUM_INTERSECT, out != 0u) << i;
        if (full != RIR::CAM::FRUSTUM_INTERSECT)
            continue;
        ++straddling;
        const P3 mid = (lo + hi) * 0.5f;
        for (int octant = 0; octant < 8; ++octant)
        {
            const box child(P3(octant & 1 ? mid.x : lo.x, octant & 2 ? mid.y : lo.y, octant & 4 ? mid.z : lo.z),
                            P3(octant & 1 ? hi.x : mid.x, octant & 2 ? hi.y : mid.y, octant & 4 ? hi.z : mid.z));
            int childLast = last;
            std::uint32_t childOut = 0;
            EXPECT_EQ(frustum::AABBvsFrustumPNM(child, planes, childLast, out, childOut),
                      frustum::AABBvsFrustumPN(child, planes))
                << i << " " << octant;
            EXPECT_EQ(childOut & ~out, 0u);
            ++childrenChecked;
        }
    }
    EXPECT_GT(straddling, 20);
    EXPECT_GT(childrenChecked, 160);
}
