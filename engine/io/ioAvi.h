// Records a window into an uncompressed AVI file: a capture thread copies the window into 24-bit bitmaps
// at a fixed rate and queues them, a writer thread appends them to the file and closes it once capture
// has stopped and the queue is empty. The queue is shared under the system-wide mutex "AVI_MUTEX".
#pragma once

#include "engine/io/aviWriter.h"
#include "engine/system/field.h"
#include "engine/system/mutex.h"
#include "engine/system/thread.h"

#include <atomic>
#include <list>
#include <mutex>
#include <string>

namespace RIR
{
namespace SYSTEM
{
class winBase;
}

namespace IO
{

typedef std::list<PLATFORM::HBITMAP> aviFrameQueue;

// The capture thread. Copies fail (and queue nothing) while the window has no native window to read.
class aviRead : public SYSTEM::thread
{
public:
    aviRead(SYSTEM::winBase* window, aviFrameQueue* queue);
    ~aviRead() override;

    void run() override;
    // Frames captured 0, capture suspended; true.
    bool reset();
    // Reads the window's native id for the copies; on the thread that runs the windows.
    void updateWindowId();
    int getFramesCaptured() const { return captured; }
    // Ends the run for good and waits for it.
    void end();

    SYSTEM::field<int> framesPerSecond{10};
    SYSTEM::field<int> x{0};
    SYSTEM::field<int> y{0};
    SYSTEM::field<int> width{100};
    SYSTEM::field<int> height{100};
    SYSTEM::field<int> framesCaptured{0};

private:
    SYSTEM::winBase* window;
    aviFrameQueue* queue;
    std::atomic<std::uint64_t> windowId{0};
    std::atomic<int> captured{0};
};

// The writer thread. It owns the writer handle between create and the close after stop.
class aviWrite : public SYSTEM::thread
{
public:
    aviWrite(SYSTEM::winBase* window, aviFrameQueue* queue);
    ~aviWrite() override;

    void run() override;
    // Frames written 0, no failure, stop flag false; true.
    bool reset();
    // A new file holding one black frame. False when the settings are out of range (frames per second 1 to
    // 1000, sides 1 to 16384), the file cannot be made, the compression cannot be set up (the chooser
    // included, which this system lacks) or the frame cannot be written; no handle is kept then.
    bool create(const std::string& path, bool showCompressionDialog);
    // A black 24-bit bitmap of that size; null for sizes out of range.
    PLATFORM::HBITMAP getBlack(int width, int height) const;
    // Frames that reached the file since create (a frame that could not be written is not counted).
    int getFramesWritten() const { return written; }
    // Whether a frame or the closing of the file failed since create. A recording that failed is not put
    // in place: the file at the path stays as it was before create.
    bool hasFailed() const { return failed; }
    bool hasOpenFile();
    // Wakes the thread after it suspended itself; from the caller's thread.
    void wake();
    void end();

    SYSTEM::field<int> framesPerSecond{10};
    SYSTEM::field<int> x{0};
    SYSTEM::field<int> y{0};
    SYSTEM::field<int> width{100};
    SYSTEM::field<int> height{100};
    SYSTEM::field<int> framesWritten{0};
    SYSTEM::field<bool> stopFlag{false};

private:
    void closeAvi();
    // Suspends or resumes this thread; both the writer itself and the caller do it.
    void setSuspended(bool suspended);

    SYSTEM::winBase* window;
    aviFrameQueue* queue;
    // Guards the handle: the writer appends outside "AVI_MUTEX", so create and close take this as well.
    std::mutex handleLock;
    std::mutex suspendLock;
    aviWriterHandle* handle = nullptr;
    std::atomic<int> written{0};
    std::atomic<bool> failed{false};
};

class ioAvi
{
public:
    explicit ioAvi(SYSTEM::winBase* window);
    virtual ~ioAvi();
    ioAvi(const ioAvi&) = delete;
    ioAvi& operator=(const ioAvi&) = delete;

    // Empties the queue, resets both threads and makes the file with its black first frame; the writer then
    // runs and capture waits for resume.
    bool create(const std::string& path, bool showCompressionDialog);
    void start() {}
    void pause();
    void resume();
    // Stops capture; the writer writes what is queued, then closes the file.
    void stop();
    int getFrameCaptured() const { return reader.getFramesCaptured(); }
    int getFrameWrite() const { return writer.getFramesWritten(); }
    // Whether the writer still holds the file (it lets go once stop has drained the queue).
    bool isWriting() { return writer.hasOpenFile(); }
    // Whether a frame or the closing of the file failed since create; once the writer has let go, the
    // recording is in place only when this is false (the file at the path is kept as it was otherwise).
    bool hasFailed() const { return writer.hasFailed(); }

    SYSTEM::field<int> x{0};
    SYSTEM::field<int> y{0};
    SYSTEM::field<int> width{100};
    SYSTEM::field<int> height{100};
    SYSTEM::field<int> framesPerSecond{10};
    SYSTEM::field<bool> stopFlag{false};

private:
    void emptyQueue();

    SYSTEM::winBase* window;
    SYSTEM::mutex aviMutex;
    aviFrameQueue queue;
    aviRead reader;
    aviWrite writer;
};

} // namespace IO
} // namespace RIR
