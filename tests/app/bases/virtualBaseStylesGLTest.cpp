// Both bases of each of the five styles, built by the step object on a synthetic pair of U-shaped
// arch strips and drawn by the OpenGL renderer in a real window (Xvfb in the test runs): the base
// shapes flat-shaded, the border polylines, the shape modifiers and the height arrows. One picture
// per style; the camera looks at the bases from the front, a little from above.
#include "app/bases/virtualBaseComputation.h"
#include "engine/renderer/renderingContext.h"
#include "tests/app/bases/archStripFixture.h"
#include "tests/app/bases/baseSceneGL.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using RIR::CORE::color;
using RIR::MESH::EDITING::editMeshNode;
using RIR::ORTHOENGINE::virtualBaseComputation;
using P3 = RIR::MATH::point3<float>;
using roveze_test::addArchStrip;

namespace
{
const char* const styleNames[] = {"Parallel", "ABO", "Tweed", "Ricketts", "ABO2013"};
} // namespace

TEST(virtualBaseStylesGL, bothBasesOfEachStyleAreDrawnWithTheirBordersAndArrows)
{
    roveze_test::glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 512);
    ASSERT_TRUE(gl.ready);
    RIR::RENDERING::renderingContext ctx(&gl.render, nullptr);
    roveze_test::lookAtBasesFromFront(gl);

    for (int type = virtualBaseComputation::PARALLEL; type <= virtualBaseComputation::ABO2013; ++type)
    {
        editMeshNode upper, lower;
        addArchStrip(upper, 6);
        addArchStrip(lower, -6);
        virtualBaseComputation c;
        c.setUpperArchFromBorder(&upper);
        c.setLowerArchFromBorder(&lower);
        c.buildBase(virtualBaseComputation::baseType(type), true, false);
        ASSERT_EQ(c.currentType, type);
        // Every border point follows the arch, far above the walls' open rim 200 from the outline plane.
        const RIR::ORTHOENGINE::baseDescriptor* descriptors[] = {c.currentUpperDescriptor, c.currentLowerDescriptor};
        const RIR::MESH::EDITING::MODIFIER::polylineDescriptor* borders[] = {
            c.currentUpperOutline ? c.currentUpperOutline : &c.upperOutline,
            c.currentLowerOutline ? c.currentLowerOutline : &c.lowerOutline};
        for (int k = 0; k < 2; ++k)
        {
            ASSERT_NE(descriptors[k], nullptr);
            EXPECT_FALSE(borders[k]->controlPoints.empty()) << styleNames[type];
            for (const auto& cp : borders[k]->controlPoints)
            {
                const P3 inBase = cp.position * c.baseFrame;
                EXPECT_LT(std::fabs(inBase.z - descriptors[k]->planeOffset), 100.0f)
                    << styleNames[type] << (k == 0 ? " upper" : " lower") << " border point " << inBase.x << ", "
                    << inBase.y << ", " << inBase.z << " on face " << cp.face;
            }
        }

        const color tints[] = {color(200, 170, 150, 255), color(200, 170, 150, 255), color(120, 160, 220, 255),
                               color(120, 200, 140, 255)};
        editMeshNode* drawn[] = {&upper, &lower, &c.upperWork, &c.lowerWork};
        for (int k = 0; k < 4; ++k)
        {
            drawn[k]->computeNormals();
            drawn[k]->setDefaultMaterial();
            drawn[k]->setVertexColor(tints[k]);
        }
        gl.clearWindow(color(90, 90, 90, 255));
        const std::vector<std::uint8_t> empty = gl.frame();
        upper.render(&ctx);
        lower.render(&ctx);
        c.upperWork.render(&ctx);
        c.lowerWork.render(&ctx);
        c.render(&ctx);
        const std::vector<std::uint8_t> pixels = gl.frame();
        const std::string name = std::string("virtualBaseStyle") + styleNames[type];
        EXPECT_FALSE(roveze_test::writePngArtefact(name, gl.width, gl.height, pixels).empty()) << name;

        // Each base's outline plane, seen at the middle of its back edge, covers the background there.
        for (const RIR::ORTHOENGINE::baseDescriptor* d : {c.currentUpperDescriptor, c.currentLowerDescriptor})
        {
            ASSERT_NE(d, nullptr);
            std::size_t i = 0;
            ASSERT_TRUE(roveze_test::backEdgePixel(gl, c, *d, i)) << name;
            EXPECT_FALSE(roveze_test::samePixel(pixels, empty, i))
                << name << " plane " << d->planeOffset;
        }
    }
    gl.render.emptyDiscardList();
}
