// The message queue of the platform layer: native events arrive as Win32-numbered window messages.
//
// The queue belongs to the thread that opened the display (the main thread); windows live there.
// postMessage may be called from any thread. Mouse positions in messages are client pixels with y
// from the top, as the native side gives them; the engine turns them upward.
#pragma once

#include "platform/winTypes.h"

#include <string>

namespace RIR
{
namespace PLATFORM
{

// Takes (remove true) or looks at the next message without waiting; false when none is pending.
bool peekMessage(MSG& msg, bool remove);
// Waits for the next message and removes it; false only for WM_QUIT.
bool getMessage(MSG& msg);
// Waits at most timeoutMs for a message; false when none came.
bool waitMessage(MSG& msg, int timeoutMs);
// Calls the procedure of the message's window; 0 when it has none.
LRESULT dispatchMessage(const MSG& msg);
// Calls the window's procedure at once on the main thread; from another thread waits for the main
// thread to run it.
LRESULT sendMessage(HWND hwnd, unsigned int msg, WPARAM wParam, LPARAM lParam);
// From another thread: waits until the main thread has run the procedure, at most timeoutMs
// (negative: no limit); false when the window is gone or the time ran out.
bool sendMessageTimeout(HWND hwnd, unsigned int msg, WPARAM wParam, LPARAM lParam, int timeoutMs,
                        LRESULT* result);
// Queues a message for the window; safe from any thread. False without a display.
bool postMessage(HWND hwnd, unsigned int msg, WPARAM wParam, LPARAM lParam);
// Queues WM_QUIT for getMessage.
bool postQuitMessage(int exitCode);
// What a window procedure returns for messages it leaves alone (WM_CLOSE destroys the window).
LRESULT defWindowProc(HWND hwnd, unsigned int msg, WPARAM wParam, LPARAM lParam);

// Dropped files of a WM_DROPFILES message: index 0xFFFFFFFF gives the count, otherwise the path's
// length, with the path stored in path when it is not null; 0 for an unknown drop or index.
unsigned int dragQueryFile(HDROP drop, unsigned int index, std::string* path);
// Releases the drop.
void dragFinish(HDROP drop);

// The 256-entry key-state table: bit 7 set while the key is down, bit 0 the toggle of
// VK_CAPITAL, VK_NUMLOCK and VK_SCROLL.
bool getKeyboardState(unsigned char states[256]);

} // namespace PLATFORM
} // namespace RIR
