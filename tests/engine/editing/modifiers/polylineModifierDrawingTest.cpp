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
