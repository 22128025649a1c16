#include "common/wizard/gwWizardContainer.h"

#include "common/wizard/gwAppWindowInterface.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/system/inputContext.h"
#include "engine/system/inputEvent.h"
#include "platform/messageBox.h"
#include "platform/sdlWindow.h"
#include "tests/support/panelHost.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace RIR;

namespace
{

using eventLog = std::vector<std::string>;

class recordingStates : public applicationStateManagerInterface
{
public:
    void changeTo(unsigned long state, void*) override
    {
        log->push_back("state " + std::to_string(state));
        currentState.setValue(state);
    }
    eventLog* log = nullptr;
};

// A step that records its hooks under its name.
class probeStep : public gwAppWindowInterface
{
public:
    probeStep(SYSTEM::winBase* parent, CAM::trackballNode* ball, std::string name, eventLog& log)
        : gwAppWindowInterface(parent, ball, CAM_MODE_TRACKBALL), name(std::move(name)), log(log)
    {
    }
    void onPrev(const SYSTEM::INPUT::inputEvent*) override { log.push_back(name + " prev"); }
    void onNext(const SYSTEM::INPUT::inputEvent*) override { log.push_back(name + " next"); }
    void onCancel(const SYSTEM::INPUT::inputEvent*) override { log.push_back(name + " cancel"); }
    void onNew() override { log.push_back(name + " new"); }
    void setMagnify(float amount) override
    {
        log.push_back(name + " magnify " + std::to_string(int(amount * 10)));
    }
    using gwAppWindowInterface::setMagnify;
    void setView(CAM_VIEW_MODE view, bool constrain) override
    {
        log.push_back(name + " view " + std::to_string(view) + (constrain ? " constrained" : ""));
    }
    std::string name;
    eventLog& log;
    bool fails = false;

protected:
    bool widgetsInit() override { return !fails && gwAppWindowInterface::widgetsInit(); }
};

// A tool as the derived containers build it: its steps made and listed before the base's widgetsInit.
class probeContainer : public gwWizardContainer
{
public:
    probeContainer(SYSTEM::winBase* parent, eventLog& log, int stepCount)
        : gwWizardContainer(parent, "PROBE_", nullptr), log(log), stepCount(stepCount)
    {
    }
    using gwWizardContainer::onCancel;
    using gwWizardContainer::onNext;
    using gwWizardContainer::onPrev;
    using gwWizardContainer::steps;
    probeStep* step(std::size_t i) { return static_cast<probeStep*>(steps[i]); }
    eventLog& log;
    // Whether the GUI mutex was held (by this thread) during the last column assembly.
    bool guiLockedInRefresh = false;

    void onCommandGuiRefresh(const SYSTEM::INPUT::inputEvent* event) override
    {
        GUI::guiController* gui = getGuiController();
        unsigned long elsewhere = 0;
        std::thread probe(
            [gui, &elsewhere]
            {
                elsewhere = gui->waitGuiMutex(0);
                if (elsewhere == 0)
                    gui->releaseGuiMutex();
            });
        probe.join();
        guiLockedInRefresh = elsewhere != 0;
        gwWizardContainer::onCommandGuiRefresh(event);
    }

    // The step at that place fails its widgets (none by default).
    int failingStep = -1;

protected:
    bool widgetsInit() override
    {
        for (int i = 0; i < stepCount; ++i)
        {
            steps.push_back(new probeStep(static_cast<GUI::window*>(this), stepTrackball,
                                          "step" + std::to_string(i + 1), log));
            step(std::size_t(i))->fails = i == failingStep;
        }
        return gwWizardContainer::widgetsInit();
    }

private:
    int stepCount;
};

struct containerFixture
{
    explicit containerFixture(int stepCount = 2, int failingStep = -1)
    {
        states.log = &log;
        host.app.stateManager = &states;
        auto* made = new probeContainer(&host.harness.win, log, stepCount);
        made->failingStep = failingStep;
        made->appInterface = &host.app;
        made->setRect2D(0, 0, 900, 600);
        container = static_cast<probeContainer*>(host.gui().addWidget("CONTAINER", made));
        if (container)
            host.gui().update();
        log.clear();
    }
    ~containerFixture()
    {
        host.app.stateManager = &host.app.states;
        PLATFORM::clearMessageBoxAnswers();
        PLATFORM::takeRecordedMessageBoxes();
    }
    // Queued as the platform layer queues input, then delivered by a GUI update.
    void send(SYSTEM::INPUT::EVENT_TYPE type, GUI::widget* w, float x, float y, float dx = 0)
    {
        host.harness.win.getInputContext()->events.emplace_back(
            type, SYSTEM::sharedPointer<SYSTEM::INPUT::inputEvent>(
                      new SYSTEM::INPUT::inputEvent(type, w, nullptr, x, y, dx, 0, 0)));
        host.gui().update();
    }

    roveze_test::panelHost host{1000, 700};
    recordingStates states;
    eventLog log;
    probeContainer* container = nullptr;
};

// How much narrower and shorter than the form a widget is.
struct inset
{
    float width, height;
};

inset insetOf(GUI::widget* w, GUI::panel* form)
{
    return {form->getWidth() - w->getWidth(), form->getHeight() - w->getHeight()};
}

} // namespace

TEST(gwWizardContainer, initLaysOutTheColumnTheBarAndTheSteps)
{
    containerFixture f;
    probeContainer* c = f.container;
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->getPanelForm(), nullptr);
    GUI::panel* form = c->getPanelForm();
    EXPECT_EQ(f.host.gui().getPanel("PROBE_PanelForm"), form) << "ids carry the prefix";
    EXPECT_TRUE(c->isOnlyClientArea());
    EXPECT_EQ(f.host.gui().getSkin(), GUI::guiControllerInterface::GUI_IBRID_SKIN);
    EXPECT_EQ(c->sceneController.getRoot(), c->sceneController.getNode("RENDER_TARGET"));
    EXPECT_TRUE(
        c->sceneController.getNode("viewport")->isConnectTo(c->sceneController.getNode("RENDER_TARGET")));
    EXPECT_EQ(c->trackball, nullptr) << "the container has no camera of its own";

    EXPECT_FLOAT_EQ(form->getWidth(), c->getClientArea()->getWidth());
    EXPECT_FLOAT_EQ(form->getHeight(), c->getClientArea()->getHeight());
    EXPECT_TRUE(c->getCommand()->visible.cV());
    EXPECT_FALSE(c->getCommandPanel()->visible.cV());
    EXPECT_FLOAT_EQ(c->getCommandWidth(), 256.0f);
    EXPECT_FLOAT_EQ(c->getCommandPanel()->getWidth(), 256.0f);
    GUI::panel* bar = c->getPanelPrevNextCancel();
    EXPECT_FLOAT_EQ(bar->getHeight(), 48.0f);
    EXPECT_FLOAT_EQ(insetOf(bar, form).width, 261.0f);
    EXPECT_FLOAT_EQ(bar->getPositionX() + bar->getWidth(), form->getWidth()) << "right";
    EXPECT_FLOAT_EQ(bar->getPositionY() + bar->getHeight(), form->getHeight()) << "top";
    EXPECT_EQ(c->getNext()->getItemIcon(), "RES_OK");
    EXPECT_EQ(c->getCancel()->getItemIcon(), "RES_DEL");
    EXPECT_EQ(c->getPrev()->getItemIcon(), "GUI_ARROW_LEFT_ICON");

    ASSERT_EQ(c->steps.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        probeStep* s = c->step(i);
        EXPECT_EQ(s->getParent(), form);
        EXPECT_EQ(s->appInterface, &f.host.app);
        EXPECT_NE(s->sceneController.getNode("cube"), nullptr) << "the step's init ran";
        EXPECT_FLOAT_EQ(insetOf(s, form).width, 261.0f);
        EXPECT_FLOAT_EQ(insetOf(s, form).height, 53.0f);
        EXPECT_FLOAT_EQ(s->getPositionY(), 0.0f) << "at the bottom edge";
    }
}

TEST(gwWizardContainer, aStepThatFailsItsInitFailsTheContainer)
{
    containerFixture f(3, 1);
    EXPECT_EQ(f.container, nullptr);
    EXPECT_EQ(f.host.gui().getWidget("CONTAINER"), nullptr);
    f.host.gui().update();
}

TEST(gwWizardContainer, commandWidthStaysWithinItsLimits)
{
    containerFixture f;
    probeContainer* c = f.container;
    ASSERT_NE(c, nullptr);
    GUI::panel* form = c->getPanelForm();
    struct row
    {
        float asked, width;
    };
    for (const row& r : {row{400.0f, 400.0f}, row{400.5f, 400.0f}, row{255.0f, 400.0f}, row{256.0f, 256.0f},
                         row{300.0f, 300.0f}})
    {
        c->setCommandWidth(r.asked);
        EXPECT_FLOAT_EQ(c->getCommandWidth(), r.width) << r.asked;
    }
    EXPECT_FLOAT_EQ(insetOf(c->step(0), form).width, 305.0f);
    EXPECT_FLOAT_EQ(insetOf(c->step(1), form).height, 53.0f);
    EXPECT_FLOAT_EQ(insetOf(c->getPanelPrevNextCancel(), form).width, 305.0f);

    c->getPanelPrevNextCancel()->visible.setValue(false);
    c->setCommandWidth(300.0f);
    EXPECT_FLOAT_EQ(insetOf(c->step(0), form).height, 5.0f) << "no bar: only the gap";
    c->showWizardPanel(true);
    EXPECT_TRUE(c->getPanelPrevNextCancel()->visible.cV());
    EXPECT_FLOAT_EQ(insetOf(c->step(0), form).width, 261.0f) << "laid out for the minimum again";
    EXPECT_FLOAT_EQ(insetOf(c->step(0), form).height, 53.0f);
    c->showWizardPanel(false);
    EXPECT_FLOAT_EQ(insetOf(c->step(1), form).height, 5.0f);

    c->setCommandWidthMinMax(200.0f, 320.0f);
    EXPECT_FLOAT_EQ(c->getCommandWidth(), 200.0f);
    EXPECT_FLOAT_EQ(insetOf(c->step(0), form).width, 205.0f);
    EXPECT_FLOAT_EQ(insetOf(c->getPanelPrevNextCancel(), form).width, 205.0f);
    c->setCommandWidth(330.0f);
    EXPECT_FLOAT_EQ(c->getCommandWidth(), 200.0f);
}

TEST(gwWizardContainer, draggingTheGripResizesWithinTheLimits)
{
    containerFixture f;
    probeContainer* c = f.container;
    ASSERT_NE(c, nullptr);
    int resized = 0;
    struct counter
    {
        void bump() { ++*count; }
        int* count;
    } bumper{&resized};
    c->commandResizedDelegate = SYSTEM::makeSharedDelegate<&counter::bump>(&bumper);
    GUI::widgetgroup* column = c->getCommand();
    const PLATFORM::HCURSOR arrow = c->getMouseCursor();
    const PLATFORM::HCURSOR sizing = PLATFORM::loadCursor(PLATFORM::IDC_SIZEWE);
    ASSERT_NE(arrow, sizing);
    const MATH::point3<float> at = column->getAbsolutePos();
    const float gripX = at.x + column->getWidth() - 4, midY = at.y + column->getHeight() / 2;

    f.send(SYSTEM::INPUT::EVENT_MOUSE_MOVE, column, at.x + 50, midY);
    EXPECT_EQ(c->getMouseCursor(), arrow) << "away from the grip";
    f.send(SYSTEM::INPUT::EVENT_MOUSE_MOVE, column, gripX, midY);
    EXPECT_EQ(c->getMouseCursor(), sizing);
    f.send(SYSTEM::INPUT::EVENT_MOUSE_MOVE, column, at.x + 50, midY);
    EXPECT_EQ(c->getMouseCursor(), arrow) << "restored when the mouse leaves the grip";

    f.send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN, column, gripX, midY);
    EXPECT_EQ(c->getMouseCursor(), sizing);
    struct step
    {
        float dx, width;
    };
    // Each drag moves the edge by dx from the width reached so far; a move past a limit is dropped.
    for (const step& s : {step{50, 306}, step{95, 306}, step{94, 400}, step{1, 400}, step{-145, 400},
                          step{-144, 256}, step{-1, 256}, step{30, 286}})
    {
        f.send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG, column, gripX + s.dx, midY, s.dx);
        EXPECT_FLOAT_EQ(c->getCommandWidth(), s.width) << s.dx;
        EXPECT_GE(c->getCommandWidth(), 256.0f);
        EXPECT_LE(c->getCommandWidth(), 400.0f);
    }
    EXPECT_FLOAT_EQ(c->step(0)->getWidth(), c->getPanelForm()->getWidth() - 291.0f);
    EXPECT_EQ(resized, 0);
    f.send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END, column, gripX, midY);
    EXPECT_EQ(c->getMouseCursor(), arrow);
    EXPECT_EQ(resized, 1);

    f.send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG, column, at.x + 60, midY, 40);
    EXPECT_FLOAT_EQ(c->getCommandWidth(), 286.0f) << "a drag that did not start on the grip resizes nothing";
}

TEST(gwWizardContainer, prevAndNextReachTheFirstVisibleStep)
{
    containerFixture f;
    probeContainer* c = f.container;
    ASSERT_NE(c, nullptr);
    struct row
    {
        bool firstVisible, secondVisible;
        eventLog expected;
    };
    const row rows[] = {
        {false, true, {"step2 next", "step2 prev"}},
        {true, true, {"step1 next", "step1 prev"}},
        {false, false, {}},
    };
    for (const row& r : rows)
    {
        c->step(0)->visible.setValue(r.firstVisible);
        c->step(1)->visible.setValue(r.secondVisible);
        f.log.clear();
        c->onNext(nullptr);
        c->onPrev(nullptr);
        EXPECT_EQ(f.log, r.expected) << r.firstVisible << r.secondVisible;
        EXPECT_EQ(c->getCurrentChild(), r.firstVisible ? c->step(0) : r.secondVisible ? c->step(1) : nullptr);
    }
    c->step(0)->visible.setValue(true);
    c->hideAll();
    EXPECT_EQ(c->getCurrentChild(), nullptr);
}

TEST(gwWizardContainer, cancelAsksAndOnYesResetsAndReturnsToTheMainState)
{
    containerFixture f;
    probeContainer* c = f.container;
    ASSERT_NE(c, nullptr);
    f.host.app.translations = {std::vector<std::wstring>(495)};
    f.host.app.translations[0][8] = L"Leave?";
    f.host.app.translations[0][494] = L"Changes are lost.";
    f.host.app.translations[0][479] = L"Continue?";
    f.host.app.setCaption(L"Roveze");
    c->step(0)->visible.setValue(false);
    c->step(1)->visible.setValue(true);
    PLATFORM::takeRecordedMessageBoxes();

    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDNO});
    c->onCancel(nullptr);
    EXPECT_TRUE(f.log.empty()) << "No changes nothing";
    std::vector<PLATFORM::messageBoxRecord> boxes = PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Leave?\nChanges are lost.\nContinue?");
    EXPECT_EQ(boxes[0].caption, "Roveze");
    EXPECT_EQ(boxes[0].type,
              unsigned(PLATFORM::MB_YESNO | PLATFORM::MB_ICONQUESTION | PLATFORM::MB_DEFBUTTON2));

    c->onCancel(nullptr);
    EXPECT_TRUE(f.log.empty()) << "unanswered, the default No";

    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES});
    c->onCancel(nullptr);
    EXPECT_EQ(f.log, (eventLog{"step2 cancel", "step1 new", "step2 new", "state 1000"}));

    c->hideAll();
    f.log.clear();
    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES});
    c->onCancel(nullptr);
    EXPECT_EQ(f.log, (eventLog{"step1 new", "step2 new", "state 1000"}))
        << "no visible step: the container part";
}

TEST(gwWizardContainer, theColumnShowsTheContainersThenTheVisibleStepsToolboxesOnce)
{
    containerFixture f;
    probeContainer* c = f.container;
    ASSERT_NE(c, nullptr);
    roveze_test::guiHarness& h = f.host.harness;
    GUI::widget* own = h.widgetAt("OWN", 0, 0, 100, 40);
    GUI::widget* shared = h.widgetAt("SHARED", 0, 0, 100, 40);
    GUI::widget* first = h.widgetAt("FIRST", 0, 0, 100, 40);
    GUI::widget* second = h.widgetAt("SECOND", 0, 0, 100, 40);
    GUI::widget* hidden = h.widgetAt("HIDDEN", 0, 0, 100, 40);
    hidden->visible.setValue(false);
    c->guiToolbox = {own, shared};
    c->step(0)->guiToolbox = {first};
    c->step(1)->guiToolbox = {second, shared, hidden};
    GUI::widget* slaves = c->getCommand()->getSlavePanel();
    const auto column = [slaves]
    {
        std::vector<std::string> ids;
        for (int i = 0; i < slaves->getSlavesCount(); ++i)
            ids.push_back(static_cast<GUI::widget*>(slaves->getSlaveAtIndex(i))->getId());
        return ids;
    };

    c->step(0)->visible.setValue(true);
    c->step(1)->visible.setValue(true);
    c->show();
    EXPECT_TRUE(column().empty()) << "assembled at the next update";
    c->update();
    EXPECT_EQ(column(), (std::vector<std::string>{"OWN", "SHARED", "FIRST", "SECOND"}));
    EXPECT_FALSE(c->guiLockedInRefresh) << "update assembles without the GUI mutex";

    c->step(0)->visible.setValue(false);
    c->refreshGui();
    EXPECT_EQ(column(), (std::vector<std::string>{"OWN", "SHARED", "SECOND"}));
    EXPECT_TRUE(c->guiLockedInRefresh) << "refreshGui assembles under the GUI mutex";
    EXPECT_NE(first->getParent(), slaves) << "a hidden step's toolbox leaves the column";

    c->step(1)->visible.setValue(false);
    c->onCommandGuiRefresh(nullptr);
    EXPECT_EQ(column(), (std::vector<std::string>{"OWN", "SHARED"}))
        << "the container still lists the shared one";
    EXPECT_NE(second->getParent(), slaves);
}

TEST(gwWizardContainer, captionsFollowTheLanguageAndViewCallsReachEveryStep)
{
    containerFixture f;
    probeContainer* c = f.container;
    ASSERT_NE(c, nullptr);
    f.host.app.translations = {{L"Back", L"Forward", L"Stop"}};
    c->setGuiLanguage();
    EXPECT_EQ(c->getPrev()->getCaption(), L"Back");
    EXPECT_EQ(c->getNext()->getCaption(), L"Forward");
    EXPECT_EQ(c->getCancel()->getCaption(), L"Stop");

    f.log.clear();
    c->setView(winInterface::CAM_VIEW_FRONT);
    c->setMagnify(winInterface::CAM_MAGNIFY_IN);
    c->onNew();
    EXPECT_EQ(f.log, (eventLog{"step1 view 4", "step2 view 4", "step1 magnify -1", "step2 magnify -1",
                               "step1 new", "step2 new"}));
}
