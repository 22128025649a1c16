#include "common/wizard/stateBoundPanel.h"

#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/toolbox.h"
#include "tests/support/guiHarness.h"

#include <gtest/gtest.h>

namespace
{

class states : public applicationStateManagerInterface
{
};

// A panel that counts its recomputations and can bind any widget.
class countingPanel : public stateBoundPanel
{
public:
    bool bind(RIR::GUI::widget* w, applicationStateManagerInterface* s) { return bindVisibility(w, s); }
    int computed = 0;
    int shownComputed = 0;

protected:
    void computeEngineVisibleDelegate(void* e) override
    {
        ++computed;
        shownComputed += computeVisible(e) ? 1 : 0;
    }
};

struct panelFixture
{
    roveze_test::guiHarness h{400, 300};
    states manager;
    countingPanel panel;
    RIR::GUI::toolbox* box = nullptr;
    panelFixture()
    {
        box = h.gui().addToolbox("TB");
        manager.currentState.setValue(1000ul);
    }
};

TEST(stateBoundPanel, toolboxIsShownExactlyInTheListedStates)
{
    panelFixture f;
    ASSERT_NE(f.box, nullptr);
    f.panel.addVisibleState(1087);
    f.panel.addVisibleState(1087);
    EXPECT_EQ(f.panel.getVisibleStates().size(), 1u);
    ASSERT_TRUE(f.panel.bind(f.box, &f.manager));

    struct step
    {
        unsigned long state;
        bool shown;
    };
    const step steps[] = {{1000, false}, {1087, true}, {1088, false}, {0x100000457ul, false}, {1087, true}};
    for (const step& s : steps)
    {
        f.manager.currentState.setValue(s.state);
        f.box->visible.setValue(true);
        EXPECT_EQ(f.box->visible.cV(), s.shown) << s.state;
    }
}

TEST(stateBoundPanel, stateAddedAfterBindingCountsFromTheNextRecomputation)
{
    panelFixture f;
    ASSERT_TRUE(f.panel.bind(f.box, &f.manager));
    EXPECT_FALSE(f.box->visible.cV());
    f.panel.addVisibleState(1000);
    EXPECT_FALSE(f.box->visible.cV());
    f.manager.currentState.setValue(1000ul);
    EXPECT_TRUE(f.box->visible.cV());
}

TEST(stateBoundPanel, recomputesLazilyOncePerChange)
{
    panelFixture f;
    f.panel.addVisibleState(1000);
    ASSERT_TRUE(f.panel.bind(f.box, &f.manager));
    EXPECT_EQ(f.panel.computed, 0);
    EXPECT_TRUE(f.box->visible.cV());
    EXPECT_TRUE(f.box->visible.cV());
    EXPECT_EQ(f.panel.computed, 1);
    EXPECT_EQ(f.panel.shownComputed, 1);
    f.manager.currentState.setValue(1001ul);
    f.manager.currentState.setValue(1000ul);
    EXPECT_EQ(f.panel.computed, 1);
    EXPECT_TRUE(f.box->visible.cV());
    EXPECT_EQ(f.panel.computed, 2);
}

TEST(stateBoundPanel, refusesNullToolboxOrManager)
{
    panelFixture f;
    EXPECT_FALSE(f.panel.bind(nullptr, &f.manager));
    EXPECT_FALSE(f.panel.bind(f.box, nullptr));
    EXPECT_EQ(f.panel.getVisibleEngine(), nullptr);
}

TEST(stateBoundPanel, rebindingReplacesTheEngine)
{
    panelFixture f;
    f.panel.addVisibleState(1000);
    ASSERT_TRUE(f.panel.bind(f.box, &f.manager));
    ASSERT_TRUE(f.panel.bind(f.box, &f.manager));
    EXPECT_TRUE(f.box->visible.cV());
    f.manager.currentState.setValue(5ul);
    EXPECT_FALSE(f.box->visible.cV());
}

TEST(stateBoundPanel, toolboxOutlivesItsPanel)
{
    roveze_test::guiHarness h{200, 200};
    states manager;
    RIR::GUI::toolbox* box = h.gui().addToolbox("TB");
    ASSERT_NE(box, nullptr);
    {
        countingPanel panel;
        panel.addVisibleState(0);
        ASSERT_TRUE(panel.bind(box, &manager));
        EXPECT_TRUE(box->visible.cV());
    }
    // Without its engine the toolbox reads its own visible value again.
    box->visible.setValue(false);
    EXPECT_FALSE(box->visible.cV());

}

} // namespace
