// The point-pair alignment tool in a host main window under Xvfb: both previews with three numbered
// points and the moving scan over the fixed one in the step window, kept as a screenshot; and a
// Shift double click in a preview that places a point where the preview shows the model.
#include "common/tools/gw123Align.h"
#include "common/tools/gwWizardContainer123Align.h"

#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/system/inputContext.h"
#include "engine/system/inputEvent.h"
#include "platform/sdlWindow.h"
#include "tests/common/tools/pointChecks.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RIR;
using MATH::matrix4;
using MATH::point3;
using MESH::POSTPROCESSING::triMesh;

namespace
{
const int width = 1000;
const int height = 640;
const std::array<int, 3> BACKGROUND = {60, 70, 80};
const unsigned long STATE = gwWizardContainer123Align::TOOL_STATE;

// A wavy patch 40 x 40 standing in the y-z plane, so the side views see its face.
void makeScan(triMesh& m)
{
    const unsigned n = 40;
    for (unsigned j = 0; j <= n; ++j)
        for (unsigned i = 0; i <= n; ++i)
        {
            const float y = float(i) - 20.0f, z = float(j) - 20.0f;
            m.addVertex(3.0f * std::sin(0.25f * y) * std::cos(0.18f * z), y, z);
        }
    for (unsigned j = 0; j < n; ++j)
        for (unsigned i = 0; i < n; ++i)
        {
            const unsigned a = j * (n + 1) + i;
            m.addTriFace(a, a + 1, a + n + 2);
            m.addTriFace(a, a + n + 2, a + n + 1);
        }
}

struct alignFrame
{
    alignFrame() : main(&app, BACKGROUND)
    {
        app.main = &main;
        opened = main.openIn(app, width, height);
        auto* made = new gwWizardContainer123Align(&main, nullptr);
        made->appInterface = &app;
        made->setRect2D(0, 0, float(width), float(height));
        tool = static_cast<gwWizardContainer123Align*>(
            static_cast<GUI::guiController*>(main.getGuiController())->addWidget("TOOL", made));
        triMesh fixed, moving;
        makeScan(fixed);
        makeScan(moving);
        moving.transform(matrix4<float>().getRotateDeg(25.0f, 0.0f, 0.0f, 1.0f) *
                         matrix4<float>().getTranslate(6.0f, 4.0f, 0.0f));
        fixed.writePlyToFile(folder.file("fix.ply"), false, true, nullptr);
        moving.writePlyToFile(folder.file("mov.ply"), false, true, nullptr);
        if (!tool)
            return;
        tool->setFixModel(folder.file("fix.ply"));
        tool->setMovModel(folder.file("mov.ply"));
    }
    void frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            main.tick();
            app.pass();
            tool->waitForWorker();
        }
    }
    // The tool state entered and drawn, then three points marked on each side (the moving ones moved
    // by offset).
    void enterAndMarkThree(const unsigned* vertices, const point3<float>& offset)
    {
        app.states.currentState.setValue(STATE);
        frames(2);
        gw123Align* step = tool->getAlignStep();
        for (int k = 0; k < 3; ++k)
        {
            step->fixPreview->markAt(tool->getFixModel().vPos(vertices[k]));
            step->movPreview->markAt(tool->getMovModel().vPos(vertices[k]) + offset);
        }
    }
    std::vector<std::uint8_t> shoot()
    {
        frames(4);
        return main.rgba(width, height);
    }
    // A Shift and left double click in window coordinates at that viewport pixel of the preview, on
    // its client area (where the window's handlers live).
    void shiftDoubleClick(gw123AlignPreview* preview, float x, float y)
    {
        x += preview->getClientArea()->getAbsolutePos().x;
        y += preview->getClientArea()->getAbsolutePos().y;
        SYSTEM::INPUT::inputContext* input = preview->getWindow()->getInputContext();
        input->keys[16].setValue(true);
        input->events.emplace_back(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOUBLE_CLICK,
                                   SYSTEM::sharedPointer<SYSTEM::INPUT::inputEvent>(new SYSTEM::INPUT::inputEvent(
                                       SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOUBLE_CLICK, preview->getClientArea(), nullptr, x, y, 0, 0, 0)));
        static_cast<GUI::guiController*>(main.getGuiController())->update();
        input->keys[16].setValue(false);
    }

    roveze_test::tempFolder folder;
    roveze_test::frameApplication app;
    roveze_test::hostMainWindow main;
    bool opened = false;
    gwWizardContainer123Align* tool = nullptr;
};

const unsigned POINTS[3] = {42, 78, 1620};
} // namespace

TEST(alignFrame, bothPreviewsWithThreeNumberedPointsAndTheMovingScanOverTheFixedOne)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    alignFrame f;
    ASSERT_TRUE(f.opened);
    ASSERT_NE(f.tool, nullptr);
    f.enterAndMarkThree(POINTS, point3<float>(0.0f, 0.0f, 0.0f));
    gw123Align* step = f.tool->getAlignStep();
    ASSERT_NE(f.tool->getMatchMatrix(), matrix4<float>::IDENTITY());
    const std::vector<std::uint8_t> shot = f.shoot();
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("pointPairAlignmentTool", width, height, shot);
    for (gw123AlignPreview* p : {step->fixPreview, step->movPreview})
        for (unsigned slot = 0; slot < alignMarkers::COUNT; ++slot)
            EXPECT_EQ(p->records[slot].numberPanel->visible.cV(), slot < 3) << p->previewIndex << " " << slot;
    // The fit brings the moving scan onto the fixed one.
    const point3<float> moved = f.tool->getMovModel().vPos(POINTS[1]) * f.tool->getMatchMatrix();
    roveze_test::expectNear(moved, f.tool->getFixModel().vPos(POINTS[1]), 1e-3f);
}

TEST(alignFrame, aShiftDoubleClickPlacesAPointWhereThePreviewShowsTheModel)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    alignFrame f;
    ASSERT_TRUE(f.opened);
    ASSERT_NE(f.tool, nullptr);
    f.app.states.currentState.setValue(STATE);
    f.frames(4);
    gw123AlignPreview* preview = f.tool->getAlignStep()->movPreview;
    const point3<float> target = f.tool->getMovModel().vPos(860);
    point3<float> at;
    ASSERT_TRUE(preview->projectToPreview(target, at)) << "the preview drew its model";
    point3<float> o, d, hit;
    ASSERT_TRUE(preview->pickRayAt(int(at.x), int(at.y), o, d));
    ASSERT_TRUE(f.tool->getMovModel().getRayIntersect(MATH::ray3<float>(o, d), hit)) << at.x << " " << at.y;
    EXPECT_LT((hit - target).norm(), 1.0f);
    f.shiftDoubleClick(preview, at.x, at.y);
    const std::vector<point3<float>> placed = preview->markers.setPositions();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_LT((placed[0] - target).norm(), 1.0f) << "the hit lies where the preview shows the vertex";
    EXPECT_TRUE(f.tool->getAlignStep()->fixPreview->markers.setPositions().empty());

    // Without Shift nothing is marked; a second Shift double click on the point removes it.
    SYSTEM::INPUT::inputContext* input = preview->getWindow()->getInputContext();
    input->events.emplace_back(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOUBLE_CLICK,
                               SYSTEM::sharedPointer<SYSTEM::INPUT::inputEvent>(new SYSTEM::INPUT::inputEvent(
                                   SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOUBLE_CLICK, preview->getClientArea(), nullptr,
                                   at.x + preview->getClientArea()->getAbsolutePos().x,
                                   at.y + preview->getClientArea()->getAbsolutePos().y, 0, 0, 0)));
    f.frames(1);
    EXPECT_EQ(preview->markers.setPositions().size(), 1u);
    f.frames(1);
    f.shiftDoubleClick(preview, at.x, at.y);
    EXPECT_TRUE(preview->markers.setPositions().empty());
}

// The previews go on drawing while the fine alignment runs; the refined match appears when it ends and
// the meshes they draw keep the identity.
TEST(alignFrame, thePreviewsDrawDuringAFineAlignment)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    alignFrame f;
    ASSERT_TRUE(f.opened);
    ASSERT_NE(f.tool, nullptr);
    f.enterAndMarkThree(POINTS, point3<float>(0.2f, 0.0f, 0.0f));
    gw123Align* step = f.tool->getAlignStep();
    const matrix4<float> start = f.tool->getMatchMatrix();
    f.tool->onFineAlign(nullptr);
    for (int frame = 0; frame < 3; ++frame)
    {
        f.main.tick();
        f.app.pass();
    }
    f.tool->waitForWorker();
    f.frames(1);
    EXPECT_FALSE(f.app.states.busy.cV());
    EXPECT_NE(f.tool->getMatchMatrix(), start);
    EXPECT_FALSE(f.tool->getMatchChanged());
    point3<float> at;
    EXPECT_TRUE(step->movPreview->projectToPreview(f.tool->getMovModel().vPos(POINTS[0]), at));
    EXPECT_EQ(f.tool->getMovModel().world(), matrix4<float>::IDENTITY());
    const point3<float> moved = f.tool->getMovModel().vPos(860) * f.tool->getMatchMatrix();
    roveze_test::expectNear(moved, f.tool->getFixModel().vPos(860), 0.05f);
}
