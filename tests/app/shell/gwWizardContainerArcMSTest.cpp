#include "app/shell/gwWizardContainerArcMS.h"

#include "app/documents/orthoModelSet.h"
#include "app/shell/win1.h"
#include "common/frame/winInterface.h"
#include "common/wizard/gToolboxHelp.h"
#include "engine/gui/label.h"
#include "engine/gui/picturebox.h"
#include "engine/renderer/trackballNode.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/common/tools/archMesh.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

using namespace shell_test;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using RIR::PLATFORM::IDNO;
using RIR::PLATFORM::IDYES;
using P3 = RIR::MATH::point3<float>;

namespace
{

const float PI = 3.14159265f;
const unsigned long ARCH_STATE = 9;

// The crest of the synthetic arch (a half ring of radius 25 in x-z, 5 high) at angle t of its half turn.
P3 archTop(float t)
{
    return P3(25.0f * std::cos(PI * t), 5.0f, 25.0f * std::sin(PI * t));
}

std::vector<P3> points(const polylineDescriptor& line)
{
    std::vector<P3> out;
    for (const auto& cp : line.controlPoints)
        out.push_back(cp.position);
    return out;
}

// How far p lies from the surface of mesh.
float offSurface(editMeshNode& mesh, const P3& p)
{
    P3 closest;
    unsigned face = 0;
    float distance = -1.0f;
    if (!polylineDescriptor::snapToSurface(mesh, p, closest, face, distance))
        return -1.0f;
    return (closest - p).norm();
}

// The main window with a case of two synthetic arches, its local origin done, in the work state.
struct archMeasureCase : openCase
{
    archMeasureCase() : openCase(true)
    {
        for (unsigned arch = 0; arch < 2; ++arch)
        {
            editMeshNode* mesh = set()->getMesh(arch, true);
            mesh->clear();
            roveze_test::makeArch(*mesh, 48, 12);
        }
        frames(2);
        RIR::PLATFORM::takeRecordedMessageBoxes();
    }
    orthoModelSet* set() { return dynamic_cast<orthoModelSet*>(sheet().getCurrentModelSet()); }
    editMeshNode* arch(unsigned index) { return set()->getMesh(index, true); }
    gwWizardContainerArcMS& container() { return *window.arcMeasuresContainer; }
    gwMeasuresArc& step() { return *container().measureStep; }
    // The arch measure entered from the ribbon on the given arch.
    void enter(unsigned long arch)
    {
        sheet().showModelMode.setValue(arch);
        click(window.gItemArcMeasures);
        frames(2);
    }
    // A click straight down onto the arch's crest at angle t, then the end of the editor's gesture.
    void clickOn(float t)
    {
        const P3 top = archTop(t);
        RIR::MATH::ray3<float> ray(P3(top.x, 60.0f, top.z), P3(0.0f, -1.0f, 0.0f));
        step().pointModifier.onMouseClick(0, 0, ray);
        step().pointModifier.onManipulationEnd->invoke();
    }
};

} // namespace

// Each arch on its first visit: no point, one empty snapshot (Undo disabled), Next and Cancel enabled
// and Prev not, the help's sample, the view from the arch's biting side: from below for the upper arch,
// from above for the lower.
TEST(gwWizardContainerArcMS, theFirstVisitStartsEmptyWithOneSnapshotAndTheArchsView)
{
    struct visit
    {
        unsigned long arch;
        winInterface::CAM_VIEW_MODE view;
    };
    const visit visits[] = {{0, winInterface::CAM_VIEW_BOTTOM}, {1, winInterface::CAM_VIEW_TOP}};
    archMeasureCase p;
    ASSERT_TRUE(p.opened);
    for (const visit& v : visits)
    {
        SCOPED_TRACE(v.arch);
        p.enter(v.arch);
        ASSERT_EQ(p.state(), ARCH_STATE);
        EXPECT_TRUE(p.container().visible.cV());
        EXPECT_TRUE(p.step().polyline.controlPoints.empty());
        ASSERT_EQ(p.step().polyline.meshes.size(), 1u);
        EXPECT_EQ(p.step().polyline.meshes[0], p.arch(unsigned(v.arch)));
        EXPECT_EQ(p.step().undoStack.getUndoSize(), 1u);
        EXPECT_FALSE(p.step().buttonUndo->enabled.cV());
        EXPECT_FALSE(p.step().buttonRedo->enabled.cV());
        EXPECT_TRUE(p.container().getNext()->enabled.cV());
        EXPECT_TRUE(p.container().getCancel()->enabled.cV());
        EXPECT_FALSE(p.container().getPrev()->enabled.cV());
        EXPECT_EQ(p.window.toolboxHelp->picSample->texture.getResourceId(), "RES_ORTHO_ARCH_MEASURES_SAMPLE");
        RIR::RENDERING::cameraState expected;
        winInterface::setViewToCameraState(v.view, &expected, 3.0f);
        EXPECT_EQ(p.window.trackball->view().cV(), expected.view().cV());
        // An empty line is stored as it is.
        click(p.container().getNext());
        p.frames(2);
        EXPECT_EQ(p.state(), 0ul);
        EXPECT_TRUE(p.set()->archPolylines[v.arch].controlPoints.empty());
    }
}

// Points without a limit, Undo and Redo over the snapshots, Clear as one more snapshot, and the length
// label: the caption, ": ", the shown curve's length in the stream's default form, " mm".
TEST(gwWizardContainerArcMS, pointsUndoClearAndTheLength)
{
    archMeasureCase p;
    ASSERT_TRUE(p.opened);
    p.enter(1);
    const float ts[] = {0.05f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.95f};
    for (const float t : ts)
        p.clickOn(t);
    ASSERT_EQ(p.step().polyline.controlPoints.size(), 7u);
    EXPECT_EQ(p.step().undoStack.getUndoSize(), 8u);
    EXPECT_TRUE(p.step().buttonUndo->enabled.cV());
    p.frames(2);
    // The editor draws the line through the points: its length is the sum of their distances.
    float chords = 0.0f;
    const std::vector<P3> placed = points(p.step().polyline);
    for (std::size_t i = 1; i < placed.size(); ++i)
        chords += (placed[i] - placed[i - 1]).norm();
    const float length = p.step().shownLength();
    EXPECT_GT(length, 60.0f);
    EXPECT_NEAR(length, chords, 1e-3f);
    std::wostringstream expected;
    expected << p.app.getTranslation(98) << L": " << length << L" mm";
    EXPECT_EQ(p.step().lengthLabel->getCaption(), expected.str());

    click(p.step().buttonUndo);
    EXPECT_EQ(p.step().polyline.controlPoints.size(), 6u);
    EXPECT_TRUE(p.step().buttonRedo->enabled.cV());
    click(p.step().buttonRedo);
    EXPECT_EQ(p.step().polyline.controlPoints.size(), 7u);
    click(p.step().buttonClear);
    EXPECT_TRUE(p.step().polyline.controlPoints.empty());
    EXPECT_EQ(p.step().undoStack.getUndoSize(), 9u);
    click(p.step().buttonUndo);
    EXPECT_EQ(p.step().polyline.controlPoints.size(), 7u);
}

// Next stores the line of the shown arch only; the next visit shows it snapped onto the arch where it
// is now; Cancel after edits keeps the stored line (No keeps the step open).
TEST(gwWizardContainerArcMS, theStoredLineComesBackOnTheMovedArchAndCancelKeepsIt)
{
    archMeasureCase p;
    ASSERT_TRUE(p.opened);
    p.enter(0);
    for (const float t : {0.2f, 0.5f, 0.8f})
        p.clickOn(t);
    const std::vector<P3> placed = points(p.step().polyline);
    click(p.container().getNext());
    p.frames(2);
    ASSERT_EQ(p.state(), 0ul);
    EXPECT_EQ(points(p.set()->archPolylines[0]), placed);
    EXPECT_TRUE(p.set()->archPolylines[1].controlPoints.empty());

    p.arch(0)->transform(translation(0.0f, 0.7f, 0.0f));
    p.enter(0);
    const std::vector<P3> shown = points(p.step().polyline);
    ASSERT_EQ(shown.size(), placed.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
        EXPECT_GT(offSurface(*p.arch(0), placed[i]), 1e-2f) << i;
        EXPECT_LT(offSurface(*p.arch(0), shown[i]), 1e-3f) << i;
    }
    EXPECT_EQ(p.step().undoStack.getUndoSize(), 1u);

    p.clickOn(0.95f);
    RIR::PLATFORM::queueMessageBoxAnswers({IDNO});
    click(p.container().getCancel());
    EXPECT_EQ(p.state(), ARCH_STATE);
    RIR::PLATFORM::queueMessageBoxAnswers({IDYES});
    click(p.container().getCancel());
    p.frames(2);
    EXPECT_EQ(p.state(), 0ul);
    EXPECT_EQ(points(p.set()->archPolylines[0]), placed);
    EXPECT_EQ(boxTexts().size(), 2u);
}

// The step with a line along the lower arch and its length, as a picture.
TEST(gwWizardContainerArcMSFrame, theLineAndItsLengthAreDrawn)
{
    archMeasureCase p;
    ASSERT_TRUE(p.opened);
    p.enter(1);
    for (const float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
        p.clickOn(t);
    p.frames(4);
    const std::vector<std::uint8_t> pixels = p.window.rgba(p.window.width(), p.window.height());
    ASSERT_FALSE(pixels.empty());
    roveze_test::writePngArtefact("archMeasure", p.window.width(), p.window.height(), pixels);
    EXPECT_NE(p.step().lengthLabel->getCaption().find(L" mm"), std::wstring::npos);
}
