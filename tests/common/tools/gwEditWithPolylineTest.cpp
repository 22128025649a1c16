#include "common/tools/gwEditWithPolyline.h"

#include "engine/gui/item.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/treeview.h"
#include "tests/common/tools/facingGrid.h"
#include "tests/common/tools/toolHost.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

using namespace RIR;
using MATH::point3;
using MESH::EDITING::editMeshNode;
using MESH::EDITING::MODIFIER::polylineDescriptor;
using roveze_test::bumpyArch;

namespace
{

using polylineHost = roveze_test::toolHost<gwWizardContainerEditWithPolyline>;
const std::uint32_t toolState = gwWizardContainerEditWithPolyline::TOOL_STATE;

using roveze_test::turnedToView;

// A 12 x 6 grid of 0.25 cells with bumps at (3, 3) and (9, 3), turned, given to the tool as its main
// model and shown; the polylines are outlines of radius 1.5 round the bumps on the tool's own model.
struct polylineTool
{
    explicit polylineTool(const std::string& file = std::string())
    {
        roveze_test::turnToView(arch);
        if (!t.container || !t.container->addModelFromMesh(&arch.node, &t.host.app, 0, 0, 0, false))
            return;
        t.container->getModelData(0, 0)->fileName = file;
        t.container->setNextState(7);
        t.container->setCancelState(9);
        t.enter(toolState);
        step = t.container->getStep();
        model = t.container->getModel(0, 0);
    }
    // The outline round bump b, on the tool's model, as the manager adds a drawn one.
    void outline(unsigned b)
    {
        ASSERT_TRUE(step->polylines.addPolyline(roveze_test::turnedOutline(arch, b, 1.5f, model)));
        step->synchronizeTreeScheme();
    }
    // The window pixel where the step shows the model point above (x, y), from the last draw.
    void pixelOf(float x, float y, float& sx, float& sy)
    {
        step->draw();
        const editMeshNode::projectorFunctor project =
            editMeshNode::makeProjector(model->getTransformState(), model->getCameraState(), model->getViewportState());
        project.project(turnedToView(point3<float>(x, y, arch.height(x, y))), sx, sy);
    }
    // A left double click at (sx, sy) of the step's client area, then the cut worker waited for.
    void doubleClick(float sx, float sy)
    {
        GUI::widget* area = step->getClientArea();
        const point3<float> at = area->getAbsolutePos();
        t.host.harness.win.getInputContext()->events.emplace_back(
            SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOUBLE_CLICK,
            SYSTEM::sharedPointer<SYSTEM::INPUT::inputEvent>(new SYSTEM::INPUT::inputEvent(
                SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOUBLE_CLICK, area, nullptr, sx + at.x, sy + at.y, 0, 0, 0)));
        t.host.gui().update();
        step->waitForWorker();
        t.host.gui().update();
    }
    void doubleClickAt(float x, float y)
    {
        float sx = 0, sy = 0;
        pixelOf(x, y, sx, sy);
        doubleClick(sx, sy);
    }
    // The message boxes the workers handed to the main loop.
    std::vector<PLATFORM::messageBoxRecord> messages()
    {
        t.host.app.runPostedJobs();
        return PLATFORM::takeRecordedMessageBoxes();
    }
    bool nextEnabled() { return t.container->getNext()->enabled.cV(); }
    // The plane distance of face f's centre from bump b.
    float fromBump(unsigned f, unsigned b) const
    {
        const point3<float> c = roveze_test::faceCentre(model->getEditMesh(), f);
        return roveze_test::planeDistance(point3<float>(c.y, c.z, c.x), arch.centres[b]);
    }

    polylineHost t{nullptr};
    bumpyArch arch{48, 24, 0.25f, {point3<float>(3, 3, 0), point3<float>(9, 3, 0)}};
    gwEditWithPolyline* step = nullptr;
    editMeshNode* model = nullptr;
};

} // namespace

TEST(gwEditWithPolyline, showCleansTheModelAndSetsTheManagerOnIt)
{
    bumpyArch arch{48, 24, 0.25f, {point3<float>(3, 3, 0)}};
    const unsigned faces = arch.node.fn();
    // A loose fragment of two faces far from the grid.
    MESH::editMesh& m = arch.node.getEditMesh();
    const unsigned v = m.vn();
    m.addVertex(40, 40, 0);
    m.addVertex(41, 40, 0);
    m.addVertex(41, 41, 0);
    m.addVertex(40, 41, 0);
    m.addTriFace(v, v + 1, v + 2, true);
    m.addTriFace(v, v + 2, v + 3, true);
    polylineHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    ASSERT_TRUE(t.container->addModelFromMesh(&arch.node, &t.host.app, 0, 0, 0, false));
    t.enter(toolState);
    gwEditWithPolyline* step = t.container->getStep();
    editMeshNode* model = t.container->getModel(0, 0);
    EXPECT_EQ(model->fn(), faces) << "the fragment is gone";
    EXPECT_TRUE(step->polylines.enabled.cV());
    EXPECT_FALSE(t.states.busy.cV());
    EXPECT_EQ(step->polylines.meshes, std::vector<MESH::meshInterface*>{model});
    EXPECT_FLOAT_EQ(step->polylines.minDistance.cV(), 2.0f);
    EXPECT_FLOAT_EQ(step->polylines.maxDistance.cV(), 20.0f);
    EXPECT_FLOAT_EQ(step->polylines.markerRadius.cV(), model->computedBoundingBoxRef(false).diag() / 128.0f);
    EXPECT_TRUE(step->polylines.triggerMask.isFlagSet(MESH::EDITING::MANIPULATOR::MANIP_SHIFT_LEFT));
    EXPECT_FALSE(step->polylines.triggerMask.isFlagSet(MESH::EDITING::MANIPULATOR::MANIP_LEFT));
    EXPECT_FALSE(t.container->getNext()->enabled.cV()) << "no cut yet";
}

TEST(gwEditWithPolyline, aDoubleClickCutsAwayTheRegionOnItsSideOfTheOutline)
{
    struct cutCase
    {
        const char* name;
        float x, y;
        // Kept faces lie beyond the outline (true) or within it (false).
        bool keepOutside;
    };
    for (const cutCase& c : {cutCase{"inside", 3.0f, 3.0f, true}, cutCase{"outside", 11.5f, 5.5f, false}})
    {
        polylineTool tool;
        ASSERT_NE(tool.step, nullptr);
        tool.outline(0);
        const unsigned before = tool.model->fn();
        tool.doubleClickAt(c.x, c.y);
        const unsigned after = tool.model->fn();
        ASSERT_GT(after, 0u) << c.name;
        EXPECT_LT(after, before) << c.name;
        for (unsigned f = 0; f < after; ++f)
        {
            if (c.keepOutside)
                EXPECT_GT(tool.fromBump(f, 0), 1.0f) << c.name << " face " << f;
            else
                EXPECT_LT(tool.fromBump(f, 0), 2.0f) << c.name << " face " << f;
        }
        EXPECT_TRUE(tool.step->canNext.cV()) << c.name;
        EXPECT_TRUE(tool.nextEnabled()) << c.name;
        EXPECT_EQ(tool.step->polylines.polylineCount(), 0u) << c.name << ": the cut model starts without polylines";
        EXPECT_TRUE(tool.step->polylines.enabled.cV()) << c.name;
        EXPECT_FALSE(tool.t.states.busy.cV()) << c.name;
        EXPECT_TRUE(tool.messages().empty()) << c.name;

        tool.step->onNew();
        EXPECT_FALSE(tool.nextEnabled()) << c.name << ": Next off again after onNew";
    }
}

TEST(gwEditWithPolyline, doubleClicksThatDoNotCut)
{
    // Shift held, a miss, no polyline, and an outline that closes nothing off (an empty arch output).
    enum KIND
    {
        SHIFT,
        MISS,
        NO_POLYLINE,
        NOTHING_KEPT
    };
    for (KIND kind : {SHIFT, MISS, NO_POLYLINE, NOTHING_KEPT})
    {
        polylineTool tool;
        ASSERT_NE(tool.step, nullptr);
        if (kind == NOTHING_KEPT)
        {
            polylineDescriptor d;
            d.meshes.assign(1, tool.model);
            d.controlPoints.emplace_back(turnedToView(point3<float>(6.0f, 0.5f, 0.0f)), tool.arch.faceNear(6.0f, 0.5f), 0);
            d.controlPoints.emplace_back(turnedToView(point3<float>(6.5f, 0.5f, 0.0f)), tool.arch.faceNear(6.5f, 0.5f), 0);
            ASSERT_TRUE(tool.step->polylines.addPolyline(d));
        }
        else if (kind != NO_POLYLINE)
            tool.outline(0);
        const unsigned before = tool.model->fn();
        SYSTEM::field<bool>& shift = tool.t.host.harness.win.getInputContext()->keys[16];
        shift.setValue(kind == SHIFT);
        if (kind == MISS)
            tool.doubleClick(2.0f, 2.0f);
        else
            tool.doubleClickAt(3.0f, 3.0f);
        shift.setValue(false);
        EXPECT_EQ(tool.model->fn(), before) << kind;
        EXPECT_FALSE(tool.step->canNext.cV()) << kind;
        EXPECT_FALSE(tool.nextEnabled()) << kind;
        EXPECT_FALSE(tool.t.states.busy.cV()) << kind;
        EXPECT_TRUE(tool.step->polylines.enabled.cV()) << kind;
        const bool worked = kind == NO_POLYLINE || kind == NOTHING_KEPT;
        EXPECT_EQ(tool.step->cutThread != nullptr, worked) << kind << ": only a hit without Shift starts a cut";
        const std::vector<PLATFORM::messageBoxRecord> shown = tool.messages();
        ASSERT_EQ(shown.size(), worked ? 1u : 0u) << kind;
        if (worked)
        {
            EXPECT_EQ(shown[0].type, unsigned(PLATFORM::MB_ICONINFORMATION)) << kind;
        }
    }
}

TEST(gwEditWithPolyline, theTreeFollowsThePolylinesAndDelRemovesTheSelectedOne)
{
    polylineTool tool;
    ASSERT_NE(tool.step, nullptr);
    gwEditWithPolyline* step = tool.step;
    EXPECT_FALSE(step->buttonDel->enabled.cV()) << "nothing selected";
    for (GUI::item* off : {step->buttonClear, step->buttonAdd, step->buttonUndo, step->buttonRedo})
        EXPECT_FALSE(off->enabled.cV());
    tool.outline(0);
    tool.outline(1);
    ASSERT_EQ(step->tree->getSelectedItems().size(), 1u);
    EXPECT_EQ(step->selectedPolyline.cV(), 1) << "the last one ends selected";
    EXPECT_TRUE(step->buttonDel->enabled.cV());

    tool.t.click(step->buttonDel);
    EXPECT_EQ(step->polylines.polylineCount(), 1u);
    EXPECT_EQ(step->selectedPolyline.cV(), 0);
    tool.t.click(step->buttonDel);
    EXPECT_EQ(step->polylines.polylineCount(), 0u);
    EXPECT_EQ(step->selectedPolyline.cV(), -1);
    EXPECT_TRUE(step->tree->getSelectedItems().empty());
    EXPECT_EQ(step->tree->getItemCount(), 0) << "the tree is empty";
    EXPECT_FALSE(step->buttonDel->enabled.cV());
}

TEST(gwEditWithPolyline, nextWritesTheModelAndEndsInTheNextState)
{
    roveze_test::tempFolder folder;
    polylineTool tool(folder.file("model.ply"));
    ASSERT_NE(tool.step, nullptr);
    tool.outline(0);
    tool.doubleClickAt(3.0f, 3.0f);
    ASSERT_TRUE(tool.nextEnabled());
    const unsigned kept = tool.model->fn();
    tool.t.states.changes.clear();
    tool.t.click(tool.t.container->getNext());
    tool.step->waitForWorker();
    EXPECT_EQ(tool.t.states.changes, std::vector<unsigned long>{7ul});
    EXPECT_FALSE(tool.t.states.busy.cV());
    editMeshNode written;
    ASSERT_TRUE(written.readPlyFromFile(folder.file("model.ply"), nullptr));
    EXPECT_EQ(written.fn(), kept);
    EXPECT_FALSE(tool.step->canNext.cV()) << "onNew after the save";
}

TEST(gwEditWithPolyline, aFailedSaveIsReportedAndKeepsTheEditedModel)
{
    roveze_test::tempFolder folder;
    // A file where the target's folder should be: the model cannot be written there.
    const std::string blocked = folder.file("blocked");
    ASSERT_TRUE(roveze_test::writeBytes(blocked, "old"));
    polylineTool tool(blocked + "/model.ply");
    ASSERT_NE(tool.step, nullptr);
    tool.outline(0);
    tool.doubleClickAt(3.0f, 3.0f);
    const unsigned kept = tool.model->fn();
    tool.t.states.changes.clear();
    tool.t.click(tool.t.container->getNext());
    tool.step->waitForWorker();
    EXPECT_TRUE(tool.t.states.changes.empty()) << "the state stays";
    EXPECT_EQ(tool.t.states.currentState.cV(), toolState);
    EXPECT_FALSE(tool.t.states.busy.cV());
    EXPECT_EQ(tool.model->fn(), kept);
    EXPECT_TRUE(tool.step->canNext.cV()) << "the user can try again";
    EXPECT_EQ(roveze_test::readBytes(blocked), "old");
    const std::vector<PLATFORM::messageBoxRecord> shown = tool.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, unsigned(PLATFORM::MB_ICONERROR));
    EXPECT_NE(shown[0].text.find(blocked + "/model.ply"), std::string::npos) << shown[0].text;
}

TEST(gwEditWithPolyline, cancelOnYesGoesToTheCancelState)
{
    polylineTool tool;
    ASSERT_NE(tool.step, nullptr);
    tool.outline(0);
    tool.t.states.changes.clear();
    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES});
    tool.t.click(tool.t.container->getCancel());
    EXPECT_EQ(tool.t.states.changes, std::vector<unsigned long>{9ul});
    EXPECT_EQ(tool.step->polylines.polylineCount(), 0u);
    EXPECT_EQ(tool.t.container->getModelsCount(0), 0u);
}
