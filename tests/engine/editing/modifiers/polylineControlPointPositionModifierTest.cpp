#include "polylineEditorFixture.h"

#include "engine/editing/manipulators/manipulatorShapes.h"
#include "tests/support/mathPrinters.h"

using roveze_test::P3;
using roveze_test::polylineDescriptor;
using roveze_test::polylineEditorTest;

namespace
{
bool near(const P3& a, const P3& b)
{
    return (a - b).norm() < 1e-3f;
}
} // namespace

TEST_F(polylineEditorTest, pointsArePlacedOnTheMeshAndTheCurveNeedsTwo)
{
    EXPECT_EQ(editor.getManipType(), "polylineControlPointPositionModifier");
    doubleClick(P3(1, 1, 0));
    ASSERT_EQ(polyline.controlPoints.size(), 1u);
    EXPECT_TRUE(near(polyline.controlPoints[0].position, P3(1, 1, 0)));
    EXPECT_LT(polyline.controlPoints[0].face, grid.fn());
    EXPECT_EQ(polyline.controlPoints[0].marker, editor.getMarker(0));
    EXPECT_EQ(editor.markerCount(), 1u);
    EXPECT_FALSE(editor.getCurveNode()->visible.cV());
    doubleClick(P3(2, 1, 0));
    EXPECT_EQ(polyline.controlPoints.size(), 2u);
    EXPECT_TRUE(editor.getCurveNode()->visible.cV());
    EXPECT_EQ(editor.getCurveNode()->vn(), 2u);
    EXPECT_EQ(polyline.currentControlPoint.cV(), 1u);
    // The first marker wears the first-point colours.
    EXPECT_EQ(editor.getMarker(0)->color.cV(), RIR::CORE::color(255, 0, 0, 255));
    EXPECT_EQ(editor.getMarker(1)->color.cV(), RIR::CORE::color(255, 255, 0, 255));
    editor.color = RIR::CORE::color(1, 2, 3, 255);
    EXPECT_EQ(editor.getMarker(1)->color.cV(), RIR::CORE::color(1, 2, 3, 255)) << "linked, not copied";

    // A double click off every mesh adds nothing and records no refusal.
    doubleClick(P3(20, 20, 0));
    EXPECT_EQ(polyline.controlPoints.size(), 2u);
    EXPECT_EQ(editor.getLastResAddControlPoint(), RES::SMART_INSERTION_NONE);
}

TEST_F(polylineEditorTest, thePointerPicksThroughAFaceTreeBuiltAtItsFirstPick)
{
    ASSERT_FALSE(grid.hasFaceSpatial());
    hover(P3(1, 1, 0));
    EXPECT_TRUE(grid.hasFaceSpatial());
    EXPECT_TRUE(polyline.controlPoints.empty());
    doubleClick(P3(1.5f, 2.5f, 0));
    ASSERT_EQ(polyline.controlPoints.size(), 1u);
    EXPECT_TRUE(near(polyline.controlPoints[0].position, P3(1.5f, 2.5f, 0)));
    unsigned face = 0;
    P3 hit;
    ASSERT_TRUE(grid.getRayIntersect(rayAt(P3(1.5f, 2.5f, 0)), hit, face));
    EXPECT_EQ(polyline.controlPoints[0].face, face);
}

TEST_F(polylineEditorTest, bindingBuildsMarkersAndSelectsTheRememberedPoint)
{
    polylineDescriptor other;
    other.meshes = {&grid};
    for (float x : {0.0f, 1.0f, 2.0f})
        other.controlPoints.emplace_back(P3(x, 0, 0), 0u, 0u);
    other.currentControlPoint = 1;
    editor.set(&other);
    EXPECT_EQ(editor.markerCount(), 3u);
    EXPECT_EQ(editor.getSelectedIndex(), 1u);
    EXPECT_TRUE(editor.getMarker(1)->picked.cV());
    EXPECT_FALSE(editor.getMarker(2)->picked.cV());
    other.currentControlPoint = 7;
    editor.set(&other);
    EXPECT_EQ(editor.getSelectedIndex(), 2u);
    EXPECT_FALSE(editor.getMarker(2)->picked.cV());
    editor.set(nullptr);
    EXPECT_EQ(editor.markerCount(), 0u);
    EXPECT_EQ(other.controlPoints[0].marker, nullptr);
    EXPECT_EQ(other.controlPoints.size(), 3u);
}

TEST_F(polylineEditorTest, aMarkerBehindTheSurfaceIsNotPicked)
{
    place({P3(1, 1, 0), P3(2, 1, 0)});
    click(P3(1, 1, 0));
    EXPECT_EQ(editor.getSelectedIndex(), 0u);
    // A sheet in front of point 1.
    RIR::MESH::EDITING::editMeshNode sheet;
    roveze_test::addShape(sheet, roveze_test::gridShape(1, 1), P3(1.5f, 0.5f, -1));
    polyline.meshes.push_back(&sheet);
    click(P3(2, 1, 0));
    EXPECT_EQ(editor.getSelectedIndex(), 0u);
    doubleClick(P3(2, 1, 0));
    ASSERT_EQ(editor.markerCount(), 3u) << "not removed through the sheet; a point goes onto it";
    unsigned onSheet = 0;
    for (const auto& cp : polyline.controlPoints)
        onSheet += cp.meshIndex == 1 && cp.position.z == -1.0f ? 1 : 0;
    EXPECT_EQ(onSheet, 1u);
}

TEST_F(polylineEditorTest, removalRespectsTheMinimumAndSelectsThePreviousPoint)
{
    struct removal
    {
        unsigned minimum, removed;
        std::size_t left;
        unsigned selected;
    };
    const removal cases[] = {{3, 1, 3, 1}, {2, 1, 2, 0}, {2, 0, 2, 1}};
    for (const removal& c : cases)
    {
        polyline.controlPoints.clear();
        editor.set(&polyline);
        editor.minControlPoints = 0;
        place({P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0)});
        editor.minControlPoints = c.minimum;
        doubleClick(polyline.controlPoints[c.removed].position);
        EXPECT_EQ(polyline.controlPoints.size(), c.left) << c.minimum << " " << c.removed;
        EXPECT_EQ(editor.getSelectedIndex(), c.selected) << c.minimum << " " << c.removed;
        if (c.left < 3)
        {
            EXPECT_EQ(polyline.currentControlPoint.cV(), c.selected);
        }
        for (unsigned i = 0; i < editor.markerCount(); ++i)
            EXPECT_EQ(editor.getMarker(i)->controlPointIndex, i);
    }
    polyline.controlPoints.clear();
    editor.set(&polyline);
    editor.minControlPoints = 0;
    place({P3(0, 0, 0)});
    doubleClick(P3(0, 0, 0));
    EXPECT_TRUE(polyline.controlPoints.empty());
    EXPECT_EQ(editor.markerCount(), 0u);
    EXPECT_EQ(editor.getSelectedIndex(), RES::NONE);
}

TEST_F(polylineEditorTest, aDragMovesThePickedPointOverItsOwnMeshOnly)
{
    place({P3(0, 0, 0), P3(2, 0, 0)});
    RIR::MESH::EDITING::editMeshNode sheet;
    roveze_test::addShape(sheet, roveze_test::gridShape(1, 1), P3(0.5f, 1.5f, -1));
    polyline.meshes.push_back(&sheet);
    P3 w;
    auto start = rayAt(P3(0, 0, 0), &w);
    editor.onMouseDragEnter(int(w.x), int(w.y), start);
    EXPECT_EQ(editor.dragStepCount.cV(), 2);
    auto step = rayAt(P3(1, 2, 0), &w); // through the sheet in front
    editor.onMouseDrag(int(w.x), int(w.y), step);
    EXPECT_TRUE(near(polyline.controlPoints[0].position, P3(1, 2, 0)));
    EXPECT_TRUE(near(editor.getMarker(0)->center, P3(1, 2, 0)));
    RIR::MATH::ray3<float> away(P3(30, 30, -5), P3(0, 0, 1));
    editor.onMouseDrag(0, 0, away);
    EXPECT_TRUE(near(polyline.controlPoints[0].position, P3(1, 2, 0))) << "the ray misses the grid";
    editor.onMouseDragLeave(0, 0, away);
    EXPECT_EQ(editor.dragStepCount.cV(), 0);
    EXPECT_EQ(polyline.controlPoints.size(), 2u);

    // A drag that picks nothing draws points.
    auto free = rayAt(P3(-3, -3, 0), &w);
    editor.onMouseDragEnter(int(w.x), int(w.y), free);
    EXPECT_EQ(editor.dragStepCount.cV(), 0);
    editor.onMouseDrag(int(w.x), int(w.y), free);
    EXPECT_EQ(polyline.controlPoints.size(), 3u);
}

TEST_F(polylineEditorTest, singleClicksAndTheMaximum)
{
    click(P3(1, 1, 0));
    EXPECT_TRUE(polyline.controlPoints.empty());
    editor.addOnSingleClick = true;
    click(P3(1, 1, 0));
    EXPECT_EQ(polyline.controlPoints.size(), 1u);
    click(P3(1, 1, 0));
    EXPECT_EQ(polyline.controlPoints.size(), 1u) << "a click on a marker selects it";
    editor.maxControlPoints = 2;
    click(P3(2, 2, 0));
    click(P3(3, 3, 0));
    EXPECT_EQ(polyline.controlPoints.size(), 2u);
    EXPECT_EQ(editor.getLastResAddControlPoint(), RES::SMART_INSERTION_MAX_POINTS);
}

// A marker is hit where a sphere widget with its own mesh at the same centre and size is hit, and
// missed where that one is; moved and scaled, it follows as that one's mesh does.
TEST_F(polylineEditorTest, aMarkerIsHitAsASphereWidgetWithItsOwnMesh)
{
    using RIR::MESH::EDITING::MANIPULATOR::hitPoint;
    using RIR::MESH::EDITING::MANIPULATOR::manipulatorSphere;
    editor.markerRadius = 0.4f;
    place({P3(1, 1, 0), P3(2, 1, 0)});
    RIR::MESH::EDITING::MODIFIER::polylineMarker& marker = *editor.getMarker(1);
    manipulatorSphere own(marker.center, marker.size, editor.color.cV(), editor.highlightColor.cV());
    const struct
    {
        P3 origin, direction;
    } rays[] = {{P3(2, 1, -5), P3(0, 0, 1)},         {P3(2.13f, 0.91f, -5), P3(0, 0, 1)},
                {P3(2.3f, 1.1f, -5), P3(0.01f, 0, 1)}, {P3(2.5f, 1, -5), P3(0, 0, 1)},
                {P3(5, 5, 5), P3(-3, -4, -5)},        {P3(2, 1, 5), P3(0, 0, -1)}};
    for (int step = 0; step < 2; ++step)
    {
        for (const auto& r : rays)
        {
            const RIR::MATH::ray3<float> ray(r.origin, r.direction);
            std::vector<hitPoint> a, b;
            marker.intersectRay(ray, a);
            own.intersectRay(ray, b);
            ASSERT_EQ(a.size(), b.size()) << step << ' ' << r.origin;
            if (!a.empty())
            {
                EXPECT_EQ(a[0].node, &marker);
                EXPECT_LT((a[0].point - b[0].point).norm(), 1e-5f) << step << ' ' << r.origin;
            }
        }
        marker.translate(P3(0.05f, -0.02f, 0));
        own.translate(P3(0.05f, -0.02f, 0));
        marker.scale(P3(1.5f, 1.5f, 1.5f));
        own.scale(P3(1.5f, 1.5f, 1.5f));
        EXPECT_EQ(marker.size, own.size);
        EXPECT_EQ(marker.center, own.center);
    }
    std::vector<hitPoint> hits;
    marker.intersectRay(RIR::MATH::ray3<float>(P3(2, 1, -5), P3(0, 0, 1)), hits);
    EXPECT_EQ(hits.size(), 1u) << "the ray through the centre hits";
}
