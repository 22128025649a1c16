#include "common/wizard/gSculpt.h"

#include "engine/gui/checkbox.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/panelHost.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

namespace
{

const int width = 420;
const int height = 640;
const std::array<int, 3> BACKGROUND = {90, 110, 130};

class framedSculpt : public gSculpt
{
public:
    explicit framedSculpt(RIR::SYSTEM::winBase* w) : window(w) {}
    RIR::SYSTEM::winBase* mainWindow() const override { return window; }
    RIR::SYSTEM::winBase* window;
};

// How many pixels of w's rectangle differ from the background by more than a little.
int drawnPixels(roveze_test::guiFrameWindow& frame, RIR::GUI::widget& w)
{
    const RIR::MATH::point3<float> at = w.getAbsolutePos();
    int drawn = 0;
    for (int y = int(at.y) + 1; y < int(at.y + w.getHeight()) - 1; ++y)
        for (int x = int(at.x) + 1; x < int(at.x + w.getWidth()) - 1; ++x)
        {
            const std::array<int, 3> p = frame.gl.at(x, y);
            if (std::abs(p[0] - BACKGROUND[0]) + std::abs(p[1] - BACKGROUND[1]) + std::abs(p[2] - BACKGROUND[2]) > 30)
                ++drawn;
        }
    return drawn;
}

// Pixels darker than 60 in every channel inside w: text drawn in black.
int darkPixels(roveze_test::guiFrameWindow& frame, RIR::GUI::widget& w)
{
    const RIR::MATH::point3<float> at = w.getAbsolutePos();
    int dark = 0;
    for (int y = int(at.y); y < int(at.y + w.getHeight()); ++y)
        for (int x = int(at.x); x < int(at.x + w.getWidth()); ++x)
        {
            const std::array<int, 3> p = frame.gl.at(x, y);
            dark += p[0] < 60 && p[1] < 60 && p[2] < 60 ? 1 : 0;
        }
    return dark;
}

} // namespace

// The panel of the sculpt step drawn with the smoothing tool and with the add/remove tool.
TEST(gSculptFrame, panelWithEachTool)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    ASSERT_TRUE(frame.ready());
    frame.clearWholeWindow(BACKGROUND);
    roveze_test::panelApplication app;
    std::vector<std::wstring> texts(600);
    texts[372] = L"Sculpt";
    texts[375] = L"Brush size";
    texts[376] = L"Soft brush edge";
    texts[377] = L"Limit added material";
    texts[379] = L"Amplitude";
    texts[401] = L"Add/Remove";
    texts[402] = L"Smooth";
    texts[219] = L"Select";
    texts[403] = L"Shift + left button adds material.";
    texts[404] = L"Shift + left button smooths.";
    texts[493] = L"Shift + wheel sizes the brush.";
    texts[595] = L"Penetrative smoothing";
    app.translations = {texts};
    framedSculpt panel(&frame.win);
    panel.application = &app;
    ASSERT_TRUE(panel.init());
    RIR::MESH::EDITING::MODIFIER::sculptDescriptor descriptor;
    panel.setSculptDescriptor(1087, &descriptor);
    app.states.currentState.setValue(1087ul);
    panel.toolbox->setPosition(10, 10);

    frame.drawFrames();
    ASSERT_FALSE(frame.gl.pixels.empty());
    roveze_test::writePngArtefact("sculptPanelSmooth", width, height, frame.gl.pixels);
    ASSERT_TRUE(panel.toolbox->isVisible());
    EXPECT_GT(drawnPixels(frame, *panel.toolbox), int(panel.toolbox->getWidth() * panel.toolbox->getHeight()) / 2);
    EXPECT_GT(darkPixels(frame, *panel.helpTextedit), 20);
    ASSERT_TRUE(panel.penetrativeCheckbox->isVisible());
    EXPECT_GT(darkPixels(frame, *panel.penetrativeCheckbox), 10);

    panel.setAddRemoveTool();
    frame.drawFrames();
    roveze_test::writePngArtefact("sculptPanelAddRemove", width, height, frame.gl.pixels);
    EXPECT_FALSE(panel.penetrativeCheckbox->isVisible());
    ASSERT_TRUE(panel.minMaxCheckbox->isVisible());
    EXPECT_GT(darkPixels(frame, *panel.minMaxCheckbox), 10);
    EXPECT_GT(darkPixels(frame, *panel.helpTextedit), 20);

    // Another state: the panel is gone from the frame.
    app.states.currentState.setValue(1000ul);
    frame.drawFrames();
    EXPECT_EQ(drawnPixels(frame, *panel.toolbox), 0);
}
