#include "common/wizard/gToolboxColorRamp.h"

#include "common/frame/winMainInterface.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/toolbox.h"
#include "tests/support/panelHost.h"

#include <gtest/gtest.h>

using RIR::CORE::color;
using RIR::SYSTEM::INPUT::inputEvent;

namespace
{

// The main window the panel builds itself in.
struct hostMainWindow : winMainInterface
{
    hostMainWindow() : winMainInterface(false, false, "") { getGuiController()->init(); }
};

struct rampFixture
{
    hostMainWindow window;
    roveze_test::panelApplication app;
    gToolboxColorRamp ramp;
    bool ready = false;
    rampFixture()
    {
        app.main = &window;
        ramp.application = &app;
        ramp.baseColor.setValue(color(200, 200, 200, 255));
        ready = ramp.init();
        if (ready)
            ramp.onNew();
    }
    std::vector<std::wstring> labels() const
    {
        std::vector<std::wstring> out;
        for (std::size_t i = 0; i < gToolboxColorRamp::BANDS; ++i)
            out.push_back(ramp.getLabel(i));
        return out;
    }
};

const inputEvent click(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, 1.0f, 1.0f, 0, 0, 0);

} // namespace

TEST(gToolboxColorRamp, legendsOfBothModesAtSliderFour)
{
    rampFixture f;
    ASSERT_TRUE(f.ready);
    EXPECT_EQ(f.ramp.presetSlider->value.cV(), 4.0f);
    f.ramp.onIntersection(nullptr);
    EXPECT_EQ(f.labels(), (std::vector<std::wstring>{L"-1 mm", L"-0.8 mm", L"-0.6 mm", L"-0.4 mm", L"-0.2 mm", L"0 mm"}));
    EXPECT_EQ(f.ramp.distanceMap.distanceMode.cV(), 0ul);
    f.ramp.checkDistanceCheckbox(true);
    EXPECT_EQ(f.labels(), (std::vector<std::wstring>{L"0 mm", L"0.4 mm", L"0.8 mm", L"1.2 mm", L"1.6 mm", L"2 mm"}));
    EXPECT_EQ(f.ramp.distanceMap.distanceMode.cV(), 1ul);
    EXPECT_FLOAT_EQ(f.ramp.distanceMap.rampMax.cV(), 2.0f);
    EXPECT_TRUE(f.ramp.getPanelColor(0) == color(255, 0, 0, 90));
    EXPECT_TRUE(f.ramp.getPanelColor(4) == color(0, 0, 255, 90));
    EXPECT_TRUE(f.ramp.getPanelColor(5) == color(200, 200, 200, 90));
    EXPECT_TRUE(f.ramp.getLabel(6).empty());
    EXPECT_TRUE(f.ramp.getPanelColor(6) == color());
    EXPECT_EQ(f.ramp.toolbox->getCaption(), L"Distance-Intersection");
}

TEST(gToolboxColorRamp, sliderRecomputesWithoutRequestingAndClickRequests)
{
    rampFixture f;
    ASSERT_TRUE(f.ready);
    f.ramp.presetSlider->value.setValue(10.0f);
    EXPECT_EQ(f.ramp.getLabel(0), L"-2.5 mm");
    EXPECT_FALSE(f.ramp.intersectRequested.cV());
    EXPECT_FALSE(f.ramp.shown.cV());

    f.ramp.onIntersection(&click);
    EXPECT_TRUE(f.ramp.intersectRequested.cV());
    EXPECT_TRUE(f.ramp.shown.cV());
    EXPECT_TRUE(f.ramp.showItem->isSelected());
    EXPECT_TRUE(f.ramp.needsUpdate.cV());

    // The unchecked box changes nothing.
    const std::vector<std::wstring> before = f.labels();
    f.ramp.needsUpdate.setValue(false);
    f.ramp.onProximity(&click);
    EXPECT_EQ(f.labels(), before);
    EXPECT_FALSE(f.ramp.needsUpdate.cV());

    f.ramp.onShowHide(&click);
    EXPECT_FALSE(f.ramp.shown.cV());
    EXPECT_FALSE(f.ramp.showItem->isSelected());

    f.ramp.checkDistanceCheckbox(true);
    f.ramp.onShowHide(&click);
    f.ramp.onNew();
    EXPECT_FALSE(f.ramp.shown.cV());
    EXPECT_FALSE(f.ramp.intersectRequested.cV());
    EXPECT_TRUE(f.ramp.needsUpdate.cV());
    EXPECT_FALSE(f.ramp.showItem->isSelected());
    EXPECT_FALSE(f.ramp.proximityCheckbox->checked.cV());
    EXPECT_EQ(f.ramp.presetSlider->value.cV(), 4.0f);
}

TEST(gToolboxColorRamp, commandsHideAndFollowBusyAndStates)
{
    rampFixture f;
    ASSERT_TRUE(f.ready);
    f.ramp.hideGuiShowHide();
    f.ramp.hideGuiDistanceCheckbox();
    f.ramp.hideGuiIntersect();
    EXPECT_FALSE(f.ramp.showItem->visible.cV());
    EXPECT_FALSE(f.ramp.proximityCheckbox->visible.cV());
    EXPECT_FALSE(f.ramp.intersectItem->visible.cV());
    f.ramp.onNew();
    EXPECT_TRUE(f.ramp.intersectItem->visible.cV());

    EXPECT_TRUE(f.ramp.presetSlider->enabled.cV());
    f.app.states.busy.setValue(true);
    EXPECT_FALSE(f.ramp.presetSlider->enabled.cV());
    EXPECT_FALSE(f.ramp.showItem->enabled.cV());
    f.app.states.busy.setValue(false);
    EXPECT_TRUE(f.ramp.intersectItem->enabled.cV());

    f.ramp.addVisibleState(1300);
    f.app.states.currentState.setValue(1000ul);
    EXPECT_FALSE(f.ramp.toolbox->visible.cV());
    f.app.states.currentState.setValue(1300ul);
    EXPECT_TRUE(f.ramp.toolbox->visible.cV());
}

TEST(gToolboxColorRamp, initNeedsTheMainWindow)
{
    roveze_test::panelApplication app;
    gToolboxColorRamp ramp;
    EXPECT_FALSE(ramp.init());
    ramp.application = &app;
    EXPECT_FALSE(ramp.init());
    ramp.onNew();
    ramp.onIntersection(&click);
    EXPECT_EQ(ramp.toolbox, nullptr);
    EXPECT_FALSE(ramp.shown.cV());
}
