#include "engine/io/ioAvi.h"

#include "engine/system/winBase.h"
#include "platform/kernelObjects.h"
#include "platform/mutexes.h"
#include "platform/threads.h"

namespace RIR
{
namespace IO
{

using namespace PLATFORM;

namespace
{

const char* const AVI_MUTEX_NAME = "AVI_MUTEX";

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// Holds "AVI_MUTEX" from construction (a wait without a time limit) until unlock or destruction. The mutex
// is system-wide: a program or thread that ended while holding it leaves it abandoned, and the wait that
// reports so owns it all the same. The queue is this program's own, so it is used as after any wait.
class queueLock
{
public:
    queueLock() : handle(openMutex(AVI_MUTEX_NAME))
    {
        const std::uint32_t result = handle ? waitForSingleObject(handle, INFINITE) : WAIT_FAILED;
        owned = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    }
    ~queueLock()
    {
        unlock();
        if (handle)
            closeHandle(handle);
    }
    queueLock(const queueLock&) = delete;
    queueLock& operator=(const queueLock&) = delete;

    // False when no mutex of that name exists.
    bool owns() const { return owned; }
    void unlock()
    {
        if (owned)
            releaseMutex(handle);
        owned = false;
    }

private:
    HANDLE handle;
    bool owned = false;
};

void endThread(SYSTEM::thread& t)
{
    if (!t.isCreate())
        return;
    requestThreadStop(t.getHandleThread());
    waitForSingleObject(t.getHandleThread(), INFINITE);
}

} // namespace

aviRead::aviRead(SYSTEM::winBase* window, aviFrameQueue* queue)
    : SYSTEM::thread(true), window(window), queue(queue)
{
}

aviRead::~aviRead()
{
    end();
}

void aviRead::end()
{
    endThread(*this);
}

void aviRead::updateWindowId()
{
    windowId = window ? getWindowCaptureId(window->getHWnd()) : 0;
}

bool aviRead::reset()
{
    captured = 0;
    framesCaptured.setValue(0);
    if (!isSuspend())
        suspend();
    return true;
}

void aviRead::run()
{
    for (;;)
    {
        if (!threadPausePoint())
            return;
        int w = width.cV(), h = height.cV(), fps = framesPerSecond.cV();
        HBITMAP bitmap = createDIBSection24(w, h);
        bool queued = false;
        if (bitmap && copyWindowToBitmap(windowId, bitmap, x.cV(), y.cV(), w, h))
        {
            queueLock lock;
            if (lock.owns())
                queue->push_back(bitmap);
            queued = lock.owns();
        }
        if (queued)
            framesCaptured.V() = ++captured;
        else
            deleteObject(bitmap);
        if (!threadSleep(inRange(fps, 1, 1000) ? 1000 / fps : 1000))
            return;
    }
}

aviWrite::aviWrite(SYSTEM::winBase* window, aviFrameQueue* queue)
    : SYSTEM::thread(true), window(window), queue(queue)
{
}

aviWrite::~aviWrite()
{
    end();
    std::lock_guard<std::mutex> guard(handleLock);
    closeAvi();
}

void aviWrite::end()
{
    endThread(*this);
}

bool aviWrite::reset()
{
    written = 0;
    failed = false;
    framesWritten.setValue(0);
    stopFlag.setValue(false);
    return true;
}

bool aviWrite::hasOpenFile()
{
    std::lock_guard<std::mutex> guard(handleLock);
    return handle != nullptr;
}

void aviWrite::closeAvi()
{
    // A recording that lost a frame is not put in place of the file at the path.
    if (handle && failed)
        abandonAviWriter(handle);
    else if (handle && closeAviWriter(handle) != AVIERR_OK)
        failed = true;
    handle = nullptr;
}

void aviWrite::setSuspended(bool wanted)
{
    std::lock_guard<std::mutex> guard(suspendLock);
    if (wanted && !isSuspend())
        suspend();
    else if (!wanted && isSuspend())
        resume();
}

void aviWrite::wake()
{
    setSuspended(false);
}

HBITMAP aviWrite::getBlack(int w, int h) const
{
    return createDIBSection24(w, h);
}

bool aviWrite::create(const std::string& path, bool showCompressionDialog)
{
    {
        // A file still open from an earlier recording is finished first.
        std::lock_guard<std::mutex> guard(handleLock);
        closeAvi();
    }
    reset();
    int fps = framesPerSecond.cV();
    if (!inRange(fps, 1, 1000) || !inRange(width.cV(), 1, DIB_SIDE_LIMIT) ||
        !inRange(height.cV(), 1, DIB_SIDE_LIMIT))
        return false;
    HBITMAP black = getBlack(width.cV(), height.cV());
    aviWriterHandle* opened = black ? openAviWriter(path, 1000 / fps, nullptr) : nullptr;
    if (!opened)
    {
        deleteObject(black);
        return false;
    }
    if (chooseAviCompression(opened, black, nullptr, showCompressionDialog, nullptr) != AVIERR_OK ||
        appendAviFrame(opened, black) != AVIERR_OK)
    {
        // Nothing of the new recording is put in place: the file at the path keeps its content.
        deleteObject(black);
        abandonAviWriter(opened);
        return false;
    }
    deleteObject(black);
    {
        std::lock_guard<std::mutex> guard(handleLock);
        handle = opened;
    }
    // The writer runs from here on and waits for frames; capture waits for resume.
    wake();
    return true;
}

void aviWrite::run()
{
    for (;;)
    {
        if (!threadPausePoint())
            return;
        queueLock lock;
        if (!lock.owns())
        {
            if (!threadSleep(1))
                return;
            continue;
        }
        if (!queue->empty())
        {
            HBITMAP bitmap = queue->front();
            queue->pop_front();
            lock.unlock();
            bool appended = false;
            {
                std::lock_guard<std::mutex> guard(handleLock);
                appended = handle && appendAviFrame(handle, bitmap) == AVIERR_OK;
            }
            deleteObject(bitmap);
            if (appended)
                framesWritten.V() = ++written;
            else
                failed = true;
            continue;
        }
        if (stopFlag.cV())
        {
            // The queue is let go before the file: once the file is closed, the recording holds nothing.
            lock.unlock();
            {
                std::lock_guard<std::mutex> guard(handleLock);
                closeAvi();
            }
            setSuspended(true);
            continue;
        }
        lock.unlock();
        // Nothing to do: yield a moment instead of spinning.
        if (!threadSleep(1))
            return;
    }
}

ioAvi::ioAvi(SYSTEM::winBase* window)
    : window(window), aviMutex(AVI_MUTEX_NAME), reader(window, &queue), writer(window, &queue)
{
    SYSTEM::field<int>* own[] = {&x, &y, &width, &height, &framesPerSecond};
    SYSTEM::field<int>* read[] = {&reader.x, &reader.y, &reader.width, &reader.height,
                                  &reader.framesPerSecond};
    SYSTEM::field<int>* write[] = {&writer.x, &writer.y, &writer.width, &writer.height,
                                   &writer.framesPerSecond};
    for (int i = 0; i < 5; ++i)
    {
        read[i]->connect(own[i], true);
        write[i]->connect(own[i], true);
    }
    writer.stopFlag.connect(&stopFlag, true);
}

ioAvi::~ioAvi()
{
    reader.end();
    writer.end();
    emptyQueue();
}

void ioAvi::emptyQueue()
{
    queueLock lock;
    for (HBITMAP bitmap : queue)
        deleteObject(bitmap);
    queue.clear();
}

bool ioAvi::create(const std::string& path, bool showCompressionDialog)
{
    emptyQueue();
    stopFlag.setValue(false);
    reader.reset();
    reader.updateWindowId();
    return writer.create(path, showCompressionDialog);
}

void ioAvi::pause()
{
    if (!reader.isSuspend())
        reader.suspend();
}

void ioAvi::resume()
{
    reader.updateWindowId();
    if (reader.isSuspend())
        reader.resume();
}

void ioAvi::stop()
{
    pause();
    // The writer reads the flag under the queue's mutex, between frames.
    queueLock lock;
    stopFlag.setValue(true);
}

} // namespace IO
} // namespace RIR
