#include "app/bases/baseDescriptor.h"

#include "engine/editing/modifiers/cadSketch.h"
#include "tests/support/commandOutput.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

using namespace RIR::ORTHOENGINE;
using P3 = RIR::MATH::point3<float>;

namespace
{

struct styleDefaults
{
    const char* name;
    std::unique_ptr<baseDescriptor> (*make)();
    float backWidth, heelLength, sideLength, frontAngle, sideAngle, heelAngle;
};

template <class D> std::unique_ptr<baseDescriptor> make()
{
    return std::make_unique<D>();
}

const styleDefaults styles[] = {
    {"ParallelUpDescriptor", make<ParallelUpDescriptor>, 100, 20, 60, 25, 65, 115},
    {"ParallelDownDescriptor", make<ParallelDownDescriptor>, 100, 20, 60, 25, 65, 115},
    {"ABOUpDescriptor", make<ABOUpDescriptor>, 100, 20, 60, 30, 70, 120},
    {"ABODownDescriptor", make<ABODownDescriptor>, 100, 20, 60, 30, 65, 120},
    {"ABO2013UpDescriptor", make<ABO2013UpDescriptor>, 90, 11.78f, 30, 25, 65, 115},
    {"ABO2013DownDescriptor", make<ABO2013DownDescriptor>, 90, 11.78f, 30, 25, 55, 115},
    {"RickettsUpDescriptor", make<RickettsUpDescriptor>, 100, 20, 60, 35, 70, 125},
    {"RickettsDownDescriptor", make<RickettsDownDescriptor>, 100, 20, 60, 25, 55, 125},
    {"TweedUpDescriptor", make<TweedUpDescriptor>, 100, 20, 60, 30, 65, 125},
    {"TweedDownDescriptor", make<TweedDownDescriptor>, 100, 20, 60, 30, 60, 125},
};

std::vector<P3> profileOf(const baseDescriptor& d)
{
    std::vector<P3> corners;
    d.computeProfile(corners);
    return corners;
}

} // namespace

TEST(baseDescriptor, everyStyleClassSetsItsDefaults)
{
    for (const styleDefaults& style : styles)
    {
        SCOPED_TRACE(style.name);
        const std::unique_ptr<baseDescriptor> d = style.make();
        EXPECT_EQ(d->backWidth, style.backWidth);
        EXPECT_EQ(d->backY, -20);
        EXPECT_EQ(d->heelLength, style.heelLength);
        EXPECT_EQ(d->sideLength, style.sideLength);
        EXPECT_EQ(d->planeOffset, 0);
        EXPECT_EQ(d->baseOffset, 35);
        EXPECT_EQ(d->frontAngle, style.frontAngle);
        EXPECT_EQ(d->sideAngle, style.sideAngle);
        EXPECT_EQ(d->heelAngle, style.heelAngle);
        EXPECT_TRUE(d->profile.empty());
    }
    for (const baseDescriptor& d : {baseDescriptor(upBaseDescriptor()), baseDescriptor(downBaseDescriptor())})
    {
        EXPECT_EQ(d.backWidth, 100);
        EXPECT_EQ(d.heelLength, 20);
        EXPECT_EQ(d.sideLength, 60);
        EXPECT_EQ(d.heelAngle, 0);
    }
}

TEST(baseDescriptor, cornersOfTheStylesAsListed)
{
    struct row
    {
        baseDescriptor descriptor;
        std::vector<P3> corners; // corners 0 to 2, or all seven
    };
    const row rows[] = {
        {ParallelDownDescriptor(),
         {{0, 74.62f, 0},
          {31.35f, 60, 0},
          {59.33f, 0, 0},
          {50, -20, 0},
          {-50, -20, 0},
          {-59.33f, 0, 0},
          {-31.35f, 60, 0}}},
        {ABODownDescriptor(), {{0, 79.38f, 0}, {33.57f, 60, 0}, {61.55f, 0, 0}}},
        {TweedDownDescriptor(), {{0, 76.95f, 0}, {29.36f, 60, 0}, {64.0f, 0, 0}}},
        {RickettsDownDescriptor(), {{0, 70.25f, 0}, {21.99f, 60, 0}, {64.0f, 0, 0}}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.descriptor.frontAngle);
        std::vector<P3> corners{P3(9, 9, 9)};
        ASSERT_TRUE(r.descriptor.computeProfile(corners));
        ASSERT_EQ(corners.size(), 7u);
        for (std::size_t k = 0; k < r.corners.size(); ++k)
        {
            EXPECT_NEAR(corners[k].x, r.corners[k].x, 0.005) << k;
            EXPECT_NEAR(corners[k].y, r.corners[k].y, 0.005) << k;
        }
        for (std::size_t k = 1; k < 4; ++k)
        {
            EXPECT_EQ(corners[7 - k].x, -corners[k].x) << k;
            EXPECT_EQ(corners[7 - k].y, corners[k].y) << k;
        }
        EXPECT_EQ(corners[3].x, 50);
        EXPECT_EQ(corners[3].y, -20);
        for (const P3& p : corners)
            EXPECT_EQ(p.z, 0);
    }
}

TEST(baseDescriptor, rightHeelAngleStandsTheWidestCornerOverTheBackCorner)
{
    ParallelDownDescriptor d;
    d.heelAngle = 90;
    const std::vector<P3> corners = profileOf(d);
    EXPECT_NEAR(corners[2].x, corners[3].x, 1e-4);
    EXPECT_NEAR(corners[5].x, corners[4].x, 1e-4);
    EXPECT_FLOAT_EQ(corners[2].y, corners[3].y + d.heelLength);
}

TEST(baseDescriptor, foldedOutlineAnswersFalseAndStillBuilds)
{
    ParallelDownDescriptor d;
    d.sideLength = 200; // 200 cot 65 > 59.33: corner 1 crosses the middle line
    std::vector<P3> corners;
    EXPECT_FALSE(d.computeProfile(corners));
    EXPECT_EQ(corners.size(), 7u);
    EXPECT_LE(corners[1].x, 0);

    cadRep upper, lower;
    EXPECT_EQ(d.buildUpperSketch(upper), 0);
    EXPECT_EQ(upper.positions.size(), 7u);
    EXPECT_EQ(upper.polygons.size(), 1u);
    EXPECT_EQ(d.buildLowerSketch(lower, 8), 0);
    EXPECT_EQ(lower.positions.size(), 15u);
    ASSERT_EQ(lower.polygons.size(), 2u);
    EXPECT_EQ(lower.polygons[1]->indices.size(), 14u);
}

TEST(baseDescriptor, defaultProfileFallsBackUnlessSevenPointsAreStored)
{
    const float fallback[7][2] = {{0, 120}, {30, 80}, {60, 60}, {50, 0}, {-50, 0}, {-60, 60}, {-30, 80}};
    for (std::size_t count : {0u, 6u, 8u})
    {
        SCOPED_TRACE(count);
        TweedUpDescriptor d;
        d.backY = -12;
        for (std::size_t k = 0; k < count; ++k)
            d.profile.emplace_back(float(k), float(k) + 0.5f, 1.0f);
        const std::vector<P3> stored = d.profile;
        std::vector<P3> out(3, P3(7, 7, 7));
        d.makeDefaultProfile(out);
        ASSERT_EQ(out.size(), 7u);
        for (std::size_t k = 0; k < 7; ++k)
        {
            EXPECT_EQ(out[k].x, fallback[k][0]);
            EXPECT_EQ(out[k].y, -12 + fallback[k][1]);
            EXPECT_EQ(out[k].z, 0);
        }
        ASSERT_EQ(d.profile.size(), stored.size());
        for (std::size_t k = 0; k < count; ++k)
            EXPECT_EQ(d.profile[k].y, stored[k].y);
    }
}

TEST(baseDescriptor, defaultProfileShiftsSevenPointsToTheBackEdge)
{
    ABODownDescriptor d;
    for (int k = 0; k < 7; ++k)
        d.profile.emplace_back(float(k), k == 3 ? 5.0f : float(10 * k), 2.0f);
    std::vector<P3> out;
    d.makeDefaultProfile(out);
    ASSERT_EQ(out.size(), 7u);
    for (int k = 0; k < 7; ++k)
    {
        EXPECT_EQ(out[k].x, d.profile[k].x);
        EXPECT_EQ(out[k].y, d.profile[k].y - 25);
        EXPECT_EQ(out[k].z, 2.0f);
    }
    EXPECT_EQ(out[3].y, d.backY);
}

TEST(baseDescriptor, copyKeepsTheValuesAndOwnsItsProfile)
{
    ABO2013DownDescriptor source;
    source.profile = profileOf(source);
    ABO2013DownDescriptor copy = source;
    copy.profile[0].y = 1000;
    EXPECT_EQ(copy.backWidth, 90);
    EXPECT_EQ(copy.heelLength, 11.78f);
    EXPECT_EQ(copy.sideLength, 30);
    EXPECT_EQ(copy.frontAngle, 25);
    EXPECT_EQ(copy.sideAngle, 55);
    EXPECT_EQ(copy.heelAngle, 115);
    EXPECT_NE(source.profile[0].y, 1000);
}

// The corners of every style class against an independent computation in double precision from
// the outline's plain description.
TEST(baseDescriptor, cornerTableAgreesWithTheIndependentComputation)
{
    bool ended0 = false;
    const std::string table = roveze_test::commandOutput(
        "python3 " ROVEZE_SOURCE_DIR "/tests/app/bases/baseCornerTable.py", &ended0);
    ASSERT_TRUE(ended0) << table;
    std::map<std::string, std::vector<P3>> expected;
    std::istringstream lines(table);
    std::string name;
    int k = 0;
    double x = 0, y = 0;
    while (lines >> name >> k >> x >> y)
        expected[name].emplace_back(float(x), float(y), 0.0f);
    ASSERT_EQ(expected.size(), std::size(styles));
    for (const styleDefaults& style : styles)
    {
        SCOPED_TRACE(style.name);
        const std::vector<P3>& want = expected[style.name];
        const std::vector<P3> corners = profileOf(*style.make());
        ASSERT_EQ(want.size(), 7u);
        for (std::size_t c = 0; c < 7; ++c)
        {
            EXPECT_NEAR(corners[c].x, want[c].x, 1e-4) << c;
            EXPECT_NEAR(corners[c].y, want[c].y, 1e-4) << c;
        }
    }
}
