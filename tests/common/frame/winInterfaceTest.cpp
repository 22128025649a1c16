#include "common/frame/winInterface.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/inputEvent.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

#include <vector>

using namespace RIR;
using MATH::point3;

namespace
{

// A window over the harness's engine window that records what reaches the overridable operations.
class probeWindow : public winInterface
{
public:
    probeWindow(SYSTEM::winBase* w, CAM::trackballNode* t) : winInterface(w, t) {}
    void setProjection(CAM_PROJECTION_MODE mode) override { projections.push_back(mode); }
    void setMagnify(float amount) override
    {
        magnified.push_back(amount);
        winInterface::setMagnify(amount);
    }
    using winInterface::setMagnify;
    std::vector<int> projections;
    std::vector<float> magnified;
};

struct cameraFixture
{
    roveze_test::guiHarness h{320, 240};
    CAM::trackballNode ball{&h.win, h.win.getInputContext(), h.win.getRenderingContext()};
    probeWindow win{&h.win, &ball};
    GUI::widget* button = h.gui().add(GUI::WC_BUTTON, "B");
    void press(void (winInterface::*handler)(const SYSTEM::INPUT::inputEvent*), float value)
    {
        button->value.setValue(value);
        SYSTEM::INPUT::inputEvent e(SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, button, nullptr);
        (win.*handler)(&e);
    }
    // Moves the camera away from every preset state.
    void disturb()
    {
        ball.rotationCenter.setValue(point3<float>(1, 2, 3));
        ball.setScaleFactor(2);
        ball.initViewMatrix(MATH::matrix4<float>().getLookAtLH({4, 4, 4}, {0, 0, 0}, {0, 1, 0}));
    }
};

MATH::matrix4<float> lookAt(point3<float> eye, point3<float> up)
{
    return MATH::matrix4<float>().getLookAtLH(eye, point3<float>(0, 0, 0), up);
}

TEST(winInterface, viewPresetsForEachViewAndConstraint)
{
    struct row
    {
        int view;
        point3<float> eye;
        point3<float> up;
        point3<float> axis;
    };
    const row rows[] = {
        {0, {0, 3, 0}, {0, 0, -1}, {0, 1, 0}}, {1, {0, -3, 0}, {0, 0, 1}, {0, -1, 0}},
        {2, {3, 0, 0}, {0, 1, 0}, {1, 0, 0}},  {3, {-3, 0, 0}, {0, 1, 0}, {-1, 0, 0}},
        {4, {0, 0, 3}, {0, 1, 0}, {0, 0, 1}},  {5, {0, 0, -3}, {0, 1, 0}, {0, 0, -1}},
    };
    for (const row& r : rows)
        for (bool constrain : {false, true})
        {
            cameraFixture f;
            f.disturb();
            f.win.setView(winInterface::CAM_VIEW_MODE(r.view), constrain);
            const std::string where = std::to_string(r.view) + (constrain ? " constrained" : " free");
            EXPECT_TRUE(f.ball.view().cV() == lookAt(r.eye, r.up)) << where;
            EXPECT_EQ(f.ball.rotationCenter.cV(), point3<float>(0, 0, 0)) << where;
            EXPECT_EQ(f.ball.getScaleFactor(), point3<float>(5, 5, 5)) << where;
            EXPECT_EQ(f.ball.getRotationType(), constrain ? CAM::ROTATION_AXIS : CAM::ROTATION_FREE) << where;
            if (constrain)
            {
                const point3<float>& a = f.ball.getRotationAxis();
                EXPECT_NEAR(a.x, r.axis.x, 1e-6f) << where;
                EXPECT_NEAR(a.y, r.axis.y, 1e-6f) << where;
                EXPECT_NEAR(a.z, r.axis.z, 1e-6f) << where;
            }
        }
}

TEST(winInterface, unknownViewKeepsTheMatrixButResetsTheRest)
{
    for (bool constrain : {false, true})
    {
        cameraFixture f;
        f.disturb();
        const MATH::matrix4<float> before = f.ball.view().cV();
        f.win.setView(winInterface::CAM_VIEW_MODE(7), constrain);
        EXPECT_TRUE(f.ball.view().cV() == before);
        EXPECT_EQ(f.ball.rotationCenter.cV(), point3<float>(0, 0, 0));
        EXPECT_EQ(f.ball.getScaleFactor(), point3<float>(5, 5, 5));
        EXPECT_EQ(f.ball.getRotationType(), CAM::ROTATION_FREE);
    }
}

TEST(winInterface, handlersTruncateTheButtonValue)
{
    cameraFixture f;
    f.press(&winInterface::onChangeViewConstrain, 4.7f);
    EXPECT_TRUE(f.ball.view().cV() == lookAt({0, 0, 3}, {0, 1, 0}));
    EXPECT_EQ(f.ball.getRotationType(), CAM::ROTATION_AXIS);
    f.press(&winInterface::onChangeView, 2.2f);
    EXPECT_TRUE(f.ball.view().cV() == lookAt({3, 0, 0}, {0, 1, 0}));
    EXPECT_EQ(f.ball.getRotationType(), CAM::ROTATION_FREE);
    f.press(&winInterface::onChangeProjection, 1.9f);
    f.press(&winInterface::onChangeProjection, 0.5f);
    EXPECT_EQ(f.win.projections, (std::vector<int>{1, 0}));
}

TEST(winInterface, magnifyStepsGoThroughTheVirtualTable)
{
    cameraFixture f;
    f.press(&winInterface::onChangeMagnify, 0);
    f.press(&winInterface::onChangeMagnify, 1);
    f.win.setMagnify(winInterface::CAM_MAGNIFY_MODE(2));
    EXPECT_EQ(f.win.magnified, (std::vector<float>{-0.1f, 0.1f, 0.1f}));
}

TEST(winInterface, trackballResetKeepsAnAxisConstraint)
{
    cameraFixture f;
    f.win.setView(winInterface::CAM_VIEW_FRONT, true);
    f.disturb();
    const MATH::matrix4<float> view = f.ball.view().cV();
    f.win.setTrackBallReset();
    EXPECT_EQ(f.ball.getRotationType(), CAM::ROTATION_AXIS);
    EXPECT_NEAR(f.ball.getRotationAxis().z, 1, 1e-6f);
    EXPECT_EQ(f.ball.rotationCenter.cV(), point3<float>(0, 0, 0));
    EXPECT_EQ(f.ball.getScaleFactor(), point3<float>(5, 5, 5));
    EXPECT_TRUE(f.ball.view().cV() == view);

    f.win.setView(winInterface::CAM_VIEW_FRONT, false);
    f.win.setTrackBallReset();
    EXPECT_EQ(f.ball.getRotationType(), CAM::ROTATION_FREE);
}

TEST(winInterface, cameraStatePresetAndNullCamera)
{
    RENDERING::cameraState camera;
    winInterface::setViewToCameraState(winInterface::CAM_VIEW_LEFT, &camera, 10);
    EXPECT_TRUE(camera.view().cV() == lookAt({-10, 0, 0}, {0, 1, 0}));
    winInterface::setViewToCameraState(winInterface::CAM_VIEW_MODE(6), &camera, 10);
    EXPECT_TRUE(camera.view().cV() == lookAt({-10, 0, 0}, {0, 1, 0}));
    winInterface::setViewToCameraState(winInterface::CAM_VIEW_TOP, nullptr, 10);

    roveze_test::guiHarness h;
    probeWindow none(&h.win, nullptr);
    none.setView(winInterface::CAM_VIEW_TOP, true);
    none.setTrackBallReset();
    none.setMagnify(0.5f);
    EXPECT_EQ(none.getProjection(), winInterface::CAM_PROJECTION_PARALLEL);
    EXPECT_EQ(none.magnified, std::vector<float>{0.5f});
}

TEST(winInterface, parentHandlesAndDrawProjection)
{
    cameraFixture f;
    int marker = 0;
    f.win.setParentHinstance(&marker);
    EXPECT_EQ(f.win.getParentHinstance(), &marker);
    EXPECT_EQ(f.win.getHInstanceParent(), &marker);
    EXPECT_EQ(f.win.getHWndParent(), nullptr);
    f.ball.initProjectionMatrix(true, 45, 1, 0.1f, 10);
    EXPECT_EQ(f.win.getProjection(), winInterface::CAM_PROJECTION_PERSPECTIVE);
    f.win.draw();
    EXPECT_EQ(f.win.projections, std::vector<int>{1});
}

} // namespace

namespace
{

class themeMainWindow : public winMainInterface
{
public:
    themeMainWindow() : winMainInterface(false, false, "") {}
};

class themeApplication : public applicationInterface
{
public:
    themeApplication() : applicationInterface("", L"Test") { settings = &ownSettings; }
    ~themeApplication() override { settings = nullptr; }
    winMainInterface* getWinMainInterface() override { return main; }
    applicationSettingsInterface ownSettings;
    winMainInterface* main = nullptr;
};

TEST(winInterface, backgroundThemeFollowsTheSettings)
{
    themeApplication app;
    themeMainWindow main;
    CORE::textureStorage& textures = *main.getRenderingContext()->textureStorage;
    const char* id = "RES_DESKTOP_BACKGROUND_IMG";

    // Without a main window nothing is loaded.
    main.appInterface = &app;
    EXPECT_TRUE(main.winInterface::init());
    EXPECT_FALSE(textures.isValid(id));

    app.main = &main;
    app.ownSettings.BackgroundTheme.setValue(std::string("bk1.png"));
    EXPECT_TRUE(textures.isValid(id));
    app.ownSettings.BackgroundTheme.setValue(std::string("missing.png"));
    EXPECT_FALSE(textures.isValid(id));
    app.ownSettings.BackgroundTheme.setValue(std::string("bk1.png"));
    EXPECT_TRUE(textures.isValid(id));
    app.ownSettings.BackgroundTheme.setValue(std::string());
    EXPECT_FALSE(textures.isValid(id));
}

TEST(winInterface, themeChangeAfterTheWindowWentReachesNothing)
{
    themeApplication app;
    {
        themeMainWindow main;
        main.appInterface = &app;
        app.main = &main;
        main.winInterface::init();
        app.main = nullptr;
    }
    app.ownSettings.BackgroundTheme.setValue(std::string("bk1.png"));
    EXPECT_EQ(app.ownSettings.BackgroundTheme.getChangeDelegatesCount(), 1);
}

} // namespace

namespace
{

TEST(gWinInterface, projectionOverItsOwnViewport)
{
    roveze_test::guiHarness h{320, 240};
    CAM::trackballNode ball{&h.win, h.win.getInputContext(), h.win.getRenderingContext()};
    // The controller owns its windows.
    auto* made = new gWinInterface(&h.win, &ball);
    ASSERT_EQ(h.gui().addWidget("INNER", made), made);
    gWinInterface& inner = *made;
    RENDERING::renderingContext* ctx = inner.GUI::window::getRenderingContext();
    ASSERT_NE(ctx, nullptr);
    ctx->width.setValue(0);
    ctx->height.setValue(0);
    inner.setProjection(winInterface::CAM_PROJECTION_PERSPECTIVE);
    EXPECT_FALSE(ball.isInitProj());

    ctx->width.setValue(200);
    ctx->height.setValue(100);
    inner.setProjection(winInterface::CAM_PROJECTION_MODE(3));
    EXPECT_TRUE(ball.isInitProjectionPerspective());
    RENDERING::cameraState expected;
    expected.initProjectionMatrix(true, 45, 2, 0.01f, 20);
    EXPECT_TRUE(ball.proj().cV() == expected.proj().cV());
    inner.setProjection(winInterface::CAM_PROJECTION_PARALLEL);
    EXPECT_EQ(inner.getProjection(), winInterface::CAM_PROJECTION_PARALLEL);
    inner.resizeUpdate();
}

} // namespace
