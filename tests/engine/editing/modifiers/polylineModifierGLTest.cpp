// The polyline editor drawn by the OpenGL renderer in a real window (Xvfb in the test runs), seen from
// z = 5: the depth buffer that the surfaces leave hides the marker behind a sheet, and the curve and
// the other markers show.
#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "tests/engine/algo/algoFixtures.h"
#include "tests/engine/renderer/glDrawing.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

using RIR::CORE::color;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifier;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

TEST(polylineModifierGL, theDepthBufferHidesTheMarkerBehindASheet)
{
    roveze_test::glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 128);
    ASSERT_TRUE(gl.ready);
    RIR::RENDERING::renderingContext ctx(&gl.render, nullptr);
    gl.render.setViewportState(RIR::RENDERING::RENDERSTATE::viewportstate(
        0, 0, gl.width, gl.height, false, RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED));
    gl.render.setCameraState(M4().getPerspectiveLHDeg(90.0f, float(gl.width) / float(gl.height), 0.5f, 100.0f),
                             M4().setRotateDeg(180.0f, P3(0, 1, 0)) * M4().setTranslate(0.0f, 0.0f, 5.0f));
    gl.render.setTransformState(M4());

    editMeshNode surface, sheet;
    roveze_test::addShape(surface, roveze_test::gridShape(8, 8), P3(-4, -4, 0));
    roveze_test::addShape(sheet, roveze_test::gridShape(2, 2), P3(0.5f, 0.5f, 1));
    polylineDescriptor polyline;
    polyline.meshes = {&surface};
    for (const P3& p : {P3(-2, -2, 0), P3(2, -2, 0), P3(1.5f, 1.5f, 0)})
        polyline.controlPoints.emplace_back(p, 0u, 0u);

    polylineControlPointPositionModifier editor;
    editor.markerRadius = 0.3f;
    editor.closed = false;
    editor.set(&polyline);

    gl.clearWindow(color(90, 90, 90, 255));
    surface.render(&ctx);
    sheet.render(&ctx);
    editor.render(&ctx);
    const std::vector<std::uint8_t> pixels = gl.frame();
    EXPECT_FALSE(roveze_test::writePngArtefact("polylineModifier_markers", gl.width, gl.height, pixels).empty());

    EXPECT_TRUE(editor.getMarker(0)->visible.cV());
    EXPECT_TRUE(editor.getMarker(1)->visible.cV());
    EXPECT_FALSE(editor.getMarker(2)->visible.cV()) << "behind the sheet";
    EXPECT_FALSE(editor.getMarker(2)->pickable.cV());
    // The curve runs between the first two points, over the surface.
    P3 middle;
    RIR::RENDERING::renderer::project(gl.render.getCurrentTransformState(), gl.render.getCurrentCameraState(),
                                      gl.render.getCurrentViewportState(), P3(0, -2, 0), middle);
    auto at = [&](const P3& w) {
        const std::size_t i = (std::size_t(w.y) * std::size_t(gl.width) + std::size_t(w.x)) * 4;
        return std::array<int, 4>{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    };
    const std::array<int, 4> c = at(middle);
    EXPECT_GT(c[1], 200) << "green curve";
    EXPECT_LT(c[0], 60);
    editor.set(nullptr);
    gl.render.emptyDiscardList();
}
