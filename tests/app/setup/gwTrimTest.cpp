#include "tests/app/setup/clearAlignerFixture.h"

#include "engine/gui/item.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

using namespace aligner_test;

// An unbound page ignores Undo, Redo, Clear and a restore; stage -1 leaves it unbound with an empty
// editor; a stage it does not hold is refused.
TEST(gwTrim, anUnboundPageIgnoresEverything)
{
    alignerHost h;
    h.stages(2, 0);
    gwTrim* p = h.page(0);
    for (std::int32_t stage : {-1, 2, -5})
    {
        SCOPED_TRACE(stage);
        EXPECT_EQ(p->selectStage(stage), stage == -1);
        EXPECT_EQ(p->currentStage.cV(), -1);
        EXPECT_EQ(p->editor.get(), nullptr);
        EXPECT_EQ(p->currentUndoStack, nullptr);
        EXPECT_EQ(p->currentControlPoint.cV(), gwTrim::NONE);
        EXPECT_EQ(p->undoSize.cV(), 0u);
    }
    const polylineDescriptor before = h.data(0).trimLines[0];
    const polylineDescriptor other = lineOf(3, 50.0f);
    p->onUndo(nullptr);
    p->onRedo(nullptr);
    p->clearStage(nullptr);
    p->restoreTrimLine(const_cast<polylineDescriptor*>(&other));
    p->recordUndo();
    EXPECT_EQ(h.data(0).trimLines[0], before);
    EXPECT_EQ(h.data(0).undoStacks[0]->getUndoSize(), 0u);
}

// recordUndo pushes only a changed line; the buttons follow the chosen stage's history: Undo needs
// two records, Redo one; a stage change shows the new stage's history only.
TEST(gwTrim, recordUndoPushesOnlyAChangedLineAndTheButtonsFollowTheStage)
{
    alignerHost h;
    h.stages(2, 0);
    gwTrim* p = h.page(0);
    ASSERT_TRUE(p->selectStage(0));
    p->recordUndo();
    p->recordUndo();
    EXPECT_EQ(h.data(0).undoStacks[0]->getUndoSize(), 1u) << "the same line twice: one record";
    h.t.host.gui().update();
    EXPECT_FALSE(p->tools.undo->enabled.cV()) << "a single record";
    EXPECT_FALSE(p->tools.redo->enabled.cV());

    h.data(0).trimLines[0].controlPoints[3].position.y = 2.0f;
    p->recordUndo();
    EXPECT_EQ(p->undoSize.cV(), 2u);
    h.t.host.gui().update();
    EXPECT_TRUE(p->tools.undo->enabled.cV());
    h.t.click(p->tools.undo);
    EXPECT_EQ(h.data(0).trimLines[0].controlPoints[3].position.y, 0.0f) << "the first record restored";
    EXPECT_EQ(p->editor.get(), &h.data(0).trimLines[0]);
    h.t.host.gui().update();
    EXPECT_TRUE(p->tools.redo->enabled.cV()) << "one redo record";
    EXPECT_FALSE(p->tools.undo->enabled.cV());

    ASSERT_TRUE(p->selectStage(1));
    EXPECT_EQ(p->undoSize.cV(), 0u);
    EXPECT_EQ(p->redoSize.cV(), 0u);
    h.t.host.gui().update();
    EXPECT_FALSE(p->tools.redo->enabled.cV()) << "the new stage's own history";
}

// Clear empties the chosen line and records it; clearing it again adds no step.
TEST(gwTrim, clearEmptiesTheLineOnceInTheHistory)
{
    alignerHost h;
    h.stages(1, 1);
    gwTrim* p = h.page(1);
    ASSERT_TRUE(p->selectStage(0));
    p->recordUndo();
    h.data(1).trimLines[0].currentControlPoint.setValue(2);
    h.t.host.gui().update();
    ASSERT_TRUE(p->tools.clear->enabled.cV()) << "a current point";
    h.t.click(p->tools.clear);
    EXPECT_TRUE(h.data(1).trimLines[0].controlPoints.empty());
    EXPECT_EQ(p->undoSize.cV(), 2u);
    h.t.host.gui().update();
    EXPECT_FALSE(p->tools.clear->enabled.cV()) << "no point is current on an empty line";
    p->clearStage(nullptr);
    EXPECT_EQ(p->undoSize.cV(), 2u);
    EXPECT_EQ(h.data(0).trimLines[0].controlPoints.size(), 8u) << "the other arch";
}

// The apply job against the drawing loop: the pages' rules and editors are read by the main thread's
// frames while the worker adapts the stages under the GUI mutex.
TEST(gwTrimMainApplyConcurrency, theJobRunsWhileTheWindowDraws)
{
    alignerFrame w;
    ASSERT_TRUE(w.f.opened);
    ASSERT_NE(w.c, nullptr);
    w.f.shoot(w.c, aligner::TOOL_STATE);
    const unsigned stages = 30;
    giveStages(w.c->setups[0].clearAligner, 0, stages, 40);
    giveStages(w.c->setups[1].clearAligner, 1, stages, 40);
    ASSERT_TRUE(w.page(0)->selectStage(5));
    ASSERT_TRUE(w.page(1)->selectStage(0));
    w.c->getTrimEditor()->onApplyTrimLine(nullptr);
    // Frames until the worker has cleared "BUSY" (a bound only for a failure: under ThreadSanitizer on a
    // loaded machine 120 stages took over 120 s).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    bool busy = true;
    while (busy && std::chrono::steady_clock::now() < deadline)
    {
        w.f.main.tick();
        w.f.app.pass();
        underGuiMutex(w.f.main.getGuiController(), [&] { busy = w.f.app.states.busy.cV(); });
    }
    w.c->waitForWorker();
    EXPECT_FALSE(busy);
    for (unsigned a = 0; a < 2; ++a)
    {
        const clearAlignerData& d = w.c->setups[a].clearAligner;
        const std::size_t chosen = a == 0 ? 5 : 0;
        for (std::size_t j = 0; j < stages; ++j)
            EXPECT_EQ(d.trimLines[j].controlPoints, d.trimLines[chosen].controlPoints) << a << " " << j;
        EXPECT_EQ(w.page(a)->currentStage.cV(), int(chosen));
    }
    EXPECT_EQ(w.f.app.states.progress.value.cV(), 100.0f);
    const std::vector<std::uint8_t> last = w.f.draw(w.c);
    if (!last.empty())
        roveze_test::writePngArtefact("clearAlignerTrimPagesAfterApply", roveze_test::toolFrame::width,
                                      roveze_test::toolFrame::height, last);
}

} // namespace
