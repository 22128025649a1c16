#include "app/setup/gwTimeLine.h"
#include "app/setup/setupDescriptor.h"
#include "common/wizard/gwPreview.h"
#include "engine/gui/combobox.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"
#include "tests/app/setup/timeLineFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace time_line_test;
using RIR::PLATFORM::IDNO;
using RIR::PLATFORM::IDYES;

TEST(gwTimeLineTree, aStageItemHidesTheValuePanelAndFillsTheFirstPreviewOnly)
{
    timeLineHost h;
    h.show();
    h.select(h.transitionInto(2));
    ASSERT_TRUE(h.w().getTransitionPanel()->visible.cV());
    h.select(0);
    EXPECT_FALSE(h.w().getTransitionPanel()->visible.cV());
    EXPECT_GT(h.w().getPreviewModel(0).vn(), 0u);
    EXPECT_EQ(h.w().getPreviewModel(1).vn(), 0u);
    EXPECT_EQ(h.w().getShownStage(0), h.w().timeLine.stages[0].get());
    EXPECT_EQ(h.w().getShownStage(1), nullptr);
}

TEST(gwTimeLineTree, aTransitionFillsBothPreviewsAndSetsTheBoxesFromItsTargetLayer)
{
    timeLineHost h;
    h.kase.authoring[0]->working.layers.back().stageToothMovement[2] = 4.0f;
    h.kase.store(0);
    h.show();
    h.select(h.transitionInto(3));
    EXPECT_TRUE(h.w().getTransitionPanel()->visible.cV());
    EXPECT_EQ(h.w().getTitle()->getCaption(), L"L2 - L3\n");
    EXPECT_EQ(h.w().getFrom(), 2u);
    EXPECT_EQ(h.w().getShownStage(0), h.w().timeLine.stages[2].get());
    EXPECT_EQ(h.w().getShownStage(1), h.w().timeLine.stages[3].get());
    for (unsigned k = 0; k < 2; ++k)
        EXPECT_GT(h.w().getPreviewModel(k).vn(), 0u) << k;
    EXPECT_EQ(h.w().box(2).getValue(), 4.0f);
    EXPECT_EQ(h.w().box(0).getValue(), vsLayerDescriptor::DEFAULT_ROTATION_LIMIT);
    // The pair's own stage count and its caption.
    EXPECT_EQ(h.w().box(gwTimeLine::BOX_MODELS).getValue(), 1.0f);
    EXPECT_EQ(h.w().box(gwTimeLine::BOX_MODELS).getTitleWidget()->getCaption(), h.t.host.app.getTranslation(398));
}

// The toolkit lays a window out again with its own invalidate at any time, also while the show job runs.
TEST(gwTimeLineTree, aReLayoutOfTheWindowKeepsTheTreeThePreviewsAndTheWorkingSetUp)
{
    timeLineHost h;
    h.show();
    h.select(h.transitionInto(1));
    static_cast<RIR::GUI::widget&>(h.w()).invalidate();
    h.t.host.gui().update();
    ASSERT_NE(h.root(), nullptr);
    EXPECT_EQ(h.root()->getItemCount(), 7u);
    EXPECT_EQ(h.w().working.layers.size(), 3u);
    EXPECT_GT(h.w().getPreviewModel(1).vn(), 0u);
    EXPECT_EQ(h.w().getTo(), 1u);
}

std::wstring confirmation(applicationInterface& app, const std::vector<std::wstring>& pairs)
{
    std::wstring text = app.getTranslation(382) + L"\n\n" + app.getTranslation(145) + L"\n";
    for (const std::wstring& pair : pairs)
        text += pair + L"\n";
    return text + L"\n" + app.getTranslation(479);
}

TEST(gwTimeLineNext, theConfirmationListsEveryPairsStageCountInLayerOrder)
{
    timeLineHost staged;
    staged.show();
    applicationInterface& app = staged.t.host.app;
    const std::wstring stages = L" " + app.getTranslation(398) + L" ";
    EXPECT_EQ(staged.w().confirmationText(),
              confirmation(app, {app.getTranslation(145) + L" - L1" + stages + L"4", L"L1 - L2" + stages + L"3",
                                 L"L2 - L3" + stages + L"1"}));

    // A second set-up: 2.0 along x, then a turn of 12 degrees about z.
    timeLineHost second(false);
    second.kase.storeLayers(0, 2);
    second.kase.setLayer(0, 1, 0, {{toothStep::MOVE, 0, 2.0f}});
    second.kase.setLayer(0, 2, 0, {{toothStep::MOVE, 0, 2.0f}});
    second.kase.setLayer(0, 2, 1, {{toothStep::TURN, 2, 12.0f}});
    second.show();
    EXPECT_EQ(second.w().confirmationText(),
              confirmation(app, {app.getTranslation(145) + L" - L1" + stages + L"7", L"L1 - L2" + stages + L"3"}));
}

// Next confirmed: the arch is staged on the worker, limits changed in the window go into the stored set-up
// and the save question is shown by the main loop; the window starts anew in state 0, idle.
TEST(gwTimeLineNext, changedLimitsGoIntoTheStoredSetUpAndOnlyThenTheSaveQuestionIsAsked)
{
    struct row
    {
        const char* name;
        float translationLimit; // box 3 of the pair into layer 1; 0: left alone
        std::size_t stages;
        std::size_t boxes;
    };
    const row rows[] = {
        {"limits left alone", 0.0f, 1 + 4 + 3 + 1, 1},
        {"a limit of 0.5", 0.5f, 1 + 2 + 3 + 1, 2},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        timeLineHost h;
        h.show();
        h.select(h.transitionInto(1));
        if (r.translationLimit > 0.0f)
            h.w().box(3).setValue(r.translationLimit, true);
        RIR::PLATFORM::takeRecordedMessageBoxes();
        RIR::PLATFORM::queueMessageBoxAnswers({IDYES, IDNO});
        h.w().onNext(nullptr);
        waitAnswering(*h.c, h.t.host.app);
        h.c->waitForWorker();

        const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), r.boxes);
        std::string question;
        RIR::GUI::convertUnicodeToUtf8(h.t.host.app.getTranslation(458), question);
        if (r.boxes == 2)
        {
            EXPECT_EQ(boxes[1].text, question);
        }
        const setupDescriptor& stored = h.kase.setup(0);
        EXPECT_EQ(stored.timeLine.stages.size(), r.stages);
        EXPECT_EQ(stored.virtualSetup.layers.front().stageToothMovement[3].cV(),
                  r.translationLimit > 0.0f ? r.translationLimit : vsLayerDescriptor::DEFAULT_TRANSLATION_LIMIT);
        EXPECT_EQ(h.t.states.currentState.cV(), 0ul);
        EXPECT_FALSE(h.t.busy());
        EXPECT_FALSE(h.w().isJobRunning());
        EXPECT_TRUE(h.w().working.layers.empty()) << "the window started anew";
    }
}

TEST(gwTimeLineNext, aNoToTheConfirmationChangesNothing)
{
    timeLineHost h;
    h.show();
    RIR::PLATFORM::queueMessageBoxAnswers({IDNO});
    h.w().onNext(nullptr);
    h.c->waitForWorker();
    EXPECT_TRUE(h.kase.setup(0).timeLine.stages.empty());
    EXPECT_EQ(h.w().working.layers.size(), 3u);
    EXPECT_EQ(h.t.states.currentState.cV(), gwWizardContainerTimeLine::TOOL_STATE);
}

} // namespace
