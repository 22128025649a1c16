#include "common/tools/gwDeci.h"

#include "engine/gui/item.h"
#include "engine/gui/textedit.h"
#include "platform/events.h"
#include "platform/messageBox.h"
#include "tests/common/tools/archMesh.h"
#include "tests/common/tools/toolHost.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

using namespace RIR;
using MESH::EDITING::editMeshNode;
using MESH::POSTPROCESSING::triMesh;

namespace
{

class hostDeci : public gwWizardContainerDeci
{
public:
    using gwWizardContainerDeci::gwWizardContainerDeci;
    void endWork() override { ++endWorkCalls; }
    int endWorkCalls = 0;
};

using deciHost = roveze_test::toolHost<hostDeci>;

// Arch-like tubes of 2 x along x around faces written as PLY files.
struct archFiles
{
    std::string add(unsigned along, unsigned around, float z = 0.0f)
    {
        editMeshNode arch;
        roveze_test::makeArch(arch, along, around, z);
        const std::string file = folder.file("arch" + std::to_string(count++) + ".ply");
        EXPECT_TRUE(arch.writePlyToFile(file, false, true, nullptr));
        return file;
    }
    roveze_test::tempFolder folder;
    unsigned count = 0;
};

std::wstring target(deciHost& t)
{
    return t.container->getTargetEdit()->getCaption();
}

void decimate(deciHost& t)
{
    t.click(t.container->getOkItem());
    t.container->waitForWorker();
}

std::vector<float> coordinates(const triMesh& mesh)
{
    std::vector<float> out;
    for (unsigned v = 0; v < mesh.vn(); ++v)
        for (int k = 0; k < 3; ++k)
            out.push_back(mesh.vPos(v)[k]);
    return out;
}

} // namespace

TEST(gwDeci, twoScansAreReducedTowardTheTargetAndUndoAndRedoSwapTheSnapshots)
{
    deciHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    archFiles files;
    t.container->addModel(files.add(500, 120));
    t.container->addModel(files.add(400, 100, 40.0f));
    t.enter(gwWizardContainerDeci::TOOL_STATE);
    const auto& models = t.container->getModels();
    ASSERT_EQ(models[0]->fn(), 120000u);
    ASSERT_EQ(models[1]->fn(), 80000u);
    EXPECT_EQ(target(t), L"40000");
    EXPECT_EQ(t.container->getUndoStack().getUndoSize(), 1u);
    const std::vector<float> loaded[2] = {coordinates(*models[0]), coordinates(*models[1])};

    decimate(t);
    EXPECT_FALSE(t.states.busy.cV());
    EXPECT_FLOAT_EQ(t.states.progress.value.cV(), 100.0f);
    const unsigned reduced[2] = {models[0]->fn(), models[1]->fn()};
    for (unsigned m = 0; m < 2; ++m)
    {
        EXPECT_LE(reduced[m], 40000u) << m;
        EXPECT_GT(reduced[m], 30000u) << m;
    }
    EXPECT_EQ(target(t), L"20000");
    EXPECT_EQ(t.container->getUndoStack().getUndoSize(), 2u) << "one snapshot for the run";
    t.host.gui().update();
    EXPECT_TRUE(t.container->getUndoItem()->enabled.cV());

    t.click(t.container->getUndoItem());
    EXPECT_EQ(coordinates(*models[0]), loaded[0]);
    EXPECT_EQ(coordinates(*models[1]), loaded[1]);
    EXPECT_EQ(models[0]->fn(), 120000u);
    EXPECT_EQ(target(t), L"40000");
    t.host.gui().update();
    EXPECT_TRUE(t.container->getRedoItem()->enabled.cV());

    t.click(t.container->getRedoItem());
    EXPECT_EQ(models[0]->fn(), reduced[0]);
    EXPECT_EQ(models[1]->fn(), reduced[1]);
    EXPECT_EQ(target(t), std::to_wstring(std::min(reduced[0], reduced[1]) / 2));
}

TEST(gwDeci, nothingAboveTheTargetSaysSoAndStartsNothing)
{
    deciHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    archFiles files;
    t.container->addModel(files.add(60, 20));
    t.container->addModel(files.add(40, 20, 40.0f));
    t.enter(gwWizardContainerDeci::TOOL_STATE);
    t.click(t.container->getPreset(3));
    EXPECT_EQ(target(t), L"150000");
    RIR::PLATFORM::takeRecordedMessageBoxes();
    decimate(t);
    EXPECT_EQ(t.container->workThread, nullptr) << "no job";
    const auto boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type & 0xF, RIR::PLATFORM::MB_OK);
    EXPECT_EQ(boxes[0].type & 0xF0, RIR::PLATFORM::MB_ICONINFORMATION);
    EXPECT_NE(boxes[0].text.find("nothing to decimate"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(t.container->getModels()[0]->fn(), 2400u);
    EXPECT_EQ(t.container->getUndoStack().getUndoSize(), 1u) << "no record";
    EXPECT_EQ(target(t), L"150000");
}

TEST(gwDeci, thePresetsSetTheTargetAndOtherWidgetsDoNot)
{
    deciHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    t.enter(gwWizardContainerDeci::TOOL_STATE);
    EXPECT_EQ(target(t), L"2147483647") << "no main model";
    const wchar_t* const expected[] = {L"30000", L"50000", L"100000", L"150000"};
    for (unsigned i = 0; i < gwWizardContainerDeci::PRESETS; ++i)
    {
        t.click(t.container->getPreset(i));
        EXPECT_EQ(target(t), expected[i]) << i;
    }
    SYSTEM::INPUT::inputEvent other(SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, t.container->getOkItem(), nullptr);
    t.container->onDeciValue(&other);
    EXPECT_EQ(target(t), L"150000");
    EXPECT_TRUE(t.container->getTargetEdit()->acceptOnlyNumber.cV());
}

TEST(gwDeci, auxiliaryModelsAreNeverDecimatedAndBothMainModelsArePassedThrough)
{
    deciHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    archFiles files;
    t.container->addModel(files.add(100, 30));
    t.container->addModel(files.add(30, 20, 40.0f));
    t.container->addAuxModel(files.add(100, 30, 80.0f));
    t.enter(gwWizardContainerDeci::TOOL_STATE);
    t.container->getTargetEdit()->setCaption(L"2000", true);
    decimate(t);
    EXPECT_LE(t.container->getModels()[0]->fn(), 2000u);
    EXPECT_EQ(t.container->getModels()[1]->fn(), 1200u) << "below the target, rebuilt unchanged";
    EXPECT_EQ(t.container->getAuxModels()[0]->fn(), 6000u);
    EXPECT_EQ(target(t), L"1000");
    const auto* record = dynamic_cast<SYSTEM::undoRedoRecord<gwWizardContainerDeci::snapshot>*>(
        t.container->getUndoStack().top());
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->getRecord().size(), 2u) << "main models only";
    EXPECT_EQ(record->getRecord()[0]->fn(), t.container->getModels()[0]->fn());
    EXPECT_GT(record->getNumBytes(), 24u * t.container->getModels()[0]->fn()) << "the copies count";
}

TEST(gwDeci, cancelWithYesReleasesEveryModelAndGoesToTheCancelState)
{
    deciHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    t.container->setCancelState(1000);
    archFiles files;
    t.container->addModel(files.add(20, 10));
    t.container->addAuxModel(files.add(20, 10, 40.0f));
    t.enter(gwWizardContainerDeci::TOOL_STATE);
    t.states.changes.clear();
    RIR::PLATFORM::queueMessageBoxAnswers({RIR::PLATFORM::IDYES});
    t.click(t.container->getCancel());
    EXPECT_EQ(t.states.changes, std::vector<unsigned long>{1000ul});
    EXPECT_TRUE(t.container->getModels().empty());
    EXPECT_TRUE(t.container->getAuxModels().empty());
    EXPECT_EQ(t.container->getUndoStack().getUndoSize(), 0u);
}

TEST(gwDeci, theStepDrawsTheModelsWhileTheJobRebuildsThemAndCachesTheRebuiltOnes)
{
    deciHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    archFiles files;
    t.container->addModel(files.add(200, 40));
    t.container->addAuxModel(files.add(10, 8, 80.0f));
    t.enter(gwWizardContainerDeci::TOOL_STATE);
    gwDeci* step = t.container->getStep();
    const auto& model = t.container->getModels()[0];
    const auto& auxiliary = t.container->getAuxModels()[0];
    auto& render = t.host.harness.render;
    render.holdGeometry = true;
    step->draw();
    ASSERT_EQ(model->getRender(), &render);
    EXPECT_TRUE(model->isCached());
    EXPECT_TRUE(auxiliary->isCached());

    // The recording renderer is not synchronised: while the worker hands the old buffers to its
    // discard lists, the frames record nothing.
    render.holdGeometry = false;
    t.container->getTargetEdit()->setCaption(L"3000", true);
    t.click(t.container->getOkItem());
    while (t.busy())
        step->draw();
    t.container->waitForWorker();
    render.holdGeometry = true;
    EXPECT_LE(model->fn(), 3000u);
    step->draw();
    EXPECT_TRUE(model->isCached()) << "the rebuilt model is drawn";
    EXPECT_TRUE(auxiliary->isCached());
    render.holdGeometry = false;
}
