#include "engine/io/ioAvi.h"

#include "engine/media/aviFile.h"
#include "engine/system/mutex.h"
#include "engine/system/thread.h"
#include "tests/support/childProcess.h"
#include "tests/support/environmentSetting.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <thread>

using namespace RIR::IO;
using RIR::MEDIA::aviFile;
namespace P = RIR::PLATFORM;

namespace
{

P::HBITMAP filledBitmap(int width, int height, unsigned char value)
{
    P::HBITMAP bitmap = P::createDIBSection24(width, height);
    std::memset(bitmap->bits.data(), value, bitmap->bits.size());
    return bitmap;
}

const char* const queueMutex = "AVI_MUTEX";

// "AVI_MUTEX" is shared by every program of the user: each test keeps its named mutexes in a runtime
// folder of its own, so that the recorders of tests running beside it neither wait for it nor leave it
// abandoned for it.
struct privateMutexes
{
    privateMutexes() { std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all); }
    roveze_test::tempFolder folder;
    roveze_test::environmentSetting runtime{"XDG_RUNTIME_DIR", folder.path().c_str()};
};

// Child role: takes the mutex and ends without releasing it.
int takeAndEnd(const std::string&)
{
    RIR::SYSTEM::mutex queue(queueMutex);
    return queue.wait(0xFFFFFFFFul) == 0 ? 0 : 1;
}
roveze_test::childRole takeAndEndRole("ioAvi.takeQueueMutexAndEnd", takeAndEnd);

// Waits for the writer to let go of its file (it does once stop has drained the queue).
template <class writer> bool waitUntilClosed(writer& w)
{
    for (int i = 0; i < 10000 && w.hasOpenFile(); ++i)
        RIR::SYSTEM::thread::sleep(2);
    return !w.hasOpenFile();
}

} // namespace

TEST(aviWriter, framesWrittenReadBackWithTheirPeriodAndPixels)
{
    roveze_test::tempFolder folder;
    std::string path = folder.file("w.avi");
    ASSERT_TRUE(roveze_test::writeBytes(path, "an older file"));
    aviWriterHandle* handle = openAviWriter(path, 100, nullptr);
    ASSERT_NE(nullptr, handle);
    P::HBITMAP frames[] = {filledBitmap(101, 3, 0), filledBitmap(101, 3, 0x40), filledBitmap(101, 3, 0x80)};
    EXPECT_EQ(304u * 3, frames[0]->header.biSizeImage);
    EXPECT_EQ(0, chooseAviCompression(handle, frames[0], nullptr, false, nullptr));
    EXPECT_EQ(P::AVIERR_COMPRESSOR, chooseAviCompression(handle, frames[0], nullptr, false, nullptr));
    for (P::HBITMAP frame : frames)
        EXPECT_EQ(0, appendAviFrame(handle, frame));
    EXPECT_EQ(3, handle->framesWritten);
    EXPECT_EQ(0, closeAviWriter(handle));

    aviFile avi;
    ASSERT_TRUE(avi.openFromFile(path));
    ASSERT_EQ(1u, avi.getVideoStreamCount());
    const P::AVISTREAMINFO* info = avi.getVideoStreamInfo(0);
    EXPECT_EQ(100u, info->dwScale);
    EXPECT_EQ(1000u, info->dwRate);
    EXPECT_EQ(101, avi.getWidth(0));
    EXPECT_EQ(3, avi.getHeight(0));
    EXPECT_EQ(3, avi.getTotalFrames(0));
    EXPECT_EQ(100, avi.getMillisecondsPerFrame(0));
    for (int i = 0; i < 3; ++i)
    {
        const P::BITMAPINFOHEADER* bitmap = avi.getVideoFrame(0, static_cast<unsigned>(i), nullptr);
        ASSERT_NE(nullptr, bitmap);
        EXPECT_EQ(304u * 3, bitmap->biSizeImage);
        EXPECT_EQ(0,
                  std::memcmp(reinterpret_cast<const char*>(bitmap) + 40, frames[i]->bits.data(), 304 * 3));
    }
    for (P::HBITMAP frame : frames)
        P::deleteObject(frame);
}

TEST(aviWriter, refusalsAndTheErrorFlag)
{
    roveze_test::tempFolder folder;
    P::HBITMAP frame = filledBitmap(4, 4, 1);
    EXPECT_EQ(P::AVIERR_BADHANDLE, appendAviFrame(nullptr, frame));
    EXPECT_EQ(P::AVIERR_BADHANDLE, chooseAviCompression(nullptr, frame, nullptr, false, nullptr));
    EXPECT_EQ(nullptr, openAviWriter(folder.file("p.avi"), 0, nullptr));
    EXPECT_EQ(nullptr, openAviWriter(folder.file("no/such/folder.avi"), 100, nullptr));

    aviWriterHandle* handle = openAviWriter(folder.file("e.avi"), 40, nullptr);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(P::AVIERR_BADPARAM, appendAviFrame(handle, nullptr));
    P::AVICOMPRESSOPTIONS wanted;
    wanted.fccType = P::streamtypeVIDEO;
    wanted.fccHandler = P::makeFourCC('M', 'J', 'P', 'G');
    EXPECT_EQ(P::AVIERR_NOCOMPRESSOR, chooseAviCompression(handle, frame, &wanted, false, nullptr));
    EXPECT_TRUE(handle->error);
    EXPECT_EQ(P::AVIERR_ERROR, appendAviFrame(handle, frame));
    EXPECT_EQ(0, handle->framesWritten);
    abandonAviWriter(handle);

    // No compression chooser exists here: the same result as a cancelled one.
    handle = openAviWriter(folder.file("d.avi"), 40, nullptr);
    EXPECT_EQ(P::AVIERR_USERABORT, chooseAviCompression(handle, frame, nullptr, true, nullptr));
    EXPECT_TRUE(handle->error);
    abandonAviWriter(handle);
    P::deleteObject(frame);
    // Abandoned writers put nothing in place.
    EXPECT_FALSE(std::filesystem::exists(folder.file("e.avi")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("d.avi")));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(aviWrite, stopWritesEveryQueuedFrameBeforeTheFileIsClosed)
{
    privateMutexes isolated;
    roveze_test::tempFolder folder;
    std::string path = folder.file("q.avi");
    aviFrameQueue queue;
    RIR::SYSTEM::mutex named(queueMutex);
    aviWrite writer(nullptr, &queue);
    writer.width.setValue(8);
    writer.height.setValue(2);
    ASSERT_TRUE(writer.create(path, false));
    EXPECT_TRUE(writer.hasOpenFile());
    ASSERT_TRUE(RIR::SYSTEM::thread::wait(queueMutex, -1));
    for (int i = 1; i <= 5; ++i)
        queue.push_back(filledBitmap(8, 2, static_cast<unsigned char>(i)));
    writer.stopFlag.setValue(true);
    RIR::SYSTEM::thread::release(queueMutex);
    ASSERT_TRUE(waitUntilClosed(writer));
    EXPECT_EQ(5, writer.getFramesWritten());
    EXPECT_TRUE(queue.empty());

    aviFile avi;
    ASSERT_TRUE(avi.openFromFile(path));
    ASSERT_EQ(6, avi.getTotalFrames(0));
    for (int i = 0; i < 6; ++i)
    {
        const auto* pixels =
            reinterpret_cast<const unsigned char*>(avi.getVideoFrame(0, static_cast<unsigned>(i), nullptr)) +
            40;
        EXPECT_EQ(i, pixels[0]) << "frame " << i;
    }
}

TEST(ioAvi, createWritesABlackFirstFrameAndStopClosesTheFile)
{
    privateMutexes isolated;
    roveze_test::tempFolder folder;
    std::string path = folder.file("rec.avi");
    ASSERT_TRUE(roveze_test::writeBytes(path, "replace me"));
    ioAvi recorder(nullptr);
    EXPECT_EQ(100, recorder.width.cV());
    EXPECT_EQ(10, recorder.framesPerSecond.cV());
    recorder.width.setValue(101);
    recorder.height.setValue(5);
    ASSERT_TRUE(recorder.create(path, false));
    EXPECT_TRUE(recorder.isWriting());
    recorder.start();
    // Without a window nothing can be copied, so capture queues nothing.
    recorder.resume();
    recorder.pause();
    recorder.stop();
    for (int i = 0; i < 10000 && recorder.isWriting(); ++i)
        RIR::SYSTEM::thread::sleep(2);
    ASSERT_FALSE(recorder.isWriting());
    EXPECT_EQ(0, recorder.getFrameCaptured());
    EXPECT_EQ(0, recorder.getFrameWrite());

    aviFile avi;
    ASSERT_TRUE(avi.openFromFile(path));
    EXPECT_EQ(1, avi.getTotalFrames(0));
    EXPECT_EQ(101, avi.getWidth(0));
    EXPECT_EQ(100u, avi.getVideoStreamInfo(0)->dwScale);
    EXPECT_EQ(1000u, avi.getVideoStreamInfo(0)->dwRate);
    const P::BITMAPINFOHEADER* black = avi.getVideoFrame(0, 0, nullptr);
    ASSERT_NE(nullptr, black);
    EXPECT_EQ(304u * 5, black->biSizeImage);
    std::string zeros(304 * 5, '\0');
    EXPECT_EQ(zeros, std::string(reinterpret_cast<const char*>(black) + 40, 304 * 5));
}

TEST(ioAvi, createFailsForSettingsItCannotRecordAndForTheCompressionChooser)
{
    privateMutexes isolated;
    roveze_test::tempFolder folder;
    ioAvi recorder(nullptr);
    ASSERT_TRUE(roveze_test::writeBytes(folder.file("dialog.avi"), "an older recording"));
    EXPECT_FALSE(recorder.create(folder.file("dialog.avi"), true));
    EXPECT_FALSE(recorder.isWriting());
    // A recording that never started keeps the file that was there, and leaves nothing beside it.
    EXPECT_EQ(roveze_test::readBytes(folder.file("dialog.avi")), "an older recording");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()),
              1);
    struct
    {
        int fps, width, height;
    } cases[] = {{0, 10, 10}, {1001, 10, 10}, {-5, 10, 10}, {10, 0, 10}, {10, 10, -1}, {10, 20000, 10}};
    for (const auto& c : cases)
    {
        recorder.framesPerSecond.setValue(c.fps);
        recorder.width.setValue(c.width);
        recorder.height.setValue(c.height);
        EXPECT_FALSE(recorder.create(folder.file("bad.avi"), false))
            << c.fps << " " << c.width << " " << c.height;
        EXPECT_FALSE(recorder.isWriting());
    }
    recorder.framesPerSecond.setValue(25);
    recorder.width.setValue(4);
    recorder.height.setValue(4);
    EXPECT_TRUE(recorder.create(folder.file("good.avi"), false));
    // Destroying a recorder that still writes finishes its file.
}

TEST(ioAvi, aQueueMutexLeftAbandonedIsTakenAndReleasedByTheRecording)
{
    enum class leftBy
    {
        thread,
        program
    };
    for (leftBy owner : {leftBy::thread, leftBy::program})
    {
        SCOPED_TRACE(owner == leftBy::thread ? "a thread of this program" : "another program");
        privateMutexes isolated;
        roveze_test::tempFolder folder;
        std::string path = folder.file("after.avi");
        ioAvi recorder(nullptr);
        recorder.width.setValue(4);
        recorder.height.setValue(2);
        // The owner ends holding the mutex the recorder opened.
        if (owner == leftBy::thread)
            std::thread([] { EXPECT_TRUE(RIR::SYSTEM::thread::wait(queueMutex, -1)); }).join();
        else
            ASSERT_EQ(0, roveze_test::runChild("ioAvi.takeQueueMutexAndEnd", ""));
        ASSERT_TRUE(recorder.create(path, false));
        recorder.stop();
        for (int i = 0; i < 10000 && recorder.isWriting(); ++i)
            RIR::SYSTEM::thread::sleep(2);
        ASSERT_FALSE(recorder.isWriting());
        EXPECT_FALSE(recorder.hasFailed());
        // Nobody holds the mutex any more.
        bool released = false;
        std::thread(
            [&]
            {
                released = RIR::SYSTEM::thread::wait(queueMutex, 0);
                if (released)
                    RIR::SYSTEM::thread::release(queueMutex);
            })
            .join();
        EXPECT_TRUE(released);
        aviFile avi;
        ASSERT_TRUE(avi.openFromFile(path));
        EXPECT_EQ(1, avi.getTotalFrames(0));
    }
}
