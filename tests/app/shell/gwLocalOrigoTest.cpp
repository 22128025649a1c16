#include "app/shell/gwLocalOrigo.h"
#include "app/shell/gwLocalOrigoGuess.h"
#include "app/shell/gwWizardContainerLO.h"

#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gwView.h"
#include "engine/gui/label.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/scrollbar.h"
#include "tests/app/shell/archCaseFixture.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace shell_test;
using RIR::MATH::matrix4;
using RIR::MATH::point3;
using RIR::MESH::EDITING::editMeshNode;
using P3 = point3<float>;
using RIR::PLATFORM::IDNO;
using RIR::PLATFORM::IDYES;
using M4 = matrix4<float>;

namespace
{

const float NEAR = 1e-3f;

P3 direction(P3 v)
{
    v.normalize();
    return v;
}

bool near(const P3& a, const P3& b, float tolerance = NEAR)
{
    return (a - b).norm() <= tolerance;
}

std::vector<P3> positions(const editMeshNode& node)
{
    std::vector<P3> out;
    for (unsigned v = 0; v < node.vn(); ++v)
        out.push_back(node.vPos(v));
    return out;
}

bool allNear(const std::vector<P3>& a, const std::vector<P3>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!near(a[i], b[i]))
            return false;
    return true;
}

std::vector<P3> moved(const std::vector<P3>& points, const M4& m)
{
    std::vector<P3> out;
    for (const P3& p : points)
        out.push_back(p * m);
    return out;
}

// The main window with the two synthetic arches, their local origin not done, in the work state.
struct localOrigoCase : archesCase
{
    localOrigoCase() : archesCase(false) {}
    gwWizardContainerLO& container() { return *window.localOrigoContainer; }
    gwLocalOrigoGuess& guess() { return *container().guessStep; }
    gwLocalOrigo& placement() { return *container().placementStep; }
    bool nextEnabled() { return container().getNext()->enabled.cV(); }
    // A click straight down onto the arch at angle t, then the end of the editor's gesture.
    void clickGuess(float t)
    {
        const P3 top = archTop(t);
        RIR::MATH::ray3<float> ray(P3(top.x, 60.0f, top.z), P3(0.0f, -1.0f, 0.0f));
        guess().pointModifier.onMouseClick(0, 0, ray);
        guess().pointModifier.onManipulationEnd->invoke();
    }
    // A drag of the gizmo by m that ends as the gizmo ends it; the gizmo's matrix at the end.
    M4 drag(const M4& m)
    {
        placement().manipulator.transform(m);
        const M4 end = static_cast<RIR::MESH::EDITING::MANIPULATOR::manipulator&>(placement().manipulator).transform.cV();
        placement().manipulator.onManipulationEnd->invoke();
        return end;
    }
    void screenshot(const std::string& name)
    {
        frames(4);
        const std::vector<std::uint8_t> pixels = window.rgba(window.width(), window.height());
        ASSERT_FALSE(pixels.empty());
        roveze_test::writePngArtefact(name, window.width(), window.height(), pixels);
    }
};

} // namespace

// The frame maps the midpoint of the first and the last point to the origin and their direction to
// +x; the points in reverse order flip x.
TEST(localOrigoGuessFrame, theMidpointGoesToTheOriginAndTheFirstToLastDirectionToX)
{
    struct frameCase
    {
        float t0, t1, t2;
        float xSign;
    };
    const frameCase cases[] = {{0.1f, 0.5f, 0.9f, 1.0f}, {0.9f, 0.5f, 0.1f, -1.0f}, {0.2f, 0.45f, 0.8f, 1.0f}};
    const P3 forward = direction(archTop(0.9f) - archTop(0.1f));
    for (const frameCase& c : cases)
    {
        SCOPED_TRACE(c.t0);
        const P3 p0 = archTop(c.t0), p1 = archTop(c.t1), p2 = archTop(c.t2);
        const M4 frame = localOrigoGuessFrame(p0, p1, p2);
        EXPECT_TRUE(near((p0 + p2) * 0.5f * frame, P3(0, 0, 0)));
        const P3 x = direction((p2 - p0) * frame - P3(0, 0, 0) * frame);
        EXPECT_TRUE(near(x, P3(1, 0, 0)));
        // The arch's own forward direction lands on x or on -x.
        const P3 mapped = direction(forward * frame - P3(0, 0, 0) * frame);
        EXPECT_NEAR(mapped.x, c.xSign, NEAR);
    }
}

// The guess starts on the lower arch; the third point enables Next, a fourth adds nothing, Undo of
// one point disables Next again; Clear pushes one empty snapshot that Undo takes back; switching
// the arch drops the points and the history.
TEST(gwLocalOrigoGuess, pointsUndoClearAndTheArchSwitch)
{
    localOrigoCase p;
    ASSERT_TRUE(p.opened);
    choose(p.window.gButtongroupLocalOrigo, 0);
    p.frames(2);
    ASSERT_EQ(p.state(), 4ul);
    EXPECT_TRUE(p.container().visible.cV());
    EXPECT_EQ(p.sheet().showModelMode.cV(), 1ul);
    ASSERT_EQ(p.guess().loLine.meshes.size(), 1u);
    EXPECT_EQ(p.guess().loLine.meshes[0], p.arch(1));
    EXPECT_EQ(p.guess().undoStack.getUndoSize(), 1u);
    EXPECT_FALSE(p.guess().buttonUndo->enabled.cV());
    EXPECT_EQ(p.window.toolboxHelp->picSample->texture.getResourceId(),
              "RES_ORTHO_LOCAL_ORIGO_GUESS_LOWER_SAMPLE");
    // Next hears of the points through the guess line's current point.
    RIR::SYSTEM::engine<bool>& next = *p.container().nextRule;
    ASSERT_TRUE(next.isValid(gwWizardContainerLO::GUESS_POINTS_INPUT));
    EXPECT_EQ(next.getEntry(gwWizardContainerLO::GUESS_POINTS_INPUT), &p.guess().loLine.currentControlPoint);

    const float ts[] = {0.1f, 0.5f, 0.9f, 0.7f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(p.nextEnabled(), i == 3) << i;
        p.clickGuess(ts[i]);
    }
    EXPECT_EQ(p.guess().loLine.controlPoints.size(), 3u);
    EXPECT_EQ(p.guess().undoStack.getUndoSize(), 4u);
    EXPECT_TRUE(p.nextEnabled());
    EXPECT_TRUE(p.guess().buttonUndo->enabled.cV());

    click(p.guess().buttonUndo);
    EXPECT_EQ(p.guess().loLine.controlPoints.size(), 2u);
    EXPECT_FALSE(p.nextEnabled());
    click(p.guess().buttonRedo);
    EXPECT_EQ(p.guess().loLine.controlPoints.size(), 3u);
    EXPECT_TRUE(p.nextEnabled());

    click(p.guess().buttonClear);
    EXPECT_EQ(p.guess().loLine.controlPoints.size(), 0u);
    EXPECT_EQ(p.guess().undoStack.getUndoSize(), 5u);
    click(p.guess().buttonUndo);
    EXPECT_EQ(p.guess().loLine.controlPoints.size(), 3u);

    for (const int entry : {0, 1})
    {
        SCOPED_TRACE(entry);
        p.clickGuess(0.3f);
        choose(p.guess().archGroup, entry);
        EXPECT_EQ(p.sheet().showModelMode.cV(), static_cast<unsigned long>(entry));
        EXPECT_TRUE(p.guess().loLine.controlPoints.empty());
        ASSERT_EQ(p.guess().loLine.meshes.size(), 1u);
        EXPECT_EQ(p.guess().loLine.meshes[0], p.arch(unsigned(entry)));
        EXPECT_EQ(p.guess().undoStack.getUndoSize(), 1u);
        EXPECT_EQ(p.guess().undoStack.getRedoSize(), 0u);
        EXPECT_EQ(p.window.toolboxHelp->picSample->texture.getResourceId(),
                  entry == 0 ? "RES_ORTHO_LOCAL_ORIGO_GUESS_UPPER_SAMPLE"
                             : "RES_ORTHO_LOCAL_ORIGO_GUESS_LOWER_SAMPLE");
    }
}

// Next hands the frame of the three points to the placement, which shows both arches in it.
TEST(gwLocalOrigoGuess, nextPutsBothArchesIntoTheFrameOfThePoints)
{
    localOrigoCase p;
    ASSERT_TRUE(p.opened);
    const std::vector<P3> upper = positions(*p.arch(0)), lower = positions(*p.arch(1));
    choose(p.window.gButtongroupLocalOrigo, 0);
    p.frames(2);
    for (const float t : {0.1f, 0.5f, 0.9f})
        p.clickGuess(t);
    std::vector<P3> points;
    for (const auto& cp : p.guess().loLine.controlPoints)
        points.push_back(cp.position);
    ASSERT_EQ(points.size(), 3u);
    click(p.container().getNext());
    p.frames(2);
    ASSERT_EQ(p.state(), 5ul);
    EXPECT_EQ(p.sheet().showModelMode.cV(), 2ul);
    const M4 frame = localOrigoGuessFrame(points[0], points[1], points[2]);
    EXPECT_TRUE(allNear(positions(*p.arch(0)), moved(upper, frame)));
    EXPECT_TRUE(allNear(positions(*p.arch(1)), moved(lower, frame)));
    // Prev exists only on a placement reached from the guess, and goes back to it.
    EXPECT_TRUE(p.container().getPrev()->enabled.cV());
    click(p.container().getPrev());
    p.frames(2);
    EXPECT_EQ(p.state(), 4ul);
    EXPECT_EQ(p.sheet().showModelMode.cV(), 1ul);
}

// The manual entry moves nothing. A drag moves the arches by its inverse; Reset, Undo and Redo give
// guessed, dragged, guessed, also after two drags that do not commute; a drag ending at identity
// records nothing.
TEST(gwLocalOrigo, dragsResetUndoAndRedo)
{
    localOrigoCase p;
    ASSERT_TRUE(p.opened);
    const std::vector<P3> guessed = positions(*p.arch(1));
    choose(p.window.gButtongroupLocalOrigo, 1);
    p.frames(2);
    ASSERT_EQ(p.state(), 5ul);
    EXPECT_TRUE(allNear(positions(*p.arch(1)), guessed));
    EXPECT_EQ(p.placement().undoStack.getUndoSize(), 1u);
    EXPECT_FALSE(p.container().getPrev()->enabled.cV());
    EXPECT_FALSE(p.placement().buttonUndo->enabled.cV());

    p.drag(M4::IDENTITY());
    EXPECT_EQ(p.placement().undoStack.getUndoSize(), 1u);
    EXPECT_TRUE(allNear(positions(*p.arch(1)), guessed));

    M4 turn;
    turn.setRotateDeg(30.0f, 0.0f, 1.0f, 0.0f);
    // While the gizmo moves, the six views show both arches under its matrix.
    p.placement().manipulator.transform(turn);
    for (std::size_t m = 0; m < 2; ++m)
    {
        const M4 shown = p.placement().sixView->getModelData(m, 0)->getTra();
        EXPECT_TRUE(near(archTop(0.3f) * shown, archTop(0.3f) * turn)) << m;
    }
    p.placement().manipulator.reset();
    p.placement().fitManipulatorToArches();
    const M4 first = p.drag(turn);
    const M4 second = p.drag(translation(4.0f, 0.0f, 1.0f));
    const std::vector<P3> dragged = moved(moved(guessed, first.getInverse()), second.getInverse());
    EXPECT_TRUE(allNear(positions(*p.arch(1)), dragged));
    EXPECT_EQ(p.placement().undoStack.getUndoSize(), 3u);
    EXPECT_TRUE(p.placement().buttonUndo->enabled.cV());

    const std::vector<P3>* expected[] = {&guessed, &dragged, &guessed};
    click(p.placement().buttonReset);
    EXPECT_TRUE(allNear(positions(*p.arch(1)), *expected[0]));
    EXPECT_EQ(p.placement().undoStack.getUndoSize(), 4u);
    click(p.placement().buttonUndo);
    EXPECT_TRUE(allNear(positions(*p.arch(1)), *expected[1]));
    EXPECT_TRUE(p.placement().buttonRedo->enabled.cV());
    click(p.placement().buttonRedo);
    EXPECT_TRUE(allNear(positions(*p.arch(1)), *expected[2]));
    // The six views show the moved arches.
    ASSERT_EQ(p.placement().sixView->getModelsCount(0), 2u);
    EXPECT_TRUE(allNear(positions(*p.placement().sixView->getModel(1, 0)), guessed));
}

// The overlay draws 255 as 254 while the other arch is translucent.
TEST(gwLocalOrigo, theSlidersGiveTheOverlaysAlphas)
{
    localOrigoCase p;
    ASSERT_TRUE(p.opened);
    choose(p.window.gButtongroupLocalOrigo, 1);
    p.frames(2);
    struct alphaCase
    {
        float upper, lower;
        int upperAlpha, lowerAlpha;
    };
    const alphaCase cases[] = {{255, 255, 255, 255}, {255, 100, 254, 100}, {0, 255, 0, 254}};
    for (const alphaCase& c : cases)
    {
        SCOPED_TRACE(c.lower);
        p.placement().sliderUpper->value.setValue(c.upper);
        p.placement().sliderLower->value.setValue(c.lower);
        p.frames(1);
        EXPECT_EQ(int(p.arch(0)->material.frontDiffuse.cV().a), c.upperAlpha);
        EXPECT_EQ(int(p.arch(1)->material.frontDiffuse.cV().a), c.lowerAlpha);
    }
}

// Cancel asks first; on Yes the arches are exactly those show found, from before the starting frame.
TEST(gwLocalOrigo, cancelAfterDragsRestoresTheArchesExactly)
{
    localOrigoCase p;
    ASSERT_TRUE(p.opened);
    const std::vector<P3> before = positions(*p.arch(0));
    p.placement().guessMatrix = translation(1.0f, 2.0f, 3.0f);
    p.enter(5);
    p.frames(2);
    ASSERT_FALSE(allNear(positions(*p.arch(0)), before));
    p.drag(translation(0.0f, 3.0f, 0.0f));
    p.drag(translation(2.0f, 0.0f, 0.0f));
    for (const int answer : {IDNO, IDYES})
    {
        RIR::PLATFORM::queueMessageBoxAnswers({answer});
        click(p.container().getCancel());
        RIR::PLATFORM::clearMessageBoxAnswers();
        EXPECT_EQ(boxTexts(), std::vector<std::string>{p.text(8) + "\n" + p.text(494) + "\n" + p.text(479)});
        EXPECT_EQ(p.state(), answer == IDYES ? 0ul : 5ul);
    }
    EXPECT_EQ(positions(*p.arch(0)), before);

    // The guess step's cancel leaves the arches as they are.
    choose(p.window.gButtongroupLocalOrigo, 0);
    p.frames(2);
    p.clickGuess(0.2f);
    RIR::PLATFORM::queueMessageBoxAnswers({IDYES});
    click(p.container().getCancel());
    RIR::PLATFORM::clearMessageBoxAnswers();
    EXPECT_EQ(p.state(), 0ul);
    EXPECT_EQ(positions(*p.arch(0)), before);
}

// Next raises the local origin done flag also when the save question is declined.
TEST(gwLocalOrigo, decliningTheSaveStillMarksTheLocalOriginDone)
{
    localOrigoCase p;
    ASSERT_TRUE(p.opened);
    choose(p.window.gButtongroupLocalOrigo, 1);
    p.frames(2);
    ASSERT_FALSE(p.set()->isLocalOrigoDone());
    RIR::PLATFORM::queueMessageBoxAnswers({IDNO});
    click(p.container().getNext());
    RIR::PLATFORM::clearMessageBoxAnswers();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{p.text(458)});
    EXPECT_TRUE(p.set()->isLocalOrigoDone());
    EXPECT_EQ(p.state(), 0ul);
}

// The gizmo's axis captions are widgets of the desktop: they show with the placement and hide when the
// step closes, by Next as by Cancel, so that none covers the views of the steps after it.
TEST(gwLocalOrigo, theAxisCaptionsHideWhenTheStepCloses)
{
    for (const bool cancel : {false, true})
    {
        SCOPED_TRACE(cancel);
        localOrigoCase p;
        ASSERT_TRUE(p.opened);
        const auto captionsShown = [&]()
        {
            int n = 0;
            for (const RIR::MESH::EDITING::MANIPULATOR::axisLabel& l : p.placement().manipulator.labels)
                n += l.labelWidget->visible.cV() ? 1 : 0;
            return n;
        };
        choose(p.window.gButtongroupLocalOrigo, 1);
        p.frames(2);
        ASSERT_EQ(p.state(), 5ul);
        ASSERT_EQ(p.placement().manipulator.labels.size(), 6u);
        EXPECT_EQ(captionsShown(), 3);
        RIR::PLATFORM::queueMessageBoxAnswers({cancel ? int(IDYES) : int(IDNO)});
        click(cancel ? p.container().getCancel() : p.container().getNext());
        RIR::PLATFORM::clearMessageBoxAnswers();
        p.frames(2);
        EXPECT_EQ(p.state(), 0ul);
        EXPECT_EQ(captionsShown(), 0);
    }
}

// The guess step with its three points and the placement with its gizmo and six views, as pictures.
TEST(gwLocalOrigoFrame, theGuessAndThePlacementAreDrawn)
{
    localOrigoCase p;
    ASSERT_TRUE(p.opened);
    choose(p.window.gButtongroupLocalOrigo, 0);
    p.frames(2);
    for (const float t : {0.1f, 0.5f, 0.9f})
        p.clickGuess(t);
    p.screenshot("localOrigoGuess");
    click(p.container().getNext());
    p.frames(2);
    ASSERT_EQ(p.state(), 5ul);
    EXPECT_TRUE(p.placement().sixView->visible.cV());
    p.screenshot("localOrigoPlacement");
}
