#include "app/shell/gwWizardContainerArticulator.h"

#include "common/tools/gwObjPosition.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "engine/gui/scrollbar.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/thread.h"
#include "engine/system/updateContext.h"
#include "platform/kernelObjects.h"
#include "platform/messageBox.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/common/tools/archMesh.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <vector>

using namespace shell_test;
using RIR::MATH::point3;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MANIPULATOR::globalManipulatorState;
using RIR::PLATFORM::IDNO;
using RIR::PLATFORM::IDYES;
using M4 = RIR::MATH::matrix4<float>;
using P3 = point3<float>;

namespace
{

enum BOX
{
    TURN_X,
    TURN_Y,
    TURN_Z,
    MOVE_X,
    MOVE_Y,
    MOVE_Z,
};

std::vector<P3> positions(const editMeshNode& node)
{
    std::vector<P3> out;
    for (unsigned v = 0; v < node.vn(); ++v)
        out.push_back(node.vPos(v));
    return out;
}

// The main window with its two-arch case (local origin done) in the articulator's state; with lifelike
// arches, two half rings of radius 25, the upper one 12 above the lower one.
struct articulatorCase : openCase
{
    explicit articulatorCase(bool lifelike = false) : openCase(true)
    {
        for (unsigned arch = 0; lifelike && arch < 2; ++arch)
        {
            editMeshNode* mesh = set()->getMesh(arch, true);
            mesh->clear();
            roveze_test::makeArch(*mesh, 48, 12);
            if (arch == 0)
                mesh->transform(translation(0.0f, 12.0f, 0.0f));
        }
        click(window.gItemArticulator);
        frames(2);
        RIR::PLATFORM::takeRecordedMessageBoxes();
    }
    gwWizardContainerArticulator& tool() { return *window.articulatorContainer; }
    gwArchToolbox& arches() { return tool().archToolbox; }
    objPositionData* record(unsigned index) { return tool().positionRecord(index, 0); }
    modelSet* set() { return sheet().getCurrentModelSet(); }
    bool enabled(RIR::GUI::widget* w) { return w && w->enabled.cV(); }
    void chooseArch(int item)
    {
        arches().archCombobox->setItemSelect(item, true);
    }
    void type(int box, float value) { arches().valueBox(box).setValue(value, true); }
    // One frame of the tool's drawing after a frame time of ms.
    void drawAfter(unsigned ms)
    {
        window.getUpdateContext()->frameElapsedTime.setValue(ms);
        tool().draw();
    }
};

globalManipulatorState turnedAboutY(globalManipulatorState s, float degrees)
{
    s.rotateAboutYLocalAxis(degrees, true);
    return s;
}

} // namespace

TEST(gwWizardContainerArticulator, afterShowOneRecordThePlayNextAndUndoOffAndTheLowerArchAloneOnTheGizmo)
{
    articulatorCase c;
    ASSERT_TRUE(c.opened);
    ASSERT_EQ(c.state(), gwWizardContainerArticulator::TOOL_STATE);
    gwWizardContainerArticulator& t = c.tool();
    ASSERT_EQ(t.getModelsCount(0), 2u);
    for (unsigned i = 0; i < 2; ++i)
    {
        EXPECT_NE(t.getModel(i, 0), c.set()->getMesh(i, true)) << "the step works on copies";
        EXPECT_EQ(t.getModel(i, 0)->vn(), c.set()->getMesh(i, true)->vn());
        EXPECT_TRUE(c.record(i)->userFlags.isFlagSet(objPositionData::FIRST_OF_PAIR));
        EXPECT_TRUE(c.record(i)->userFlags.isFlagSet(objPositionData::SECOND_OF_PAIR));
    }
    EXPECT_EQ(t.getUndoStack().getUndoSize(), 1u);
    EXPECT_FALSE(c.enabled(t.playItem));
    EXPECT_FALSE(c.enabled(t.getNext()));
    EXPECT_FALSE(c.enabled(t.getUndoItem()));
    EXPECT_EQ(t.getManipulator().getConnections(), (std::set<objManipulatorPositionData*>{c.record(1)}));
    EXPECT_TRUE(t.getManipulator().visible.cV());
    EXPECT_EQ(c.arches().selectedArch(), gwArchToolbox::ITEM_DOWN);
    EXPECT_EQ(t.upperSlider->value.cV(), 255.0f);
    EXPECT_FLOAT_EQ(t.getManipulator().circleRadiusFactor.cV(), 56.0f) << "the gizmo drawn round whole arches";
    EXPECT_FLOAT_EQ(t.getManipulator().circleThicknessFactor.cV(), 0.8f);
    const float arrows[4] = {12.0f, 6.0f, 12.0f, 1.6f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(t.getManipulator().translationArrowSizeFactors[i].cV(), arrows[i]) << i;
    ASSERT_TRUE(t.getStep()->drawDelegate) << "the arches are drawn with their opacities";
    for (gwObjPosition* child : t.getStep()->childViews)
        EXPECT_EQ(child->drawDelegate, t.getStep()->drawDelegate) << "in every view";
    RIR::CAM::trackballNode* camera = t.getStep()->trackball;
    ASSERT_NE(camera, nullptr);
    t.getManipulator().highlighted.setValue(true);
    EXPECT_FALSE(camera->enabled.cV()) << "over a handle a drag moves the gizmo";
    t.getManipulator().highlighted.setValue(false);
    EXPECT_TRUE(camera->enabled.cV());

    c.type(MOVE_Z, 2.0f);
    EXPECT_EQ(t.getUndoStack().getUndoSize(), 2u);
    EXPECT_TRUE(c.enabled(t.playItem));
    EXPECT_TRUE(c.enabled(t.getNext()));
    EXPECT_TRUE(c.enabled(t.getUndoItem()));
    c.states().setBusy(true);
    EXPECT_FALSE(c.enabled(t.playItem));
    EXPECT_FALSE(c.enabled(t.getNext()));
    c.states().setBusy(false);
}

TEST(gwWizardContainerArticulator, theToolboxIsEnabledOnlyInItsStateWhileIdleTheValuesOnlyWithAnArch)
{
    articulatorCase c;
    ASSERT_TRUE(c.opened);
    struct row
    {
        unsigned long state;
        bool busy;
        int arch;
        bool combo, values;
    };
    const row rows[] = {
        {40, false, gwArchToolbox::ITEM_NULL, true, false}, {40, false, gwArchToolbox::ITEM_UPPER, true, true},
        {40, false, gwArchToolbox::ITEM_DOWN, true, true},  {40, true, gwArchToolbox::ITEM_DOWN, false, false},
        {0, false, gwArchToolbox::ITEM_DOWN, false, false},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.state << " busy " << r.busy << " arch " << r.arch);
        c.arches().archCombobox->setItemSelect(r.arch, false);
        c.states().currentState.setValue(r.state);
        c.states().setBusy(r.busy);
        EXPECT_EQ(c.enabled(c.arches().archCombobox), r.combo);
        EXPECT_EQ(c.enabled(c.arches().buttonReset), r.values);
        for (int box = 0; box < gwArchToolbox::VALUE_BOXES; ++box)
            EXPECT_EQ(c.arches().valueBox(box).enabled.cV(), r.values) << box;
        c.states().setBusy(false);
    }
}

TEST(gwWizardContainerArticulator, typedValuesMoveTheChosenArchByTheirDifferenceInItsOwnAxes)
{
    articulatorCase c;
    ASSERT_TRUE(c.opened);
    gwWizardContainerArticulator& t = c.tool();
    const globalManipulatorState start = c.record(1)->placement;
    const globalManipulatorState upperStart = c.record(0)->placement;
    c.type(TURN_Y, 5.0f);
    c.type(TURN_Y, 10.0f);
    const globalManipulatorState expected = turnedAboutY(turnedAboutY(start, 5.0f), 5.0f);
    const M4 got = c.record(1)->getTra(), want = expected.getCurrentMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i / 4][i % 4], want[i / 4][i % 4], 1e-4f) << i;
    EXPECT_NEAR(c.arches().valueBox(TURN_Y).getValue(), 10.0f, 1e-3f) << "the box shows the arch's movement";
    const std::size_t records = t.getUndoStack().getUndoSize();
    c.type(TURN_Y, 10.0f);
    EXPECT_EQ(t.getUndoStack().getUndoSize(), records) << "the same value again moves nothing";
    EXPECT_EQ(c.record(0)->placement, upperStart) << "only the chosen arch moves";

    // Without exactly one arch on the gizmo a typed value does nothing.
    t.getManipulator().disconnectFromAll();
    const globalManipulatorState before = c.record(1)->placement;
    c.type(MOVE_X, 3.0f);
    EXPECT_EQ(c.record(1)->placement, before);
    EXPECT_EQ(t.getUndoStack().getUndoSize(), records);
}

TEST(gwWizardContainerArticulator, aTypedTurnTurnsTheArchAboutTheCentreOfItsOwnFrame)
{
    articulatorCase c;
    ASSERT_TRUE(c.opened);
    objPositionData* lower = c.record(1);
    lower->localOrigoState.rigidTranslate(P3(10.0f, 0.0f, 0.0f));
    const P3 centre = lower->localOrigoState.getCenter();
    const P3 aside = centre + P3(1.0f, 0.0f, 0.0f);
    c.type(TURN_Y, 30.0f);
    EXPECT_LT((centre * lower->getTra() - centre).norm(), 1e-4f) << "the frame's centre stays";
    EXPECT_GT((aside * lower->getTra() - aside).norm(), 0.1f) << "the rest turns";
}

TEST(gwWizardContainerArticulator, anExactlyZeroComponentOfTheMovementShowsZero)
{
    articulatorCase c;
    ASSERT_TRUE(c.opened);
    c.record(1)->placement.translateWrtXLocalAxis(3.0f);
    c.tool().workDoneDelegate();
    EXPECT_NEAR(c.arches().valueBox(MOVE_X).getValue(), 3.0f, 1e-4f);
    for (int box : {TURN_X, TURN_Y, TURN_Z, MOVE_Y, MOVE_Z})
        EXPECT_EQ(c.arches().valueBox(box).getValue(), 0.0f) << box;
}

TEST(gwWizardContainerArticulator, choosingAnArchConnectsItAloneAndNoArchLeavesTheGizmoEmpty)
{
    articulatorCase c;
    ASSERT_TRUE(c.opened);
    gwWizardContainerArticulator& t = c.tool();
    c.chooseArch(gwArchToolbox::ITEM_UPPER);
    EXPECT_EQ(t.getManipulator().getConnections(), (std::set<objManipulatorPositionData*>{c.record(0)}));
    c.chooseArch(gwArchToolbox::ITEM_NULL);
    EXPECT_EQ(t.getManipulator().getConnectionsCount(), 0u);
    t.connectToManipulator(1, 0, false);
    EXPECT_EQ(c.arches().selectedArch(), gwArchToolbox::ITEM_DOWN) << "the combo follows the selection";
}

TEST(gwWizardContainerArticulator, resetPutsTheChosenArchBackAndWithoutAnArchAnswers432)
{
    articulatorCase c;
    ASSERT_TRUE(c.opened);
    const globalManipulatorState start = c.record(1)->placement;
    c.type(MOVE_Y, 4.0f);
    ASSERT_NE(c.record(1)->placement, start);
    click(c.arches().buttonReset);
    EXPECT_EQ(c.record(1)->placement, start);
    EXPECT_TRUE(boxTexts().empty());

    c.type(MOVE_Y, 2.0f);
    const globalManipulatorState moved = c.record(1)->placement;
    c.chooseArch(gwArchToolbox::ITEM_NULL);
    RIR::PLATFORM::queueMessageBoxAnswers({RIR::PLATFORM::IDOK});
    c.arches().onReset(nullptr);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{c.text(432)});
    EXPECT_EQ(c.record(1)->placement, moved);
}

TEST(gwWizardContainerArticulator, anIntersectionTestLowersOnlySlidersAbove210)
{
    articulatorCase c;
    ASSERT_TRUE(c.opened);
    gwWizardContainerArticulator& t = c.tool();
    gToolboxColorRamp* ramp = c.window.toolboxColorRamp;
    ASSERT_NE(ramp, nullptr);
    t.upperSlider->value.setValue(255.0f);
    t.lowerSlider->value.setValue(180.0f);
    ramp->shown.setValue(true);
    ramp->distanceMap.distanceMode.setValue(0);
    ramp->intersectRequested.setValue(true);
    t.draw();
    RIR::SYSTEM::thread* worker = t.getIntersectionThread();
    ASSERT_NE(worker, nullptr) << "the test runs on a worker";
    RIR::PLATFORM::waitForSingleObject(worker->getHandleThread(), RIR::PLATFORM::INFINITE);
    EXPECT_EQ(t.upperSlider->value.cV(), 210.0f);
    EXPECT_EQ(t.lowerSlider->value.cV(), 180.0f);
    EXPECT_FALSE(c.states().busy.cV());
    ramp->shown.setValue(false);
}

TEST(gwWizardContainerArticulator, nextYesMovesTheCaseArchesByTheShownPlacementsAndNoChangesNothing)
{
    for (int answer : {IDNO, IDYES})
    {
        SCOPED_TRACE(answer);
        articulatorCase c;
        ASSERT_TRUE(c.opened);
        const std::vector<P3> upper = positions(*c.set()->getMesh(0, true));
        const std::vector<P3> lower = positions(*c.set()->getMesh(1, true));
        c.type(TURN_Z, 3.0f);
        c.type(MOVE_X, 1.5f);
        const M4 lowerMove = c.record(1)->getTra();
        RIR::PLATFORM::queueMessageBoxAnswers({answer});
        click(c.tool().getNext());
        EXPECT_EQ(boxTexts(), std::vector<std::string>{c.text(458)});
        if (answer == IDNO)
        {
            EXPECT_EQ(c.state(), gwWizardContainerArticulator::TOOL_STATE);
            EXPECT_EQ(positions(*c.set()->getMesh(1, true)), lower);
            EXPECT_EQ(c.tool().getModelsCount(0), 2u) << "the step stays as it was";
            continue;
        }
        EXPECT_EQ(c.state(), 0u);
        EXPECT_EQ(positions(*c.set()->getMesh(0, true)), upper) << "the upper arch did not move";
        const std::vector<P3> moved = positions(*c.set()->getMesh(1, true));
        ASSERT_EQ(moved.size(), lower.size());
        for (std::size_t v = 0; v < lower.size(); ++v)
            EXPECT_LT((moved[v] - lower[v] * lowerMove).norm(), 1e-4f) << v;
    }
}

TEST(gwWizardContainerArticulator, playEndsExactlyAtTheTargetsWhateverTheFrameTimes)
{
    const std::vector<std::vector<unsigned>> runs = {{9000}, {3000, 3000, 3000}, {7999, 1}, {100, 4000, 3900}};
    for (const std::vector<unsigned>& frameTimes : runs)
    {
        SCOPED_TRACE(frameTimes.size());
        articulatorCase c;
        ASSERT_TRUE(c.opened);
        gwWizardContainerArticulator& t = c.tool();
        c.type(TURN_X, 20.0f);
        c.type(MOVE_Y, 5.0f);
        const globalManipulatorState target = c.record(1)->placement;
        const globalManipulatorState upper = c.record(0)->placement;
        click(t.playItem);
        for (std::size_t f = 0; f < frameTimes.size(); ++f)
        {
            c.drawAfter(frameTimes[f]);
            if (f + 1 < frameTimes.size())
            {
                EXPECT_TRUE(c.states().busy.cV()) << "busy while it plays";
                EXPECT_NE(c.record(1)->placement, target);
                EXPECT_FALSE(c.enabled(c.arches().archCombobox));
            }
        }
        EXPECT_EQ(c.record(1)->placement, target);
        EXPECT_EQ(c.record(0)->placement, upper);
        EXPECT_FALSE(c.states().busy.cV());
        EXPECT_EQ(t.animationTime, gwWizardContainerArticulator::PLAY_MS);
        const globalManipulatorState still = c.record(1)->placement;
        c.drawAfter(1000);
        EXPECT_EQ(c.record(1)->placement, still) << "a finished play moves nothing";
    }
}

TEST(gwWizardContainerArticulator, screenshotWithTheUpperArchTranslucent)
{
    articulatorCase c(true);
    ASSERT_TRUE(c.opened);
    c.type(MOVE_Z, 1.0f);
    c.tool().upperSlider->value.setValue(110.0f);
    c.frames(4);
    const std::vector<std::uint8_t> pixels = c.window.rgba(c.window.width(), c.window.height());
    ASSERT_FALSE(pixels.empty());
    roveze_test::writePngArtefact("articulator", c.window.width(), c.window.height(), pixels);
}
