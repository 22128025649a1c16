// Distance maps between registered nodes and their colour ramp.
#include "engine/algo/measurementDistance.h"
#include "tests/engine/algo/algoFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace
{
using namespace roveze_test;
using RIR::CORE::color;
using RIR::MESH::ALGO::MEASUREMENT::distance;
const float noDistance = std::numeric_limits<float>::max();

void expectColor(const color& c, const color& expected, const char* what)
{
    EXPECT_EQ(int(c.r), int(expected.r)) << what;
    EXPECT_EQ(int(c.g), int(expected.g)) << what;
    EXPECT_EQ(int(c.b), int(expected.b)) << what;
    EXPECT_EQ(int(c.a), int(expected.a)) << what;
}

// One small triangle in z = z0, from x = dx.
void addTriangle(editMeshNode& n, float z0, float dx = 0)
{
    addShape(n, shape{{P3(dx, 0.4f, z0), P3(dx + 0.3f, 0.4f, z0), P3(dx, 0.7f, z0)}, {{0, 1, 2}}});
}

TEST(DistanceObject, unregisteredNodesAndTheLegend)
{
    distance d;
    editMeshNode n;
    addTriangle(n, 0);
    float value = 5;
    EXPECT_EQ(d.getModelDistPerVert(&n), nullptr);
    EXPECT_FALSE(d.getMinMaxValue(&n, value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(d.updateColor(&n, color(), true));

    std::vector<float> values{7};
    std::vector<color> colors;
    d.getColor(values, colors, 90);
    const std::vector<float> expected{7, -1, -0.8f, -0.6f, -0.4f, -0.2f, 0};
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t k = 0; k < values.size(); ++k)
        EXPECT_NEAR(values[k], expected[k], 1e-6) << k;
    const color ramp[] = {color(255, 0, 0, 90), color(255, 255, 0, 90), color(0, 255, 0, 90),
                          color(0, 255, 255, 90), color(0, 0, 255, 90), color(0, 0, 0, 90)};
    ASSERT_EQ(colors.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k)
        expectColor(colors[k], ramp[k], "legend");
}

TEST(DistanceObject, proximityRampAndResetColouring)
{
    distance d;
    d.rampMin = 0.0f;
    d.rampMax = 1.0f;
    d.distanceMode = 1ul;
    d.aboveColor = color(10, 20, 30, 40);
    editMeshNode a, b;
    addTriangle(a, 0.5f);
    a.addVertex(P3(0, 0, 9)); // farther than the range from everything of b
    addTriangle(b, 0);
    d.addModel(&a);
    d.addModel(&b);
    d.resetDistance();
    d.updateColor();
    for (unsigned v = 0; v < a.vn(); ++v)
        expectColor(a.vCol(v), color(10, 20, 30, 40), "after reset");

    float minimum = 0;
    d.updateDistance(&a, &b, minimum);
    EXPECT_FLOAT_EQ(minimum, 0.5f);
    const std::vector<float>& map = *d.getModelDistPerVert(&a);
    ASSERT_EQ(map.size(), 4u);
    EXPECT_FLOAT_EQ(map[0], 0.5f);
    EXPECT_EQ(map[3], noDistance);
    EXPECT_TRUE(d.updateColor(&a, d.aboveColor.cV(), false));
    expectColor(a.vCol(0u), color(0, 255, 127, 255), "half-way from green to cyan");
    expectColor(a.vCol(3u), color(10, 20, 30, 40), "no distance");
    EXPECT_FALSE(d.updateColor(&a, d.aboveColor.cV(), false)) << "nothing left to do";
    d.updateDistance(&a, &b);
    EXPECT_FALSE(d.updateColor(&a, d.aboveColor.cV(), false)) << "the same pair again changes nothing";

    // Equal ends: below up to and including the end, above beyond.
    d.rampMax = 0.5f;
    d.rampMin = 0.5f;
    d.belowColor = color(1, 2, 3, 4);
    EXPECT_TRUE(d.updateColor(&a, d.aboveColor.cV(), true));
    expectColor(a.vCol(0u), color(1, 2, 3, 4), "flat ramp at its end");
    expectColor(a.vCol(3u), color(10, 20, 30, 40), "flat ramp beyond");
}

TEST(DistanceObject, farModelsAreSkippedAndPlacementsMeasureInTheWorld)
{
    distance d;
    d.rampMin = -0.5f; // intersection mode, reach 0.5
    editMeshNode cube, far, moved, placed;
    addShape(cube, cubeShape());
    addTriangle(far, 0.25f, 5);
    addTriangle(moved, 0.25f, 0.3f);
    addTriangle(placed, 0.25f);
    d.addModel(&cube);
    d.addModel(&far);
    d.addModel(&moved);
    d.addModel(&placed);
    RIR::MATH::matrix4<float> shift;
    shift[3][0] = 0.3f;
    d.updateModel(&placed, shift);
    d.resetDistance();
    d.updateColor();
    float minimum = 42;
    d.updateDistance(&far, &cube, minimum);
    EXPECT_EQ(minimum, 42);
    EXPECT_EQ((*d.getModelDistPerVert(&far))[0], noDistance);
    EXPECT_FALSE(d.updateColor(&far, color(), false)) << "nothing changed";

    float movedMin = 0, placedMin = 0;
    d.updateDistance(&moved, &cube, movedMin);
    d.updateDistance(&placed, &cube, placedMin);
    EXPECT_FLOAT_EQ(movedMin, -0.25f) << "inside the cube, 0.25 from its floor";
    EXPECT_FLOAT_EQ(placedMin, movedMin);
    for (unsigned v = 0; v < 3; ++v)
        EXPECT_FLOAT_EQ((*d.getModelDistPerVert(&placed))[v], (*d.getModelDistPerVert(&moved))[v]) << v;
}

// A rippled sheet of (cells + 1)^2 vertices at height z: enough vertices that a search of it is
// shared out in several pieces.
shape rippledSheet(unsigned cells, float step, float z, float phase)
{
    shape s = gridShape(cells, cells, step);
    for (P3& p : s.points)
        p.z = z + 0.3f * std::sin(2.3f * p.x + phase) * std::cos(1.7f * p.y - phase);
    return s;
}

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Both sheets measured against each other and coloured: the distances, the minima and the colours.
struct colouredPair
{
    std::vector<float> distances[2];
    float minimum[2] = {0, 0};
    std::vector<color> colours[2];
};

colouredPair measureBoth(distance& d, editMeshNode* sheets[2])
{
    colouredPair out;
    d.resetDistance();
    d.updateDistance(sheets[0], sheets[1], out.minimum[0]);
    d.updateDistance(sheets[1], sheets[0], out.minimum[1]);
    for (int k = 0; k < 2; ++k)
    {
        d.updateColor(sheets[k], d.aboveColor.cV(), true);
        out.distances[k] = *d.getModelDistPerVert(sheets[k]);
        for (unsigned v = 0; v < sheets[k]->vn(); ++v)
            out.colours[k].push_back(sheets[k]->vCol(v));
    }
    return out;
}

// The same two rippled sheets twice: kept for the object under test, fresh for a new one.
struct sheetPairs
{
    sheetPairs(unsigned cells0, float step0, unsigned cells1, float step1)
    {
        for (editMeshNode* pair : {kept, fresh})
        {
            addShape(pair[0], rippledSheet(cells0, step0, 0.45f, 0.4f));
            addShape(pair[1], rippledSheet(cells1, step1, 0.0f, 1.3f));
        }
    }
    editMeshNode kept[2], fresh[2];
    editMeshNode* keptSheets[2] = {&kept[0], &kept[1]};
    editMeshNode* freshSheets[2] = {&fresh[0], &fresh[1]};
};

} // namespace

TEST(DistanceObjectSearches, rangeChangesOverModelsThatStayAnswerAsAFreshMeasurementDoes)
{
    // The object the ramp changes go to keeps what its searches found, searching no farther than each
    // range; with a search reach (wider and narrower than the proximity ranges below) its searches are
    // widened after each measurement, the next change coming while the widening may still run or once it
    // has ended. A fresh object per range searches everything anew within the range, as every change did
    // before.
    struct rampState
    {
        unsigned long mode;
        float low, high;
        bool moveSecond; // the second sheet is registered again, moved along x
    };
    const rampState changes[] = {
        {1, 0.0f, 0.6f, false},  {1, 0.0f, 0.2f, false},  {1, 0.0f, 1.1f, false},  {1, 0.0f, 0.4f, false},
        {1, 0.0f, 0.0f, false},  {0, -0.3f, 0.0f, false}, {0, -1.0f, 0.0f, false}, {1, 0.0f, 0.5f, true},
        {1, 0.0f, 0.8f, false},  {0, -0.5f, 0.0f, true},
    };
    // The reach, and whether each change waits for the widening after the one before.
    const std::pair<float, bool> widenings[] = {
        {0.0f, false}, {0.7f, false}, {0.7f, true}, {1.2f, false}, {1.2f, true}};
    for (const auto& [reach, waited] : widenings)
    {
        sheetPairs sheets(70, 0.09f, 60, 0.1f);
        editMeshNode *kept = sheets.kept, *fresh = sheets.fresh;
        distance ramp;
        ramp.searchReach = reach;
        ramp.addModel(&kept[0]);
        ramp.addModel(&kept[1]);
        RIR::MATH::matrix4<float> placement;
        unsigned found = 0, started = 0;
        for (const rampState& change : changes)
        {
            const std::string what = "reach " + std::to_string(reach) + (waited ? " waited" : "") +
                                     ", mode " + std::to_string(change.mode) + ", range " +
                                     std::to_string(change.low) + " to " + std::to_string(change.high);
            if (change.moveSecond)
            {
                placement[3][0] += 0.37f;
                ramp.updateModel(&kept[1], placement);
            }
            distance once;
            once.addModel(&fresh[0]);
            once.addModel(&fresh[1]);
            once.updateModel(&fresh[1], placement);
            for (distance* d : {&ramp, &once})
            {
                d->distanceMode = change.mode;
                d->rampMin = change.low;
                d->rampMax = change.high;
            }
            const colouredPair after = measureBoth(ramp, sheets.keptSheets),
                               truth = measureBoth(once, sheets.freshSheets);
            ramp.widenSearches();
            started += ramp.isWidening() ? 1 : 0;
            if (waited)
            {
                ramp.finishWidening();
                ramp.widenSearches();
                EXPECT_FALSE(ramp.isWidening()) << what << ": every kept search reaches the reach";
            }
            for (int k = 0; k < 2; ++k)
            {
                EXPECT_TRUE(sameBits(after.minimum[k], truth.minimum[k])) << what << ", sheet " << k;
                ASSERT_EQ(after.distances[k].size(), truth.distances[k].size()) << what;
                unsigned wrong = 0, wrongColours = 0;
                for (std::size_t v = 0; v < truth.distances[k].size(); ++v)
                {
                    wrong += sameBits(after.distances[k][v], truth.distances[k][v]) ? 0 : 1;
                    const color &a = after.colours[k][v], &b = truth.colours[k][v];
                    wrongColours += a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a ? 0 : 1;
                    found += truth.distances[k][v] != noDistance ? 1 : 0;
                }
                EXPECT_EQ(wrong, 0u) << what << ", sheet " << k;
                EXPECT_EQ(wrongColours, 0u) << what << ", sheet " << k;
            }
        }
        EXPECT_GT(found, 20000u) << "the ranges reach many vertices";
        EXPECT_EQ(started > 0, reach > 0) << "reach " << reach;
    }
}

TEST(DistanceObjectSearches, changesOfTheRegistrationsWhileAWideningRunsStopIt)
{
    // Large sheets, so that the widening is still running when the registrations change; the
    // measurement after the change answers as a fresh one does.
    enum CHANGE
    {
        CLEARED,
        REGISTERED_AGAIN,
        PLACED,
        DESTROYED
    };
    for (const CHANGE change : {CLEARED, REGISTERED_AGAIN, PLACED, DESTROYED})
    {
        sheetPairs sheets(160, 0.05f, 150, 0.053f);
        editMeshNode *kept = sheets.kept, *fresh = sheets.fresh;
        std::unique_ptr<distance> ramp(new distance());
        distance once;
        for (distance* d : {ramp.get(), &once})
        {
            d->distanceMode = 1ul;
            d->rampMin = 0.0f;
            d->rampMax = 0.1f;
            d->addModel(&(d == &once ? fresh : kept)[0]);
            d->addModel(&(d == &once ? fresh : kept)[1]);
        }
        ramp->searchReach = 1.0f;
        measureBoth(*ramp, sheets.keptSheets);
        ramp->widenSearches();
        ASSERT_TRUE(ramp->isWidening()) << change;
        RIR::MATH::matrix4<float> placement;
        placement[3][0] = 0.05f;
        if (change == CLEARED)
        {
            ramp->clear();
            ramp->addModel(&kept[0]);
            ramp->addModel(&kept[1]);
        }
        else if (change == REGISTERED_AGAIN)
            ramp->addModel(&kept[1]);
        else if (change == PLACED)
        {
            ramp->updateModel(&kept[1], placement);
            once.updateModel(&fresh[1], placement);
        }
        else
        {
            ramp.reset();
            continue;
        }
        EXPECT_FALSE(ramp->isWidening()) << change;
        ramp->rampMax = once.rampMax = 0.6f;
        const colouredPair after = measureBoth(*ramp, sheets.keptSheets),
                           truth = measureBoth(once, sheets.freshSheets);
        for (int k = 0; k < 2; ++k)
        {
            unsigned wrong = 0, found = 0;
            for (std::size_t v = 0; v < truth.distances[k].size(); ++v)
            {
                wrong += sameBits(after.distances[k][v], truth.distances[k][v]) ? 0 : 1;
                found += truth.distances[k][v] != noDistance ? 1 : 0;
            }
            EXPECT_EQ(wrong, 0u) << change << ", sheet " << k;
            EXPECT_GT(found, 1000u) << change << ", sheet " << k;
        }
    }
}
