// The time line under Xvfb on the staging's three layers: the window with a transition selected (both
// previews, the value panel, the tree), Next's confirmation text, and the show and staging jobs run while the
// main loop draws, kept as pictures.
#include "app/setup/gwTimeLine.h"
#include "app/setup/setupDescriptor.h"
#include "common/wizard/gwPreview.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "platform/messageBox.h"
#include "platform/sdlWindow.h"
#include "tests/app/setup/timeLineFixture.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace
{

using namespace time_line_test;
using roveze_test::toolFrame;

struct timeLineFrame
{
    explicit timeLineFrame(bool layers = true)
    {
        if (layers)
            stagingLayers(kase, 0);
        f.app.openCase = &kase.sheet;
        if (!f.opened)
            return;
        c = placeTimeLine(f, wizard);
    }
    ~timeLineFrame()
    {
        if (c)
            c->waitForWorker();
        kase.sheet.setRender(nullptr);
    }
    gwTimeLine& w() { return *c->getTimeLine(); }
    bool workerRunning() const
    {
        RIR::SYSTEM::thread* worker = c->workThread;
        return worker && worker->isCreate() && !worker->isSuspend() &&
               RIR::PLATFORM::waitForSingleObject(worker->getHandleThread(), 0) != RIR::PLATFORM::WAIT_OBJECT_0;
    }
    // Frames drawn (and the questions the worker hands over answered) until the worker has ended; how many.
    unsigned drawWhileWorking()
    {
        unsigned frames = 0;
        do
        {
            f.main.tick();
            f.app.pass();
            ++frames;
        } while (workerRunning());
        c->waitForWorker();
        return frames;
    }
    // The window shown in its state with the tree's entry i selected.
    void showEntry(unsigned i)
    {
        f.shoot(c, gwWizardContainerTimeLine::TOOL_STATE);
        select(i);
    }
    void select(unsigned i)
    {
        RIR::GUI::treeview* view = w().tree.treeviews[0];
        view->deSelectAll();
        view->setItemSelect(w().tree.rootItems[0]->getChildItemAtIndex(i));
    }

    teethPositionCase kase;
    toolFrame f;
    gwWizardContainerTeethPosition* wizard = nullptr;
    gwWizardContainerTimeLine* c = nullptr;
};

TEST(gwTimeLineFrame, theWindowShowsBothStagesOfTheSelectedTransitionAndItsLimits)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    timeLineFrame t;
    ASSERT_NE(t.c, nullptr);
    ASSERT_TRUE(t.f.loadProgramPictures());
    t.f.shoot(t.c, gwWizardContainerTimeLine::TOOL_STATE);
    // The transition into layer 1: the tree's second entry.
    t.select(1);
    ASSERT_EQ(t.w().getTo(), 1u);
    const std::vector<std::uint8_t> shot = t.f.draw(t.c);
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("timeLineWindow", toolFrame::width, toolFrame::height, shot);
    EXPECT_TRUE(t.w().getTransitionPanel()->visible.cV());
    EXPECT_TRUE(t.w().getPreview(1)->visible.cV());
    EXPECT_GT(t.w().getDrawnMeshes(), 1u) << "the last preview drew its model and the stage's teeth";
    EXPECT_EQ(t.w().box(gwTimeLine::BOX_MODELS).getValue(), 4.0f);
    // The boxes the window set and the frames that followed left the layer's limits as they were.
    const vsLayerDescriptor& layer = *t.w().getModifier()->getLayer(1);
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(layer.stageToothMovement[i].cV(), i < 3 ? vsLayerDescriptor::DEFAULT_ROTATION_LIMIT
                                                          : vsLayerDescriptor::DEFAULT_TRANSLATION_LIMIT)
            << i;
}

// The transition's title, its two layers' captions and a line end, is drawn as far as its last letter: the
// line end shows no glyph (no missing-glyph box after "L1").
TEST(gwTimeLineFrame, theTransitionsTitleEndsAtItsLastLetter)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    timeLineFrame t;
    ASSERT_NE(t.c, nullptr);
    t.showEntry(1);
    RIR::GUI::label* title = t.w().getTitle();
    ASSERT_NE(title, nullptr);
    const std::wstring letters = t.f.app.getTranslation(145) + L" - L1";
    ASSERT_EQ(title->getCaption(), letters + L"\n");
    const std::vector<std::uint8_t> shot = t.f.draw(t.c);
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("timeLineTitle", toolFrame::width, toolFrame::height, shot);

    const RIR::CORE::fontPointer font = title->getText().getSharedResource();
    ASSERT_TRUE(font);
    int lettersWidth = 0;
    ASSERT_TRUE(font->getTextWidth(RIR::GUI::font::toText(letters), lettersWidth));
    // The white text's columns within the label.
    const RIR::MATH::point3<float> at = title->getAbsolutePos();
    const int x0 = int(at.x), y0 = int(at.y), x1 = int(at.x + title->getWidth()),
              y1 = int(at.y + title->getHeight());
    int first = x1, last = -1;
    for (int y = std::max(y0, 0); y < std::min(y1, int(toolFrame::height)); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, int(toolFrame::width)); ++x)
        {
            const std::uint8_t* p = &shot[(std::size_t(y) * toolFrame::width + std::size_t(x)) * 4];
            if (std::min({p[0], p[1], p[2]}) > 200)
            {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    ASSERT_GE(last, first) << "the title is drawn";
    EXPECT_LE(last - first + 1, lettersWidth) << "nothing is drawn after the last letter";
    EXPECT_GE(last - first + 1, lettersWidth * 9 / 10);
}

// The stage a transition leads to is drawn in the window with its teeth, and nothing while "BUSY" is set: a job
// is rebuilding the models and layers then.
TEST(gwTimeLineFrame, theWindowDrawsTheShownStageAndNothingWhileBusy)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    timeLineFrame t;
    ASSERT_NE(t.c, nullptr);
    t.showEntry(1);
    ASSERT_EQ(t.w().currentStages[0], t.w().timeLine.stages[1].get());
    for (bool busy : {false, true})
    {
        SCOPED_TRACE(busy ? "busy" : "idle");
        t.f.app.states.busy.setValue(busy);
        t.w().onLastMileRender();
        // The gum and the four teeth.
        EXPECT_EQ(t.w().getDrawnMeshes(), busy ? 0u : 5u);
        t.w().renderArchStage(nullptr);
        EXPECT_EQ(t.w().getDrawnMeshes(), busy ? 0u : 5u);
    }
    t.f.app.states.busy.setValue(false);
}

// Next's confirmation as the person reads it, one label a line over the window.
TEST(gwTimeLineFrame, theConfirmationListsFourThreeAndOneStages)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    timeLineFrame t;
    ASSERT_NE(t.c, nullptr);
    t.f.shoot(t.c, gwWizardContainerTimeLine::TOOL_STATE);
    const std::wstring text = t.w().confirmationText();
    auto* gui = static_cast<RIR::GUI::guiController*>(t.f.main.getGuiController());
    RIR::GUI::panel* sheet = gui->addPanel("confirmationSheet");
    ASSERT_NE(sheet, nullptr);
    sheet->setRect2D(200, 150, 520, 200);
    sheet->setColorNormal(RIR::CORE::color(240, 240, 240, 255));
    std::wistringstream lines(text);
    std::wstring line;
    float y = 10.0f;
    std::vector<std::wstring> shown;
    while (std::getline(lines, line))
    {
        RIR::GUI::label* l = gui->addLabel("confirmationLine" + std::to_string(shown.size()));
        ASSERT_NE(l, nullptr);
        l->connect(sheet, true);
        l->setRect2D(10, y, 500, 18);
        l->setTextColorNormal(RIR::CORE::color(0, 0, 0, 255));
        l->setCaption(line, true);
        shown.push_back(line);
        y += 20.0f;
    }
    const std::vector<std::uint8_t> shot = t.f.draw(t.c);
    roveze_test::writePngArtefact("timeLineConfirmation", toolFrame::width, toolFrame::height, shot);
    const std::wstring stages = L" " + t.f.app.getTranslation(398) + L" ";
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[3], t.f.app.getTranslation(145) + L" - L1" + stages + L"4");
    EXPECT_EQ(shown[4], L"L1 - L2" + stages + L"3");
    EXPECT_EQ(shown[5], L"L2 - L3" + stages + L"1");
}

// The jobs change the models and layers the window, the previews and the tree draw: the main loop draws
// throughout, and the jobs hand their widget changes and questions over to it.
TEST(gwTimeLineConcurrency, theShowAndStagingJobsRunWhileTheMainLoopDraws)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    timeLineFrame t;
    ASSERT_NE(t.c, nullptr);
    t.f.app.states.currentState.setValue(gwWizardContainerTimeLine::TOOL_STATE);
    EXPECT_GE(t.drawWhileWorking(), 1u);
    EXPECT_FALSE(t.w().isJobRunning());
    EXPECT_EQ(t.w().timeLine.stages.size(), 4u);
    t.select(1);
    t.w().box(3).setValue(0.5f, true);

    RIR::PLATFORM::takeRecordedMessageBoxes();
    RIR::PLATFORM::queueMessageBoxAnswers({RIR::PLATFORM::IDYES, RIR::PLATFORM::IDNO});
    t.w().onNext(nullptr);
    t.drawWhileWorking();
    const std::vector<std::uint8_t> shot = t.f.draw(t.c);
    roveze_test::writePngArtefact("timeLineAfterStaging", toolFrame::width, toolFrame::height, shot);
    EXPECT_EQ(RIR::PLATFORM::takeRecordedMessageBoxes().size(), 2u) << "the confirmation and the save question";
    EXPECT_EQ(t.kase.setup(0).timeLine.stages.size(), 1u + 2u + 3u + 1u);
    EXPECT_TRUE(t.w().working.layers.empty()) << "the window started anew";
    EXPECT_FALSE(t.f.app.states.busy.cV());
}

} // namespace
