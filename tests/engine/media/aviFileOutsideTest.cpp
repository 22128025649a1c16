// Files written by an outside program (ffmpeg, installed by scripts/install-deps).
#include "engine/media/aviFile.h"

#include "tests/support/ffmpegAvi.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using RIR::MEDIA::aviFile;
namespace P = RIR::PLATFORM;

namespace
{

// The blue, green and red bytes of pixel (x, y), y counted from the top of the picture.
void pixel(const P::BITMAPINFOHEADER* bitmap, int x, int y, int bgr[3])
{
    const unsigned char* bits =
        reinterpret_cast<const unsigned char*>(bitmap) + bitmap->biSize + bitmap->biClrUsed * 4;
    int rows = bitmap->biHeight < 0 ? -bitmap->biHeight : bitmap->biHeight;
    int stored = bitmap->biHeight < 0 ? y : rows - 1 - y;
    int stride = (bitmap->biWidth * 3 + 3) / 4 * 4;
    for (int i = 0; i < 3; ++i)
        bgr[i] = bits[stored * stride + x * 3 + i];
}

} // namespace

TEST(aviFileOutside, readsTheFramesAndSoundOfAnUncompressedFileWrittenByFfmpeg)
{
    roveze_test::tempFolder folder;
    std::string path = folder.file("outside.avi");
    ASSERT_TRUE(roveze_test::makeRedOverBlueAvi(path))
        << "ffmpeg is missing or failed (scripts/install-deps installs it)";
    aviFile avi;
    ASSERT_TRUE(avi.openFromFile(path));
    ASSERT_EQ(1u, avi.getVideoStreamCount());
    ASSERT_EQ(1u, avi.getAudioStreamCount());
    EXPECT_EQ(16, avi.getWidth(0));
    EXPECT_EQ(8, avi.getHeight(0));
    EXPECT_EQ(10, avi.getTotalFrames(0));
    EXPECT_EQ(100, avi.getMillisecondsPerFrame(0));
    for (unsigned frame = 0; frame < 10; ++frame)
    {
        const P::BITMAPINFOHEADER* bitmap = avi.getVideoFrame(0, frame, nullptr);
        ASSERT_NE(nullptr, bitmap) << frame;
        EXPECT_EQ(24, bitmap->biBitCount);
        int top[3], bottom[3];
        pixel(bitmap, 5, 0, top);
        pixel(bitmap, 5, 7, bottom);
        // Red above blue, within the rounding of a colour conversion.
        EXPECT_NEAR(255, top[2], 3);
        EXPECT_NEAR(0, top[0], 3);
        EXPECT_NEAR(255, bottom[0], 3);
        EXPECT_NEAR(0, bottom[2], 3);
    }
    EXPECT_EQ(nullptr, avi.getVideoFrameAtTime(0, 1000, nullptr));
    EXPECT_NE(nullptr, avi.getVideoFrameAtTime(0, 999, nullptr));

    const P::WAVEFORMATEX* format = avi.getAudioFormat(0);
    ASSERT_NE(nullptr, format);
    EXPECT_EQ(1, format->nChannels);
    EXPECT_EQ(8000u, format->nSamplesPerSec);
    EXPECT_EQ(16, format->wBitsPerSample);
    unsigned long bytes = 0;
    unsigned char* sound = avi.extractAudioStream(0, &bytes);
    ASSERT_NE(nullptr, sound);
    EXPECT_EQ(16000u, bytes);
    // ffmpeg's sine swings over an eighth of full scale: not silence.
    int loudest = 0;
    for (unsigned long i = 0; i + 1 < bytes; i += 2)
        loudest =
            std::max(loudest, std::abs(static_cast<int>(static_cast<short>(sound[i] | sound[i + 1] << 8))));
    EXPECT_GT(loudest, 3000);
    std::free(sound);
}
