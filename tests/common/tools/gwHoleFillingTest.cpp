#include "common/tools/gwHoleFilling.h"

#include "engine/gui/item.h"
#include "engine/renderer/renderingContext.h"
#include "platform/events.h"
#include "platform/kernelObjects.h"
#include "tests/common/cadengine/closingChecks.h"
#include "tests/common/tools/archMesh.h"
#include "tests/common/tools/toolHost.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RIR;
using MESH::EDITING::editMeshNode;
using roveze_test::isClosedAndOriented;

namespace
{

// The host's own tool: it counts how often the step hands it the end of the work.
class hostHoleFilling : public gwWizardContainerHoleFilling
{
public:
    using gwWizardContainerHoleFilling::gwWizardContainerHoleFilling;
    void endWork() override { ++endWorkCalls; }
    int endWorkCalls = 0;
};

using fillHost = roveze_test::toolHost<hostHoleFilling>;

// Every progress value and every "BUSY" value, in order.
struct recorder
{
    explicit recorder(applicationStateManagerInterface& states) : states(states)
    {
        states.progress.changeDelegate = SYSTEM::makeSharedDelegate<&recorder::onProgress>(this);
        busyListener = SYSTEM::makeSharedDelegate<&recorder::onBusy>(this);
        states.busy.registerEventOnChangeValue(busyListener);
    }
    ~recorder()
    {
        states.progress.changeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>();
        states.busy.removeEventOnChangeValue(busyListener);
    }
    // The reporter maps through its range, so values are compared as whole percentages.
    void onProgress() { progress.push_back(std::lround(states.progress.value.cV())); }
    void onBusy() { busy.push_back(states.busy.cV()); }

    applicationStateManagerInterface& states;
    SYSTEM::sharedPointer<SYSTEM::delegate> busyListener;
    std::vector<long> progress;
    std::vector<bool> busy;
};

// Open tubes (two holes each) written as PLY files and added to the tool.
struct tubes
{
    explicit tubes(fillHost& t, unsigned count, unsigned along = 24)
    {
        for (unsigned i = 0; i < count; ++i)
        {
            editMeshNode tube;
            roveze_test::makeArch(tube, along, 12, 20.0f * float(i));
            const std::string file = folder.file("tube" + std::to_string(i) + ".ply");
            EXPECT_TRUE(tube.writePlyToFile(file, false, true, nullptr));
            faces.push_back(tube.fn());
            t.container->addModel(file);
        }
    }
    roveze_test::tempFolder folder;
    std::vector<unsigned> faces;
};

void fill(fillHost& t)
{
    t.click(t.container->getFillItem());
    t.container->waitForWorker();
}

const std::vector<long> perModel = {1, 10, 15, 20, 25, 30, 35, 40, 60, 65, 70, 75, 99};

} // namespace

TEST(gwHoleFilling, fillWithoutModelsRaisesAndClearsBusyAndEndsAtFullProgress)
{
    fillHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    t.enter(gwWizardContainerHoleFilling::TOOL_STATE);
    EXPECT_TRUE(t.container->getFillItem()->enabled.cV());
    recorder seen(t.states);
    fill(t);
    EXPECT_EQ(seen.progress, (std::vector<long>{100, 100}));
    ASSERT_FALSE(seen.busy.empty());
    EXPECT_TRUE(seen.busy.front());
    EXPECT_FALSE(seen.busy.back());
    EXPECT_EQ(t.container->modelCount(), 0u);
    EXPECT_EQ(t.container->getUndoStack().getUndoSize(), 0u);
}

TEST(gwHoleFilling, eachModelIsCleanedAndClosedWithItsOwnProgressRun)
{
    fillHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    tubes given(t, 2);
    t.enter(gwWizardContainerHoleFilling::TOOL_STATE);
    gwHoleFilling* step = t.container->getStep();
    step->draw();
    ASSERT_EQ(t.container->getModel(0)->fn(), given.faces[0]);
    EXPECT_FALSE(isClosedAndOriented(t.container->getModel(0)->getEditMesh()));
    EXPECT_EQ(t.container->getUndoStack().getUndoSize(), 1u);

    recorder seen(t.states);
    fill(t);
    std::vector<long> expected = perModel;
    expected.insert(expected.end(), perModel.begin(), perModel.end());
    expected.insert(expected.end(), {100, 100});
    EXPECT_EQ(seen.progress, expected);
    EXPECT_FALSE(t.states.busy.cV());
    for (std::size_t m = 0; m < 2; ++m)
    {
        editMeshNode* model = t.container->getModel(m);
        EXPECT_TRUE(isClosedAndOriented(model->getEditMesh())) << m;
        EXPECT_GT(model->fn(), given.faces[m]) << m;
        EXPECT_FALSE(model->getEditMesh().lockRenderChunks.cV());
        EXPECT_FALSE(model->getEditMesh().lockRenderFlags.cV());
    }
    EXPECT_EQ(t.container->getUndoStack().getUndoSize(), 1u) << "the fill pushes no record";
    EXPECT_FALSE(t.container->getUndoItem()->enabled.cV());
    EXPECT_EQ(t.container->endWorkCalls, 0);
}

TEST(gwHoleFilling, aModelAddedAfterShowIsReadOnTheNextDrawWithOneMoreRecord)
{
    fillHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    tubes first(t, 1);
    t.enter(gwWizardContainerHoleFilling::TOOL_STATE);
    t.container->getStep()->draw();
    EXPECT_EQ(t.container->getUndoStack().getUndoSize(), 1u);
    EXPECT_EQ(t.container->getModel(0)->faceSelectionColor.cV(), t.host.app.settingsObject.SelFaceColor);

    editMeshNode late;
    roveze_test::makeArch(late, 10, 8);
    const std::string file = first.folder.file("late.ply");
    ASSERT_TRUE(late.writePlyToFile(file, false, true, nullptr));
    t.container->addModel(file);
    EXPECT_EQ(t.container->getModel(1)->fn(), 0u) << "read on the draw, not on adding";
    t.container->getStep()->draw();
    EXPECT_EQ(t.container->getModel(1)->fn(), late.fn());
    EXPECT_EQ(t.container->getUndoStack().getUndoSize(), 2u);
    t.container->getStep()->draw();
    EXPECT_EQ(t.container->getUndoStack().getUndoSize(), 2u) << "nothing pending, nothing pushed";
}

TEST(gwHoleFilling, theModelsAreDrawnWhileTheJobRunsAndFromTheNewMeshAfterIt)
{
    fillHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    tubes given(t, 2, 160);
    t.enter(gwWizardContainerHoleFilling::TOOL_STATE);
    gwHoleFilling* step = t.container->getStep();
    auto& render = t.host.harness.render;
    render.holdGeometry = true;
    step->draw();
    ASSERT_FALSE(render.draws.empty());

    t.click(t.container->getFillItem());
    unsigned frames = 0;
    while (t.busy())
    {
        step->draw();
        ++frames;
    }
    t.container->waitForWorker();
    render.draws.clear();
    step->draw();
    unsigned drawn = 0;
    for (const auto& d : render.draws)
        drawn += d.count;
    unsigned faces = 0;
    for (std::size_t m = 0; m < 2; ++m)
        faces += t.container->getModel(m)->fn();
    EXPECT_GE(drawn, 3 * faces) << "the caches were rebuilt for the filled meshes (" << frames << " frames)";
    render.holdGeometry = false;
}

TEST(gwHoleFilling, theSignalledEndOfWorkGoesToTheHostInsteadOfDrawing)
{
    fillHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    tubes given(t, 1);
    t.enter(gwWizardContainerHoleFilling::TOOL_STATE);
    auto& render = t.host.harness.render;
    render.holdGeometry = true;
    t.container->getStep()->draw();
    const std::size_t withModel = render.draws.size();
    PLATFORM::setEvent(t.container->getEndWorkEvt());
    render.draws.clear();
    t.container->getStep()->draw();
    EXPECT_EQ(t.container->endWorkCalls, 1);
    EXPECT_LT(render.draws.size(), withModel) << "the model is not drawn";
    render.holdGeometry = false;
    t.container->onNew();
    EXPECT_NE(PLATFORM::waitForSingleObject(t.container->getEndWorkEvt(), 0), PLATFORM::WAIT_OBJECT_0);
}

TEST(gwHoleFilling, cancelWithYesDeletesTheModelsAndGoesToTheCancelState)
{
    fillHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    t.container->setCancelState(1000);
    tubes given(t, 2);
    t.enter(gwWizardContainerHoleFilling::TOOL_STATE);
    t.container->getStep()->draw();
    t.states.changes.clear();
    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES});
    t.click(t.container->getCancel());
    EXPECT_EQ(t.states.changes, std::vector<unsigned long>{1000ul});
    EXPECT_EQ(t.container->modelCount(), 0u);
    EXPECT_EQ(t.container->getUndoStack().getUndoSize(), 0u);
}
