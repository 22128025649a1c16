// The colour chooser of the platform layer, through the desktop's chooser (zenity, started from an
// argument list, never through a shell). Where no chooser exists the answer says so, so callers can
// tell the user instead of failing silently.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace RIR
{
namespace PLATFORM
{

struct rgbColor
{
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
};

inline bool operator==(const rgbColor& a, const rgbColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

enum COLOR_DIALOG_RESULT : int
{
    COLOR_DIALOG_CHOSEN = 0,
    COLOR_DIALOG_CANCELLED = 1,
    COLOR_DIALOG_UNAVAILABLE = 2,
};

// Asks for a colour, starting with initial and showing the chooser's full palette. colour is set only
// when one was chosen; the chosen colour then also goes to the front of the custom colours.
// A queued scripted answer is taken first, without starting the chooser.
COLOR_DIALOG_RESULT chooseColorDialog(const std::string& title, const rgbColor& initial, rgbColor& colour);

// The sixteen custom colours kept for the life of the process, most recently chosen first; black at start.
const std::array<rgbColor, 16>& customColors();

struct colorDialogAnswer
{
    COLOR_DIALOG_RESULT result = COLOR_DIALOG_CANCELLED;
    rgbColor colour;
};
// Answers for the next choosers, in order, after those still queued.
void queueColorDialogAnswers(const std::vector<colorDialogAnswer>& answers);
// Drops the answers not used yet.
void clearColorDialogAnswers();
// The initial colours of the choosers asked since the last call, oldest first; the list is emptied.
std::vector<rgbColor> takeColorDialogRequests();

// The colour in the chooser's answer: "rgb(r,g,b)", "rgba(r,g,b,a)", "#rrggbb" or "#rrrrggggbbbb".
bool parseChooserColor(const std::string& text, rgbColor& colour);

} // namespace PLATFORM
} // namespace RIR
