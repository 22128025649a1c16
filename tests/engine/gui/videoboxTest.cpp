#include "engine/gui/videobox.h"

#include "engine/gui/guiController.h"
#include "engine/media/aviFile.h"
#include "engine/renderer/audioRenderer.h"
#include "engine/renderer/texture.h"
#include "engine/renderer/textureStorage.h"
#include "engine/system/thread.h"
#include "engine/system/updateContext.h"
#include "tests/support/ffmpegAvi.h"
#include "tests/support/guiHarness.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

// A reader of a made-up film: frames of 4 x 2 pixels; frame n is blue n + 1 on its left half and red on
// its right half. Opens only "film.avi".
class fakeReader : public MEDIA::aviFile
{
public:
    fakeReader(int frames, int period) : frames(frames), period(period)
    {
        bitmap.resize(sizeof(PLATFORM::BITMAPINFOHEADER) + 16 * 2);
        header() = PLATFORM::BITMAPINFOHEADER();
        header().biWidth = 4;
        header().biHeight = 2;
        header().biBitCount = 24;
    }
    bool openFromFile(const std::string& path) override { return open = path == "film.avi"; }
    unsigned getVideoStreamCount() const override { return open ? 1 : 0; }
    unsigned getAudioStreamCount() const override { return 0; }
    int getWidth(unsigned) const override { return 4; }
    int getHeight(unsigned) const override { return 2; }
    int getTotalFrames(unsigned) const override { return open ? frames : 0; }
    int getMillisecondsPerFrame(unsigned) const override { return period; }
    PLATFORM::BITMAPINFOHEADER* getVideoFrame(unsigned, unsigned n, PLATFORM::BITMAPINFOHEADER**) override
    {
        if (!open || int(n) >= frames)
            return nullptr;
        decoded.push_back(int(n));
        unsigned char* pixels = bitmap.data() + sizeof(PLATFORM::BITMAPINFOHEADER);
        for (int row = 0; row < 2; row++)
            for (int x = 0; x < 4; x++)
            {
                unsigned char* p = pixels + row * 12 + x * 3;
                p[0] = x < 2 ? static_cast<unsigned char>(n + 1) : 0;
                p[1] = 0;
                p[2] = x < 2 ? 0 : 200;
            }
        return &header();
    }
    PLATFORM::BITMAPINFOHEADER& header() { return *reinterpret_cast<PLATFORM::BITMAPINFOHEADER*>(bitmap.data()); }

    int frames, period;
    bool open = false;
    std::vector<unsigned char> bitmap;
    static std::vector<int> decoded;
};
std::vector<int> fakeReader::decoded;

class fakeVideobox : public videobox
{
public:
    using videobox::videobox;
    int frames = 100, period = 40;

protected:
    MEDIA::aviFile* makeReader() override { return new fakeReader(frames, period); }
};

struct videoFixture
{
    roveze_test::guiHarness h;
    fakeVideobox* box = nullptr;
    explicit videoFixture(int frames = 100)
    {
        fakeReader::decoded.clear();
        fakeVideobox* made = new fakeVideobox(&h.win);
        made->frames = frames;
        box = static_cast<fakeVideobox*>(h.gui().addWidget("VIDEO", made));
    }
    // One GUI update that saw ms milliseconds pass, then a drawing.
    void step(unsigned ms)
    {
        h.win.getUpdateContext()->updateElapsedTime.setValue(ms);
        h.gui().update();
        h.gui().render();
    }
    TEXTURE::texture* frameTexture() { return h.win.getRenderingContext()->textureStorage->getTexture("FRAME").get(); }
    // The blue of the texture's left half: the frame number plus one, 0 for black.
    int shownLeft() { return frameTexture() ? frameTexture()->getPixel(0, 0).b : -1; }
};

TEST(videobox, isMadeAsClass19AndOpensOnlyWhatItsReaderCanRead)
{
    videoFixture f;
    ASSERT_NE(f.box, nullptr);
    EXPECT_EQ(f.box->getClass(), WC_VIDEOBOX);
    EXPECT_EQ(f.h.gui().getVideobox("VIDEO"), f.box);
    EXPECT_EQ(f.h.gui().add(WC_VIDEOBOX, "V2")->getClass(), WC_VIDEOBOX);
    EXPECT_TRUE(f.box->isStop());
    EXPECT_TRUE(f.box->isLoop());
    EXPECT_FALSE(f.box->pause()) << "no file open";
    EXPECT_FALSE(f.box->openFromFile("other.avi", "FRAME", 8, 4));
    EXPECT_FALSE(f.box->hasAudioWorker());
    EXPECT_EQ(f.frameTexture(), nullptr);
    ASSERT_TRUE(f.box->openFromFile("film.avi", "FRAME", 8, 4));
    EXPECT_TRUE(f.box->hasAudioWorker());
    EXPECT_EQ(f.box->getOpenFileName(), "film.avi");
    ASSERT_NE(f.frameTexture(), nullptr);
    EXPECT_EQ(f.frameTexture()->getWidth(), 8);
    EXPECT_EQ(f.frameTexture()->getColorBits(), 24);
    // A real file that is not there fails through the real reader.
    videobox* real = f.h.gui().addVideobox("REAL");
    ASSERT_NE(real, nullptr);
    EXPECT_FALSE(real->openFromFile("/nonexistent/film.avi", "FRAME2", 8, 4));
}

TEST(videobox, playShowsFrame0AtTheNextUpdateThenAdvancesByElapsedTime)
{
    videoFixture f;
    ASSERT_TRUE(f.box->openFromFile("film.avi", "FRAME", 8, 4));
    f.step(40);
    EXPECT_EQ(f.box->getPlayState(), videobox::PS_IDLE);
    EXPECT_TRUE(f.box->play());
    EXPECT_EQ(f.box->getPlayState(), videobox::PS_PLAY_REQUESTED);
    EXPECT_TRUE(f.box->isPlay());
    f.step(40);
    EXPECT_EQ(f.box->getPlayState(), videobox::PS_PLAYING);
    EXPECT_EQ(f.box->getCurrentFrame(), 0);
    EXPECT_EQ(f.shownLeft(), 1);
    EXPECT_FALSE(f.box->isAudioHeld());
    // 25 updates a second at 40 ms a frame: one frame each.
    for (int n = 1; n <= 3; n++)
    {
        f.step(40);
        EXPECT_EQ(f.box->getCurrentFrame(), n);
        EXPECT_EQ(f.shownLeft(), n + 1);
    }
    // Frames in between are skipped; an update within the same frame decodes nothing.
    f.step(120);
    EXPECT_EQ(f.box->getCurrentFrame(), 6);
    f.step(10);
    EXPECT_EQ(f.box->getCurrentFrame(), 6);
    EXPECT_EQ(fakeReader::decoded, (std::vector<int>{0, 1, 2, 3, 6}));
}

TEST(videobox, theFrameIsStretchedOverTheWholeTexture)
{
    videoFixture f;
    ASSERT_TRUE(f.box->openFromFile("film.avi", "FRAME", 8, 4));
    f.box->play();
    f.step(40);
    TEXTURE::texture* t = f.frameTexture();
    ASSERT_NE(t, nullptr);
    for (int y : {0, 3})
    {
        EXPECT_EQ(t->getPixel(0, y), CORE::color(0, 0, 1, 0)) << y;
        EXPECT_EQ(t->getPixel(3, y), CORE::color(0, 0, 1, 0)) << y;
        EXPECT_EQ(t->getPixel(4, y), CORE::color(200, 0, 0, 0)) << y;
        EXPECT_EQ(t->getPixel(7, y), CORE::color(200, 0, 0, 0)) << y;
    }
    // The quad shows the whole frame texture, whatever skin cell its origin names.
    const std::vector<MATH::point2<float>> whole{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    f.box->adjustUV(32, 48);
    f.step(0);
    ASSERT_EQ(f.box->getUV().size(), 4u);
    for (std::size_t i = 0; i < 4; i++)
    {
        EXPECT_EQ(f.box->getUV()[i].x, whole[i].x);
        EXPECT_EQ(f.box->getUV()[i].y, whole[i].y);
    }
    EXPECT_FALSE(f.box->skinMode);
}

TEST(videobox, pauseHoldsTheFrameAndPlayGoesOnFromIt)
{
    videoFixture f;
    ASSERT_TRUE(f.box->openFromFile("film.avi", "FRAME", 8, 4));
    f.box->play();
    f.step(40);
    f.step(80);
    EXPECT_EQ(f.box->getCurrentFrame(), 2);
    EXPECT_TRUE(f.box->pause());
    EXPECT_TRUE(f.box->isPause());
    EXPECT_TRUE(f.box->isAudioHeld());
    f.step(400);
    EXPECT_EQ(f.box->getElapsedMs(), 80);
    EXPECT_EQ(f.box->getCurrentFrame(), 2);
    f.box->play();
    EXPECT_EQ(f.box->getPlayState(), videobox::PS_PLAYING);
    f.step(40);
    EXPECT_EQ(f.box->getCurrentFrame(), 3);
}

TEST(videobox, theEndLoopsToFrame0OrStopsOnBlackWithoutLoop)
{
    for (bool loop : {true, false})
    {
        videoFixture f;
        ASSERT_TRUE(f.box->openFromFile("film.avi", "FRAME", 8, 4));
        f.box->setLoop(loop);
        f.box->play();
        f.step(40);
        // 100 frames of 40 ms: the end comes after 4 s.
        for (int i = 0; i < 99; i++)
            f.step(40);
        EXPECT_EQ(f.box->getCurrentFrame(), 99);
        EXPECT_EQ(f.shownLeft(), 100);
        f.step(40);
        EXPECT_EQ(f.box->getCurrentFrame(), 0) << loop;
        EXPECT_EQ(f.shownLeft(), 1) << "frame 0 again";
        if (loop)
        {
            EXPECT_TRUE(f.box->isPlay());
            f.step(40);
            EXPECT_EQ(f.box->getCurrentFrame(), 1);
        }
        else
        {
            EXPECT_EQ(f.box->getPlayState(), videobox::PS_STOPPED);
            f.step(40);
            EXPECT_EQ(f.box->getPlayState(), videobox::PS_IDLE);
            EXPECT_EQ(f.shownLeft(), 0) << "black";
        }
    }
}

TEST(videobox, stopShowsBlackAtTheNextUpdateAndPlayAfterItStartsAgainFromFrame0)
{
    videoFixture f;
    ASSERT_TRUE(f.box->openFromFile("film.avi", "FRAME", 8, 4));
    f.box->play();
    f.step(40);
    f.step(200);
    EXPECT_EQ(f.box->getCurrentFrame(), 5);
    EXPECT_TRUE(f.box->stop());
    EXPECT_TRUE(f.box->isStop());
    EXPECT_TRUE(f.box->hasAudioWorker()) << "the file is open again";
    EXPECT_EQ(f.shownLeft(), 6);
    f.step(40);
    EXPECT_TRUE(f.box->isStop());
    EXPECT_EQ(f.shownLeft(), 0);
    EXPECT_EQ(f.box->getCurrentFrame(), -1);
    f.box->play();
    EXPECT_EQ(f.box->getPlayState(), videobox::PS_PLAY_REQUESTED);
    f.step(40);
    EXPECT_EQ(f.box->getCurrentFrame(), 0);
    EXPECT_EQ(f.shownLeft(), 1);
    // Before the update that follows a stop, play goes on with the frame reached.
    f.step(120);
    f.box->stop();
    f.box->play();
    EXPECT_EQ(f.box->getPlayState(), videobox::PS_PLAYING);
    EXPECT_EQ(f.box->getCurrentFrame(), 3);
}

TEST(videobox, aSecondFilmIntoTheSameTextureNameKeepsTheFirstSize)
{
    videoFixture f;
    ASSERT_TRUE(f.box->openFromFile("film.avi", "FRAME", 8, 4));
    TEXTURE::texture* first = f.frameTexture();
    ASSERT_TRUE(f.box->openFromFile("film.avi", "FRAME", 32, 32));
    EXPECT_EQ(f.frameTexture(), first);
    EXPECT_EQ(f.frameTexture()->getWidth(), 8);
    EXPECT_EQ(f.box->getPlayState(), videobox::PS_IDLE);
}

// An audio renderer that plays a buffer each time it is asked; the worker thread calls it.
class countingAudio : public RENDERING::audioRenderer
{
public:
    void genSources(int, unsigned int* ids) override { ids[0] = 7; }
    void genBuffers(int n, unsigned int* ids) override
    {
        for (int i = 0; i < n; i++)
            ids[i] = unsigned(i + 1);
    }
    void bufferData(unsigned int, BUFFER_FORMAT format, const void*, int bytes, int rate) override
    {
        std::lock_guard<std::mutex> guard(lock);
        filled++;
        total += bytes;
        lastFormat = format;
        lastRate = rate;
    }
    void sourceQueueBuffers(unsigned int, int n, unsigned int*) override { queued += n; }
    void sourceUnqueueBuffers(unsigned int, int n, unsigned int*) override { queued -= n; }
    int getBuffersProcessed(unsigned int) override { return queued > 0 ? 1 : 0; }
    void sourceStop(unsigned int) override { stops++; }
    void sourcePlay(unsigned int) override { plays++; }

    std::mutex lock;
    int filled = 0;
    long total = 0;
    int lastFormat = -1, lastRate = 0;
    std::atomic<int> queued{0}, stops{0}, plays{0};
};

TEST(videobox, aRealFilmIsDecodedAndItsSoundFedThroughTheEightBuffers)
{
    roveze_test::tempFolder folder;
    const std::string path = folder.file("film.avi");
    ASSERT_TRUE(roveze_test::makeRedOverBlueAvi(path)) << "ffmpeg is missing or failed (scripts/install-deps installs it)";
    countingAudio audio;
    roveze_test::guiHarness h(400, 300, &audio);
    videobox* box = h.gui().addVideobox("VIDEO");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->openFromFile(path, "FRAME", 32, 16));
    EXPECT_EQ(box->getAudioSource(), 7u);
    box->play();
    h.win.getUpdateContext()->updateElapsedTime.setValue(40);
    h.gui().update();
    TEXTURE::texture* t = h.win.getRenderingContext()->textureStorage->getTexture("FRAME").get();
    ASSERT_NE(t, nullptr);
    // Red above blue; rows are stored bottom-up.
    const CORE::color top = t->getPixel(5, 15), bottom = t->getPixel(5, 0);
    EXPECT_NEAR(top.r, 255, 3);
    EXPECT_NEAR(top.b, 0, 3);
    EXPECT_NEAR(bottom.b, 255, 3);
    EXPECT_NEAR(bottom.r, 0, 3);
    // One second of 16-bit mono at 8000 samples a second, played out to the end.
    for (int i = 0; i < 500 && audio.stops.load() == 0; i++)
        SYSTEM::thread::sleep(10);
    EXPECT_EQ(audio.stops.load(), 1);
    {
        std::lock_guard<std::mutex> guard(audio.lock);
        EXPECT_GE(audio.filled, 8);
        EXPECT_EQ(audio.lastFormat, 1);
        EXPECT_EQ(audio.lastRate, 8000);
        EXPECT_GE(audio.total, 16000);
    }
    EXPECT_GE(audio.plays.load(), 1);
    // Stopping ends the worker and makes a new, held one for the reopened file.
    EXPECT_TRUE(box->stop());
    EXPECT_TRUE(box->hasAudioWorker());
    EXPECT_TRUE(box->isAudioHeld());
}

} // namespace
