// The teeth-position step's animation frames: one per layer of an arch with a valid set-up, the gum as
// each layer deforms it, the progress on the way; built on the worker while the views keep drawing.
#include "app/setup/gwWizardContainerTeethPosition.h"

#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/meshnode/editMeshNode.h"
#include "platform/sdlWindow.h"
#include "tests/app/setup/teethPositionCase.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace teeth_position_test;

namespace
{

const toothStep moveX(float d)
{
    return {toothStep::MOVE, 0, d};
}

// Every value the progress takes.
struct progressLog
{
    explicit progressLog(SYSTEM::callBack& progress) : progress(progress)
    {
        progress.changeDelegate = SYSTEM::makeSharedDelegate<&progressLog::record>(this);
    }
    ~progressLog() { progress.changeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(); }
    void record() { values.push_back(progress.value.cV()); }
    SYSTEM::callBack& progress;
    std::vector<float> values;
};

// The upper arch's stored set-up: layers, each moving tooth 1 one further along x; the lower arch
// without layers (no valid set-up).
template <class Host> void storeMovingLayers(Host& h, unsigned layers)
{
    h.kase.storeLayers(0, layers);
    for (unsigned n = 1; n <= layers; ++n)
        h.kase.setLayer(0, n, 1, {moveX(float(n))});
}

template <class Host> void takeStoredSetups(Host& h)
{
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        std::vector<std::string> files;
        h.kase.setup(arch).virtualSetup.copyTo(h.c->workingSetups[arch], files);
    }
    h.c->tree.build(h.c->archModifiers[0].get(), h.c->archModifiers[1].get());
    // The upper gum bound as the gum editor binds it: vertex 0 follows tooth 1.
    virtualSetupModifier& m = *h.c->archModifiers[0];
    staging_test::gumStrip(m.workMesh);
    m.gingivaEditor.gingivaMesh = &m.workMesh;
    const RIR::MATH::point3<float> reference = m.workMesh.getEditMesh().vPos(0);
    m.gingivaEditor.bindings[1] = {{0, reference * m.gingivaEditor.toothMatrices[1].getInverse()}};
}

} // namespace

TEST(teethPositionAnimation, threeLayersGiveFourFramesOfTheDeformedGumAndReport22To100)
{
    teethPositionHost h;
    storeMovingLayers(h, 3);
    h.show();
    takeStoredSetups(h);
    progressLog log(h.t.states.progress);
    h.t.states.busy.setValue(true);
    h.c->working.setValue(true);
    h.c->buildAnimationFrames();

    const std::vector<float> expected = {22, 45, 67, 90, 99, 100};
    EXPECT_EQ(log.values, expected);
    ASSERT_EQ(h.c->animation.nodes[0].size(), 4u);
    EXPECT_TRUE(h.c->animation.nodes[1].empty()) << "the lower arch has no valid set-up";
    EXPECT_EQ(h.c->animatedGingiva[1], nullptr) << "and keeps its gum";
    for (unsigned i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const setupAnimation::node& frame = *h.c->animation.nodes[0][i];
        EXPECT_EQ(frame.index, i);
        EXPECT_EQ(frame.layer, i == 0 ? nullptr : h.c->archModifiers[0]->getLayer(i));
        EXPECT_EQ(frame.mesh.vn(), h.c->archModifiers[0]->workMesh.vn());
        EXPECT_GT(frame.mesh.vn(), 0u);
    }
    // The gum follows the moved tooth: the frames differ where it is bound.
    unsigned moved = 0;
    const setupAnimation::node& first = *h.c->animation.nodes[0][0];
    const setupAnimation::node& last = *h.c->animation.nodes[0][3];
    for (unsigned v = 0; v < first.mesh.vn(); ++v)
        moved += first.mesh.vPos(v) != last.mesh.vPos(v);
    EXPECT_GT(moved, 0u);
    ASSERT_NE(h.c->animatedGingiva[0], nullptr);
    EXPECT_EQ(h.c->animatedGingiva[0]->vn(), first.mesh.vn());
    EXPECT_EQ(h.c->animatedGingiva[0]->vPos(0), first.mesh.vPos(0)) << "the gum shows frame 0";
    EXPECT_TRUE(h.c->animation.isPlaying());
    EXPECT_FALSE(h.c->working.cV());
    EXPECT_FALSE(h.t.states.busy.cV());
    for (GUI::treeview* view : h.c->tree.treeviews)
        EXPECT_FALSE(view->visible.cV()) << "the trees are hidden while it plays";
    EXPECT_TRUE(h.c->archModifiers[0]->treeFlag.cV());

    h.c->onAnimationStop();
    EXPECT_FALSE(h.c->animation.isPlaying());
    EXPECT_TRUE(h.c->animation.nodes[0].empty());
    EXPECT_EQ(h.c->animatedGingiva[0], nullptr);
    EXPECT_TRUE(h.c->tree.treeviews[0]->enabled.cV());
    EXPECT_TRUE(h.c->tree.treeviews[0]->visible.cV());
    EXPECT_EQ(h.c->archModifiers[0]->currentLayer, 3u) << "the last layer is shown again";
}

// The worker activates every layer, which replaces the arch's tooth models, while the main thread
// draws them; each activation and frame copy holds the GUI mutex the drawing holds.
TEST(teethPositionAnimation, theFramesAreBuiltOnTheWorkerWhileTheViewsDraw)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    teethPositionFrame s;
    ASSERT_NE(s.c, nullptr);
    storeMovingLayers(s, 6);
    s.show();
    takeStoredSetups(s);
    ASSERT_EQ(s.c->getGuiController(), s.f.main.getGuiController()) << "the worker holds the mutex the drawing holds";
    s.c->onAnimationStart();
    ASSERT_NE(s.c->workThread, nullptr);
    EXPECT_TRUE(s.c->working.cV() || s.c->animation.isPlaying());
    unsigned frames = 0;
    // Frames until the worker has handed over; it ends once each of its activations had its turn.
    while (!s.c->animation.isPlaying() && frames < 100000)
    {
        s.f.main.tick();
        s.f.app.pass();
        ++frames;
    }
    s.c->waitForWorker();
    EXPECT_TRUE(s.c->animation.isPlaying());
    EXPECT_EQ(s.c->animation.nodes[0].size(), 7u);
    EXPECT_EQ(s.c->getModelsCount(0), teethPositionCase::TEETH);
    // Playing draws the blended gum and the animated teeth.
    for (int k = 0; k < 3; ++k)
    {
        s.f.main.tick();
        s.f.app.pass();
    }
    EXPECT_FALSE(s.f.main.rgba(roveze_test::toolFrame::width, roveze_test::toolFrame::height).empty());
    s.c->onAnimationStop();
}
