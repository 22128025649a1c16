#include "common/wizard/gToolboxTeeth.h"

#include "engine/gui/label.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/textureStorage.h"
#include "tests/support/guiHarness.h"
#include "tests/support/panelHost.h"

#include <gtest/gtest.h>

using RIR::CORE::color;

namespace
{

const color WHITE(255, 255, 255, 255);
const color RED(200, 40, 40, 255);

// Declared in destruction order: the chart goes first, then the application, then the window.
struct chartFixture
{
    roveze_test::guiHarness h{600, 600};
    roveze_test::panelApplication app;
    gToolboxTeeth chart;
    bool ready = chart.widgetInit(&h.gui(), &app, nullptr);
};

std::wstring number(int n)
{
    return std::to_wstring(n);
}

} // namespace

TEST(gToolboxTeeth, loadsItsPicturesAndNumbersByTheSettingsNumeration)
{
    chartFixture f;
    ASSERT_TRUE(f.ready);
    RIR::CORE::textureStorage& storage = *f.h.win.getRenderingContext()->textureStorage;
    for (const char* arch : {"UP", "DOWN"})
    {
        EXPECT_TRUE(storage.getTexture(std::string("RES_ARCH_PREVIEW_") + arch).get()) << arch;
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(storage.getTexture(std::string("RES_ARCH_PREVIEW_") + arch + "_" + std::to_string(i)).get());
    }
    EXPECT_EQ(f.chart.teethDown[0]->texture.getResourceId(), "RES_ARCH_PREVIEW_DOWN_0");
    EXPECT_EQ(f.chart.teethUp[15]->texture.applyMode, RIR::RENDERING::INSTANCING::textureInstance::AM_MODULATE);
    EXPECT_EQ(f.chart.toolbox->gradient.cV(), 45);
    EXPECT_EQ(f.chart.numbersUp[3]->getRedirect(), f.chart.teethUp[3]);
    EXPECT_EQ(f.chart.numbersUp[3]->getParent(), f.chart.teethUp[3]);

    struct numbering
    {
        unsigned long numeration;
        int up0, up8, down1, down15;
    };
    const numbering table[] = {{0, 18, 21, 47, 38}, {1, 1, 9, 31, 17}, {0, 18, 21, 47, 38}};
    for (const numbering& n : table)
    {
        f.app.settingsObject.CrownNumeration.setValue(n.numeration);
        EXPECT_EQ(f.chart.numbersUp[0]->getCaption(), number(n.up0)) << n.numeration;
        EXPECT_EQ(f.chart.numbersUp[8]->getCaption(), number(n.up8));
        EXPECT_EQ(f.chart.numbersDown[1]->getCaption(), number(n.down1));
        EXPECT_EQ(f.chart.numbersDown[15]->getCaption(), number(n.down15));
    }
    f.chart.numbersVisible.setValue(false);
    EXPECT_FALSE(f.chart.numbersDown[7]->visible.cV());
}

TEST(gToolboxTeeth, hiddenOutsideItsStates)
{
    chartFixture f;
    ASSERT_TRUE(f.ready);
    f.chart.addVisibleState(1200);
    EXPECT_FALSE(f.chart.toolbox->visible.cV());
    f.chart.onNew();
    EXPECT_FALSE(f.chart.toolbox->visible.cV());
    f.app.states.currentState.setValue(1200ul);
    EXPECT_TRUE(f.chart.toolbox->visible.cV());
    f.app.states.currentState.setValue(1000ul);
    EXPECT_FALSE(f.chart.toolbox->visible.cV());
}

TEST(gToolboxTeeth, archSelectorSlotsAndLines)
{
    chartFixture f;
    ASSERT_TRUE(f.ready);
    struct toothCase
    {
        unsigned long arch;
        std::size_t slot;
        bool up, down;
    };
    const toothCase cases[] = {{0, 3, true, false}, {1, 3, false, true}, {2, 3, true, true},
                               {3, 3, false, false}, {2, 16, false, false}, {2, std::size_t(-1), false, false}};
    for (const toothCase& c : cases)
    {
        f.chart.onNew();
        f.chart.setToothColor(c.arch, c.slot, RED);
        f.chart.setToothToolTip(c.arch, c.slot, L"tip");
        const std::size_t shown = c.slot < 16 ? c.slot : 3;
        EXPECT_EQ(f.chart.teethUp[shown]->getColorNormal() == RED, c.up) << c.arch << " " << c.slot;
        EXPECT_EQ(f.chart.teethDown[shown]->getColorNormal() == RED, c.down) << c.arch << " " << c.slot;
        EXPECT_EQ(f.chart.teethUp[shown]->getToolTip() == L"tip", c.up);
        EXPECT_EQ(f.chart.teethDown[shown]->getToolTip() == L"tip", c.down);
        EXPECT_TRUE(f.chart.teethUp[(shown + 1) % 16]->getColorNormal() == WHITE);
    }

    f.chart.onNew();
    f.chart.setToothColor(1, RED);
    f.chart.setToothToolTip(0, L"all");
    for (std::size_t i = 0; i < 16; ++i)
    {
        EXPECT_TRUE(f.chart.teethDown[i]->getColorNormal() == RED);
        EXPECT_TRUE(f.chart.teethUp[i]->getColorNormal() == WHITE);
        EXPECT_EQ(f.chart.teethUp[i]->getToolTip(), L"all");
    }

    struct lineCase
    {
        unsigned long arch;
        std::size_t line;
        bool up, down;
    };
    const lineCase lines[] = {{2, 1, true, true}, {1, 0, false, true}, {2, 2, false, false}, {5, 0, false, false}};
    for (const lineCase& c : lines)
    {
        f.chart.onNew();
        f.chart.setLabel(c.arch, c.line, L"Segmented");
        const std::size_t l = c.line < 2 ? c.line : 0;
        EXPECT_EQ(f.chart.labelUp[l]->getCaption() == L"Segmented", c.up) << c.arch << " " << c.line;
        EXPECT_EQ(f.chart.labelDown[l]->getCaption() == L"Segmented", c.down) << c.arch << " " << c.line;
    }
}

TEST(gToolboxTeeth, crownSetShowsArchesAndOnNewResets)
{
    chartFixture f;
    ASSERT_TRUE(f.ready);
    const float both = f.chart.toolbox->getHeight();
    f.chart.visibleCrownSet.setValue(1ul);
    EXPECT_FALSE(f.chart.picUp->visible.cV());
    EXPECT_TRUE(f.chart.picDown->visible.cV());
    EXPECT_LT(f.chart.toolbox->getHeight(), both);
    f.chart.visibleCrownSet.setValue(7ul);
    EXPECT_FALSE(f.chart.picUp->visible.cV());
    EXPECT_TRUE(f.chart.picDown->visible.cV());

    f.chart.setToothColor(2, RED);
    f.chart.setToothToolTip(2, 4, L"moved");
    f.chart.setLabel(2, 0, L"line");
    f.chart.numbersVisible.setValue(false);
    f.chart.onNew();
    EXPECT_TRUE(f.chart.picUp->visible.cV());
    EXPECT_TRUE(f.chart.picDown->visible.cV());
    EXPECT_FLOAT_EQ(f.chart.toolbox->getHeight(), both);
    EXPECT_TRUE(f.chart.teethUp[9]->getColorNormal() == WHITE);
    EXPECT_TRUE(f.chart.teethDown[4]->getToolTip().empty());
    EXPECT_TRUE(f.chart.labelUp[0]->getCaption().empty());
    EXPECT_TRUE(f.chart.numbersUp[0]->visible.cV());

    f.chart.setGuiLanguage(L"Dentition");
    EXPECT_EQ(f.chart.toolbox->getCaption(), L"Dentition");
}

TEST(gToolboxTeeth, refusesWithoutControllerOrApplicationParts)
{
    roveze_test::guiHarness h;
    roveze_test::panelApplication app;
    gToolboxTeeth chart;
    EXPECT_FALSE(chart.widgetInit(nullptr, &app, nullptr));
    app.settings = nullptr;
    EXPECT_FALSE(chart.widgetInit(&h.gui(), &app, nullptr));
    EXPECT_EQ(chart.toolbox, nullptr);
    // Calls on a chart that is not built change nothing.
    chart.setToothColor(2, 3, RED);
    chart.setLabel(0, 0, L"x");
    chart.onNew();
}
