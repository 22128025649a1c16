// A recording window for the platform tests: every message its procedure sees is kept in order.
#pragma once

#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace roveze_test
{

using namespace RIR::PLATFORM;

struct recorded
{
    HWND hwnd;
    unsigned int msg;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<recorded>& messages();
// Creates a visible window of a fresh class (with CS_DBLCLKS unless told otherwise).
HWND makeWindow(int width = 200, int height = 100, std::uint32_t classStyle = CS_DBLCLKS | CS_OWNDC,
                std::uint32_t style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE);
void destroy(HWND hwnd);
// Dispatches everything pending, then forgets what was recorded.
void drain();
// Dispatches everything pending.
void pumpAll();
// The recorded messages with one of the given numbers.
std::vector<recorded> only(const std::vector<unsigned int>& numbers);

// Runs job on another thread while this (main) thread dispatches messages, until the job ends.
template <class F> void runWhilePumping(F job)
{
    std::atomic<bool> done{false};
    std::thread t(
        [&]
        {
            job();
            done = true;
        });
    MSG m;
    while (!done)
        if (waitMessage(m, 10))
            dispatchMessage(m);
    t.join();
}

} // namespace roveze_test
