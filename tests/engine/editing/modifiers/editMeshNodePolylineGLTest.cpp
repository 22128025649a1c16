// A polyline's markers and segment tubes built into an edit-mesh node and drawn by the OpenGL renderer
// in a real window (Xvfb in the test runs).
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "tests/engine/renderer/glDrawing.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <array>

using RIR::CORE::color;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using P3 = RIR::MATH::point3<float>;

TEST(editMeshNodePolylineGL, markersAndTubesShowWhereThePolylineRuns)
{
    roveze_test::glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 128);
    ASSERT_TRUE(gl.ready);
    gl.useDeviceCoordinates();
    RIR::RENDERING::renderingContext ctx(&gl.render, nullptr);

    // In device coordinates: along the bottom to the right, then up.
    polylineDescriptor d;
    d.controlPoints.emplace_back(P3(-0.6f, -0.4f, 0.5f), 0, 0);
    d.controlPoints.emplace_back(P3(0.6f, -0.4f, 0.5f), 0, 0);
    d.controlPoints.emplace_back(P3(0.6f, 0.6f, 0.5f), 0, 0);
    editMeshNode n;
    editMeshNode::makeMeshFromPolyline(d, false, false, color(255, 0, 0, 255), color(0, 255, 0, 255), n, 0.4f,
                                       0.16f);

    gl.clearWindow(color(0, 0, 0, 255));
    n.render(&ctx);
    const std::vector<std::uint8_t> pixels = gl.frame();
    EXPECT_FALSE(roveze_test::writePngArtefact("editMeshNode_polyline", gl.width, gl.height, pixels).empty());
    auto at = [&](float x, float y) { return gl.atDevice(pixels, x, y); };
    const std::array<int, 4> red{255, 0, 0, 255}, green{0, 255, 0, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(at(-0.6f, -0.28f), red) << "the first marker, off its tube";
    EXPECT_EQ(at(-0.72f, -0.4f), red) << "the first marker, beyond the end of its tube";
    EXPECT_EQ(at(0.72f, 0.6f), red) << "the last marker";
    EXPECT_EQ(at(0.0f, -0.4f), green) << "the bottom tube";
    EXPECT_EQ(at(0.6f, 0.1f), green) << "the upright tube";
    EXPECT_EQ(at(0.0f, -0.3f), black) << "beside the bottom tube";
    EXPECT_EQ(at(0.5f, 0.1f), black) << "beside the upright tube";
    EXPECT_EQ(at(-0.6f, 0.4f), black) << "no segment closes the polyline";

    EXPECT_TRUE(n.discard());
    gl.render.emptyDiscardList();
}
