#include "engine/media/aviFile.h"

#include "aviBytes.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace roveze_test;
using RIR::MEDIA::aviFile;
namespace P = RIR::PLATFORM;

namespace
{

// A 2 x 2 24-bit frame (rows of 8 bytes) whose bytes all start from seed.
std::string frame2x2(int seed)
{
    std::string out;
    for (int i = 0; i < 16; ++i)
        out.push_back(static_cast<char>(seed + i));
    return out;
}

streamHeader video(std::uint32_t scale, std::uint32_t rate, std::int16_t width, std::int16_t height)
{
    streamHeader h;
    h.scale = scale;
    h.rate = rate;
    h.right = width;
    h.bottom = height;
    return h;
}

streamHeader audio(std::uint32_t blockAlign, std::uint32_t rate)
{
    streamHeader h;
    h.type = "auds";
    h.handler = std::string(4, '\0');
    h.scale = blockAlign;
    h.rate = rate * blockAlign;
    h.sampleSize = blockAlign;
    return h;
}

std::string write(const tempFolder& folder, const std::string& name, const std::string& bytes)
{
    std::string path = folder.file(name);
    EXPECT_TRUE(writeBytes(path, bytes));
    return path;
}

std::string framePixels(const P::BITMAPINFOHEADER* bitmap)
{
    const char* base = reinterpret_cast<const char*>(bitmap);
    return std::string(base + bitmap->biSize + bitmap->biClrUsed * 4, bitmap->biSizeImage);
}

} // namespace

TEST(aviFile, oneVideoStreamWithoutAudio)
{
    tempFolder folder;
    std::string movie =
        chunk("00db", frame2x2(0)) + chunk("00db", frame2x2(100)) + chunk("00db", frame2x2(50));
    std::string path =
        write(folder, "v.avi", aviFileBytes({streamList(video(1, 10, 2, 2), bitmapFormat(2, 2, 24))}, movie));
    aviFile avi;
    ASSERT_TRUE(avi.openFromFile(path));
    EXPECT_EQ(1u, avi.getVideoStreamCount());
    EXPECT_EQ(0u, avi.getAudioStreamCount());
    EXPECT_EQ(2, avi.getWidth(0));
    EXPECT_EQ(2, avi.getHeight(0));
    EXPECT_EQ(3, avi.getTotalFrames(0));
    EXPECT_EQ(100, avi.getMillisecondsPerFrame(0));
    ASSERT_NE(nullptr, avi.getVideoFormat(0));
    EXPECT_EQ(24, avi.getVideoFormat(0)->biBitCount);
    EXPECT_EQ(nullptr, avi.getVideoFormat(1));
    EXPECT_EQ(nullptr, avi.getAudioFormat(0));
    EXPECT_EQ(nullptr, avi.getAudioDecompressStreams(0));

    P::BITMAPINFOHEADER* out = nullptr;
    P::BITMAPINFOHEADER* bitmap = avi.getVideoFrame(0, 1, &out);
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(bitmap, out);
    EXPECT_EQ(40u, bitmap->biSize);
    EXPECT_EQ(16u, bitmap->biSizeImage);
    EXPECT_EQ(frame2x2(100), framePixels(bitmap));
    EXPECT_EQ(nullptr, avi.getVideoFrame(0, 3, &out));
    EXPECT_EQ(nullptr, out);

    // Frame 0 from 0 to 99 ms, frame 2 up to 299 ms, nothing from 300 ms on.
    struct
    {
        unsigned time;
        int frame;
    } times[] = {{0, 0}, {99, 0}, {100, 1}, {250, 2}, {299, 2}, {300, -1}, {100000, -1}};
    for (const auto& t : times)
    {
        bitmap = avi.getVideoFrameAtTime(0, t.time, &out);
        if (t.frame < 0)
            EXPECT_EQ(nullptr, bitmap) << t.time;
        else
        {
            ASSERT_NE(nullptr, bitmap) << t.time;
            EXPECT_EQ(frame2x2(t.frame == 0 ? 0 : t.frame == 1 ? 100 : 50), framePixels(bitmap)) << t.time;
        }
    }
    EXPECT_EQ(nullptr, avi.getVideoFrameAtTime(1, 0, &out));
    EXPECT_EQ(nullptr, out);
    avi.release();
    EXPECT_EQ(0u, avi.getVideoStreamCount());
    EXPECT_EQ(0, avi.getWidth(0));
}

TEST(aviFile, aFileThatCannotBeOpenedLeavesTheReaderEmpty)
{
    tempFolder folder;
    const std::string cases[] = {
        "",
        "RIFF",
        "RIFF" + le32(4) + "WAVE",
        riffAvi(list("movi", chunk("00db", frame2x2(0)))),
        riffAvi(chunk("JUNK", "abcd")),
    };
    int n = 0;
    for (const auto& bytes : cases)
    {
        std::string path = write(folder, "bad" + std::to_string(n++) + ".avi", bytes);
        aviFile avi;
        EXPECT_FALSE(avi.openFromFile(path)) << n;
        EXPECT_EQ(0u, avi.getVideoStreamCount());
        EXPECT_EQ(0u, avi.getAudioStreamCount());
    }
    aviFile avi;
    EXPECT_FALSE(avi.openFromFile(folder.file("missing.avi")));
    EXPECT_FALSE(avi.openFromFile(folder.path()));
}

TEST(aviFile, millisecondsPerFrameAreWholeMilliseconds)
{
    struct
    {
        std::uint32_t scale, rate;
        int frames;
        int expected;
    } cases[] = {
        {40, 1000, 250, 40},    // 250 frames in 10,000 ms
        {1001, 1000, 30, 1001}, // 30 frames of 1,001 ms
        {1001, 30000, 7, 33},   // 29.97 frames a second
        {1, 10, 0, 0},          // no frames: no division
    };
    tempFolder folder;
    for (const auto& c : cases)
    {
        std::string movie;
        for (int i = 0; i < c.frames; ++i)
            movie += chunk("00db", std::string(4, '\x7f'));
        std::string path =
            write(folder, "t.avi",
                  aviFileBytes({streamList(video(c.scale, c.rate, 1, 1), bitmapFormat(1, 1, 24))}, movie));
        aviFile avi;
        ASSERT_TRUE(avi.openFromFile(path));
        EXPECT_EQ(c.frames, avi.getTotalFrames(0));
        EXPECT_EQ(c.expected, avi.getMillisecondsPerFrame(0)) << c.scale << "/" << c.rate;
    }
}

TEST(aviFile, audioStreamsBecomeEightOrSixteenBitPcm)
{
    struct
    {
        std::uint16_t tag, channels, blockAlign, bits;
        std::uint16_t expectedBits;
    } cases[] = {
        {P::WAVE_FORMAT_ALAW, 1, 1, 8, 8},  {P::WAVE_FORMAT_MULAW, 2, 2, 8, 8},
        {P::WAVE_FORMAT_PCM, 2, 4, 12, 16}, {P::WAVE_FORMAT_PCM, 1, 1, 8, 8},
        {P::WAVE_FORMAT_PCM, 2, 6, 24, 16}, {P::WAVE_FORMAT_IEEE_FLOAT, 1, 4, 32, 16},
    };
    tempFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tag);
        std::string data(c.blockAlign * 5u, '\x10');
        std::string path =
            write(folder, "a.avi",
                  aviFileBytes({streamList(audio(c.blockAlign, 22050),
                                           waveFormat(c.tag, c.channels, 22050, c.blockAlign, c.bits))},
                               chunk("00wb", data)));
        aviFile avi;
        ASSERT_TRUE(avi.openFromFile(path));
        ASSERT_EQ(1u, avi.getAudioStreamCount());
        const P::WAVEFORMATEX* format = avi.getAudioFormat(0);
        ASSERT_NE(nullptr, format);
        EXPECT_EQ(P::WAVE_FORMAT_PCM, format->wFormatTag);
        EXPECT_EQ(c.channels, format->nChannels);
        EXPECT_EQ(22050u, format->nSamplesPerSec);
        EXPECT_EQ(c.expectedBits, format->wBitsPerSample);
        EXPECT_EQ(c.channels * c.expectedBits / 8, format->nBlockAlign);
        EXPECT_EQ(22050u * format->nBlockAlign, format->nAvgBytesPerSec);
        EXPECT_EQ(0, format->cbSize);
        P::PAVISTREAM pcm = avi.getAudioDecompressStreams(0);
        ASSERT_NE(nullptr, pcm);
        EXPECT_EQ(5, P::aviStreamLength(pcm));
        long bytes = 0, samples = 0;
        std::vector<unsigned char> buffer(64);
        ASSERT_EQ(P::AVIERR_OK, P::aviStreamRead(pcm, 0, 5, buffer.data(), 64, &bytes, &samples));
        EXPECT_EQ(5, samples);
        EXPECT_EQ(5 * format->nBlockAlign, bytes);
    }
}

TEST(aviFile, pcmConversionKeepsTheValues)
{
    struct
    {
        std::uint16_t tag, blockAlign, bits, targetBits;
        std::string source;
        std::string expected;
    } cases[] = {
        {P::WAVE_FORMAT_PCM, 1, 8, 8, std::string("\x00\x80\xff", 3), std::string("\x00\x80\xff", 3)},
        {P::WAVE_FORMAT_PCM, 2, 16, 8, std::string("\x00\x80\xff\x7f\x00\x00", 6),
         std::string("\x00\xff\x80", 3)},
        {P::WAVE_FORMAT_PCM, 3, 24, 16, std::string("\x11\x34\x12\x22\xff\xff", 6),
         std::string("\x34\x12\xff\xff", 4)},
        {P::WAVE_FORMAT_PCM, 4, 32, 16, std::string("\x00\x00\x00\x80", 4), std::string("\x00\x80", 2)},
        {P::WAVE_FORMAT_MULAW, 1, 8, 16, std::string("\xff\x00", 2), std::string("\x00\x00\x84\x82", 4)},
        {P::WAVE_FORMAT_ALAW, 1, 8, 16, std::string("\xd5\x55", 2), std::string("\x08\x00\xf8\xff", 4)},
        // 1.0, -1.0 and a value beyond full scale.
        {P::WAVE_FORMAT_IEEE_FLOAT, 4, 32, 16,
         std::string("\x00\x00\x80\x3f\x00\x00\x80\xbf\x00\x00\x00\x40", 12),
         std::string("\xff\x7f\x00\x80\xff\x7f", 6)},
    };
    tempFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tag);
        std::string path = write(folder, "p.avi",
                                 aviFileBytes({streamList(audio(c.blockAlign, 8000),
                                                          waveFormat(c.tag, 1, 8000, c.blockAlign, c.bits))},
                                              chunk("00wb", c.source)));
        P::PAVIFILE file = nullptr;
        ASSERT_EQ(P::AVIERR_OK, P::aviFileOpen(&file, path, P::OF_READ));
        P::PAVISTREAM source = nullptr;
        ASSERT_EQ(P::AVIERR_OK, P::aviFileGetStream(file, &source, P::streamtypeAUDIO, 0));
        P::WAVEFORMATEX target;
        target.wFormatTag = P::WAVE_FORMAT_PCM;
        target.nChannels = 1;
        target.nSamplesPerSec = 8000;
        target.wBitsPerSample = c.targetBits;
        target.nBlockAlign = static_cast<std::uint16_t>(c.targetBits / 8);
        P::AVICOMPRESSOPTIONS options;
        options.lpFormat = &target;
        options.cbFormat = sizeof(target);
        P::PAVISTREAM pcm = nullptr;
        ASSERT_EQ(P::AVIERR_OK, P::aviMakeCompressedStream(&pcm, source, &options));
        std::string out(c.expected.size(), '?');
        long bytes = 0;
        ASSERT_EQ(P::AVIERR_OK, P::aviStreamRead(pcm, 0, P::aviStreamLength(pcm), &out[0],
                                                 static_cast<long>(out.size()), &bytes, nullptr));
        EXPECT_EQ(static_cast<long>(c.expected.size()), bytes);
        EXPECT_EQ(c.expected, out);
        P::aviStreamRelease(pcm);
        P::aviStreamRelease(source);
        P::aviFileRelease(file);
    }
}

TEST(aviFile, extractAudioStreamGivesTheStoredBytesOfEveryChunk)
{
    tempFolder folder;
    std::string first("\x01\x02\x03\x04", 4), second("\x05\x06\x07\x08\x09\x0a\x0b\x0c", 8);
    std::string movie =
        chunk("01wb", first) + list("rec ", chunk("00db", frame2x2(0)) + chunk("01wb", second));
    std::string path = write(folder, "av.avi",
                             aviFileBytes({streamList(video(1, 25, 2, 2), bitmapFormat(2, 2, 24)),
                                           streamList(audio(4, 11025), waveFormat(1, 2, 11025, 4, 16))},
                                          movie));
    aviFile avi;
    ASSERT_TRUE(avi.openFromFile(path));
    EXPECT_EQ(1u, avi.getVideoStreamCount());
    EXPECT_EQ(1, avi.getTotalFrames(0));
    unsigned long size = 0;
    unsigned char* data = avi.extractAudioStream(0, &size);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(first + second, std::string(reinterpret_cast<char*>(data), size));
    std::free(data);
    EXPECT_EQ(nullptr, avi.extractAudioStream(1));

    // Reads of the converting stream cross the chunk border.
    P::PAVISTREAM pcm = avi.getAudioDecompressStreams(0);
    EXPECT_EQ(3, P::aviStreamLength(pcm));
    long bytes = 0, samples = 0;
    char two[8];
    ASSERT_EQ(P::AVIERR_OK, P::aviStreamRead(pcm, 1, 2, two, sizeof(two), &bytes, &samples));
    EXPECT_EQ(std::string(second.data(), 8), std::string(two, 8));
    EXPECT_EQ(P::AVIERR_NODATA, P::aviStreamRead(pcm, 3, 1, two, sizeof(two), &bytes, &samples));
    EXPECT_EQ(P::AVIERR_BUFFERTOOSMALL, P::aviStreamRead(pcm, 0, 1, two, 3, &bytes, &samples));
}

TEST(aviFile, palettedFramesCarryTheirColourTable)
{
    tempFolder folder;
    std::string palette = le32(0x00112233) + le32(0x00445566);
    // 3 x 2 pixels of 1 bit: rows of 4 bytes.
    std::string pixels("\xa0\x00\x00\x00\x40\x00\x00\x00", 8);
    std::string path =
        write(folder, "pal.avi",
              aviFileBytes({streamList(video(1, 5, 3, 2), bitmapFormat(3, 2, 1, 0, 2, palette))},
                           chunk("00db", pixels)));
    aviFile avi;
    ASSERT_TRUE(avi.openFromFile(path));
    P::BITMAPINFOHEADER* bitmap = avi.getVideoFrame(0, 0, nullptr);
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(2u, bitmap->biClrUsed);
    EXPECT_EQ(palette, std::string(reinterpret_cast<const char*>(bitmap) + 40, 8));
    EXPECT_EQ(pixels, framePixels(bitmap));
}

TEST(aviFile, droppedFramesRepeatTheFrameBeforeAndShortFramesAreNull)
{
    tempFolder folder;
    std::string movie =
        chunk("00dc", "") + chunk("00db", frame2x2(7)) + chunk("00db", "") + chunk("00db", "short");
    std::string path = write(folder, "drop.avi",
                             aviFileBytes({streamList(video(1, 10, 2, 2), bitmapFormat(2, 2, 24))}, movie));
    aviFile avi;
    ASSERT_TRUE(avi.openFromFile(path));
    EXPECT_EQ(4, avi.getTotalFrames(0));
    EXPECT_EQ(nullptr, avi.getVideoFrame(0, 0, nullptr));
    ASSERT_NE(nullptr, avi.getVideoFrame(0, 2, nullptr));
    EXPECT_EQ(frame2x2(7), framePixels(avi.getVideoFrame(0, 2, nullptr)));
    EXPECT_EQ(nullptr, avi.getVideoFrame(0, 3, nullptr));
}

TEST(aviFile, streamsWithoutDecoderOrWithImpossibleFormatsAreRefused)
{
    struct
    {
        const char* name;
        std::string streamList;
    } cases[] = {
        {"compressed video", streamList(video(1, 10, 2, 2), bitmapFormat(2, 2, 24, 0x47504A4D))},
        {"odd bit count", streamList(video(1, 10, 2, 2), bitmapFormat(2, 2, 7))},
        {"zero width", streamList(video(1, 10, 2, 2), bitmapFormat(0, 2, 24))},
        {"huge frame", streamList(video(1, 10, 2, 2), bitmapFormat(16384, 16384, 32))},
        {"side beyond the limit", streamList(video(1, 10, 2, 2), bitmapFormat(100000, 1, 8))},
        {"lowest height",
         streamList(video(1, 10, 2, 2), bitmapFormat(2, static_cast<std::int32_t>(0x80000000u), 24))},
        {"palette missing", streamList(video(1, 10, 2, 2), bitmapFormat(2, 2, 8))},
        {"too many colours",
         streamList(video(1, 10, 2, 2), bitmapFormat(2, 2, 1, 0, 3, std::string(12, '\0')))},
        {"short format", streamList(video(1, 10, 2, 2), std::string(20, '\0'))},
        {"no format", list("strl", strh(video(1, 10, 2, 2)))},
        {"compressed audio", streamList(audio(1, 8000), waveFormat(0x55, 2, 44100, 1, 0))},
        {"audio block not of the channels", streamList(audio(3, 8000), waveFormat(1, 2, 8000, 3, 16))},
        {"audio without channels", streamList(audio(2, 8000), waveFormat(1, 0, 8000, 2, 16))},
        {"audio format cut", streamList(audio(2, 8000), std::string(8, '\x01'))},
    };
    tempFolder folder;
    for (const auto& c : cases)
    {
        std::string path = write(folder, "r.avi", aviFileBytes({c.streamList}, chunk("00db", frame2x2(0))));
        aviFile avi;
        EXPECT_FALSE(avi.openFromFile(path)) << c.name;
        EXPECT_EQ(0u, avi.getVideoStreamCount());
        EXPECT_EQ(0u, avi.getAudioStreamCount());
    }
}

TEST(aviFile, damagedMovieListsOnlyShortenTheStreams)
{
    std::string header = streamList(video(1, 10, 2, 2), bitmapFormat(2, 2, 24));
    struct
    {
        const char* name;
        std::string movie;
        int frames;
    } cases[] = {
        {"chunk beyond the list", chunk("00db", frame2x2(1)) + "00db" + le32(0xFFFFFFF0u) + frame2x2(2), 1},
        {"stream number beyond the streams", chunk("07db", frame2x2(1)) + chunk("00db", frame2x2(2)), 1},
        {"not a stream chunk", chunk("JUNK", "xx") + chunk("ix00", "yyyy") + chunk("00db", frame2x2(2)), 1},
        {"palette change", chunk("00pc", "zzzz") + chunk("00db", frame2x2(2)), 1},
        {"nested record lists", list("rec ", list("rec ", list("rec ", chunk("00db", frame2x2(1))))), 0},
        {"record list", list("rec ", chunk("00db", frame2x2(1)) + chunk("00db", frame2x2(1))), 2},
        {"short list header", "LIST" + le32(2) + "re", 0},
        {"half a chunk header", chunk("00db", frame2x2(1)) + "00d", 1},
    };
    tempFolder folder;
    for (const auto& c : cases)
    {
        std::string path = write(folder, "d.avi", aviFileBytes({header}, c.movie));
        aviFile avi;
        ASSERT_TRUE(avi.openFromFile(path)) << c.name;
        EXPECT_EQ(c.frames, avi.getTotalFrames(0)) << c.name;
        for (int i = 0; i < c.frames; ++i)
            EXPECT_NE(nullptr, avi.getVideoFrame(0, static_cast<unsigned>(i), nullptr)) << c.name;
    }
}

TEST(aviFile, everyCutAndEveryFlippedByteOfAFileIsSurvived)
{
    std::string good =
        aviFileBytes({streamList(video(1, 10, 2, 2), bitmapFormat(2, 2, 24)),
                      streamList(audio(2, 8000), waveFormat(1, 1, 8000, 2, 16))},
                     chunk("00db", frame2x2(1)) + chunk("01wb", "abcdef") + chunk("00db", frame2x2(2)));
    tempFolder folder;
    std::string path = folder.file("f.avi");
    auto exercise = [&](const std::string& bytes)
    {
        ASSERT_TRUE(writeBytes(path, bytes));
        aviFile avi;
        if (!avi.openFromFile(path))
        {
            EXPECT_EQ(0u, avi.getVideoStreamCount());
            return;
        }
        for (unsigned v = 0; v < avi.getVideoStreamCount(); ++v)
        {
            EXPECT_LE(avi.getTotalFrames(v), 2);
            for (int f = 0; f <= avi.getTotalFrames(v); ++f)
                avi.getVideoFrame(v, static_cast<unsigned>(f), nullptr);
            avi.getVideoFrameAtTime(v, 150, nullptr);
        }
        for (unsigned a = 0; a < avi.getAudioStreamCount(); ++a)
        {
            unsigned long size = 0;
            unsigned char* data = avi.extractAudioStream(a, &size);
            EXPECT_LE(size, bytes.size());
            std::free(data);
        }
    };
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        exercise(good.substr(0, cut));
    for (std::size_t at = 0; at < good.size(); ++at)
        for (unsigned char value : {0x00, 0x7F, 0x80, 0xFF})
        {
            std::string bad = good;
            bad[at] = static_cast<char>(value);
            exercise(bad);
        }
}

TEST(aviFile, openingAgainWithoutReleaseKeepsTheEarlierStreams)
{
    tempFolder folder;
    std::string one = write(
        folder, "1.avi",
        aviFileBytes({streamList(video(1, 10, 2, 2), bitmapFormat(2, 2, 24))}, chunk("00db", frame2x2(1))));
    std::string two = write(folder, "2.avi",
                            aviFileBytes({streamList(video(1, 20, 2, 2), bitmapFormat(2, 2, 24))},
                                         chunk("00db", frame2x2(2)) + chunk("00db", frame2x2(3))));
    aviFile avi;
    ASSERT_TRUE(avi.openFromFile(one));
    ASSERT_TRUE(avi.openFromFile(two));
    ASSERT_EQ(2u, avi.getVideoStreamCount());
    EXPECT_EQ(1, avi.getTotalFrames(0));
    EXPECT_EQ(2, avi.getTotalFrames(1));
    EXPECT_EQ(frame2x2(1), framePixels(avi.getVideoFrame(0, 0, nullptr)));
    EXPECT_EQ(frame2x2(3), framePixels(avi.getVideoFrame(1, 1, nullptr)));
}
