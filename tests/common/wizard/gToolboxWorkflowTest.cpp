#include "common/wizard/gToolboxWorkflow.h"

#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"
#include "engine/renderer/textureStorage.h"
#include "tests/support/guiHarness.h"
#include "tests/support/panelHost.h"

#include <gtest/gtest.h>

namespace
{

const uint32_t firstState = 1500;

struct workflowFixture
{
    roveze_test::guiHarness h{400, 400};
    roveze_test::panelApplication app;
    gToolboxWorkflow panel;
    bool ready = panel.widgetInit(&h.gui(), &app);
    workflowFixture()
    {
        RIR::CORE::textureStorage& storage = *h.win.getRenderingContext()->textureStorage;
        for (int i = 0; i < 12; ++i)
            storage.loadEmptyTexture(2, 2, 24, "STEP" + std::to_string(i), RIR::TEXTURE::FILTER_NEAREST, 1,
                                     RIR::CORE::textureServer::SRS_MANUAL);
    }
    void pushSteps(std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            panel.pushStep({uint32_t(firstState + i), "STEP" + std::to_string(i), L"Step " + std::to_wstring(i)});
    }
    void enter(std::size_t step) { app.states.currentState.setValue(static_cast<unsigned long>(firstState + step)); }
};

} // namespace

TEST(gToolboxWorkflow, windowOfStepsAroundTheCurrentOne)
{
    struct windowCase
    {
        std::size_t steps, current;
        int first;        // step in the first place, -1 none shown
        std::size_t shown; // places shown from the first
        std::size_t centre;
    };
    const windowCase cases[] = {{3, 1, 0, 3, 1}, {10, 7, 3, 6, 4}, {10, 9, 4, 6, 5},
                                {10, 4, 0, 6, 4}, {6, 5, 0, 6, 5}, {7, 6, 1, 6, 5}};
    for (const windowCase& c : cases)
    {
        workflowFixture f;
        ASSERT_TRUE(f.ready);
        f.pushSteps(c.steps);
        f.enter(c.current);
        f.panel.update();
        for (std::size_t k = 0; k < gToolboxWorkflow::PLACES; ++k)
        {
            RIR::GUI::picturebox* place = f.panel.pictures[k];
            const bool shown = k < c.shown;
            EXPECT_EQ(place->visible.cV(), shown) << c.steps << "/" << c.current << " place " << k;
            if (shown)
            {
                EXPECT_EQ(place->texture.getResourceId(), "STEP" + std::to_string(c.first + int(k)));
                EXPECT_EQ(place->getToolTip(), L"Step " + std::to_wstring(c.first + int(k)));
            }
        }
        RIR::GUI::picturebox* middle = f.panel.pictures[gToolboxWorkflow::PLACES];
        EXPECT_TRUE(middle->visible.cV());
        EXPECT_EQ(middle->texture.getResourceId(), "STEP" + std::to_string(c.first + int(c.centre)));
        EXPECT_EQ(c.first + c.centre, c.current);
        EXPECT_EQ(f.panel.toolbox->getCaption(), L"Workflow - Step " + std::to_wstring(c.current));
    }
}

TEST(gToolboxWorkflow, firstStepOfAStateWinsAndOtherStatesChangeNothing)
{
    workflowFixture f;
    ASSERT_TRUE(f.ready);
    f.pushSteps(2);
    f.panel.pushStep({firstState + 1, "STEP9", L"Again"});
    f.panel.setStepTooltip(firstState + 1, L"Trim");
    EXPECT_EQ(f.panel.getStepTooltip(firstState + 1), L"Trim");
    EXPECT_EQ(f.panel.steps[2].tooltip, L"Again");
    EXPECT_TRUE(f.panel.getStepTooltip(42).empty());
    f.panel.setStepTooltip(42, L"none");

    f.enter(1);
    f.panel.update();
    EXPECT_EQ(f.panel.pictures[gToolboxWorkflow::PLACES]->getToolTip(), L"Trim");
    const std::wstring caption = f.panel.toolbox->getCaption();
    f.app.states.currentState.setValue(1000ul);
    f.panel.update();
    EXPECT_EQ(f.panel.toolbox->getCaption(), caption);
    EXPECT_TRUE(f.panel.pictures[2]->visible.cV());
}

TEST(gToolboxWorkflow, onNewEmptiesAndUpdateWithoutStepsShowsNothing)
{
    workflowFixture f;
    ASSERT_TRUE(f.ready);
    f.pushSteps(4);
    f.enter(2);
    f.panel.update();
    f.panel.addVisibleState(firstState + 2);
    f.panel.onNew();
    f.panel.update();
    EXPECT_TRUE(f.panel.steps.empty());
    EXPECT_EQ(f.panel.getVisibleStates().size(), 1u);
    EXPECT_TRUE(f.panel.toolbox->getCaption().empty());
    for (RIR::GUI::picturebox* p : f.panel.pictures)
    {
        EXPECT_FALSE(p->visible.cV());
        EXPECT_TRUE(p->texture.getResourceId().empty());
        EXPECT_TRUE(p->getToolTip().empty());
    }
}

TEST(gToolboxWorkflow, visibleInItsStatesAndFollowsTheCurrentStep)
{
    workflowFixture f;
    ASSERT_TRUE(f.ready);
    f.pushSteps(3);
    for (std::size_t i = 0; i < 3; ++i)
        f.panel.addVisibleState(firstState + uint32_t(i));
    EXPECT_FALSE(f.panel.toolbox->visible.cV());
    for (std::size_t step : {0u, 2u, 1u})
    {
        f.enter(step);
        EXPECT_TRUE(f.panel.toolbox->visible.cV());
        EXPECT_EQ(f.panel.pictures[gToolboxWorkflow::PLACES]->texture.getResourceId(), "STEP" + std::to_string(step));
    }
    f.app.states.currentState.setValue(1000ul);
    EXPECT_FALSE(f.panel.toolbox->visible.cV());
    EXPECT_EQ(f.panel.pictures[gToolboxWorkflow::PLACES]->texture.getResourceId(), "STEP1");
}

TEST(gToolboxWorkflow, refusesWithoutController)
{
    roveze_test::panelApplication app;
    gToolboxWorkflow panel;
    EXPECT_FALSE(panel.widgetInit(nullptr, &app));
    panel.update();
    panel.onNew();
    EXPECT_EQ(panel.toolbox, nullptr);
}
