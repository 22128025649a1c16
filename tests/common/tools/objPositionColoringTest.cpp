#include "common/tools/objPositionColoring.h"

#include "common/wizard/gToolboxColorRamp.h"
#include "common/tools/gwToolContainer.h"
#include "tests/common/cadengine/closingChecks.h"
#include "tests/support/guiHarness.h"
#include "tests/support/panelApplication.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <future>
#include <thread>

using namespace RIR;
using MESH::EDITING::editMeshNode;

namespace
{

struct pairedHolder : winPlugin
{
    pairedHolder() : winPlugin(2) {}
    modelData* buildModelData(bool external) override { return new objPositionData(external); }
    objPositionData* record(std::size_t i, std::size_t g) { return static_cast<objPositionData*>(getModelData(i, g)); }
};

using coloring = objPositionColoring;
const int BOTH = objPositionData::FIRST_OF_PAIR | objPositionData::SECOND_OF_PAIR;
const int MOVED = objPositionData::PLACEMENT_CHANGED;

// The colouring whose finishing step can be held until the test lets it go, noting the thread it ran on.
struct heldColoring : coloring
{
    using coloring::coloring;
    void finishIntersection() override
    {
        finishedOn = std::this_thread::get_id();
        if (hold)
            release.get_future().wait();
    }
    RIR::GUI::guiControllerInterface* gui() const override { return shownIn; }
    bool hold = false;
    std::promise<void> release;
    std::thread::id finishedOn;
    RIR::GUI::guiControllerInterface* shownIn = nullptr;
};

// Two spheres of radius 10 side by side in group 0 (their centres 22 apart: a 2 mm gap), a proximity
// ramp up to 5 mm and the colouring over them.
struct twoSpheres
{
    twoSpheres()
    {
        roveze_test::makeSphere(a, 10.0f, 24, 16);
        roveze_test::makeSphere(b, 10.0f, 24, 16);
        holder.addModelFromMesh(&a, nullptr, 0, BOTH, 0, true);
        holder.addModelFromMesh(&b, nullptr, 0, BOTH, 0, true);
        holder.record(1, 0)->placement.rigidTranslate(MATH::point3<float>(22.0f, 0.0f, 0.0f));
        ramp.baseColor.setValue(CORE::color(200, 200, 200, 255));
        ramp.distanceMap.rampMin.setValue(0.0f);
        ramp.distanceMap.rampMax.setValue(5.0f);
        ramp.distanceMap.distanceMode.setValue(1ul);
        colour.initDistanceComputation(ramp);
    }
    objPositionData* first() { return holder.record(0, 0); }
    objPositionData* second() { return holder.record(1, 0); }
    void moveSecond(float dx)
    {
        second()->placement.rigidTranslate(MATH::point3<float>(dx, 0.0f, 0.0f));
        second()->userFlags.setFlag(MOVED);
        ramp.needsUpdate.setValue(true);
    }
    void runTest()
    {
        colour.computeCollision(ramp, &states);
        colour.deleteWorker();
    }

    editMeshNode a, b;
    pairedHolder holder;
    gToolboxColorRamp ramp;
    roveze_test::panelStates states;
    heldColoring colour{holder};
};

} // namespace

TEST(objPositionColoring, findPairListsOrderedPairsAndEachChangedModelOnce)
{
    struct pairCase
    {
        const char* name;
        int mainFlags[2];
        int auxFlags;
        std::vector<std::pair<int, int>> pairs; // indices: 0, 1 main, 2 auxiliary
        std::vector<int> changed;
        std::vector<bool> keepsChange;
    };
    const std::vector<pairCase> cases = {
        {"both ways", {BOTH | MOVED, BOTH | MOVED}, 0, {{0, 1}, {1, 0}}, {0, 1}, {false, false, false}},
        {"second members only", {2 | MOVED, 2 | MOVED}, 0, {}, {}, {true, true, false}},
        {"one first, one second", {1, 2 | MOVED}, 0, {{0, 1}}, {1}, {false, false, false}},
        {"first member alone", {1 | MOVED, MOVED}, 0, {}, {0}, {false, true, false}},
        {"auxiliary second member", {1 | MOVED, 0}, 2 | MOVED, {{0, 2}}, {0, 2}, {false, false, false}},
    };
    for (const pairCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        pairedHolder holder;
        editMeshNode meshes[3];
        holder.addModelFromMesh(&meshes[0], nullptr, 0, c.mainFlags[0], 0, true);
        holder.addModelFromMesh(&meshes[1], nullptr, 0, c.mainFlags[1], 0, true);
        holder.addAuxModelFromMesh(&meshes[2], nullptr, 0, c.auxFlags, 1, true);
        objPositionData* records[3] = {holder.record(0, 0), holder.record(1, 0),
                                    static_cast<objPositionData*>(holder.getAuxModelData(0, 1))};
        coloring colour(holder);
        coloring::pairList pairs;
        coloring::recordList changed;
        colour.findPair(pairs, changed);

        coloring::pairList wantPairs;
        for (auto p : c.pairs)
            wantPairs.emplace_back(records[p.first], records[p.second]);
        coloring::recordList wantChanged;
        for (int i : c.changed)
            wantChanged.push_back(records[i]);
        EXPECT_EQ(pairs, wantPairs);
        EXPECT_EQ(changed, wantChanged);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(records[i]->userFlags.isFlagSet(MOVED), c.keepsChange[i]) << "model " << i;
    }
}

TEST(objPositionColoring, proximityMeasuresThePairsOnlyWhileTheRampIsShown)
{
    twoSpheres s;
    EXPECT_TRUE(s.ramp.needsUpdate.cV());
    s.colour.computeCollision(s.ramp, &s.states);
    EXPECT_EQ(s.first()->minDistance, FLT_MAX) << "hidden ramp: nothing measured";

    s.ramp.shown.setValue(true);
    s.colour.onFrame(s.ramp, &s.states);
    EXPECT_FALSE(s.ramp.needsUpdate.cV());
    EXPECT_NEAR(s.first()->minDistance, 2.0f, 0.3f) << "measured where the models stood when registered";
    s.first()->minDistance = FLT_MAX;
    s.colour.onFrame(s.ramp, &s.states);
    EXPECT_EQ(s.first()->minDistance, FLT_MAX) << "nothing measured again without a change";

    s.moveSecond(3.0f); // 25 apart: a 5 mm gap, at the ramp's edge
    s.moveSecond(-4.0f); // 21 apart: a 1 mm gap
    s.first()->minDistance = FLT_MAX;
    s.colour.onFrame(s.ramp, &s.states);
    EXPECT_FALSE(s.ramp.needsUpdate.cV());
    EXPECT_NEAR(s.first()->minDistance, 1.0f, 0.3f);
    EXPECT_NEAR(s.second()->minDistance, 1.0f, 0.3f);
    EXPECT_FALSE(s.second()->userFlags.isFlagSet(MOVED)) << "re-registered";

    // The facing sides take the ramp's colours; the far sides stay beyond it.
    const std::vector<float>* d = s.ramp.distanceMap.getModelDistPerVert(&s.a);
    ASSERT_NE(d, nullptr);
    float least = FLT_MAX, most = 0.0f;
    for (float v : *d)
        least = std::min(least, v), most = std::max(most, v);
    EXPECT_LT(least, 1.5f);
    EXPECT_GT(most, 5.0f);
    EXPECT_FALSE(s.colour.intersectionThread) << "proximity starts no worker";
}

TEST(objPositionColoring, intersectionRunsOnlyOnRequestOnItsWorker)
{
    twoSpheres s;
    s.ramp.shown.setValue(true);
    s.ramp.distanceMap.rampMin.setValue(-2.5f);
    s.ramp.distanceMap.rampMax.setValue(0.0f);
    s.ramp.distanceMap.distanceMode.setValue(0ul);
    s.moveSecond(-5.0f); // 17 apart: 3 mm deep
    s.colour.computeCollision(s.ramp, &s.states);
    EXPECT_FALSE(s.colour.intersectionThread) << "a move alone starts no test";
    EXPECT_TRUE(s.second()->userFlags.isFlagSet(MOVED));
    EXPECT_TRUE(s.ramp.needsUpdate.cV());

    s.ramp.intersectRequested.setValue(true);
    s.runTest();
    EXPECT_FALSE(s.ramp.intersectRequested.cV()) << "the request is consumed";
    EXPECT_FALSE(s.states.busy.cV());
    EXPECT_FLOAT_EQ(s.states.progress.value.cV(), 100.0f);
    EXPECT_NE(s.colour.finishedOn, std::this_thread::get_id());
    EXPECT_LT(s.first()->intersectionDepth, -0.5f) << "the overlap is reported as a depth";
    EXPECT_LT(s.second()->intersectionDepth, -0.5f) << "the overlap is reported as a depth";
}

TEST(objPositionColoring, aRequestWhileATestRunsIsRefused)
{
    twoSpheres s;
    s.ramp.shown.setValue(true);
    s.ramp.distanceMap.distanceMode.setValue(0ul);
    s.colour.hold = true;
    s.ramp.intersectRequested.setValue(true);
    s.colour.computeCollision(s.ramp, &s.states);
    SYSTEM::thread* running = s.colour.intersectionThread;
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(s.colour.workerRunning());

    s.ramp.intersectRequested.setValue(true);
    s.colour.computeCollision(s.ramp, &s.states);
    EXPECT_EQ(s.colour.intersectionThread, running) << "no second worker";
    EXPECT_FALSE(s.ramp.intersectRequested.cV());

    s.colour.release.set_value();
    s.colour.deleteWorker();
    EXPECT_FALSE(s.states.busy.cV());
    EXPECT_FLOAT_EQ(s.states.progress.value.cV(), 100.0f);
}

// The models stay drawn while the test runs, and the main thread reads "BUSY" under the GUI mutex as
// the tool's rules do: the worker recolours the models under their render mutex and clears "BUSY" under
// the GUI mutex.
TEST(objPositionColoring, theWorkerFinishesUnderTheLocksOfTheDrawingThread)
{
    roveze_test::guiHarness shown; // the models drawn with its renderer go first
    twoSpheres s;
    s.colour.shownIn = &shown.gui();
    s.ramp.shown.setValue(true);
    s.ramp.distanceMap.distanceMode.setValue(0ul);
    s.moveSecond(-5.0f);
    s.ramp.intersectRequested.setValue(true);
    s.colour.computeCollision(s.ramp, &s.states);
    ASSERT_NE(s.colour.intersectionThread, nullptr);
    RENDERING::renderingContext* context = shown.win.getRenderingContext();
    auto busy = [&] {
        bool running = false;
        underGuiMutex(&shown.gui(), [&] { running = s.states.busy.cV(); });
        return running;
    };
    while (busy())
    {
        s.a.render(context);
        s.b.render(context);
    }
    EXPECT_FLOAT_EQ(s.states.progress.value.cV(), 100.0f);
    EXPECT_LT(s.first()->intersectionDepth, -0.5f);
    s.colour.deleteWorker();
}
