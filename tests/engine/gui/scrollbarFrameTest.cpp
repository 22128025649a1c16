#include "engine/gui/button.h"
#include "engine/gui/guiController.h"
#include "engine/gui/panel.h"
#include "engine/gui/scrollbar.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

const int width = 240;
const int height = 70;
const std::array<int, 3> BACKGROUND = {90, 110, 130};

} // namespace

// A real window: a scroll bar at 25 % and a slider at 75 %; their tracks, arrows, thumb and cursor in
// their skin cells, each part over what lies under it.
TEST(scrollbarFrame, theTrackTheThumbAndTheSliderCursorAtTheirPlaces)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    roveze_test::readBackGL& gl = frame.gl;
    ASSERT_TRUE(frame.ready());
    scrollbar* s = frame.gui().addScrollbar("SCROLL");
    ASSERT_NE(s, nullptr);
    s->setPosition(20, 40);
    s->value = 25.0f;
    slider* l = frame.gui().addSlider("SLIDE");
    ASSERT_NE(l, nullptr);
    l->setPosition(20, 10);
    l->value = 75.0f;
    frame.drawFrames();
    ASSERT_FALSE(gl.pixels.empty());
    roveze_test::writePngArtefact("scrollbarFrame", width, height, gl.pixels);
    EXPECT_EQ(gl.at(5, 5), BACKGROUND);

    auto check = [&](widget& w, int x, int y, const std::array<int, 3>& under) {
        const std::array<int, 3> want = frame.skinned(w, x, y, under), got = gl.at(x, y);
        EXPECT_TRUE(roveze_test::near(got, want, 4)) << w.getId() << " at " << x << "," << y << ": " << got[0] << ","
                                                     << got[1] << "," << got[2] << " want " << want[0] << ","
                                                     << want[1] << "," << want[2];
    };
    panel& track = *s->getTrack();
    button& thumb = *s->getThumb();
    const MATH::point3<float> t = thumb.getAbsolutePos();
    // The thumb's centre at a quarter of its travel along the track.
    const float travel = track.getWidth() - thumb.getWidth() - 4.0f;
    EXPECT_NEAR(t.x + thumb.getWidth() / 2, track.getAbsolutePos().x + track.getWidth() / 2 - travel / 4, 0.01);
    const int ty = int(track.getAbsolutePos().y) + 1;
    // The track right of the thumb over the background; the thumb's left rim over the track.
    check(track, int(t.x + thumb.getWidth()) + 10, ty, BACKGROUND);
    check(thumb, int(t.x) + 2, int(t.y) + 1, frame.skinned(track, int(t.x) + 2, int(t.y) + 1, BACKGROUND));
    // The arrows 2 pixels in from the ends (their layer picture covers their body), in their resting cell.
    EXPECT_FLOAT_EQ(s->getFirstArrow()->getAbsolutePos().x, 22.0f);
    EXPECT_FLOAT_EQ(s->getSecondArrow()->getAbsolutePos().x + 16.0f, 218.0f);
    EXPECT_EQ(s->getFirstArrow()->getUvOrigin()[1], 48.0f);
    EXPECT_NE(gl.at(30, 50), BACKGROUND);
    // The slider's cursor centred at three quarters of the bar.
    panel& bar = *l->getBar();
    button& cursor = *l->getSliderCursor();
    const MATH::point3<float> b = bar.getAbsolutePos(), c = cursor.getAbsolutePos();
    EXPECT_NEAR(c.x + cursor.getWidth() / 2, b.x + bar.getWidth() * 0.75f, 0.01);
    check(bar, int(b.x) + 20, int(b.y) + 1, BACKGROUND);
}
