// Both base modifiers drawn by the OpenGL renderer in a real window (Xvfb in the test runs) on a prism
// under the Parallel outline: the shape modifier's seven corners and eight handles on the work plane at
// the prism's top, the border modifier's points on the prism's walls with an arrow at each. The camera
// looks along +z from above the work plane, tilted so that the front walls show.
#include "app/bases/baseDescriptor.h"
#include "app/bases/virtualBaseBorderModifier.h"
#include "app/bases/virtualBaseShapeModifier.h"
#include "engine/renderer/renderingContext.h"
#include "tests/engine/renderer/glDrawing.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <cstdlib>

using RIR::CORE::color;
using RIR::MESH::EDITING::editMeshNode;
using RIR::ORTHOENGINE::virtualBaseBorderModifier;
using RIR::ORTHOENGINE::virtualBaseShapeModifier;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

namespace
{
const float DEPTH = 20;

// The outline's walls from z = 0 down to z = DEPTH (away from the camera), in corner order, then the
// far cap.
void addPrism(editMeshNode& prism, const std::vector<P3>& corners)
{
    const unsigned n = unsigned(corners.size());
    for (const P3& c : corners)
        prism.addVertex(c);
    for (const P3& c : corners)
        prism.addVertex(c + P3(0, 0, DEPTH));
    for (unsigned k = 0; k < n; ++k)
    {
        const unsigned j = (k + 1) % n;
        prism.addQuadFace(k, n + k, n + j, j);
    }
    prism.addQuadFace(n + 6, n + 5, n + 4, n + 3);
    prism.addTriFace(n + 0, n + 6, n + 3);
}
} // namespace

TEST(virtualBaseModifiersGL, bothModifiersShowTheirPointsAndArrowsOnThePrism)
{
    roveze_test::glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 512);
    ASSERT_TRUE(gl.ready);
    RIR::RENDERING::renderingContext ctx(&gl.render, nullptr);
    gl.render.setViewportState(RIR::RENDERING::RENDERSTATE::viewportstate(
        0, 0, gl.width, gl.height, false, RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED));
    const M4 view = M4().setTranslate(0, -40, 0) * M4().setRotateDeg(-35.0f, 1.0f, 0.0f, 0.0f) *
                    M4().setTranslate(0, 0, 150);
    gl.render.setCameraState(M4().getPerspectiveLHDeg(60.0f, float(gl.width) / float(gl.height), 1.0f, 1000.0f),
                             view);
    gl.render.setTransformState(M4());

    RIR::ORTHOENGINE::ParallelUpDescriptor descriptor;
    std::vector<P3> corners;
    descriptor.makeDefaultProfile(corners);
    editMeshNode prism;
    addPrism(prism, corners);

    virtualBaseShapeModifier shape(false);
    shape.markerRadius = 2.5f;
    shape.setFromDescriptor(descriptor, 0);

    RIR::MESH::EDITING::MODIFIER::polylineDescriptor border;
    border.meshes = {&prism};
    std::vector<P3> borderPoints;
    for (unsigned k = 0; k < 7; ++k)
    {
        const P3 p = (corners[k] + corners[(k + 1) % 7]) * 0.5f + P3(0, 0, DEPTH * 0.5f);
        border.controlPoints.emplace_back(p, k, 0u);
        borderPoints.push_back(p);
    }
    border.currentControlPoint = 2;
    virtualBaseBorderModifier borderModifier(true);
    borderModifier.markerRadius = 2.5f;
    borderModifier.borderDirection = P3(0, 0, -1);
    borderModifier.set(&border);
    borderModifier.setArrows(borderPoints);

    // The prism alone first, so that the arrows can be told from what lies behind them.
    gl.clearWindow(color(90, 90, 90, 255));
    prism.render(&ctx);
    const std::vector<std::uint8_t> bare = gl.frame();
    gl.clearWindow(color(90, 90, 90, 255));
    prism.render(&ctx);
    borderModifier.render(&ctx);
    shape.render(&ctx);
    const std::vector<std::uint8_t> pixels = gl.frame();
    EXPECT_FALSE(roveze_test::writePngArtefact("virtualBaseModifiers", gl.width, gl.height, pixels).empty());

    auto offsetOf = [&](const P3& world) {
        P3 w;
        RIR::RENDERING::renderer::project(gl.render.getCurrentTransformState(), gl.render.getCurrentCameraState(),
                                          gl.render.getCurrentViewportState(), world, w);
        return (std::size_t(w.y) * std::size_t(gl.width) + std::size_t(w.x)) * 4;
    };
    auto at = [&](const P3& world) {
        const std::size_t i = offsetOf(world);
        return color(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
    };
    // Lit from the camera's side, a marker's cap keeps its hue: strong red and green and little blue
    // for yellow, little red for green, red and blue above green for the purple of the selected first point.
    auto yellowish = [](const color& c) { return c.r > 120 && c.g > 120 && c.b < 80; };
    auto greenish = [](const color& c) { return c.g > 120 && c.r < 80 && c.b < 80; };
    auto purplish = [](const color& c) { return c.r > 60 && c.b > 60 && c.g < 40; };
    const struct
    {
        P3 where;
        bool (*expected)(const color&);
        const char* what;
    } seen[] = {{shape.shape.controlPoints[0].position, +purplish, "current apex"},
                {shape.shape.controlPoints[3].position, +yellowish, "back corner"},
                {shape.shape.controlPoints[5].position, +yellowish, "widest corner"},
                {border.controlPoints[2].position, +greenish, "current border point"},
                {border.controlPoints[3].position, +yellowish, "border point"}};
    for (const auto& s : seen)
    {
        const color c = at(s.where);
        EXPECT_TRUE(s.expected(c)) << s.what << " seen as " << int(c.r) << ", " << int(c.g) << ", " << int(c.b);
    }
    // The handles drawn over the background change what the prism alone left there.
    for (int k : {0, 1, 4, 5})
    {
        const P3 middle = shape.handles[k]->getOrigin() + shape.handles[k]->getNormalizedDirection() * 5.0f;
        const std::size_t i = offsetOf(middle);
        EXPECT_FALSE(pixels[i] == bare[i] && pixels[i + 1] == bare[i + 1] && pixels[i + 2] == bare[i + 2])
            << "handle " << k;
    }
    for (int k = 0; k < 7; ++k)
        EXPECT_TRUE(borderModifier.arrows[k]->visible.cV()) << k;
    shape.set(nullptr);
    borderModifier.set(nullptr);
    gl.render.emptyDiscardList();
}
