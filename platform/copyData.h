// WM_COPYDATA between processes: each listening window has a Unix-domain socket in the user's runtime
// folder that only the same user can reach; the message arrives in the window's procedure on the main
// thread, and the sender waits for its result.
#pragma once

#include "platform/winTypes.h"

#include <string>

namespace RIR
{
namespace PLATFORM
{

// Starts serving copy-data for the window under the name; false when the name is taken by a live
// listener or the socket cannot be made.
bool copyDataListen(HWND hwnd, const std::string& windowName);
// Stops serving the window (also done for every name of the window when nothing listens any more).
void copyDataStopListening(HWND hwnd);
// Sends the data to the window listening under the name, in this process or another, and waits for the
// window procedure's result. False when nobody listens or the receiver did not answer. The receiver's
// cbData is the number of bytes that actually arrived.
bool copyDataSend(const std::string& windowName, const COPYDATASTRUCT& data, LRESULT* result);
// The socket path used for a name; empty when no private runtime folder is available.
std::string copyDataSocketPath(const std::string& windowName);

} // namespace PLATFORM
} // namespace RIR
