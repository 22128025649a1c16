// The polyline editor drawn by the OpenGL renderer in a real window (Xvfb in the test runs), seen from
// z = -5: the editor's light travels along +z, so the markers are lit from this side. The depth buffer
// that the surfaces leave hides the marker behind a sheet; the curve and the other markers show in
// their state colours.
#include "engine/editing/manipulators/manipulatorShapes.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderingContext.h"
#include "tests/engine/algo/algoFixtures.h"
#include "tests/engine/renderer/glDrawing.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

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
                             M4().setTranslate(0.0f, 0.0f, 5.0f));
    gl.render.setTransformState(M4());

    editMeshNode surface, sheet;
    roveze_test::addShape(surface, roveze_test::gridShape(8, 8), P3(-4, -4, 0));
    roveze_test::addShape(sheet, roveze_test::gridShape(2, 2), P3(0.5f, 0.5f, -1));
    polylineDescriptor polyline;
    polyline.meshes = {&surface};
    for (const P3& p : {P3(-2, -2, 0), P3(2, -2, 0), P3(1.5f, 1.5f, 0)})
        polyline.controlPoints.emplace_back(p, 0u, 0u);

    polylineControlPointPositionModifier editor;
    editor.markerRadius = 0.3f;
    editor.closed = false;
    editor.set(&polyline);
    editor.getMarker(1)->highlighted = true;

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
    auto at = [&](const P3& world) {
        P3 w;
        RIR::RENDERING::renderer::project(gl.render.getCurrentTransformState(), gl.render.getCurrentCameraState(),
                                          gl.render.getCurrentViewportState(), world, w);
        const std::size_t i = (std::size_t(w.y) * std::size_t(gl.width) + std::size_t(w.x)) * 4;
        return color(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
    };
    auto near = [](const color& a, const color& b) {
        return std::abs(int(a.r) - int(b.r)) < 40 && std::abs(int(a.g) - int(b.g)) < 40 &&
               std::abs(int(a.b) - int(b.b)) < 40;
    };
    // The lit cap of each marker faces the camera: the first point in its own colour, the active one in
    // the active colour; the hidden marker leaves the sheet in front of it.
    const struct
    {
        unsigned index;
        color state;
        bool shown;
    } markers[] = {
        {0, editor.firstPointColor.cV(), true}, {1, editor.highlightColor.cV(), true}, {2, editor.color.cV(), false}};
    for (const auto& m : markers)
    {
        const color seen = at(editor.getMarker(m.index)->center);
        EXPECT_EQ(near(seen, m.state), m.shown) << "marker " << m.index << " seen as " << int(seen.r) << ", "
                                                << int(seen.g) << ", " << int(seen.b);
    }
    // The curve runs between the first two points, over the surface.
    const color c = at(P3(0, -2, 0));
    EXPECT_GT(c.g, 200) << "green curve";
    EXPECT_LT(c.r, 60);
    editor.set(nullptr);
    gl.render.emptyDiscardList();
}

// Every marker shows the editor's one sphere placed at its point: drawn, it leaves the pixels that a
// sphere widget with a mesh of its own at the same centre and size leaves under the editor's light.
TEST(polylineModifierGL, aMarkerDrawsAsASphereWidgetWithItsOwnMesh)
{
    using namespace RIR::RENDERING::RENDERSTATE;
    roveze_test::glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 128);
    ASSERT_TRUE(gl.ready);
    RIR::RENDERING::renderingContext ctx(&gl.render, nullptr);
    gl.render.setViewportState(
        viewportstate(0, 0, gl.width, gl.height, false, viewportstate::VIEWPORT_AS_DEFINED));
    gl.render.setCameraState(M4().getPerspectiveLHDeg(60.0f, float(gl.width) / float(gl.height), 0.5f, 100.0f),
                             M4().setTranslate(0.0f, 0.0f, 5.0f));
    gl.render.setTransformState(M4());
    const struct
    {
        P3 centre;
        float radius;
    } cases[] = {{P3(0, 0, 0), 1.5f}, {P3(0.7f, -0.3f, 0.2f), 0.9f}, {P3(-1.1f, 0.6f, -0.5f), 0.35f}};
    for (const auto& c : cases)
    {
        editMeshNode surface;
        roveze_test::addShape(surface, roveze_test::gridShape(2, 2), P3(-1, -1, 3));
        polylineDescriptor polyline;
        polyline.meshes = {&surface};
        polyline.controlPoints.emplace_back(c.centre, 0u, 0u);
        polylineControlPointPositionModifier editor;
        editor.markerRadius = c.radius;
        editor.testOcclusion = false;
        editor.maskHiddenPoints = false;
        editor.displayFlags.clearFlag(polylineControlPointPositionModifier::DRAW_CURVE);
        editor.set(&polyline);
        editor.getMarker(0)->picked = false;

        gl.clearWindow(color(90, 90, 90, 255));
        editor.render(&ctx);
        const std::vector<std::uint8_t> shown = gl.frame();
        if (&c == cases)
        {
            EXPECT_FALSE(roveze_test::writePngArtefact("polylineModifier_sharedSphere", gl.width, gl.height, shown)
                             .empty());
        }
        const float size = editor.getMarker(0)->size;
        RIR::MESH::EDITING::MANIPULATOR::manipulatorSphere own(c.centre, size, editor.firstPointColor.cV(),
                                                                editor.highlightColor.cV());
        own.color = editor.firstPointColor.cV();
        const std::vector<P3> corners = editor.getMarker(0)->placedCorners();
        ASSERT_EQ(corners.size(), own.shapeMesh->vn());
        for (unsigned v = 0; v < own.shapeMesh->vn(); ++v)
            ASSERT_EQ(corners[v], own.shapeMesh->vPos(v)) << v;
        gl.clearWindow(color(90, 90, 90, 255));
        lightingstate lit(true, false);
        lightstate light;
        const M4 identity;
        light.set(0, lightstate::LIGHT_TYPE(0), true, color(0, 0, 0, 255), color(255, 255, 255, 255),
                  color(0, 0, 0, 0), P3(0, 0, 1), P3(0, 1, 0), 0.0f, 180.0f, 1.0f, 0.0f, 0.0f, identity, identity,
                  false);
        zbufferstate depth;
        ctx.renderStateStack->pushState(lit.renderStateId(), &lit, true);
        ctx.renderStateStack->pushState(light.renderStateId(), &light, true);
        ctx.renderStateStack->pushState(depth.renderStateId(), &depth, true);
        own.render(&ctx);
        ctx.renderStateStack->popState(depth.renderStateId(), true);
        ctx.renderStateStack->popState(light.renderStateId(), true);
        ctx.renderStateStack->popState(lit.renderStateId(), true);
        const std::vector<std::uint8_t> expected = gl.frame();

        ASSERT_EQ(shown.size(), expected.size());
        std::size_t differing = 0, covered = 0;
        for (std::size_t i = 0; i < shown.size(); i += 4)
        {
            differing += std::equal(shown.begin() + long(i), shown.begin() + long(i) + 4, expected.begin() + long(i))
                             ? 0
                             : 1;
            covered += expected[i] != 90 || expected[i + 1] != 90 || expected[i + 2] != 90 ? 1 : 0;
        }
        EXPECT_GT(covered, 30u) << c.radius;
        EXPECT_EQ(differing, 0u) << c.radius << " of " << covered;
        editor.set(nullptr);
    }
    gl.render.emptyDiscardList();
}
