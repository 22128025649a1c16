// The object-position step window in a host main window under Xvfb, driven through a small tool that
// picks the models of its groups and records what its hooks receive.
#include "common/tools/gwObjPosition.h"
#include "common/tools/gwObjPositionContainer.h"
#include "common/wizard/gToolboxColorRamp.h"

#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/inputContext.h"
#include "platform/sdlWindow.h"
#include "tests/common/tools/archMesh.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/referenceImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>

using namespace RIR;
using MESH::EDITING::editMeshNode;
using P3 = MATH::point3<float>;
using SYSTEM::INPUT::EVENT_TYPE;

namespace
{

const int width = 1000;
const int height = 640;
const std::array<int, 3> BACKGROUND = {60, 70, 80};
const int KEY_SHIFT = 16;
const int KEY_CONTROL = 17;
const unsigned long TOOL_STATE = 1200;

// The tool as a program derives it: its models are picked by their meshes, group 1 can be locked.
class testObjPosition : public gwWizardContainerObjPosition
{
public:
    explicit testObjPosition(SYSTEM::winBase* window)
        : gwWizardContainerObjPosition(TOOL_STATE, "testObjPosition_", window, nullptr, 2)
    {
    }
    bool pickSG(const P3& eye, int x, int y, unsigned& index, unsigned& group, P3& hit, unsigned& v0, unsigned& v1,
                unsigned& v2, unsigned long& kind, void*& userData) override
    {
        bool auxiliary = false;
        unsigned long tag = 0;
        if (!winPlugin::pickSG(eye, x, y, index, group, auxiliary, hit, v0, v1, v2, tag, userData) || auxiliary)
            return false;
        kind = 0;
        return true;
    }
    bool isGroupEditable(std::uint64_t group) override { return group != lockedGroup; }
    using gwWizardContainerObjPosition::initDistanceComputation;
    void onWinMouseLeftButtonClick(gwObjPosition*, const SYSTEM::INPUT::inputEvent*, unsigned& index,
                                   unsigned& group, P3&, unsigned long& kind, void*&) override
    {
        clicks.push_back({index, group, kind});
    }

    struct click
    {
        unsigned index, group;
        unsigned long kind;
    };
    std::vector<click> clicks;
    std::uint64_t lockedGroup = ~std::uint64_t(0);
};

struct stepFrame
{
    // The lower arch drop below the upper one; flags of both records; withRamp builds the main window's
    // colour-map panel first.
    explicit stepFrame(float drop = 15.0f, int flags = 0, bool withRamp = false) : main(&app, BACKGROUND)
    {
        app.main = &main;
        opened = main.openIn(app, width, height);
        if (withRamp)
        {
            main.toolboxColorRamp->application = &app;
            main.toolboxColorRamp->baseColor.setValue(CORE::color(225, 220, 205, 255));
            rampBuilt = main.toolboxColorRamp->init();
        }
        auto* made = new testObjPosition(&main);
        made->appInterface = &app;
        made->setRect2D(0, 0, float(width), float(height));
        tool = static_cast<testObjPosition*>(
            static_cast<GUI::guiController*>(main.getGuiController())->addWidget("TOOL", made));
        if (!tool)
            return;
        step = tool->getStep();
        roveze_test::makeArch(upper, 48, 16, 0.0f);
        roveze_test::makeArch(lower, 48, 16, 0.0f);
        upper.setVertexColor(CORE::color(235, 225, 205, 255));
        lower.setVertexColor(CORE::color(205, 215, 235, 255));
        tool->addModelFromMesh(&upper, &app, 0, flags, 0, true);
        tool->addModelFromMesh(&lower, &app, 0, flags, 1, true);
        record(1)->placement.rigidTranslate(P3(0.0f, -drop, 0.0f));
        step->sceneBox.add(upper.computedBoundingBoxRef(false));
        MATH::axisAlignedBox3<float> lowered = lower.computedBoundingBoxRef(false);
        lowered.add(lowered.min + P3(0.0f, -drop, 0.0f));
        step->sceneBox.add(lowered);
        app.states.currentState.setValue(TOOL_STATE);
        tool->show();
        step->setTrackBallReset();
        frames(3);
    }
    ~stepFrame() { input()->clear(); }
    objPositionData* record(unsigned group) { return static_cast<objPositionData*>(tool->getModelData(0, group)); }
    SYSTEM::INPUT::inputContext* input() { return main.getInputContext(); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            main.tick();
            app.pass();
        }
    }
    // Where a point of the model of that group shows in the step window.
    P3 onScreen(unsigned group, const P3& local)
    {
        editMeshNode* node = tool->getModel(0, group);
        P3 out;
        RENDERING::renderer::project(node->getTransformState(), node->getCameraState(), node->getViewportState(),
                                     local, out);
        return out;
    }
    P3 centreOnScreen(unsigned group) { return onScreen(group, P3(0.0f, 0.0f, 25.0f)); }
    // The events of one pass, to the step window's client area at (x, y).
    void send(std::initializer_list<EVENT_TYPE> types, const P3& at)
    {
        for (EVENT_TYPE type : types)
            input()->events.emplace_back(
                type, SYSTEM::sharedPointer<SYSTEM::INPUT::inputEvent>(
                          new SYSTEM::INPUT::inputEvent(type, static_cast<GUI::widget*>(step->getClientArea()), nullptr, at.x, at.y, 0, 0, 0)));
        main.getGuiController()->update();
    }
    void click(const P3& at)
    {
        send({SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOWN, SYSTEM::INPUT::EVENT_MOUSE_LEFT_UP,
              SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK},
             at);
    }
    void hold(int key, bool down) { input()->keys[key].setValue(down); }
    std::size_t connected() const { return tool->getManipulator().getConnectionsCount(); }
    bool isConnected(unsigned group) { return tool->getManipulator().findObj(record(group)); }

    roveze_test::frameApplication app;
    roveze_test::hostMainWindow main;
    bool opened = false;
    bool rampBuilt = false;
    testObjPosition* tool = nullptr;
    gwObjPosition* step = nullptr;
    editMeshNode upper, lower;
};

P3 translationOf(const objPositionData* r)
{
    const MATH::matrix4<float> m = r->getTra();
    return P3(m(3, 0), m(3, 1), m(3, 2));
}

} // namespace

TEST(gwObjPosition, rotationSignFollowsTheQuadrants)
{
    struct signCase
    {
        P3 u, w;
        bool turns;
        float sign;
    };
    const signCase cases[] = {
        {{1, 0.1f, 0}, {1, 0.5f, 0}, true, 1.0f},     // 1 -> 1, rising
        {{1, 0.5f, 0}, {1, 0.1f, 0}, true, -1.0f},    // 1 -> 1, falling
        {{-1, 0.1f, 0}, {-1, 0.5f, 0}, true, -1.0f},  // 2 -> 2, rising
        {{-1, -0.1f, 0}, {-1, -0.5f, 0}, true, 1.0f}, // 3 -> 3, falling
        {{1, -0.5f, 0}, {1, -0.1f, 0}, true, 1.0f},   // 4 -> 4, rising
        {{0.1f, 1, 0}, {-0.1f, 1, 0}, true, 1.0f},    // 1 -> 2
        {{-1, 0.1f, 0}, {-1, -0.1f, 0}, true, 1.0f},  // 2 -> 3
        {{-0.1f, -1, 0}, {0.1f, -1, 0}, true, 1.0f},  // 3 -> 4
        {{-0.1f, 1, 0}, {0.1f, 1, 0}, true, -1.0f},   // 2 -> 1
        {{1, -0.1f, 0}, {-1, -0.1f, 0}, true, -1.0f}, // 4 -> 3
        {{1, 1, 0}, {-1, -1, 0}, false, 0.0f},        // 1 -> 3
        {{1, 0.1f, 0}, {1, -0.1f, 0}, false, 0.0f},   // 1 -> 4
        {{1, -1, 0}, {-1, 1, 0}, false, 0.0f},        // 4 -> 2
    };
    for (const signCase& c : cases)
    {
        float sign = 0.0f;
        EXPECT_EQ(gwObjPosition::rotationSign(c.u, c.w, sign), c.turns) << c.u.x << "," << c.u.y;
        if (c.turns)
        {
            EXPECT_EQ(sign, c.sign) << c.u.x << "," << c.u.y << " -> " << c.w.x << "," << c.w.y;
        }
    }
}

TEST(gwObjPosition, theSecondPaneOfTwoLooksFromBelowOnlyAtAClosedUpperOrBothArchCase)
{
    using W = winInterface;
    EXPECT_EQ(gwObjPosition::secondSplitView(false, 0), W::CAM_VIEW_BOTTOM);
    EXPECT_EQ(gwObjPosition::secondSplitView(false, 2), W::CAM_VIEW_BOTTOM);
    EXPECT_EQ(gwObjPosition::secondSplitView(false, 1), W::CAM_VIEW_TOP);
    EXPECT_EQ(gwObjPosition::secondSplitView(true, 0), W::CAM_VIEW_TOP);
    EXPECT_EQ(gwObjPosition::secondSplitView(true, 2), W::CAM_VIEW_TOP);
}

TEST(gwObjPosition, clicksConnectModelsExceptTheClickThatEndsADrag)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    stepFrame f;
    ASSERT_TRUE(f.opened);
    ASSERT_NE(f.step, nullptr);
    const P3 upper = f.centreOnScreen(0), lower = f.centreOnScreen(1);

    f.send({SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END, SYSTEM::INPUT::EVENT_MOUSE_LEFT_UP,
            SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK},
           upper);
    EXPECT_EQ(f.connected(), 0u) << "the click ends a drag";
    EXPECT_TRUE(f.tool->clicks.empty()) << "and is ignored";

    f.click(P3(5.0f, 5.0f, 0.0f));
    EXPECT_EQ(f.connected(), 0u);
    ASSERT_EQ(f.tool->clicks.size(), 1u) << "the hook runs after a click that picks nothing";
    EXPECT_EQ(f.tool->clicks[0].index, UINT_MAX);
    EXPECT_EQ(f.tool->clicks[0].group, UINT_MAX);
    EXPECT_EQ(f.tool->clicks[0].kind, (unsigned long)INT_MAX);

    f.click(upper);
    EXPECT_TRUE(f.isConnected(0));
    ASSERT_EQ(f.tool->clicks.size(), 2u);
    EXPECT_EQ(f.tool->clicks[1].index, 0u);
    EXPECT_EQ(f.tool->clicks[1].group, 0u);
    EXPECT_EQ(f.tool->clicks[1].kind, 0ul);

    f.click(lower);
    EXPECT_TRUE(f.isConnected(1));
    EXPECT_FALSE(f.isConnected(0)) << "a plain click connects the model alone";

    f.hold(KEY_CONTROL, true);
    f.click(upper);
    EXPECT_EQ(f.connected(), 2u) << "Ctrl+click adds";
    f.click(lower);
    EXPECT_TRUE(f.isConnected(0));
    EXPECT_FALSE(f.isConnected(1)) << "Ctrl+click on a connected model disconnects it";

    f.tool->lockedGroup = 1;
    f.click(lower);
    EXPECT_FALSE(f.isConnected(1)) << "a model of a group that is not editable is not connected";
}

TEST(gwObjPosition, shiftDragMovesEveryConnectedModelInTheScreenPlane)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    stepFrame f;
    ASSERT_TRUE(f.opened);
    const P3 upper = f.centreOnScreen(0);
    f.click(upper);
    f.hold(KEY_CONTROL, true);
    f.click(f.centreOnScreen(1));
    f.hold(KEY_CONTROL, false);
    ASSERT_EQ(f.connected(), 2u);
    const P3 before0 = translationOf(f.record(0)), before1 = translationOf(f.record(1));

    f.hold(KEY_CONTROL, true);
    f.send({SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN}, upper);
    f.send({SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG}, upper + P3(30, 30, 0));
    f.send({SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END}, upper + P3(30, 30, 0));
    f.hold(KEY_CONTROL, false);
    EXPECT_EQ(translationOf(f.record(0)), before0) << "no rotation with two models connected";
    EXPECT_EQ(f.tool->getUndoStack().getUndoSize(), 0u) << "nothing recorded";

    f.hold(KEY_SHIFT, true);
    f.send({SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN}, upper);
    f.send({SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG}, upper + P3(20, 0, 0));
    f.send({SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG}, upper + P3(40, 0, 0));
    f.send({SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END}, upper + P3(40, 0, 0));
    f.hold(KEY_SHIFT, false);
    EXPECT_EQ(f.connected(), 2u) << "a connected model keeps the selection";
    EXPECT_EQ(f.tool->getUndoStack().getUndoSize(), 1u) << "the move is recorded";
    EXPECT_FALSE(f.step->translating);

    const P3 moved0 = translationOf(f.record(0)) - before0, moved1 = translationOf(f.record(1)) - before1;
    EXPECT_GT(moved0.length(), 1.0f);
    EXPECT_NEAR((moved0 - moved1).length(), 0.0f, 1e-3f) << "the same camera gives both the same offset";
    f.frames(1);
    const P3 now = f.centreOnScreen(0);
    EXPECT_NEAR(now.x - upper.x, 40.0f, 1.5f) << "the model follows the mouse";
    EXPECT_NEAR(now.y - upper.y, 0.0f, 1.5f);
    EXPECT_NEAR(now.z, upper.z, 1e-3f) << "in the screen plane";
}

TEST(gwObjPosition, aRotationDragThroughTheCentreRestartsItsMeasurement)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    stepFrame f;
    ASSERT_TRUE(f.opened);
    // Pick the upper arch on its crown line; measure round the centre of its box.
    const P3 grip = f.onScreen(0, P3(25.0f, 0.0f, 0.0f));
    ASSERT_TRUE(f.step->startRotationConstrained(int(grip.x), int(grip.y)));
    EXPECT_TRUE(f.isConnected(0));
    const P3 centre = f.onScreen(0, f.upper.computedBoundingBoxRef(false).getCenter());
    const MATH::matrix4<float> start = f.record(0)->getTra();

    // Measured from a point up and right of the centre, then straight across it to down and left.
    f.step->rotationStart = P3(float(int(centre.x + 40)), float(int(centre.y + 40)), 0.0f);
    const P3 across(float(int(centre.x - 40)), float(int(centre.y - 40)), 0.0f);
    f.step->rotationConstrained(int(across.x), int(across.y));
    EXPECT_EQ(f.record(0)->getTra(), start) << "no flip";
    EXPECT_EQ(f.step->rotationStart, across) << "the measurement starts again at the crossing";

    f.step->rotationConstrained(int(across.x) - 20, int(across.y) + 10);
    EXPECT_NE(f.record(0)->getTra(), start) << "measured from the crossing point";
    f.step->endRotationConstrained(0, 0);
    EXPECT_FALSE(f.step->rotating);
    EXPECT_EQ(f.tool->getUndoStack().getUndoSize(), 1u);
    EXPECT_FALSE(f.tool->getManipulator().enabled.cV()) << "the gizmo is hidden, so not enabled";
}

TEST(gwObjPosition, onePaneTwoPanesAndFourPanesShareTheModels)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    stepFrame f;
    ASSERT_TRUE(f.opened);
    f.click(f.centreOnScreen(0));
    f.step->manipulatorShown.setValue(true);
    f.tool->getManipulator().enabled.setValue(true);
    f.tool->getManipulator().visible.setValue(true);
    struct layout
    {
        const char* name;
        void (gwObjPosition::*split)(const SYSTEM::INPUT::inputEvent*);
        int panes;
    };
    for (const layout& l : {layout{"objPositionOnePane", &gwObjPosition::onSplit1, 0},
                            layout{"objPositionTwoPanes", &gwObjPosition::onSplit2, 2},
                            layout{"objPositionFourPanes", &gwObjPosition::onSplit4, 4}})
    {
        SCOPED_TRACE(l.name);
        (f.step->*l.split)(nullptr);
        f.frames(3);
        const std::vector<std::uint8_t> shot = f.main.rgba(width, height);
        ASSERT_FALSE(shot.empty());
        roveze_test::writePngArtefact(l.name, width, height, shot);
        for (int i = 0; i < gwObjPosition::CHILD_VIEWS; ++i)
        {
            gwObjPosition* child = f.step->childViews[i];
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(child->visible.cV(), i < l.panes) << i;
            EXPECT_TRUE(child->manipulatorShown.cV()) << "the main view's flag masters the children's";
            EXPECT_NE(child->trackball, f.step->trackball) << "each pane has its own camera";
        }
        EXPECT_EQ(f.step->toolbarView->visible.cV(), l.panes == 0);
    }
    EXPECT_TRUE(f.step->childViews[0]->constrainItem->isSelected());
    EXPECT_TRUE(f.step->childViews[1]->constrainItem->isSelected());
    EXPECT_FALSE(f.step->childViews[2]->constrainItem->isSelected());
    EXPECT_TRUE(f.step->childViews[3]->constrainItem->isSelected());
}

TEST(gwObjPosition, fourPanesWithTheGizmoOnTheConnectedModelAndProximityColours)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    const int both = objPositionData::FIRST_OF_PAIR | objPositionData::SECOND_OF_PAIR;
    stepFrame f(12.6f, both, true);
    ASSERT_TRUE(f.opened);
    ASSERT_TRUE(f.rampBuilt);
    gToolboxColorRamp* ramp = f.main.toolboxColorRamp;
    f.tool->gizmoDisplayFlags[3].setValue(true);
    f.tool->gizmoDisplayFlags[4].setValue(true);
    f.click(f.centreOnScreen(0));
    ASSERT_TRUE(f.isConnected(0));
    f.tool->onShowHideManip(nullptr);
    ASSERT_TRUE(f.step->manipulatorShown.cV());
    f.tool->initDistanceComputation();
    ramp->onShowHide(nullptr);
    ramp->checkDistanceCheckbox(true);
    f.step->onSplit4(nullptr);
    // The legend in the command column, over the tool.
    ramp->toolbox->setPosition(10, 150);
    ramp->toolbox->gotoInFirstPlane();
    // Colour changes of the panel fade in over 250 ms of update time.
    f.frames(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    f.frames(3);
    EXPECT_FALSE(ramp->needsUpdate.cV()) << "measured by the container's frame";
    EXPECT_LT(f.record(0)->minDistance, 2.0f);
    EXPECT_LT(f.record(1)->minDistance, 2.0f);
    const std::vector<std::uint8_t> shot = f.main.rgba(width, height);
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("objPositionFourPanesColoured", width, height, shot);
    // The panes and the legend rows are compared (the captions follow the translations found).
    const float toolbarsAt = float(height) - gwWizardContainer::BAR_HEIGHT - 8.0f;
    const P3 legendAt = ramp->widgetgroupMap->getAbsolutePos();
    struct part
    {
        const char* name;
        int x, y, w, h;
    };
    for (const part& p : {part{"objPositionFourPanes", 310, 0, width - 310, int(toolbarsAt)},
                          part{"objPositionLegend", int(legendAt.x), int(legendAt.y),
                               int(ramp->widgetgroupMap->getWidth()), int(ramp->widgetgroupMap->getHeight())}})
    {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.w > 0 && p.h > 0 && p.x + p.w <= width && p.y + p.h <= height);
        std::vector<std::uint8_t> crop;
        for (int y = p.y; y < p.y + p.h; ++y)
            crop.insert(crop.end(), shot.begin() + (std::size_t(y) * width + std::size_t(p.x)) * 4,
                        shot.begin() + (std::size_t(y) * width + std::size_t(p.x + p.w)) * 4);
        const int differing = roveze_test::differsFromReference(p.name, p.w, p.h, crop, 12);
        EXPECT_GE(differing, 0);
        EXPECT_LE(differing, p.w * p.h / 200);
    }
}

TEST(gwObjPosition, whileBusyClicksAndDragsDoNothing)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    stepFrame f;
    ASSERT_TRUE(f.opened);
    const P3 upper = f.centreOnScreen(0);
    const MATH::matrix4<float> before = f.record(0)->getTra();
    f.app.states.busy.setValue(true);
    f.click(upper);
    EXPECT_EQ(f.connected(), 0u);
    EXPECT_TRUE(f.tool->clicks.empty());
    f.hold(KEY_SHIFT, true);
    f.send({SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN}, upper);
    f.send({SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG}, upper + P3(40, 0, 0));
    f.send({SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END}, upper + P3(40, 0, 0));
    f.hold(KEY_SHIFT, false);
    EXPECT_FALSE(f.step->translating);
    EXPECT_EQ(f.record(0)->getTra(), before);
    f.app.states.busy.setValue(false);
    f.click(upper);
    EXPECT_TRUE(f.isConnected(0));
}
