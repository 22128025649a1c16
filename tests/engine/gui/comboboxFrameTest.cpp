#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/panel.h"
#include "engine/gui/widgetgroup.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

const int width = 320;
const int height = 240;
const std::array<int, 3> BACKGROUND = {20, 40, 60};

TEST(comboboxFrame, anOpenComboBoxDrawsItsFaceAndItsListUnderTheRealSkin)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    ASSERT_TRUE(frame.ready());
    guiController& gui = frame.gui();
    combobox* c = gui.addCombobox("C");
    ASSERT_NE(c, nullptr);
    c->setRect2D(40, 180, 160, 20);
    for (const wchar_t* caption : {L"Upper arch", L"Lower arch", L"Both arches"})
        c->addItem(caption);
    c->getDropList()->getMargin() = MATH::point4<float>(5, 5, 5, 5);
    c->open();
    frame.drawFrames();
    ASSERT_FALSE(frame.gl.pixels.empty());
    roveze_test::writePngArtefact("comboboxOpen", width, height, frame.gl.pixels);

    EXPECT_EQ(frame.gl.at(5, 5), BACKGROUND);
    widgetgroup* list = c->getDropList();
    ASSERT_TRUE(list->visible.cV());
    const MATH::point3<float> at = list->getAbsolutePos();
    EXPECT_FLOAT_EQ(at.y + list->getHeight(), 180.0f);
    // The list's left rim and the face's left rim: skin texel times state colour over what is below.
    const int lx = int(at.x) + 1, ly = int(at.y + list->getHeight() * 0.5f);
    EXPECT_TRUE(roveze_test::near(frame.gl.at(lx, ly), frame.skinned(*list, lx, ly, BACKGROUND), 3))
        << frame.gl.at(lx, ly)[0] << " " << frame.gl.at(lx, ly)[1] << " " << frame.gl.at(lx, ly)[2];
    panel* face = c->getFacePanel();
    const MATH::point3<float> faceAt = face->getAbsolutePos();
    const int fx = int(faceAt.x) + 1, fy = int(faceAt.y + face->getHeight() * 0.5f);
    // The face is drawn in the light input-area colour over the dark background.
    EXPECT_GT(frame.gl.at(fx, fy)[0], 150);
    // The entries' captions leave dark and light glyph pixels inside the list.
    int differing = 0;
    for (int y = int(at.y) + 5; y < int(at.y + list->getHeight()) - 5; ++y)
        for (int x = int(at.x) + 30; x < int(at.x + list->getWidth()) - 5; ++x)
            differing += frame.gl.at(x, y) != frame.gl.at(int(at.x) + 30, int(at.y) + 5) ? 1 : 0;
    EXPECT_GT(differing, 20);
}

} // namespace
