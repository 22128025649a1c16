#include "common/wizard/gwAppWindowInterface.h"

#include "common/frame/applicationInterface.h"
#include "common/wizard/gAxis.h"
#include "engine/gui/picturebox.h"
#include "engine/renderer/pickRayNode.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/inputContext.h"
#include "engine/system/inputEvent.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RIR;
using P3 = MATH::point3<float>;

namespace
{

class stepApplication : public applicationInterface
{
public:
    stepApplication() : applicationInterface("", L"Test") { settings = &ownSettings; }
    ~stepApplication() override { settings = nullptr; }
    applicationSettingsInterface ownSettings;
};

// The main window's view toolbar as the keys see it: enabled items and a log of handler calls.
class toolbarProbe : public mainViewControls
{
public:
    bool getTrackballResetIsEnabled() const override { return enabled; }
    bool getMagnifyInIsEnabled() const override { return enabled; }
    bool getMagnifyOutIsEnabled() const override { return enabled; }
    bool getParallelProjIsEnabled() const override { return enabled; }
    bool getPerspProjIsEnabled() const override { return enabled; }
    void onChangeMeshShadingToFlat(const SYSTEM::INPUT::inputEvent*) override { log.push_back("flat"); }
    void onChangeMeshShadingToSmooth(const SYSTEM::INPUT::inputEvent*) override { log.push_back("smooth"); }
    void onChangeRenderFlagsToShowEdge(const SYSTEM::INPUT::inputEvent*) override { log.push_back("edge"); }
    void onChangeRenderFlagsToShowPoints(const SYSTEM::INPUT::inputEvent*) override
    {
        log.push_back("points");
    }
    void onChangeProjectionToParallel(const SYSTEM::INPUT::inputEvent*) override
    {
        log.push_back("parallel");
    }
    void onChangeProjectionToPersp(const SYSTEM::INPUT::inputEvent*) override { log.push_back("persp"); }
    bool enabled = true;
    std::vector<std::string> log;
};

// A step that records its hooks and can fail its widgets.
class probeStep : public gwAppWindowInterface
{
public:
    probeStep(SYSTEM::winBase* parent, CAM::trackballNode* ball, bool widgetsOk = true)
        : gwAppWindowInterface(parent, ball, CAM_MODE_TRACKBALL), widgetsOk(widgetsOk)
    {
    }
    void onNew() override { log.push_back("new"); }
    void setMagnify(float amount) override { log.push_back(amount < 0 ? "magnifyIn" : "magnifyOut"); }
    using gwAppWindowInterface::setMagnify;
    void setProjection(CAM_PROJECTION_MODE mode) override
    {
        log.push_back(mode == CAM_PROJECTION_PARALLEL ? "ownParallel" : "ownPersp");
    }
    void setTrackBallReset() override { log.push_back("reset"); }
    void keyUp(int key)
    {
        const SYSTEM::INPUT::inputEvent e(SYSTEM::INPUT::EVENT_KEY_UP, nullptr, nullptr, key, 0);
        onKeyUp(&e);
        onAbsKeyUp(&e);
    }
    using gwAppWindowInterface::onUpdateBackgroundImg;
    std::vector<std::string> log;
    toolbarProbe toolbar;

protected:
    bool widgetsInit() override { return widgetsOk && gwAppWindowInterface::widgetsInit(); }
    void onUndo(const SYSTEM::INPUT::inputEvent* e) override { log.push_back(e ? "undo(event)" : "undo"); }
    void onRedo(const SYSTEM::INPUT::inputEvent* e) override { log.push_back(e ? "redo(event)" : "redo"); }
    mainViewControls* viewControls() override { return &toolbar; }

private:
    bool widgetsOk;
};

struct stepFixture
{
    // The controller owns the step; init runs when it is added.
    probeStep* add(const std::string& name, CAM::trackballNode* ball = nullptr, bool widgetsOk = true)
    {
        auto* step = new probeStep(&h.win, ball, widgetsOk);
        step->appInterface = &app;
        step->setRect2D(0, 0, 300, 200);
        return h.gui().addWidget(name, step) == step ? step : nullptr;
    }
    stepApplication app;
    roveze_test::guiHarness h{640, 480};
};

} // namespace

TEST(gwAppWindowInterface, buildsItsChainWithATrackballLookingFromTheLeftAndAGizmoTopRight)
{
    stepFixture f;
    probeStep* step = f.add("STEP");
    ASSERT_NE(step, nullptr);
    SG::sgController& sg = step->sceneController;
    const char* const chain[] = {
        "RENDER_TARGET", "viewport",      "customLogoNode", "lighting", "light0", "alpha",
        "blend",         "colorMaterial", "material",       "cull",     "z",      "pointSize",
        "texture",       "cam",           "PICK",           "TR",       "cube"};
    EXPECT_EQ(sg.getRoot(), sg.getNode("RENDER_TARGET"));
    for (std::size_t i = 1; i < sizeof chain / sizeof *chain; ++i)
    {
        ASSERT_NE(sg.getNode(chain[i]), nullptr) << chain[i];
        EXPECT_TRUE(sg.getNode(chain[i])->isConnectTo(sg.getNode(chain[i - 1]))) << chain[i];
    }
    ASSERT_NE(step->trackball, nullptr);
    EXPECT_EQ(static_cast<SG::node*>(step->trackball), sg.getNode("cam"));
    EXPECT_EQ(static_cast<SG::node*>(step->pickRay), sg.getNode("PICK"));
    EXPECT_EQ(static_cast<SG::node*>(step->transformState), sg.getNode("TR"));
    EXPECT_EQ(sg.getShellNode("cube")->target, &step->sceneNode);
    EXPECT_EQ(sg.getShellNode("customLogoNode")->target, &f.app.logoNode);
    EXPECT_TRUE(step->isOnlyClientArea());
    EXPECT_EQ(step->log, (std::vector<std::string>{"new"}));

    MATH::matrix4<float> left;
    left = left.getLookAtLH(P3(-3, 0, 0), P3(0, 0, 0), P3(0, 1, 0));
    EXPECT_TRUE(step->trackball->view().cV() == left) << "looks from (-3, 0, 0) with +Y up";
    EXPECT_FLOAT_EQ(step->trackball->radius.cV(), 0.8f);
    EXPECT_FLOAT_EQ(step->trackball->maxScale.cV(), 560.0f);
    f.app.ownSettings.trackballVisible.setValue(true);
    EXPECT_TRUE(step->trackball->showManipulator.cV()) << "the trackball shows with the settings";

    ASSERT_NE(step->axisGizmo, nullptr);
    const RENDERING::renderingContext* ctx = step->GUI::window::getRenderingContext();
    EXPECT_EQ(step->axisGizmo->rectWidth.cV(), gAxis::SIZE);
    EXPECT_EQ(step->axisGizmo->rectHeight.cV(), gAxis::SIZE);
    EXPECT_EQ(step->axisGizmo->rectX.cV(), ctx->x.cV() + ctx->width.cV() - gAxis::SIZE);
    EXPECT_EQ(step->axisGizmo->rectY.cV(), ctx->y.cV() + ctx->height.cV() - gAxis::SIZE);
}

TEST(gwAppWindowInterface, aSharedTrackballIsShownThroughAShell)
{
    stepFixture f;
    probeStep* first = f.add("FIRST");
    ASSERT_NE(first, nullptr);
    probeStep* second = f.add("SECOND", first->trackball);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->trackball, first->trackball);
    SG::shellNode* cam = second->sceneController.getShellNode("cam");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->target, first->trackball);
    first->trackball->rotationMatrix.setValue(MATH::matrix4<float>().setRotateDeg(30, 0, 1, 0));
    EXPECT_TRUE(static_cast<CAM::trackballNode*>(cam->target)->rotationMatrix.cV() ==
                first->trackball->rotationMatrix.cV());
}

TEST(gwAppWindowInterface, failingWidgetsLeaveTheStepWithoutKeysOrOnNew)
{
    stepFixture f;
    auto* step = new probeStep(&f.h.win, nullptr, false);
    step->appInterface = &f.app;
    EXPECT_FALSE(step->init());
    EXPECT_TRUE(step->log.empty()) << "onNew is not called";
    EXPECT_NE(step->sceneController.getNode("cube"), nullptr) << "the graph stays as built";
    delete step;
}

TEST(gwAppWindowInterface, keysActThroughTheirTable)
{
    stepFixture f;
    probeStep* step = f.add("STEP");
    ASSERT_NE(step, nullptr);
    SYSTEM::INPUT::inputContext& input = *step->GUI::window::getInputContext();
    struct row
    {
        int key;
        bool ctrl;
        bool toolbarEnabled;
        std::vector<std::string> expected;
    };
    const row rows[] = {
        {'Z', true, true, {"undo"}},
        {'Y', true, true, {"redo"}},
        {'Z', false, true, {}},
        {33, false, true, {"magnifyOut"}},
        {33, false, false, {}},
        {34, false, true, {"magnifyIn"}},
        {'E', false, true, {"edge"}},
        {'F', false, true, {"flat"}},
        {'O', false, true, {"ownParallel", "parallel"}},
        {'O', false, false, {"parallel"}},
        {'P', false, true, {"ownPersp", "persp"}},
        {'R', false, true, {"reset"}},
        {'R', false, false, {}},
        {'S', false, true, {"smooth"}},
        {'V', false, true, {"points"}},
        {'Q', false, true, {}},
    };
    for (const row& r : rows)
    {
        step->log.clear();
        step->toolbar.log.clear();
        step->toolbar.enabled = r.toolbarEnabled;
        input.keys[17].setValue(r.ctrl);
        step->keyUp(r.key);
        input.keys[17].setValue(false);
        std::vector<std::string> seen = step->log;
        seen.insert(seen.end(), step->toolbar.log.begin(), step->toolbar.log.end());
        EXPECT_EQ(seen, r.expected) << "key " << r.key << (r.ctrl ? " with Ctrl" : "");
    }
    step->toolbar.log.clear();
    input.keys['A'].setValue(true);
    step->keyUp('E');
    input.keys['A'].setValue(false);
    EXPECT_TRUE(step->toolbar.log.empty()) << "E with another key held does nothing";
}

TEST(gwAppWindowInterface, desktopFollowsTheBackgroundSettings)
{
    stepFixture f;
    probeStep* step = f.add("STEP");
    ASSERT_NE(step, nullptr);
    GUI::picturebox* outer = step->getDesktopLevel0();
    ASSERT_NE(outer, nullptr);
    const CORE::color red(200, 10, 10, 255), blue(10, 10, 200, 255);
    f.app.ownSettings.COLOR_BK0.setValue(red);
    EXPECT_EQ(outer->getColorNormal(), red);
    step->colorBackgroundEnabled.setValue(false);
    f.app.ownSettings.COLOR_BK0.setValue(blue);
    EXPECT_EQ(outer->getColorNormal(), red) << "not followed while disabled";

    GUI::picturebox* client = step->getClientArea();
    ASSERT_NE(client, nullptr);
    CORE::textureStorage& textures = *step->GUI::window::getRenderingContext()->textureStorage;
    ASSERT_FALSE(textures.isValid("RES_DESKTOP_BACKGROUND_IMG"));
    step->onUpdateBackgroundImg();
    EXPECT_FALSE(client->texture.enable);
    EXPECT_EQ(step->getDesktopColorNormal(), CORE::color(0, 0, 0, 0));

    ASSERT_TRUE(textures.loadEmptyTexture(2, 2, 24, "RES_DESKTOP_BACKGROUND_IMG", TEXTURE::FILTER_NEAREST, 1,
                                          CORE::textureStorage::SRS_MEMORY_MANAGEMENT(0)));
    step->onUpdateBackgroundImg();
    EXPECT_TRUE(client->texture.enable);
    EXPECT_EQ(client->texture.applyMode, RENDERING::INSTANCING::textureInstance::AM_BLEND);
    EXPECT_EQ(step->getDesktopColorNormal(), CORE::color(255, 255, 255, 255));
}
