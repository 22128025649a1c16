#include "polylineEditorFixture.h"
#include "polylineTestRenderer.h"

#include "tests/support/mathPrinters.h"

#include <cmath>

using roveze_test::P3;
using roveze_test::polylineEditorTest;

namespace
{
const RIR::MATH::ray3<float> NOWHERE(P3(100, 100, -5), P3(0, 0, -1));
const RIR::CORE::color GREEN(0, 255, 0, 255), CYAN(0, 255, 255, 255);
} // namespace

TEST_F(polylineEditorTest, markersBehindTheDepthBufferAreHidden)
{
    struct occlusion
    {
        bool perspective;
        float behind;
        bool shown;
    };
    const occlusion cases[] = {{true, 0.00005f, true}, {true, 0.0002f, false}, {false, 0.0005f, true},
                               {false, 0.002f, false}, {true, -0.5f, true}};
    for (const occlusion& c : cases)
    {
        useCamera(c.perspective);
        polyline.controlPoints = {{P3(0, 0, 0), 0u, 0u}, {P3(1, 1, 0), 0u, 0u}};
        editor.set(&polyline);
        P3 w;
        editor.toWindow(polyline.controlPoints[0].position, w);
        editor.depths.clear();
        editor.depths[{int(std::floor(w.x)), int(std::floor(w.y))}] = w.z - c.behind;
        editor.testControlPointOcclusion(nullptr);
        EXPECT_EQ(editor.getMarker(0)->visible.cV(), c.shown) << c.perspective << " " << c.behind;
        EXPECT_EQ(editor.getMarker(0)->pickable.cV(), c.shown) << c.perspective << " " << c.behind;
        EXPECT_TRUE(editor.getMarker(1)->visible.cV());
    }
    editor.testOcclusion = false;
    editor.getMarker(0)->visible = false;
    editor.testControlPointOcclusion(nullptr);
    EXPECT_FALSE(editor.getMarker(0)->visible.cV()) << "the test is off";
}

TEST_F(polylineEditorTest, markersGrowNearTheMouse)
{
    polyline.controlPoints = {{P3(0, 0, 0), 0u, 0u}};
    editor.set(&polyline);
    P3 w;
    editor.toWindow(P3(0, 0, 0), w);
    roveze_test::recordingRenderer& r = screen;
    r.setViewportState(editor.currentViewportState);
    r.setCameraState(editor.currentCameraState.proj().cV(), editor.currentCameraState.view().cV());
    RIR::RENDERING::renderingContext ctx(&r, nullptr);
    const struct
    {
        float pixels, factor;
    } cases[] = {{0, 2.0f}, {100, 1.5f}, {200, 1.0f}, {300, 1.0f}};
    for (const auto& c : cases)
    {
        auto ray = NOWHERE;
        editor.onMouseMove(int(w.x + c.pixels), int(w.y), ray);
        editor.render(&ctx);
        EXPECT_NEAR(editor.getMarker(0)->size, 0.05f * c.factor, 0.05f * 0.02f) << c.pixels;
    }
}

TEST_F(polylineEditorTest, hiddenMarkersMaskTheirSegmentsAndHoverHighlights)
{
    polyline.controlPoints = {{P3(-2, 0, 0), 0u, 0u}, {P3(0, 0, 0), 0u, 0u}, {P3(2, 0, 0), 0u, 0u},
                              {P3(2, 2, 0), 0u, 0u}};
    editor.set(&polyline);
    editor.closed = false;
    editor.getMarker(0)->pickable = false;
    editor.getMarker(1)->pickable = false;
    editor.getMarker(3)->pickable = false;
    editor.updatePolyline(false);
    roveze_test::drawn d = roveze_test::draw(*editor.getCurveNode());
    EXPECT_EQ(d.ends, (std::vector<P3>{{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 2, 0}}))
        << "segment 0-1 has two hidden ends";

    for (unsigned i = 0; i < 4; ++i)
        editor.getMarker(i)->pickable = true;
    hover(P3(1, 0, 0));
    ASSERT_EQ(editor.getHoveredSegments(), (std::vector<std::pair<unsigned, unsigned>>{{1, 2}}));
    d = roveze_test::draw(*editor.getCurveNode());
    ASSERT_EQ(d.colours.size(), 6u);
    EXPECT_EQ(d.colours[0], GREEN);
    EXPECT_EQ(d.colours[2], CYAN);
    EXPECT_EQ(d.colours[4], GREEN);

    hover(P3(2, 0, 0));
    EXPECT_FALSE(editor.getHoveredSegments().empty());
    EXPECT_TRUE(editor.getMarker(2)->highlighted.cV());
    d = roveze_test::draw(*editor.getCurveNode());
    for (const auto& c : d.colours)
        EXPECT_EQ(c, GREEN) << "hovering an end marker highlights no segment";
}

TEST_F(polylineEditorTest, aPointPutFirstTakesTheFirstPointColours)
{
    place({P3(-1, 0, 0), P3(1, 0, 0)});
    doubleClick(P3(-3, 0.2f, 0));
    ASSERT_EQ(polyline.controlPoints.size(), 3u);
    EXPECT_LT(polyline.controlPoints[0].position.x, -2.5f);
    EXPECT_EQ(editor.getMarker(0)->color.cV(), editor.firstPointColor.cV());
    EXPECT_EQ(editor.getMarker(1)->color.cV(), editor.color.cV());
    EXPECT_EQ(editor.getMarker(1)->pickedColor.cV(), editor.pickedColor.cV());
}

TEST_F(polylineEditorTest, pointsOnFacesTurnedAwayAreHidden)
{
    // The grid and a copy wound the other way: one of them faces the camera.
    roveze_test::shape flipped = roveze_test::gridShape(10, 10);
    for (auto& t : flipped.triangles)
        std::swap(t[1], t[2]);
    RIR::MESH::EDITING::editMeshNode back;
    roveze_test::addShape(back, flipped, P3(-5, -5, 0));
    polyline.meshes = {&grid, &back};
    polyline.controlPoints = {{P3(-4.8f, -4.8f, 0), 0u, 0u}, {P3(-4.8f, -4.8f, 0), 0u, 1u},
                              {P3(1, 0, 0), 999u, 0u}, {P3(2, 0, 0), 0u, 5u}};
    editor.set(&polyline);
    editor.testBackfacePoints();
    EXPECT_NE(editor.getMarker(0)->visible.cV(), editor.getMarker(1)->visible.cV());
    EXPECT_EQ(editor.getMarker(0)->pickable.cV(), editor.getMarker(0)->visible.cV());
    EXPECT_EQ(editor.getMarker(0)->visible.cV(),
              !grid.isABackFace(0, editor.currentViewportState, editor.currentCameraState,
                                editor.currentTransformState));
    EXPECT_TRUE(editor.getMarker(2)->visible.cV()) << "no face 999: not attached";
    EXPECT_TRUE(editor.getMarker(3)->visible.cV()) << "no mesh 5: not attached";
}

TEST_F(polylineEditorTest, inSplineModeTheHoverFollowsTheSamples)
{
    polyline.controlPoints = {{P3(-2, 0, 0), 0u, 0u}, {P3(0, 2, 0), 0u, 0u}, {P3(2, 0, 0), 0u, 0u}};
    editor.set(&polyline);
    editor.closed = false;
    editor.splineMode = true;
    editor.updatePolyline(false);
    const std::vector<P3>& samples = editor.getSplineNode()->getControlPoints();
    ASSERT_EQ(samples.size(), 51u);
    // A sample of the first spline segment that bulges away from its chord.
    const P3 onCurve = samples[12];
    hover(onCurve);
    EXPECT_EQ(editor.getHoveredSegments(), (std::vector<std::pair<unsigned, unsigned>>{{0, 1}}));
    unsigned a = 9, b = 9;
    P3 p = onCurve;
    EXPECT_TRUE(editor.insertBetween(p, a, b));
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 1u);
}
