#include "tests/app/bases/virtualBaseStepsFixture.h"

#include "engine/gui/item.h"
#include "engine/gui/picturebox.h"
#include "engine/renderer/trackball.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/inputContext.h"
#include "engine/system/inputEvent.h"
#include "tests/app/bases/liveFaces.h"
#include "engine/math/matrix4.h"

#include <gtest/gtest.h>

namespace
{

using namespace vb_test;

const unsigned TRIM_FAILED_TEXT = 1220;
const unsigned UPPER_CROSSES_TEXT = 1270, LOWER_CROSSES_TEXT = 1271;

// Both outlines and undo stacks as they stand, and what a refused Next leaves of them.
struct outlinesAsDrawn
{
    explicit outlinesAsDrawn(virtualBaseCase& c)
        : upper(c.data().outline[0]), lower(c.data().outline[1]), undoUpper(c.sub(0)->undoStack.getUndoSize()),
          undoLower(c.sub(1)->undoStack.getUndoSize())
    {
    }
    // State 21 with the outlines still marked changed, no trimmed arch, the outlines and undo stacks as they
    // were, and Next enabled for another try.
    void expectRefused(virtualBaseCase& c) const
    {
        EXPECT_EQ(c.state(), 21u);
        EXPECT_TRUE(c.outlineStep()->outlinesChanged);
        for (unsigned arch = 0; arch < 2; ++arch)
            EXPECT_EQ(c.data().trimmedArch[arch].getEditMesh().fn(), 0u) << arch;
        EXPECT_EQ(c.data().outline[0], upper);
        EXPECT_EQ(c.data().outline[1], lower);
        EXPECT_EQ(c.sub(0)->undoStack.getUndoSize(), undoUpper);
        EXPECT_EQ(c.sub(1)->undoStack.getUndoSize(), undoLower);
        EXPECT_TRUE(c.vb()->getNext()->enabled.cV()) << "the user may correct the outline and try again";
    }
    const polylineDescriptor upper, lower;
    const unsigned undoUpper, undoLower;
};

// The seed of a trim: the first face in face order with the extreme y of its corner sum.
TEST(gwDefinePolylineSeeds, firstFaceOfTheLowestOrHighestCornerSum)
{
    roveze_test::bumpyArch grid(20, 20, 0.1f, {});
    // Row 0 holds the lowest faces: every even face of it has the corner sum 0 + 0 + 0.1; face 0 comes
    // first. Row 19's odd faces have two corners at the top: face 2 * 19 * 20 + 1 comes first.
    const std::uint32_t firstTop = 2 * 19 * 20 + 1;
    struct row
    {
        const char* name;
        float shiftY;
        bool lowest;
        std::uint32_t seed;
    } rows[] = {{"lower arch", 0.0f, true, 0},
                {"upper arch", 0.0f, false, firstTop},
                {"upper arch wholly below the origin", -50.0f, false, firstTop},
                {"lower arch wholly above the origin", 50.0f, true, 0}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        editMeshNode arch;
        arch.clone(&grid.node);
        RIR::MATH::matrix4<float> shift;
        shift.setTranslate(0, r.shiftY, 0);
        arch.transform(shift);
        EXPECT_EQ(gwDefinePolylineMain::seedFace(arch, r.lowest), r.seed);
    }
    editMeshNode empty;
    EXPECT_EQ(gwDefinePolylineMain::seedFace(empty, true), 0xFFFFFFFFu) << "no face, no seed";
}

TEST(gwDefinePolylineTrim, nextTrimsBothArchesAndGoesOnToTheBase)
{
    virtualBaseCase c;
    ASSERT_TRUE(c.opened);
    c.start();
    ASSERT_TRUE(c.trimBoth());
    EXPECT_EQ(c.state(), 23u);
    EXPECT_FALSE(c.outlineStep()->outlinesChanged);
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        SCOPED_TRACE(arch);
        const RIR::MESH::editMesh& kept = c.data().trimmedArch[arch].getEditMesh();
        // The pentagon encloses about a quarter of the sheet; the rest went.
        const unsigned all = c.grid.node.getEditMesh().fn();
        EXPECT_GT(roveze_test::liveFaces(kept), all / 8);
        EXPECT_LT(roveze_test::liveFaces(kept), all / 2);
        EXPECT_GE(c.data().outlineVertices[arch].size(), 8u);
        EXPECT_EQ(c.archMesh(arch)->getEditMesh().fn(), all) << "the case's arch stays whole";
    }
    EXPECT_TRUE(shell_test::boxTexts().empty());
}

TEST(gwDefinePolylineTrim, anOutlineOnTwoPiecesFailsAndKeepsTheOutlines)
{
    virtualBaseCase c;
    ASSERT_TRUE(c.opened);
    const float SHIFT = 100.0f;
    addShiftedPiece(c.archMesh(1)->getEditMesh(), SHIFT);
    c.start();
    c.draw(0, virtualBaseCase::pentagon());
    c.draw(1, virtualBaseCase::pentagon());
    // The third point of the lower outline moves onto the second piece.
    polylineDescriptor& lower = c.data().outline[1];
    lower.controlPoints[2].position.x += SHIFT;
    lower.controlPoints[2].face += c.grid.node.getEditMesh().fn();
    c.sub(1)->recordPolyline();
    const outlinesAsDrawn drawn(c);
    c.frames(1);
    shell_test::click(c.vb()->getNext());
    ASSERT_TRUE(c.until([&] { return c.idle(); }));
    c.frames(2);
    EXPECT_EQ(shell_test::boxTexts(), std::vector<std::string>{c.text(TRIM_FAILED_TEXT)});
    EXPECT_FALSE(c.text(TRIM_FAILED_TEXT).empty());
    drawn.expectRefused(c);
}

TEST(gwDefinePolylineTrim, anOutlineThatCrossesItselfIsRefusedByItsArchAndNothingIsTrimmed)
{
    virtualBaseCase c;
    ASSERT_TRUE(c.opened);
    c.start();
    // The pentagon with its second and third points swapped: its first and third sides cross.
    std::vector<std::vector<float>> crossed = virtualBaseCase::pentagon();
    std::swap(crossed[1], crossed[2]);
    const std::string upper = c.text(UPPER_CROSSES_TEXT), lower = c.text(LOWER_CROSSES_TEXT);
    ASSERT_FALSE(upper.empty());
    ASSERT_FALSE(lower.empty());
    ASSERT_NE(upper, lower);
    struct row
    {
        const char* name;
        bool upperCrosses, lowerCrosses;
        std::string message;
    };
    const row rows[] = {{"the upper outline", true, false, upper},
                        {"the lower outline", false, true, lower},
                        {"both outlines", true, true, upper + "\n" + lower}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        c.draw(0, r.upperCrosses ? crossed : virtualBaseCase::pentagon());
        c.draw(1, r.lowerCrosses ? crossed : virtualBaseCase::pentagon());
        const outlinesAsDrawn drawn(c);
        c.frames(1);
        ASSERT_TRUE(c.vb()->getNext()->enabled.cV());
        shell_test::click(c.vb()->getNext());
        EXPECT_EQ(c.outlineStep()->jobThread, nullptr) << "no trim started";
        EXPECT_FALSE(c.states().busy.cV());
        c.frames(2);
        EXPECT_EQ(shell_test::boxTexts(), std::vector<std::string>{r.message});
        drawn.expectRefused(c);
    }
    EXPECT_FALSE(c.screenshot("gwDefinePolyline_crossingOutlines").empty());
    // Corrected, the outlines are trimmed along.
    ASSERT_TRUE(c.trimBoth());
    EXPECT_EQ(c.state(), 23u);
    EXPECT_TRUE(shell_test::boxTexts().empty());
}

TEST(gwDefinePolylineTrim, nextWithoutAChangeStartsNoSecondTrim)
{
    virtualBaseCase c;
    ASSERT_TRUE(c.opened);
    c.start();
    ASSERT_TRUE(c.trimBoth());
    ASSERT_EQ(c.state(), 23u);
    // The trimmed arch is marked, so that a second trim would show by replacing it.
    c.data().outlineVertices[0].push_back(123456u);
    c.enter(21);
    c.frames(2);
    shell_test::click(c.vb()->getNext());
    EXPECT_EQ(c.state(), 23u) << "at once";
    EXPECT_EQ(c.outlineStep()->jobThread, nullptr) << "no worker made";
    EXPECT_FALSE(c.states().busy.cV());
    EXPECT_EQ(c.data().outlineVertices[0].back(), 123456u);

    // An edit in between trims again.
    c.enter(21);
    c.frames(2);
    c.draw(0, virtualBaseCase::ring(7));
    EXPECT_TRUE(c.outlineStep()->outlinesChanged);
    shell_test::click(c.vb()->getNext());
    ASSERT_TRUE(c.until([&] { return c.idle(); }));
    EXPECT_EQ(c.state(), 23u);
    EXPECT_NE(c.data().outlineVertices[0].back(), 123456u);
}

TEST(gwDefinePolylineEditing, everyChangeMarksTheOutlinesAndANullEditRecordsNothing)
{
    virtualBaseCase c;
    ASSERT_TRUE(c.opened);
    c.start();
    gwDefinePolyline* upper = c.sub(0);
    EXPECT_EQ(upper->undoStack.getUndoSize(), 1u) << "the snapshot of the first show";
    c.draw(0, virtualBaseCase::pentagon());
    c.draw(1, virtualBaseCase::pentagon());
    EXPECT_EQ(upper->undoStack.getUndoSize(), 2u);
    c.frames(1);
    shell_test::click(c.vb()->getNext());
    ASSERT_TRUE(c.until([&] { return c.idle(); }));
    c.enter(21);
    c.frames(2);
    ASSERT_FALSE(c.outlineStep()->outlinesChanged);

    // The editor reports work done but no point moved: nothing recorded, nothing changed.
    upper->recordPolyline();
    EXPECT_EQ(upper->undoStack.getUndoSize(), 2u);
    EXPECT_FALSE(c.outlineStep()->outlinesChanged);

    enum action
    {
        UNDO,
        REDO,
        EDIT,
        CLEAR
    };
    for (action a : {UNDO, REDO, EDIT, CLEAR})
    {
        SCOPED_TRACE(a);
        c.outlineStep()->outlinesChanged = false;
        c.frames(1);
        if (a == UNDO)
            shell_test::click(upper->buttonUndo);
        if (a == REDO)
            shell_test::click(upper->buttonRedo);
        if (a == EDIT)
            c.draw(0, virtualBaseCase::ring(6));
        if (a == CLEAR)
            shell_test::click(upper->buttonClear);
        EXPECT_TRUE(c.outlineStep()->outlinesChanged);
    }
    EXPECT_TRUE(c.data().outline[0].controlPoints.empty()) << "Clear emptied it";
    EXPECT_EQ(upper->undoStack.getUndoSize(), 4u) << "pentagon, ring, the cleared outline over the first snapshot";
}

TEST(gwDefinePolylineEditing, undoAndRedoRestoreTheOutline)
{
    virtualBaseCase c;
    ASSERT_TRUE(c.opened);
    c.start();
    gwDefinePolyline* lower = c.sub(1);
    c.frames(1);
    EXPECT_FALSE(lower->buttonUndo->enabled.cV()) << "only the first snapshot";
    c.draw(1, virtualBaseCase::pentagon());
    c.draw(1, virtualBaseCase::ring(9));
    c.frames(1);
    ASSERT_TRUE(lower->buttonUndo->enabled.cV());
    shell_test::click(lower->buttonUndo);
    EXPECT_EQ(c.data().outline[1].controlPoints.size(), 5u);
    EXPECT_EQ(lower->modifier.get(), &c.data().outline[1]) << "the editor edits the restored outline";
    c.frames(1);
    ASSERT_TRUE(lower->buttonRedo->enabled.cV());
    shell_test::click(lower->buttonRedo);
    EXPECT_EQ(c.data().outline[1].controlPoints.size(), 9u);
}

TEST(gwDefinePolylineEditing, clearOnAnOutlineWithoutItsMeshAttachesItAndRecordsOnce)
{
    virtualBaseCase c;
    ASSERT_TRUE(c.opened);
    c.start();
    gwDefinePolyline* upper = c.sub(0);
    c.draw(0, virtualBaseCase::ring(6));
    c.data().outline[0].meshes.clear();
    const unsigned before = upper->undoStack.getUndoSize();
    upper->onClear(nullptr);
    EXPECT_EQ(c.data().outline[0].meshes,
              std::vector<RIR::MESH::meshInterface*>{static_cast<RIR::MESH::meshInterface*>(c.archMesh(0))});
    EXPECT_TRUE(c.data().outline[0].controlPoints.empty());
    EXPECT_EQ(upper->undoStack.getUndoSize(), before + 1);
}

TEST(gwDefinePolylineEditing, theEditorTakesOnlyShiftWithTheLeftButton)
{
    virtualBaseCase c;
    ASSERT_TRUE(c.opened);
    c.start();
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        gwDefinePolyline* step = c.sub(arch);
        EXPECT_EQ(step->modifier.triggerMask.getMask(), int(RIR::MESH::EDITING::MANIPULATOR::MANIP_SHIFT_LEFT));
        EXPECT_TRUE(step->modifier.closed.cV());
        EXPECT_TRUE(step->modifier.addOnSingleClick.cV());
        EXPECT_FLOAT_EQ(step->modifier.minDistance.cV(), 3.0f);
        EXPECT_NE(step->trackball, nullptr) << "each sub-step has its own camera";
    }
    EXPECT_NE(c.sub(0)->trackball, c.sub(1)->trackball);
}

// A left drag from the first control point of the upper outline, handed to the sub-step's client area
// as the GUI hands it on: plain it turns the camera and leaves the outline, with Shift it moves the
// point and the camera neither turns nor pans. The sheet is stood up to face the sub-step's camera,
// which looks along the x axis.
TEST(gwDefinePolylineEditing, aPlainDragTurnsTheCameraAndAShiftDragMovesThePoint)
{
    using RIR::SYSTEM::INPUT::EVENT_TYPE;
    using RIR::SYSTEM::INPUT::inputEvent;
    const int SHIFT_KEY = 16;
    struct dragCase
    {
        const char* name;
        bool shift, cameraTurns, pointMoves;
    } cases[] = {{"plain", false, true, false}, {"with Shift", true, false, true}};
    for (const dragCase& d : cases)
    {
        SCOPED_TRACE(d.name);
        virtualBaseCase c;
        ASSERT_TRUE(c.opened);
        // The sheet's plane z = 0 turned into x = 0: (x, y, 0) goes to (0, y, x).
        RIR::MATH::matrix4<float> standUp;
        standUp.setRotateDeg(-90.0f, 0.0f, 1.0f, 0.0f);
        c.start();
        editMeshNode* arch = c.archMesh(0);
        arch->transform(standUp);
        arch->computeBBox();
        c.draw(0, virtualBaseCase::pentagon());
        polylineDescriptor& line = c.data().outline[0];
        for (auto& point : line.controlPoints)
            point.position = RIR::MATH::point3<float>(0.0f, point.position.y, point.position.x);
        gwDefinePolyline* step = c.sub(0);
        step->modifier.set(&line);
        step->recordPolyline();
        c.frames(3);
        ASSERT_NE(step->trackball, nullptr);
        const polylineDescriptor before = line;
        ASSERT_GE(before.controlPoints.size(), 5u);
        const editMeshNode::projectorFunctor project =
            editMeshNode::makeProjector(arch->getTransformState(), arch->getCameraState(), arch->getViewportState());
        float px = 0, py = 0;
        project.project(before.controlPoints[0].position, px, py);
        RIR::GUI::widget* area = step->getClientArea();
        const RIR::MATH::point3<float> at = area->getAbsolutePos();
        auto send = [&](EVENT_TYPE type, float dx)
        {
            inputEvent e(type, area, nullptr, px + dx + at.x, py + at.y, 0, 0, 0);
            area->invokeDelegate(type, &e);
            c.frames(1);
        };
        const RIR::CAM::trackball& ball = *step->trackball->getTrackball();
        const RIR::MATH::quaternion<float> orientation = ball.orientation;
        const RIR::MATH::point3<float> pan = ball.pan;
        c.window.getInputContext()->keys[SHIFT_KEY].setValue(d.shift);
        send(RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE, 0);
        send(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN, 0);
        for (float dx : {15.0f, 30.0f, 30.0f})
            send(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG, dx);
        send(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END, 30);
        c.window.getInputContext()->keys[SHIFT_KEY].setValue(false);

        EXPECT_EQ(ball.orientation != orientation, d.cameraTurns);
        EXPECT_EQ(ball.pan, pan);
        ASSERT_EQ(line.controlPoints.size(), before.controlPoints.size());
        EXPECT_EQ(line.controlPoints[0].position != before.controlPoints[0].position, d.pointMoves);
        for (std::size_t k = 1; k < line.controlPoints.size(); ++k)
            EXPECT_EQ(line.controlPoints[k].position, before.controlPoints[k].position) << k;
    }
}

TEST(gwDefinePolylineScreens, bothOutlinesSideBySide)
{
    virtualBaseCase c;
    ASSERT_TRUE(c.opened);
    c.start();
    c.draw(0, virtualBaseCase::pentagon());
    c.draw(1, virtualBaseCase::ring(9));
    const std::vector<std::uint8_t> pixels = c.screenshot("virtualBaseOutlines");
    ASSERT_FALSE(pixels.empty());
    EXPECT_TRUE(c.outlineStep()->visible.cV());
    EXPECT_TRUE(c.sub(0)->visible.cV());
    EXPECT_TRUE(c.sub(1)->visible.cV());
    EXPECT_LT(c.sub(0)->getPositionX(), c.sub(1)->getPositionX()) << "the upper arch at the left";
}

} // namespace
