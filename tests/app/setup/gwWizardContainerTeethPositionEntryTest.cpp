// Entering the teeth-position step again: the tree and the working set-ups are rebuilt from the case each
// time, and the worker of the last entry has ended.
#include "tests/app/setup/teethPositionCase.h"

#include "engine/gui/item.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"

#include <gtest/gtest.h>

using namespace teeth_position_test;

TEST(gwWizardContainerTeethPositionEntry, enteringTwiceRebuildsFromTheCaseAndEndsItsWorker)
{
    teethPositionHost h;
    ASSERT_NE(h.c, nullptr);
    h.kase.storeLayers(0, 2);
    h.kase.setLayer(0, 1, 0, {{toothStep::MOVE, 0, 0.5f}});
    h.kase.setLayer(0, 2, 0, {{toothStep::MOVE, 0, 1.0f}});
    h.show();
    ASSERT_EQ(h.c->workingSetups[0].layers.size(), 2u);
    // Work that is not stored, then the step is left and entered again from the set-up toolbar.
    h.c->workingSetups[0].layers.emplace_back();
    h.t.enter(0);
    h.show(wizard::SOURCE_CASE);
    EXPECT_EQ(h.c->workingSetups[0].layers.size(), 2u) << "the case's stored set-up again";
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        const RIR::GUI::item* root = h.c->tree.rootItems[arch];
        ASSERT_NE(root, nullptr) << arch;
        EXPECT_EQ(root->getItemCount(), h.c->workingSetups[arch].layers.size() + 1) << "one entry per layer, " << arch;
    }
    // The worker of the second entry (the first one was waited for and deleted when it started) has ended.
    ASSERT_NE(h.c->workThread, nullptr);
    EXPECT_EQ(RIR::PLATFORM::waitForSingleObject(h.c->workThread->getHandleThread(), 0), RIR::PLATFORM::WAIT_OBJECT_0);
    EXPECT_FALSE(h.t.states.busy.cV());
}
