// The teeth-position step draws its scene itself in every view: one pass when everything is opaque,
// two with any slider below 255 (the opaque parts then at 254), the gizmo on a connected tooth; kept
// as a picture.
#include "app/setup/gwWizardContainerTeethPosition.h"

#include "common/tools/gwObjPosition.h"
#include "engine/gui/guiController.h"
#include "engine/gui/scrollbar.h"
#include "engine/meshnode/editMeshNode.h"
#include "platform/sdlWindow.h"
#include "tests/app/setup/teethPositionCase.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace teeth_position_test;

namespace
{

// The step shown on the case with copies of the teeth of both arches as its models and of each arch's
// gum as its first auxiliary model, as an activated layer leaves them.
struct drawnStep : teethPositionFrame
{
    drawnStep()
    {
        if (!c)
            return;
        show();
        for (unsigned arch = 0; arch < teethPositionCase::ARCHES; ++arch)
        {
            toothSegmentationDescriptor& s = kase.segmentation(arch);
            for (unsigned p = 0; p < teethPositionCase::TEETH; ++p)
                c->addModelFromMesh(s.teeth.getModel(p), &f.app, p, 0, arch, false);
            c->addAuxModelFromMesh(s.gingiva.getModel(0), &f.app, 0, 0, arch, false);
        }
        // The lower arch below the upper one, as a closed mouth shows them.
        c->groupTransforms[1] = MATH::matrix4<float>::IDENTITY().getTranslate(MATH::point3<float>(0.0f, 0.0f, -4.0f));
        c->applyShowModelMode();
    }
    MESH::EDITING::editMeshNode* tooth(unsigned arch, unsigned p) { return c->getModel(p, arch); }
    std::vector<std::uint8_t> frame() { return f.draw(c); }
};

// The gizmo shown as its switch shows it.
void showGizmo(wizard& c)
{
    c.getStep()->manipulatorShown.setValue(true);
    c.getManipulator().visible.setValue(true);
    c.getManipulator().enabled.setValue(true);
}

unsigned char alphaOf(const MESH::EDITING::editMeshNode* mesh)
{
    return mesh->material.frontDiffuse.cV().a;
}

} // namespace

TEST(teethPositionDraw, theSlidersGiveOnePassWhenOpaqueAndTwoWithTheOthersAt254)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    struct row
    {
        const char* name;
        float sliders[4]; // upper teeth, upper gingiva, lower teeth, lower gingiva
        unsigned passes;
        unsigned char upperTooth, lowerTooth, upperGum, lowerGum;
    };
    const row rows[] = {
        {"all opaque", {255, 255, 255, 255}, 1, 255, 255, 255, 255},
        {"upper teeth at 200", {200, 255, 255, 255}, 2, 200, 254, 254, 254},
        {"lower gingiva at 254", {255, 255, 255, 254}, 2, 254, 254, 254, 254},
        {"lower gum at 90", {255, 255, 255, 90}, 2, 254, 254, 254, 90},
    };
    drawnStep s;
    ASSERT_NE(s.c, nullptr);
    ASSERT_EQ(s.c->getStep()->drawDelegate, s.c->getStep()->childViews[0]->drawDelegate)
        << "every view draws through the scene";
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        for (unsigned i = 0; i < 4; ++i)
            s.c->getSlider(i / 2, i % 2 == 1)->value.setValue(r.sliders[i]);
        const wizard::scenePlan plan = wizard::planScene(r.sliders);
        EXPECT_EQ(plan.twoPasses, r.passes == 2);
        ASSERT_FALSE(s.frame().empty());
        EXPECT_EQ(s.c->getScenePasses(), r.passes);
        EXPECT_EQ(alphaOf(s.tooth(0, 1)), r.upperTooth);
        EXPECT_EQ(alphaOf(s.tooth(1, 2)), r.lowerTooth);
        EXPECT_EQ(alphaOf(s.c->getAuxModel(0, 0)), r.upperGum);
        EXPECT_EQ(alphaOf(s.c->getAuxModel(0, 1)), r.lowerGum);
    }
}

TEST(teethPositionDraw, theGizmoIsDrawnOnAConnectedToothAndTheToothHighlighted)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    drawnStep s;
    ASSERT_NE(s.c, nullptr);
    gwObjPosition* step = s.c->getStep();
    // A moved tooth: the second upper tooth lifted and turned.
    MESH::EDITING::MANIPULATOR::globalManipulatorState& placed = s.c->getModelData(1, 0)->placement;
    placed.transform(MATH::matrix4<float>::IDENTITY().getRotateRad(0.3f, MATH::point3<float>(0.0f, 0.0f, 1.0f)) *
                     MATH::matrix4<float>::IDENTITY().getTranslate(MATH::point3<float>(0.0f, 0.0f, 1.0f)));
    s.c->getSlider(0, false)->value.setValue(180.0f);
    const std::vector<std::uint8_t> plain = s.frame();
    ASSERT_FALSE(plain.empty());
    step->connectToManipulator(1, 0, false);
    showGizmo(*s.c);
    ASSERT_TRUE(step->gizmoShown());
    const std::vector<std::uint8_t> withGizmo = s.frame();
    ASSERT_EQ(withGizmo.size(), plain.size());
    roveze_test::writePngArtefact("teethPositionScene", roveze_test::toolFrame::width, roveze_test::toolFrame::height,
                                  withGizmo);
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 < plain.size(); i += 4)
        differing += (plain[i] != withGizmo[i] || plain[i + 1] != withGizmo[i + 1] || plain[i + 2] != withGizmo[i + 2]);
    EXPECT_GT(differing, 500u) << "the gizmo and the highlighted tooth show";
    EXPECT_NE(s.tooth(0, 1)->material.frontDiffuse.cV().r, s.tooth(0, 0)->material.frontDiffuse.cV().r)
        << "the connected tooth is drawn in the highlight colour";
    s.c->getManipulator().disconnectFromAll();
    const std::vector<std::uint8_t> again = s.frame();
    EXPECT_EQ(again, plain) << "without a connection the scene is as before";
}

TEST(teethPositionDraw, theSelectedAttachmentIsDrawnWithItsEditorsGizmoInTheStepsView)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    drawnStep s;
    ASSERT_NE(s.c, nullptr);
    virtualSetupModifier& upper = *s.c->archModifiers[0];
    vsLayerDescriptor* layer = upper.getLayer(upper.currentLayer);
    ASSERT_NE(layer, nullptr);
    // A block on the top of the second upper tooth.
    const MATH::axisAlignedBox3<float> box = s.tooth(0, 1)->computedBoundingBoxRef(false);
    layer->attachments.emplace_back();
    attachmentDescriptor& item = layer->attachments.back();
    item.group = 0;
    item.index = 1;
    item.mesh = new MESH::EDITING::editMeshNode();
    roveze_test::box(*item.mesh, 0.0f);
    item.traMatrix.setTranslate(MATH::point3<float>(box.getCenter().x, box.max.y, box.getCenter().z));
    objManipulator& gizmo = s.c->attachmentEditor.manipulator;
    const std::vector<std::uint8_t> plain = s.frame();
    ASSERT_FALSE(plain.empty());
    EXPECT_FALSE(gizmo.enabled.cV());

    s.c->attachmentEditor.selectItem(&item);
    const std::vector<std::uint8_t> selected = s.frame();
    ASSERT_EQ(selected.size(), plain.size());
    roveze_test::writePngArtefact("teethPositionAttachmentGizmo", roveze_test::toolFrame::width,
                                  roveze_test::toolFrame::height, selected);
    EXPECT_TRUE(gizmo.enabled.cV()) << "the editor drew its gizmo";
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 < plain.size(); i += 4)
        differing += (plain[i] != selected[i] || plain[i + 1] != selected[i + 1] || plain[i + 2] != selected[i + 2]);
    EXPECT_GT(differing, 300u) << "the gizmo and the selected item's colour show";

    s.f.app.states.setBusy(true);
    s.frame();
    EXPECT_FALSE(gizmo.enabled.cV()) << "no gizmo while busy";
    s.f.app.states.setBusy(false);
}

// The proof picture of the drawing: the case's layer 1 shown, which moves the second upper tooth, the
// gum that follows it drawn translucent, the moved tooth connected to the gizmo.
TEST(teethPositionDraw, layerOneWithAMovedToothAndItsGumIsDrawnAndKept)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    teethPositionFrame s;
    ASSERT_NE(s.c, nullptr);
    s.kase.storeLayers(0, 1);
    s.kase.setLayer(0, 1, 1, {{toothStep::MOVE, 1, 2.0f}, {toothStep::TURN, 2, 20.0f}});
    s.show();
    ASSERT_GT(s.c->getAuxModelsCount(0), 0u) << "the gum is shown with the teeth";
    ASSERT_TRUE(s.c->activateLayer(1, 0));
    ASSERT_EQ(s.c->getModelsCount(0), teethPositionCase::TEETH);
    s.c->getSlider(0, true)->value.setValue(150.0f);
    gwObjPosition* step = s.c->getStep();
    step->connectToManipulator(1, 0, false);
    showGizmo(*s.c);
    const std::vector<std::uint8_t> shot = s.f.draw(s.c);
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("teethPositionLayerOne", roveze_test::toolFrame::width,
                                  roveze_test::toolFrame::height, shot);
    EXPECT_EQ(s.c->getScenePasses(), 2u);
    EXPECT_EQ(alphaOf(s.c->getAuxModel(0, 0)), 150);
    EXPECT_NE(s.c->getModelData(1, 0)->getTra(), s.c->getModelData(0, 0)->getTra());
}
