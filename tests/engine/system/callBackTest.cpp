#include "engine/system/callBack.h"

#include "platform/copyData.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace RIR::PLATFORM;
using RIR::SYSTEM::callBack;
using RIR::SYSTEM::CALLBACK_ACCESS_DIRECT;
using RIR::SYSTEM::CALLBACK_ACCESS_MODE;
using RIR::SYSTEM::CALLBACK_ACCESS_SYNCHRONIZED;
using RIR::SYSTEM::interprocessProgress;
using RIR::SYSTEM::makeSharedDelegate;
using RIR::SYSTEM::progressLoop;

namespace
{

struct counter
{
    int calls = 0;
    void changed() { ++calls; }
};

// Opens the synchronised forms and the mutex, so tests can hold it and use short limits.
struct openCallBack : callBack
{
    using callBack::callBack;
    using callBack::syncIncrementOf;
    using callBack::syncMutex;
    using callBack::syncSetValue;
};

struct recordingBar : progressLoop
{
    std::vector<unsigned long> started;
    std::vector<float> stopped;
    void startLoopValue(unsigned long v) override { started.push_back(v); }
    void stopLoopValue(float v) override { stopped.push_back(v); }
};

// Copy-data messages that reached the test window, as raw bytes.
std::vector<std::string> arrived;

LRESULT receivingProc(HWND hwnd, unsigned int msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COPYDATA)
    {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        std::string bytes =
            data->cbData ? std::string(static_cast<const char*>(data->lpData), data->cbData) : "";
        arrived.push_back(std::to_string(data->dwData) + ":" + bytes);
        return 1;
    }
    return defWindowProc(hwnd, msg, wParam, lParam);
}

class receivingWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(isVideoAvailable());
        arrived.clear();
        WNDCLASS c;
        c.className = "CALLBACKTEST";
        c.instance = getModuleHandle();
        c.procedure = receivingProc;
        ASSERT_TRUE(registerClass(c));
        hwnd = createWindow(0, c.className, "", WS_CAPTION, 0, 0, 32, 32);
        ASSERT_NE(hwnd, nullptr);
        name = "callBackTest-" + std::to_string(getpid());
        ASSERT_TRUE(copyDataListen(hwnd, name));
    }
    void TearDown() override
    {
        copyDataStopListening(hwnd);
        destroyWindow(hwnd);
        unregisterClass("CALLBACKTEST", getModuleHandle());
    }

    // The message as the window saw it: dwData, then the 12 bytes.
    static std::string expected(float value, std::uint32_t id, std::uint32_t echo)
    {
        char bytes[12];
        std::memcpy(bytes, &value, 4);
        std::memcpy(bytes + 4, &id, 4);
        std::memcpy(bytes + 8, &echo, 4);
        return "0:" + std::string(bytes, 12);
    }

    HWND hwnd = nullptr;
    std::string name;
};

// Holds a mutex on its own thread until let go.
class holder
{
public:
    explicit holder(openCallBack& cb)
        : worker(
              [this, &cb]
              {
                  cb.syncMutex.wait(0xFFFFFFFFul);
                  {
                      std::unique_lock<std::mutex> lock(m);
                      held = true;
                      changed.notify_all();
                      changed.wait(lock, [this] { return leave; });
                  }
                  if (releaseAtEnd)
                      cb.syncMutex.release();
              })
    {
        std::unique_lock<std::mutex> lock(m);
        changed.wait(lock, [this] { return held; });
    }
    // Ends the thread; without releasing, the mutex is left abandoned.
    void end(bool release)
    {
        {
            std::lock_guard<std::mutex> lock(m);
            releaseAtEnd = release;
            leave = true;
        }
        changed.notify_all();
        worker.join();
    }
    ~holder()
    {
        if (worker.joinable())
            end(true);
    }

private:
    std::mutex m;
    std::condition_variable changed;
    bool held = false, leave = false, releaseAtEnd = true;
    std::thread worker;
};

} // namespace

TEST(callBack, constructedRanges)
{
    callBack plain;
    EXPECT_EQ(plain.value.cV(), 0.0f);
    EXPECT_EQ(plain.minimum.cV(), 0.0f);
    EXPECT_EQ(plain.maximum.cV(), 100.0f);
    EXPECT_EQ(plain.getAccessMode(), CALLBACK_ACCESS_DIRECT);
    callBack ranged(CALLBACK_ACCESS_SYNCHRONIZED, 12.0f, 10.0f, 20.0f);
    EXPECT_EQ(ranged.value.cV(), 12.0f);
    EXPECT_EQ(ranged.minimum.cV(), 10.0f);
    EXPECT_EQ(ranged.maximum.cV(), 20.0f);
    EXPECT_EQ(ranged.getAccessMode(), CALLBACK_ACCESS_SYNCHRONIZED);
}

TEST(callBack, percentagesAreClampedAndMapped)
{
    const struct
    {
        float minimum, maximum, percent, value;
    } cases[] = {
        {0, 100, 50, 50}, {0, 100, 150, 100}, {0, 100, -5, 0}, {0, 100, NAN, 0},
        {10, 20, 50, 15}, {10, 20, 100, 20},  {10, 20, 0, 10}, {0, 1, 25, 0.25f},
    };
    for (const auto& c : cases)
        for (CALLBACK_ACCESS_MODE mode : {CALLBACK_ACCESS_DIRECT, CALLBACK_ACCESS_SYNCHRONIZED})
        {
            callBack cb(mode, 7.0f, c.minimum, c.maximum);
            EXPECT_TRUE(cb.setValue(c.percent));
            EXPECT_EQ(cb.value.cV(), c.value) << c.percent << "% of " << c.minimum << " to " << c.maximum;
        }
}

TEST(callBack, incrementsAddAShareOfTheRange)
{
    callBack cb;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(cb.incrementOf(10));
    EXPECT_EQ(cb.value.cV(), 30.0f);
    EXPECT_TRUE(cb.incrementOf(-20)); // clamped to 0 %
    EXPECT_EQ(cb.value.cV(), 30.0f);
    cb.setValue(50);
    EXPECT_TRUE(cb.incrementOf(80));
    EXPECT_EQ(cb.value.cV(), 100.0f);

    // Another range: only the share of the range is added.
    callBack ranged(CALLBACK_ACCESS_SYNCHRONIZED, 12.0f, 10.0f, 20.0f);
    EXPECT_TRUE(ranged.incrementOf(10));
    EXPECT_EQ(ranged.value.cV(), 13.0f);
    EXPECT_TRUE(ranged.incrementOf(100));
    EXPECT_EQ(ranged.value.cV(), 20.0f);
    ranged.value.setValue(3.0f); // set directly below the range
    EXPECT_TRUE(ranged.incrementOf(0));
    EXPECT_EQ(ranged.value.cV(), 10.0f);
}

TEST(callBack, listenersAndTheChangeDelegateRunOncePerUpdate)
{
    counter own, fieldListener;
    callBack cb;
    cb.changeDelegate = makeSharedDelegate<&counter::changed>(&own);
    cb.value.registerEventOnChangeValue(makeSharedDelegate<&counter::changed>(&fieldListener));
    cb.setValue(10);
    cb.setValue(10);
    cb.incrementOf(5);
    EXPECT_EQ(own.calls, 3);
    EXPECT_EQ(fieldListener.calls, 3);
}

TEST(callBack, loopAnimationGoesToTheAttachedBar)
{
    callBack cb;
    cb.startLoopValue(3); // no bar: nothing
    recordingBar bar;
    cb.progressBar = &bar;
    cb.startLoopValue(40);
    cb.stopLoopValue(100.0f);
    EXPECT_EQ(bar.started, std::vector<unsigned long>{40});
    EXPECT_EQ(bar.stopped, std::vector<float>{100.0f});
}

TEST_F(receivingWindow, oneMessagePerUpdateByName)
{
    callBack cb;
    cb.setValue(20); // no target yet
    EXPECT_TRUE(arrived.empty());
    cb.setInterprocessCommunicationsName(name);
    cb.setInterprocessCommunicationsId(0x100000007ul); // the wire keeps 32 bits
    cb.setInterprocessCommunicationsEcho(0xCAFEF00Dul);
    cb.setValue(50);
    cb.incrementOf(25);
    cb.setValue(250);
    ASSERT_EQ(arrived.size(), 3u);
    EXPECT_EQ(arrived[0], expected(50.0f, 7, 0xCAFEF00Du));
    EXPECT_EQ(arrived[1], expected(75.0f, 7, 0xCAFEF00Du));
    EXPECT_EQ(arrived[2], expected(100.0f, 7, 0xCAFEF00Du));
}

TEST_F(receivingWindow, oneMessagePerUpdateByHandle)
{
    callBack cb(CALLBACK_ACCESS_DIRECT, 0.0f, 0.0f, 1.0f);
    cb.setInterprocessCommunicationsHandle(hwnd);
    cb.setInterprocessCommunicationsId(3);
    cb.setValue(50);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0], expected(0.5f, 3, 0));

    cb.setInterprocessCommunicationsHandle(nullptr);
    cb.setValue(60);
    EXPECT_EQ(arrived.size(), 1u);
}

TEST_F(receivingWindow, updatesFromAWorkerThreadArriveOnTheMainThread)
{
    callBack cb(CALLBACK_ACCESS_SYNCHRONIZED, 0.0f, 0.0f, 100.0f);
    cb.setInterprocessCommunicationsName(name);
    std::atomic<bool> done{false};
    std::thread worker(
        [&]
        {
            for (int i = 1; i <= 4; ++i)
                cb.setValue(float(i * 25));
            done = true;
        });
    MSG m;
    while (!done)
        if (waitMessage(m, 10))
            dispatchMessage(m);
    worker.join();
    ASSERT_EQ(arrived.size(), 4u);
    EXPECT_EQ(arrived[3], expected(100.0f, 0, 0));
}

TEST(callBack, readingTheProgressMessage)
{
    unsigned char bytes[12] = {0, 0, 0x48, 0x42, 1, 0, 0, 0, 0x78, 0x56, 0x34, 0x12};
    COPYDATASTRUCT data;
    data.dwData = 0;
    data.cbData = 12;
    data.lpData = bytes;
    interprocessProgress message;
    ASSERT_TRUE(callBack::readInterprocessMessage(data, message));
    EXPECT_EQ(message.value, 50.0f);
    EXPECT_EQ(message.id, 1u);
    EXPECT_EQ(message.echo, 0x12345678u);

    data.cbData = 11;
    EXPECT_FALSE(callBack::readInterprocessMessage(data, message));
    data.cbData = 12;
    data.dwData = 1;
    EXPECT_FALSE(callBack::readInterprocessMessage(data, message));
}

TEST(callBack, synchronisedUpdateTimesOut)
{
    openCallBack cb(CALLBACK_ACCESS_SYNCHRONIZED, 0.0f, 0.0f, 100.0f);
    counter own;
    cb.changeDelegate = makeSharedDelegate<&counter::changed>(&own);
    holder other(cb);
    EXPECT_FALSE(cb.syncSetValue(40, 20));
    EXPECT_FALSE(cb.syncIncrementOf(40, 20));
    EXPECT_FALSE(cb.setValue(40)); // waits the full 5000 ms
    EXPECT_EQ(cb.value.cV(), 0.0f);
    EXPECT_EQ(own.calls, 0);
    other.end(true);
    EXPECT_TRUE(cb.setValue(40));
    EXPECT_EQ(cb.value.cV(), 40.0f);
    EXPECT_EQ(own.calls, 1);
}

TEST(callBack, directUpdatesIgnoreTheMutex)
{
    openCallBack cb;
    holder other(cb);
    EXPECT_TRUE(cb.setValue(40));
    EXPECT_EQ(cb.value.cV(), 40.0f);
}

TEST(callBack, abandonedMutexIsReleasedAndTheUpdateRefused)
{
    openCallBack cb(CALLBACK_ACCESS_SYNCHRONIZED, 0.0f, 0.0f, 100.0f);
    holder(cb).end(false); // its thread ends owning the mutex
    EXPECT_FALSE(cb.setValue(40));
    EXPECT_EQ(cb.value.cV(), 0.0f);

    // Released once: another thread can take it at once, and later updates go through.
    std::atomic<unsigned long> other{0xFFFFFFFFul};
    std::thread probe(
        [&]
        {
            other = cb.syncMutex.wait(0);
            cb.syncMutex.release();
        });
    probe.join();
    EXPECT_EQ(other.load(), 0ul);
    EXPECT_TRUE(cb.setValue(40));
    EXPECT_EQ(cb.value.cV(), 40.0f);
}
