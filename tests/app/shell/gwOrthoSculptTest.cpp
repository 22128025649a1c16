#include "app/shell/gwWizardContainerOrthoSculpt.h"

#include "engine/gui/button.h"
#include "engine/gui/item.h"
#include "engine/gui/toolbox.h"
#include "engine/renderer/renderer.h"
#include "tests/app/setup/setupFixture.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/common/tools/archMesh.h"
#include "tests/engine/editing/modifiers/sculptFixture.h"
#include "tests/engine/io/fileSizeLimit.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

using RIR::MATH::point3;
using RIR::MESH::EDITING::editMeshNode;
using shell_test::boxTexts;
using shell_test::click;
using shell_test::openCase;
using shell_test::translation;

namespace
{

using P = point3<float>;

std::vector<P> positionsOf(const editMeshNode& node)
{
    std::vector<P> out;
    for (unsigned v = 0; v < node.vn(); ++v)
        out.push_back(node.vPos(v));
    return out;
}

// Each vertex raised by dz: what a stroke over the whole model would leave.
void raise(editMeshNode& node, float dz)
{
    for (unsigned v = 0; v < node.vn(); ++v)
        node.vPos(v).z += dz;
}

// The program with a two-set case whose folder is the test's, and its sculpt tool.
struct sculptCase : openCase
{
    sculptCase() : openCase(true)
    {
        for (unsigned i = 0; i < 2; ++i)
            sheet().getModelSet(i)->setCasePath(caseFolder.path());
    }
    orthoWorkSheet& ortho() { return dynamic_cast<orthoWorkSheet&>(sheet()); }
    modelSet& scans() { return *sheet().getOriginalModelSet(); }
    gwWizardContainerOrthoSculpt& tool() { return *window.sculptContainer; }
    gwOrthoSculpt& step() { return *tool().getStep(); }
    // The tool entered and its show worker waited for.
    void enterSculpt()
    {
        enter(gwWizardContainerSculpt::TOOL_STATE);
        for (int i = 0; i < 3; ++i)
        {
            frames(1);
            tool().waitForWorker();
        }
    }
    // Next, its job waited for and the posted boxes shown.
    void next()
    {
        click(tool().getNext());
        tool().waitForWorker();
        frames(2);
    }
    std::size_t filesInCase() const
    {
        return std::size_t(std::distance(std::filesystem::directory_iterator(caseFolder.path()),
                                         std::filesystem::directory_iterator()));
    }

    roveze_test::tempFolder caseFolder;
};

// The upper layer's gingiva written into the case folder and the set-up set current: the set-up toolbar
// selects layer 1 of the upper arch (its gingiva file, its teeth 0 and 5 moved by their matrices, tooth 5
// extracted) and no lower layer.
struct layerCase : sculptCase
{
    layerCase()
    {
        roveze_test::box(gum, 0.0f, 4.0f);
        gum.computeNormals();
        written = gum.writeEm2ToFile(caseFolder.file("LAYER1_GUM.em2"), nullptr);
        layers.selectedLayer = {{1, -1}};
        layers.gumFiles[{0u, 1}] = "LAYER1_GUM.em2";
        setup_test::fixtureSetupTools::toothMatrices& matrices = layers.layerMatrices[{0u, 1}];
        for (unsigned j = 0; j < matrices.size(); ++j)
            matrices[j] = translation(0, 0, float(j));
        for (unsigned tooth : {0u, 5u})
        {
            auto mesh = std::make_unique<editMeshNode>();
            roveze_test::box(*mesh, 1.0f, 0.5f);
            layers.addTooth(0, tooth, std::move(mesh));
        }
        layers.extract(0, 1, 5);
        window.setup.attach(&layers);
        ortho().setWorkingSetIndex(1);
        sheet().currentModelSet.setValue(1);
    }
    ~layerCase() { window.setup.attach(&setupTools); }

    editMeshNode gum;
    setup_test::fixtureSetupTools layers;
    bool written = false;
};

} // namespace

// With the scan set current both scans are sculpted, each beside a working copy and locked border bits,
// and Next copies them back, upper then lower, writing no file; the tool then shows the ortho settings.
TEST(gwOrthoSculpt, theScanSetCopiesBothArchesBackAndWritesNoFile)
{
    sculptCase p;
    ASSERT_TRUE(p.opened);
    p.enterSculpt();
    gwOrthoSculpt& step = p.step();
    ASSERT_EQ(step.descriptor.targets.size(), 2u);
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        SCOPED_TRACE(arch);
        editMeshNode* model = p.tool().getModel(0, arch);
        EXPECT_EQ(step.descriptor.targets[arch], model);
        EXPECT_NE(model, p.scans().getMesh(arch, false)) << "the tool sculpts a copy";
        ASSERT_NE(step.descriptor.references[arch], nullptr);
        EXPECT_EQ(positionsOf(*step.descriptor.references[arch]), positionsOf(*p.scans().getMesh(arch, false)));
        ASSERT_NE(step.descriptor.lockedVertices[arch], nullptr);
        EXPECT_EQ(step.descriptor.lockedVertices[arch]->size(), (model->vn() + 31) / 32);
    }
    EXPECT_EQ(p.tool().groupTransforms.size(), 2u);

    raise(*p.tool().getModel(0, 0), 1.0f);
    raise(*p.tool().getModel(0, 1), -2.0f);
    const std::vector<P> upper = positionsOf(*p.tool().getModel(0, 0));
    const std::vector<P> lower = positionsOf(*p.tool().getModel(0, 1));
    p.next();

    EXPECT_EQ(positionsOf(*p.scans().getMesh(0, false)), upper);
    EXPECT_EQ(positionsOf(*p.scans().getMesh(1, false)), lower);
    EXPECT_EQ(p.filesInCase(), 0u);
    EXPECT_EQ(p.state(), 0ul);
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_TRUE(step.descriptor.targets.empty());
    EXPECT_TRUE(step.sculptToolbox.smoothButton->checked.cV());
    EXPECT_FALSE(step.sculptToolbox.selectToolAvailable.cV());
    EXPECT_FLOAT_EQ(step.sculptToolbox.sizeBox.getValue(), gwOrthoSculpt::BRUSH_SIZE);
    EXPECT_FLOAT_EQ(step.sculptToolbox.brush.brushRadius.cV(), gwOrthoSculpt::BRUSH_SIZE);
    EXPECT_FLOAT_EQ(step.sculptToolbox.brush.smoothFactor.cV(),
                    gwOrthoSculpt::AMPLITUDE * gwOrthoSculpt::SMOOTH_FACTOR_SCALE);
    EXPECT_EQ(step.sculptToolbox.smoothColor.cV().a, gwOrthoSculpt::BRUSH_ALPHA);
}

// A later set with an upper layer selected sculpts the layer's gingiva (its teeth shown, moved, not
// sculpted) and the lower scan; Next rewrites the layer's file and copies the lower scan back.
TEST(gwOrthoSculpt, anUpperLayerRewritesItsGingivaFileAndTheLowerScanIsCopied)
{
    layerCase p;
    ASSERT_TRUE(p.opened);
    ASSERT_TRUE(p.written);
    p.enterSculpt();
    gwOrthoSculpt& step = p.step();
    ASSERT_EQ(step.descriptor.targets.size(), 2u);
    ASSERT_EQ(p.tool().getModelsCount(0), 1u);
    EXPECT_EQ(p.tool().getModel(0, 0)->vn(), p.gum.vn());
    ASSERT_EQ(p.tool().getAuxModelsCount(0), 2u) << "only the layer's teeth that exist";
    EXPECT_EQ(p.tool().getAuxModelsCount(1), 0u);
    bool extracted = false;
    const editMeshNode* tooth5 = p.layers.getToothNode(0, 1, 5, false, extracted);
    ASSERT_NE(tooth5, nullptr);
    EXPECT_FLOAT_EQ(p.tool().getAuxModel(1, 0)->vPos(0).z, tooth5->vPos(0).z + 5.0f) << "moved by its matrix";
    const RIR::CORE::color gumColour = p.app.settings->FaceMaterialGengiva.frontAmbient.cV();
    const RIR::CORE::color shown = p.tool().getAuxModel(1, 0)->vCol(0);
    EXPECT_TRUE(shown.r == gumColour.r && shown.g == gumColour.g && shown.b == gumColour.b) << "the extracted tooth in the gum's colour";

    raise(*p.tool().getModel(0, 0), 3.0f);
    raise(*p.tool().getModel(0, 1), -1.0f);
    const std::vector<P> gum = positionsOf(*p.tool().getModel(0, 0));
    const std::vector<P> lower = positionsOf(*p.tool().getModel(0, 1));
    const std::vector<P> upperScan = positionsOf(*p.scans().getMesh(0, false));
    p.next();

    editMeshNode reread;
    ASSERT_TRUE(reread.readEm2FromFile(p.caseFolder.file("LAYER1_GUM.em2"), nullptr));
    EXPECT_EQ(positionsOf(reread), gum);
    EXPECT_EQ(positionsOf(*p.scans().getMesh(1, false)), lower);
    EXPECT_EQ(positionsOf(*p.scans().getMesh(0, false)), upperScan);
    EXPECT_EQ(p.state(), 0ul);
}

// A layer file that cannot be written keeps its bytes, 59 is shown and the sculpted models stay in the
// open tool.
TEST(gwOrthoSculpt, aFailedLayerWriteLeavesTheFileAndShows59)
{
    layerCase p;
    ASSERT_TRUE(p.opened);
    ASSERT_TRUE(p.written);
    const std::string file = p.caseFolder.file("LAYER1_GUM.em2");
    const std::string before = roveze_test::readBytes(file);
    p.enterSculpt();
    ASSERT_EQ(p.step().descriptor.targets.size(), 2u);
    raise(*p.tool().getModel(0, 0), 3.0f);
    {
        roveze_test::fileSizeLimit full(64);
        click(p.tool().getNext());
        p.tool().waitForWorker();
    }
    p.frames(2);
    EXPECT_EQ(roveze_test::readBytes(file), before);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{p.text(orthoWorkSheet::MESSAGE_WRITE_FAILED)});
    EXPECT_EQ(p.state(), gwWizardContainerSculpt::TOOL_STATE);
    EXPECT_FALSE(p.states().busy.cV());
    EXPECT_EQ(p.step().descriptor.targets.size(), 2u);
}

// A layer whose gingiva cannot be read, or whose name leaves the case folder, is not sculpted: 3 is
// shown, the other arch is, and Next writes nothing there.
TEST(gwOrthoSculpt, anUnusableLayerGingivaIsLeftAloneAndShows3)
{
    const char* const names[] = {"MISSING.em2", "../LAYER1_GUM.em2"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        layerCase p;
        ASSERT_TRUE(p.opened);
        p.layers.gumFiles[{0u, 1}] = name;
        // A readable gingiva beside the case folder, for the name that leaves it.
        if (name[0] == '.')
        {
            ASSERT_TRUE(p.gum.writeEm2ToFile(p.caseFolder.file(name), nullptr));
        }
        const std::size_t files = p.filesInCase();
        p.enterSculpt();
        p.frames(2);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{p.text(3)});
        EXPECT_EQ(p.tool().getModelsCount(0), 0u);
        EXPECT_EQ(p.tool().getAuxModelsCount(0), 0u);
        ASSERT_EQ(p.step().descriptor.targets.size(), 1u);
        raise(*p.tool().getModel(0, 1), -1.0f);
        const std::vector<P> lower = positionsOf(*p.tool().getModel(0, 1));
        p.next();
        EXPECT_EQ(p.filesInCase(), files);
        EXPECT_EQ(positionsOf(*p.scans().getMesh(1, false)), lower);
        EXPECT_EQ(p.state(), 0ul);
    }
}

// A stroke across the border of an open scan moves the vertices inside and never the border's.
TEST(gwOrthoSculpt, aBorderVertexDoesNotMoveUnderAStroke)
{
    sculptCase p;
    ASSERT_TRUE(p.opened);
    editMeshNode& scan = *p.scans().getMesh(0, false);
    scan.clear();
    roveze_test::makeSculptGrid(scan);
    // The lower arch out of the brush's way.
    p.scans().getMesh(1, false)->transform(translation(100, 0, 0));
    p.enterSculpt();
    ASSERT_EQ(p.step().descriptor.targets.size(), 2u);
    editMeshNode& model = *p.tool().getModel(0, 0);
    // The brush's view of the grid, as the fixture's.
    model.getViewportState().set(0, 0, 200, 200, false, RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
    model.getCameraState().initViewMatrix(RIR::MATH::matrix4<float>().setTranslate(0.0f, 0.0f, 5.0f));
    model.getCameraState().initProjectionMatrix(true, 90.0f, 1.0f, 0.5f, 100.0f);
    model.getTransformState().world().setValue(RIR::MATH::matrix4<float>());
    model.computeFABBTree(40);

    roveze_test::testedBrush brush;
    brush.setSculptDescriptor(&p.step().descriptor);
    brush.operation = RIR::MESH::EDITING::MODIFIER::sculptModifier::SCULPT_ADD_REMOVE;
    brush.brushRadius = 0.6f;
    P pixel;
    RIR::RENDERING::renderer::project(model.getTransformState(), model.getCameraState(), model.getViewportState(),
                                      P(-0.75f, 0.0f, 0.0f), pixel);
    brush.mouse = {int(std::lround(pixel.x)), int(std::lround(pixel.y))};
    const unsigned border = 4 * 9, inside = border + 1; // (-1, 0) and (-0.75, 0)
    const std::vector<P> before = positionsOf(model);
    RIR::MATH::ray3<float> unused;
    brush.onMouseDragEnter(brush.mouse.first, brush.mouse.second, unused);
    brush.onMouseDrag(brush.mouse.first, brush.mouse.second, unused);
    brush.onMouseDragLeave(brush.mouse.first, brush.mouse.second, unused);

    EXPECT_NE(model.vPos(inside), before[inside]) << "the stroke reached the model";
    EXPECT_EQ(model.vPos(border), before[border]);
    brush.setSculptDescriptor(nullptr);
}

// The sculpt state shows the arches with the sculpt toolbox.
TEST(gwOrthoSculpt, screenshotOfTheSculptState)
{
    sculptCase p;
    ASSERT_TRUE(p.opened);
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        editMeshNode& scan = *p.scans().getMesh(arch, false);
        scan.clear();
        roveze_test::makeArch(scan, 120, 24, arch == 0 ? 0.0f : -14.0f);
    }
    p.enterSculpt();
    p.frames(4);
    const std::vector<std::uint8_t> pixels = p.window.rgba(p.window.width(), p.window.height());
    ASSERT_FALSE(pixels.empty());
    roveze_test::writePngArtefact("orthoSculpt1087", p.window.width(), p.window.height(), pixels);
    ASSERT_NE(p.step().getToolbox(), nullptr);
    EXPECT_TRUE(p.step().getToolbox()->visible.cV());
    EXPECT_EQ(p.step().descriptor.targets.size(), 2u) << "both arches in view to sculpt";
    EXPECT_FLOAT_EQ(p.step().sculptToolbox.sizeBox.getValue(), gwOrthoSculpt::BRUSH_SIZE);
    EXPECT_TRUE(p.step().visible.cV());
}
