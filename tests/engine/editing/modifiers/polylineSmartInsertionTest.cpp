#include "polylineEditorFixture.h"

#include "engine/system/delegate.h"
#include "tests/support/mathPrinters.h"

#include <vector>

using roveze_test::P3;
using roveze_test::polylineEditorTest;

namespace
{

struct farListener
{
    void onFar(const P3* p) { heard.push_back(*p); }
    std::vector<P3> heard;
};

} // namespace

TEST_F(polylineEditorTest, placementDecisions)
{
    const std::vector<P3> open{{-3, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {3, 0, 0}};
    const std::vector<P3> square{{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
    // A closed outline with a hook from its last point back over the start of its first segment.
    const std::vector<P3> hooked{{0, 0, 0}, {10, 0, 0}, {10, -5, 0}, {-3, -5, 0}, {-1, 3, 0}, {1, 0.5f, 0}};
    constexpr unsigned NONE = RES::NONE;
    struct decision
    {
        const char* name;
        std::vector<P3> points;
        bool closed;
        P3 p;
        bool freehand;
        float minDistance, maxDistance;
        bool extendAtStart, smart;
        RES::SMART_INSERTION_RES result;
        unsigned a, b;
    };
    const float FAR_AWAY = 3.4028235e38f;
    const decision cases[] = {
        {"the empty polyline", {}, false, {1, 1, 0}, false, 5, FAR_AWAY, true, true, RES::SMART_INSERTION_APPEND, NONE,
         NONE},
        {"one point, 3 away", {{0, 0, 0}}, false, {3, 0, 0}, false, 5, FAR_AWAY, true, true,
         RES::SMART_INSERTION_TOO_CLOSE, NONE, NONE},
        {"one point, 6 away", {{0, 0, 0}}, false, {6, 0, 0}, false, 5, FAR_AWAY, true, true,
         RES::SMART_INSERTION_APPEND, NONE, NONE},
        {"near the last point", open, false, {4, 0.5f, 0}, false, 0, FAR_AWAY, true, true, RES::SMART_INSERTION_APPEND,
         2, 3},
        {"near the first point", open, false, {-4, 0.5f, 0}, false, 0, FAR_AWAY, true, true,
         RES::SMART_INSERTION_PREPEND, 0, 1},
        {"near an inner point", open, false, {-0.9f, 0.5f, 0}, false, 0, FAR_AWAY, true, true,
         RES::SMART_INSERTION_BETWEEN, 1, 2},
        {"near the first point, no extension at the start", open, false, {-4, 0.5f, 0}, false, 0, FAR_AWAY, false, true,
         RES::SMART_INSERTION_APPEND, 0, 1},
        {"closed, off the curve near the first point", square, true, {-3, -3, 0}, false, 0, FAR_AWAY, true, true,
         RES::SMART_INSERTION_PREPEND, 0, 1},
        {"closed, beside the first segment near its first point", square, true, {-1.5f, -2.5f, 0}, false, 0,
         FAR_AWAY, true, true, RES::SMART_INSERTION_BETWEEN, 0, 1},
        {"closed, beside the last segment near its last point", square, true, {-1.5f, 2.5f, 0}, false, 0, FAR_AWAY,
         true, true, RES::SMART_INSERTION_BETWEEN, 2, 3},
        {"closed, where the nearest segment's joins would cross the hook", hooked, true, {5, 3, 0}, false, 0, FAR_AWAY,
         true, true, RES::SMART_INSERTION_BETWEEN, 4, 5},
        {"freehand back near the first point", open, false, {-3.2f, 0.1f, 0}, true, 0.5f, FAR_AWAY, true, true,
         RES::SMART_INSERTION_TOO_CLOSE, 0, 1},
        {"freehand near an inner point moves it", open, false, {-1.1f, 0.2f, 0}, true, 0.5f, FAR_AWAY, true, true,
         RES::SMART_INSERTION_MOVE, 1, NONE},
        {"far from both ends", open, false, {0, 12, 0}, true, 0, 10, true, true, RES::SMART_INSERTION_TOO_FAR, 1, 2},
        {"smart insertion off", open, false, {-4, 0.5f, 0}, false, 0, FAR_AWAY, true, false,
         RES::SMART_INSERTION_APPEND, NONE, NONE},
    };
    for (const decision& c : cases)
    {
        polyline.controlPoints.clear();
        for (const P3& p : c.points)
            polyline.controlPoints.emplace_back(p, 0u, 0u);
        editor.set(&polyline);
        editor.closed = c.closed;
        editor.minDistance = c.minDistance;
        editor.maxDistance = c.maxDistance;
        editor.extendAtStart = c.extendAtStart;
        editor.useSmartInsertion = c.smart;
        farListener listener;
        editor.onFarPoint = RIR::SYSTEM::makeSharedDelegate<&farListener::onFar>(&listener);
        unsigned a = 7, b = 7;
        EXPECT_EQ(editor.smartInsertion(c.p, a, b, c.freehand), c.result) << c.name;
        EXPECT_EQ(a, c.a) << c.name;
        EXPECT_EQ(b, c.b) << c.name;
        const bool far = c.result == RES::SMART_INSERTION_TOO_FAR;
        EXPECT_EQ(listener.heard, far ? std::vector<P3>{c.p} : std::vector<P3>()) << c.name;
    }
}

TEST_F(polylineEditorTest, aDoubleClickOnTheDrawnCurveInsertsIntoItWithoutDistanceTests)
{
    struct curveHit
    {
        const char* name;
        bool closed;
        P3 p;
        unsigned index;
    };
    const curveHit cases[] = {
        {"the closing segment appends", true, {-2, 0.05f, 0}, 4},
        {"two pixels off the second segment", false, {2.1f, 0, 0}, 2},
    };
    for (const curveHit& c : cases)
    {
        polyline.controlPoints.clear();
        for (const P3& p : {P3(-2, -2, 0), P3(2, -2, 0), P3(2, 2, 0), P3(-2, 2, 0)})
            polyline.controlPoints.emplace_back(p, 0u, 0u);
        editor.set(&polyline);
        editor.closed = c.closed;
        editor.minDistance = 100.0f;
        doubleClick(c.p);
        ASSERT_EQ(polyline.controlPoints.size(), 5u) << c.name;
        EXPECT_LT((polyline.controlPoints[c.index].position - c.p).norm(), 0.06f) << c.name;
        EXPECT_EQ(editor.getSelectedIndex(), c.index) << c.name;
        for (unsigned i = 0; i < 5; ++i)
            EXPECT_EQ(editor.getMarker(i)->controlPointIndex, i) << c.name;
    }
    // Off the curve the distance test refuses it.
    doubleClick(P3(0, 0, 0));
    EXPECT_EQ(polyline.controlPoints.size(), 5u);
    EXPECT_EQ(editor.getLastResAddControlPoint(), RES::SMART_INSERTION_TOO_CLOSE);
}

TEST_F(polylineEditorTest, programmaticInsertionNeedsNeighbours)
{
    for (const P3& p : {P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0)})
        polyline.controlPoints.emplace_back(p, 0u, 0u);
    editor.set(&polyline);
    P3 p(0.5f, 0, 0);
    editor.addControlPointBetween(p, 3, 0, 1, 0);
    ASSERT_EQ(polyline.controlPoints.size(), 4u);
    EXPECT_EQ(polyline.controlPoints[1].position, p);
    EXPECT_EQ(polyline.currentControlPoint.cV(), 1u);
    editor.addControlPointBetween(p, 3, 0, 0, 2);
    EXPECT_EQ(polyline.controlPoints.size(), 4u) << "not neighbours";
    P3 q(1, 1, 0);
    editor.addControlPointBetween(q, 3, 0, 3, 0);
    ASSERT_EQ(polyline.controlPoints.size(), 5u);
    EXPECT_EQ(polyline.controlPoints[4].position, q) << "the closing pair appends";
}
