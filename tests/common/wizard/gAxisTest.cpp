#include "common/wizard/gAxis.h"

#include "engine/gui/label.h"
#include "engine/postprocessing/triMesh.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "platform/sdlWindow.h"
#include "tests/engine/renderer/sceneWindow.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/readBackGL.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

using namespace RIR;
using P3 = MATH::point3<float>;
using M4 = MATH::matrix4<float>;

namespace
{

const int WIDTH = 640;
const int HEIGHT = 480;

// A real window whose frame is cleared to black and then shows the gizmo of its trackball.
struct gizmoWindow
{
    gizmoWindow() : gl(WIDTH, HEIGHT)
    {
        win.setRect2D(0, 0, WIDTH, HEIGHT);
        app.addWin(&win);
        for (int i = 0; i < 3; ++i)
            app.pass();
        trackball = win.getSgController()->addTrackballNode("cam");
        axis = std::make_unique<gAxis>(&win, nullptr, trackball);
        initialised = axis->init();
        win.afterDraw = [this] {
            glViewport(0, 0, WIDTH, HEIGHT);
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            axis->update();
            axis->draw();
        };
    }
    void drawFrames()
    {
        for (int frame = 0; frame < 3; ++frame)
        {
            win.tick();
            app.pass();
        }
    }
    // New labels fade from the skin's text colour to their own over a fixed span of wall-clock time,
    // so a frame read while they fade shows them dim; draws until every label shows its own colour.
    bool drawUntilLabelsSettled()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (fading())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            drawFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        drawFrames();
        return true;
    }
    bool fading() const
    {
        for (GUI::label* l : axis->axisLabels)
            if (l &&
                (l->hasFlag(GUI::WFLAGS_COLOR_TRANSITION) || l->getText().color.cV() != l->getTextColorTo()))
                return true;
        return false;
    }
    // Pixels brighter than the background inside the gizmo's corner, and far from it (labels centred
    // near the corner's edge may reach half their width beyond it).
    void countLit(int& inside, int& outside) const
    {
        inside = outside = 0;
        for (int y = 0; y < HEIGHT; y += 2)
            for (int x = 0; x < WIDTH; x += 2)
            {
                const std::array<int, 3> c = gl.at(x, y);
                if (c[0] + c[1] + c[2] <= 60)
                    continue;
                if (x >= WIDTH - gAxis::SIZE && y >= HEIGHT - gAxis::SIZE)
                    ++inside;
                else if (x < WIDTH - gAxis::SIZE - 64 || y < HEIGHT - gAxis::SIZE - 32)
                    ++outside;
            }
    }

    // Grey arrow pixels on the gizmo's horizontal centre line, left and right of its centre.
    void countGreyBeside(int& left, int& right) const
    {
        left = right = 0;
        const int cx = WIDTH - gAxis::SIZE / 2, cy = HEIGHT - gAxis::SIZE / 2;
        for (int y = cy - 3; y <= cy + 3; ++y)
            for (int x = WIDTH - gAxis::SIZE; x < WIDTH; ++x)
            {
                const std::array<int, 3> c = gl.at(x, y);
                const bool grey = std::abs(c[0] - c[1]) < 20 && std::abs(c[1] - c[2]) < 20 && c[0] > 50;
                if (grey && x < cx - 10)
                    ++left;
                if (grey && x > cx + 10)
                    ++right;
            }
    }

    roveze_test::passApplication app;
    roveze_test::readBackGL gl;
    roveze_test::sceneWindow win{&gl};
    CAM::trackballNode* trackball = nullptr;
    std::unique_ptr<gAxis> axis;
    bool initialised = false;
};

void expectNear(const P3& a, const P3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 0.5f) << what;
    EXPECT_NEAR(a.y, b.y, 0.5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

} // namespace

TEST(gAxis, buildsItsChainAndSitsInTheTopRightCorner)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    gizmoWindow w;
    ASSERT_TRUE(w.initialised);
    SG::sgController& sg = w.axis->getSgController();
    const char* const chain[] = {"RENDER_TARGET", "viewport", "scaleMat", "TRACK_ROT", "orthoCam", "z", "lighting",
                                 "light0", "alpha", "blend", "cull", "texture", "colorMaterial"};
    EXPECT_EQ(sg.getRoot(), sg.getNode("RENDER_TARGET"));
    for (std::size_t i = 1; i < sizeof chain / sizeof *chain; ++i)
        EXPECT_TRUE(sg.getNode(chain[i])->isConnectTo(sg.getNode(chain[i - 1]))) << chain[i];
    for (const char* mesh : {"A0_C0", "A0_CY", "A1_C0", "A1_CY", "A2_C0", "A2_CY"})
        EXPECT_TRUE(sg.getNode(mesh)->isConnectTo(sg.getNode("colorMaterial"))) << mesh;
    for (GUI::label* l : w.axis->axisLabels)
        ASSERT_NE(l, nullptr);
    EXPECT_EQ(w.axis->axisLabels[0]->getCaption(), L"X-Axis");

    ASSERT_TRUE(w.drawUntilLabelsSettled());
    ASSERT_FALSE(w.gl.pixels.empty());
    roveze_test::writePngArtefact("gAxis_topRight", WIDTH, HEIGHT, w.gl.pixels);
    EXPECT_EQ(w.axis->rectX.cV(), WIDTH - gAxis::SIZE);
    EXPECT_EQ(w.axis->rectY.cV(), HEIGHT - gAxis::SIZE);
    EXPECT_EQ(w.axis->rectWidth.cV(), gAxis::SIZE);
    int inside = 0, outside = 0;
    w.countLit(inside, outside);
    EXPECT_GT(inside, 100) << "arrows and labels are drawn in the corner";
    EXPECT_EQ(outside, 0) << "the gizmo stays in its corner";
    const P3 x = w.axis->labelCentre(0);
    EXPECT_GT(x.x, WIDTH - gAxis::SIZE);
    EXPECT_GT(x.y, HEIGHT - gAxis::SIZE);

    w.axis->labelsVisible.setValue(false);
    w.drawFrames();
    w.countLit(inside, outside);
    EXPECT_EQ(inside + outside, 0) << "hidden labels hide the whole gizmo";
    EXPECT_FALSE(w.axis->axisLabels[1]->visible.cV());
}

TEST(gAxis, aQuarterTurnAboutYBringsTheXArrowWhereZWas)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    gizmoWindow w;
    ASSERT_TRUE(w.initialised);
    w.drawFrames();
    int left = 0, right = 0;
    w.countGreyBeside(left, right);
    EXPECT_GT(left, 10) << "the x arrow points left (the gizmo mirrors x)";
    EXPECT_EQ(right, 0);
    const P3 zBefore = w.axis->labelCentre(2);
    const P3 xBefore = w.axis->labelCentre(0);
    const M4 turn = M4().setRotateDeg(90.0f, 0.0f, 1.0f, 0.0f);
    // The x label sits on the arrow's side of the mirrored axis; the turn that carries it onto +z.
    const P3 carried = P3(-0.8f, 0, 0) * turn;
    ASSERT_NEAR(carried.z, 0.8f, 1e-5f);
    w.trackball->rotationMatrix.setValue(turn);
    expectNear(w.axis->labelCentre(0), zBefore, "the x label moves where the z label was");
    EXPECT_GT(std::abs(w.axis->labelCentre(0).x - xBefore.x) + std::abs(w.axis->labelCentre(0).z - xBefore.z), 1e-3f);
    const M4& rotation = w.axis->getSgController().getTransformStateNode("TRACK_ROT")->world().cV();
    EXPECT_EQ(rotation, turn) << "the arrows turn with the trackball";
    w.drawFrames();
    ASSERT_FALSE(w.gl.pixels.empty());
    roveze_test::writePngArtefact("gAxis_quarterTurnAboutY", WIDTH, HEIGHT, w.gl.pixels);
    w.countGreyBeside(left, right);
    EXPECT_EQ(left, 0) << "the x arrow now points along the view, where z pointed";
    EXPECT_GT(right, 10) << "and the z arrow lies across the view";
}

// Wherever the arrows point and whatever the view's size, no label leaves the view or covers another.
TEST(gAxis, theLabelsStayInsideTheViewAndClearOfEachOther)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    gizmoWindow w;
    ASSERT_TRUE(w.initialised);
    const M4 identity;
    const struct
    {
        const char* name;
        int width, height;
        M4 turn;
    } cases[] = {
        {"gAxis_labels_front", WIDTH, HEIGHT, identity},
        {"gAxis_labels_turned", WIDTH, HEIGHT,
         M4().setRotateDeg(35.0f, 0.0f, 1.0f, 0.0f) * M4().setRotateDeg(25.0f, 1.0f, 0.0f, 0.0f)},
        {"gAxis_labels_xTowardsTheViewer", WIDTH, HEIGHT, M4().setRotateDeg(90.0f, 0.0f, 1.0f, 0.0f)},
        {"gAxis_labels_smallView", 300, 200, M4().setRotateDeg(-40.0f, 0.0f, 0.0f, 1.0f)},
        {"gAxis_labels_viewOfTheGizmosSize", gAxis::SIZE, gAxis::SIZE, identity},
    };
    for (const auto& c : cases)
    {
        w.win.getRenderingContext()->width.setValue(c.width);
        w.win.getRenderingContext()->height.setValue(c.height);
        w.trackball->rotationMatrix.setValue(c.turn);
        ASSERT_TRUE(w.drawUntilLabelsSettled()) << c.name;
        ASSERT_FALSE(w.gl.pixels.empty());
        roveze_test::writePngArtefact(c.name, WIDTH, HEIGHT, w.gl.pixels);
        struct rect
        {
            float x, y, width, height;
        };
        std::vector<rect> rects;
        for (GUI::label* l : w.axis->axisLabels)
        {
            ASSERT_NE(l, nullptr);
            rects.push_back({l->getPositionX(), l->getPositionY(), l->getWidth(), l->getHeight()});
            const rect& r = rects.back();
            EXPECT_GT(r.width, 10.0f) << c.name;
            EXPECT_GE(r.x, 0.0f) << c.name;
            EXPECT_GE(r.y, 0.0f) << c.name;
            EXPECT_LE(r.x + r.width, float(c.width)) << c.name;
            EXPECT_LE(r.y + r.height, float(c.height)) << c.name;
        }
        for (std::size_t a = 0; a < rects.size(); ++a)
            for (std::size_t b = a + 1; b < rects.size(); ++b)
            {
                const rect &p = rects[a], &q = rects[b];
                const bool apart = p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y ||
                                   q.y + q.height <= p.y;
                EXPECT_TRUE(apart) << c.name << ": labels " << a << " and " << b;
            }
    }
}

TEST(gAxis, followsAResizedHost)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    gizmoWindow w;
    w.win.getRenderingContext()->width.setValue(900);
    w.win.getRenderingContext()->height.setValue(700);
    w.axis->update();
    EXPECT_EQ(w.axis->rectX.cV(), 900 - gAxis::SIZE);
    EXPECT_EQ(w.axis->rectY.cV(), 700 - gAxis::SIZE);
    const auto* viewport = w.axis->getSgController().getViewportStateNode("viewport");
    EXPECT_EQ(viewport->rectX.cV(), 900 - gAxis::SIZE) << "the viewport follows the rectangle";
    EXPECT_EQ(viewport->rectHeight.cV(), gAxis::SIZE);
}
