// The map of what a window's GUI shows, for a driver outside the process that moves the pointer and types
// as a person would: one line per shown widget with its name, class, enabled state, rectangle on the
// window (pixels from the client area's top left corner), whether a click at its centre reaches it (or a
// widget inside it) rather than one lying over it, and its caption (of a text field being typed into, the
// text typed so far), and the icon an item shows (its texture's name), by which a person tells apart the
// items without a caption.
//
//   window <width> <height>
//   <name> TAB <class> TAB <enabled 0|1> TAB <left> TAB <top> TAB <width> TAB <height> TAB <reached 0|1> TAB <caption>
//       TAB <icon>
//
//   view TAB <kind> TAB <visible 0|1> TAB <16 numbers, row by row> TAB <x> TAB <y> TAB <width> TAB <height>
//
// one per picking client drawn since the last map (engine/renderer/drawnViews.h): a point p of its space
// lands at p x M in clip space, in the viewport rectangle given in pixels from the lower-left corner. A
// trackball's line adds TAB <its ball's centre x y z, radius, and the point its sheet's axis runs towards x y z>.
//
//   press TAB <press count> TAB <click|double|dragged|held|-> TAB <widget>
//
// what became of the main window's last left press: the click went to that widget, or the double click; a
// drag ended off the widget it began on; a press came while the button was still down (its release was
// never read), which gives no press of its own. "-" for no press yet or no widget.
//
//   rest TAB <maps>
//   input TAB <pointer left> TAB <pointer top> TAB <waiting 0|1> TAB <presses>
//
// last: how many maps in a row, up to this one, listed the same views as the map before them (none moved,
// none came or went); then where the window last read the pointer (pixels from the top left), whether input
// it read waits for the next frame's handling, and how many button presses it has read (double clicks
// among them). A driver that aims at a view takes it at rest with no input waiting; one that moves the
// pointer or presses a button knows the program has handled it, and drawn after, once the map shows the
// pointer there or the presses counted, with no input waiting.
//
//   dialog TAB <pointer left> TAB <pointer top> TAB <waiting 0|1> TAB <presses>
//
// the same for each of the program's other windows (a dialog), from its own top left.
//
// Beside the map, path + ".input" holds the main window's input line alone, written after each update of
// its GUI, before the frame is drawn: a driver whose press changes nothing it aims at next (another point
// on a view that stays) goes on once the press is handled, while the frame is drawn.
// Names and captions are written with tabs and line breaks as spaces; an empty one as "-".
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace RIR
{
namespace SYSTEM
{
class winMain;
}
namespace GUI
{

class guiController;

// Writes the map of every visible canvas of gui, holding no lock: the caller holds the GUI mutex. Each of
// dialogs (the program's other windows) adds a line of where it read the pointer and how many presses.
void writeWidgetMap(guiController& gui, int width, int height, std::ostream& out,
                    const std::vector<SYSTEM::winMain*>& dialogs = {});
// Writes the map to path through a file beside it that is renamed over path, so a reader never sees half
// a map; false when it could not be written.
bool writeWidgetMapFile(guiController& gui, int width, int height, const std::string& path,
                        const std::vector<SYSTEM::winMain*>& dialogs = {});
// Writes the window's input line to path the same way.
bool writeInputLineFile(SYSTEM::winMain& win, int height, const std::string& path);

} // namespace GUI
} // namespace RIR
