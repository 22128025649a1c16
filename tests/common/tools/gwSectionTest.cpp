#include "common/frame/applicationInterface.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/textedit.h"
#include "engine/gui/treeview.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/updateContext.h"
#include "platform/messageBox.h"
#include "tests/common/tools/sectionHost.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

using namespace RIR;
using MESH::EDITING::editMeshNode;
using MATH::point3;
using roveze_test::sectionShown;

namespace
{

unsigned long stateOf(roveze_test::sectionHost& t)
{
    return t.states.currentState.cV();
}

} // namespace

TEST(gwSectionContainer, buildsItsPagesAndShowsInItsState)
{
    sectionShown s;
    ASSERT_NE(s.page, nullptr);
    EXPECT_TRUE(s.t.container->visible.cV());
    EXPECT_NE(s.page->view3D, nullptr);
    EXPECT_NE(s.page->view2D, nullptr);
    EXPECT_EQ(s.t.container->planeType, 1u);
    EXPECT_EQ(s.page->comboPlane->getItemSelect(), 1);
    EXPECT_FLOAT_EQ(s.page->alphaSlider->value.cV(), 255.0f);
    EXPECT_FLOAT_EQ(s.page->planeSlider->valueMin.cV(), -50.0f);
    EXPECT_FLOAT_EQ(s.page->planeSlider->valueMax.cV(), 50.0f);
    EXPECT_TRUE(s.page->showGrid());
    EXPECT_TRUE(s.page->buttonOverBiteOverJet->visible.cV());
    EXPECT_FALSE(s.t.host.app.settings->trackballVisible.cV());
    EXPECT_FALSE(s.t.container->getPrev()->enabled.cV());
    EXPECT_TRUE(s.t.container->getNext()->enabled.cV());
    s.t.states.busy.setValue(true);
    EXPECT_FALSE(s.t.container->getNext()->enabled.cV());
    EXPECT_FALSE(s.t.container->getCancel()->enabled.cV());

    sectionShown hidden(false);
    ASSERT_NE(hidden.page, nullptr);
    EXPECT_FALSE(hidden.page->buttonOverBiteOverJet->visible.cV()) << "the main program hides the button";
}

TEST(gwSectionContainer, modelsFromMeshesAndFilesAreReadOnceAtTheFirstDraw)
{
    roveze_test::tempFolder folder;
    sectionShown s;
    ASSERT_NE(s.page, nullptr);
    gwWizardContainerSection& c = *s.t.container;
    ASSERT_EQ(c.models.size(), 2u);
    EXPECT_EQ(c.models[0]->fn(), s.upper.fn()) << "a copy of the node's mesh";
    EXPECT_EQ(c.modelColors[1], CORE::color(255, 0, 0, 255));

    ASSERT_TRUE(s.upper.writePlyToFile(folder.file("upper.ply"), false, true, nullptr));
    c.addModel(folder.file("upper.ply"), CORE::color(1, 2, 3, 255));
    c.addModel(folder.file("missing.ply"), CORE::color(1, 2, 3, 255));
    c.addAuxModel(folder.file("upper.ply"));
    EXPECT_EQ(c.pendingLoad, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(c.models[2]->fn(), 0u);
    s.page->view3D->draw();
    EXPECT_EQ(c.pendingLoad, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(c.auxPendingLoad, (std::vector<bool>{false}));
    EXPECT_EQ(c.models[2]->fn(), s.upper.fn());
    EXPECT_EQ(c.models[3]->fn(), 0u) << "an unreadable file leaves an empty model";
    EXPECT_EQ(c.auxModels[0]->fn(), s.upper.fn());
    EXPECT_EQ(c.modelFiles[0], "");
    EXPECT_EQ(c.modelFiles[2], folder.file("upper.ply"));
}

TEST(gwSectionContainer, cancelAnsweredNoKeepsEverythingAndYesEmptiesTheToolInStateZero)
{
    sectionShown s;
    ASSERT_NE(s.page, nullptr);
    s.t.click(s.page->buttonAdd);
    ASSERT_EQ(s.t.container->data.items.size(), 1u);
    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDNO});
    s.t.click(s.t.container->getCancel());
    EXPECT_EQ(s.t.container->models.size(), 2u);
    EXPECT_EQ(s.t.container->data.items.size(), 1u);
    EXPECT_EQ(stateOf(s.t), gwWizardContainerSection::TOOL_STATE);

    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES});
    s.t.click(s.t.container->getCancel());
    EXPECT_TRUE(s.t.container->models.empty());
    EXPECT_TRUE(s.t.container->modelColors.empty());
    EXPECT_TRUE(s.t.container->data.items.empty());
    EXPECT_EQ(stateOf(s.t), 0ul);
    const auto boxes = PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
}

TEST(gwSectionMain, theSliderPlacesThePlaneFromTheOriginByTheModelsExtent)
{
    sectionShown s;
    ASSERT_NE(s.page, nullptr);
    gwWizardContainerSection& c = *s.t.container;
    const MATH::axisAlignedBox3<float> box = c.modelsBox(false);
    struct planeCase
    {
        int entry;
        float slider;
        point3<float> normal;
        float d;
    };
    // Each case picks another entry than the one before, so the combo box reports the change.
    const std::vector<planeCase> cases = {
        {0, 0.0f, {0, 1, 0}, 0.0f},
        {1, 50.0f, {1, 0, 0}, 0.5f * box.dimX()},
        {2, -50.0f, {0, 0, 1}, -0.5f * box.dimZ()},
        {1, -50.0f, {1, 0, 0}, -0.5f * box.dimX()},
        {0, 20.0f, {0, 1, 0}, 0.2f * box.dimY()},
        {2, 10.0f, {0, 0, 1}, 0.1f * box.dimZ()},
        {1, 0.0f, {1, 0, 0}, 0.0f},
    };
    for (const planeCase& pc : cases)
    {
        s.page->comboPlane->setItemSelect(pc.entry, true);
        EXPECT_EQ(c.planeType, unsigned(pc.entry));
        EXPECT_FLOAT_EQ(s.page->planeSlider->value.cV(), 0.0f) << "a new plane starts at the origin";
        s.setSlider(pc.slider);
        EXPECT_TRUE(s.page->sectionDirty);
        s.frame();
        EXPECT_FALSE(s.page->sectionDirty);
        EXPECT_EQ(c.data.plane.normal, pc.normal) << pc.entry << " " << pc.slider;
        EXPECT_EQ(s.page->view2D->trackball->getRotationType(), CAM::ROTATION_NONE) << "the 2-D page does not turn";
        EXPECT_NEAR(c.data.plane.d, pc.d, 1e-4f) << pc.entry << " " << pc.slider;
        ASSERT_EQ(c.data.outlines3D.size(), 2u);
        ASSERT_EQ(c.data.outlines2D.size(), 2u);
        EXPECT_GT(c.data.planePatch3D.vn(), 0u);
    }
}

TEST(gwSectionMain, outlinesAreEdgeSoupsOfThePlaneSegmentsBlackAndInTheModelsColours)
{
    sectionShown s;
    ASSERT_NE(s.page, nullptr);
    s.frame();
    gwWizardContainerSection& c = *s.t.container;
    for (std::size_t j = 0; j < 2; ++j)
    {
        std::vector<std::pair<point3<float>, point3<float>>> segments;
        c.models[j]->getPlaneIntersect(c.data.plane, segments);
        ASSERT_FALSE(segments.empty()) << j;
        for (const editMeshNode* o : {&c.data.outlines3D[j], &c.data.outlines2D[j]})
        {
            const MESH::editMesh& m = o->getEditMesh();
            ASSERT_EQ(m.en(), segments.size()) << j;
            EXPECT_EQ(m.vn(), 2 * segments.size()) << j;
            EXPECT_EQ(o->renderFlags.cV().getMask(), int(MESH::meshInterface::RENDER_EDGES));
            for (unsigned e = 0; e < m.en(); ++e)
            {
                EXPECT_EQ(m.vPos(m.E2V(e, 0)), segments[e].first);
                EXPECT_EQ(m.vPos(m.E2V(e, 1)), segments[e].second);
            }
        }
        EXPECT_EQ(c.data.outlines3D[j].wireframeColor.cV(), CORE::color(0, 0, 0, 255));
        EXPECT_EQ(c.data.outlines2D[j].wireframeColor.cV(), c.modelColors[j]);
    }
}

TEST(gwSectionMain, savedSectionsRestorePlaneSliderAndRulerAndMovingThePlaneClearsTheRuler)
{
    sectionShown s;
    ASSERT_NE(s.page, nullptr);
    gwWizardContainerSection& c = *s.t.container;
    s.page->comboPlane->setItemSelect(2, true);
    s.setSlider(12.0f);
    s.frame();
    gwSection2D* view = s.page->view2D;
    view->ruler.controlPoints.emplace_back(point3<float>(1, 2, 3), 0u, 0u);
    s.t.click(s.page->buttonAdd);
    ASSERT_EQ(c.data.items.size(), 1u);
    const sectionData::sectionItem& saved = *c.data.items.front();
    EXPECT_EQ(saved.caption, s.t.host.app.getTranslation(344));
    EXPECT_EQ(saved.planeType, 2u);
    EXPECT_FLOAT_EQ(saved.offset, 12.0f);
    EXPECT_EQ(saved.measure.controlPoints.size(), 1u);
    EXPECT_EQ(s.page->selectedCount.cV(), 1u) << "the new entry is selected";
    EXPECT_TRUE(s.page->buttonDel->enabled.cV());

    s.page->sectionTree->deSelectAll();
    EXPECT_EQ(s.page->selectedCount.cV(), 0u);
    EXPECT_FALSE(s.page->buttonDel->enabled.cV());
    s.page->comboPlane->setItemSelect(0, true);
    s.frame();
    EXPECT_TRUE(view->ruler.controlPoints.empty()) << "moving the plane clears the ruler";

    GUI::item* entry = s.page->rootItem->getChildItemAtIndex(0);
    ASSERT_NE(entry, nullptr);
    s.page->sectionTree->setItemSelect(entry);
    EXPECT_EQ(c.planeType, 2u);
    EXPECT_EQ(s.page->comboPlane->getItemSelect(), 2);
    EXPECT_FLOAT_EQ(s.page->planeSlider->value.cV(), 12.0f);
    EXPECT_EQ(view->ruler.controlPoints.size(), 1u) << "the saved ruler is shown again";
    EXPECT_FALSE(s.page->sectionDirty);
    s.setSlider(13.0f);
    s.frame();
    EXPECT_TRUE(view->ruler.controlPoints.empty());
}

TEST(gwSectionMain, renamingToNothingGivesTheNewSectionTextAndDeleteRemovesTheSelectedOne)
{
    sectionShown s;
    ASSERT_NE(s.page, nullptr);
    gwWizardContainerSection& c = *s.t.container;
    s.t.click(s.page->buttonAdd);
    s.t.click(s.page->buttonAdd);
    ASSERT_EQ(c.data.items.size(), 2u);
    GUI::item* first = s.page->rootItem->getChildItemAtIndex(0);
    // As the tree's rename box reports a new caption.
    SYSTEM::INPUT::inputEvent renamed(SYSTEM::INPUT::EVENT_ITEM_RENAME, first, nullptr);
    first->setCaptionAutosize(L"Front", false);
    first->invokeDelegate(SYSTEM::INPUT::EVENT_ITEM_RENAME, &renamed);
    EXPECT_EQ(c.data.items.front()->caption, L"Front");
    first->setCaptionAutosize(L"", false);
    first->invokeDelegate(SYSTEM::INPUT::EVENT_ITEM_RENAME, &renamed);
    EXPECT_EQ(c.data.items.front()->caption, s.t.host.app.getTranslation(344));
    EXPECT_EQ(first->getCaption(), s.t.host.app.getTranslation(344));

    // F2 opens the rename box on the one selected entry, only in the tool's state and while idle.
    SYSTEM::INPUT::inputEvent f2(SYSTEM::INPUT::EVENT_KEY_UP, nullptr, nullptr, PLATFORM::VK_F1 + 1, 0);
    GUI::textedit* box = s.page->sectionTree->getRenameEdit();
    ASSERT_NE(box, nullptr);
    s.page->sectionTree->deSelectAll();
    s.page->sectionTree->setItemSelect(first);
    s.t.states.busy.setValue(true);
    s.page->onAbsKeyUp(&f2);
    EXPECT_EQ(box->userPointer, nullptr);
    s.t.states.busy.setValue(false);
    s.page->onAbsKeyUp(&f2);
    EXPECT_EQ(box->userPointer, first);
    box->userPointer = nullptr;

    sectionData::sectionItem* second = c.data.items.back();
    EXPECT_EQ(s.page->rootItem->getChildItemAtIndex(1)->userPointer, second);
    s.page->sectionTree->deSelectAll();
    s.page->sectionTree->setItemSelect(first);
    s.t.click(s.page->buttonDel);
    ASSERT_EQ(c.data.items.size(), 1u);
    EXPECT_EQ(c.data.items.front(), second);
    EXPECT_EQ(s.page->selectedCount.cV(), 0u);

    s.page->sectionTree->setItemSelect(s.page->rootItem);
    s.page->onRemoveSection(nullptr);
    EXPECT_EQ(c.data.items.size(), 1u) << "the root entry is never removed";
}

TEST(gwSectionMain, theWheelMovesThePlaneOnlyWithShift)
{
    sectionShown s;
    ASSERT_NE(s.page, nullptr);
    s.t.click(s.page->buttonAdd);
    ASSERT_EQ(s.page->selectedCount.cV(), 1u);
    SYSTEM::INPUT::inputEvent wheel(SYSTEM::INPUT::EVENT_MOUSE_WHEEL, 10, 10, 0, 0, 3.0f);
    SYSTEM::INPUT::inputContext* input = s.t.host.harness.win.getInputContext();
    s.page->view3D->getClientArea()->invokeDelegate(SYSTEM::INPUT::EVENT_MOUSE_WHEEL, &wheel);
    EXPECT_FLOAT_EQ(s.page->planeSlider->value.cV(), 0.0f);
    EXPECT_EQ(s.page->selectedCount.cV(), 1u) << "the selection stays";
    input->keys[PLATFORM::VK_SHIFT].setValue(true);
    s.page->view3D->getClientArea()->invokeDelegate(SYSTEM::INPUT::EVENT_MOUSE_WHEEL, &wheel);
    input->keys[PLATFORM::VK_SHIFT].setValue(false);
    EXPECT_FLOAT_EQ(s.page->planeSlider->value.cV(), 3.0f);
    EXPECT_EQ(s.page->selectedCount.cV(), 0u);
    EXPECT_TRUE(s.page->sectionDirty);
}

TEST(gwSectionMain, playSweepsThePlaneByTheFrameTimeWhileAddAndDeleteAreOff)
{
    sectionShown s;
    ASSERT_NE(s.page, nullptr);
    SYSTEM::updateContext* timing = s.t.host.harness.win.getUpdateContext();
    ASSERT_NE(timing, nullptr);
    s.t.click(s.page->buttonPlay);
    EXPECT_EQ(s.page->playClock, 0u);
    const std::vector<std::pair<unsigned, float>> frames = {{40, -50.0f}, {1960, -25.0f}, {0, -25.0f},
                                                            {4000, 25.0f}, {1999, 49.0f}, {500, 50.0f}};
    unsigned clock = 0;
    for (const auto& f : frames)
    {
        timing->frameElapsedTime.setValue(f.first);
        s.frame();
        clock = std::min(8000u, clock + f.first);
        EXPECT_EQ(s.page->playClock, clock);
        EXPECT_FLOAT_EQ(s.page->planeSlider->value.cV(), f.second) << clock;
        EXPECT_EQ(s.t.states.busy.cV(), clock < 8000u) << clock;
        EXPECT_EQ(s.page->buttonAdd->enabled.cV(), clock >= 8000u) << clock;
        EXPECT_FALSE(s.page->buttonDel->enabled.cV());
        EXPECT_FALSE(s.page->sectionDirty) << "the section follows in the same frame";
    }
    const float d = s.t.container->data.plane.d;
    s.frame();
    EXPECT_FLOAT_EQ(s.t.container->data.plane.d, d) << "the sweep stays at its end";
}

TEST(gwSectionMain, aStoredUnknownPlaneTypeChangesNeitherPlaneNorComboAndAFarFaceIsNotShown)
{
    sectionShown s;
    ASSERT_NE(s.page, nullptr);
    gwWizardContainerSection& c = *s.t.container;
    s.setSlider(5.0f);
    s.frame();
    const MATH::plane3<float> before = c.data.plane;
    auto* odd = new sectionData::sectionItem();
    odd->planeType = 7;
    odd->offset = 20.0f;
    odd->measure.controlPoints.emplace_back(point3<float>(1, 2, 3), 900000u, 0u);
    c.data.items.push_back(odd);
    s.page->addSectionItem(odd, true);
    EXPECT_EQ(c.planeType, 1u);
    EXPECT_EQ(s.page->comboPlane->getItemSelect(), 1);
    EXPECT_EQ(c.data.plane.normal, before.normal);
    EXPECT_FLOAT_EQ(c.data.plane.d, before.d);
    EXPECT_FLOAT_EQ(s.page->planeSlider->value.cV(), 5.0f);
    EXPECT_TRUE(s.page->view2D->ruler.controlPoints.empty());
    EXPECT_EQ(odd->measure.controlPoints.size(), 1u) << "the stored ruler is kept";
    EXPECT_EQ(odd->planeType, 7u);
    s.page->view2D->draw();
}
