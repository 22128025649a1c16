// Both bases of each of the five styles, built by the step object on synthetic pairs of U-shaped
// arch strips and drawn by the OpenGL renderer in a real window (Xvfb in the test runs): the base
// shapes flat-shaded, the border polylines, the shape modifiers and the height arrows. One picture
// per style and pair; the camera looks at the bases from the front, a little from above. The even
// pair leaves walls of the base outline without border points.
#include "app/bases/virtualBaseComputation.h"
#include "engine/renderer/renderingContext.h"
#include "engine/editing/modifiers/meshEditingUtils.h"
#include "tests/app/bases/admeshReport.h"
#include "tests/app/bases/archStripFixture.h"
#include "tests/app/bases/baseSceneGL.h"
#include "tests/support/commandOutput.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using RIR::CORE::color;
using RIR::MESH::EDITING::editMeshNode;
using RIR::ORTHOENGINE::virtualBaseComputation;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;
using roveze_test::addArchStrip;

namespace
{
const char* const styleNames[] = {"Parallel", "ABO", "Tweed", "Ricketts", "ABO2013"};

struct archPair
{
    const char* name;
    void (*add)(editMeshNode&, float);
};

void addGumLineStrip(editMeshNode& arch, float height)
{
    addArchStrip(arch, height);
}

const archPair pairs[] = {{"", addGumLineStrip}, {"EvenBorder", roveze_test::addEvenArchStrip}};

// The largest distance of a vertex of shape from the outline plane z = offset of the base frame;
// toBase takes the shape's positions there.
float farthestFromPlane(const RIR::MESH::editMesh& shape, float offset, const M4& toBase = M4())
{
    float far = 0;
    for (unsigned v = 0; v < shape.vn(); ++v)
        far = std::max(far, std::fabs((shape.vPos(v) * toBase).z - offset));
    return far;
}

// An outside reader takes the welded base's STL export for one closed part that it need not mend.
void expectOneClosedPart(const editMeshNode& base, const std::string& what)
{
    roveze_test::tempFolder dir;
    const std::string path = dir.file("base.stl");
    ASSERT_TRUE(base.writeStlToFile(path, true, nullptr)) << what;
    const std::string report = roveze_test::commandOutput("admesh '" + path + "'");
    ASSERT_NE(report.find("ADMesh"), std::string::npos) << "admesh is missing (scripts/install-deps installs it)";
    EXPECT_EQ(roveze_test::admeshFigure(report, "Number of parts"), "1") << what << "\n" << report;
    EXPECT_EQ(roveze_test::admeshFigure(report, "Edges fixed"), "0") << what << "\n" << report;
    for (const char* mend : {"Facets added", "Facets removed", "Facets reversed", "Backwards edges"})
        EXPECT_EQ(roveze_test::admeshFigure(report, mend), "0") << what << " " << mend << "\n" << report;
}
} // namespace

TEST(virtualBaseStylesGL, bothBasesOfEachStyleAreDrawnWithTheirBordersAndArrows)
{
    roveze_test::glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 512);
    ASSERT_TRUE(gl.ready);
    RIR::RENDERING::renderingContext ctx(&gl.render, nullptr);
    roveze_test::lookAtBasesFromFront(gl);

    for (const archPair& pair : pairs)
    for (int type = virtualBaseComputation::PARALLEL; type <= virtualBaseComputation::ABO2013; ++type)
    {
        editMeshNode upper, lower;
        pair.add(upper, 6);
        pair.add(lower, -6);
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
        editMeshNode* shapes[] = {&c.upperWork, &c.lowerWork};
        for (int k = 0; k < 2; ++k)
        {
            ASSERT_NE(descriptors[k], nullptr);
            const std::string what = std::string(styleNames[type]) + pair.name + (k == 0 ? " upper" : " lower");
            EXPECT_FALSE(borders[k]->controlPoints.empty()) << what;
            // The base shape stands no higher than the base itself from its outline plane: no rim
            // corner is left at the walls' open rim.
            EXPECT_LE(farthestFromPlane(shapes[k]->getEditMesh(), descriptors[k]->planeOffset), c.overallHeight.cV())
                << what;
            for (const auto& cp : borders[k]->controlPoints)
            {
                const P3 inBase = cp.position * c.baseFrame;
                EXPECT_LT(std::fabs(inBase.z - descriptors[k]->planeOffset), 100.0f)
                    << what << " border point " << inBase.x << ", "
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
        const std::string name = std::string("virtualBaseStyle") + styleNames[type] + pair.name;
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

        // The welded bases (model frame): one closed part each, standing no farther from the outline plane.
        editMeshNode upperOut, lowerOut;
        testing::internal::CaptureStdout();
        c.makeBaseMeshes(&upperOut, &lowerOut, nullptr, nullptr);
        testing::internal::GetCapturedStdout();
        const editMeshNode* welded[] = {&upperOut, &lowerOut};
        for (int k = 0; k < 2; ++k)
        {
            const std::string what =
                std::string(styleNames[type]) + pair.name + (k == 0 ? " welded upper" : " welded lower");
            EXPECT_LE(farthestFromPlane(welded[k]->getEditMesh(), descriptors[k]->planeOffset, c.baseFrame), c.overallHeight.cV())
                << what;
            expectOneClosedPart(*welded[k], what);
        }
    }
    gl.render.emptyDiscardList();
}
