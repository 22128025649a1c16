// A counter that one thread raises and another waits for, so that tests order threads without sleeping.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace roveze_test
{

class stepSignal
{
public:
    void raise(int by = 1)
    {
        std::lock_guard<std::mutex> guard(lock);
        value += by;
        changed.notify_all();
    }
    int get()
    {
        std::lock_guard<std::mutex> guard(lock);
        return value;
    }
    // True once the value has reached at least wanted; false after a generous limit, so that a broken
    // handshake fails the test instead of hanging it.
    bool reaches(int wanted)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(60), [&] { return value >= wanted; });
    }
    // False when the value passes wanted within the time: for checking that something stays still.
    bool staysBelow(int wanted, int milliseconds)
    {
        std::unique_lock<std::mutex> guard(lock);
        return !changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                 [&] { return value >= wanted; });
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    int value = 0;
};

} // namespace roveze_test
