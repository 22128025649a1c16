// How a thread changes what the main thread reads while it updates and draws: holding the GUI mutex.
#pragma once

#include <functional>

namespace RIR
{
namespace GUI
{
class guiControllerInterface;
}
} // namespace RIR

// Runs f with the GUI mutex held (without a GUI, just runs it): how a worker changes what the main thread
// reads while it updates and draws (the state manager's fields, widgets, models in view).
void underGuiMutex(RIR::GUI::guiControllerInterface* gui, const std::function<void()>& f);
