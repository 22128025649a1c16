#include "common/tools/gwEdit.h"

#include "common/frame/applicationSettingsInterface.h"
#include "engine/gui/button.h"
#include "engine/gui/item.h"
#include "engine/gui/picturebox.h"
#include "tests/common/tools/facingGrid.h"
#include "tests/common/tools/toolHost.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

using namespace RIR;
using MATH::point3;
using MESH::EDITING::editMeshNode;
using SYSTEM::INPUT::EVENT_TYPE;

namespace
{

// The tool as a host builds it: its end of work counted.
class editTool : public gwWizardContainerEdit
{
public:
    using gwWizardContainerEdit::gwWizardContainerEdit;
    void endWork() override { ++ends; }
    int ends = 0;
};

using editHost = roveze_test::toolHost<editTool>;
const std::uint32_t toolState = gwWizardContainerEdit::TOOL_STATE;

// A flat 12 x 6 grid facing the view, written to a PLY file and given to the tool (and optionally a
// second, hidden copy 0.5 behind it), then the tool shown and drawn once.
struct editFixture
{
    explicit editFixture(bool withHidden = false)
    {
        roveze_test::bumpyArch grid{24, 12, 0.5f, {}};
        roveze_test::turnToView(grid);
        const std::string file = folder.file("grid.ply");
        if (!t.container || !grid.node.writePlyToFile(file, false, true, nullptr))
            return;
        t.container->addModel(file, false);
        if (withHidden)
        {
            MESH::editMesh& m = grid.node.getEditMesh();
            for (unsigned v = 0; v < m.vn(); ++v)
                m.vPos(v).x -= 0.5f;
            const std::string far = folder.file("far.ply");
            if (!grid.node.writePlyToFile(far, false, true, nullptr))
                return;
            t.container->addModel(far, true);
        }
        t.container->setCancelState(9);
        t.enter(toolState);
        step = t.container->getStep();
        step->draw();
        model = t.container->getModels().empty() ? nullptr : t.container->getModels().front();
    }
    // The window pixel of model point p, from the last draw.
    void pixelOf(const point3<float>& p, float& sx, float& sy) const
    {
        editMeshNode::makeProjector(model->getTransformState(), model->getCameraState(), model->getViewportState())
            .project(p, sx, sy);
    }
    void send(EVENT_TYPE type, float x, float y, int key = 0)
    {
        GUI::widget* area = step->getClientArea();
        const point3<float> at = area->getAbsolutePos();
        auto* e = new SYSTEM::INPUT::inputEvent(type, area, nullptr, x + at.x, y + at.y, 0, 0, 0);
        e->key = key;
        t.host.harness.win.getInputContext()->events.emplace_back(type,
                                                                  SYSTEM::sharedPointer<SYSTEM::INPUT::inputEvent>(e));
        t.host.gui().update();
    }
    // A left drag from (x0, y0) to (x1, y1) in window pixels, Shift held or not.
    void drag(float x0, float y0, float x1, float y1, bool shift = true)
    {
        SYSTEM::field<bool>& key = t.host.harness.win.getInputContext()->keys[16];
        key.setValue(shift);
        send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN, x0, y0);
        send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG, (x0 + x1) / 2, (y0 + y1) / 2);
        send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG, x1, y1);
        send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END, x1, y1);
        key.setValue(false);
    }
    // The rectangle over the grid's left half (grid x up to 6), corners in window pixels.
    void leftHalf(float& x0, float& y0, float& x1, float& y1) const
    {
        pixelOf(roveze_test::turnedToView(point3<float>(-0.2f, -0.2f, 0.0f)), x0, y0);
        pixelOf(roveze_test::turnedToView(point3<float>(6.1f, 6.2f, 0.0f)), x1, y1);
    }
    std::vector<unsigned> selectedFaces() const
    {
        std::vector<unsigned> out;
        for (unsigned f = 0; f < model->fn(); ++f)
            if (model->getEditMesh().isFaceSelected(f))
                out.push_back(f);
        return out;
    }
    unsigned deletedFaces() const
    {
        unsigned n = 0;
        for (unsigned f = 0; f < model->fn(); ++f)
            n += model->isFaceDeleted(f);
        return n;
    }
    unsigned undoSize() const { return t.container->undoStack.getUndoSize(); }

    roveze_test::tempFolder folder;
    editHost t{nullptr};
    gwEdit* step = nullptr;
    editMeshNode* model = nullptr;
};

} // namespace

TEST(gwEdit, theFirstDrawReadsTheModelsAndPushesTheStartRecord)
{
    editFixture f;
    ASSERT_NE(f.model, nullptr);
    EXPECT_EQ(f.model->fn(), 24u * 12u * 2u);
    EXPECT_EQ(f.undoSize(), 1u);
    EXPECT_TRUE(f.t.host.app.settings->meshRenderFlags.cV().isFlagSet(32));
    EXPECT_TRUE(f.t.container->visible.cV());
    EXPECT_TRUE(f.t.container->buttonBackFacesMode->checked.cV());
    for (GUI::item* off : {f.t.container->buttonUndo, f.t.container->buttonDeleteSel, f.t.container->buttonClearSel,
                           f.t.container->buttonRedo})
        EXPECT_FALSE(off->enabled.cV()) << "nothing to undo yet";
    EXPECT_TRUE(f.t.container->buttonInvertSel->enabled.cV());
    f.step->draw();
    EXPECT_EQ(f.undoSize(), 1u) << "models are read once";
}

TEST(gwEdit, aDragWithoutShiftSelectsNothing)
{
    editFixture f;
    ASSERT_NE(f.model, nullptr);
    float x0, y0, x1, y1;
    f.leftHalf(x0, y0, x1, y1);
    f.drag(x0, y0, x1, y1, false);
    EXPECT_TRUE(f.selectedFaces().empty());
    EXPECT_EQ(f.undoSize(), 1u);
    EXPECT_TRUE(f.step->tool.isHidden());
}

TEST(gwEdit, rectanglesDraggedEitherWaySelectTheSameFaces)
{
    std::vector<unsigned> first;
    for (int corner = 0; corner < 4; ++corner)
    {
        editFixture f;
        ASSERT_NE(f.model, nullptr);
        float x0, y0, x1, y1;
        f.leftHalf(x0, y0, x1, y1);
        if (corner & 1)
            std::swap(x0, x1);
        if (corner & 2)
            std::swap(y0, y1);
        f.drag(x0, y0, x1, y1);
        const std::vector<unsigned> faces = f.selectedFaces();
        EXPECT_EQ(f.undoSize(), 2u) << corner;
        EXPECT_TRUE(f.step->tool.isHidden()) << corner;
        if (corner == 0)
        {
            first = faces;
            EXPECT_GT(faces.size(), f.model->fn() / 3) << "about half the grid";
            EXPECT_LT(faces.size(), f.model->fn() * 2 / 3);
        }
        else
            EXPECT_EQ(faces, first) << corner;
        // The same rectangle again selects nothing new.
        f.drag(x0, y0, x1, y1);
        EXPECT_EQ(f.undoSize(), 2u) << corner;
    }
}

TEST(gwEdit, deleteMarksTheSelectionDeletedAndUndoRedoWalkTheHistory)
{
    editFixture f;
    ASSERT_NE(f.model, nullptr);
    editTool* tool = f.t.container;
    tool->onDeleteSel(nullptr);
    tool->onClearSel(nullptr);
    EXPECT_EQ(f.undoSize(), 1u) << "Delete and Clear of an empty selection push nothing";

    float x0, y0, x1, y1;
    f.leftHalf(x0, y0, x1, y1);
    f.drag(x0, y0, x1, y1);
    const std::vector<unsigned> picked = f.selectedFaces();
    ASSERT_FALSE(picked.empty());
    EXPECT_TRUE(tool->buttonDeleteSel->enabled.cV());
    f.t.click(tool->buttonDeleteSel);
    EXPECT_EQ(f.deletedFaces(), picked.size());
    EXPECT_TRUE(f.selectedFaces().empty());
    EXPECT_EQ(f.undoSize(), 3u);

    f.t.click(tool->buttonUndo);
    EXPECT_EQ(f.deletedFaces(), 0u);
    EXPECT_EQ(f.selectedFaces(), picked);
    EXPECT_TRUE(tool->buttonRedo->enabled.cV());
    f.t.click(tool->buttonRedo);
    EXPECT_EQ(f.deletedFaces(), picked.size());

    f.t.click(tool->buttonUndo);
    f.t.click(tool->buttonClearSel);
    EXPECT_TRUE(f.selectedFaces().empty());
    EXPECT_EQ(f.undoSize(), 3u) << "Clear of a selection is recorded";
}

TEST(gwEdit, invertAlwaysPushesARecordEvenWithoutFaces)
{
    roveze_test::tempFolder folder;
    editHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    t.container->addModel(folder.file("missing.ply"), false);
    t.enter(toolState);
    t.container->getStep()->draw();
    ASSERT_EQ(t.container->getModels().size(), 1u);
    EXPECT_EQ(t.container->getModels()[0]->fn(), 0u) << "an unreadable file leaves an empty model";
    EXPECT_EQ(t.container->undoStack.getUndoSize(), 1u);
    t.click(t.container->buttonInvertSel);
    EXPECT_EQ(t.container->undoStack.getUndoSize(), 2u);
    t.container->onDeleteSel(nullptr);
    t.container->onClearSel(nullptr);
    EXPECT_EQ(t.container->undoStack.getUndoSize(), 2u);

    editFixture f;
    ASSERT_NE(f.model, nullptr);
    f.t.click(f.t.container->buttonInvertSel);
    EXPECT_EQ(f.selectedFaces().size(), f.model->fn());
    f.t.click(f.t.container->buttonInvertSel);
    EXPECT_TRUE(f.selectedFaces().empty());
    EXPECT_EQ(f.undoSize(), 3u);
}

TEST(gwEdit, theDeleteKeyActsOnlyWhileTheDeleteButtonIsEnabled)
{
    editFixture f;
    ASSERT_NE(f.model, nullptr);
    f.model->selectFace(0);
    f.send(SYSTEM::INPUT::EVENT_KEY_UP, 0, 0, 46);
    EXPECT_EQ(f.deletedFaces(), 0u) << "undo size 1: Delete is disabled";
    f.model->deselectAllFaces();

    float x0, y0, x1, y1;
    f.leftHalf(x0, y0, x1, y1);
    f.drag(x0, y0, x1, y1);
    const std::size_t picked = f.selectedFaces().size();
    ASSERT_GT(picked, 0u);
    f.send(SYSTEM::INPUT::EVENT_KEY_UP, 0, 0, 46);
    EXPECT_EQ(f.deletedFaces(), picked);
}

TEST(gwEdit, aHiddenModelIsSelectedButNeitherFramedNorDrawn)
{
    editFixture f(true);
    ASSERT_NE(f.model, nullptr);
    ASSERT_EQ(f.t.container->getModels().size(), 2u);
    const MATH::axisAlignedBox3<float>& shown = f.model->computedBoundingBoxRef(false);
    EXPECT_EQ(f.step->box.getCenter(), shown.getCenter()) << "only the shown model is framed";
    editMeshNode* hidden = f.t.container->getModels()[1];
    EXPECT_NE(hidden->computedBoundingBoxRef(false).getCenter(), shown.getCenter());
    // A rectangle round the whole grid takes every face of both: the hidden one's matrices follow the
    // step although it is not drawn.
    float x0, y0, x1, y1;
    f.pixelOf(roveze_test::turnedToView(point3<float>(-0.5f, -0.5f, 0.0f)), x0, y0);
    f.pixelOf(roveze_test::turnedToView(point3<float>(12.5f, 6.5f, 0.0f)), x1, y1);
    f.drag(x0, y0, x1, y1);
    EXPECT_EQ(f.selectedFaces().size(), f.model->fn());
    EXPECT_EQ(hidden->getSelFn(), hidden->fn());
    EXPECT_EQ(f.undoSize(), 2u) << "one record for the rectangle";
}

TEST(gwEdit, cancelOnYesDropsTheModelsAndGoesToTheCancelState)
{
    editFixture f;
    ASSERT_NE(f.model, nullptr);
    int cancelled = 0;
    struct counter
    {
        void hit() { ++*n; }
        int* n;
    } c{&cancelled};
    f.t.container->cancelDelegate = SYSTEM::makeSharedDelegate<&counter::hit>(&c);
    f.t.states.changes.clear();
    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDNO});
    f.t.click(f.t.container->getCancel());
    EXPECT_TRUE(f.t.states.changes.empty());
    EXPECT_EQ(f.t.container->getModels().size(), 1u);
    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES});
    f.t.click(f.t.container->getCancel());
    EXPECT_EQ(f.t.states.changes, std::vector<unsigned long>{9ul});
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(f.t.container->getModels().empty());
    EXPECT_EQ(f.undoSize(), 0u);
    EXPECT_FALSE(f.t.host.app.settings->meshRenderFlags.cV().isFlagSet(32));
}
