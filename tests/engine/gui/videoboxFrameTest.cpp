#include "engine/gui/guiController.h"
#include "engine/gui/videobox.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/ffmpegAvi.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

const std::array<int, 3> BACKGROUND = {20, 40, 60};

TEST(videoboxFrame, thePlayingFilmFillsTheWholeBox)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::tempFolder folder;
    const std::string path = folder.file("film.avi");
    ASSERT_TRUE(roveze_test::makeRedOverBlueAvi(path)) << "ffmpeg is missing or failed";
    roveze_test::guiFrameWindow frame(320, 240, BACKGROUND);
    ASSERT_TRUE(frame.ready());
    videobox* box = frame.gui().addVideobox("VIDEO");
    ASSERT_NE(box, nullptr);
    box->setRect2D(40, 40, 240, 160);
    ASSERT_TRUE(box->openFromFile(path, "FRAME", 64, 32));
    box->play();
    frame.drawFrames();
    roveze_test::readBackGL& gl = frame.gl;
    ASSERT_FALSE(gl.pixels.empty());
    roveze_test::writePngArtefact("videoboxPlaying", 320, 240, gl.pixels);
    // Red over blue across the whole box, to its corners.
    for (int x : {42, 160, 277})
    {
        EXPECT_TRUE(roveze_test::near(gl.at(x, 196), {255, 0, 0}, 40)) << x;
        EXPECT_TRUE(roveze_test::near(gl.at(x, 125), {255, 0, 0}, 40)) << x;
        EXPECT_TRUE(roveze_test::near(gl.at(x, 115), {0, 0, 255}, 40)) << x;
        EXPECT_TRUE(roveze_test::near(gl.at(x, 43), {0, 0, 255}, 40)) << x;
    }
    EXPECT_EQ(gl.at(20, 120), BACKGROUND);
    EXPECT_EQ(gl.at(300, 120), BACKGROUND);
}

} // namespace
