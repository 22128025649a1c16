// Uncompressed AVI files written by an outside program (ffmpeg, installed by scripts/install-deps):
// bgr24 video and 16-bit PCM sound.
#pragma once

#include <cstdlib>
#include <string>

namespace roveze_test
{

// inputs: ffmpeg's input and mapping arguments; false when ffmpeg is missing or fails.
inline bool makeAviWithFfmpeg(const std::string& inputs, const std::string& path)
{
    const std::string command = "ffmpeg -nostdin -v error " + inputs +
                                " -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le -y '" + path + "' > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// One second at 10 frames a second of 16 x 8 pixels, red above blue, with a 440 Hz tone of 8000
// samples a second.
inline bool makeRedOverBlueAvi(const std::string& path)
{
    return makeAviWithFfmpeg("-f lavfi -i color=c=red:s=16x4:r=10:d=1 -f lavfi -i color=c=blue:s=16x4:r=10:d=1 "
                             "-f lavfi -i sine=frequency=440:sample_rate=8000:duration=1 "
                             "-filter_complex [0:v][1:v]vstack[v] -map [v] -map 2:a",
                             path);
}

} // namespace roveze_test
