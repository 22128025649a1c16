#include "common/wizard/gToolboxTeeth.h"

#include "engine/gui/label.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/panelHost.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/referenceImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using RIR::CORE::color;

namespace
{

const int width = 280;
const int height = 500;
const std::array<int, 3> BACKGROUND = {90, 110, 130};

// The colour of a tooth picture a few pixels below its centre (the number sits at the centre).
std::array<int, 3> toothBody(roveze_test::guiFrameWindow& frame, RIR::GUI::picturebox* tooth)
{
    const RIR::MATH::point3<float> at = tooth->getAbsolutePos();
    return frame.gl.at(int(at.x + tooth->getWidth() / 2), int(at.y + 5));
}

} // namespace

// The chart in both numerations, with two teeth tinted: drawn under Xvfb and compared with the stored
// shots.
TEST(gToolboxTeethFrame, chartInBothNumerations)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    ASSERT_TRUE(frame.ready());
    frame.clearWholeWindowEachFrame(BACKGROUND);
    roveze_test::panelApplication app;
    gToolboxTeeth chart;
    ASSERT_TRUE(chart.widgetInit(&frame.gui(), &app, nullptr));
    chart.addVisibleState(1000);
    app.states.currentState.setValue(1000ul);
    chart.toolbox->setPosition(10, 10);
    chart.setToothColor(0, 3, color(230, 40, 40, 255));
    chart.setToothColor(1, 10, color(40, 80, 230, 255));
    chart.setLabel(0, 0, L"Upper");
    chart.setLabel(1, 1, L"Lower");

    struct shot
    {
        unsigned long numeration;
        const char* name;
    };
    for (const shot& s : {shot{0, "teethChartFdi"}, shot{1, "teethChartUniversal"}})
    {
        app.settingsObject.CrownNumeration.setValue(s.numeration);
        // Tints fade in over 250 ms of update time: the frame read comes after they ended.
        frame.drawFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        frame.drawFrames();
        ASSERT_FALSE(frame.gl.pixels.empty());
        roveze_test::writePngArtefact(s.name, width, height, frame.gl.pixels);
        EXPECT_TRUE(chart.toolbox->isVisible());
        const std::array<int, 3> red = toothBody(frame, chart.teethUp[3]);
        const std::array<int, 3> blue = toothBody(frame, chart.teethDown[10]);
        const std::array<int, 3> plain = toothBody(frame, chart.teethUp[4]);
        EXPECT_GT(red[0], red[1] + 100) << s.name;
        EXPECT_GT(blue[2], blue[0] + 100) << s.name;
        EXPECT_GT(plain[0] + plain[1] + plain[2], 600) << s.name;
        EXPECT_TRUE(std::abs(plain[0] - plain[2]) < 30) << s.name;
        const int differing = roveze_test::differsFromReference(s.name, width, height, frame.gl.pixels, 12);
        EXPECT_GE(differing, 0) << s.name;
        EXPECT_LE(differing, width * height / 200) << s.name;
    }
}
