// The welded upper and lower result of the Parallel style on the synthetic pair of U-shaped arch
// strips, drawn flat-shaded by the OpenGL renderer in a real window (Xvfb in the test runs) from the
// front, a little from above.
#include "app/bases/virtualBaseComputation.h"
#include "engine/renderer/renderingContext.h"
#include "tests/app/bases/archStripFixture.h"
#include "tests/app/bases/liveFaces.h"
#include "tests/app/bases/baseSceneGL.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

using RIR::CORE::color;
using RIR::MESH::EDITING::editMeshNode;
using RIR::ORTHOENGINE::virtualBaseComputation;

TEST(virtualBaseMeshGL, theWeldedUpperAndLowerResultsAreDrawn)
{
    roveze_test::glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 512);
    ASSERT_TRUE(gl.ready);
    editMeshNode upper, lower, upperOut, lowerOut;
    roveze_test::addArchStrip(upper, 6);
    roveze_test::addArchStrip(lower, -6);
    virtualBaseComputation c;
    c.setUpperArchFromBorder(&upper);
    c.setLowerArchFromBorder(&lower);
    c.buildBase(virtualBaseComputation::PARALLEL, true, false);
    testing::internal::CaptureStdout();
    c.makeBaseMeshes(&upperOut, &lowerOut, nullptr, nullptr);
    testing::internal::GetCapturedStdout();
    ASSERT_GE(roveze_test::liveFaces(upperOut.getEditMesh()), 100u);
    ASSERT_GE(roveze_test::liveFaces(lowerOut.getEditMesh()), 100u);

    RIR::RENDERING::renderingContext ctx(&gl.render, nullptr);
    roveze_test::lookAtBasesFromFront(gl);

    const color tints[] = {color(200, 170, 150, 255), color(120, 160, 220, 255)};
    editMeshNode* drawn[] = {&upperOut, &lowerOut};
    for (int k = 0; k < 2; ++k)
    {
        drawn[k]->computeNormals();
        drawn[k]->setDefaultMaterial();
        drawn[k]->setVertexColor(tints[k]);
    }
    gl.clearWindow(color(90, 90, 90, 255));
    const std::vector<std::uint8_t> empty = gl.frame();
    upperOut.render(&ctx);
    lowerOut.render(&ctx);
    const std::vector<std::uint8_t> pixels = gl.frame();
    EXPECT_FALSE(roveze_test::writePngArtefact("virtualBaseWeldedParallel", gl.width, gl.height, pixels).empty());

    // Each welded mesh, seen at the middle of its base's back edge, covers the background there.
    for (const RIR::ORTHOENGINE::baseDescriptor* d : {c.currentUpperDescriptor, c.currentLowerDescriptor})
    {
        ASSERT_NE(d, nullptr);
        std::size_t i = 0;
        ASSERT_TRUE(roveze_test::backEdgePixel(gl, c, *d, i));
        EXPECT_FALSE(roveze_test::samePixel(pixels, empty, i))
            << "plane " << d->planeOffset;
    }
    gl.render.emptyDiscardList();
}
