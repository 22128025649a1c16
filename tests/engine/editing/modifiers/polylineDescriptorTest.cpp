#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/editing/modifiers/polylineUndoRedoRecord.h"
#include "engine/math/matrix4.h"
#include "polylineEditorFixture.h"
#include "tests/engine/renderer/rendererTestSupport.h"
#include "tests/support/mathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::polylineArrayUndoRedoRecord;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using RIR::MESH::EDITING::MODIFIER::polylineUndoRedoRecord;
using RIR::SYSTEM::makeSharedDelegate;
using P3 = RIR::MATH::point3<float>;
using cp = polylineDescriptor::polylineControlPoint;

namespace
{

constexpr unsigned NONE = 0xFFFFFFFFu;
const float FAR_AWAY = std::numeric_limits<float>::max();

polylineDescriptor through(const std::vector<P3>& points, unsigned face = NONE)
{
    return roveze_test::polylineThrough(points, face);
}

} // namespace

TEST(polylineDescriptor, copiesCompareTheirPointsAndMeshesButNotTheCurrentPoint)
{
    editMeshNode a, b;
    polylineDescriptor d = through({{0, 0, 0}, {1, 0, 0}});
    d.meshes = {&a};
    d.currentControlPoint = 1;
    polylineDescriptor copy(d);
    EXPECT_EQ(copy.currentControlPoint.cV(), 1u);
    copy.currentControlPoint = 0;
    EXPECT_TRUE(copy == d);
    copy.controlPoints[0].marker = &a;
    EXPECT_TRUE(copy == d);

    polylineDescriptor other = d;
    other.meshes = {&b};
    EXPECT_TRUE(other != d);
    other = d;
    other.controlPoints[1].flags.setFlag(cp::SPLINE_CONTROL_POINT);
    EXPECT_TRUE(other.controlPoints[1].isSplineControlPoint());
    EXPECT_TRUE(other != d);
    other = d;
    other.controlPoints[0].position = P3(-0.0f, 0, 0);
    EXPECT_TRUE(other != d) << "positions compare bit for bit";

    roveze_test::notificationCounter counter;
    const int& fired = counter.watch(other.currentControlPoint);
    other = d;
    other.clear();
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(other.currentControlPoint.cV(), NONE);
    EXPECT_TRUE(other.controlPoints.empty() && other.meshes.empty());
}

TEST(polylineDescriptor, editingInsertsAfterAnExistingPointAndTransforms)
{
    polylineDescriptor d = through({{0, 0, 0}, {2, 0, 0}});
    d.addControlPointAfter(P3(1, 0, 0), 4, 2, 0);
    d.addControlPointAfter(P3(5, 0, 0), 4, 2, 3);
    ASSERT_EQ(d.controlPoints.size(), 3u);
    EXPECT_EQ(d.controlPoints[1], cp(P3(1, 0, 0), 4, 2));
    EXPECT_EQ(d.currentControlPoint.cV(), NONE);

    RIR::MATH::matrix4<float> m;
    m.setIdentity();
    m[3][0] = 10.0f;
    d.transform(m);
    EXPECT_EQ(d.controlPoints[2].position, P3(12, 0, 0));
    EXPECT_EQ(d.controlPoints[1].face, 4u);
}

TEST(polylineDescriptor, queriesMeasureThePoints)
{
    const polylineDescriptor empty;
    EXPECT_TRUE(empty.computeAxisAlignedBox3f().isNull());
    EXPECT_EQ(empty.getNumBytes(), 64u);
    EXPECT_EQ(empty.distanceFromPoint3(P3(1, 1, 1)), FAR_AWAY);

    float mean = -1, maximum = -1, minimum = -1;
    const polylineDescriptor one = through({{3, 4, 0}});
    one.getInfo(mean, maximum, minimum);
    EXPECT_EQ(mean, 0.0f);
    EXPECT_EQ(maximum, 0.0f);
    EXPECT_EQ(minimum, FAR_AWAY);
    EXPECT_EQ(one.getBarycenter(), P3(0, 0, 0));
    EXPECT_EQ(polylineDescriptor::distancePolylinePolyline(one, empty), FAR_AWAY);
    EXPECT_EQ(polylineDescriptor::distancePolylinePolyline(empty, one), FAR_AWAY);

    editMeshNode mesh;
    polylineDescriptor square = through({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    square.meshes = {&mesh};
    square.controlPoints.pop_back();
    EXPECT_EQ(square.getNumBytes(), 6696u);
    square.controlPoints.emplace_back(P3(0, 1, 0), NONE, 0u);
    square.getInfo(mean, maximum, minimum);
    EXPECT_FLOAT_EQ(mean, 1.0f);
    EXPECT_EQ(square.getBarycenter(), P3(2.0f / 3.0f, 1.0f / 3.0f, 0));
    EXPECT_EQ(polylineDescriptor::distancePolylinePolyline(square, one), (P3(3, 4, 0) - P3(1, 1, 0)).norm());

    struct distanceCase
    {
        const char* name;
        bool closed;
        P3 p;
        float distance;
        P3 closest;
        unsigned ends[2];
    };
    const distanceCase cases[] = {
        {"open: the closing side is not there", false, {-1, 0.5f, 0}, std::sqrt(1.25f), {0, 0, 0}, {0, 1}},
        {"closed: the closing side", true, {-1, 0.5f, 0}, 1.0f, {0, 0.5f, 0}, {3, 0}},
        {"equal sides: the first wins", true, {0.5f, 0.5f, 0}, 0.5f, {0.5f, 0, 0}, {0, 1}},
    };
    for (const distanceCase& c : cases)
    {
        P3 closest;
        unsigned ends[2];
        EXPECT_FLOAT_EQ(square.distanceFromPoint3(c.closed, c.p, closest, ends), c.distance) << c.name;
        EXPECT_EQ(closest, c.closest) << c.name;
        EXPECT_EQ(ends[0], c.ends[0]) << c.name;
        EXPECT_EQ(ends[1], c.ends[1]) << c.name;
    }
    EXPECT_FLOAT_EQ(square.distanceFromPoint3(P3(-1, 0.5f, 0)), std::sqrt(1.25f));
    P3 closest;
    unsigned ends[2];
    EXPECT_FLOAT_EQ(one.distanceFromPoint3(true, P3(3, 0, 0), closest, ends), 4.0f);
    EXPECT_EQ(closest, P3(3, 4, 0));
    EXPECT_EQ(ends[0], 0u);
    EXPECT_EQ(ends[1], 0u);
    EXPECT_FLOAT_EQ(one.distanceFromPoint3(P3(3, 0, 0)), 4.0f);
}

TEST(polylineDescriptor, aClosedOutlineCrossesItselfAsSeenAcrossItsPlane)
{
    // A U round an arch in a tilted plane, its points up and down by a millimetre.
    const std::vector<P3> u{{-20, 0, 0}, {-20, 30, 1}, {0, 42, 0}, {20, 30, -1}, {20, 0, 0},
                            {12, 0, 1},  {12, 28, 0}, {0, 34, 1}, {-12, 28, 0}, {-12, 0, -1}};
    RIR::MATH::matrix4<float> tilt;
    tilt.setRotateRad(0.7f, 1, 0, 0);
    struct row
    {
        const char* name;
        std::vector<P3> points;
        bool crosses;
    };
    std::vector<P3> swapped = u;
    std::swap(swapped[6], swapped[8]);
    std::vector<P3> tilted = swapped;
    for (P3& p : tilted)
        p = p * tilt;
    const row rows[] = {
        {"the U", u, false},
        {"the U with two inner points swapped", swapped, true},
        {"the same tilted", tilted, true},
        {"three points", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}}, false},
        {"four on one line", {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}}, false},
    };
    for (const row& r : rows)
        EXPECT_EQ(through(r.points).crossesItself(), r.crosses) << r.name;
}

TEST(polylineDescriptor, simplifyKeepsTheSurvivorsFacesMeshesAndFlags)
{
    polylineDescriptor d;
    for (unsigned i = 0; i < 10; ++i)
        d.controlPoints.emplace_back(P3(float(i), 0, 0), 20 + i, 3u);
    d.controlPoints[5].flags.setFlag(cp::SPLINE_CONTROL_POINT);
    d.currentControlPoint = 4;
    std::vector<unsigned char> keep(10, 0);
    keep[5] = 1;
    std::vector<unsigned> map;
    EXPECT_EQ(d.simplify(0.5f, keep, map), 2);
    EXPECT_EQ(d.currentControlPoint.cV(), NONE);
    ASSERT_EQ(d.controlPoints.size(), 3u);
    EXPECT_EQ(map[5], 1u);
    EXPECT_TRUE(d.controlPoints[1].isSplineControlPoint());
    EXPECT_FALSE(d.controlPoints[0].isSplineControlPoint());
    d.controlPoints[1].flags.clearAllFlags();
    EXPECT_EQ(d.controlPoints[0], cp(P3(0, 0, 0), 20, 3));
    EXPECT_EQ(d.controlPoints[1], cp(P3(5, 0, 0), 25, 3));
    EXPECT_EQ(d.controlPoints[2], cp(P3(9, 0, 0), 29, 3));

    polylineDescriptor close = through({{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0.1f, 0}});
    EXPECT_EQ(close.simplify(1.0f), 2);
    EXPECT_EQ(close.controlPoints.back().position, P3(0.2f, 0.1f, 0));
}

TEST(polylineDescriptor, splineExportSamplesTwentyFivePerSegment)
{
    struct splineCase
    {
        const char* name;
        std::vector<P3> points;
        bool closed;
        std::size_t samples;
    };
    const splineCase cases[] = {
        {"two open points are their own samples", {{0, 0, 0}, {1, 0, 0}}, false, 2},
        {"three points", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, false, 51},
        {"two closed points: there and back", {{0, 0, 0}, {1, 0, 0}}, true, 51},
        {"one closed point", {{1, 2, 3}}, true, 2},
    };
    for (const splineCase& c : cases)
    {
        polylineDescriptor d = through(c.points);
        d.controlPoints.front().meshIndex = 4;
        polylineDescriptor out = through({{7, 7, 7}});
        out.currentControlPoint = 0;
        ASSERT_TRUE(d.exportToSpline(out, c.closed)) << c.name;
        ASSERT_EQ(out.controlPoints.size(), c.samples) << c.name;
        EXPECT_EQ(out.currentControlPoint.cV(), NONE) << c.name;
        EXPECT_EQ(out.controlPoints.front(), cp(c.points.front(), 0, 4)) << c.name;
        EXPECT_EQ(out.controlPoints.back().meshIndex, 4u) << c.name;
        // The parameter reaches 1 by 25 additions of 0.04, so the last sample may be off by rounding.
        const P3 last = c.closed ? c.points.front() : c.points.back();
        EXPECT_LT((out.controlPoints.back().position - last).norm(), 1e-6f) << c.name;
    }
    polylineDescriptor out = through({{7, 7, 7}});
    EXPECT_FALSE(polylineDescriptor().exportToSpline(out, true));
    EXPECT_EQ(out.controlPoints.size(), 1u);
    // Samples of a straight spline reduce to its ends.
    ASSERT_TRUE(through({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}).exportToSpline(out, 0.01f, false));
    EXPECT_EQ(out.controlPoints.size(), 2u);
}

TEST(polylineDescriptor, snappingMovesAttachedPointsOntoTheirMeshOnly)
{
    editMeshNode grid;
    roveze_test::addShape(grid, roveze_test::gridShape(4, 4));
    polylineDescriptor d;
    d.meshes = {&grid};
    d.controlPoints = {cp(P3(1.5f, 1.25f, 2), 0, 0), cp(P3(1, 1, 5), NONE, 0), cp(P3(2, 2, 3), 0, 7),
                       cp(P3(2, 2, 3), 999, 0)};
    testing::internal::CaptureStdout();
    d.updateControlPoint();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(d.controlPoints[0].position, P3(1.5f, 1.25f, 0));
    EXPECT_LT(d.controlPoints[0].face, grid.fn());
    EXPECT_EQ(d.controlPoints[1].position, P3(1, 1, 5)) << "unattached points stay";
    EXPECT_EQ(d.controlPoints[2].position, P3(2, 2, 3)) << "no mesh 7";
    EXPECT_EQ(d.controlPoints[3].position, P3(2, 2, 3)) << "no face 999";
    EXPECT_NE(log.find("updateControlPoint() FAIL i 2   res 0 dist "), std::string::npos) << log;
    EXPECT_NE(log.find("updateControlPoint() FAIL i 3   res 0 dist "), std::string::npos) << log;
    EXPECT_EQ(log.find("FAIL i 0"), std::string::npos) << log;
    EXPECT_EQ(log.find("FAIL i 1"), std::string::npos) << log;

    // The spline export snaps its samples onto the first point's mesh.
    polylineDescriptor out;
    polylineDescriptor onGrid = through({{1, 1, 1}, {2, 3, 1}, {3, 1, 1}}, 0);
    onGrid.meshes = {&grid};
    ASSERT_TRUE(onGrid.exportToSpline(out, false));
    ASSERT_EQ(out.controlPoints.size(), 51u);
    EXPECT_EQ(out.meshes, onGrid.meshes);
    for (const cp& p : out.controlPoints)
        EXPECT_EQ(p.position.z, 0.0f);
    EXPECT_EQ(out.controlPoints[25].position, P3(2, 3, 0));
}

// A long line on a large wavy grid snaps its points on several threads: every point lands where a snap of it
// alone lands, on the same face, and the points that cannot snap are reported in their order.
TEST(polylineSnapping, pointsSnappedAtOnceLandWhereEachAloneLands)
{
    editMeshNode grid;
    roveze_test::addShape(grid, roveze_test::gridShape(200, 200, 0.05f));
    for (unsigned v = 0; v < grid.vn(); ++v)
    {
        const P3 p = grid.vPos(v);
        grid.setvPos(v, p.x, p.y, 0.3f * std::sin(3 * p.x) * std::cos(2 * p.y));
    }
    grid.computeBBox();
    polylineDescriptor d;
    d.meshes = {&grid};
    for (unsigned k = 0; k < 300; ++k)
    {
        const float t = float(k) * 0.033f;
        const P3 p(5 + 4.5f * std::cos(t), 5 + 4.5f * std::sin(t), 0.5f * std::sin(7 * t));
        // Every 50th point names a face the grid does not have, every 37th none.
        d.controlPoints.emplace_back(p, k % 50 == 7 ? 999999u : k % 37 == 5 ? NONE : 0u, 0u);
    }
    std::vector<cp> alone = d.controlPoints;
    std::string failures;
    for (std::size_t i = 0; i < alone.size(); ++i)
    {
        if (alone[i].face == NONE)
            continue;
        P3 closest;
        unsigned face = NONE;
        float distance = FAR_AWAY;
        if (alone[i].face < grid.fn() && polylineDescriptor::snapToSurface(grid, alone[i].position, closest, face, distance))
        {
            alone[i].position = closest;
            alone[i].face = face;
        }
        else
            failures += "FAIL i " + std::to_string(i) + " ";
    }
    testing::internal::CaptureStdout();
    d.updateControlPoint();
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(d.controlPoints.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i)
    {
        EXPECT_EQ(d.controlPoints[i].position, alone[i].position) << i;
        EXPECT_EQ(d.controlPoints[i].face, alone[i].face) << i;
    }
    std::string reported;
    for (std::size_t at = log.find("FAIL i "); at != std::string::npos; at = log.find("FAIL i ", at + 1))
        reported += log.substr(at, log.find(' ', at + 7) - at) + " ";
    EXPECT_EQ(reported, failures);
    EXPECT_FALSE(failures.empty());
}

TEST(polylineDescriptor, undoRecordsHandTheirSnapshotsToTheDelegates)
{
    struct owner
    {
        std::vector<std::size_t> undone, redone;
        void onUndo(const polylineDescriptor* d) { undone.push_back(d->controlPoints.size()); }
        void onRedo(const polylineDescriptor* d) { redone.push_back(d->controlPoints.size()); }
        void onUndoAll(const std::vector<polylineDescriptor>* d) { undone.push_back(d->size()); }
    } o;
    editMeshNode mesh;
    polylineDescriptor live = through({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    live.meshes = {&mesh};
    polylineUndoRedoRecord record(live, makeSharedDelegate<&owner::onUndo>(&o), makeSharedDelegate<&owner::onRedo>(&o));
    live.controlPoints.clear();
    record.undo();
    record.redo();
    EXPECT_EQ(o.undone, std::vector<std::size_t>{3});
    EXPECT_EQ(o.redone, std::vector<std::size_t>{3});
    EXPECT_EQ(record.getNumBytes(), 6696u);
    EXPECT_EQ(record.getPolyline().controlPoints.size(), 3u);

    polylineArrayUndoRedoRecord all({record.getPolyline(), polylineDescriptor()},
                                    makeSharedDelegate<&owner::onUndoAll>(&o), {});
    all.undo();
    all.redo();
    EXPECT_EQ(o.undone, (std::vector<std::size_t>{3, 2}));
    EXPECT_EQ(all.getNumBytes(), 32u + 6696u + 64u);
    EXPECT_EQ(all.getPolyline(1).controlPoints.size(), 0u);
}
