// The teeth-position step's tree worker on the two-arch case of box teeth: where each arch's working
// set-up comes from, what an unsegmented arch shows, the limits and the fresh undo history.
#include "tests/app/setup/teethPositionCase.h"

#include "common/frame/guiMutex.h"
#include "common/frame/programFolder.h"
#include "engine/gui/combobox.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"
#include "platform/sdlWindow.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace RIR;
using namespace teeth_position_test;

namespace
{

std::vector<std::wstring> captions(const virtualSetupDescriptor& setup)
{
    std::vector<std::wstring> found;
    for (const vsLayerDescriptor& layer : setup.layers)
        found.push_back(layer.caption);
    return found;
}

// Two stored layers of the upper arch that each move its first tooth further along x.
void storeTwoMovingLayers(teethPositionCase& kase)
{
    kase.storeLayers(0, 2);
    kase.setLayer(0, 1, 0, {{toothStep::MOVE, 0, 0.5f}});
    kase.setLayer(0, 2, 0, {{toothStep::MOVE, 0, 1.0f}});
}

struct progressLog
{
    SYSTEM::callBack* progress;
    std::vector<float> values;
    void record() { values.push_back(progress->value.cV()); }
};

} // namespace

TEST(gwWizardContainerTeethPositionTree, eachSourceGivesTheWorkingSetUpItsLayers)
{
    struct row
    {
        const char* name;
        bool stored;
        std::int32_t source;
        // Layers the working set-up holds before the build (only for the project's source).
        unsigned before;
        std::vector<std::wstring> upper;
    };
    const std::wstring fresh = L"\x1"; // stands for the new layer's caption
    const row rows[] = {
        {"the case's stored set-up", true, wizard::SOURCE_CASE, 0, {L"L1", L"L2"}},
        {"no stored set-up", false, wizard::SOURCE_CASE, 0, {fresh}},
        {"a new set-up over a stored one", true, wizard::SOURCE_EMPTY, 0, {fresh}},
        {"a project read into the working set-up", true, wizard::SOURCE_PROJECT, 3, {L"P1", L"P2", L"P3"}},
    };
    for (const row& r : rows)
    {
        teethPositionHost h;
        ASSERT_NE(h.c, nullptr) << r.name;
        if (r.stored)
            storeTwoMovingLayers(h.kase);
        if (r.source == wizard::SOURCE_PROJECT)
        {
            h.show(wizard::SOURCE_EMPTY);
            h.c->workingSetups[0].reset();
            for (unsigned k = 0; k < r.before; ++k)
            {
                h.c->workingSetups[0].layers.emplace_back();
                h.c->workingSetups[0].layers.back().caption = L"P" + std::to_wstring(k + 1);
            }
            h.build(r.source);
        }
        else
            h.show(r.source);
        std::vector<std::wstring> expected = r.upper;
        for (std::wstring& caption : expected)
            if (caption == fresh)
                caption = h.app().getTranslation(virtualSetupModifier::TEXT_NEW_LAYER);
        EXPECT_EQ(captions(h.c->workingSetups[0]), expected) << r.name;
        EXPECT_EQ(h.c->archModifiers[0]->currentLayer, expected.size())
            << r.name << ": the last layer is shown";
        EXPECT_EQ(h.c->workingSetups[1].layers.size(), 1u) << r.name << ": the lower arch had none stored";
        EXPECT_FALSE(h.t.busy()) << r.name;
    }
}

TEST(gwWizardContainerTeethPositionTree, theStoredLayersItemsAreBuiltFromTheirLibrariesOnTheirTeeth)
{
    teethPositionHost h;
    ASSERT_NE(h.c, nullptr);
    storeTwoMovingLayers(h.kase);
    for (vsLayerDescriptor& stored : h.kase.setup(0).virtualSetup.layers)
    {
        stored.attachments.emplace_back();
        attachmentDescriptor& attachment = stored.attachments.back();
        attachment.fileName = "rect.am";
        attachment.group = 0;
        attachment.index = 1;
        stored.brackets.emplace_back();
        bracketDescriptor& bracket = stored.brackets.back();
        bracket.fileName = "bracket_12.bm";
        bracket.brand = "BrandA";
        bracket.model = "Model1";
        bracket.group = 0;
        bracket.index = 2;
    }
    // A bracket is rebuilt under the chosen brand (which then takes the bracket's own brand and model).
    bracketModifier& brackets = h.c->bracketEditor;
    ASSERT_NE(brackets.brandList, nullptr);
    ASSERT_GT(brackets.brandList->getItemCount(), 0);
    brackets.brandList->setItemSelect(0, false);
    brackets.onBrandChanged();
    h.show();
    ASSERT_EQ(h.c->workingSetups[0].layers.size(), 2u);
    for (const vsLayerDescriptor& layer : h.c->workingSetups[0].layers)
    {
        SCOPED_TRACE(std::string(layer.caption.begin(), layer.caption.end()));
        ASSERT_EQ(layer.attachments.size(), 1u);
        ASSERT_EQ(layer.brackets.size(), 1u);
        const attachmentDescriptor& attachment = layer.attachments.front();
        const bracketDescriptor& bracket = layer.brackets.front();
        ASSERT_NE(attachment.mesh, nullptr);
        ASSERT_NE(bracket.mesh, nullptr);
        EXPECT_GT(attachment.mesh->fn(), 0u) << "the template read again";
        EXPECT_GT(bracket.mesh->fn(), 0u);
    }
    EXPECT_FALSE(h.t.busy());
}

TEST(gwWizardContainerTeethPositionTree, anUnsegmentedArchShowsItsScanWithTheBaseLayerOnly)
{
    teethPositionHost h(true, false);
    ASSERT_NE(h.c, nullptr);
    h.show();
    virtualSetupModifier& lower = *h.c->archModifiers[1];
    EXPECT_EQ(lower.getLayerCount(), 1u);
    EXPECT_EQ(lower.currentLayer, 0u);
    EXPECT_TRUE(h.c->workingSetups[1].layers.empty());
    EXPECT_EQ(lower.workMesh.fn(), h.kase.set().getMesh(1, true)->fn()) << "a copy of the scan";
    ASSERT_EQ(h.c->getAuxModelsCount(1), 1u) << "the scan alone, no plugs";
    EXPECT_EQ(h.c->getAuxModel(0, 1), &lower.workMesh);
    ASSERT_EQ(h.c->getAuxModelsCount(0), 1u + teethPositionCase::TEETH) << "the gum and a plug per tooth";
    EXPECT_EQ(h.c->getAuxModel(0, 0), &h.c->archModifiers[0]->workMesh);
    EXPECT_EQ(h.c->archModifiers[0]->workMesh.fn(), h.kase.segmentation(0).gingiva.getModel(0)->fn())
        << "the segmented gum, prepared by the gum editor";
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        auto* gum = static_cast<objManipulatorPositionData*>(h.c->getAuxModelData(0, arch));
        EXPECT_EQ(gum->index, objManipulatorPositionData::NONE);
        EXPECT_EQ(gum->group, arch);
    }
    EXPECT_EQ(h.c->archMatrices.size(), 2u) << "one placement per arch";
    EXPECT_EQ(h.kase.segmentation(0).rootedTeeth.getModel(0)->fn(), 12u)
        << "the clean-up keeps a small tooth";
}

TEST(gwWizardContainerTeethPositionTree, maximumMovementsAreClampedToTheToothToolboxBounds)
{
    teethPositionHost h;
    ASSERT_NE(h.c, nullptr);
    h.show();
    const float highest = h.c->toothToolbox.maxMovementMaximum();
    struct row
    {
        float stored;
        float clamped;
    };
    const row rows[] = {{std::numeric_limits<float>::max(), highest},
                        {0.0f, gwToothToolbox::MAX_MOVEMENT_MINIMUM},
                        {1.5f, 1.5f}};
    for (unsigned i = 0; i < 3; ++i)
        h.c->workingSetups[1].toothMaxMovement[i] = rows[i].stored;
    h.build(wizard::SOURCE_PROJECT);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(h.c->workingSetups[1].toothMaxMovement[i].cV(), rows[i].clamped) << rows[i].stored;
}

TEST(gwWizardContainerTeethPositionTree, theBuildStartsTheUndoHistoryOverAndEndsIdle)
{
    teethPositionHost h;
    ASSERT_NE(h.c, nullptr);
    h.show();
    MESH::EDITING::editMeshNode cube;
    cube.makeCube();
    ASSERT_TRUE(h.c->addModelFromMesh(&cube, &h.app(), 0, 0, 0, false));
    h.c->workDoneDelegate();
    h.c->getModelData(0, 0)->placement.rigidTranslate(MATH::point3<float>(1.0f, 0.0f, 0.0f));
    h.c->workDoneDelegate();
    ASSERT_GT(h.c->getUndoStack().getUndoSize(), 1u);
    progressLog log{&h.t.states.progress, {}};
    h.t.states.progress.changeDelegate = SYSTEM::makeSharedDelegate<&progressLog::record>(&log);
    h.build(wizard::SOURCE_PROJECT);
    h.t.states.progress.changeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>();
    EXPECT_EQ(h.c->getUndoStack().getUndoSize(), 1u) << "only the new starting record";
    EXPECT_FALSE(h.t.busy());
    // Each arch moves the value by 45 in steps of 5 between the preparation and the tree.
    std::vector<float> expected = {1, 2, 3, 5};
    for (int step = 1; step <= 18; ++step)
        expected.push_back(5.0f + 5.0f * float(step));
    for (float last : {96.0f, 98.0f, 99.0f, 100.0f})
        expected.push_back(last);
    EXPECT_EQ(log.values, expected);
}

TEST(gwWizardContainerTeethPositionTree, aGumThatCannotBePreparedIsToldFromTheMainLoopAndTheArchStillShown)
{
    teethPositionHost h(true, false);
    ASSERT_NE(h.c, nullptr);
    PLATFORM::takeRecordedMessageBoxes();
    roveze_test::tempFolder noPlugin;
    setProgramFolder(noPlugin.path() + "/");
    h.show();
    setProgramFolder("");
    EXPECT_TRUE(PLATFORM::takeRecordedMessageBoxes().empty()) << "nothing shown from the worker";
    h.app().runPostedJobs();
    const std::vector<PLATFORM::messageBoxRecord> shown = PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(shown.size(), 1u) << "only the segmented arch prepares a gum";
    std::string text;
    GUI::convertUnicodeToUtf8(h.app().getTranslation(wizard::TEXT_GINGIVA_FAILED), text);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(shown[0].text, text);
    EXPECT_EQ(shown[0].type & PLATFORM::MB_ICONERROR, unsigned(PLATFORM::MB_ICONERROR));
    EXPECT_EQ(h.c->workingSetups[0].layers.size(), 1u);
    EXPECT_EQ(h.c->getAuxModelsCount(0), 1u + teethPositionCase::TEETH) << "the arch is still shown";
}

TEST(gwWizardContainerTeethPositionTree, eachLayersReductionsAreCutAgainFromTheLayerBefore)
{
    teethPositionHost h;
    ASSERT_NE(h.c, nullptr);
    storeTwoMovingLayers(h.kase);
    // A pair whose second tooth the arch does not hold is dropped when the reductions are cut again.
    iprRecord record;
    record.toothAbsIndex0 = unsigned(h.kase.segmentation(0).toothIds[0]);
    record.toothAbsIndex1 = 15;
    record.thickness = 0.3f;
    h.kase.authoring[0]->working.layers.back().ipr.records.push_back(record);
    h.kase.store(0);
    h.show();
    ASSERT_EQ(h.c->workingSetups[0].layers.size(), 2u);
    EXPECT_TRUE(h.c->workingSetups[0].layers.back().ipr.records.empty());
}

TEST(gwWizardContainerTeethPositionTreeFrame, theArchesAreAddedWhileTheStepIsDrawn)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    teethPositionFrame f;
    ASSERT_TRUE(f.f.opened);
    ASSERT_NE(f.c, nullptr);
    f.kase.storeLayers(0, 1);
    f.kase.setLayer(0, 1, 2, {{toothStep::TURN, 2, 5.0f}});
    f.f.app.states.currentState.setValue(wizard::TOOL_STATE);
    auto busy = [&]
    {
        bool running = false;
        underGuiMutex(f.f.main.getGuiController(), [&] { running = f.f.app.states.busy.cV(); });
        return running;
    };
    // The first frames start the tree worker; then the frames go on until it has ended.
    int frames = 0;
    do
    {
        f.f.main.tick();
        f.f.app.pass();
        ++frames;
    } while (frames < 3 || busy());
    f.c->waitForWorker();
    EXPECT_EQ(f.c->getAuxModelsCount(0), 1u + teethPositionCase::TEETH);
    EXPECT_EQ(f.c->getAuxModelsCount(1), 1u + teethPositionCase::TEETH);
    EXPECT_EQ(f.c->workingSetups[0].layers.size(), 1u);
    const std::vector<std::uint8_t> shot = f.f.draw(f.c);
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("teethPositionTree", roveze_test::toolFrame::width,
                                  roveze_test::toolFrame::height, shot);
}
