#include "common/tools/alignMarkers.h"

#include "tests/common/tools/pointChecks.h"

#include <gtest/gtest.h>

using RIR::MATH::matrix4;
using RIR::MATH::point3;
using roveze_test::expectNear;

namespace
{
point3<float> P(float x, float y, float z)
{
    return point3<float>(x, y, z);
}
// Points far enough apart that none removes another.
point3<float> spread(unsigned i)
{
    return P(10.0f * float(i), 3.0f * float(i % 4), -2.0f * float(i % 3));
}
void placeAll(alignMarkers& m, const std::vector<point3<float>>& points)
{
    unsigned slot = 0;
    for (const point3<float>& p : points)
        ASSERT_EQ(m.pick(p, slot), alignMarkers::PICK_PLACED);
}
matrix4<float> knownMotion()
{
    return matrix4<float>().getRotateDeg(37.0f, 0.3f, -0.8f, 0.5f) * matrix4<float>().getTranslate(4.0f, -7.5f, 2.25f);
}
const std::vector<point3<float>> fixedPoints = {P(0, 0, 0), P(12, 1, -3), P(-4, 9, 5), P(7, -6, 11)};
} // namespace

TEST(alignMarkers, startsUnsetAndPlacesInTheFirstFreeSlot)
{
    alignMarkers m;
    EXPECT_TRUE(m.setPositions().empty());
    unsigned slot = 99;
    EXPECT_EQ(m.pick(P(1, 2, 3), slot), alignMarkers::PICK_PLACED);
    EXPECT_EQ(slot, 0u);
    EXPECT_TRUE(m.isSet(0));
    EXPECT_FALSE(m.isSet(1));
    expectNear(m.position(0), P(1, 2, 3));
}

TEST(alignMarkers, aClickWithinOneOfAMarkerRemovesTheNearestAndAFreedSlotIsFilledFirst)
{
    alignMarkers m;
    placeAll(m, {spread(0), spread(1), spread(2), spread(3)});
    unsigned slot = 0;
    // Exactly 1.0 away still removes; the nearest of two candidates goes.
    EXPECT_EQ(m.pick(spread(1) + P(1.0f, 0, 0), slot), alignMarkers::PICK_REMOVED);
    EXPECT_EQ(slot, 1u);
    EXPECT_FALSE(m.isSet(1));
    EXPECT_EQ(m.pick(spread(2) + P(0, 1.01f, 0), slot), alignMarkers::PICK_PLACED) << "beyond 1.0 places";
    EXPECT_EQ(slot, 1u) << "the freed slot is filled";
    const std::vector<point3<float>> expected = {spread(0), spread(2) + P(0, 1.01f, 0), spread(2), spread(3)};
    ASSERT_EQ(m.setPositions().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        expectNear(m.setPositions()[i], expected[i]);
}

TEST(alignMarkers, withAllSlotsSetNewPointsOverwriteSlotZeroThenOneInTurn)
{
    alignMarkers m;
    std::vector<point3<float>> points;
    for (unsigned i = 0; i < alignMarkers::COUNT; ++i)
        points.push_back(spread(i));
    placeAll(m, points);
    unsigned slot = 99;
    for (unsigned turn = 0; turn < 3; ++turn)
    {
        EXPECT_EQ(m.pick(P(500.0f + 10.0f * float(turn), 0, 0), slot), alignMarkers::PICK_PLACED);
        EXPECT_EQ(slot, turn);
        expectNear(m.position(turn), P(500.0f + 10.0f * float(turn), 0, 0));
    }
    EXPECT_EQ(m.getNextMarker(), 3u);
    m.unsetAll();
    EXPECT_TRUE(m.setPositions().empty());
    EXPECT_EQ(m.getNextMarker(), 3u) << "unsetting keeps the overwrite turn";
    EXPECT_EQ(m.pick(P(1, 1, 1), slot), alignMarkers::PICK_PLACED);
    EXPECT_EQ(slot, 0u);
    EXPECT_EQ(m.getNextMarker(), 0u) << "a free slot restarts the turn";
}

TEST(alignMarkers, pairingNeedsEqualCountsOfAtLeastThree)
{
    const matrix4<float> before = matrix4<float>().getTranslate(1.0f, 2.0f, 3.0f);
    struct row
    {
        unsigned fixedCount, movingCount;
        bool fits;
    };
    for (const row& r : {row{2, 2, false}, row{3, 4, false}, row{4, 3, false}, row{3, 3, true}, row{4, 4, true}})
    {
        const alignMarkers::PAIR_RESULT expected = r.fits ? alignMarkers::PAIR_FITTED : alignMarkers::PAIR_INCOMPLETE;
        alignMarkers fixed, moving;
        const matrix4<float> motion = knownMotion();
        std::vector<point3<float>> f(fixedPoints.begin(), fixedPoints.begin() + r.fixedCount), m;
        for (unsigned i = 0; i < r.movingCount; ++i)
            m.push_back(fixedPoints[i] * motion.getInverse());
        placeAll(fixed, f);
        placeAll(moving, m);
        matrix4<float> match = before;
        EXPECT_EQ(alignMarkers::pair(fixed, moving, match), expected) << r.fixedCount << " / " << r.movingCount;
        if (!r.fits)
            EXPECT_EQ(match, before);
        else
            for (unsigned i = 0; i < r.movingCount; ++i)
                expectNear(m[i] * match, fixedPoints[i], 1e-3f);
    }
}

TEST(alignMarkers, theFitRecoversAKnownRigidMotionOfTheKthPairs)
{
    const matrix4<float> motion = knownMotion();
    alignMarkers fixed, moving;
    std::vector<point3<float>> m;
    for (const point3<float>& p : fixedPoints)
        m.push_back(p * motion);
    placeAll(fixed, fixedPoints);
    placeAll(moving, m);
    matrix4<float> match;
    ASSERT_EQ(alignMarkers::pair(fixed, moving, match), alignMarkers::PAIR_FITTED);
    const matrix4<float> expected = motion.getInverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(match(r, c), expected(r, c), 1e-4f) << r << "," << c;
}

// Markers on one line, or within a sliver of it, fix no pose on either side: the match stays.
TEST(alignMarkers, markersOnOneLineGiveNoFit)
{
    const std::vector<point3<float>> line = {P(0, 0, 0), P(5, 5, 5), P(12, 12, 12)};
    const std::vector<point3<float>> sliver = {P(0, 0, 0), P(10, 0, 0), P(20, 0.001f, 0)};
    const std::vector<point3<float>> longLine = {P(0, 0, 0), P(3, 0, 0), P(7, 0, 0), P(9, 0, 0)};
    const std::vector<point3<float>> spread4 = {fixedPoints[0], fixedPoints[1], fixedPoints[2], fixedPoints[3]};
    const std::vector<point3<float>> spread3(fixedPoints.begin(), fixedPoints.begin() + 3);
    struct row
    {
        const char* name;
        std::vector<point3<float>> fixed, moving;
    };
    const row rows[] = {{"fixed on a line", line, spread3},
                        {"moving on a line", spread3, line},
                        {"both on a line", line, line},
                        {"four on a line", longLine, spread4},
                        {"a sliver", spread3, sliver}};
    const matrix4<float> before = matrix4<float>().getTranslate(1.0f, 2.0f, 3.0f);
    for (const row& r : rows)
    {
        alignMarkers fixed, moving;
        placeAll(fixed, r.fixed);
        placeAll(moving, r.moving);
        matrix4<float> match = before;
        EXPECT_EQ(alignMarkers::pair(fixed, moving, match), alignMarkers::PAIR_DEGENERATE) << r.name;
        EXPECT_EQ(match, before) << r.name;
    }
    EXPECT_TRUE(alignMarkers::isDegenerate({P(4, 4, 4), P(4, 4, 4), P(4, 4, 4)})) << "coincident";
    EXPECT_FALSE(alignMarkers::isDegenerate({P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)})) << "half a square millimetre";
}
