// Storing the teeth-position step's working set-ups into the case: only valid arches are copied, the
// copies' obsolete model files wait for the next save, a repeated layer stores nothing, and Next starts
// the time line over.
#include "tests/app/setup/teethPositionCase.h"

#include "engine/gui/item.h"
#include "engine/gui/treeview.h"
#include "platform/messageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace RIR;
using namespace teeth_position_test;

namespace
{

// The step shown on a case whose upper arch has two stored layers moving its first tooth and whose
// lower arch has none (it then gets one fresh layer that repeats the base layer).
struct teethPositionStore : ::testing::Test
{
    teethPositionStore()
    {
        h.kase.storeLayers(0, 2);
        h.kase.setLayer(0, 1, 0, {{toothStep::MOVE, 0, 0.5f}});
        h.kase.setLayer(0, 2, 0, {{toothStep::MOVE, 0, 1.0f}});
        h.show();
        PLATFORM::takeRecordedMessageBoxes();
    }
    // The shown second tooth of the lower arch is moved: its layer 1, which the store fills from the
    // shown teeth, becomes valid.
    void moveLowerTooth()
    {
        for (std::size_t i = 0; i < h.c->getModelsCount(1); ++i)
        {
            auto* record = static_cast<objManipulatorPositionData*>(h.c->getModelData(i, 1));
            if (record->index == 1)
                record->placement = h.kase.authoring[1]->placed(1, {{toothStep::MOVE, 1, 0.3f}});
        }
    }
    std::vector<std::wstring> storedCaptions(unsigned arch)
    {
        std::vector<std::wstring> found;
        for (const vsLayerDescriptor& layer : h.kase.setup(arch).virtualSetup.layers)
            found.push_back(layer.caption);
        return found;
    }
    teethPositionHost h;
};

} // namespace

TEST_F(teethPositionStore, onlyAValidArchIsCopiedAndItsObsoleteFilesWaitForTheSave)
{
    ASSERT_NE(h.c, nullptr);
    // The stored lower set-up had a reduced tooth saved in a file the copy makes obsolete.
    h.kase.storeLayers(1, 1);
    h.kase.setup(1).virtualSetup.layers.front().ipr.teeth.setFilename(0, "reducedBefore.m");
    h.c->workingSetups[0].reset();
    moveLowerTooth();
    EXPECT_TRUE(h.c->storeSetup());
    EXPECT_EQ(storedCaptions(0), (std::vector<std::wstring>{L"L1", L"L2"}))
        << "an arch without layers is left";
    EXPECT_EQ(storedCaptions(1),
              std::vector<std::wstring>{h.app().getTranslation(virtualSetupModifier::TEXT_NEW_LAYER)});
    int code = 0;
    std::uint64_t position = 0;
    EXPECT_TRUE(h.kase.setup(1).virtualSetup.isValid(code, position)) << "the lower arch's working set-up";
    const std::vector<std::string>& queued = h.kase.set().getFilenamesToDeleteAfterSave();
    EXPECT_NE(std::find(queued.begin(), queued.end(), "reducedBefore.m"), queued.end());
    EXPECT_TRUE(PLATFORM::takeRecordedMessageBoxes().empty());
}

TEST_F(teethPositionStore, aRepeatedLayerStoresNothingAndKeepsTheSelectedLayers)
{
    ASSERT_NE(h.c, nullptr);
    GUI::treeview* upper = h.c->tree.treeviews[0];
    ASSERT_NE(upper, nullptr);
    ASSERT_FALSE(upper->getSelectedItems().empty()) << "the build selects the last layer";
    GUI::item* shown = upper->getSelectedItems().front();
    h.c->workingSetups[0].layers.back().caption = L"changed";
    EXPECT_FALSE(h.c->storeSetup()) << "the lower arch's fresh layer repeats the base layer";
    EXPECT_EQ(storedCaptions(0), (std::vector<std::wstring>{L"L1", L"L2"}));
    EXPECT_TRUE(h.kase.setup(1).virtualSetup.layers.empty());
    EXPECT_EQ(PLATFORM::takeRecordedMessageBoxes().size(), 1u);
    ASSERT_EQ(upper->getSelectedItems().size(), 1u);
    EXPECT_EQ(upper->getSelectedItems().front(), shown);
}

TEST_F(teethPositionStore, nextStoresTheSetUpAndStartsTheTimeLineOver)
{
    ASSERT_NE(h.c, nullptr);
    moveLowerTooth();
    for (unsigned arch = 0; arch < 2; ++arch)
        h.kase.setup(arch).timeLine.stages.emplace_back(new timeLineStage());
    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDNO});
    h.t.states.changes.clear();
    h.t.click(h.c->getNext());
    EXPECT_EQ(h.t.states.changes, std::vector<unsigned long>{0});
    EXPECT_EQ(h.kase.setup(1).virtualSetup.layers.size(), 1u) << "stored";
    for (unsigned arch = 0; arch < 2; ++arch)
        EXPECT_TRUE(h.kase.setup(arch).timeLine.stages.empty()) << arch;
}
