// Internal to the SDL half of the platform layer: the tables behind window, class, context and drop handles.
#pragma once

#include "platform/winTypes.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace RIR
{
namespace PLATFORM
{
namespace SDLSTATE
{

struct windowClass
{
    std::uint32_t style = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    int windows = 0; // windows of this class still alive
};

struct glContext
{
    SDL_GLContext context = nullptr;
    std::uintptr_t window = 0; // the window it was made for
};

struct window
{
    std::uintptr_t id = 0;
    SDL_Window* sdl = nullptr;
    std::string className;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    LPARAM userData = 0;
    bool acceptFiles = false;
    bool trackLeave = false;
    bool dcTaken = false;
    bool shaped = false;
};

// Everything below is touched only on the thread that initialised video, except where marked.
struct state
{
    bool videoTried = false;
    std::atomic<bool> videoReady{false}; // read by posting threads
    std::thread::id videoThread;
    Uint32 postedEvent = 0; // SDL user event type of posted messages (any thread)
    Uint32 sentEvent = 0;   // SDL user event type of messages sent from other threads
    std::uintptr_t nextId = 1;
    std::map<std::string, windowClass> classes;
    std::map<std::uintptr_t, window> windows;
    std::map<Uint32, std::uintptr_t> bySdlId;
    std::map<std::uintptr_t, glContext> glContexts;
    std::map<std::uintptr_t, std::vector<std::string>> drops;
    std::map<Uint32, std::uintptr_t> dropInProgress; // SDL window id -> drop being collected
    std::uint8_t keys[256] = {};
    int samples = 0;
    std::map<std::uintptr_t, int> windowSamples;
    std::map<int, SDL_Cursor*> cursors;
    std::deque<MSG> pending; // messages translated from SDL events, not yet removed
    // Any thread: a job enables its parent window from its worker. WS_DISABLED lives here, never in a
    // window's style field.
    std::mutex enabledLock;
    std::set<std::uintptr_t> alive;    // ids of the windows not destroyed yet
    std::set<std::uintptr_t> disabled; // ids of the disabled ones
    // Any thread: held while an event is pushed and while a window is destroyed. A push from another
    // thread wakes a waiting main loop through one of its windows, so no window goes while that is under
    // way (pushEvent).
    std::mutex pushLock;
};

state& get();
// Initialises SDL video once; false when no display can be opened.
bool video();
bool onVideoThread();
window* find(HWND hwnd);
// Whether the window exists and takes input; any thread.
bool takesInput(std::uintptr_t id);
window* findSdl(Uint32 sdlWindowId);
HWND handleOf(const window& w);
// Calls the window's class procedure; 0 when the window or its class is gone.
LRESULT callProcedure(HWND hwnd, unsigned int msg, WPARAM wParam, LPARAM lParam);
// Translates one SDL event into the pending messages (or runs a message sent from another thread).
void translate(const SDL_Event& event);
// Queues the event for the video thread, from any thread; false when it was not queued.
bool pushEvent(SDL_Event& event);

} // namespace SDLSTATE
} // namespace PLATFORM
} // namespace RIR
