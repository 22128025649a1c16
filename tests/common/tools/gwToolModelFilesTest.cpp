#include "common/tools/gwCutClose.h"
#include "common/tools/gwToolModelFiles.h"

#include "engine/system/undoRedoStack.h"
#include "platform/events.h"
#include "platform/kernelObjects.h"
#include "tests/common/tools/archMesh.h"
#include "tests/common/tools/toolHost.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace RIR;

namespace
{
bool undoOn(const SYSTEM::undoRedoStack& s, std::uint32_t state)
{
    gwToolContainer::ruleInputs in{state, false, s.getUndoSize(), s.getRedoSize(), true};
    return gwToolContainer::ruleValue(gwToolContainer::RULE_UNDO, state, in);
}
bool redoOn(const SYSTEM::undoRedoStack& s, std::uint32_t state)
{
    gwToolContainer::ruleInputs in{state, false, s.getUndoSize(), s.getRedoSize(), true};
    return gwToolContainer::ruleValue(gwToolContainer::RULE_REDO, state, in);
}
} // namespace

TEST(gwToolModelFiles, loadPushesOneStartRecordThenUndoEnablesRedo)
{
    roveze_test::tempFolder dir;
    const std::string arch = dir.file("arch.ply");
    {
        MESH::EDITING::editMeshNode source;
        roveze_test::makeArch(source, 12, 6);
        ASSERT_TRUE(source.writePlyToFile(arch, false, true, nullptr));
    }
    roveze_test::panelApplication app;
    app.settingsObject.meshShading.setValue(2ul);
    SYSTEM::undoRedoStack stack;
    gwToolModelFiles files;
    files.addModel(arch, nullptr);
    files.addAuxModel(dir.file("missing.ply"), nullptr);
    ASSERT_EQ(files.modelCount(), 1u);
    ASSERT_EQ(files.auxModelCount(), 1u);
    EXPECT_EQ(files.getModel(0)->getEditMesh().fn(), 0u) << "nothing is read before load";

    EXPECT_EQ(files.load(&app, stack), 2u) << "the unreadable file counts as read";
    EXPECT_EQ(files.getModel(0)->getEditMesh().fn(), 12u * 6u * 2u);
    EXPECT_EQ(files.getAuxModel(0)->getEditMesh().fn(), 0u);
    EXPECT_EQ(files.getModel(0)->shading.cV(), 2ul) << "shading follows the settings'";
    app.settingsObject.meshShading.setValue(1ul);
    EXPECT_EQ(files.getModel(0)->shading.cV(), 1ul);
    const std::uint32_t S = 1095;
    EXPECT_EQ(stack.getUndoSize(), 1u);
    EXPECT_FALSE(undoOn(stack, S)) << "the starting state cannot be undone";
    EXPECT_EQ(files.load(&app, stack), 0u) << "nothing pending any more";
    EXPECT_EQ(stack.getUndoSize(), 1u);

    stack.push(new SYSTEM::undoRedoRecordBase());
    EXPECT_TRUE(undoOn(stack, S));
    EXPECT_FALSE(redoOn(stack, S));
    ASSERT_TRUE(stack.undo());
    EXPECT_TRUE(redoOn(stack, S));
    EXPECT_FALSE(undoOn(stack, S));

    files.clear();
    EXPECT_EQ(files.modelCount() + files.auxModelCount(), 0u);
    EXPECT_TRUE(files.getModelFileNames().empty());
    EXPECT_EQ(files.getModel(0), nullptr);
    stack.clear();
    EXPECT_EQ(files.load(&app, stack), 0u);
    EXPECT_EQ(stack.getUndoSize(), 0u) << "no record when nothing was read";
}

TEST(gwToolModelFiles, recordMakerGivesTheStartRecord)
{
    SYSTEM::undoRedoStack stack;
    gwToolModelFiles files;
    files.addModel("/nonexistent/a.ply", nullptr);
    SYSTEM::undoRedoRecordBase* made = nullptr;
    EXPECT_EQ(files.load(nullptr, stack, [&made] { return made = new SYSTEM::undoRedoRecordBase(); }), 1u);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(stack.top(), made);
}

namespace
{
class treeWindow : public winMainInterface
{
public:
    treeWindow() : winMainInterface(false, false, "") {}
    void hideTreeZelvarData() override { ++hidden; }
    int hidden = 0;
};

struct endingJob
{
    void run()
    {
        done = true;
        PLATFORM::setEvent(event);
    }
    PLATFORM::HANDLE event = nullptr;
    std::atomic<bool> done{false};
};
} // namespace

TEST(gwToolContainer, endOfJobEventSignalledWhenTheWorkerEnds)
{
    roveze_test::toolHost<gwWizardContainerCutClose> t(nullptr);
    ASSERT_NE(t.container, nullptr);
    PLATFORM::HANDLE event = t.container->getEndWorkEvt();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(PLATFORM::waitForSingleObject(event, 0), PLATFORM::WAIT_TIMEOUT) << "made non-signalled";
    endingJob job;
    job.event = event;
    t.container->startWorker(SYSTEM::makeSharedDelegate<&endingJob::run>(&job));
    t.container->workThread->resume();
    EXPECT_EQ(PLATFORM::waitForSingleObject(event, PLATFORM::INFINITE), PLATFORM::WAIT_OBJECT_0);
    EXPECT_TRUE(job.done);
    EXPECT_EQ(PLATFORM::waitForSingleObject(event, 0), PLATFORM::WAIT_OBJECT_0) << "manual reset stays set";
    EXPECT_TRUE(PLATFORM::resetEvent(event));
    EXPECT_EQ(PLATFORM::waitForSingleObject(event, 0), PLATFORM::WAIT_TIMEOUT);
    t.container->waitForWorker();
}

TEST(gwToolContainer, hideAndDisconnectAllToolboxHidesTheMainWindowsTree)
{
    roveze_test::toolHost<gwWizardContainerCutClose> t(nullptr);
    ASSERT_NE(t.container, nullptr);
    t.container->hideAndDisconnectAllToolbox();
    treeWindow main;
    t.host.app.main = &main;
    t.container->hideAndDisconnectAllToolbox();
    EXPECT_EQ(main.hidden, 1);
    t.host.app.main = nullptr;
}
