// The teeth-position step's layers on a two-arch case of box teeth: showing a layer, storing the moved
// teeth into it, what follows a movement, the resets to the previous layer and the collision paths.
#include "app/setup/gwWizardContainerTeethPosition.h"

#include "common/wizard/gToolboxColorRamp.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/treeview.h"
#include "engine/meshnode/editMeshNode.h"
#include "common/frame/guiMutex.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"
#include "platform/messageBox.h"
#include "tests/app/setup/teethPositionCase.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace teeth_position_test;

namespace
{

using state = wizard::globalManipulatorState;
using point3 = RIR::MATH::point3<float>;
using matrix4 = RIR::MATH::matrix4<float>;

const toothStep moveX(float d)
{
    return {toothStep::MOVE, 0, d};
}

point3 centreOf(const state& s)
{
    return point3(0.0f, 0.0f, 0.0f) * s.getCurrentMatrix();
}

// The case's stored set-ups taken as the step's working ones and both trees rebuilt from them (the last
// layer of each arch shown).
void takeStoredSetups(teethPositionCase& kase, wizard& c)
{
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        std::vector<std::string> files;
        kase.setup(arch).virtualSetup.copyTo(c.workingSetups[arch], files);
    }
    c.tree.build(c.archModifiers[0].get(), c.archModifiers[1].get());
}

// The step shown on the case with its stored set-ups.
struct layersHost : teethPositionHost
{
    explicit layersHost(unsigned upperLayers, unsigned lowerLayers = 0)
    {
        kase.storeLayers(0, upperLayers);
        kase.storeLayers(1, lowerLayers);
    }
    void open()
    {
        show();
        takeStoredSetups();
    }
    void takeStoredSetups() { ::takeStoredSetups(kase, *c); }
    void select(unsigned arch, unsigned layer)
    {
        c->tree.treeviews[arch]->deSelectAll();
        c->tree.treeviews[arch]->setItemSelect(c->tree.layerEntry(arch, layer));
    }
    toothPositionData& tooth(unsigned arch, unsigned p)
    {
        return *static_cast<toothPositionData*>(c->getModelData(p, arch));
    }
    vsLayerDescriptor& layer(unsigned arch, std::uint64_t n) { return *c->archModifiers[arch]->getLayer(n); }
};

} // namespace

TEST(gwWizardContainerTeethPositionLayers, aLayerRebuildsTheArchFromTheSegmentationAndTheLayer)
{
    layersHost h(2);
    // Layer 2 extracts the tooth at position 1 and its reduction store ends before position 3; layer 1
    // reduces the tooth at position 2 and moves tooth 0.
    vsLayerDescriptor& second = h.kase.authoring[0]->working.layers.back();
    second.toothExtracted[unsigned(h.kase.segmentation(0).toothIds[1])] = 1;
    second.ipr.teeth.resetTo(3);
    vsLayerDescriptor& first = h.kase.authoring[0]->working.layers.front();
    roveze_test::box(*first.ipr.teeth.getModel(2), 100.0f);
    roveze_test::box(*first.ipr.rootedTeeth.getModel(2), 100.0f);
    roveze_test::box(*first.ipr.rootedTeeth.getModel(2), 110.0f);
    h.kase.authoring[0]->working.toothMaxMovement[unsigned(h.kase.segmentation(0).toothIds[3])].setValue(2.5f);
    h.kase.setLayer(0, 1, 0, {moveX(1.5f)});
    h.open();
    ASSERT_EQ(h.c->archModifiers[0]->currentLayer, 2u) << "the tree shows the last layer";

    const toothSegmentationDescriptor& s = h.kase.segmentation(0);
    struct row
    {
        unsigned layer;
        unsigned facesOf[4]; // per position, in units of one box
        float tooth0X;       // where the layer places tooth 0's local origin
    };
    const unsigned box = s.teeth.getModel(0)->fn();
    const row rows[] = {
        {0, {1, 1, 1, 1}, teethPositionCase::toothX(0)},
        {1, {1, 1, 2, 1}, teethPositionCase::toothX(0) + 1.5f},
        {2, {1, 0, 1, 0}, teethPositionCase::toothX(0)},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.layer);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(h.c->activateLayer(r.layer, 0));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(h.c->archModifiers[0]->currentLayer, r.layer);
        ASSERT_EQ(h.c->getModelsCount(0), 4u);
        for (unsigned p = 0; p < 4; ++p)
        {
            toothPositionData& t = h.tooth(0, p);
            EXPECT_EQ(t.mesh->fn(), r.facesOf[p] * box) << p;
            EXPECT_EQ(t.normals.size(), t.mesh->vn()) << "one smoothed normal a vertex";
            EXPECT_EQ(t.index, p);
            EXPECT_EQ(t.group, 0u);
            EXPECT_EQ(t.userValue, 0u) << "the arch";
            EXPECT_TRUE(t.userFlags.isFlagSet(objPositionData::FIRST_OF_PAIR));
            EXPECT_TRUE(t.userFlags.isFlagSet(objPositionData::SECOND_OF_PAIR));
            EXPECT_EQ(t.placement, h.layer(0, r.layer).toothManipulatorState[p]);
            const unsigned slot = unsigned(s.toothIds[p]);
            EXPECT_EQ(t.localOrigoState.manipShape, s.localOrigoStates[slot].manipShape);
            EXPECT_EQ(t.localOrigoState.referenceShape, s.localOrigoStates[slot].manipShape);
            EXPECT_EQ(t.localBox, s.rootedTeeth.getModel(p)->computedBoundingBoxRef(false));
            EXPECT_EQ(t.maxDistance, p == 3 ? 2.5f : h.c->workingSetups[0].toothMaxMovement[slot].cV());
        }
        EXPECT_NEAR(centreOf(h.tooth(0, 0).placement).x - centreOf(s.localOrigoStates[unsigned(s.toothIds[0])]).x,
                    r.tooth0X - teethPositionCase::toothX(0), 1e-4f);
        // One line: the text, the milliseconds as a decimal integer, a line end.
        const std::string head = "initDistanceComputation in ";
        ASSERT_EQ(out.compare(0, head.size(), head), 0) << out;
        ASSERT_EQ(out.back(), '\n');
        const std::string ms = out.substr(head.size(), out.size() - head.size() - 1);
        EXPECT_FALSE(ms.empty());
        EXPECT_EQ(ms.find_first_not_of("0123456789"), std::string::npos) << out;
    }
    EXPECT_EQ(h.c->getModelsCount(1), 4u) << "the other arch keeps its models";
}

TEST(gwWizardContainerTeethPositionLayers, aLayerTheArchDoesNotHaveIsRefusedAndChangesNothing)
{
    layersHost h(1);
    h.open();
    const MESH::EDITING::editMeshNode* before = h.c->getModel(0, 0);
    EXPECT_FALSE(h.c->activateLayer(2, 0));
    EXPECT_FALSE(h.c->activateLayer(0, 2));
    EXPECT_EQ(h.c->getModel(0, 0), before);
    EXPECT_EQ(h.c->archModifiers[0]->currentLayer, 1u);
}

TEST(gwWizardContainerTeethPositionLayers, theTreeShowsTheSelectedLayerAndStoresTheLayerItLeaves)
{
    layersHost h(2);
    h.open();
    struct row
    {
        unsigned left;  // the layer shown while tooth 1 moves
        bool stored;    // the move reaches that layer when its entry is left
    };
    const row rows[] = {{0, false}, {1, true}, {2, true}};
    const state base = h.layer(0, 0).toothManipulatorState[1];
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.left);
        h.select(0, r.left);
        ASSERT_EQ(h.c->archModifiers[0]->currentLayer, r.left);
        const state before = h.layer(0, r.left).toothManipulatorState[1];
        h.tooth(0, 1).placement.translateWrtXLocalAxis(0.75f);
        const state moved = h.tooth(0, 1).placement;
        h.select(0, r.left == 2 ? 1 : 2);
        EXPECT_EQ(h.layer(0, r.left).toothManipulatorState[1], r.stored ? moved : before);
    }
    EXPECT_EQ(h.layer(0, 0).toothManipulatorState[1], base) << "the base layer is never written";
}

TEST(gwWizardContainerTeethPositionLayers, hidingAToothReleasesOnlyItsOwnSelectedItem)
{
    layersHost h(1, 1);
    h.open();
    h.select(0, 1);
    vsLayerDescriptor& shown = h.layer(0, 1);
    shown.attachments.emplace_back();
    attachmentDescriptor& onTooth = shown.attachments.back();
    onTooth.group = 0;
    onTooth.index = 1;
    struct row
    {
        const char* name;
        unsigned arch;
        unsigned hidden;
        bool released;
    };
    const row rows[] = {{"another tooth of the arch", 0, 2, false},
                        {"the other arch's tooth at that place", 1, 1, false},
                        {"its own tooth", 0, 1, true}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        h.c->attachmentEditor.selectItem(&onTooth);
        ASSERT_TRUE(h.c->attachmentEditor.isSelected(&onTooth));
        h.tooth(r.arch, r.hidden).mesh->visible.setValue(false);
        EXPECT_EQ(!h.c->attachmentEditor.isSelected(&onTooth), r.released);
        h.tooth(r.arch, r.hidden).mesh->visible.setValue(true);
        EXPECT_EQ(!h.c->attachmentEditor.isSelected(&onTooth), r.released) << "showing it again selects nothing";
    }
}

namespace
{

// A label of the arch whose anchor is at the point.
label3dDescriptor& labelAt(wizard& c, unsigned arch, std::int32_t type, unsigned index, const point3& at)
{
    return appendLabelAt(c.workingSetups[arch].labels, type, index, at);
}

} // namespace

TEST(gwWizardContainerTeethPositionLayers, theLabelsArePlacedAgainOnTheShownLayerAndTheGumOnesAfterAMovement)
{
    layersHost h(1);
    h.open();
    ASSERT_GE(h.c->getAuxModelsCount(0), 1u) << "the arch's gingiva";
    ASSERT_FALSE(h.c->labelEditor.library.empty()) << "the glyphs beside the program";
    const point3 onTooth = topOf(*h.c->getModel(1, 0));
    const point3 onGum = topOf(*h.c->getAuxModel(0, 0));
    label3dDescriptor& toothLabel = labelAt(*h.c, 0, label3dDescriptor::MAIN_MODEL, 1, onTooth);
    label3dDescriptor& gumLabel = labelAt(*h.c, 0, label3dDescriptor::AUXILIARY_MODEL, 0, onGum);

    ASSERT_TRUE(h.c->activateLayer(1, 0));
    for (const label3dDescriptor* label : {&toothLabel, &gumLabel})
    {
        EXPECT_EQ(label->numberText, "123");
        EXPECT_EQ(label->group, 0u) << "the arch";
        ASSERT_NE(label->mesh, nullptr);
        EXPECT_GT(label->mesh->fn(), 0u) << "built on the new model";
    }
    const point3 placed = point3(0, 0, 0) * (toothLabel.rotMatrix * toothLabel.traMatrix);
    EXPECT_NEAR((placed - onTooth).norm(), 0.0f, 0.5f) << "on the tooth where it was";

    // After a movement only the label on the gingiva is built again.
    toothLabel.mesh->getEditMesh().clear();
    gumLabel.mesh->getEditMesh().clear();
    h.tooth(0, 0).placement.translateWrtXLocalAxis(0.5f);
    h.c->workDoneDelegate();
    EXPECT_GT(gumLabel.mesh->fn(), 0u);
    EXPECT_EQ(toothLabel.mesh->fn(), 0u) << "a tooth carries its label as it is";
}

TEST(gwWizardContainerTeethPositionLayers, aResetCopiesThePreviousLayer)
{
    layersHost h(3);
    for (unsigned n = 1; n <= 3; ++n)
        h.kase.setLayer(0, n, 2, {moveX(float(n))});
    h.open();
    struct row
    {
        unsigned shown;
        bool changes;
        unsigned from; // the layer whose state it takes
    };
    const row rows[] = {{0, false, 0}, {1, true, 0}, {3, true, 2}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.shown);
        h.select(0, r.shown);
        const state had = h.layer(0, r.shown).toothManipulatorState[2];
        const state answer = h.c->resetTooth(2, 0);
        EXPECT_EQ(answer, r.changes ? had : state());
        EXPECT_EQ(h.layer(0, r.shown).toothManipulatorState[2], h.layer(0, r.from).toothManipulatorState[2]);
        EXPECT_EQ(h.c->archModifiers[0]->currentLayer, r.shown) << "the same layer is shown again";
        EXPECT_EQ(h.tooth(0, 2).placement, h.layer(0, r.from).toothManipulatorState[2]) << "and loaded";
    }
}

TEST(gwWizardContainerTeethPositionLayers, theResetsAskedWhileBusyChangeNothing)
{
    layersHost h(2, 2);
    h.kase.setLayer(0, 2, 0, {moveX(2.0f)});
    h.kase.setLayer(1, 2, 0, {moveX(2.0f)});
    h.open();
    struct row
    {
        const char* what;
        bool busy;
        unsigned long mode; // the show-model mode
        bool upperReset, lowerReset;
    };
    const row rows[] = {
        {"busy", true, workSheet::CROWN_SET_BOTH, false, false},
        {"only the upper arch shown", false, 0, true, false},
        {"both arches shown", false, workSheet::CROWN_SET_BOTH, true, true},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        h.takeStoredSetups();
        h.kase.sheet.showModelMode.setValue(r.mode);
        h.t.states.busy.setValue(r.busy);
        const std::vector<state> states = h.c->getTeethManipulatorStates({0, 1}, 0);
        EXPECT_EQ(states.size(), r.busy ? 0u : 2u);
        h.takeStoredSetups();
        h.c->onResetPosition();
        h.t.states.busy.setValue(false);
        for (unsigned arch = 0; arch < 2; ++arch)
        {
            const bool reset = arch == 0 ? r.upperReset : r.lowerReset;
            EXPECT_EQ(h.layer(arch, 2).toothManipulatorState[0] == h.layer(arch, 1).toothManipulatorState[0], reset)
                << arch;
        }
    }
}

TEST(gwWizardContainerTeethPositionLayers, theTooltipShowsTheDistanceInMillimetres)
{
    struct row
    {
        float distance;
        const wchar_t* text;
    };
    const row rows[] = {{0.0f, L"0 mm"}, {0.00009f, L"0 mm"}, {-0.00009f, L"0 mm"}, {0.5f, L"0.5 mm"},
                        {1.23456789f, L"1.23457 mm"}};
    for (const row& r : rows)
        EXPECT_EQ(wizard::distanceTooltip(r.distance), r.text) << r.distance;
}

TEST(gwWizardContainerTeethPositionLayers, aMovedToothCarriesOnlyItsOwnGumVertices)
{
    layersHost h(1);
    h.open();
    virtualSetupModifier& m = *h.c->archModifiers[0];
    // The gum bound as the gum editor binds it: vertex 0 to tooth 0, vertex 1 to tooth 1.
    staging_test::gumStrip(m.workMesh);
    m.gingivaEditor.gingivaMesh = &m.workMesh;
    m.treeFlag.setValue(false);
    const point3 references[2] = {m.workMesh.getEditMesh().vPos(0), m.workMesh.getEditMesh().vPos(1)};
    for (unsigned p = 0; p < 2; ++p)
        m.gingivaEditor.bindings[p] = {{p, references[p] * m.gingivaEditor.toothMatrices[p].getInverse()}};
    const point3 at[2] = {references[0], references[1]};

    h.tooth(0, 0).placement.translateWrtXLocalAxis(0.5f);
    h.c->workDoneDelegate();
    const matrix4 moved = h.tooth(0, 0).placement.getCurrentMatrix();
    EXPECT_EQ(m.gingivaEditor.toothMatrices[0], moved);
    const point3 carried = m.gingivaEditor.bindings[0][0].reference * moved;
    EXPECT_NEAR((m.workMesh.getEditMesh().vPos(0) - carried).norm(), 0.0f, 1e-5f);
    EXPECT_NEAR((m.workMesh.getEditMesh().vPos(0) - at[0]).norm(), 0.5f, 1e-4f);
    EXPECT_EQ(m.workMesh.getEditMesh().vPos(1), at[1]) << "another tooth's vertex stays";
    EXPECT_FALSE(m.gingivaEditor.isDirty());
    EXPECT_NEAR(h.c->computeDistanceFromResetPosition(0, 0, moved), 0.5f, 1e-4f);
    EXPECT_NEAR(h.c->computeDistanceFromResetPosition(1, 0, h.tooth(0, 1).placement.getCurrentMatrix()), 0.0f,
                1e-4f);
}

namespace
{

// The step in a real window with the main window's colour map, the upper arch on its stored layer 1,
// and the tooth toolbox's list holding the upper teeth by crown number.
struct collisionFrame : teethPositionFrame
{
    collisionFrame()
    {
        ramp = f.main.toolboxColorRamp;
        ramp->application = &f.app;
        ramp->baseColor.setValue(CORE::color(225, 220, 205, 255));
        rampBuilt = ramp->init();
        kase.storeLayers(0, 1);
        if (!c)
            return;
        show();
        takeStoredSetups(kase, *c);
        auto* gui = static_cast<GUI::guiController*>(f.main.getGuiController());
        list = gui->addCombobox("teethPositionCollisionTeeth");
        for (int slot : kase.segmentation(0).toothIds)
        {
            GUI::item* entry = gui->addItem();
            entry->setCaptionAutosize(std::to_wstring(workSheet::getCrownNumber(0, 0, unsigned(slot))), false);
            list->addItem(entry, false);
        }
        c->toothToolbox.teethCombo = list;
    }
    toothPositionData& tooth(unsigned p) { return *static_cast<toothPositionData*>(c->getModelData(p, 0)); }

    gToolboxColorRamp* ramp = nullptr;
    bool rampBuilt = false;
    GUI::combobox* list = nullptr;
};

} // namespace

TEST(gwWizardContainerTeethPositionCollisions, theChosenToothIsTestedAtOnceAndTheTeethTurnTransparent)
{
    collisionFrame fr;
    ASSERT_TRUE(fr.f.opened && fr.c && fr.rampBuilt);
    ASSERT_EQ(fr.c->getModelsCount(0), 4u);
    GUI::slider* upper = fr.c->getSlider(0, false);
    GUI::slider* lower = fr.c->getSlider(1, false);
    upper->value.setValue(255.0f);
    lower->value.setValue(150.0f);
    // Tooth 1 pushed deep into tooth 0 (the test smooths its copies of the boxes), off its faces' planes.
    fr.tooth(1).placement.translateWrtXLocalAxis(-3.9f);
    fr.tooth(1).placement.translateWrtYLocalAxis(0.3f);
    fr.tooth(1).placement.translateWrtZLocalAxis(0.2f);
    fr.c->workDoneDelegate();
    fr.list->setItemSelect(1, false);
    RIR::PLATFORM::takeRecordedMessageBoxes();

    fr.c->toothToolbox.onCollisionCheck(nullptr);

    EXPECT_EQ(fr.c->getIntersectionThread(), nullptr) << "tested on the main thread";
    EXPECT_TRUE(fr.ramp->shown.cV());
    EXPECT_EQ(fr.ramp->distanceMap.distanceMode.cV(), 0u) << "intersection";
    EXPECT_FALSE(fr.ramp->intersectRequested.cV()) << "no worker test asked for";
    // The panel then shows the chosen tooth alone on the gizmo (which marks it for the next test).
    ASSERT_EQ(fr.c->getManipulator().getConnectionsCount(), 1u);
    EXPECT_EQ(*fr.c->getManipulator().getConnections().begin(), &fr.tooth(1));
    EXPECT_EQ(upper->value.cV(), 210.0f);
    EXPECT_EQ(lower->value.cV(), 150.0f);
    EXPECT_FALSE(fr.f.app.states.busy.cV());
    const std::vector<std::uint8_t> shot = fr.f.draw(fr.c);
    EXPECT_EQ(fr.c->getIntersectionThread(), nullptr) << "the frames start none either";
    roveze_test::writePngArtefact("teethPositionCollision", roveze_test::toolFrame::width,
                                  roveze_test::toolFrame::height, shot);
    // The same layer with the reduction blade between the third and the fourth tooth as well.
    ASSERT_TRUE(fr.c->ipr.selectToothPairAt(0, 2, 3));
    const std::vector<std::uint8_t> withBlade = fr.f.draw(fr.c);
    EXPECT_TRUE(fr.c->ipr.work.blade.wasDrawn());
    EXPECT_TRUE(fr.ramp->shown.cV()) << "the collision stays coloured";
    EXPECT_NE(fr.tooth(1).getTra(), fr.tooth(0).getTra()) << "the moved tooth stays where it was moved";
    roveze_test::writePngArtefact("teethPositionLayerWithCollisionAndBlade", roveze_test::toolFrame::width,
                                  roveze_test::toolFrame::height, withBlade);
    fr.c->ipr.endIprMode();
    for (const RIR::PLATFORM::messageBoxRecord& box : RIR::PLATFORM::takeRecordedMessageBoxes())
        ADD_FAILURE() << box.text;
}

TEST(gwWizardContainerTeethPositionCollisions, withoutAToothToTestTheCheckOnlyTellsSo)
{
    struct row
    {
        const char* what;
        int chosen;     // entry of the list; -1 none
        bool extracted; // the shown layer extracts the chosen tooth
    };
    const row rows[] = {{"nothing chosen", -1, false}, {"an extracted tooth", 2, true}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        collisionFrame fr;
        ASSERT_TRUE(fr.f.opened && fr.c && fr.rampBuilt);
        fr.f.app.translations = {std::vector<std::wstring>(1401)};
        fr.f.app.translations[0][gwToothToolbox::TEXT_NO_TOOTH] = L"No tooth.";
        if (r.chosen >= 0)
            fr.list->setItemSelect(r.chosen, false);
        else
            fr.c->toothToolbox.teethCombo = nullptr;
        if (r.extracted)
            fr.c->archModifiers[0]->getLayer(1)->toothExtracted[unsigned(fr.kase.segmentation(0).toothIds[2])] = 1;
        RIR::PLATFORM::takeRecordedMessageBoxes();
        fr.c->toothToolbox.onCollisionCheck(nullptr);
        fr.f.app.pass();
        const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "No tooth.");
        EXPECT_FALSE(fr.ramp->shown.cV()) << "the colour map untouched";
        EXPECT_EQ(fr.c->getSlider(0, false)->value.cV(), 255.0f);
    }
}

TEST(gwWizardContainerTeethPositionCollisions, aTestOnTheWorkerEndsWithTheTeethTransparent)
{
    collisionFrame fr;
    ASSERT_TRUE(fr.f.opened && fr.c && fr.rampBuilt);
    GUI::slider* upper = fr.c->getSlider(0, false);
    GUI::slider* lower = fr.c->getSlider(1, false);
    upper->value.setValue(255.0f);
    lower->value.setValue(150.0f);
    fr.ramp->onShowHide(nullptr);
    fr.ramp->onIntersection(nullptr);
    fr.ramp->intersectRequested.setValue(true);
    // The next frame starts the test on the colouring's worker.
    fr.f.draw(fr.c);
    SYSTEM::thread* worker = fr.c->getIntersectionThread();
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(PLATFORM::waitForSingleObject(worker->getHandleThread(), PLATFORM::INFINITE), PLATFORM::WAIT_OBJECT_0);
    bool busy = true;
    float upperValue = 0.0f, lowerValue = 0.0f;
    underGuiMutex(fr.f.main.getGuiController(), [&] {
        busy = fr.f.app.states.busy.cV();
        upperValue = upper->value.cV();
        lowerValue = lower->value.cV();
    });
    EXPECT_FALSE(busy) << "the framework clears it after the wizard's part";
    EXPECT_EQ(upperValue, 210.0f);
    EXPECT_EQ(lowerValue, 150.0f);
}
