#include "common/wizard/gwPreview.h"
#include "common/wizard/gwView.h"

#include "engine/gui/panel.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/panelHost.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/referenceImage.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace RIR;
using RIR::MESH::EDITING::editMeshNode;

namespace
{

const int width = 480;
const int height = 320;
const std::array<int, 3> BACKGROUND = {90, 110, 130};

// A sphere of radius r at (cx, 0, 0) from 24 x 12 quads of longitude and latitude, a cone reaching
// 2.5 r along +y on top of it, so that every view sees a different outline.
void sphereWithCone(editMeshNode& n, float cx, float r)
{
    const unsigned lon = 24, lat = 12;
    std::vector<unsigned> v;
    for (unsigned j = 0; j <= lat; ++j)
        for (unsigned i = 0; i < lon; ++i)
        {
            const float t = float(M_PI) * j / lat, p = 2 * float(M_PI) * i / lon;
            v.push_back(n.addVertex(cx + r * std::sin(t) * std::cos(p), r * std::cos(t), r * std::sin(t) * std::sin(p)));
        }
    for (unsigned j = 0; j < lat; ++j)
        for (unsigned i = 0; i < lon; ++i)
        {
            const unsigned a = v[j * lon + i], b = v[j * lon + (i + 1) % lon], c = v[(j + 1) * lon + i],
                           d = v[(j + 1) * lon + (i + 1) % lon];
            n.addTriFace(a, b, c);
            n.addTriFace(b, d, c);
        }
    const unsigned tip = n.addVertex(cx, 2.5f * r, 0);
    std::vector<unsigned> ring;
    for (unsigned i = 0; i < lon; ++i)
    {
        const float p = 2 * float(M_PI) * i / lon;
        ring.push_back(n.addVertex(cx + 0.6f * r * std::cos(p), 0.8f * r, 0.6f * r * std::sin(p)));
    }
    for (unsigned i = 0; i < lon; ++i)
        n.addTriFace(ring[i], tip, ring[(i + 1) % lon]);
}

const std::array<int, 3> DESKTOP = {30, 30, 40};

// Pixels that differ from the colour under them by more than 40 in the sum of the channels.
int litPixels(const roveze_test::guiFrameWindow& frame, int x0, int y0, int x1, int y1, const std::array<int, 3>& under)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const std::array<int, 3> c = frame.gl.at(x, y);
            count += std::abs(c[0] - under[0]) + std::abs(c[1] - under[1]) + std::abs(c[2] - under[2]) > 40;
        }
    return count;
}

void expectLikeReference(const char* name, const roveze_test::guiFrameWindow& frame)
{
    roveze_test::writePngArtefact(name, width, height, frame.gl.pixels);
    const int differing = roveze_test::differsFromReference(name, width, height, frame.gl.pixels, 12);
    EXPECT_GE(differing, 0) << name;
    EXPECT_LE(differing, width * height / 200) << name;
}

// The whole window cleared to the background before the GUI pass draws the windows.
void clearEachFrame(roveze_test::guiFrameWindow& frame)
{
    frame.win.afterDraw = [] {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(BACKGROUND[0] / 255.0f, BACKGROUND[1] / 255.0f, BACKGROUND[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
}

// Colours fade toward new values over 250 ms of update time: the frame read comes after they ended.
void settle(roveze_test::guiFrameWindow& frame)
{
    frame.drawFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    frame.drawFrames();
}

// The normal look of the main program: a light grey material.
class lookApplication : public roveze_test::panelApplication
{
public:
    void changeMeshRenderingToNormal(meshInterface* mesh) const override { changeMeshRenderingToTooth(mesh); }
};

// A real window cleared to the background every frame and an application whose desktop colour is
// DESKTOP.
struct shot
{
    shot()
    {
        clearEachFrame(frame);
        app.settingsObject.COLOR_BK0.setValue(CORE::color(DESKTOP[0], DESKTOP[1], DESKTOP[2], 255));
        app.settingsObject.COLOR_BK1.setValue(CORE::color(DESKTOP[0], DESKTOP[1], DESKTOP[2], 255));
    }
    // The window given the application and its rectangle, added to the GUI (which runs its init).
    template <class W> W* add(const std::string& name, W* w, float x, float y, float wide, float high)
    {
        w->appInterface = &app;
        w->setRect2D(x, y, wide, high);
        return frame.gui().addWidget(name, w) == w ? w : nullptr;
    }
    roveze_test::guiFrameWindow frame{width, height, BACKGROUND};
    lookApplication app;
};

} // namespace

// A preview of a PLY file: the model fitted in the middle over the window's desktop, the toolbar
// top left.
TEST(gwPreviewFrame, previewOfALoadedPly)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    shot f;
    ASSERT_TRUE(f.frame.ready());
    roveze_test::guiFrameWindow& frame = f.frame;
    roveze_test::tempFolder folder;
    editMeshNode source;
    sphereWithCone(source, 5, 1);
    ASSERT_TRUE(source.writePlyToFile(folder.file("model.ply"), false, true, nullptr));
    gwPreview* preview = f.add("PV", new gwPreview(&frame.win, "PV", true, false), 40, 20, 400, 280);
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->loadPlyModel(folder.file("model.ply")));
    preview->show();
    settle(frame);
    ASSERT_FALSE(frame.gl.pixels.empty());

    const MATH::point3<float> at = preview->getAbsolutePos();
    const int cx = int(at.x) + 200, cy = int(at.y) + 140;
    const std::array<int, 3> middle = frame.gl.at(cx, cy), corner = frame.gl.at(int(at.x) + 390, int(at.y) + 10);
    EXPECT_GT(middle[0] + middle[1] + middle[2], corner[0] + corner[1] + corner[2] + 60)
        << "the lit model in the middle, the dark desktop in the corner";
    EXPECT_LT(std::abs(corner[0] - DESKTOP[0]) + std::abs(corner[1] - DESKTOP[1]) + std::abs(corner[2] - DESKTOP[2]), 30)
        << "the preview's desktop follows the background colour";
    EXPECT_EQ(litPixels(frame, 0, 0, int(at.x) - 2, height, BACKGROUND), 0) << "nothing drawn outside the preview";
    expectLikeReference("gwPreviewPly", frame);
}

// Six views of two models: the first model in the top-left view, the second in the top-right one,
// both in the other four.
TEST(gwPreviewFrame, sixViewsOfTwoMeshes)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    shot f;
    ASSERT_TRUE(f.frame.ready());
    roveze_test::guiFrameWindow& frame = f.frame;
    lookApplication& app = f.app;
    app.settingsObject.trackballVisible.setValue(true);
    gw6View* six = f.add("SIX", new gw6View(&frame.win, 30), 0, 0, width, height);
    ASSERT_NE(six, nullptr);
    editMeshNode upper, lower;
    sphereWithCone(upper, -1, 1);
    sphereWithCone(lower, 1, 0.7f);
    ASSERT_TRUE(six->addModelFromMesh(&upper, &app, 0, 0, 0, true));
    ASSERT_TRUE(six->addModelFromMesh(&lower, &app, 0, 0, 0, true));
    six->captions = {L"Right", L"Front", L"Left"};
    app.states.currentState.setValue(30ul);
    ASSERT_TRUE(six->visible.cV());
    settle(frame);
    ASSERT_FALSE(frame.gl.pixels.empty());

    for (std::size_t i = 0; i < 6; ++i)
    {
        gwView* view = six->views[i];
        const MATH::point3<float> at = view->getAbsolutePos();
        const int x0 = int(at.x), y0 = int(at.y), x1 = x0 + int(view->getWidth()), y1 = y0 + int(view->getHeight());
        EXPECT_GT(litPixels(frame, x0 + 2, y0 + 2, x1 - 2, y1 - 2, DESKTOP), 200) << "view " << i << " shows its models";
    }
    EXPECT_LT(six->views[0]->getAbsolutePos().y, six->views[3]->getAbsolutePos().y) << "views 0 to 2 below";
    expectLikeReference("gw6View", frame);
}
